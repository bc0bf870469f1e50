#include <gtest/gtest.h>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coord_system.h"
#include "model/records/address.h"
#include "model/polygon/polygon.h"
#include "../model_test_util.h"

namespace {
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// An address line of count fields (35 at most) with the fields set, the others as a new address
// without classifiers writes them.
QString AddressLine(std::initializer_list<std::pair<int, const char*>> set, int count = 35) {
    QStringList f(35);
    f[3] = S("50");
    f[29] = S("1");
    f[30] = S("0:00:00");
    f[32] = S("1");
    for (const auto& [k, v] : set) f[k] = S(v);
    return f.mid(0, count).join(u'\t');
}

void Row(Array2D& table, qsizetype r, const char* text, const char* code) {
    if (table.Rows() <= r) {
        Array2D grown(r + 1, 2);
        for (qsizetype i = 0; i < table.Rows(); ++i) grown(i, 0) = table(i, 0), grown(i, 1) = table(i, 1);
        table = grown;
    }
    table(r, 0) = S(text);
    table(r, 1) = S(code);
}
}  // namespace

TEST(AddressRecord, WindowsLineWithItsBasisDocumentKeepsItsBytes) {
    const QString line = platform::fromCp1251(model_test::FixtureBytes(QStringLiteral("address_35.txt")));
    tavAddress a;
    a.Import(line);
    EXPECT_EQ(a.Level1Name, S("5"));
    EXPECT_EQ(a.IsAddressDate, QDate(2021, 2, 1));
    EXPECT_EQ(a.PlanningElementName, S("Южный"));
    ASSERT_TRUE(a.Document);
    EXPECT_EQ(a.Document->bytStatus, 5);
    EXPECT_EQ(a.Document->strImage, S("C:\\скан\\п1.jpg\rC:\\скан\\п2.jpg"));
    EXPECT_EQ(a.Save(), line);
}

TEST(AddressRecord, LinesOfEveryLength) {
    struct Case {
        int fields;
        const char* error;  // empty: reads
    };
    for (const Case& c : {Case{26, ""}, {27, ""}, {28, ""}, {29, ""}, {31, ""}, {35, ""},
                          {25, "Адрес, поле 25: поле отсутствует"}, {30, "Адрес, поле 30: поле отсутствует"},
                          {32, "Адрес, поле 32: поле отсутствует"}, {33, "Адрес, поле 33: поле отсутствует"},
                          {34, "Адрес, поле 34: поле отсутствует"}}) {
        SCOPED_TRACE(c.fields);
        tavAddress a;
        a.OKTMO = S("прежний");
        QString error;
        try {
            a.Import(AddressLine({{7, "Подольск"}, {28, "46760000"}, {29, "0"}, {31, "guid"}, {32, "0"}}, c.fields));
        } catch (const AppError& e) {
            error = e.description();
        }
        EXPECT_EQ(error, S(c.error));
        EXPECT_EQ(a.CityName, c.fields >= 8 ? S("Подольск") : QString());  // read before the failing field
        EXPECT_EQ(a.OKTMO, c.fields > 28 ? S("46760000") : S("прежний"));
        EXPECT_EQ(a.IsAddress, c.fields <= 29);
        EXPECT_EQ(a.RF, c.fields <= 31 || c.fields == 32);
        EXPECT_FALSE(a.Document);
    }
    // Field 26 of older lines goes to Other: with a comma only after a filled Other, "-" is nothing.
    tavAddress a;
    a.Import(AddressLine({{26, "кв. 5"}}, 27));
    EXPECT_EQ(a.Other, S("кв. 5"));
    a.Import(AddressLine({{24, "у пруда"}, {26, "кв. 5"}}, 27));
    EXPECT_EQ(a.Other, S("у пруда, кв. 5"));
    a.Import(AddressLine({{24, "у пруда"}, {26, " - "}}, 27));
    EXPECT_EQ(a.Other, S("у пруда"));
    // A basis document that does not read names the address's field and its own.
    EXPECT_THROW(a.Import(AddressLine({{27, "558401010000\x1e"}})), AppError);
    QStringList doc(23);
    doc[0] = S("558401010000");
    doc[4] = S("13.13.2020");
    QStringList f = AddressLine({}).split(u'\t');
    f[27] = doc.join(QChar(30));
    try {
        a.Import(f.join(u'\t'));
        ADD_FAILURE() << "read";
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(), S("Адрес, поле 27: Документ, поле 4: не дата: «13.13.2020»"));
    }
}

TEST(AddressRecord, NoValueBreaksTheLine) {
    tavAddress a;
    a.Region = S(" 5\t0 ");
    a.StreetType = S("ул.\r\n");
    a.Note = S(" строка 1\rстрока\x1f 2¦ ");
    const QString line = a.Save();
    const QStringList f = line.split(u'\t');
    ASSERT_EQ(f.size(), 35);
    EXPECT_EQ(f[3], S(" 5 0 "));     // as it stands, the breaking characters blank
    EXPECT_EQ(f[14], S("ул.  "));
    EXPECT_EQ(f[25], S("строка 1 строка  2"));
    EXPECT_EQ(f[26], QString());
    EXPECT_EQ(f[27], QString());  // no basis document
}

TEST(AddressRecord, Texts) {
    auto& d = tavXSD::dicts();
    Row(d.dicRegions, 0, "Москва", "77");
    Row(d.dicRegions, 1, "Московская область", "50");
    Row(d.dicLocationLevel1, 0, "дом", "д");
    tavAddress a;
    a.DistrictType = S("р-н");
    a.DistrictName = S("Подольский");
    a.LocalityType = S("д.");
    a.LocalityName = S("Борисовка");
    a.StreetType = S("ул.");
    a.StreetName = S("Лесная");
    a.Level1Type = S("д");
    a.Level1Name = S("5");
    a.Level2Type = S("корп");  // a type without a name gives nothing
    a.Note = S("где-то");
    EXPECT_EQ(a.Level1Type, S("д"));
    const QString full = S("Российская Федерация, Московская область, р-н Подольский, д. Борисовка, ул. Лесная, дом 5");
    EXPECT_EQ(a.StringToTxt(true, true, true, false, true), S("где-то"));
    a.Note.clear();
    EXPECT_EQ(a.StringToTxt(true, true, true, false, true), full);
    EXPECT_EQ(a.StringToTxt(), S("р-н Подольский, д. Борисовка, ул. Лесная, дом 5"));
    a.Other = S("у пруда");
    EXPECT_EQ(a.StringToTxt(true), S("р-н Подольский, д. Борисовка, ул. Лесная, дом 5, у пруда"));
    a.RF = false;
    EXPECT_EQ(a.StringToTxt(false, false, true, false, true), full.mid(22));
    a.RF = true;
    // A map-plan stops after the locality and ignores the note unless the full form is asked.
    Servis::project().bytProjectType = 3;
    a.Note = S("где-то");
    EXPECT_EQ(a.StringToTxt(true, true, true, false, true),
              S("Российская Федерация, Московская область, р-н Подольский, д. Борисовка"));
    EXPECT_EQ(a.StringToTxt(true, true, true, true, true), S("где-то"));
    Servis::project().bytProjectType = 0;

    tavAddress codes;
    codes.Code_KLADR = S("5000000000000");
    EXPECT_EQ(codes.StringToTxt(true, true, true, false, true), S("Российская Федерация, Московская область"));
    codes.Region = S("99");  // a region the classifier lacks gives its first row
    EXPECT_EQ(codes.StringToTxt(true, true, true, false, true), S("Российская Федерация, Москва"));
    tavAddress regionOnly;
    regionOnly.OKTMO = S("46760000");
    regionOnly.Postal_Code = S("142100");
    EXPECT_EQ(regionOnly.StringToTxt(true, true, true, false, true), QString());
    EXPECT_TRUE(regionOnly.IsEmpty());
    EXPECT_TRUE(regionOnly.IsBlank() == false);
    EXPECT_TRUE(tavAddress().IsBlank());
    EXPECT_EQ(regionOnly.RFtoString(true), S("Российская Федерация, "));
}

TEST(AddressRecord, RegionOfANewAddressAndOfACoordinateSystem) {
    auto& s = Servis::settings();
    s.strKNdefault = S("77:01:0001");
    EXPECT_EQ(tavAddress().Region, S("77"));
    s.strKNdefault = S("ab:01");
    EXPECT_EQ(tavAddress().Region, S("50"));
    s.strKNdefault = S("7");
    EXPECT_EQ(tavAddress().Region, QString());

    // A system whose name does not end in digits takes the project address's region.
    tavCoordSystem system;
    system.Name = S("МСК-Тест");
    EXPECT_EQ(system.SetRegionDefault(), S("ст"));  // no project address yet
    Servis::project().objAddress = std::make_shared<tavAddress>();
    Servis::project().objAddress->Region = S("77");
    EXPECT_EQ(system.SetRegionDefault(), S("77"));
    system.Name = S("МСК-50");
    EXPECT_EQ(system.SetRegionDefault(), S("50"));
    // Read without a Region, such a system takes it.
    const auto list = ImportCoordSystems(coordsxml::ParseElement(
        S("<CoordSystems><CoordSystem Name=\"МСК-Тест\"/><CoordSystem Name=\"МСК-23\"/></CoordSystems>")));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(1)->Region, S("77"));
    EXPECT_EQ(list.Item(2)->Region, S("23"));
}

// A map-plan's further address is dropped only when nothing is in it: one holding only a note
// (which the map-plan's address text leaves out) is kept.
TEST(AddressRecord, FurtherAddressWithOnlyANoteIsKept) {
    Servis::project().bytProjectType = 3;
    tavPolygon p;
    auto note = std::make_shared<tavAddress>();
    note->Note = S("в 200 м к северу от д. Борисовка");
    ASSERT_TRUE(note->IsEmpty());
    p.AddressCollDop->Add(note);
    p.AddressCollDop->Add(std::make_shared<tavAddress>());
    const QStringList lines = p.SaveLines();
    tavPolygon back;
    qsizetype end = 0;
    back.Import(lines, 0, end, 3);
    ASSERT_EQ(back.AddressCollDop->Count(), 1);
    EXPECT_EQ(back.AddressCollDop->Item(1)->Note, note->Note);
}
