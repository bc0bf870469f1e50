// The receiver stream decoder. Bytes outside a packet only serve to find the next packet start
// (CR LF STX status 0x40). From a start on, bytes go to the packet buffer until the next start
// arrives; the buffer then holds one message — its pages back to back (each page STX-separated
// from the one before) and the NMEA text that followed it — and is decoded as a whole.
//
// Each page is decoded into a scratch copy of the properties, which replaces them only when the
// page's checksum is right, so a damaged packet changes nothing. Records may continue from one
// page into the next, so the record assembler keeps its state across the pages of one message.

#include "gnss/gps.h"

#include <cmath>

#include "common/convert_byte.h"
#include "common/error.h"
#include "common/numbers.h"
#include "geometry/coords/coordinates_convert.h"
#include "geometry/spherical_distance.h"
#include "geometry/xy.h"
#include "platform/codec.h"

namespace {

constexpr char kCR = 0x0D;
constexpr char kLF = 0x0A;
constexpr char kSTX = 0x02;
constexpr quint8 kReportPacket = 0x40;

quint8 at(const QByteArray& b, qsizetype i) { return static_cast<quint8>(b[i]); }

// True when the bytes end with a packet start: CR, LF, STX, a status byte, the report type.
bool endsWithStart(const QByteArray& b) {
    const qsizetype n = b.size();
    return n >= 5 && at(b, n - 1) == kReportPacket && b[n - 3] == kSTX && b[n - 4] == kLF && b[n - 5] == kCR;
}

// Radians to degrees in (-180, 180], the sign kept.
double toDegrees(double radians) {
    double d = std::fmod(radians * Zadachi::RadToDegFactor, 360.0);
    if (d > 180.0) d -= 360.0;
    else if (d <= -180.0) d += 360.0;
    return d;
}

// A finite big-endian double of the record at position pos, when the record holds it.
bool readDouble(const QByteArray& record, qsizetype pos, double& value) {
    if (pos + 8 > record.size()) return false;
    const double v = tavConvertByte::BytesToDouble(QByteArrayView(record).sliced(pos));
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

// Whether the latitude and longitude (radians) at pos of the record, where it holds them, are
// within their range: a latitude of at most 90 degrees either way, a longitude from 180 west to
// less than 360 east (receivers give 0 to 2 pi as well as -pi to pi). A degree's billionth of
// slack takes the rounding of the radians.
bool positionInRange(const QByteArray& record, qsizetype pos) {
    constexpr double kSlack = 1e-9;
    double value = 0;
    if (readDouble(record, pos, value) && !(std::fabs(value * Zadachi::RadToDegFactor) <= 90 + kSlack)) return false;
    if (readDouble(record, pos + 8, value)) {
        const double lon = value * Zadachi::RadToDegFactor;
        if (!(lon >= -180 - kSlack && lon < 360)) return false;
    }
    return true;
}

// The position as a point in local coordinates through the active transformation, as it stands;
// none when there is no usable transformation or the conversion fails.
std::shared_ptr<tavTochka> localPoint(double lat, double lon) {
    if (!tavCoordinatesConvert::CheckWGSParams(false, false)) return nullptr;
    auto point = std::make_shared<tavTochka>();
    point->X = lat;
    point->Y = lon;
    try {
        point->ConvertCoord(21);
        // A position the project could not hold (a transformation far off the area) is none.
        tavTochka::CheckedCoordinate(point->X, QString());
        tavTochka::CheckedCoordinate(point->Y, QString());
    } catch (const AppError&) {
        return nullptr;
    }
    return point;
}

QString solutionText(quint8 flags) {
    switch (flags) {
        case 0: return QStringLiteral("Автономное");
        case 1: return QStringLiteral("DGPS");
        case 3: return QStringLiteral("Плавающее");
        case 7: return QStringLiteral("Фикс.");
        default: return QString::number(flags);
    }
}

// An NMEA ddmm.mmmm or dddmm.mmmm field, decimals optional; an empty field is 0.
enum class NmeaField { Read, Malformed, OutOfRange };

// Degrees of such a field; OutOfRange for minutes of 60 or more or more than maxDegrees.
NmeaField nmeaDegrees(const QString& text, double maxDegrees, double& degrees) {
    if (text.isEmpty()) {
        degrees = 0;
        return NmeaField::Read;
    }
    const QStringList parts = text.split(u'.');
    if (parts.size() > 2) return NmeaField::Malformed;
    const QString whole = parts[0];
    for (QChar c : whole)
        if (!c.isDigit() || c.unicode() > 127) return NmeaField::Malformed;
    const qsizetype cut = qMax<qsizetype>(0, whole.size() - 2);
    double minutes = 0;
    QString minutesText = whole.mid(cut);
    if (parts.size() == 2) minutesText += u'.' + parts[1];
    if (minutesText.isEmpty() || minutesText == u"." || !Servis::TryStrToDbl(minutesText, minutes) || minutes < 0)
        return NmeaField::Malformed;
    const double wholeDegrees = cut > 0 ? whole.left(cut).toDouble() : 0.0;
    degrees = wholeDegrees + minutes / 60.0;
    if (!std::isfinite(degrees)) return NmeaField::Malformed;
    return minutes < 60 && degrees <= maxDegrees ? NmeaField::Read : NmeaField::OutOfRange;
}

bool numberField(const QString& text, double& value) { return Servis::TryStrToDbl(text, value) && std::isfinite(value); }

}  // namespace

void tavGPS::LoadInput(QByteArrayView bInput) {
    for (const char byte : bInput) {
        if (!inPacket_) {
            pre_.append(byte);
            if (pre_.size() > 5) pre_.remove(0, pre_.size() - 5);
            if (endsWithStart(pre_)) {
                inPacket_ = true;
                packet_ = pre_.right(2);  // status and type
                pre_.clear();
            }
            continue;
        }
        packet_.append(byte);
        if (endsWithStart(packet_)) {
            // The next start ends the buffered message; its status and type begin the next one.
            const QByteArray message = packet_.left(packet_.size() - 5);
            packet_ = packet_.right(2);
            ParsePacket(message);
        } else if (packet_.size() > kMaxPacketBuffer) {
            // No start for too long: drop the buffer and look for the next start.
            packet_.clear();
            inPacket_ = false;
        }
    }
}

void tavGPS::ParsePacket(const QByteArray& packet) {
    inRecord_ = false;
    record_.clear();
    qsizetype start = 0;
    int expectedPage = -1;
    while (true) {
        if (start + 5 >= packet.size() || at(packet, start + 1) != kReportPacket) return;
        const int n = at(packet, start + 2);
        const int page = at(packet, start + 4);
        const int maxPage = at(packet, start + 5);
        const qsizetype last = start + n + 2;  // last data byte
        const qsizetype checksum = start + n + 3;
        if (n < 3 || checksum >= packet.size()) return;
        if (expectedPage >= 0 && page != expectedPage) return;
        Binary scratch = v_;
        quint32 sum = 0;
        for (qsizetype k = start; k <= last; ++k) {
            sum += at(packet, k);
            if (k > start + 5) AddRecordByte(scratch, at(packet, k), k < last);
        }
        if ((sum & 0xFF) != at(packet, checksum)) return;
        v_ = std::move(scratch);
        if (page >= maxPage) {
            const QByteArray tail = packet.mid(last + 3);
            if (tail.size() >= 12) LoadInputNMEA(tavConvertByte::BytesToText(tail));
            return;
        }
        // The next page follows the end byte and its STX.
        expectedPage = page + 1;
        start = start + n + 6;
    }
}

void tavGPS::AddRecordByte(Binary& into, quint8 byte, bool canStart) {
    if (inRecord_) {
        record_.append(static_cast<char>(byte));
        if (record_.size() == 2) recordSize_ = 2 + byte;
        if (record_.size() == recordSize_) {
            inRecord_ = false;
            if (record_.size() >= 3) DispatchRecord(into);
        }
        return;
    }
    if (!canStart) return;  // a lone byte at the end of the data starts no record
    inRecord_ = true;
    record_.clear();
    record_.append(static_cast<char>(byte));
    recordSize_ = -1;
}

void tavGPS::DispatchRecord(Binary& into) const {
    const QByteArray& r = record_;
    switch (at(r, 0)) {
        case 1:  // position and time
            if (r.size() >= 9) into.sats = at(r, 8);
            if (r.size() >= 11) into.solution = solutionText(at(r, 10));
            break;
        case 2: {  // position
            // A latitude or longitude past its range is a damaged record: it changes nothing.
            if (!positionInRange(r, 2)) break;
            double value = 0;
            if (readDouble(r, 2, value)) into.lat = toDegrees(value);
            if (readDouble(r, 10, value)) into.lon = toDegrees(value);
            if (readDouble(r, 18, value)) into.height = value;
            into.tochka = localPoint(into.lat, into.lon);
            if (into.baseLat != 0 && into.baseLon != 0 && into.lat != 0 && into.lon != 0) {
                try {
                    into.baseDist = std::fabs(Zadachi::RasstWGS(into.baseLat, into.baseLon, into.lat, into.lon));
                } catch (const AppError&) {
                }
            }
            break;
        }
        case 35: {  // received base
            if (r.size() >= 11) into.baseName = tavConvertByte::BytesToText(QByteArrayView(r).sliced(3, 8));
            if (r.size() >= 13) into.baseId = tavConvertByte::BytesToText(QByteArrayView(r).sliced(11, 2));
            if (!positionInRange(r, 13)) break;
            double value = 0;
            if (readDouble(r, 13, value)) into.baseLat = toDegrees(value);
            if (readDouble(r, 21, value)) into.baseLon = toDegrees(value);
            if (readDouble(r, 29, value)) into.baseHeight = value;
            break;
        }
        default: break;  // other records are skipped
    }
}

double tavGPS::BaseDist() const { return Servis::RoundBySetting(v_.baseDist, 2); }

void tavGPS::LoadInputNMEA(const QString& strDa) {
    for (const QString& line : strDa.split(u'\n')) TakeSentence(line);
}

void tavGPS::TakeSentence(const QString& text) {
    const QString line = text.trimmed();
    if (!line.startsWith(QStringLiteral("$GPGGA")) || line.size() < 4) return;
    const QString body = line.mid(1, line.size() - 4);
    quint8 check = 0;
    for (const char c : platform::toCp1251(body)) check ^= static_cast<quint8>(c);
    if (line.right(2) != QStringLiteral("%1").arg(check, 2, 16, QLatin1Char('0')).toUpper()) return;
    const QStringList fields = body.split(u',');
    if (fields.size() < 15) return;
    auto f = [&](int i) { return fields[i - 1]; };

    double latitude = 0, longitude = 0;
    const NmeaField lat = nmeaDegrees(f(3), 90, latitude), lon = nmeaDegrees(f(5), 180, longitude);
    // A position that is no number, past its range or in a hemisphere that is neither of its two
    // is no position a receiver gives: the sentence is damaged and changes nothing at all.
    if (lat != NmeaField::Read || lon != NmeaField::Read) return;
    const auto hemisphere = [](const QString& coordinate, const QString& letter, const char* plus, const char* minus) {
        return coordinate.isEmpty() || letter == QLatin1String(plus) || letter == QLatin1String(minus);
    };
    if (!hemisphere(f(3), f(4), "N", "S") || !hemisphere(f(5), f(6), "E", "W")) return;
    if (f(4) == u"S") latitude = -latitude;
    if (f(6) == u"W") longitude = -longitude;
    n_.lat = latitude;
    n_.lon = longitude;
    const QString time = f(2);
    n_.time = time.left(2) + u':' + time.mid(2, 2) + u':' + time.mid(4);
    n_.tochka = localPoint(latitude, longitude);

    double value = 0;
    const QString quality = f(7);
    if (!numberField(quality, value)) {
        n_.solution = QStringLiteral("Не верно");
    } else if (value == std::floor(value) && value >= 0 && value <= 8) {
        static const char* const kTexts[] = {"Не верно", "Автономное", "DGPS",   "DGPS?",    "Фикс.",
                                             "Плавающее", "Инерция",    "Ручной", "Симуляция"};
        n_.solution = QString::fromUtf8(kTexts[static_cast<int>(value)]);
    }
    if (numberField(f(8), value) && value >= 0 && value < 255.5) n_.sats = static_cast<quint8>(qRound(value));
    if (numberField(f(9), value)) n_.hdop = static_cast<float>(value);
    double separation = 0;
    if (numberField(f(10), value) && numberField(f(12), separation)) n_.height = value + separation;
    if (numberField(f(14), value)) n_.delay = static_cast<float>(value);
    n_.baseId = f(15);
}
