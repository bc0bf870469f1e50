// The records of land use, permitted uses of a zone and the scheme of parcel layout: their record
// lines, the texts shown and printed, and the services that fill a land use.

#include <gtest/gtest.h>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "model/land_use/land_use.h"
#include "model/land_use/permited.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "model/documents/schema_parcels.h"
#include "support/errors.h"

using testing_support::ErrorOf;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }
// Fields joined by the character 28.
QString F(const QStringList& fields) { return fields.join(QChar(28)); }
const QChar kBar(0xA6);

Array2D Table(const char* rows) { return Servis::StringToArray2D(S(rows), S("\r"), S("\t")); }

// A document line with TAB between its fields: kind, name, number, date of issue.
QString DocumentLine() {
    tavDocument d;
    d.strName = S("Постановление");
    d.strNumber = S("15/4");
    d.Date1 = QDate(2020, 5, 12);
    return d.Save();
}

}  // namespace

// ---- Permitted uses of a zone

TEST(Permited, RecordLine) {
    tavPermited p;
    EXPECT_EQ(p.Save(), F({"0", "-", "-", "", "0", "0"}));
    EXPECT_EQ(p.StringToList(), S("Основной вид разрешенного использования: -"));
    p.SetPermittedUse(S("   "));
    EXPECT_EQ(p.strPermittedUse(), S("-"));

    // Sizes with either separator read as a half and are written with the comma; the ancillary
    // rows keep their TABs and travel with "¦" between them.
    for (const char* half : {"0.5", "0,5"}) {
        tavPermited q;
        q.Import(F({"2", "Склады", "6.9", S("склад\tХранение") + kBar + S("навес\tНавесы"), half, ""}));
        EXPECT_EQ(q.dblLimitSizeMin, 0.5) << half;
        EXPECT_EQ(q.dblLimitSizeMax, 0);
        EXPECT_EQ(q.strPermitedAncillary, S("склад\tХранение\rнавес\tНавесы"));
        EXPECT_EQ(q.Save(), F({"2", "Склады", "6.9", S("склад\tХранение") + kBar + S("навес\tНавесы"), "0,5", "0"}));
    }

    // A use with line breaks or with a separator of the line or of the list cannot split either.
    tavPermited broken;
    broken.SetPermittedUse(S(" дома\r\nсады") + QChar(29) + S("огороды") + QChar(28));
    broken.strPermitedAncillary = S("a\tb") + QChar(28) + S("c");
    const QString line = broken.Save();
    EXPECT_EQ(line.count(QChar(28)), 5);
    EXPECT_FALSE(line.contains(QChar(29)));
    tavPermited back;
    back.Import(line);
    EXPECT_EQ(back.strPermittedUse(), S("дома  сады огороды"));
    EXPECT_EQ(back.strPermitedAncillary, S("a\tb c"));
}

TEST(Permited, BadLinesChangeNothing) {
    const QList<QString> bad = {
        F({"0", "a", "b", "", "0"}),          // five fields
        F({"x", "a", "b", "", "0", "0"}),     // kind not a number
        F({"256", "a", "b", "", "0", "0"}),   // kind beyond a byte
        F({"0", "a", "b", "", "мало", "0"}),  // size not a number
    };
    for (const QString& line : bad) {
        tavPermited p;
        p.SetPermittedUse(S("прежний"));
        EXPECT_NE(ErrorOf([&] { p.Import(line); }), 0) << line.toStdString();
        EXPECT_EQ(p.strPermittedUse(), S("прежний"));
    }
}

TEST(Permited, TextsAndTheOlderForm) {
    tavPermited p;
    p.bytPermitedPrimary = 3;
    EXPECT_EQ(p.StringToList(), S(": -"));

    // The classifier's first row stands for a code the table lacks.
    tavXSD::dicts().dicUtilizations = Table("-\t-\rЖилая\t2.1");
    EXPECT_EQ(p.LandUseText(), S("-"));
    tavXSD::dicts().dicUtilizations = Table("Жилая\t2.1\rСады\t13.2");
    EXPECT_EQ(p.LandUseText(), S("Жилая"));

    tavPermited one;
    one.SetPermittedUse(S("дома"));
    one.strPermitedAncillary = S("ab");
    EXPECT_EQ(one.PermitedToOld(), S("Основной вид разрешенного использования: \tдома"));
    one.bytPermitedPrimary = 1;
    one.dblLimitSizeMin = 400;
    one.dblLimitSizeMax = 1500.5;
    one.strPermitedAncillary = S("гараж\tГаражи");
    EXPECT_EQ(one.PermitedToOld(), S("Условно - разрешенный вид разрешенного использования: \tдома\r"
                                     "Минимальный размер участков: \t400\r"
                                     "Максимальный размер участков: \t1500,5\r"
                                     "Вспомогательные виды: \rгараж\tГаражи"));
}

TEST(Permited, ZoneListAndItsTexts) {
    const auto use = [](int kind, const char* text, double min, double max) {
        tavPermited p;
        p.bytPermitedPrimary = static_cast<quint8>(kind);
        p.SetPermittedUse(S(text));
        p.dblLimitSizeMin = min;
        p.dblLimitSizeMax = max;
        return p.Save();
    };
    const QChar gs(29);
    tavPolygon zone;
    zone.PermittedUses = use(1, "дома", 0, 0) + gs + gs + S("-") + gs + S("  ") + gs + use(1, "сады", 400, 1500) +
                         gs + use(0, "склады", 10, 20) + gs + use(1, "огороды", 600, 900);
    EXPECT_EQ(Servis::GetPermitedColl(zone.PermittedUses).Count(), 4);
    EXPECT_TRUE(Servis::GetPermitedColl(QString()).isEmpty());

    double min = -1, max = -1;
    EXPECT_EQ(zone.PermitedAllUse(1, min, max), S("дома; сады; огороды"));
    EXPECT_EQ(min, 400);
    EXPECT_EQ(max, 1500);
    EXPECT_TRUE(zone.PermitedAllUse(2, min, max).isEmpty());
    EXPECT_EQ(min, 0);
    EXPECT_EQ(zone.PermitedToOld().count(QChar(13)), 9);  // four entries joined, three with two size rows

    zone.PermittedUses += gs + S("испорчено");
    EXPECT_NE(ErrorOf([&] { Servis::GetPermitedColl(zone.PermittedUses); }), 0);
}

// ---- Land use

TEST(LandUse, NewRecordAndRoundTrip) {
    tavLandUse l;
    const QString fresh = F({"0", "", "0", "214099000000", "0", "0", "", ""});
    EXPECT_EQ(l.Save(), fresh);
    tavLandUse back;
    back.Import(fresh);
    EXPECT_FALSE(back.IsDocument());
    EXPECT_TRUE(back.collPermitUses.isEmpty());

    // A filled one: its Clone writes the same line and shares nothing.
    l.bytUtilizationAllowedUse = 2;
    l.strIspolz = S(" для ИЖС\r\nи ЛПХ\t") + QChar(28);
    l.intUtilization = -1;
    l.lngMin_Area = 600;
    l.lngMax_Area = 1500;
    l.ImportDocument(DocumentLine());
    for (const char* use : {"214001002001\tДля ИЖС", "214001004000\tЛПХ"}) {
        auto p = std::make_shared<tavLandUsePermitted>();
        p->Import(S(use));
        l.collPermitUses.Add(p);
    }
    const QString line = l.Save();
    const QStringList f = line.split(QChar(28));
    ASSERT_EQ(f.size(), 8);
    EXPECT_EQ(f[1], S("для ИЖС  и ЛПХ"));
    EXPECT_EQ(f[2], S("-1"));
    EXPECT_EQ(f[7], S("214001002001\tДля ИЖС") + kBar + S("214001004000\tЛПХ"));
    const auto c = l.Clone();
    EXPECT_EQ(c->Save(), line);
    EXPECT_EQ(c->strIspolz, S("для ИЖС  и ЛПХ"));
    EXPECT_NE(c->objDocument, l.objDocument);
    EXPECT_NE(c->collPermitUses(1), l.collPermitUses(1));
    EXPECT_TRUE(c->UtilizationText().isEmpty());
}

TEST(LandUse, DocumentAndPermittedUsesStayInTheirFields) {
    // A document stored with TABs reads and is written back with the character 30.
    tavLandUse l;
    l.Import(F({"0", "", "0", "214099000000", "0", "0", DocumentLine(), ""}));
    ASSERT_TRUE(l.IsDocument());
    EXPECT_EQ(l.objDocument->strNumber, S("15/4"));
    EXPECT_EQ(l.Save().split(QChar(28))[6], QString(DocumentLine()).replace(QChar(9), QChar(30)));

    // A permitted use holding CR, "¦" or TAB stays one use, whole.
    auto p = std::make_shared<tavLandUsePermitted>();
    p->strAllowedUse = S("2140\r01");
    p->strPermittedUseText = S("дома\rсады") + kBar + S("огороды\tпашни");
    l.collPermitUses.Add(p);
    tavLandUse back;
    back.Import(l.Save());
    ASSERT_EQ(back.collPermitUses.Count(), 1);
    EXPECT_EQ(back.collPermitUses(1)->strAllowedUse, S("2140 01"));
    EXPECT_EQ(back.collPermitUses(1)->strPermittedUseText, S("дома сады огороды пашни"));

    for (const char* blank : {"", "   ", "-"}) {
        l.ImportDocument(S(blank));
        EXPECT_FALSE(l.IsDocument()) << blank;
    }
}

TEST(LandUse, BadLinesChangeNothing) {
    const QString doc = DocumentLine();
    const QList<QString> bad = {
        F({"0", "", "0", "214099000000", "0", "0", ""}),                    // seven fields
        F({"256", "", "0", "214099000000", "0", "0", "", ""}),              // option beyond a byte
        F({"0", "", "40000", "214099000000", "0", "0", "", ""}),            // row beyond 16 bits
        F({"0", "", "0", "214099000000", "шесть", "0", "", ""}),            // minimum not a number
        F({"0", "", "0", "214099000000", "0", "0", "", "214001002001"}),    // a use without its TAB
        F({"0", "", "0", "214099000000", "0", "0", doc.left(40), ""}),      // a cut document
    };
    for (const QString& line : bad) {
        tavLandUse l;
        l.strIspolz = S("прежний");
        EXPECT_NE(ErrorOf([&] { l.Import(line); }), 0) << line.toStdString();
        EXPECT_EQ(l.strIspolz, S("прежний"));
        EXPECT_FALSE(l.IsDocument());
    }
}

TEST(LandUse, TextsForScreenAndReports) {
    tavXSD::dicts().dicUtilizations = Table("-\t-\rЖилая застройка\t2.1");
    tavXSD::dicts().dicAllowedUse = Table("Для ИЖС\t214001002001\rЛПХ\t214001004000");
    struct Case {
        quint8 option;
        const char* ispolz;
        qint16 row;
        qint32 min, max;
        bool screen;
        const char* text;
    };
    const Case cases[] = {
        {0, "", 0, 0, 0, false, "-"},
        {0, "", 0, 600, 1500, true, "-\rПредельные размеры: от 600 до 1500кв.м."},
        {0, "", 0, 0, 2500, true, "-\rПредельные размеры: от 0 до 2500кв.м."},
        {0, "", 0, 600, 1500, false, "-"},
        {0, "", 1, 0, 0, false, "Жилая застройка"},
        {0, "по документу", 1, 0, 0, false, "по документу"},
        {1, "", 0, 0, 0, false, "Для ИЖС"},
        {2, "", 0, 0, 0, false, ""},
        {2, "", 0, 600, 0, true, "Предельные размеры: от 600 до 0кв.м."},
        {7, "по документу", 0, 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        tavLandUse l;
        l.bytUtilizationAllowedUse = c.option;
        l.strIspolz = S(c.ispolz);
        l.intUtilization = c.row;
        l.strAllowedUse = S("214001002001");
        l.lngMin_Area = c.min;
        l.lngMax_Area = c.max;
        EXPECT_EQ(l.StringToTxt(c.screen), S(c.text)) << c.option << " " << c.text;
    }
    tavLandUse l;
    EXPECT_TRUE(l.IsEmpty(false));
    l.lngMin_Area = 600;
    EXPECT_FALSE(l.IsEmpty(true));
    l.bytUtilizationAllowedUse = 2;
    l.lngMin_Area = 0;
    EXPECT_TRUE(l.IsEmpty(false));
    for (const char* use : {"214001002001\tдома", "\tсады"}) {
        auto p = std::make_shared<tavLandUsePermitted>();
        p->Import(S(use));
        l.collPermitUses.Add(p);
    }
    l.ImportDocument(DocumentLine());
    EXPECT_EQ(l.StringToTxt(false), S("Для ИЖС. дома\rсады"));
    EXPECT_TRUE(l.StringToTxt(true).startsWith(S("Для ИЖС. дома\rсады. ")));
    EXPECT_TRUE(l.StringToTxt(true).endsWith(l.objDocument->StringToList()));

    const struct {
        const char* code;
        const char* text;
        bool empty;
    } permitted[] = {{"214099000000", "", true}, {"214099000000", "дома", false}, {"", "", true}, {"2.1", "", false}};
    for (const auto& c : permitted) {
        tavLandUsePermitted p;
        p.strAllowedUse = S(c.code);
        p.strPermittedUseText = S(c.text);
        EXPECT_EQ(p.IsEmpty(), c.empty) << c.code << " " << c.text;
    }
}

TEST(LandUse, FilledFromTheLimitTableAndTheClassifier) {
    Servis::settings().strLimMinMax = Servis::DefaultLimMinMax();
    Servis::project().objLandUse = std::make_shared<tavLandUse>();
    Servis::SetLandUseFromTable(8, nullptr);
    const tavLandUse& project = *Servis::project().objLandUse;
    EXPECT_EQ(project.strIspolz, S("для коллективного садоводства"));
    EXPECT_EQ(project.lngMin_Area, 600);
    EXPECT_EQ(project.lngMax_Area, 1500);

    tavPolygon contour;
    Servis::SetLandUseFromTable(9, &contour);  // beyond the table
    Servis::SetLandUseFromTable(-1, &contour);
    EXPECT_EQ(contour.LandUse->Save(), tavLandUse().Save());
    Servis::settings().strLimMinMax = S("Огороды\tОг\t100,4\tмного");
    Servis::SetLandUseFromTable(0, &contour);  // the maximum does not convert: ends silently
    EXPECT_EQ(contour.LandUse->strIspolz, S("Огороды"));
    EXPECT_EQ(contour.LandUse->lngMin_Area, 100);
    EXPECT_EQ(contour.LandUse->lngMax_Area, 0);

    tavXSD::dicts().dicUtilizations = Table("-\t-\rЖилая\t2.1\rСады\t13.2");
    tavPolygon parcel;
    EXPECT_EQ(Servis::SetUtilizationByCode(S("13.2"), &parcel, false), 2);
    EXPECT_EQ(parcel.LandUse->intUtilization, 2);
    EXPECT_TRUE(parcel.IsUtilization);
    EXPECT_EQ(Servis::SetUtilizationByCode(S("2.1"), nullptr, false), 1);
    EXPECT_EQ(project.intUtilization, 0);
    EXPECT_EQ(Servis::SetUtilizationByCode(S("2.1"), nullptr, true), 1);
    EXPECT_EQ(project.intUtilization, 1);
    tavPolygon other;
    for (const char* code : {"9.9", "-", " "}) {
        EXPECT_EQ(Servis::SetUtilizationByCode(S(code), &other, true), 0) << code;
        EXPECT_FALSE(other.IsUtilization);
    }
}

// ---- Scheme of parcel layout

TEST(SchemaParcels, RecordLine) {
    tavSchemaParcels s;
    const QString fresh = F({"", "", "0:00:00", "", "", "", "", ""});
    EXPECT_EQ(s.Save(), fresh);
    tavSchemaParcels back;
    back.strName = S("прежний");
    back.Import(fresh);
    EXPECT_TRUE(back.strDate.isNull());
    EXPECT_TRUE(back.strName.isEmpty());

    s.strName = S("Распоряжение  об\r\nутверждении\t ") + QString(300, QChar(u'я'));
    s.strNumber = QString(50, QChar(u'7'));
    s.strDate = QDate(2024, 3, 5);
    s.strIssueOrgans = S("Администрация\rКомитет");
    s.strAccountNumber = S("50:30-7.12");
    s.strParcelSchema_In_Block = S("C:\\1.pdf\rC:\\2.pdf");
    s.strRegisterNumberZone = S("50:30-7.12 ") + QChar(28);
    const QStringList f = s.Save().split(QChar(28));
    ASSERT_EQ(f.size(), 8);
    EXPECT_EQ(f[0].size(), 255);
    EXPECT_TRUE(f[0].startsWith(S("Распоряжение об утверждении яя")));
    EXPECT_EQ(f[1].size(), 45);
    EXPECT_EQ(f[2], S("05.03.2024"));
    back.Import(s.Save());
    EXPECT_EQ(back.strIssueOrgans, s.strIssueOrgans);
    EXPECT_EQ(back.strParcelSchema_In_Block, s.strParcelSchema_In_Block);
    EXPECT_EQ(back.strRegisterNumberZone, S("50:30-7.12"));
    EXPECT_EQ(back.strDate, s.strDate);

    // Lines before the register number have seven fields; six or a bad date do not read.
    tavSchemaParcels old;
    old.Import(F({"Приказ", "1", "01.02.2020", "", "", "", ""}));
    EXPECT_TRUE(old.strRegisterNumberZone.isEmpty());
    for (const QString& bad : {F({"Приказ", "1", "01.02.2020", "", "", ""}), F({"Приказ", "1", "32.13.2020", "", "", "", ""})}) {
        EXPECT_NE(ErrorOf([&] { old.Import(bad); }), 0);
        EXPECT_EQ(old.strName, S("Приказ"));
    }
}

TEST(SchemaParcels, ContourTerritorialZone) {
    tavPolygon zone;
    zone.IsTerritorialZone = true;
    zone.AccountNumberSchemaParcels = S("Ж-1");
    zone.NameZoneSchemaParcels = S("Жилая");
    EXPECT_EQ(zone.TerritorialZone(), QStringList({"Ж-1", "Жилая", ""}));

    tavPolygon parcel;
    EXPECT_EQ(parcel.TerritorialZone(), QStringList({"", "", ""}));
    QStringList items;
    bool reestr = true;
    QString value = S("прежнее");
    EXPECT_FALSE(parcel.IsCollTerritorialZone(items, reestr, value));
    EXPECT_EQ(value, S("прежнее"));

    tavSchemaParcels s;
    s.strAccountNumber = S("Ж-2");
    s.strNameZone = S("Смешанная");
    Servis::project().strSchemaParcels = s.Save();
    EXPECT_TRUE(parcel.IsCollTerritorialZone(items, reestr, value));
    EXPECT_EQ(items, QStringList({"Ж-2", "Смешанная", ""}));
    EXPECT_FALSE(reestr);
    EXPECT_EQ(value, S("Ж-2. Смешанная"));
    s.strRegisterNumberZone = S("50:30-7.1");
    Servis::project().strSchemaParcels = s.Save();
    EXPECT_TRUE(parcel.IsCollTerritorialZone(items, reestr, value));
    EXPECT_TRUE(reestr);
    EXPECT_EQ(value, S("50:30-7.1"));

    Servis::project().strSchemaParcels = S("не схема");
    EXPECT_EQ(parcel.TerritorialZone(), QStringList({"", "", ""}));
}
