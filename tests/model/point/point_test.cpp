#include <gtest/gtest.h>

#include <cmath>

#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coordinates_convert.h"
#include "geometry/coords/wgs_convert.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "platform/codec.h"

namespace {

QStringList Lines(const QString& text) { return text.split(QStringLiteral("\r\n")); }

std::shared_ptr<tavTochka> ReadPoint(const QStringList& record) {
    auto p = std::make_shared<tavTochka>();
    p->Import(record, 1, record.size() - 1);
    return p;
}

}  // namespace

TEST(PointRecord, NewPointHasExactlyTheFixedLines) {
    tavTochka p;
    qint32 summa = 0;
    const QStringList expected = {"31",  "81", "",  "82", "0",         "83",  "0",         "84",  "1",
                                  "85",  "-",  "86", "-", "87",        "0",   "88",        "",    "921",
                                  "-10000000", "922", "-10000000", "923", "",  "924", "", "925", "0",
                                  "928", "0",  "929", "0"};
    EXPECT_EQ(Lines(p.SaveString(&summa)), expected);
    EXPECT_EQ(summa, 31);
}

TEST(PointRecord, ZonesAndMovedLabelsFollowInOrder) {
    tavTochka p;
    p.SetXYzone(2, 10.5, 20);
    p.PrintObjectTochka->Xdelta = 12;
    qint32 summa = 0;
    QStringList lines = Lines(p.SaveString(&summa));
    ASSERT_EQ(lines.size(), 35);
    EXPECT_EQ(summa, 35);
    EXPECT_EQ(lines.mid(31), (QStringList{"89", "2\t10,5\t20", "926", QStringLiteral("12\x1C" "0\x1C" "0")}));

    p.SetXYzone(3, -7, 8.125);
    p.PrintObjectLine->setAngle(90);
    lines = Lines(p.SaveString(&summa));
    ASSERT_EQ(summa, 37);
    EXPECT_EQ(lines[32], QStringLiteral("2\t10,5\t20\u00A63\t-7\t8,125"));
    EXPECT_EQ(lines[35], QStringLiteral("927"));
}

TEST(PointRecord, ReadBackRestoresStoredMembersOnly) {
    tavTochka p;
    p.SetName(QStringLiteral("12"));
    p.X = 123.456;
    p.Y = -7.5;
    p.IsNew = false;
    p.SetMZ(QStringLiteral("металлический штырь"));
    p.SetGran(QStringLiteral("по забору"));
    p.SKP = 0.1;
    p.SetGeopointOpred(QStringLiteral("692001000000"));
    p.H1 = 150.25;
    p.SetKNcross(QStringLiteral("50:21:0010101:15"));
    p.SetFormula(QStringLiteral("Mt = 0,1"));
    p.LandDispute = true;
    p.PointType = 3;
    p.GranType = 5;
    p.SetXold(1);
    p.SetNameOld(QStringLiteral("old"));
    p.SetXYzone(4, 1.5, 2.5);
    p.PrintObjectLine->Ydelta = -3;
    const QString text = p.SaveString();
    auto q = ReadPoint(Lines(text));
    EXPECT_EQ(q->SaveString(), text);
    EXPECT_EQ(q->Name(), QStringLiteral("12"));
    EXPECT_FALSE(q->IsNew);
    EXPECT_EQ(q->X, 123.456);
    EXPECT_EQ(q->H2, tavTochka::kNoHeight);
    EXPECT_EQ(q->Xzone(4), 1.5);
    EXPECT_EQ(q->Xold(), 0);
    EXPECT_TRUE(q->NameOld().isEmpty());
}

TEST(PointRecord, NameRuleAndShortOrExtendedRecords) {
    // the name loses its "н", the stored flag wins
    auto p = ReadPoint({"5", "81", QStringLiteral("н5"), "84", "0"});
    EXPECT_EQ(p->Name(), QStringLiteral("5"));
    EXPECT_FALSE(p->IsNew);
    // missing 921..929 keep the initial values; an unknown tag is passed over
    p = ReadPoint({"7", "81", "1", "82", "1,5", "930", "x"});
    EXPECT_EQ(p->X, 1.5);
    EXPECT_EQ(p->H1, tavTochka::kNoHeight);
    EXPECT_EQ(p->GranType, 0);
}

// The name line read from the bytes of a stored file (Windows-1251) and of a copy (UTF-8): a
// leading "н" before a name marks the point new, as SetNameImport reads a name.
TEST(PointRecord, NameLineInBothCodecsAsTheImportRule) {
    struct Case {
        QString line, name;
        bool isNew;
    };
    Servis::settings().blnAddN = false;
    for (const Servis::LineCodec codec : {Servis::LineCodec::Cp1251, Servis::LineCodec::Utf8})
        for (const Case& c : QList<Case>{{QStringLiteral("н12"), QStringLiteral("12"), true},
                                         {QStringLiteral("Н7а"), QStringLiteral("7а"), true},
                                         {QStringLiteral("нн"), QStringLiteral("н"), true},
                                         {QStringLiteral("н"), QStringLiteral("н"), false},
                                         {QStringLiteral("ж5"), QStringLiteral("ж5"), false},
                                         {QStringLiteral("12"), QStringLiteral("12"), false}}) {
            const QString record = QStringLiteral("3\r\n81\r\n") + c.line + QStringLiteral("\r\n");
            const QByteArray bytes = codec == Servis::LineCodec::Utf8 ? record.toUtf8() : platform::toCp1251(record);
            Servis::LineCursor lines(bytes, codec);
            lines.Next();
            tavTochka p;
            p.Import(lines, 2);
            EXPECT_EQ(p.Name(), c.name) << c.line.toStdString();
            EXPECT_EQ(p.IsNew, c.isNew) << c.line.toStdString();
        }
}

TEST(PointRecord, ReaderRefusesBadValuesNamingTagAndLine) {
    struct Case {
        QStringList record;
        int number;
        QString where;
    };
    const QList<Case> cases = {
        {{"3", "82", "abc"}, Err::TypeMismatch, QStringLiteral("тег 82, строка 3")},
        {{"3", "928", "40000"}, Err::Overflow, QStringLiteral("тег 928")},
        {{"3", "89", "300\t1\t2"}, Err::Overflow, QStringLiteral("тег 89")},
        {{"3", "89", "2\t1"}, Err::OutOfRange, QStringLiteral("тег 89")},
        {{"3", "89", "2\t1\t1\u00A62\t3\t4"}, Err::DuplicateKey, QStringLiteral("тег 89")},
        {{"3", "84", ""}, Err::TypeMismatch, QStringLiteral("тег 84")},
        {{"3", "x", "1"}, Err::TypeMismatch, QStringLiteral("тег x")},
    };
    for (const Case& c : cases) {
        tavTochka p;
        try {
            p.Import(c.record, 1, c.record.size() - 1);
            ADD_FAILURE() << c.record.join(u'|').toStdString();
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), c.number) << e.what();
            EXPECT_TRUE(e.description().contains(c.where)) << e.what();
        }
    }
    // a record said to run past the end of the lines
    tavTochka p;
    EXPECT_THROW(p.Import({"31", "81", "1"}, 1, 30), AppError);
}

TEST(PointClipboard, CopiesAndPastesInOrder) {
    TochkaList points;
    for (const char* n : {"1", "2"}) {
        auto p = std::make_shared<tavTochka>();
        p->SetName(QString::fromLatin1(n));
        p->X = QString::fromLatin1(n).toDouble();
        points.Add(p);
    }
    const QString text = Servis::PointsToClipboardText(points);
    EXPECT_EQ(Lines(text).size(), 2 + 2 * 32);
    const TochkaList pasted = Servis::PointsFromClipboardText(text);
    ASSERT_EQ(pasted.Count(), 2);
    EXPECT_EQ(pasted(1)->Name(), QStringLiteral("1"));
    EXPECT_EQ(pasted(2)->X, 2);
    EXPECT_EQ(pasted(1)->SaveString(), points(1)->SaveString());

    EXPECT_EQ(Servis::PointsFromClipboardText(QStringLiteral("tav_cb_tochka\r\n0\r\n57\r\n3\r\n81\r\n7")).Count(), 1);
    EXPECT_EQ(Servis::PointsFromClipboardText(QStringLiteral("TAV_CB_POL") + text.mid(13)).Count(), 0);
    EXPECT_THROW(Servis::PointsFromClipboardText(QStringLiteral("TAV_CB_TOCHKA\r\n0\r\n57\r\n99\r\n81\r\n1")), AppError);
    EXPECT_THROW(Servis::PointsFromClipboardText(QStringLiteral("TAV_CB_TOCHKA\r\n0\r\n57\r\n-5\r\n81\r\n1")), AppError);
}

// The reader's rules: a marker line is a number (57 a point, another number skipped with the next
// line), a count of 0 is a point of defaults, only CR LF separates lines, a final CR LF changes
// nothing; letters where a number belongs, a negative count or one past the end read nothing.
TEST(PointClipboard, ReaderRules) {
    auto p = std::make_shared<tavTochka>();
    p->SetName(QStringLiteral("7"));
    p->X = 5;
    TochkaList one;
    one.Add(p);
    const QString text = Servis::PointsToClipboardText(one);
    const QString record = text.mid(text.indexOf(QStringLiteral("\r\n57\r\n")));
    struct Case {
        QString text;
        int points;  // -1: refused
    };
    const QString head = QStringLiteral("TAV_CB_TOCHKA\r\n0");
    for (const Case& c : QList<Case>{
             {text, 1},
             {text + QStringLiteral("\r\n"), 1},
             {head + QStringLiteral("\r\n12\r\nx") + record, 1},
             {head + QStringLiteral("\r\n57\r\n0") + record, 2},
             {head, 0},
             {QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), 0},
             {QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\r")), 0},
             {head + QStringLiteral("\r\nabc\r\nx") + record, -1},
             {head + QStringLiteral("\r\n57\r\nabc") + record, -1},
             {head + QStringLiteral("\r\n57\r\n-1") + record, -1},
             {head + QStringLiteral("\r\n57\r\n2147483647") + record, -1},
         }) {
        if (c.points < 0) {
            EXPECT_THROW(Servis::PointsFromClipboardText(c.text), AppError) << c.text.toStdString();
            continue;
        }
        const TochkaList read = Servis::PointsFromClipboardText(c.text);
        ASSERT_EQ(read.Count(), c.points) << c.text.toStdString();
        if (c.points > 0) {
            EXPECT_EQ(read(read.Count())->SaveString(), p->SaveString());
        }
        if (c.points == 2) {
            EXPECT_EQ(read(1)->SaveString(), tavTochka().SaveString());
        }
    }
}

TEST(PointNames, ImportRuleFullNamesAndCleaning) {
    struct Case {
        QString in;
        QString name;
        bool isNew;
    };
    Servis::settings().blnAddN = false;
    for (const Case& c : QList<Case>{{QStringLiteral("н12"), QStringLiteral("12"), true},
                                     {QStringLiteral("Н12"), QStringLiteral("12"), true},
                                     {QStringLiteral("н"), QStringLiteral("н"), false},
                                     {QStringLiteral("12"), QStringLiteral("12"), false}}) {
        tavTochka p;
        p.SetNameImport(c.in);
        EXPECT_EQ(p.Name(), c.name);
        EXPECT_EQ(p.IsNew, c.isNew);
    }
    tavTochka p;
    p.SetName(QStringLiteral(" 1\t"));
    EXPECT_EQ(p.Name(), QStringLiteral("1"));
    p.SetNameFromClone(QStringLiteral(" 1\t"));
    EXPECT_EQ(p.Name(), QStringLiteral(" 1\t"));

    p.SetName(QStringLiteral("12"));
    struct Full {
        quint8 type;
        QString full, fullTrue, uch, oks;
    };
    for (const Full& f : QList<Full>{{0, "н12", "н12", "н12", "н12"},
                                     {1, "12", "н12", "12", "12"},
                                     {3, "12", "н12", "12", "12"},
                                     {4, "н12", "н12", QStringLiteral("н12У"), QStringLiteral("н12О")}}) {
        Servis::project().bytProjectType = f.type;
        EXPECT_EQ(p.NameFull(false), f.full);
        EXPECT_EQ(p.NameFull(true), f.fullTrue);
        EXPECT_EQ(p.NameFullUch(), f.uch);
        EXPECT_EQ(p.NameFullOKS(), f.oks);
    }
    auto a = std::make_shared<tavTochka>();
    auto b = std::make_shared<tavTochka>();
    a->SetName(QStringLiteral("1"));
    b->SetName(QStringLiteral("2"));
    p.SetObjLandDispute(std::make_shared<tavLandDispute>());
    p.objLandDispute()->objTochkaStart = a;
    p.objLandDispute()->objTochkaEnd = b;
    EXPECT_EQ(p.LandDisputeText(), QStringLiteral("Местоположение границы от т.н1У до т.н2У считается спорным"));
}

TEST(PointValues, InitialStateTextsAndZones) {
    tavTochka p;
    EXPECT_FALSE(p.IsNewKoord());
    EXPECT_FALSE(p.IsOldKoord());
    EXPECT_EQ(p.H1str(), QStringLiteral("-"));
    EXPECT_EQ(p.H1_1(true), 0);
    EXPECT_EQ(p.H1_1(false), -10000000);
    EXPECT_FALSE(p.IsGran());
    EXPECT_FALSE(p.IsSmeg());
    EXPECT_EQ(p.LandDisputeText(), QStringLiteral("-"));
    Servis::settings().blnAddProcherkToDefinition = true;
    EXPECT_TRUE(p.IsGran());

    Servis::settings().bytOkruglType = 1;
    p.X = 12.3456;
    EXPECT_EQ(p.X2(), 12.35);
    EXPECT_EQ(p.X2_2str(), QStringLiteral("12,35"));
    EXPECT_EQ(p.X0(), 12);
    EXPECT_EQ(p.xPoint(), QStringLiteral("12.3456"));
    p.H1 = 3.25;
    EXPECT_EQ(p.H1str(), QStringLiteral("+3,3"));

    tavTochka k;
    k.SetName(QStringLiteral("7"));
    k.X = 1.5;
    k.Y = 2;
    EXPECT_EQ(k.GetKey(), QStringLiteral("7_1,5_2"));

    k.SetXYzone(2, 0, 0);
    EXPECT_EQ(k.collZones->Count(), 0);
    k.SetXYzone(2, 5, 0);
    EXPECT_TRUE(k.collZones->Exists(QStringLiteral("2")));
    EXPECT_EQ(k.X2(2), 5);
    EXPECT_EQ(k.X2(3), 0);
    k.SetXYzone(2, 0, 0);
    EXPECT_EQ(k.collZones->Count(), 0);
    k.SetXzone(3, 7);
    EXPECT_EQ(k.Yzone(3), 0);
    EXPECT_EQ(k.Xzone(3), 7);
}

TEST(PointValues, CloneSharesZonesAndNeighboursNotPrintObjects) {
    tavTochka p;
    p.SetName(QStringLiteral("5"));
    p.X = 1;
    p.PrintObjectTochka->Xdelta = 4;
    p.Number = 9;
    QString name;
    auto c = p.Clone(&name, false);
    EXPECT_EQ(name, QStringLiteral("5"));
    EXPECT_EQ(c->X, 1);
    EXPECT_EQ(c->Number, 0);
    EXPECT_TRUE(c->PrintObjectTochka->IsEmpty());
    c->SetXYzone(2, 1, 1);
    EXPECT_EQ(p.Xzone(2), 1);
    EXPECT_EQ(c->Smeg, p.Smeg);
    auto d = p.Clone(nullptr, true);
    EXPECT_EQ(d->PrintObjectTochka->Xdelta, 4);
    EXPECT_NE(d->PrintObjectTochka, p.PrintObjectTochka);
}

// Old coordinates, old error and the disputed stretch live apart from the point until given: a
// copy of the point owns its own values (an undo snapshot is not changed through the point), a
// clone takes the old values but not the stretch, and clearing the old data keeps the stretch.
TEST(PointValues, OldValuesAndDisputeCopyWithThePoint) {
    tavTochka p;
    EXPECT_EQ(p.Xold(), 0);
    EXPECT_EQ(p.objLandDispute(), nullptr);
    EXPECT_FALSE(p.IsOldKoord());
    p.SetXold(10.5);
    p.SetYold(-0.0);
    p.SetSKPold(0.2);
    const auto dispute = std::make_shared<tavLandDispute>();
    p.SetObjLandDispute(dispute);
    EXPECT_TRUE(std::signbit(p.Yold()));
    EXPECT_TRUE(p.IsOldKoord());

    tavTochka q = p;
    q.SetXold(3);
    q.SetObjLandDispute(nullptr);
    EXPECT_EQ(p.Xold(), 10.5);
    EXPECT_EQ(p.objLandDispute(), dispute);
    EXPECT_EQ(q.SKPold(), 0.2);

    const auto c = p.Clone();
    EXPECT_EQ(c->Xold(), 10.5);
    EXPECT_EQ(c->SKPold(), 0.2);
    EXPECT_EQ(c->objLandDispute(), nullptr);

    p.ClearOldData();
    EXPECT_EQ(p.Xold(), 0);
    EXPECT_EQ(p.SKPold(), 0);
    EXPECT_FALSE(p.IsOldKoord());
    EXPECT_EQ(p.objLandDispute(), dispute);
    EXPECT_EQ(c->Xold(), 10.5);
}

// The zone list, label offsets and neighbour list are made on first use: a point that never
// had them must save as one holding empty defaults, and saving, copying, rounding or asking
// about them must not make them (an open project holds hundreds of thousands of points).
TEST(PointValues, MembersMadeOnFirstUseSaveAsTheirDefaults) {
    const QStringList record = Lines(tavTochka().SaveString());
    auto untouched = ReadPoint(record);
    auto touched = ReadPoint(record);
    EXPECT_EQ(touched->collZones->Count(), 0);
    EXPECT_TRUE(touched->PrintObjectTochka->IsEmpty());
    EXPECT_TRUE(touched->PrintObjectLine->IsEmpty());
    EXPECT_TRUE(touched->Smeg->isEmpty());
    EXPECT_EQ(untouched->SaveString(), touched->SaveString());
    EXPECT_EQ(Lines(untouched->SaveString()), record);

    untouched->OkruglKoor();
    untouched->DetachZones();
    EXPECT_EQ(untouched->Xzone(2), 0);
    EXPECT_FALSE(untouched->IsDeltaTochka());
    EXPECT_FALSE(untouched->IsSmeg());
    auto contour = std::make_shared<tavPolygon>();
    contour->objTochki->Add(untouched);
    const QString contourText = contour->SaveString(false);
    auto copy = contour->Clone(false, false);  // an undo snapshot is such a copy
    EXPECT_EQ(copy->SaveString(false), contourText);
    for (const tavTochka* p : {untouched.get(), copy->objTochki->Item(1).get()}) {
        EXPECT_EQ(p->collZones.Peek(), nullptr);
        EXPECT_EQ(p->PrintObjectTochka.Peek(), nullptr);
        EXPECT_EQ(p->PrintObjectLine.Peek(), nullptr);
        EXPECT_EQ(p->Smeg.Peek(), nullptr);
    }
}

// Each conversion code against a value worked out apart from the code: the city formulas
// evaluated by hand from their published constants, the plane transformation on paper, and PROJ
// (cct with the SK-42 Helmert and transverse Mercator pipeline of zone 39, and EPSG:3857).
TEST(PointValues, ConversionCodesGiveIndependentValues) {
    namespace cc = tavCoordinatesConvert;
    cc::ResetState();
    tavWGSconvert zone39;
    zone39.lon0 = 39;
    zone39.FE = 7500000;
    const struct Case {
        qint16 code;
        quint8 planeKind;
        double x, y, ex, ey, tolerance;
    } cases[] = {
        {1, 0, 12345.67, 23456.78, 431703.52355296165, 2301172.4584153965, 1e-6},
        {3, 0, 430000, 2290000, 10725.120771395043, 12272.161097936332, 1e-6},
        {2, 0, 6180000, 2300000, 480000, 1300000, 0},
        {4, 0, 480000, 1300000, 6180000, 2300000, 0},
        {10, 0, 100, 200, 112.5, 196, 1e-12},      // shift by 12.5, -4
        {10, 1, 100, 200, 800, 2100, 1e-9},        // turn by 90 degrees, scale 2 about (50, 100) moved to (1000, 2000)
        {10, 4, 100, 200, 210, 453, 1e-9},         // the affine coefficients of the active set
        {10, 7, 100, 200, 100, 200, 0},            // no such kind: unchanged
        {21, 0, 55.75, 37.62, 6181691.9991, 7413462.2004, 0.01},
        {23, 0, 6180000, 7400000, 55.7322145211, 37.4063153523, 1e-7},
        {31, 0, 55.75, 37.62, 4187839.2436, 7508807.8513, 0.001},
        {32, 0, 4187839.0, 7509137.5, 55.7516665900, 37.6199978113, 1e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " kind " << int(c.planeKind));
        tavWGSconvert set = zone39;
        if (c.code == 10 && c.planeKind == 4) {
            set.a0 = 2, set.a1 = 0.5, set.a2 = 3;  // Y' = 2 Y + 0.5 X + 3
            set.b0 = -1, set.b1 = 4, set.b2 = 10;  // X' = -Y + 4 X + 10
        }
        cc::SetWGSconvert(set);
        cc::state().trans = {c.planeKind, 12.5, -4, 2, M_PI / 2, 50, 100, 1000, 2000};
        tavTochka p;
        p.X = c.x;
        p.Y = c.y;
        p.ConvertCoord(c.code);
        EXPECT_NEAR(p.X, c.ex, c.tolerance);
        EXPECT_NEAR(p.Y, c.ey, c.tolerance);
    }
    cc::ResetState();
}

TEST(PointValues, ConversionsCopyAttributeAndEquality) {
    tavTochka p;
    p.X = 12345.67;
    p.Y = 23456.78;
    for (auto pair : {std::pair<int, int>{2, 4}, {1, 3}}) {
        tavTochka q = p;
        q.ConvertCoord(static_cast<qint16>(pair.first));
        q.ConvertCoord(static_cast<qint16>(pair.second));
        EXPECT_NEAR(q.X, p.X, 1e-6);
        EXPECT_NEAR(q.Y, p.Y, 1e-6);
    }
    tavTochka r = p;
    r.ConvertCoord(5);
    EXPECT_TRUE(r.IsEqual(p));
    r.X += 0.001;
    EXPECT_FALSE(r.IsEqual(p));
    EXPECT_TRUE(r.IsEqual2(p));

    p.CopyAttribute(1, 1, false, "x", "y", "n", 1, true, "", "", 1, 1);
    EXPECT_TRUE(p.IsNew);
    p.CopyAttribute(p.X, p.Y, false, QStringLiteral("x\ty"), "g", "n", 0.5, true, "", "", 1, 2);
    EXPECT_FALSE(p.IsNew);
    EXPECT_EQ(p.MZ(), QStringLiteral("x\ty"));
    EXPECT_EQ(p.Name(), QStringLiteral("n"));
    EXPECT_EQ(p.GranType, 2);
}

TEST(PointNames, NameSetGivesIncreasingFreeNumbersOfTheProject) {
    // The project's points are named 1, 2 and 4 (one of them in the active point list).
    auto a = std::make_shared<tavPolygon>();
    a->AddTochka(QStringLiteral("1"), 0, 0);
    a->AddTochka(QStringLiteral("2"), 1, 0);
    Servis::project().collPolygons.Add(a, QStringLiteral("A"));
    Servis::project().PolAc = std::make_shared<tavPolygon>();
    Servis::project().PolAc->AddTochka(QStringLiteral("4"), 2, 0);

    std::shared_ptr<OrderedCollection<QString>> names;
    qint32 counter = 0;
    tavTochka p, q, r;
    p.NameSet(names, counter, false);
    EXPECT_EQ(p.Name(), QStringLiteral("3"));
    EXPECT_FALSE(p.IsNew);
    ASSERT_TRUE(names) << "the pool is filled on first use";
    q.NameSet(names, counter, true);
    EXPECT_EQ(q.Name(), QStringLiteral("5"));
    EXPECT_TRUE(q.IsNew);
    EXPECT_EQ(counter, 5);
    // A point added to the project meanwhile is not seen: the pool reflects the first request.
    a->AddTochka(QStringLiteral("6"), 3, 0);
    r.NameSet(names, counter, true);
    EXPECT_EQ(r.Name(), QStringLiteral("6"));
}

// The device position of a point on the sheet being composed, and back.
TEST(TochkaScreen, ScreenCoordAndItsInverse) {
    auto& v = Servis::view();
    v.ViewScale = 0.5;  // 1:500
    v.ViewWorldX0 = 1000;
    v.ViewWorldY0 = 2000;
    v.ViewScreenX0 = 10;
    v.ViewScreenY0 = 20;
    v.dblPixelsPerMMX = 4;
    v.dblPixelsPerMMY = 5;
    tavTochka p;
    p.X = 990;   // 10 m south: 20 mm further down
    p.Y = 2005;  // 5 m east: 10 mm further right
    qint32 row = 0, col = 0;
    p.GetScreenCoord(row, col);
    EXPECT_EQ(row, (20 + 20) * 5);
    EXPECT_EQ(col, (10 + 10) * 4);
    // Halves go to even: 41 mm and 43 mm at 2.5 px/mm are 102.5 and 107.5 px.
    v.dblPixelsPerMMY = 2.5;
    p.X = 1000 - (41 - 20) * 0.5;
    p.GetScreenCoord(row, col);
    EXPECT_EQ(row, 102);
    p.X = 1000 - (43 - 20) * 0.5;
    p.GetScreenCoord(row, col);
    EXPECT_EQ(row, 108);
    v.dblPixelsPerMMY = 5;

    tavTochka device;  // X across, Y down
    device.X = 80;
    device.Y = 200;
    double X = 0, Y = 0;
    const auto world = device.GetGeoCoord(X, Y);
    EXPECT_DOUBLE_EQ(X, 990);
    EXPECT_DOUBLE_EQ(Y, 2005);
    EXPECT_DOUBLE_EQ(world->X, 990);
    EXPECT_DOUBLE_EQ(world->Y, 2005);
}
