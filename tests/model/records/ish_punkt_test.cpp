// The initial geodetic points: the record line and the grid row, the list and its project-wide
// operations, the look-up by name.

#include <gtest/gtest.h>

#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_readiness.h"
#include "model/records/ish_punkt.h"
#include "platform/error.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }
const QChar FS(28);

QString Layout(int x, int y, int angle) { return QString::number(x) + FS + QString::number(y) + FS + QString::number(angle); }

}  // namespace

TEST(IshPunkt, RecordLineReadsBackWithBothLayoutsWhateverTheSeparator) {
    const QString line = S("Пункт 7\tпп\tГГС 2 класса\t455000,125\t2201000,5\tсохранился\t-\tутрачен\t") +
                         Layout(150, -20, 45000) + u'\t' + Layout(0, 7, 0);
    tavIshPunkt p;
    p.Import(line);
    EXPECT_EQ(p.Save(), line);
    EXPECT_EQ(p.Tochka->PrintObjectTochka->Rotation(), 45000);
    EXPECT_EQ(p.Tochka->PrintObjectLine->Ydelta, 7);
    EXPECT_EQ(p.NameWithTip(), S("пп Пункт 7"));
    EXPECT_TRUE(p.IsCondition());

    // A line written with a point reads the same; the name setter cleans a name with a TAB-free
    // line break; an eight-field line keeps the default layouts.
    tavIshPunkt q;
    q.Import(S("  Пункт 8 \t\t\t455000.125\t2201000.5\t\t \t-"));
    EXPECT_DOUBLE_EQ(q.X(), 455000.125);
    EXPECT_EQ(q.Name(), S("Пункт 8"));
    EXPECT_FALSE(q.IsCondition());
    EXPECT_TRUE(q.Tochka->PrintObjectTochka->IsEmpty());
    EXPECT_EQ(q.Save(), S("Пункт 8\t\t\t455000,125\t2201000,5\t\t \t-\t") + Layout(0, 0, 0) + u'\t' + Layout(0, 0, 0));
    EXPECT_EQ(q.SaveToFG(), S("Пункт 8\t\t\t455000,125\t2201000,5\t\t \t-"));

    // A name ending in a character that a field cannot hold: the first save already writes what
    // the reading keeps, so a second save is the same.
    for (const QChar end : {QChar(0xA6), QChar(0x1F)}) {
        tavIshPunkt r;
        r.SetName(S("Пункт 9") + end);
        r.Tip = S("пп ");
        const QString first = r.Save();
        tavIshPunkt again;
        again.Import(first);
        EXPECT_EQ(again.Save(), first) << int(end.unicode());
        EXPECT_EQ(again.Tip, S("пп "));
    }
}

TEST(IshPunkt, ShortLinesNineFieldsAndBadNumbersAreRefused) {
    struct Case {
        const char* line;
        int error;
    } cases[] = {
        {"", Err::OutOfRange},
        {"П1\tпп\tГГС\t1\t2\t\t", Err::OutOfRange},       // seven fields
        {"П1\tпп\tГГС\t1\t2\t\t\t\t0", Err::OutOfRange},  // nine: the layouts come together
        {"П1\tпп\tГГС\tсемь\t2\t\t\t", Err::TypeMismatch},
    };
    const QString filled = S("Старый\tпп\tОМС\t5\t6\tа\tб\tв\t") + Layout(1, 2, 3) + u'\t' + Layout(4, 5, 6);
    for (const auto& c : cases) {
        tavIshPunkt p;
        p.Import(filled);
        try {
            p.Import(S(c.line));
            ADD_FAILURE() << c.line;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), c.error) << c.line;
        }
        EXPECT_EQ(p.Save(), filled) << c.line;  // nothing of the refused line is taken
    }
    // The grid row form never fails on short rows: a row of seven cells changes nothing.
    tavIshPunkt g;
    g.Import(filled);
    g.LoadFromString(S("П1\tпп\tГГС\t1\t2\t\t"));
    EXPECT_EQ(g.Save(), filled);
    g.LoadFromString(S("П1\tпп\tГГС\t1\t2\tа\tб\tв\tлишнее\tещё\tи ещё\tконец"));
    EXPECT_EQ(g.Marka, S("в"));
    EXPECT_EQ(g.Tochka->PrintObjectTochka->Rotation(), 3);  // the layouts are never touched
}

TEST(IshPunkty, ListTextAndTheTestForPoints) {
    tavIshPunkty list;
    list.Import(QString());
    EXPECT_EQ(list.collIshPunkty.Count(), 0);
    EXPECT_TRUE(list.Save().isEmpty());
    struct Case {
        const char* text;
        bool points;
    } cases[] = {
        {"", false},
        {"-\t\t\t0\t0\t\t\t", false},
        {"   \t\t\t0\t0\t\t\t", false},
        {"\t\t\t0\t0\t\t\t\r\t\t\t0\t0\t\t\t", true},  // two unnamed records
        {"12\t\t\t0\t0\t\t\t", true},
    };
    for (const auto& c : cases) {
        list.Import(S(c.text));
        EXPECT_EQ(list.IsIshPunkty(), c.points) << c.text;
        EXPECT_EQ(list.IsEmpty(), !c.points) << c.text;
    }
    // Two records joined by CR, none after the last.
    list.Import(S("A\tпп\t\t1\t2\t\t\t\rB\t\t\t3\t4\t\t\t"));
    EXPECT_EQ(list.Save().count(QChar(13)), 1);
    EXPECT_FALSE(list.Save().endsWith(QChar(13)));
    // A failing line leaves the list as it was.
    const QString before = list.Save();
    EXPECT_THROW(list.Import(S("C\tпп\t\t1\t2\t\t\t\rD")), AppError);
    EXPECT_THROW(list.LoadFromOldFormat(S("C\tпп\t\t1\t2\t\t\t\rD\t\t\tx\t0\t\t\t")), AppError);
    EXPECT_EQ(list.Save(), before);
}

TEST(IshPunkty, LookUpByTypeAndName) {
    tavIshPunkty list;
    list.Import(S("12\t\t\t0\t0\t\t\t\r1234\tпп\t\t0\t0\t\t\t"));
    EXPECT_EQ(list.collIshPunkty.Item(1)->NameWithTip(), S(" 12"));
    EXPECT_EQ(list.GetByName(S("12")), list.collIshPunkty.Item(1));
    EXPECT_EQ(list.GetByName(S("пп1234")), list.collIshPunkty.Item(2));
    EXPECT_EQ(list.GetByName(S("1234")), nullptr);

    Servis::project().objIshPunkty = std::make_shared<tavIshPunkty>(list);
    for (const char* yes : {"1234 пп", "пп 1234", "пп1234", " 12"}) EXPECT_TRUE(Servis::IsIshPunktName(S(yes))) << yes;
    for (const char* no : {"1234", "ПП1234"}) EXPECT_FALSE(Servis::IsIshPunktName(S(no))) << no;
    // A single unnamed record counts as no points at all.
    Servis::project().objIshPunkty->Import(S("\tпп\t\t0\t0\t\t\t"));
    EXPECT_FALSE(Servis::IsIshPunktName(S("пп")));
}

TEST(IshPunkty, PointsAddedFromContoursAreCopiesThatMoveOnTheirOwn) {
    tavTochka point;
    point.SetName(S("н5"));
    point.X = 100.123456;
    point.Y = 200.987654;
    point.PrintObjectTochka->setAngle(9);
    point.SetXYzone(2, 1.23456, 2.34567);

    tavIshPunkty list;
    list.AddTochkaAsIshPunkt(point, S("ОМС"), S("пп"));
    list.AddTochkaAsIshPunkt(point, S("ОМС"), S("пп"));
    ASSERT_EQ(list.collIshPunkty.Count(), 2);  // no check for duplicates
    const auto& added = list.collIshPunkty.Item(1);
    EXPECT_EQ(added->Name(), S("н5"));
    EXPECT_EQ(added->Klass, S("ОМС"));
    EXPECT_EQ(added->Tip, S("пп"));
    EXPECT_TRUE(added->Tochka->PrintObjectTochka->IsEmpty());  // the layouts are not copied
    EXPECT_NE(added->Tochka.get(), &point);

    Servis::settings().bytOkruglType = 1;
    Servis::settings().intOkruglCount = 2;
    list.Okrugl();
    list.ConvertCoord(4);
    EXPECT_DOUBLE_EQ(added->X(), 100.12 + 5700000);
    EXPECT_DOUBLE_EQ(added->Y(), 200.99 + 1000000);
    EXPECT_DOUBLE_EQ(added->Tochka->Xzone(2), 1.23);
    // The contour's point is left as it was, its further zones included.
    EXPECT_DOUBLE_EQ(point.X, 100.123456);
    EXPECT_DOUBLE_EQ(point.Xzone(2), 1.23456);
}

TEST(IshPunkt, GridRowTurnsSeparatorsInsideTextsIntoBlanks) {
    tavIshPunkt p;
    p.Import(S("П1\t\t\t1\t2\t\t\t"));
    p.Tip = S("п\tп");
    p.Klass = S("ГГС\r\n2") + QChar(29) + u'к';
    p.Marka = S("утра¦чен ");
    p.Tochka->SetName(S("П\r1"));  // the point's own name, as a contour's point may carry it
    const QString row = p.SaveToFG();
    EXPECT_EQ(row, S("П 1\tп п\tГГС  2 к\t1\t2\t\t\tутра чен "));
    tavIshPunkt back;
    back.LoadFromString(row);
    EXPECT_EQ(back.SaveToFG(), row);
    EXPECT_EQ(p.Save().count(u'\t'), 9);
}

TEST(IshPunkty, GridTextKeepsLayoutsOfMatchingRecordsInOrder) {
    tavIshPunkty list;
    list.Import(S("А\tпп\t\t1\t2\t\t\t\t") + Layout(1, 1, 1) + u'\t' + Layout(2, 2, 2) + u'\r' +
                S("Б\tпп\t\t3\t4\t\t\t\t") + Layout(3, 3, 3) + u'\t' + Layout(4, 4, 4) + u'\r' +
                S("А\tпп\t\t5\t6\t\t\t\t") + Layout(5, 5, 5) + u'\t' + Layout(6, 6, 6));
    const auto first = list.collIshPunkty.Item(1)->PrintObjectTochka();
    const auto second = list.collIshPunkty.Item(3)->PrintObjectTochka();

    const QString grid = list.ClipToFG();
    EXPECT_EQ(grid.count(QChar(13)), 2);
    // The grid as the user left it: "Б" renamed, the two "пп А" moved and a third one added.
    list.ClipFromFG(S("А\tпп\t\t10\t20\t\t\t\rБ2\tпп\t\t3\t4\t\t\t\rА\tпп\t\t50\t60\t\t\t\rА\tпп\t\t7\t8\t\t\t"));
    ASSERT_EQ(list.collIshPunkty.Count(), 4);
    const auto& c = list.collIshPunkty;
    EXPECT_EQ(c.Item(1)->PrintObjectTochka(), first);  // the very objects, not copies
    EXPECT_EQ(c.Item(1)->PrintObjectLine()->Rotation(), 2);
    EXPECT_DOUBLE_EQ(c.Item(1)->X(), 10);
    EXPECT_EQ(c.Item(3)->PrintObjectTochka(), second);
    EXPECT_EQ(c.Item(3)->PrintObjectLine()->Rotation(), 6);
    EXPECT_TRUE(c.Item(2)->PrintObjectTochka()->IsEmpty());  // renamed: default layouts
    EXPECT_TRUE(c.Item(4)->PrintObjectTochka()->IsEmpty());  // each old record passes its layouts once

    // A row that does not read leaves the list as it was; an empty text empties it.
    const QString before = list.Save();
    EXPECT_THROW(list.ClipFromFG(S("А\tпп\t\t1\t2\t\t\t\rБ\tпп\t\tx\t4\t\t\t")), AppError);
    EXPECT_EQ(list.Save(), before);
    list.ClipFromFG(QString());
    EXPECT_EQ(list.collIshPunkty.Count(), 0);
    EXPECT_TRUE(list.ClipToFG().isEmpty());
}

TEST(IshPunkty, CatalogueTextGivesNamedRowsOfEightCells) {
    const auto points = Servis::GetIshPunktColl(
        S("Р1\tпп\tГГС\t1,5\t2.5\tа\tб\tв\t") + Layout(9, 9, 9) + S("\tлишнее\r") +  // further cells ignored
        S("\tпп\t\t0\t0\t\t\t\r") +                                               // no name
        S("Р2\tпп\t\t0\t0\t\t\r") +                                                 // seven cells
        S("Р3\t\t\t3\t4\t\t\t"));
    ASSERT_EQ(points.Count(), 2);
    EXPECT_EQ(points.Item(1)->Name(), S("Р1"));
    EXPECT_DOUBLE_EQ(points.Item(1)->X(), 1.5);
    EXPECT_DOUBLE_EQ(points.Item(1)->Y(), 2.5);
    EXPECT_EQ(points.Item(1)->Marka, S("в"));
    EXPECT_TRUE(points.Item(1)->PrintObjectTochka()->IsEmpty());
    EXPECT_EQ(points.Item(2)->NameWithTip(), S(" Р3"));
    EXPECT_EQ(Servis::GetIshPunktColl(QString()).Count(), 0);
    EXPECT_THROW(Servis::GetIshPunktColl(S("Р1\t\t\tx\t0\t\t\t")), AppError);
}

