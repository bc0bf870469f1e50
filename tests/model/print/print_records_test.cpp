// The print data of a project: settings per drawing kind, styles, the layout objects of sheets,
// the user's texts and documents, and the print view that keeps them.

#include <gtest/gtest.h>

#include <QFile>
#include <set>

#include "common/project_state.h"
#include "common/record_lines.h"
#include "common/state.h"
#include "model/point/point.h"
#include "model/print/print_view.h"
#include "support/test_env.h"

namespace {

const QChar FS(28);
QString Offsets(int x, int y, int r) { return QString::number(x) + FS + QString::number(y) + FS + QString::number(r); }
const QString kNewStyle = QStringLiteral("0|16777215|255|8|8|0|16777215|0|16777215");

// Reads a block's record lines (the lines after its count) into a reader of (cursor, last).
template <class F>
void ReadLines(const QStringList& lines, F read) {
    const QByteArray bytes = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    Servis::LineCursor cursor(bytes, Servis::LineCodec::Utf8);
    read(cursor, lines.size() - 1);
}

// A record with every field away from its default.
tavPrintSetting Used() {
    tavPrintSetting s;
    s.Import(QStringLiteral("3\t7\t11\t22\t2000\t4\t100\t1\t1\t0\t0\t0\t0\t1|255|10|20|30|1|1|1|1\t1|1|1|1|1|1|1|1|1\t"
                            "Принтер\t8\t600\t2\t1\t2\t3\t4\t1"));
    return s;
}

}  // namespace

TEST(PrintSetting, ALineIsReadFieldByField) {
    Servis::startup().MainFontSize = 8;
    const tavPrintSetting fresh;
    EXPECT_EQ(fresh.Save(), QStringLiteral("0\t0\t0\t0\t500\t0\t204\t0\t0\t1\t1\t1\t1\t") + kNewStyle + u'\t' + kNewStyle +
                                QStringLiteral("\t\t9\t-3\t1\t10\t10\t10\t10\t0"));

    // An empty line resets what has defaults (new styles) and keeps the rest.
    tavPrintSetting s = Used();
    s.Import(QString());
    EXPECT_EQ(s.Save(), QStringLiteral("3\t7\t11\t22\t500\t4\t204\t1\t1\t1\t1\t1\t1\t") + kNewStyle + u'\t' + kNewStyle +
                            QStringLiteral("\tПринтер\t9\t-3\t1\t10\t10\t10\t10\t1"));

    const struct {
        const char* line;
        const char* expected;  // fields 1 to 13; the rest must stay as Used() has them
        bool restKept;
    } cases[] = {
        {"1", "1\t7\t11\t22\t2000\t4\t100\t1\t1\t0\t0\t0\t0", true},
        {"1\t2\t3\t4", "1\t2\t3\t4\t2000\t4\t100\t1\t1\t0\t0\t0\t0", true},
        {"0\t1\t0\t0\t500\t1\t50\t0\t0\t1\t1\t1\t1", "0\t1\t0\t0\t500\t1\t50\t0\t0\t1\t1\t1\t1", true},
        // opacity 300 is no byte: kept, the later fields read
        {"3\t7\t11\t22\t2000\t4\t300\t0\t0\t1\t1\t1\t1", "3\t7\t11\t22\t2000\t4\t100\t0\t0\t1\t1\t1\t1", true},
        {"3\t7\t123,45\t123.45\tx\t\t7", "3\t7\t123,45\t123,45\t2000\t4\t7\t1\t1\t0\t0\t0\t0", true},
    };
    const QString rest = Used().Save().section(u'\t', 13);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        tavPrintSetting r = Used();
        r.Import(QString::fromUtf8(c.line));
        EXPECT_EQ(r.Save().section(u'\t', 0, 12), QString::fromUtf8(c.expected));
        EXPECT_EQ(r.Save().section(u'\t', 13), rest);
    }
    tavPrintSetting r;
    r.Import(QStringLiteral("0\t0\t123.45"));
    EXPECT_DOUBLE_EQ(r.dblXcenter, 123.45);

    // Written and read into a new record: equal fields, styles included.
    tavPrintSetting back;
    back.Import(Used().Save());
    EXPECT_EQ(back.Save(), Used().Save());
    EXPECT_EQ(*back.StyleMain, *Used().StyleMain);
    EXPECT_EQ(back.Margin(3), 4);
    EXPECT_THROW(back.Margin(4), AppError);
}

TEST(PrintSetting, KeysScalesCentreAndTheStoredDefault) {
    testing_support::TempHome home;
    Servis::project().bytProjectType = 1;
    Servis::view().ViewScale = 0.25;
    tavPrintSetting map;
    map.LoadDefault(255);
    EXPECT_EQ(map.Key(), QStringLiteral("1_255"));
    EXPECT_EQ(map.Mashtab, 250);
    tavPrintSetting kind;
    kind.LoadDefault(1);
    EXPECT_EQ(kind.Mashtab, 500);  // no configured scale
    Servis::startup().DefaultScaleHook = [](quint8 k, qint32 fallback) { return k == 1 ? 5000 : fallback; };
    kind.LoadDefault(1);
    EXPECT_EQ(kind.Mashtab, 5000);
    kind.LoadDefault(0);
    EXPECT_EQ(kind.Mashtab, 500);

    // The centre: a new point on every read; setting it marks it chosen.
    const auto c1 = map.Center(), c2 = map.Center();
    EXPECT_NE(c1, c2);
    EXPECT_FALSE(map.IsMove);
    map.SetCenter(*c1);
    EXPECT_TRUE(map.IsMove);

    // Stored as the default of kind 255 of this type, read back without its centre.
    map.Mashtab = 1234;
    map.SaveDefault();
    QFile file(home.file(QStringLiteral("Setting.xml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Setting1_255=\""));
    tavPrintSetting loaded;
    loaded.LoadDefault(255);
    EXPECT_EQ(loaded.Mashtab, 1234);
    EXPECT_FALSE(loaded.IsMove);
    EXPECT_EQ(loaded.ProjectType, 1);
}

TEST(PrintStyle, TextFieldsAndDefaults) {
    Servis::startup().MainFontSize = 8;
    tavPrintStyle s;
    EXPECT_EQ(s.Save(), kNewStyle);
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"1", "1|1|2|3|4|1|5|1|6"},
        {"1|255", "1|255|2|3|4|1|5|1|6"},
        {"0|255|300|10|12", "0|255|2|10|12|1|5|1|6"},
        {"", "1|16777215|255|8|8|1|16777215|1|16777215"},  // the flags stay
        {"x|y|-1|1,5", "1|1|2|2|4|1|5|1|6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        tavPrintStyle st;
        st.Import(QStringLiteral("1|1|2|3|4|1|5|1|6"));
        st.Import(QString::fromUtf8(c.text));
        EXPECT_EQ(st.Save(), QString::fromUtf8(c.expected));
    }
    Servis::startup().MainFontSize = 10.6;
    EXPECT_EQ(tavPrintStyle().FontHeightObozn, 11);
}

TEST(PrintObject, OffsetsTextAndRotation) {
    tavPrintObject o;
    EXPECT_EQ(o.Save(), Offsets(0, 0, 0));
    EXPECT_TRUE(o.IsEmpty());
    o.setAngle(0.002);
    EXPECT_FALSE(o.IsEmpty());
    for (const auto& [set, read] : {std::pair{370.0, 10.0}, {-30.0, 330.0}, {12.3456, 12.346}}) {
        o.setAngle(set);
        EXPECT_DOUBLE_EQ(o.angle(), read) << set;
    }

    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QString(), Offsets(1, 2, 3)},
        {QStringLiteral("5"), Offsets(1, 2, 3)},
        {QStringLiteral("5") + FS + QStringLiteral("6"), Offsets(1, 2, 3)},
        {QStringLiteral("5") + FS + QStringLiteral("x") + FS + QStringLiteral("7000"), Offsets(5, 2, 7000)},
        {Offsets(7, 8, 9) + FS + QStringLiteral("4"), Offsets(7, 8, 9)},
        {Offsets(0, 0, 400000), Offsets(0, 0, 400000)},
    };
    for (const auto& c : cases) {
        tavPrintObject p;
        p.Import(Offsets(1, 2, 3));
        p.Import(c.text);
        EXPECT_EQ(p.Save(), c.expected) << c.text.toStdString();
    }
    tavPrintObject wide;
    wide.Import(Offsets(0, 0, 400000));
    EXPECT_DOUBLE_EQ(wide.angle(), 400);

    // A clone keeps offsets and rotation only.
    tavPrintObject full;
    full.Import(Offsets(15, -40, 90000));
    full.Text = QStringLiteral("н1");
    full.Width = 30;
    full.TypeObject = tavPrintObject::kPointName;
    const auto c = full.Clone();
    EXPECT_EQ(c->Save(), full.Save());
    EXPECT_TRUE(c->Text.isEmpty());
    EXPECT_EQ(c->Width, 0);
    EXPECT_EQ(c->TypeObject, 0);
    EXPECT_TRUE(full.IsPage0());
    EXPECT_FALSE(full.IsTypeToRotate());
}

TEST(PrintObject, HitTestAndBearingOfTheTurnedBox) {
    tavPrintObject o;
    o.X = 10, o.Y = 20, o.Width = 100, o.Height = 20;
    EXPECT_TRUE(o.IsPointInObject(110, 40));  // edges inside
    EXPECT_TRUE(o.IsPointInObject(10, 20));
    EXPECT_FALSE(o.IsPointInObject(111, 40));

    tavPrintObject t;
    t.Width = 100, t.Height = 20;
    t.setAngle(90);
    EXPECT_TRUE(t.IsPointInObject(10, -50));
    EXPECT_FALSE(t.IsPointInObject(10, 50));
    EXPECT_FALSE(t.IsPointInObject(-10, -50));
    EXPECT_TRUE(t.IsPointInObject(0, 0));  // the corner, at most a quarter turn
    EXPECT_NEAR(t.Xcenter(), 10, 1e-9);
    EXPECT_NEAR(t.Ycenter(), -50, 1e-9);
    t.setAngle(120);
    EXPECT_FALSE(t.IsPointInObject(0, 0));

    // Bearings from the centre (60, 30) of an unturned box, the mouse in page centimetres at
    // 10 pixels per millimetre.
    Servis::view().dblPixelsPerMMX = Servis::view().dblPixelsPerMMY = 10;
    tavPrintObject b;
    b.Width = 100, b.Height = 40, b.X = 10, b.Y = 10;
    EXPECT_NEAR(b.AngleToMouse(0.6, 0.1), 0, 1e-9);
    EXPECT_NEAR(b.AngleToMouse(1.0, 0.3), 90, 1e-9);
    EXPECT_NEAR(b.AngleToMouse(0.6, 0.9), 180, 1e-9);
    EXPECT_NEAR(b.AngleToMouse(0.1, 0.3), 270, 1e-9);
}

TEST(PrintObjectUser, BlockTextAndReading) {
    auto u = tavPrintObjectUser::Create(2);
    qint16 summa = 0;
    const QStringList lines = u->Save(summa).split(QStringLiteral("\r\n"));
    EXPECT_EQ(summa, 29);
    EXPECT_EQ(lines, QStringList({"1000", "29", "1013", "2", "1014", "0", "1001", "", "1002", "0", "1012", Offsets(0, 0, 0),
                                  "1003", "0", "1004", "0", "1005", "0", "1006", "0", "1007", "0", "1008", "0", "1009",
                                  "0", "1010", "0", "1011", "0"}));

    u->objPrintObject->Text = QStringLiteral("Земли\rобщего");
    u->objPrintObject->Tochka->X = 455010.25;
    u->objPrintObject->Import(Offsets(5, -6, 7000));
    const QStringList written = u->BlockLines();
    EXPECT_EQ(written[7], QStringLiteral("Земли\u00A6общего"));
    EXPECT_EQ(written[13], QStringLiteral("455010,25"));

    std::set<QString> keys;
    for (int k = 0; k < 2; ++k) {
        auto r = tavPrintObjectUser::Create();
        ReadLines(written.mid(2), [&](Servis::LineCursor& c, qsizetype last) { r->Import(c, last); });
        EXPECT_EQ(r->BlockLines(), written);
        keys.insert(r->Key);
    }
    EXPECT_EQ(keys.size(), 2u);  // a new key per object read

    // No offsets tag: offsets 0; a tag of its own is passed over.
    auto r = tavPrintObjectUser::Create();
    ReadLines({"1001", "текст", "1999", "что-то", "1005", "12"}, [&](Servis::LineCursor& c, qsizetype last) { r->Import(c, last); });
    EXPECT_TRUE(r->objPrintObject->IsEmpty());
    EXPECT_EQ(r->objPrintObject->FontHeight, 12);
    EXPECT_EQ(r->objPrintObject->Text, QStringLiteral("текст"));

    // Tags replaced through the installed hook.
    EXPECT_EQ(r->objPrintObject->TextWithReplace(), QStringLiteral("текст"));
    Servis::startup().ReplaceCADTagsHook = [](const QString& t, bool isCAD) { return isCAD ? QString() : t + u'!'; };
    EXPECT_EQ(r->objPrintObject->TextWithReplace(), QStringLiteral("текст!"));
}

TEST(PrintObjectUser, ScreenPositionOnPagesAndInTheWorld) {
    Servis::ViewTransform& v = Servis::view();
    v.dblPixelsPerMMX = v.dblPixelsPerMMY = 10;
    auto page = tavPrintObjectUser::Create();
    page->Page = 1;
    page->objPrintObject->Tochka->X = 5;
    page->objPrintObject->Tochka->Y = 3;
    qint32 x = 0, y = 0;
    page->GetScreenCoord(y, x, 4.0 / 3.0);
    EXPECT_EQ(std::pair(x, y), std::pair(500, 300));

    v.ViewWorldX0 = 1000, v.ViewWorldY0 = 2000, v.ViewScale = 0.5, v.ViewScreenX0 = v.ViewScreenY0 = 0;
    auto world = tavPrintObjectUser::Create();
    world->objPrintObject->Tochka->X = 990;
    world->objPrintObject->Tochka->Y = 2010;
    world->GetScreenCoord(y, x, 4.0 / 3.0);
    EXPECT_EQ(std::pair(x, y), std::pair(200, 200));
    world->objPrintObject->FontHeight = 12;
    world->GetScreenCoord(y, x, 4.0 / 3.0);
    EXPECT_EQ(std::pair(x, y), std::pair(200, 198));
    world->GetScreenCoord(y, x, 1);
    EXPECT_EQ(y, 200);
}

TEST(PrintDocumentUser, BlockWithItsTexts) {
    Servis::startup().MainFontSize = 8;
    tavPrintDocumentUser doc;
    const QStringList empty = doc.Save().split(QStringLiteral("\r\n"));
    EXPECT_EQ(empty, QStringList({"1100", "7", "1101", QStringLiteral("Схема"), "1102", tavPrintSetting().Save(), "1103", "2"}));

    for (int k = 0; k < 2; ++k) {
        auto u = tavPrintObjectUser::Create();
        u->objPrintObject->Text = QString::number(k);
        doc.collPrintObjectsUser.append(u);
    }
    doc.Name = QStringLiteral("Схема расположения");
    const QStringList two = doc.BlockLines();
    EXPECT_EQ(two[1], QStringLiteral("67"));
    EXPECT_EQ(two.size(), 68);
    tavPrintDocumentUser back;
    ReadLines(two.mid(2), [&](Servis::LineCursor& c, qsizetype last) { back.Import(c, last); });
    EXPECT_EQ(back.BlockLines(), two);
    ASSERT_EQ(back.collPrintObjectsUser.size(), 2);
    EXPECT_EQ(back.collPrintObjectsUser[1]->objPrintObject->Text, QStringLiteral("1"));
    EXPECT_NE(back.collPrintObjectsUser[0]->Key, doc.collPrintObjectsUser[0]->Key);

    // A nested text of count 0 is passed over as one pair; the name and frame keep their defaults.
    tavPrintDocumentUser partial;
    ReadLines({"1000", "0", "1999", "x", "1102", "0\t3"}, [&](Servis::LineCursor& c, qsizetype last) { partial.Import(c, last); });
    EXPECT_TRUE(partial.collPrintObjectsUser.isEmpty());
    EXPECT_EQ(partial.Name, QStringLiteral("Схема"));
    EXPECT_EQ(partial.RamkaType, 2);
    EXPECT_EQ(partial.objPrintSetting->Index, 3);
}

TEST(PrintView, SettingsRegistryAndUserObjects) {
    testing_support::TempHome home;
    tavPrintView pv;
    pv.ImportSettings(QString());
    EXPECT_EQ(pv.Settings().Count(), 0);
    EXPECT_TRUE(pv.SaveSettings().isEmpty());

    const auto s = pv.GetSetting(2, true);
    EXPECT_EQ(pv.GetSetting(2, true), s);
    EXPECT_EQ(pv.Settings().Count(), 1);
    EXPECT_EQ(pv.Settings().Key(1), QStringLiteral("0_2"));
    EXPECT_EQ(pv.GetSetting(3, false), nullptr);

    // The key follows the project type; the other type's record stays and is saved.
    Servis::project().bytProjectType = 1;
    EXPECT_FALSE(pv.IsSetting(2));
    pv.GetSetting(2, true);
    EXPECT_TRUE(pv.IsSetting(2));
    const QStringList saved = pv.SaveSettings().split(u'\r');
    ASSERT_EQ(saved.size(), 2);
    EXPECT_TRUE(saved[0].startsWith(QStringLiteral("0\t2\t")));
    EXPECT_TRUE(saved[1].startsWith(QStringLiteral("1\t2\t")));

    // A key twice refuses the text and keeps the records.
    EXPECT_THROW(pv.ImportSettings(QStringLiteral("0\t5\r0\t5")), AppError);
    EXPECT_EQ(pv.Settings().Count(), 2);

    // Overlapping registered objects: the first wins.
    for (int k = 0; k < 2; ++k) {
        auto o = std::make_shared<tavPrintObject>();
        o->Width = 50, o->Height = 10, o->X = k * 10;
        o->Text = QString::number(k);
        pv.RegisterPrintObject(o);
    }
    EXPECT_EQ(pv.GetPrintObject(15, 5)->Text, QStringLiteral("0"));
    EXPECT_EQ(pv.GetPrintObject(55, 5)->Text, QStringLiteral("1"));
    EXPECT_EQ(pv.GetPrintObject(70, 5), nullptr);

    // A placed text: its own anchor at the place; deleted twice, the others stay.
    const auto placed = pv.GetPrintObject(55, 5);
    const auto a = pv.CreateLabelObject(placed, 455000, 2201000, 0, 3);
    const auto b = pv.CreateLabelObject(nullptr, 5, 3, 2, 3);
    EXPECT_EQ(a->objPrintObject, placed);
    EXPECT_EQ(placed->TypeObject, tavPrintObject::kUser);
    EXPECT_TRUE(placed->IsUser());
    EXPECT_DOUBLE_EQ(placed->Tochka->Y, 2201000);
    EXPECT_FALSE(b->objPrintObject->IsPage0());
    pv.DeletePrintObjectUser(a->Key);
    pv.DeletePrintObjectUser(a->Key);
    ASSERT_EQ(pv.Users().Count(), 1);
    EXPECT_EQ(pv.Users().Item(1), b);
}
