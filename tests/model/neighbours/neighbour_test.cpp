#include <gtest/gtest.h>

#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/client.h"
#include "model/documents/doc_selectors.h"
#include "model/polygon/polygon.h"
#include "model/neighbours/smegnik.h"
#include "model/neighbours/smegnik_rows.h"

namespace {

const QString kPilcrow = QString(QChar(0x00B6));

QStringList Lines(const QString& block) { return block.split(QStringLiteral("\r\n")); }

// A block of the given pairs after a count line, read into a new record.
tavSmegnik Read(const QStringList& pairs) {
    QStringList lines = {QString::number(pairs.size() + 1)};
    lines += pairs;
    tavSmegnik s;
    s.Import(lines, 1, lines.size() - 1);
    return s;
}

DocumentPtr Doc(const QString& name) {
    auto d = std::make_shared<tavDocument>();
    d->strName = name;
    return d;
}

}  // namespace

TEST(NeighbourRecord, NewRecordSavesItsThirtyOneLinesAndClonesEqual) {
    const tavSmegnik s;
    const QStringList expected = {"31", "91",  "-", "92",  "50:30:00", "93",      "",    "94", "",  "95", "",
                                  "96", "",    "103", "",  "104",      "",        "97",  "",   "98", "",   "99",
                                  "0:00:00", "100", "0", "101", "0",  "102", "0", "903", ""};
    EXPECT_EQ(Lines(s.SaveString()), expected);
    EXPECT_EQ(s.NameToList(), QStringLiteral("-. 50:30:00"));

    const auto copy = s.Clone();
    EXPECT_EQ(copy->SaveString(), s.SaveString());
    EXPECT_TRUE(copy->IzvDate.isNull());
    EXPECT_EQ(copy->Documents.Count(), 0);
}

TEST(NeighbourRecord, FilledRecordWithDocumentsRoundTrips) {
    tavSmegnik s;
    s.Name = QStringLiteral("Иванов\r\nИван ");
    s.KN = QStringLiteral("50:01:0101010:7");
    s.Predstavitel = QStringLiteral("\tПетров");
    s.IzvDate = QDate(2024, 3, 5);
    s.Out = true;
    s.AllProject = true;
    s.Email = QStringLiteral("a@b.ru");
    s.Documents.Add(Doc(QStringLiteral("Свидетельство")));
    // A "¶" inside a document would split it in two on reading: it is written as a blank.
    s.Documents.Add(Doc(QStringLiteral("Выписка") + kPilcrow + QStringLiteral("ЕГРН")));

    const QStringList lines = Lines(s.SaveString());
    ASSERT_EQ(lines.size(), 33);
    EXPECT_EQ(lines[0], QStringLiteral("33"));
    EXPECT_EQ(lines[2], QStringLiteral("Иванов  Иван"));
    EXPECT_EQ(lines[16], QStringLiteral("Петров"));
    EXPECT_EQ(lines[22], QStringLiteral("05.03.2024"));
    EXPECT_EQ(lines[31], QStringLiteral("902"));
    EXPECT_EQ(lines[32].count(kPilcrow), 1);

    const auto copy = s.Clone();
    EXPECT_EQ(copy->Name, QStringLiteral("Иванов  Иван"));
    EXPECT_EQ(copy->IzvDate, QDate(2024, 3, 5));
    EXPECT_TRUE(copy->Out);
    EXPECT_FALSE(copy->GZK);
    EXPECT_TRUE(copy->AllProject);
    ASSERT_EQ(copy->Documents.Count(), 2);
    EXPECT_EQ(copy->Documents.Item(2)->strName, QStringLiteral("Выписка ЕГРН"));
    EXPECT_EQ(copy->SaveString(), s.SaveString());
    EXPECT_NE(copy->Documents.Item(1), s.Documents.Item(1));
}

// Blocks as older versions and other hands write them.
TEST(NeighbourRecord, ImportOfOlderAndOddBlocks) {
    // The rights text of tag 96 becomes the one document, unless tag 901 gives the documents.
    tavSmegnik old = Read({"91", "Сидоров", "96", "Свидетельство 50-АБ 123"});
    ASSERT_EQ(old.Documents.Count(), 1);
    EXPECT_EQ(old.Documents.Item(1)->strCode, QStringLiteral("558401000000"));
    EXPECT_EQ(old.Documents.Item(1)->strName, QStringLiteral("Свидетельство 50-АБ 123"));
    EXPECT_FALSE(old.Out);
    EXPECT_TRUE(old.Email.isEmpty());
    const QString line = Doc(QStringLiteral("Договор"))->Save();
    tavSmegnik with901 = Read({"96", "Свидетельство", "901", line, "901", line});
    ASSERT_EQ(with901.Documents.Count(), 2);
    EXPECT_EQ(with901.Documents.Item(1)->strName, QStringLiteral("Договор"));

    // A value that reads as a tag number stays a value; an unknown tag and its value change nothing.
    tavSmegnik odd = Read({"91", "100", "777", "92", "92", "1:2", "99", "5.3.2024", "100", "True"});
    EXPECT_EQ(odd.Name, QStringLiteral("100"));
    EXPECT_EQ(odd.KN, QStringLiteral("1:2"));
    EXPECT_EQ(odd.IzvDate, QDate(2024, 3, 5));
    EXPECT_TRUE(odd.Out);
    EXPECT_FALSE(Read({"91", "100"}).Out);
}

TEST(NeighbourRecord, BadValuesNameTagAndLineAndChangeNothing) {
    struct Case {
        QStringList pairs;
        QString named;
    } cases[] = {
        {{"91", "Новое", "99", "32.13.2024"}, QStringLiteral("тег 99, строка 5")},
        {{"91", "Новое", "101", "да"}, QStringLiteral("тег 101, строка 5")},
        {{"91", "Новое", "902", "1\t2"}, QStringLiteral("тег 902, строка 5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        QStringList lines = {QString::number(c.pairs.size() + 1)};
        lines += c.pairs;
        tavSmegnik s;
        s.Name = QStringLiteral("Старое");
        try {
            s.Import(lines, 1, lines.size() - 1);
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.description().contains(c.named)) << e.description().toStdString();
        }
        EXPECT_EQ(s.Name, QStringLiteral("Старое"));
    }
}

TEST(NeighbourRecord, DerivedTexts) {
    tavSmegnik s;
    s.Name = QStringLiteral("Иванов");
    s.KN = QStringLiteral("50:01:1:2");
    EXPECT_EQ(s.NameToCherteg(), QStringLiteral("земельный участок KN 50:01:1:2"));
    EXPECT_EQ(s.NameToChertegKP(), QStringLiteral("Иванов"));
    s.KN.clear();
    EXPECT_EQ(s.NameToList(), QStringLiteral("Иванов."));
    s.Name = QStringLiteral("земли общего пользования");
    s.KN = QStringLiteral("-");
    EXPECT_EQ(s.NameToCherteg(), QStringLiteral("земли общего пользования"));
    s.Name = QStringLiteral("-");
    s.AdresUch = QStringLiteral("д. Ивановка");
    EXPECT_EQ(s.NameToChertegKP(), QStringLiteral("д. Ивановка"));

    tavSmegnik other = s;
    other.Propiska = QStringLiteral("иначе");
    other.Email = QStringLiteral("x@y");
    other.Documents.Add(Doc(QStringLiteral("Д")));
    EXPECT_TRUE(s.IsEqual(other));
    other.AdresUch = QStringLiteral("Д. Ивановка");
    EXPECT_FALSE(s.IsEqual(other));

    EXPECT_TRUE(s.Docs().isEmpty());
    s.Documents.Add(Doc(QStringLiteral("Выписка")));
    EXPECT_TRUE(s.Docs().startsWith(QChar(10)));
    EXPECT_TRUE(s.Docs().contains(QStringLiteral("Выписка")));

    s.strFrom = QStringLiteral("н5");
    s.strTo = QStringLiteral("5");
    Servis::project().bytProjectType = 4;
    EXPECT_EQ(s.PointFrom(), QStringLiteral("н5У"));
    EXPECT_EQ(s.PointTo(), QStringLiteral("5"));
    Servis::project().bytProjectType = 0;
    EXPECT_EQ(s.PointFrom(), QStringLiteral("н5"));
}

TEST(NeighbourList, TextRoundTripsAndBadTextsReadNothing) {
    SmegnikList two;
    for (const char* name : {"Первый", "Второй"}) {
        auto s = std::make_shared<tavSmegnik>();
        s->Name = QString::fromUtf8(name);
        two.Add(s);
    }
    two.Item(2)->Documents.Add(Doc(QStringLiteral("Выписка")));
    const QString text = Servis::SmegnikiToListText(two);
    EXPECT_TRUE(text.startsWith(QStringLiteral("TAV_CB_SMEG\r\n0\r\n90\r\n31\r\n91\r\nПервый")));
    const SmegnikList back = Servis::SmegnikiFromListText(text);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Item(1)->SaveString(), two.Item(1)->SaveString());
    EXPECT_EQ(back.Item(2)->SaveString(), two.Item(2)->SaveString());
    EXPECT_EQ(Servis::SmegnikiToListText({}), QStringLiteral("TAV_CB_SMEG\r\n0"));
    EXPECT_EQ(Servis::SmegnikiFromListText(QStringLiteral("TAV_CB_SMEG\r\n0")).Count(), 0);

    // A block of no lines is a new record, and reading goes on after it.
    const SmegnikList zero = Servis::SmegnikiFromListText(QStringLiteral("TAV_CB_SMEG\r\n0\r\n90\r\n0\r\n90\r\n3\r\n91\r\nX"));
    ASSERT_EQ(zero.Count(), 2);
    EXPECT_EQ(zero.Item(1)->SaveString(), tavSmegnik().SaveString());
    EXPECT_EQ(zero.Item(2)->Name, QStringLiteral("X"));

    const QString bad[] = {
        QStringLiteral("TAV_CB_SMEG\r\n0\r\n90\r\n-5\r\n91\r\nX\r\n90\r\n3"),
        QStringLiteral("TAV_CB_SMEG\r\n0\r\n90\r\n3\r\n91\r\nX\r\n90\r\n9\r\n91\r\nY"),
        QStringLiteral("TAV_CB_SMEG\r\n0\r\n90\r\nтри\r\n91\r\nX"),
        QStringLiteral("TAV_CB_SMEG\r\n0\r\n90\r\n5\r\n91\r\nX\r\n99\r\nвчера"),
        QStringLiteral("TAV_CB_POL\r\n0\r\n90\r\n3\r\n91\r\nX"),
    };
    for (const QString& t : bad) {
        SCOPED_TRACE(t.toStdString());
        QString error;
        EXPECT_EQ(Servis::SmegnikiFromListText(t, &error).Count(), 0);
        EXPECT_FALSE(error.isEmpty());
    }
}

// What other parts read of the project's neighbours.
TEST(NeighbourRecord, StretchTextsRightsAndCustomers) {
    auto a = std::make_shared<tavSmegnik>();
    a->Name = QStringLiteral("Иванов");
    a->KN = QStringLiteral("50:01:1:2");
    a->VidPrava = QStringLiteral("собственность");
    auto b = std::make_shared<tavSmegnik>();
    b->Name = QStringLiteral("земли общего пользования");
    b->KN.clear();
    Servis::project().collSmegniki.Add(a);
    Servis::project().collSmegniki.Add(b);

    tavPolygon p;
    EXPECT_TRUE(p.SmegnikiToPlan(true).isEmpty());
    p.SmegnikiClip = QStringLiteral("н1(2)\t3\tИванов. 50:01:1:2\r4\t\tземли общего пользования.\r5\t6\tНикто");
    EXPECT_EQ(p.SmegnikiToPlan(true),
              QStringLiteral("От н1 до 3 - земельный участок KN 50:01:1:2\n4 - земли общего пользования"));
    EXPECT_EQ(p.SmegnikiToPlan(false).count(QStringLiteral("\\P")), 1);

    EXPECT_EQ(Servis::SmegnikVidPravaByKN(QStringLiteral(" 50:01:1:2 ")), QStringLiteral("собственность"));
    EXPECT_TRUE(Servis::SmegnikVidPravaByKN(QStringLiteral("50:01:1:3")).isEmpty());

    tavClient org;
    org.ClientType = 1;
    org.Name = QStringLiteral("ООО «Ромашка»");
    org.Right = QStringLiteral("аренда");
    org.Email = QStringLiteral("лицо@x");
    org.EmailUr = QStringLiteral("org@x");
    const auto n = org.GetSmegnik();
    EXPECT_EQ(n->VidPrava, QStringLiteral("аренда"));
    EXPECT_EQ(n->Email, QStringLiteral("org@x"));
    EXPECT_TRUE(n->Udost.isEmpty());
    EXPECT_EQ(n->Name, org.StringToList(false));
    EXPECT_EQ(n->KN, QStringLiteral("50:30:00"));
}

// The neighbours table's rows follow a neighbour whose list text changed; with another neighbour
// still going by the old text, each of its rows gets a copy for the renamed one. Rows never repeat.
TEST(NeighbourRows, RowsFollowARenamedNeighbour) {
    const QString a = QStringLiteral("-. 50:01:0010101:7"), b = QStringLiteral("Иванов. 50:01:0010101:7");
    const QString table = QStringLiteral("1\t2\t") + a + QStringLiteral("\r2\t3\tПетров. 50:01:0010101:8\r3\t4\t") + a;
    struct Case {
        const char* what;
        QString table;
        SmegnikRows::Renaming renaming;
        QString expected;
    } cases[] = {
        {"every row of the old text", table, {a, b, false},
         QStringLiteral("1\t2\t") + b + QStringLiteral("\r2\t3\tПетров. 50:01:0010101:8\r3\t4\t") + b},
        {"a co-owner keeps the old text", table, {a, b, true},
         QStringLiteral("1\t2\t") + a + QStringLiteral("\r1\t2\t") + b +
             QStringLiteral("\r2\t3\tПетров. 50:01:0010101:8\r3\t4\t") + a + QStringLiteral("\r3\t4\t") + b},
        {"a row the table holds already", QStringLiteral("1\t2\t") + a + QStringLiteral("\r1\t2\t") + b, {a, b, false},
         QStringLiteral("1\t2\t") + b},
        {"only the third cell, whole", QStringLiteral("1\t") + a + QStringLiteral("\t") + a + QStringLiteral(" дом\r1\t2"),
         {a, b, false}, QStringLiteral("1\t") + a + QStringLiteral("\t") + a + QStringLiteral(" дом\r1\t2")},
        {"cells past the third stay", QStringLiteral("1\t2\t") + a + QStringLiteral("\tx"), {a, b, false},
         QStringLiteral("1\t2\t") + b + QStringLiteral("\tx")},
        {"an empty table", QString(), {a, b, false}, QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(SmegnikRows::Rename(c.table, c.renaming), c.expected) << c.what;
    // Renamings in order: a text typed key by key, then taken back.
    const QList<SmegnikRows::Renaming> typed{{a, QStringLiteral("И. 50:01:0010101:7"), false},
                                             {QStringLiteral("И. 50:01:0010101:7"), b, false}};
    EXPECT_EQ(SmegnikRows::Rename(table, typed), cases[0].expected);
    EXPECT_EQ(SmegnikRows::Rename(cases[0].expected, SmegnikRows::Renaming{b, a, false}), table);
}
