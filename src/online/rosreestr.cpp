#include "online/rosreestr.h"

#include <QElapsedTimer>
#include <QThread>
#include <QUrl>
#include <map>

#include "common/cadastral_numbers.h"
#include "common/dictionaries.h"
#include "common/numbers.h"
#include "common/settings_globals.h"
#include "common/startup.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/land_use/land_use.h"
#include "model/polygon/polygon.h"
#include "online/pkk_protocol.h"
#include "platform/error.h"
#include "platform/http.h"
#include "platform/ui.h"
#include "settings/setting_file.h"

namespace {

const QString kNotFound = QStringLiteral("Данные не найдены");

// The registry's kinds of object the map's feature kinds stand for when the answer names none.
QString KindOfFeature(qint32 type) {
    return type == 5 ? QStringLiteral("002001002000") : QStringLiteral("002001001000");
}

// Objects found during the program's run, by the map's identifier.
std::map<QString, std::shared_ptr<tavPolygon>>& Cache() {
    static std::map<QString, std::shared_ptr<tavPolygon>> cache;
    return cache;
}

online::StatusWindow& StatusHook() {
    static online::StatusWindow hook;
    return hook;
}

QString BaseSetting(const char* key) {
    QString base = tavXML::GetSettingXML(QStringLiteral("Online"), QString::fromLatin1(key)).trimmed();
    if (!base.isEmpty() && !base.endsWith(u'/')) base += u'/';
    return base;
}

qint64 MonotonicMs() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

// The row of the land-category table (settings) holding the code in its code column; -1 none.
qint16 CategoryRow(const QString& code) {
    const Array2D& table = Servis::settings().arrKatZemli;
    for (qsizetype r = 0; r < table.Rows(); ++r)
        if (!code.isEmpty() && table.At(r, 4) == code) return qint16(r);
    return -1;
}

void SetLandUse(tavPolygon& c, const QString& code, const QString& text) {
    if (code.isEmpty() && text.isEmpty()) return;
    auto use = std::make_shared<tavLandUse>();
    if (!code.isEmpty()) use->strAllowedUse = code;
    use->strIspolz = text;
    c.LandUse = use;
}

void SetAddress(tavPolygon& c, const QString& text) {
    if (text.isEmpty()) return;
    auto address = std::make_shared<tavAddress>();
    address->Note = text;
    c.AddressObj = address;
}

// The fields both services give, each only when the answer has it.
void SetRegistryData(tavPolygon& c, const QString& kind, const QString& status, const QString& parcelType,
                     const QString& category, const std::optional<double>& area) {
    if (!kind.isEmpty()) c.Kind = kind;
    if (!status.isEmpty()) c.StatusCD = status;
    bool ok = false;
    const uint type = parcelType.toUInt(&ok);
    if (ok && type <= 255) c.KodUch = quint8(type);
    if (const qint16 row = CategoryRow(category); row >= 0) c.Zemli = row;
    if (area) c.Area = *area;
}

}  // namespace

tavRosreestr::tavRosreestr() : protocol_(std::make_shared<online::PkkProtocol>()) {
    Clock = MonotonicMs;
    Pause = [this](qint64 ms) {
        const qint64 until = Clock() + ms;
        for (qint64 left = ms; left > 0; left = until - Clock()) {
            Servis::DoEvents();
            QThread::msleep(ulong(std::min<qint64>(left, 20)));
        }
    };
}

tavRosreestr::~tavRosreestr() = default;

QString tavRosreestr::PkkUrlSetting() { return BaseSetting("strPKKurl"); }
QString tavRosreestr::SpravkaUrlSetting() { return BaseSetting("strSpravkaUrl"); }

double& tavRosreestr::DefaultPacingSec() {
    static double pacing = 1;
    return pacing;
}

bool tavRosreestr::Available() const { return !PkkUrlSetting().isEmpty() || !SpravkaUrlSetting().isEmpty(); }

bool tavRosreestr::ChecksAvailable() const { return Available(); }

bool tavRosreestr::IsConnected() const { return Servis::IsInternetConnected(false); }

std::optional<QByteArray> tavRosreestr::Get(const QString& base, const QString& path, qint32& errors) {
    if (blnCancel || base.isEmpty()) return std::nullopt;
    // The pace: at least dblPacingSec since this client's previous request.
    const qint64 pacing = qint64(dblPacingSec * 1000);
    if (requested_) {
        const qint64 left = lastRequestAt_ + pacing - Clock();
        if (left > 0) Pause(left);
    }
    requested_ = true;
    lastRequestAt_ = Clock();

    platform::HttpRequest request;
    request.url = QUrl(base + path, QUrl::TolerantMode);
    const qint64 waitMs = qint64(dblWaitSec * 1000);
    bool asked = false;
    const platform::HttpWait wait = [&](qint64 elapsedMs) {
        if (elapsedMs <= waitMs) return true;
        if (!asked) {
            if (IsNoMsg) return false;
            asked = true;
            if (platform::MsgBox(QStringLiteral("Сервер не отвечает. Подождать ещё?"),
                                 platform::vbYesNo + platform::vbQuestion) != platform::vbYes) {
                blnCancel = true;
                return false;
            }
        }
        return elapsedMs <= 2 * waitMs;  // Yes: as long once more
    };
    const platform::HttpResponse response = platform::HttpSend(request, wait);
    lastRequestAt_ = Clock();
    if (!response.ok() || response.status != 200) {
        ++errors;
        return std::nullopt;
    }
    return response.body;
}

std::optional<std::shared_ptr<tavPolygon>> tavRosreestr::LookUpMap(const QString& id, qint32 kind, qint32& errors) {
    const auto body = Get(PkkUrlSetting(), protocol_->FeaturePath(kind, id), errors);
    if (!body) return std::nullopt;
    std::optional<online::PkkFeature> f;
    try {
        f = protocol_->ReadFeature(*body);
    } catch (const AppError&) {
        ++errors;
        return std::nullopt;
    }
    if (!f) return std::shared_ptr<tavPolygon>();
    auto c = std::make_shared<tavPolygon>();
    c->Name = f->number;
    SetRegistryData(*c, f->kind.isEmpty() && kind != 2 ? KindOfFeature(kind) : f->kind, f->status, f->parcelType,
                    f->category, f->area);
    SetLandUse(*c, f->permittedUse, f->permittedText);
    SetAddress(*c, f->address);
    if (f->centerX && f->centerY) {
        auto centre = std::make_shared<tavTochka>();
        centre->X = *f->centerX;
        centre->Y = *f->centerY;
        c->collLabels = std::make_shared<TochkaList>();
        c->collLabels->Add(centre);
        c->CenterOnPKK = true;
    }
    return c;
}

bool tavRosreestr::GetAttributesFromPKK(const QString& id, std::shared_ptr<tavPolygon>& contour, qint32& errors,
                                        qint32 bytFeature) {
    contour.reset();
    if (blnCancel || id.trimmed().isEmpty()) return false;
    const auto found = LookUpMap(id.trimmed(), bytFeature, errors);
    if (!found || !*found) return false;
    contour = *found;
    return true;
}

bool tavRosreestr::GetInfoKN(const QString& number, std::shared_ptr<tavPolygon>& contour, bool showStatus,
                             QString& status, bool onlyReference, bool onlyMap, qint32& objectKind) {
    contour.reset();
    status = kNotFound;
    if (blnCancel) return false;
    QString kn = number;
    kn.remove(u' ');
    const QString last = kn.section(u':', -1);
    bool zero = false;
    if (kn.isEmpty() || (last.toLongLong(&zero) == 0 && zero)) return false;
    const QString id = Servis::KNToPKKId(kn);
    qint32 errors = 0;

    const auto cached = Cache().find(id);
    if (cached != Cache().end()) {
        contour = cached->second;
    } else {
        if (!onlyReference && !PkkUrlSetting().isEmpty()) {
            for (const qint32 kind : {1, 5}) {
                if (objectKind != 0 && objectKind != kind) continue;
                const auto found = LookUpMap(id, kind, errors);
                if (blnCancel) return false;
                if (found && *found) {
                    contour = *found;
                    objectKind = kind;
                    break;
                }
            }
        }
        if (!onlyMap && !SpravkaUrlSetting().isEmpty()) {
            std::optional<online::RegistryObject> o;
            if (const auto body = Get(SpravkaUrlSetting(), protocol_->ObjectPath(id), errors)) {
                try {
                    o = protocol_->ReadObject(*body);
                } catch (const AppError&) {
                    ++errors;
                }
            }
            if (blnCancel) return false;
            if (o) {
                if (!contour) {
                    contour = std::make_shared<tavPolygon>();
                    contour->Name = o->number;
                }
                SetRegistryData(*contour, o->kind, o->status, o->parcelType, o->category, o->area);
                SetLandUse(*contour, o->permittedUse, o->permittedText);
                SetAddress(*contour, o->address);
                if (!o->points.isEmpty()) {
                    contour->objTochki = std::make_shared<TochkaList>();
                    qint32 n = 0;
                    for (const auto& [x, y] : o->points) contour->AddTochka(QString::number(++n), x, y, false);
                    contour->KalkMaxMin(true);
                }
            }
        }
        if (contour) Cache()[id] = contour;
    }
    if (contour) status = StatusText(*contour);
    if (showStatus) ShowStatus(status);
    return bool(contour);
}

QString tavRosreestr::StatusText(tavPolygon& c) {
    const auto& d = tavXSD::dicts();
    QStringList lines;
    const auto row = [&lines](const char* title, const QString& text) {
        if (!text.isEmpty()) lines << QString::fromUtf8(title) + u'\t' + text;
    };
    row("Кадастровый номер", c.Name);
    row("Вид объекта", CodeText(d.dicRealty, c.Kind));
    row("Статус", CodeText(d.dicStates, c.StatusCD));
    if (c.Area > 0) row("Площадь, кв.м", Servis::NumText(c.Area));
    const Array2D& categories = Servis::settings().arrKatZemli;
    if (c.Zemli >= 0 && c.Zemli < categories.Rows()) row("Категория земель", categories.At(c.Zemli, 0));
    if (c.LandUse && !c.LandUse.IsDefault()) {
        const tavLandUse& use = *c.LandUse;
        QString text = use.strAllowedUse == QStringLiteral("214099000000") ? QString()
                                                                              : CodeText(d.dicAllowedUse, use.strAllowedUse);
        if (!use.strIspolz.isEmpty()) text = text.isEmpty() || text == QStringLiteral("-") ? use.strIspolz
                                                                                            : text + QStringLiteral(". ") + use.strIspolz;
        row("Разрешенное использование", text);
    }
    if (c.AddressObj && !c.AddressObj.IsDefault()) row("Адрес", c.AddressObj->Note);
    return lines.isEmpty() ? kNotFound : lines.join(QStringLiteral("\r\n"));
}

void tavRosreestr::ShowStatus(const QString& text) {
    if (StatusHook()) StatusHook()(text);
}

QString tavRosreestr::CodeText(const Array2D& dictionary, const QString& code) {
    if (code.isEmpty()) return QStringLiteral("-");
    return tavXSD::CodeToText(dictionary, code);
}

namespace online {
namespace {
std::unique_ptr<tavRosreestr>& RosreestrInstance() {
    static std::unique_ptr<tavRosreestr> instance = std::make_unique<tavRosreestr>();
    return instance;
}

RosreestrMaker& Maker() {
    static RosreestrMaker maker;
    return maker;
}
}  // namespace

tavRosreestr& rosreestr() { return *RosreestrInstance(); }

std::unique_ptr<tavRosreestr> NewRosreestr() {
    return Maker() ? Maker()() : std::make_unique<tavRosreestr>();
}

RosreestrMaker SetRosreestrMaker(RosreestrMaker maker) {
    RosreestrMaker previous = std::move(Maker());
    Maker() = std::move(maker);
    return previous;
}

std::unique_ptr<tavRosreestr> SetRosreestr(std::unique_ptr<tavRosreestr> client) {
    std::unique_ptr<tavRosreestr> previous = std::move(RosreestrInstance());
    RosreestrInstance() = client ? std::move(client) : std::make_unique<tavRosreestr>();
    return previous;
}

StatusWindow SetStatusWindow(StatusWindow hook) {
    StatusWindow previous = std::move(StatusHook());
    StatusHook() = std::move(hook);
    return previous;
}

void ClearLookupCache() { Cache().clear(); }

QString MissingAddressTip(const QString& key) {
    return QStringLiteral("Не задан адрес сервиса: Setting.xml, раздел Online, ") + key;
}

}  // namespace online
