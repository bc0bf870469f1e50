#include "online/wms.h"

#include <QElapsedTimer>
#include <QUrl>
#include <nlohmann/json.hpp>

#include "common/json_bag.h"
#include "common/numbers.h"
#include "common/text.h"
#include "model/records/address.h"
#include "platform/error.h"
#include "platform/http.h"
#include "platform/ui.h"
#include "settings/setting_file.h"

namespace {

QByteArray WmsJson(const nlohmann::ordered_json& j) { return QByteArray::fromStdString(j.dump()); }

std::string WmsUtf8(const QString& s) { return s.toStdString(); }

}  // namespace

QString tavWMS::AddressUrlSetting() { return tavXML::GetSettingXML(QStringLiteral("AddressOnline"), QStringLiteral("strURL")).trimmed(); }
QString tavWMS::AddressTokenSetting() { return tavXML::GetSettingXML(QStringLiteral("AddressOnline"), QStringLiteral("strToken")).trimmed(); }
bool tavWMS::AddressServiceConfigured() { return !AddressUrlSetting().isEmpty() && !AddressTokenSetting().isEmpty(); }
QString tavWMS::AddressServiceHost() { return QUrl(AddressUrlSetting()).host(); }

QString tavWMS::RequestPath(quint8 bytType) {
    if (bytType == 0) return QStringLiteral("/suggestions/api/4_1/rs/suggest/fias");
    if (bytType == 3) return QStringLiteral("/suggestions/api/4_1/rs/geolocate/address");
    return QStringLiteral("/suggestions/api/4_1/rs/findById/address");
}

QByteArray tavWMS::RequestBody(quint8 bytType, const QString& strRequest, qint32 lngCountResponds) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    if (bytType == 0) {
        body["query"] = WmsUtf8(strRequest);
        body["count"] = lngCountResponds;
    } else if (bytType == 3) {
        // The caller writes the members with apostrophes for quotes: they are turned into an
        // object, and the body is that object written anew (a text that is no object's members
        // is refused).
        QString members = strRequest;
        members.replace(u'\'', u'"');
        try {
            body = nlohmann::ordered_json::parse(WmsUtf8(u'{' + members + u'}'));
        } catch (const nlohmann::json::exception&) {
            throw AppError(5, QStringLiteral("Запрос по координатам не разобран: ") + strRequest);
        }
    } else {
        body["query"] = WmsUtf8(strRequest);
        body["to_bound"] = {{"value", "house"}};
    }
    return WmsJson(body);
}

QList<std::shared_ptr<tavAddress>> tavWMS::ReadSuggestions(const QByteArray& bodyBytes) {
    QList<std::shared_ptr<tavAddress>> result;
    jsonBag json;
    json.JSON(QString::fromUtf8(bodyBytes));
    const jsonBag suggestions = json.Item(QStringLiteral("suggestions"));
    if (!suggestions.IsArray()) return result;
    const int n = suggestions.Count();
    for (int i = 1; i <= n; ++i) {
        const jsonBag s = suggestions.Item(i);
        const jsonBag data = s.Item(QStringLiteral("data"));
        if (!data.IsObject()) continue;
        const auto t = [&](const char* key) { return data.Item(QString::fromLatin1(key)).Text(); };
        auto a = std::make_shared<tavAddress>();
        a->Note = s.Item(QStringLiteral("unrestricted_value")).Text();
        a->Code_KLADR = t("kladr_id").left(17);
        a->FIAS = t("fias_id");
        a->Code_OKATO = t("okato");
        a->OKTMO = t("oktmo");
        a->Postal_Code = t("postal_code");
        const QString region = t("region_kladr_id").left(2);
        qint32 number = 0;
        if (region.size() == 2 && Servis::IsLongText(region, number, true)) a->Region = region;
        a->DistrictType = t("area_type");
        a->DistrictName = t("area");
        a->CityName = t("city");
        a->CityType = t("city_type");
        a->Urban_DistrictName = t("city_district");
        a->Urban_DistrictType = t("city_district_type");
        a->LocalityName = t("settlement");
        a->LocalityType = t("settlement_type");
        a->StreetName = t("street");
        a->StreetType = t("street_type");
        a->Level1Name = t("house");
        a->Level1Type = t("house_type");
        a->Level2Name = t("block");
        a->Level2Type = t("block_type");
        a->ApartmentName = t("flat");
        a->ApartmentType = t("flat_type");
        result.append(a);
    }
    return result;
}

std::optional<QList<std::shared_ptr<tavAddress>>> tavWMS::GetAddress(quint8 bytType, const QString& strRequest,
                                                                       qint32 lngCountResponds) {
    if (strRequest.trimmed().isEmpty()) return QList<std::shared_ptr<tavAddress>>();
    try {
        const QString base = AddressUrlSetting();
        const QString token = AddressTokenSetting();
        if (base.isEmpty() || token.isEmpty())
            throw AppError(5, QStringLiteral("Не настроен сервис адресов: раздел AddressOnline, ключи strURL и strToken"));
        platform::HttpRequest request;
        request.method = "POST";
        QUrl url(base);
        QString basePath = url.path();
        while (basePath.endsWith(u'/')) basePath.chop(1);
        url.setPath(basePath + RequestPath(bytType));
        request.url = url;
        request.headers = {{"Content-Type", "application/json"},
                           {"Accept", "application/json"},
                           {"Authorization", "Token " + token.toUtf8()}};
        request.body = RequestBody(bytType, strRequest, lngCountResponds);
        // The wait: after each pause the user is asked whether to wait on.
        qint64 askedAt = 0;
        const platform::HttpWait wait = [&](qint64 elapsedMs) {
            if (elapsedMs - askedAt <= qint64(dblPauseSec * 1000)) return true;
            if (platform::MsgBox(QStringLiteral("Сервер не отвечает. Подождать ещё?"), platform::vbYesNo + platform::vbQuestion) ==
                platform::vbYes) {
                askedAt = elapsedMs;
                return true;
            }
            return false;
        };
        const platform::HttpResponse response = platform::HttpSend(request, wait);
        if (response.aborted) return QList<std::shared_ptr<tavAddress>>();
        if (!response.error.isEmpty()) throw AppError(5, response.error);
        if (response.status < 200 || response.status > 299)
            throw AppError(5, QStringLiteral("сервер ответил кодом %1").arg(response.status));
        return ReadSuggestions(response.body);
    } catch (const AppError& e) {
        platform::MsgBox(QStringLiteral("Ошибка: ") + e.description() + QStringLiteral("(") + QString::number(e.number()) +
                         QStringLiteral(")"));
        return std::nullopt;
    }
}
