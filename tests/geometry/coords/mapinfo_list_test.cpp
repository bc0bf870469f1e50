// The MapInfo coordinate-system list: groups, entries, the region/zone registry and failures.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "geometry/coords/coordinates_convert.h"
#include "geometry/coords/mapinfo_list.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "support/scripted_ui.h"

namespace cc = tavCoordinatesConvert;

namespace {

class MapInfoListTest : public ::testing::Test {
protected:
    void SetUp() override { cc::ResetState(); }
    testing_support::ScriptedUi& ui() { return static_cast<testing_support::ScriptedUi&>(platform::ui()); }

    // Writes the lines as the shipped file is kept: Windows-1251, CR LF.
    QString write(const QStringList& lines) {
        QString path = dir_.filePath(QStringLiteral("add2mapinfow.txt"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(platform::toCp1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        return path;
    }

    QTemporaryDir dir_;
};

const QString kGostGroup = QStringLiteral("\"--- МСК-50 ГОСТ 51794-2008 ---\"");

}  // namespace

TEST_F(MapInfoListTest, ReadsGroupsEntriesAndDatums) {
    QString path = write({
        kGostGroup,
        QStringLiteral("\"МСК-50, зона 1\", 8, 1001, 7, 35.48333333333, 0, 1, 1250000, -5712900.566, 7"),
        QStringLiteral("  \"МСК-50 зона 2\", 8, 9999, 10, 24, -123, -94, -0.02, 0.25, 0.13, 1.1, 0, 7, 38.48333333333, 0.1, "
                       "1, 2250000, -5712900.566"),
        QString(),
        QStringLiteral("\"--- Прочие ---\""),
        QStringLiteral("\"WGS\", 1008, 104, 7, 39, 0, 1, 500000, 0, 7, 1.5, 0.25, 10, -0.25, 1.5, -20"),
        QStringLiteral("\"Короткая\", 8, 104, 7, 39"),
    });
    auto groups = cc::LoadMapInfoList(path);
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->Count(), 2);
    const auto& gost = *groups->Item(1);
    EXPECT_EQ(gost.Key, QStringLiteral("МСК-50 ГОСТ 51794-2008"));
    ASSERT_EQ(gost.objCollection.Count(), 2);

    const tavWGSconvert& z1 = *gost.objCollection.Item(1);
    EXPECT_EQ(z1.Name, QStringLiteral("МСК-50; зона 1"));  // the comma inside the quotes is kept as ";"
    EXPECT_EQ(z1.dx, 24);
    EXPECT_EQ(z1.ms, 1.1e-6);
    EXPECT_EQ(z1.lon0, 35.48333333333);
    EXPECT_EQ(z1.FE, 1250000);
    EXPECT_EQ(z1.FN, -5712900.566);

    const tavWGSconvert& z2 = *gost.objCollection.Item(2);
    EXPECT_EQ(z2.aP, 6377397.155);  // ellipsoid 10: Bessel
    EXPECT_EQ(z2.wz, 0.13);
    EXPECT_DOUBLE_EQ(z2.ms, 1.1e-6);
    EXPECT_EQ(z2.lat0, 0.1);
    EXPECT_EQ(z2.FE, 2250000);

    const auto& other = *groups->Item(2);
    ASSERT_EQ(other.objCollection.Count(), 1);  // the short line is not listed
    const tavWGSconvert& wgs = *other.objCollection.Item(1);
    EXPECT_EQ(wgs.aP, 6378137);
    EXPECT_EQ(wgs.dx, 0);
    EXPECT_EQ(wgs.ms, 0);
    EXPECT_EQ(wgs.a0, 1.5);
    EXPECT_EQ(wgs.b2, -20);

    EXPECT_EQ(cc::GetMapInfoConvert(50, 1).get(), &z1);  // the group's own object
    EXPECT_EQ(cc::GetMapInfoConvert(50, 2).get(), &z2);
    EXPECT_EQ(cc::GetMapInfoConvert(50, 3), nullptr);
}

TEST_F(MapInfoListTest, RegistersByRegionAndWholeZoneNumber) {
    const QString tail = QStringLiteral(", 8, 104, 7, 39, 0, 1, 500000, 0");
    QString path = write({
        kGostGroup,
        u'"' + QStringLiteral("МСК-50 зона 10") + u'"' + tail,
        u'"' + QStringLiteral("МСК-50 зона 1") + u'"' + tail,
        u'"' + QStringLiteral("МСК-50") + u'"' + tail,
        u'"' + QStringLiteral("МСК-5 зона 3") + u'"' + tail,
        u'"' + QStringLiteral("МСК-50 Зона 1 (второй)") + u'"' + tail,
        u'"' + QStringLiteral("МСК-72 зона 1") + u'"' + tail,
        QStringLiteral("\"--- Не регистрируется ---\""),
        u'"' + QStringLiteral("МСК-51 зона 1") + u'"' + tail,
    });
    auto groups = cc::LoadMapInfoList(path);
    ASSERT_TRUE(groups);
    const auto& items = groups->Item(1)->objCollection;
    EXPECT_EQ(cc::GetMapInfoConvert(50, 10), items.Item(1));
    EXPECT_EQ(items.Item(1)->bytZone, 10);
    EXPECT_EQ(cc::GetMapInfoConvert(50, 1), items.Item(2));  // the first of two with one key
    EXPECT_EQ(cc::GetMapInfoConvert(50, 0), items.Item(3));
    EXPECT_EQ(cc::GetMapInfoConvert(5, 3), nullptr);
    EXPECT_EQ(items.Item(4)->bytRegion, 0);
    EXPECT_EQ(cc::GetMapInfoConvert(72, 1), nullptr);  // region 72 only from its own group
    EXPECT_EQ(cc::GetMapInfoConvert(51, 1), nullptr);
}

TEST_F(MapInfoListTest, MissingOrEmptyFileGivesNothingAndKeepsTheRegistry) {
    QString path = write({kGostGroup, QStringLiteral("\"МСК-50 зона 1\", 8, 104, 7, 39, 0, 1, 500000, 0")});
    ASSERT_TRUE(cc::LoadMapInfoList(path));
    QString missing = dir_.filePath(QStringLiteral("none.txt"));
    EXPECT_FALSE(cc::LoadMapInfoList(missing));
    QFile(path).resize(0);
    EXPECT_FALSE(cc::LoadMapInfoList(path));
    EXPECT_NE(cc::GetMapInfoConvert(50, 1), nullptr);

    QString empty;
    EXPECT_FALSE(cc::LoadMapInfoList(empty));
    EXPECT_EQ(empty, platform::programPath(platform::Place::Shipped, QStringLiteral("Settings/add2mapinfow.txt")));
}

TEST_F(MapInfoListTest, BadLineShowsItsMessageAndGivesNothing) {
    struct Case {
        QStringList lines;
    } cases[] = {
        {{kGostGroup, QStringLiteral("\"МСК-50 зона 1\", 8, 104, 7, сорок, 0, 1, 500000, 0")}},
        {{kGostGroup, QStringLiteral("\"МСК-50 зона 1\", 8, 9999, 3, 24, -123, -94, 0")}},
        {{QStringLiteral("\"МСК-50 зона 1\", 8, 104, 7, 39, 0, 1, 500000, 0")}},
    };
    for (const Case& c : cases) {
        QString path = write(c.lines);
        ui().ExpectMessage(QStringLiteral("строка "));
        EXPECT_FALSE(cc::LoadMapInfoList(path));
        EXPECT_EQ(ui().pending(), 0);
    }
}

TEST_F(MapInfoListTest, ReadsProjectionTextInEveryEncodingItMayArriveIn) {
    const QString text = QStringLiteral("%1\r\n\"МСК-50 зона 2\", 8, 1001, 7, 38.48333333333, 0, 1, 2250000, -5712900.566\r\n")
                             .arg(kGostGroup);
    auto utf16 = [&](bool little) {
        QByteArray out = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (QChar c : text) {
            const char lo = static_cast<char>(c.unicode() & 0xFF), hi = static_cast<char>(c.unicode() >> 8);
            out.append(little ? lo : hi).append(little ? hi : lo);
        }
        return out;
    };
    const std::pair<const char*, QByteArray> cases[] = {
        {"Windows-1251", platform::toCp1251(text)},
        {"UTF-8 with a byte-order mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"UTF-8 without one", text.toUtf8()},
        {"UTF-16 LE", utf16(true)},
        {"UTF-16 BE", utf16(false)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        QString path = dir_.filePath(QStringLiteral("list.prj"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        auto groups = cc::LoadMapInfoList(path);
        ASSERT_TRUE(groups);
        ASSERT_EQ(groups->Count(), 1);
        EXPECT_EQ(groups->Item(1)->Key, QStringLiteral("МСК-50 ГОСТ 51794-2008"));
        ASSERT_EQ(groups->Item(1)->objCollection.Count(), 1);
        EXPECT_EQ(groups->Item(1)->objCollection.Item(1)->Name, QStringLiteral("МСК-50 зона 2"));
        EXPECT_EQ(groups->Item(1)->objCollection.Item(1)->FN, -5712900.566);
        EXPECT_TRUE(cc::GetMapInfoConvert(50, 2));
    }
}
