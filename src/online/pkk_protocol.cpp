#include "online/pkk_protocol.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "common/text.h"
#include "platform/error.h"

namespace online {

namespace {

using Json = nlohmann::json;

[[noreturn]] void NotOurAnswer(const char* member) {
    throw AppError(5, QStringLiteral("Ответ сервиса без поля ") + QString::fromLatin1(member));
}

struct TooDeep {};

// The answer as a JSON object; a body that is not one raises AppError. Nesting is bounded, so a
// hostile answer cannot exhaust the stack.
Json Parse(const QByteArray& body) {
    Json json;
    try {
        json = Json::parse(body.constBegin(), body.constEnd(), [](int depth, Json::parse_event_t, Json&) {
            if (depth > 64) throw TooDeep{};
            return true;
        });
    } catch (const Json::exception& e) {
        throw AppError(5, QStringLiteral("Ответ сервиса не разобран: ") + QString::fromUtf8(e.what()));
    } catch (const TooDeep&) {
        throw AppError(5, QStringLiteral("Ответ сервиса не разобран: слишком глубокая вложенность"));
    }
    if (!json.is_object()) throw AppError(5, QStringLiteral("Ответ сервиса не является объектом JSON"));
    return json;
}

const Json& Member(const Json& node, const char* key) {
    static const Json none;
    if (!node.is_object()) return none;
    const auto it = node.find(key);
    return it == node.end() ? none : *it;
}

// A number given as a JSON number or as its text; nullopt when absent or not a finite number.
std::optional<double> Number(const Json& node) {
    double v = 0;
    if (node.is_number()) v = node.get<double>();
    else if (node.is_string()) {
        bool ok = false;
        v = QString::fromStdString(node.get<std::string>()).trimmed().replace(u',', u'.').toDouble(&ok);
        if (!ok) return std::nullopt;
    } else return std::nullopt;
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// The longest text taken from an answer (an address, a permitted use as worded).
constexpr qsizetype kLongestText = 4000;

// A text member (a number given is taken as its text); empty when absent. Cleaned as every text
// from outside (control characters blanks, the characters that reorder or hide text dropped) and
// cut at kLongestText: an answer's text is data, never layout.
QString Text(const Json& node, const char* key) {
    const Json& m = Member(node, key);
    if (m.is_number_integer()) return QString::number(m.get<qint64>());
    if (m.is_number()) return QString::number(m.get<double>(), 'g', 17);
    if (!m.is_string()) return {};
    const std::string& raw = m.get_ref<const std::string&>();
    // Characters dropped may make room: a few more bytes than the cut could take are decoded.
    const QString text = QString::fromUtf8(raw.data(), qsizetype(std::min<size_t>(raw.size(), size_t(kLongestText) * 8)));
    return Servis::ShownText(text, kLongestText).trimmed();
}

// The longest cadastral or registry number an answer may give.
constexpr qsizetype kLongestNumber = 40;

// A member that is a cadastral number or a map's identifier: digits with the separators such
// numbers have (":", ".", "-", "/"), at most kLongestNumber characters; empty for anything else.
QString NumberText(const Json& node, const char* key) {
    const QString text = Text(node, key);
    if (text.isEmpty() || text.size() > kLongestNumber) return {};
    bool digit = false;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') digit = true;
        else if (c != u':' && c != u'.' && c != u'-' && c != u'/') return {};
    }
    return digit ? text : QString();
}

}  // namespace

PkkProtocol::~PkkProtocol() = default;

QString PkkProtocol::FeaturePath(qint32 kind, const QString& id) const {
    return QStringLiteral("api/features/%1/").arg(kind) + id;
}

QString PkkProtocol::AreaQueryPath(qint32 kind, const QString& geoJson, qint32 skip) const {
    return QStringLiteral("api/features/") + EscapeAreaQuery(QString::number(kind) + QStringLiteral("?sq=") + geoJson +
                                                              QStringLiteral("&tolerance=2&limit=") +
                                                              QString::number(kAreaQueryLimit) +
                                                              QStringLiteral("&skip=") + QString::number(skip));
}

QString PkkProtocol::ObjectPath(const QString& id) const { return QStringLiteral("api/objects/") + id; }

QString PkkProtocol::ImagePath(const PkkImageRequest& r) const {
    const auto n = [](double v) { return QString::number(v, 'f', 3); };
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    const QString size = QString::number(r.size);
    return QStringLiteral("export?bbox=") + n(r.minE) + u',' + n(r.minN) + u',' + n(r.maxE) + u',' + n(r.maxN) +
           QStringLiteral("&bboxSR=102100&imageSR=102100&size=") + size + u',' + size +
           QStringLiteral("&format=png32&transparent=true&layers=show:") + r.layers.join(u',') +
           QStringLiteral("&zones=") + flag(r.zones) + QStringLiteral("&zonesTerr=") + flag(r.zonesTerr) +
           QStringLiteral("&bounds=") + flag(r.bounds) + QStringLiteral("&anno=") + flag(r.anno) +
           QStringLiteral("&f=image");
}

std::optional<PkkFeature> PkkProtocol::ReadFeature(const QByteArray& body) const {
    const Json json = Parse(body);
    if (!json.contains("feature")) NotOurAnswer("feature");
    const Json& feature = json["feature"];
    if (feature.is_null()) return std::nullopt;  // the map does not know the object
    const Json& attrs = Member(feature, "attrs");
    if (!attrs.is_object()) NotOurAnswer("attrs");
    PkkFeature f;
    f.number = NumberText(attrs, "cn");
    if (f.number.isEmpty()) NotOurAnswer("cn");
    f.id = NumberText(attrs, "id");
    f.type = qint32(Number(Member(feature, "type")).value_or(0));
    f.kind = Text(attrs, "kind");
    f.status = Text(attrs, "statecd");
    f.parcelType = Text(attrs, "parcel_type");
    f.category = Text(attrs, "category_type");
    f.permittedUse = Text(attrs, "util_code");
    f.permittedText = Text(attrs, "util_by_doc");
    f.address = Text(attrs, "address");
    f.area = Number(Member(attrs, "area_value"));
    const Json& center = Member(feature, "center");
    const auto x = Number(Member(center, "x"));
    const auto y = Number(Member(center, "y"));
    if (x && y) f.centerX = x, f.centerY = y;
    return f;
}

QList<PkkFeature> PkkProtocol::ReadFeatureList(const QByteArray& body) const {
    const Json json = Parse(body);
    const Json& features = Member(json, "features");
    if (!features.is_array()) NotOurAnswer("features");
    QList<PkkFeature> list;
    for (const Json& item : features) {
        const Json& attrs = Member(item, "attrs");
        PkkFeature f;
        f.number = NumberText(attrs, "cn");
        if (f.number.isEmpty()) continue;
        f.id = NumberText(attrs, "id");
        f.type = qint32(Number(Member(item, "type")).value_or(0));
        list.append(f);
    }
    return list;
}

std::optional<RegistryObject> PkkProtocol::ReadObject(const QByteArray& body) const {
    const Json json = Parse(body);
    if (!json.contains("object")) NotOurAnswer("object");
    const Json& object = json["object"];
    if (object.is_null()) return std::nullopt;  // the registry does not know the object
    if (!object.is_object()) NotOurAnswer("object");
    RegistryObject o;
    o.number = NumberText(object, "cadNumber");
    if (o.number.isEmpty()) NotOurAnswer("cadNumber");
    o.kind = Text(object, "objectType");
    o.status = Text(object, "status");
    o.parcelType = Text(object, "parcelType");
    o.category = Text(object, "category");
    o.permittedUse = Text(object, "permittedUse");
    o.permittedText = Text(object, "permittedUseText");
    o.address = Text(object, "address");
    o.area = Number(Member(object, "area"));
    const Json& points = Member(object, "points");
    if (points.is_array())
        for (const Json& p : points) {
            const auto x = Number(Member(p, "x"));
            const auto y = Number(Member(p, "y"));
            if (x && y) o.points.append({*x, *y});
        }
    return o;
}

QString EscapeAreaQuery(const QString& text) {
    static const struct {
        char16_t c;
        const char* escape;
    } table[] = {{u',', "%2C"}, {u'"', "%22"}, {u':', "%3A"}, {u'[', "%5B"}, {u']', "%5D"}, {u'{', "%7B"}, {u'}', "%7D"}};
    // One pass: no escape holds any of the seven characters, so the order of the table is that
    // of replacing each character over the whole text in turn.
    QString out;
    out.reserve(text.size() + text.size() / 2);
    for (const QChar ch : text) {
        const char* escape = nullptr;
        for (const auto& t : table)
            if (ch.unicode() == t.c) escape = t.escape;
        if (escape) out += QLatin1StringView(escape);
        else out += ch;
    }
    return out;
}

QString AreaGeoJson(const QList<std::pair<double, double>>& lonLat) {
    using Ordered = nlohmann::ordered_json;
    Ordered ring = Ordered::array();
    for (const auto& [lon, lat] : lonLat) ring.push_back({lon, lat});
    const Ordered geometry = {{"type", "Polygon"}, {"coordinates", Ordered::array({ring})}};
    const Ordered collection = {{"type", "GeometryCollection"}, {"geometries", Ordered::array({geometry})}};
    return QString::fromStdString(collection.dump());
}

}  // namespace online
