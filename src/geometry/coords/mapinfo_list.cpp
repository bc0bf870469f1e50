#include "geometry/coords/mapinfo_list.h"

#include <QStringDecoder>
#include <QStringList>
#include <cmath>

#include "common/error.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/text.h"
#include "geometry/coords/coordinates_convert.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace tavCoordinatesConvert {
namespace {

struct EllipsoidCode {
    int code;
    double a;
    double inverseFlattening;
};

constexpr EllipsoidCode kEllipsoids[] = {
    {3, 6378245, 298.3},               // Krassovsky 1940
    {10, 6377397.155, 299.1528128},    // Bessel 1841
    {52, 6378136, 298.25784},          // PZ-90
    {28, 6378137, 298.257223563},      // WGS-84
    {0, 6378137, 298.257222101},       // GRS-80
};

// Groups whose sets are registered besides those whose name holds "ГОСТ".
bool isRegisteringGroup(const QString& name) {
    return name.contains(QStringLiteral("ГОСТ")) || name == QStringLiteral("МСК-33 Владимирская область от СК-95") ||
           name == QStringLiteral("МСК-50 Москва и Московская область") ||
           name == QStringLiteral("МСК-71.1 Тульская область на базе СК-95");
}

const QString kTyumenGroup = QStringLiteral("МСК-72 Тюменская область 6 градусные зоны ГОСТ 51794-208");

// The zone number written after "зона " in an entry name: all its digits; 0 without one.
std::optional<quint8> zoneOfName(const QString& name) {
    const QString marker = QStringLiteral("зона ");
    qsizetype pos = name.toLower().indexOf(marker);
    if (pos < 0) return quint8(0);
    qsizetype i = pos + marker.size(), j = i;
    while (j < name.size() && name[j] >= u'0' && name[j] <= u'9') ++j;
    if (j == i) return quint8(0);
    qint32 value = 0;
    if (!Servis::IsLongText(name.mid(i, j - i), value, true) || value > 255) return std::nullopt;
    return static_cast<quint8>(value);
}

void registerSet(const std::shared_ptr<tavWGSconvert>& set, const QString& groupName,
                 OrderedCollection<std::shared_ptr<tavWGSconvert>>& registry) {
    qint32 region = 0;
    if (!Servis::IsLongText(set->Name.mid(4, 2), region, true)) return;
    std::optional<quint8> zone = zoneOfName(set->Name);
    if (!zone) return;
    set->bytRegion = static_cast<quint8>(region);
    set->bytZone = *zone;
    if (groupName == kTyumenGroup || set->bytRegion != 72)
        Servis::AddObjectIfNew(registry, QString::number(set->bytRegion) + u'_' + QString::number(set->bytZone), set);
}

// One entry line of a group: the set, or nullptr when the line carries no parameters.
std::shared_ptr<tavWGSconvert> readEntry(QString line, const QString& groupName,
                                         OrderedCollection<std::shared_ptr<tavWGSconvert>>& registry) {
    // Commas inside the quoted name do not separate fields.
    qsizetype lastQuote = line.lastIndexOf(u'"');
    if (lastQuote >= 0) line = line.left(lastQuote + 1).replace(u',', u';') + line.mid(lastQuote + 1);
    if (Servis::TrimText(line).size() <= 1) return nullptr;
    const OrderedCollection<QString> f = Servis::StringToColl(line, QStringLiteral(","));
    auto field = [&f](qsizetype i) -> const QString& { return f.Item(i); };
    auto num = [&](qsizetype i) { return Servis::StrToDbl(field(i)); };

    auto set = std::make_shared<tavWGSconvert>();
    const QString& quoted = field(1);
    if (quoted.size() < 2) Servis::Raise(Err::InvalidCall, QStringLiteral("Имя записи должно стоять в кавычках"));
    set->Name = quoted.mid(1, quoted.size() - 2).trimmed();
    if (isRegisteringGroup(groupName)) registerSet(set, groupName, registry);
    if (f.Count() <= 7) return nullptr;

    const QString datum = field(3).trimmed();
    int k = 0;
    if (datum == QStringLiteral("9999")) {
        bool ok = false;
        int code = field(4).trimmed().toInt(&ok);
        SetMapInfoEllipsoid(*set, ok ? code : 3);
        set->dx = num(5), set->dy = num(6), set->dZ = num(7);
        set->wx = num(8), set->wy = num(9), set->wz = num(10);
        set->ms = num(11) * 1e-6;
        k = 9;
    } else if (datum == QStringLiteral("1001")) {
        set->aP = 6378245, set->alP = 298.3, set->aW = 6378137, set->alW = 298.257223563;
        set->dx = 24, set->dy = -123, set->dZ = -94;
        set->wx = -0.02, set->wy = 0.25, set->wz = 0.13;
        set->ms = 1.1e-6;
    } else if (datum == QStringLiteral("104")) {
        set->aP = 6378137, set->alP = 298.257223563, set->aW = 6378137, set->alW = 298.257223563;
        set->dx = set->dy = set->dZ = set->wx = set->wy = set->wz = set->ms = 0;
    }
    set->lon0 = num(k + 5);
    set->lat0 = num(k + 6);
    set->Ko = num(k + 7);
    set->FE = num(k + 8);
    set->FN = num(k + 9);
    if (field(2).trimmed() == QStringLiteral("1008")) {
        set->a0 = num(k + 11), set->a1 = num(k + 12), set->a2 = num(k + 13);
        set->b0 = num(k + 14), set->b1 = num(k + 15), set->b2 = num(k + 16);
    }
    return set;
}

// The text of a list file. The program's list is Windows-1251; projection text exported as
// UTF-8 carries a byte-order mark, and a file saved as UTF-16 or as UTF-8 without a mark by
// another program is recognised too, so that its Cyrillic names are not garbled.
QString decodeListText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool little = bytes.startsWith("\xFF\xFE");
        QString text;
        text.reserve((bytes.size() - 2) / 2);
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) {
            const auto lo = static_cast<uchar>(bytes[little ? i : i + 1]);
            const auto hi = static_cast<uchar>(bytes[little ? i + 1 : i]);
            text.append(QChar(static_cast<char16_t>(hi << 8 | lo)));
        }
        return text;
    }
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<uchar>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (!ascii) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError()) return text;
    }
    return platform::fromCp1251(bytes);
}

}  // namespace

int MapInfoEllipsoidCode(const tavWGSconvert& set) {
    for (const EllipsoidCode& e : kEllipsoids)
        if (std::fabs(set.aP - e.a) < 1e-3 && std::fabs(set.alP - e.inverseFlattening) < 1e-6) return e.code;
    return -1;
}

void SetMapInfoEllipsoid(tavWGSconvert& set, int code) {
    for (const EllipsoidCode& e : kEllipsoids) {
        if (e.code == code) {
            set.aP = e.a;
            set.alP = e.inverseFlattening;
            return;
        }
    }
    set.SetKrass();
}

std::optional<MapInfoGroups> LoadMapInfoList(QString& path, platform::ChosenFileRefusal* why) {
    if (path.isEmpty()) path = platform::programPath(platform::Place::Shipped, QStringLiteral("Settings/add2mapinfow.txt"));
    // Opened without waiting and read within the cap: a FIFO, a device or a huge file chosen
    // through "Все файлы" is refused before it can hold the program or fill its memory.
    platform::ChosenFileRefusal refusal;
    const QString text = decodeListText(platform::ReadChosenFile(path, kMapInfoListMost, refusal));
    if (why) *why = refusal;
    if (refusal || text.isEmpty()) return std::nullopt;

    MapInfoGroups groups;
    State& s = state();
    s.collMapInfoZones.emplace();
    std::shared_ptr<MapInfoGroup> current;
    const QStringList lines = text.split(u'\n');
    int lineNo = 0;
    try {
        for (QString raw : lines) {
            ++lineNo;
            if (raw.endsWith(u'\r')) raw.chop(1);
            const QString line = Servis::TrimText(raw);
            if (line.isEmpty()) continue;
            if (line.contains(QStringLiteral("\"--- "))) {
                qsizetype end = line.indexOf(QStringLiteral("---\""));
                if (end < 5) continue;
                current = std::make_shared<MapInfoGroup>();
                current->Key = line.mid(5, end - 5).trimmed();
                groups.Add(current);
                continue;
            }
            if (!current)
                Servis::Raise(Err::ObjectNotSet, QStringLiteral("Запись стоит перед первым заголовком группы"));
            if (current->Key.isEmpty()) continue;
            if (auto set = readEntry(line, current->Key, *s.collMapInfoZones)) current->objCollection.Add(set);
        }
    } catch (const AppError& e) {
        platform::MsgBox(QStringLiteral("Ошибка чтения списка систем координат \"") + path + QStringLiteral("\", строка ") +
                         QString::number(lineNo) + QStringLiteral(": ") + e.description());
        return std::nullopt;
    }
    return groups;
}

std::shared_ptr<tavWGSconvert> GetMapInfoConvert(quint8 bytRegion, quint8 bytZone) {
    State& s = state();
    if (!s.collMapInfoZones) s.collMapInfoZones.emplace();
    return Servis::GetItemByKey(*s.collMapInfoZones, QString::number(bytRegion) + u'_' + QString::number(bytZone));
}

}  // namespace tavCoordinatesConvert
