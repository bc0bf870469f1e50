#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "common/convert_byte.h"
#include "common/numbers.h"
#include "common/state.h"
#include "geometry/coords/coordinates_convert.h"
#include "geometry/coords/wgs_convert.h"
#include "geometry/spherical_distance.h"
#include "gnss/gps.h"
#include "proj_oracle.h"
#include "support/test_env.h"

namespace {

namespace cc = tavCoordinatesConvert;
constexpr double kDeg = 3.14159265358979323846 / 180.0;

QByteArray be(quint64 v, int width) {
    QByteArray b;
    for (int i = width - 1; i >= 0; --i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    return b;
}
QByteArray beDouble(double v) { return be(std::bit_cast<quint64>(v), 8); }

QByteArray record(quint8 type, const QByteArray& data) {
    return QByteArray(1, static_cast<char>(type)) + QByteArray(1, static_cast<char>(data.size())) + data;
}
QByteArray positionTime(quint8 sats, quint8 flags2) {
    return record(1, be(123456, 4) + be(2300, 2) + QByteArray(1, char(sats)) + QByteArray(1, 0) +
                         QByteArray(1, char(flags2)) + QByteArray(1, 0));
}
QByteArray position(double latDeg, double lonDeg, double height) {
    return record(2, beDouble(latDeg * kDeg) + beDouble(lonDeg * kDeg) + beDouble(height));
}
QByteArray base(const QByteArray& name8, const QByteArray& id2, double latDeg, double lonDeg) {
    return record(35, QByteArray(1, 0) + name8 + id2 + beDouble(latDeg * kDeg) + beDouble(lonDeg * kDeg) +
                          beDouble(150.0));
}

// One page: STX, status, type, length, transmission, page, last page, records, checksum, ETX.
QByteArray page(quint8 pageIndex, quint8 maxPage, const QByteArray& records, int checksumError = 0) {
    QByteArray data = QByteArray(1, 7) + QByteArray(1, char(pageIndex)) + QByteArray(1, char(maxPage)) + records;
    const quint8 status = 0x28;
    quint32 sum = status + 0x40 + data.size();
    for (char c : data) sum += static_cast<quint8>(c);
    return QByteArray(1, 0x02) + QByteArray(1, char(status)) + QByteArray(1, 0x40) +
           QByteArray(1, char(data.size())) + data + QByteArray(1, char((sum + checksumError) & 0xFF)) +
           QByteArray(1, 0x03);
}

QByteArray withCheck(const QByteArray& body) {
    quint8 x = 0;
    for (char c : body) x ^= static_cast<quint8>(c);
    return "$" + body + "*" + QByteArray::number(x, 16).rightJustified(2, '0').toUpper();
}
const QByteArray kGga = withCheck("GPGGA,123519.00,5545.5,N,03737.2,E,4,12,0.9,150.5,M,14.2,M,1.5,0031");
// The start of the next packet, which makes the decoder take the message before it.
const QByteArray kNext = QByteArray("\r\n") + QByteArray(1, 0x02) + QByteArray(1, 0x28) + QByteArray(1, 0x40);

struct Decoded {
    double lat, lon, height, baseDist;
    int sats;
    QString solution, baseName, baseId, solutionNmea, timeNmea, baseIdNmea;
    double latNmea, lonNmea, heightNmea;
};
Decoded read(const tavGPS& g) {
    return {g.lat(),      g.lon(),          g.Height(),       g.BaseDist(),    g.Sats(),   g.Solution(),
            g.BaseName(), g.BaseID(),       g.SolutionNMEA(), g.TimeGpsNMEA(), g.BaseIdNMEA(), g.LatNMEA(),
            g.LonNMEA(),  g.HeightNMEA()};
}

// One-page and two-page messages (a position record split across the pages), each followed by
// a GGA sentence and the next packet's start.
std::vector<std::pair<const char*, QByteArray>> streams() {
    const QByteArray rec2 = position(55.75, 37.62, 180.25);
    const QByteArray rec35 = base("BASE0001", "12", 55.70, 37.50);
    const QByteArray one = page(0, 0, positionTime(14, 7) + rec35 + rec2);
    const QByteArray two = page(0, 1, positionTime(14, 7) + rec35 + rec2.left(10)) + page(1, 1, rec2.mid(10));
    return {{"one page", "$GPGSV junk before\r\n" + one + kGga + "\r\n" + kNext},
            {"two pages", "\r\n" + two + kGga + "\r\n" + kNext}};
}

class GpsTest : public ::testing::Test {
protected:
    void SetUp() override { cc::ResetState(); }
};

}  // namespace

TEST_F(GpsTest, MessagesDecodeAlikeWhateverTheChunks) {
    for (const auto& [name, stream] : streams()) {
        for (int size = 1; size <= stream.size(); ++size) {
            tavGPS g;
            for (int i = 0; i < stream.size(); i += size) g.LoadInput(QByteArrayView(stream).sliced(i, qMin<qsizetype>(size, stream.size() - i)));
            const Decoded d = read(g);
            SCOPED_TRACE(std::string(name) + ", chunks of " + std::to_string(size));
            EXPECT_NEAR(d.lat, 55.75, 1e-12);
            EXPECT_NEAR(d.lon, 37.62, 1e-12);
            EXPECT_DOUBLE_EQ(d.height, 180.25);
            EXPECT_EQ(d.sats, 14);
            EXPECT_EQ(d.solution, QStringLiteral("Фикс."));
            EXPECT_EQ(d.baseName, QStringLiteral("BASE0001"));
            EXPECT_EQ(d.baseId, QStringLiteral("12"));
            EXPECT_EQ(d.baseDist, Servis::RoundBySetting(Zadachi::RasstWGS(55.70, 37.50, 55.75, 37.62), 2));
            EXPECT_NEAR(d.latNmea, 55 + 45.5 / 60, 1e-12);
            EXPECT_NEAR(d.lonNmea, 37 + 37.2 / 60, 1e-12);
            EXPECT_DOUBLE_EQ(d.heightNmea, 150.5 + 14.2);
            EXPECT_EQ(d.solutionNmea, QStringLiteral("Фикс."));
            EXPECT_EQ(d.timeNmea, QStringLiteral("12:35:19.00"));
            EXPECT_EQ(d.baseIdNmea, QStringLiteral("0031"));
            EXPECT_EQ(g.SatsNMEA(), 12);
            EXPECT_FLOAT_EQ(g.HdopNMEA(), 0.9f);
            EXPECT_FLOAT_EQ(g.DelayNMEA(), 1.5f);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST_F(GpsTest, AMessageIsTakenOnlyWhenTheNextStartArrives) {
    const QByteArray stream = streams()[0].second;
    tavGPS g;
    g.LoadInput(stream.left(stream.size() - kNext.size()));
    EXPECT_EQ(g.lat(), 0);
    EXPECT_TRUE(g.LatNMEA() == 0 && g.Solution().isEmpty());
    g.LoadInput(kNext);
    EXPECT_NEAR(g.lat(), 55.75, 1e-12);
}

TEST_F(GpsTest, DamagedPacketsChangeNothing) {
    const QByteArray good = "\r\n" + page(0, 0, positionTime(9, 1) + position(10, 20, 5)) + kNext;
    const QByteArray records = positionTime(14, 7) + position(55.75, 37.62, 180.25);
    // Five start bytes by chance inside the data cut the packet there.
    const QByteArray startInside = QByteArray("\r\n") + QByteArray(1, 0x02) + QByteArray(1, 0x11) + QByteArray(1, 0x40);
    const std::vector<std::pair<const char*, QByteArray>> bad = {
        {"wrong checksum", "\r\n" + page(0, 0, records, 1) + kGga + "\r\n" + kNext},
        {"start inside the data", "\r\n" + page(0, 0, record(9, startInside + QByteArray(6, 'x')) + records) + kNext},
        {"second page damaged", "\r\n" + page(0, 1, positionTime(14, 7)) + page(1, 1, position(55.75, 37.62, 1), 3) + kNext},
        {"page out of order", "\r\n" + page(0, 2, positionTime(14, 7)) + page(2, 2, position(55.75, 37.62, 1)) + kNext},
        {"length past the end", "\r\n" + page(0, 0, records).left(20) + kNext},
    };
    for (const auto& [name, stream] : bad) {
        SCOPED_TRACE(name);
        tavGPS g;
        g.LoadInput(good);
        g.LoadInput(stream);
        EXPECT_NEAR(g.lat(), 10, 1e-12);
        EXPECT_NEAR(g.lon(), 20, 1e-12);
        if (std::string(name) != "second page damaged" && std::string(name) != "page out of order") {
            EXPECT_EQ(g.Sats(), 9);
            EXPECT_EQ(g.Solution(), QStringLiteral("DGPS"));
        }
        EXPECT_EQ(g.LatNMEA(), 0);
    }
}

TEST_F(GpsTest, SouthernAndWesternPositionsKeepTheirSign) {
    tavGPS g;
    g.LoadInput("\r\n" + page(0, 0, position(-10, -70.5, 1)) + kNext);
    EXPECT_NEAR(g.lat(), -10, 1e-12);
    EXPECT_NEAR(g.lon(), -70.5, 1e-12);
    g.LoadInputNMEA(QString::fromLatin1(withCheck("GPGGA,010203,3345.0,S,07030.0,W,1,5,1,10,M,0,M,,")));
    EXPECT_NEAR(g.LatNMEA(), -33.75, 1e-12);
    EXPECT_NEAR(g.LonNMEA(), -70.5, 1e-12);
}

TEST_F(GpsTest, GgaSentences) {
    tavGPS g;
    // Check digits "0A": the body's XOR is 0x0A.
    QByteArray body = "GPGGA,000000,5530.5,N,03730,E,4,07,1.0,1,M,1,M,,X";
    quint8 x = 0;
    for (char c : body) x ^= static_cast<quint8>(c);
    body[body.size() - 1] = static_cast<char>('X' ^ x ^ 0x0A);
    const QByteArray zeroA = withCheck(body);
    ASSERT_TRUE(zeroA.endsWith("*0A"));
    g.LoadInputNMEA(QString::fromLatin1(zeroA));
    EXPECT_NEAR(g.LatNMEA(), 55 + 30.5 / 60, 1e-12);
    EXPECT_NEAR(g.LonNMEA(), 37.5, 1e-12);  // no decimals
    EXPECT_EQ(g.SolutionNMEA(), QStringLiteral("Фикс."));

    const QByteArray wrong = zeroA.left(zeroA.size() - 2) + "0B";
    g.LoadInputNMEA(QString::fromLatin1(withCheck("GPGGA,000000,5600,N,03800,E,9,07,1.0,1,M,1,M,,")));
    EXPECT_EQ(g.SolutionNMEA(), QStringLiteral("Фикс."));  // 9 keeps the previous text
    EXPECT_NEAR(g.LatNMEA(), 56, 1e-12);
    g.LoadInputNMEA(QString::fromLatin1(wrong));
    EXPECT_NEAR(g.LatNMEA(), 56, 1e-12);  // wrong check digits: skipped
    g.LoadInputNMEA(QString::fromLatin1(withCheck("GPGGA,000000,5700,N,03800,E,,07,1.0,1,M,1,M,,")));
    EXPECT_EQ(g.SolutionNMEA(), QStringLiteral("Не верно"));
    g.LoadInputNMEA(QString::fromLatin1(withCheck("GPGGA,000000,5800,N,03800,E,1,07,1.0") + "\r\n" +
                                        withCheck("GPGGA,000000,ab00,N,03800,E,2,x,1.0,1,M,1,M,,")));
    EXPECT_NEAR(g.LatNMEA(), 57, 1e-12);  // too few fields; then letters for a position refuse the sentence
    EXPECT_EQ(g.SolutionNMEA(), QStringLiteral("Не верно"));
    EXPECT_EQ(g.SatsNMEA(), 7);
    g.LoadInputNMEA(QString::fromLatin1(withCheck("GPGGA,000000,5900,N,03800,E,1,3,1,1,M,1,M,,") + "\r\n" +
                                        withCheck("GPGGA,000000,6000,N,03800,E,5,4,1,1,M,1,M,,")));
    EXPECT_NEAR(g.LatNMEA(), 60, 1e-12);  // the second of two wins
    EXPECT_EQ(g.SolutionNMEA(), QStringLiteral("Плавающее"));
}

TEST_F(GpsTest, LocalPointsFollowTheActiveTransformation) {
    tavGPS g;
    const QByteArray stream = streams()[0].second;
    g.LoadInput(stream);
    EXPECT_EQ(g.TochkaOrNMEA(), nullptr);  // no transformation: no point, the degrees are set
    EXPECT_NEAR(g.lat(), 55.75, 1e-12);

    tavWGSconvert zone;
    zone.lon0 = 39;
    zone.FE = 7500000;
    cc::SetWGSconvert(zone);
    tavGPS h;
    h.LoadInput(stream);
    ASSERT_NE(h.Tochka(), nullptr);
    ASSERT_NE(h.TochkaNMEA(), nullptr);
    EXPECT_EQ(h.TochkaOrNMEA(), h.Tochka());
    double x = h.lat(), y = h.lon();  // conversion 21 of the decoded position
    cc::WGSToLocal(x, y);
    EXPECT_EQ(h.Tochka()->X, x);
    EXPECT_EQ(h.Tochka()->Y, y);
    ProjPipeline proj(
        "+proj=pipeline +step +proj=axisswap +order=2,1 +step +proj=unitconvert +xy_in=deg +xy_out=rad "
        "+step +proj=cart +ellps=WGS84 +step +inv +proj=helmert +x=23.57 +y=-140.95 +z=-79.8 +rx=0 +ry=-0.35 "
        "+rz=-0.79 +s=-0.22 +convention=coordinate_frame +step +inv +proj=cart +ellps=krass "
        "+step +proj=tmerc +lat_0=0 +lon_0=39 +k=1 +x_0=7500000 +y_0=0 +ellps=krass +step +proj=axisswap +order=2,1");
    ASSERT_TRUE(proj.valid());
    double px = 55.75, py = 37.62;
    proj.forward(px, py);
    EXPECT_LT(std::hypot(h.Tochka()->X - px, h.Tochka()->Y - py), 0.01);

    // A transformation far off the area (a false easting of 5e9 m) gives coordinates no project
    // holds: no point, the degrees are set.
    zone.FE = 5e9;
    cc::SetWGSconvert(zone);
    tavGPS far;
    far.LoadInput(stream);
    EXPECT_EQ(far.Tochka(), nullptr);
    EXPECT_EQ(far.TochkaNMEA(), nullptr);
    EXPECT_NEAR(far.lat(), 55.75, 1e-12);
}

TEST(ConvertByte, BigEndianValuesTextAndShift) {
    EXPECT_EQ(tavConvertByte::BytesToInteger(QByteArray("\xFF\xFE", 2)), -2);
    EXPECT_EQ(tavConvertByte::BytesToLong(QByteArray("\x80\x00\x00\x01", 4)), -2147483647);
    EXPECT_EQ(tavConvertByte::BytesToDouble(beDouble(1.5)), 1.5);
    EXPECT_EQ(tavConvertByte::BytesToSingle(QByteArray("\x3F\xC0\x00\x00", 4)), 1.5f);
    EXPECT_EQ(tavConvertByte::BytesToText(QByteArray("\xC1\xE0\xE7\xE0", 4)), QStringLiteral("База"));
    EXPECT_EQ(tavConvertByte::ShiftLeft(1, 3), 8);
    EXPECT_EQ(tavConvertByte::ShiftLeft(0x40000000, 1), std::numeric_limits<qint32>::min());
    EXPECT_EQ(tavConvertByte::ShiftLeft(1, 32), 0);
    EXPECT_EQ(tavConvertByte::ShiftLeft(-1, 31), std::numeric_limits<qint32>::min());
    EXPECT_THROW(tavConvertByte::BytesToDouble(QByteArray(7, 0)), AppError);
}

TEST(GpsBadInput, RandomBytesAndTheFuzzCorpusDecodeWithoutHarm) {
    tavGPS g;
    quint32 seed = 12345;
    QByteArray noise;
    for (int i = 0; i < 200000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const quint8 b = seed >> 24;
        // Often the framing bytes, so that packets start and end by chance.
        noise.append(static_cast<char>((b & 7) == 0 ? "\r\n\x02\x40\x03"[b % 5] : b));
    }
    g.LoadInput(noise);
    // A start without a next one for long: the buffer stays bounded and the next message decodes.
    g.LoadInput("\r\n" + QByteArray(1, 2) + QByteArray(1, 0x28) + QByteArray(1, 0x40) + QByteArray(100000, 'z'));
    EXPECT_LE(g.BufferedBytes(), tavGPS::kMaxPacketBuffer);
    g.LoadInput("\r\n" + page(0, 0, position(40, 50, 1)) + kNext);
    EXPECT_NEAR(g.lat(), 40, 1e-12);

    const QDir corpus(testing_support::SourceDir() + QStringLiteral("/fuzz/corpus/gnss"));
    const QStringList files = corpus.entryList(QDir::Files);
    EXPECT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        tavGPS d;
        d.LoadInput(bytes);
        d.LoadInputNMEA(QString::fromLatin1(bytes));
    }
}

// Degrees and minutes past their range make a damaged sentence or record: it changes nothing.
// The valid neighbour of each limit is taken.
TEST_F(GpsTest, PositionsPastTheirRangeAreDamaged) {
    struct Case {
        const char *lat, *ns, *lon, *ew;
        bool taken;
        double latDeg, lonDeg;
    };
    const Case gga[] = {
        {"9000.000", "N", "03700", "E", true, 90, 37},
        {"9000", "S", "03700", "E", true, -90, 37},
        {"9000.001", "N", "03700", "E", false, 0, 0},
        {"9500", "N", "03700", "E", false, 0, 0},
        {"8959.9999", "N", "03700", "E", true, 89 + 59.9999 / 60, 37},
        {"5560.0", "N", "03700", "E", false, 0, 0},
        {"5599.999", "N", "03700", "E", false, 0, 0},
        {"5559.999", "N", "03700", "E", true, 55 + 59.999 / 60, 37},
        {"444444444", "N", "03700", "E", false, 0, 0},
        {"5500", "N", "18000.000", "W", true, 55, -180},
        {"5500", "N", "18000.01", "E", false, 0, 0},
        {"5500", "N", "36000", "E", false, 0, 0},
        {"5500", "N", "17959.99", "E", true, 55, 179 + 59.99 / 60},
        {"5500", "N", "03760", "E", false, 0, 0},
        {"5500", "X", "03700", "E", false, 0, 0},
        {"5500", "N", "03700", "", false, 0, 0},
        {"5500", "n", "03700", "E", false, 0, 0},
        {"55a0", "N", "03700", "E", false, 0, 0},
        {"5500", "N", "037,00", "E", false, 0, 0},
    };
    for (const Case& c : gga) {
        SCOPED_TRACE(std::string(c.lat) + c.ns + " " + c.lon + c.ew);
        tavGPS g;
        g.LoadInputNMEA(QString::fromLatin1(withCheck("GPGGA,000000,5000,N,03000,E,1,05,1.0,1,M,1,M,,")));
        g.LoadInputNMEA(QString::fromLatin1(withCheck(QByteArray("GPGGA,010203,") + c.lat + "," + c.ns + "," + c.lon +
                                                      "," + c.ew + ",4,12,0.9,150,M,14,M,,")));
        EXPECT_NEAR(g.LatNMEA(), c.taken ? c.latDeg : 50, 1e-9);
        EXPECT_NEAR(g.LonNMEA(), c.taken ? c.lonDeg : 30, 1e-9);
        EXPECT_EQ(g.SatsNMEA(), c.taken ? 12 : 5);
        EXPECT_EQ(g.SolutionNMEA(), c.taken ? QStringLiteral("Фикс.") : QStringLiteral("Автономное"));
    }

    struct Binary {
        double lat, lon;
        bool taken;
        double lonDeg;  // as decoded
    };
    const Binary gsof[] = {
        {90, 37, true, 37},          {-90, 37, true, 37},          {90.0001, 37, false, 0},
        {-95, 37, false, 0},         {55, -180, true, 180},        {55, -180.001, false, 0},
        {55, 359.99, true, -0.01},   {55, 360, false, 0},          {55, 720, false, 0},
    };
    for (const Binary& c : gsof) {
        SCOPED_TRACE(std::to_string(c.lat) + " " + std::to_string(c.lon));
        tavGPS g;
        g.LoadInput("\r\n" + page(0, 0, position(50, 30, 1)) + kNext);
        g.LoadInput("\r\n" + page(0, 0, position(c.lat, c.lon, 2)) + kNext);
        EXPECT_NEAR(g.lat(), c.taken ? c.lat : 50, 1e-9);
        EXPECT_NEAR(g.lon(), c.taken ? c.lonDeg : 30, 1e-9);
        EXPECT_EQ(g.Height(), c.taken ? 2 : 1);
    }
}
