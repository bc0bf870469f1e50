#include <gtest/gtest.h>

#include <QStringList>

#include "common/project_facts.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }
QStringList Items(const QString& text) { return text.split(QChar(13)); }

// Splits a section list into its values (1-based row numbers as the titles count them).
QString Row(const QString& list, int row) { return Items(list).value(row - 1); }

}  // namespace

TEST(SettingDefaults, TablesHaveTheirShapes) {
    struct Case {
        QString text;
        int rows;
        int cells;
    };
    const Case cases[] = {{Servis::DefaultKodCredo(), 14, 5},    {Servis::DefaultLimMinMax(), 9, 4},
                          {Servis::DefaultDocumentsT(), 4, 3},   {Servis::DefaultAdresT(), 2, 1},
                          {Servis::DefaultKatZemli(), 10, 5},    {Servis::DefaultZakazchiki(), 1, 3},
                          {Servis::DefaultListGran(), 6, 1},     {Servis::DefaultListH(), 8, 1},
                          {Servis::DefaultKatalog(), 1, 10},     {Servis::DefaultVidRabotTP(), 9, 2},
                          {Servis::ListSKP(), 10, 1},            {Servis::ContentsKKR(), 10, 2},
                          {Servis::ContentsMP(), 16, 1},         {Servis::DefaultCharacteristicsUch(), 6, 3}};
    for (const Case& c : cases) {
        const QStringList rows = Items(c.text);
        ASSERT_EQ(rows.size(), c.rows) << c.text.toStdString();
        for (const QString& r : rows) EXPECT_EQ(r.split(QChar(9)).size(), c.cells) << r.toStdString();
    }
    EXPECT_EQ(Servis::DefaultKatZemli().split(QChar(13))[0],
              S("Земли населенных пунктов\tГород\t0,1\tМСК-50\t003002000000"));
    EXPECT_EQ(Servis::ListSKP(), S("-\r0\r0,1\r0,2\r0,3\r0,5\r1\r2,5\r5\r10"));
    EXPECT_EQ(Servis::DefaultListH(), S("-\r0\r0.5\r1\r1.5\r-0.5\r-1\r-1.5"));
    EXPECT_EQ(Servis::DefaultListCoordZone(), S("1¦2¦3¦4¦5"));
    EXPECT_EQ(Servis::EmptyLandUseString(), S("\t\t\t\t\t\t\t"));
    EXPECT_EQ(Servis::DefaultDocumentsT().split(QChar(13))[0], S("Кадастровая выписка о земельном участке \t№ от \t2"));
}

TEST(SettingDefaults, KodCredoTakesTheCurrentPrefixAndListMZFollowsTheSchema) {
    Servis::settings().strKNdefault = S("77:01:00");
    const QStringList rows = Items(Servis::DefaultKodCredo());
    for (int r : {0, 2, 3, 4}) EXPECT_TRUE(rows[r].startsWith(S("77:01:00\t"))) << r;
    EXPECT_EQ(rows[0], S("77:01:00\t0\t759\t\t"));
    EXPECT_EQ(rows[1], S("ЗУ\t5\t\t\t"));
    for (quint8 v : {0, 1, 2, 5}) {
        Servis::settings().bytVersionSchema = v;
        EXPECT_EQ(Items(Servis::DefaultListMZ()).size(), v == 1 ? 3 : 15) << int(v);
    }
}

TEST(SettingDefaults, SectionListsOfTheDocuments) {
    Servis::Project& p = Servis::project();
    p.bytProjectType = 0;
    p.bytVidRabot = 8;
    p.strPZ.clear();
    QString mp = Servis::DefaultRazdelMP();
    EXPECT_EQ(Items(mp).size(), 16);
    EXPECT_EQ(mp, S("1\r1\r1\r1\r0\r0\r0\r1\r0\r1\r1\r1\r1\r\r1\r"));

    p.bytVidRabot = 0;
    mp = Servis::DefaultRazdelMP();
    for (int row : {4, 11, 12, 14}) EXPECT_EQ(Row(mp, row), S("0")) << row;

    p.bytVidRabot = 7;
    mp = Servis::DefaultRazdelMP();
    EXPECT_EQ(Row(mp, 9), S("1"));
    EXPECT_EQ(Row(mp, 14), S("0"));
    EXPECT_EQ(Row(mp, 15), S("0"));

    // the conclusion switches its section on only from two characters
    p.bytVidRabot = 2;
    p.strPZ = S("x");
    EXPECT_EQ(Row(Servis::DefaultRazdelMP(), 10), S("0"));
    p.strPZ = S("xy");
    EXPECT_EQ(Row(Servis::DefaultRazdelMP(), 10), S("1"));

    // a changed parcel of the document switches on its section for kinds 1, 4 and 5
    p.bytVidRabot = 4;
    EXPECT_EQ(Row(Servis::DefaultRazdelMP(), 6), S("0"));
    Servis::SetChangedParcelTest([] { return true; });
    EXPECT_EQ(Row(Servis::DefaultRazdelMP(), 6), S("1"));
    Servis::SetChangedParcelTest(nullptr);

    const QStringList pm = Items(Servis::DefaultRazdelPM());
    EXPECT_EQ(pm.size(), 9);
    EXPECT_TRUE(pm.last().isEmpty());
    EXPECT_EQ(Items(Servis::DefaultRazdelTP()).size(), 14);
    EXPECT_EQ(Items(Servis::DefaultRazdelTP2()).size(), 8);
    EXPECT_EQ(Servis::DefaultRazdelKP(), S("3\r1\r1\r1\r1\r1\r1\r"));
    EXPECT_EQ(Items(Servis::ContentsPM()).size(), 9);
    EXPECT_EQ(Items(Servis::ContentsKP()).size(), 8);
}

TEST(SettingDefaults, CharacteristicsByObjectKind) {
    EXPECT_EQ(Items(Servis::DefaultCharacteristicsOKS(0)).size(), 8);
    EXPECT_EQ(Items(Servis::DefaultCharacteristicsOKS(1)).size(), 7);
    EXPECT_EQ(Items(Servis::DefaultCharacteristicsOKS(4)).size(), 8);
    EXPECT_EQ(Servis::DefaultCharacteristicsOKS(3), Servis::DefaultCharacteristicsOKS(2));
    EXPECT_TRUE(Servis::DefaultCharacteristicsOKS(5).isEmpty());
    EXPECT_EQ(Items(Servis::DefaultCharacteristicsOKS(2))[5], S("Степень готовности\tchReadiness\t0"));
}

TEST(SettingDefaults, ReplaceOKSByKindAndCount) {
    struct Case {
        quint8 kind;
        qint32 count;
        const char* plural;  // what #OKSY# becomes
        const char* single;  // what #OKS# becomes
    };
    const Case cases[] = {
        {0, 1, "здания", "здания"},
        {0, 21, "здания", "здания"},
        {0, 101, "здания", "здания"},
        {0, 11, "зданий", "здания"},
        {0, 111, "зданий", "здания"},
        {0, 12, "зданий", "здания"},
        {0, 0, "здания (зданий)", "здания"},
        {0, -3, "здания (зданий)", "здания"},
        {1, 12, "сооружений", "сооружения"},
        {3, 0, "объекта (объектов) незавершенного строительства", "объекта незавершенного строительства"},
        {4, 21, "помещения", "помещения"},
        {5, 12, "единого недвижимого комлекса", "единого недвижимого комлекса"},
        {6, 0, "машино-места", "машино-места"},
        {6, 5, "машино-мест", "машино-места"},
    };
    for (const Case& c : cases) {
        Servis::project().bytTipTP = c.kind;
        QString text = S("образованием #OKSY# и #OKS#, #OKS#");
        Servis::ReplaceOKS(text, c.count);
        EXPECT_EQ(text, S("образованием ") + S(c.plural) + S(" и ") + S(c.single) + S(", ") + S(c.single))
            << int(c.kind) << " " << c.count;
    }
    Servis::project().bytTipTP = 7;
    QString other = S("#OKS#");
    Servis::ReplaceOKS(other, 1);
    EXPECT_EQ(other, S("#OKS#"));
    Servis::project().bytTipTP = 0;
    QString plain = S("без заполнителей");
    Servis::ReplaceOKS(plain, 1);
    EXPECT_EQ(plain, S("без заполнителей"));
}

// While the project dialog is open the kind it shows names the object, not the stored one.
TEST(SettingDefaults, ReplaceOKSFollowsTheDialogsKind) {
    Servis::project().bytTipTP = 0;
    auto previous = Servis::SetProjectFactsProvider([] {
        Servis::ProjectFacts f = Servis::StoredProjectFacts();
        f.bytTipTP = 4;
        return f;
    });
    QString text = S("#OKSY# #OKS#");
    Servis::ReplaceOKS(text, 2);
    Servis::SetProjectFactsProvider(previous);
    EXPECT_EQ(text, S("помещений помещения"));
}
