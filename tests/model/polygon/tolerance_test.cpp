#include <gtest/gtest.h>

#include "common/engineers.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/tolerance.h"
#include "model/polygon/polygon.h"
#include "model/polygon/tolerance_texts.h"
#include "../polygon_builders.h"

using model_test::AddInner;
using model_test::MakeContour;
using model_test::Rect;

namespace {

// A land-category table whose first row gives the standard accuracy Mt.
void setMt(const QString& mt) {
    auto& s = Servis::settings();
    s.strKatZemli = QStringLiteral("Земли населённых пунктов\tЗНП\t") + mt +
                    QStringLiteral("\tМСК-50\t003002000000\rЗемли сельхозназначения\tЗСН\t2,5\t\t");
    s.arrKatZemli = Servis::StringToArray2D(s.strKatZemli, QStringLiteral("\r"), QStringLiteral("\t"));
}

}  // namespace

TEST(AreaTolerance, ContourRoundingByNameAndSettings) {
    auto& s = Servis::settings();
    setMt(QStringLiteral("0,1"));
    auto p = MakeContour(Rect(0, 0, 10, 100), 5, QStringLiteral("ЗУ1(1)"));
    EXPECT_EQ(p->dopusk(), 11.07);
    EXPECT_EQ(p->dopusk(3), 11.068);
    s.blnOkruglDopuskMK = false;
    EXPECT_EQ(p->dopusk(), 11.0);
    p->Name = QStringLiteral("ЗУ1");
    s.blnOkruglDopuskMK = true;
    EXPECT_EQ(p->dopusk(), 11.0);
    EXPECT_EQ(p->DopuskMK(), 11.0);
}

TEST(AreaTolerance, BuildingFromItsCoordinates) {
    auto b = MakeContour(Rect(0, 0, 10, 10), 40);
    EXPECT_EQ(b->DopuskOKSzastroyka(0.1), 0.99);
    b->SKPkontur = 0.1;
    b->objTochki->Item(1)->SKP = 0.05;
    EXPECT_EQ(b->dopusk(), 0.49);  // Mt from the first point: 0.35 * 0.05 * sqrt(800)
    b->objTochki->Item(1)->SKP = -1;
    EXPECT_EQ(b->dopusk(), 0.99);  // "-": the contour's own value
    EXPECT_EQ(MakeContour({{0, 0}, {1, 1}}, 40)->DopuskOKSzastroyka(0.1), 0.0);
}

TEST(AreaTolerance, MultiContourObject) {
    auto& s = Servis::settings();
    setMt(QStringLiteral("0,285714285714286"));  // 3.5 Mt = 1: each tolerance is the root of the area
    auto object = MakeContour({}, 7, QStringLiteral("ЗУ1"));
    object->VneshKonturs = std::make_shared<PolygonList>();
    int i = 0;
    for (double side : {3.0, 4.0}) {
        auto c = MakeContour(Rect(0, 0, side, side), 7, QStringLiteral("ЗУ1(%1)").arg(++i));
        c->SetParentMK(object);
        object->VneshKonturs->Add(c);
    }
    auto first = object->VneshKonturs->Item(1);
    EXPECT_EQ(first->dopusk(2), 3.0);
    EXPECT_EQ(first->DopuskMK(), 7.0);
    s.blnMKdP = true;
    EXPECT_EQ(first->DopuskMK(), 5.0);
    // One formula over the whole object's area.
    s.blnFormulaMK1 = true;
    EXPECT_EQ(object->DopuskMK(), 5.0);
    EXPECT_EQ(first->DopuskMK(), 3.0);
    object->VneshKonturs = std::make_shared<PolygonList>();
    s.blnFormulaMK1 = false;
    EXPECT_EQ(object->DopuskMK(), 0.0);
}

TEST(AreaTolerance, FormulaTexts) {
    auto& s = Servis::settings();
    setMt(QStringLiteral("0,1"));
    s.strSKPformula = QStringLiteral("Mt=SQR(m0^2+m1^2)·");
    auto p = MakeContour(Rect(0, 0, 10, 100));
    EXPECT_EQ(Servis::DopuskFormulaText(*p), QStringLiteral("∆P=3.5·Mt·√P=3.5·0.1·√1000=11"));
    EXPECT_EQ(Servis::DopuskFormulaPattern(QStringLiteral("*")), QStringLiteral("3,5*Mt*√P"));
    s.bytSKPtav = 1;
    p->KalkMaxMin(true);  // formula 0 left the coefficient 1 in the cache
    EXPECT_EQ(Servis::DopuskFormulaText(*p),
              QStringLiteral("∆P=2·Mt·√P·√(1+K^2/2·K)=2·0.1·√1000·√(1+10^2/2·10)=14"));
    s.bytSKPtav = 0;
    s.strSKPformula = QStringLiteral("Mt=");

    auto object = MakeContour({}, 7, QStringLiteral("ЗУ1"));
    object->VneshKonturs = std::make_shared<PolygonList>();
    for (int i = 1; i <= 2; ++i) {
        auto c = MakeContour(Rect(0, 0, 10, 100), 7, QStringLiteral("ЗУ1(%1)").arg(i));
        c->SetParentMK(object);
        object->VneshKonturs->Add(c);
    }
    EXPECT_EQ(Servis::DopuskFormulaText(*object),
              QStringLiteral("∆P=3.5*Mt*√P=3.5*0.1*√1000 + 3.5*0.1*√1000=22"));
    s.blnMKdP = true;
    EXPECT_EQ(Servis::DopuskFormulaText(*object), QStringLiteral("∆P=3.5*Mt*√P=3.5*0.1*√(1000 + 1000)=16"));
}

TEST(ElongationCoefficient, RectanglesSquaresAndTheObtuseTriangle) {
    Servis::settings().bytSKPtav = 1;
    struct Case {
        QList<std::pair<double, double>> xy;
        double k;
    };
    const QList<Case> cases = {
        {Rect(0, 0, 100, 20), 5},
        {Rect(0, 0, 20, 100), 5},
        {Rect(0, 0, 30, 30), 1},
        {{{0, 0}, {0, 10}, {3, -50}}, 120.3},
        // extra points on the sides and a notch: the hull is still the rectangle
        {{{0, 0}, {50, 0}, {100, 0}, {100, 20}, {60, 20}, {50, 10}, {40, 20}, {0, 20}, {0, 10}}, 5},
        // turned by 30 degrees
        {{{0, 0}, {86.6025403784, 50}, {76.6025403784, 67.3205080757}, {-10, 17.3205080757}}, 5},
    };
    for (const Case& c : cases) {
        auto p = MakeContour(c.xy);
        EXPECT_EQ(p->KvytTemp(), c.k) << p->objTochki->Count();
        EXPECT_EQ(p->dblKvytTemp, c.k);
        QList<std::pair<double, double>> back(c.xy.rbegin(), c.xy.rend());
        EXPECT_EQ(MakeContour(back)->Kvyt(), c.k) << "reversed " << p->objTochki->Count();
    }
}

TEST(ElongationCoefficient, FallbacksAndCache) {
    auto& s = Servis::settings();
    auto line = MakeContour({{0, 0}, {0, 10}, {0, 20}});
    EXPECT_EQ(line->Kvyt(), 1.0);  // formula 0
    s.bytSKPtav = 1;
    line->KalkMaxMin(true);
    EXPECT_EQ(line->KvytTemp(), 1.0);
    EXPECT_EQ(line->dblKvytTemp, 0.0);  // failed: computed again next time

    auto square = MakeContour(Rect(0, 0, 10, 10));
    auto rect = MakeContour(Rect(0, 0, 100, 20));
    square->SetPolSmegNew(rect);
    EXPECT_EQ(square->Kvyt(), 5.0);
    square->KalkMaxMin(true);
    EXPECT_EQ(square->dblKvytTemp, 0.0);
}

TEST(PointAccuracy, ContourErrorFallsThroughItsSources) {
    auto& s = Servis::settings();
    setMt(QStringLiteral("0,2"));
    auto parcel = MakeContour(Rect(0, 0, 10, 10));
    EXPECT_EQ(parcel->SKP(), 0.2);  // the standard value of the project's category
    parcel->Zemli = 1;
    EXPECT_EQ(parcel->mt(), 0.2);  // a category of its own counts only with IsUtilization
    parcel->IsUtilization = true;
    EXPECT_EQ(parcel->mt(), 2.5);
    parcel->Zemli = 25;  // past the table: row 0
    EXPECT_EQ(parcel->mt(), 0.2);
    Servis::project().dblSKPproject = 0.07;
    EXPECT_EQ(parcel->SKP(), 0.07);
    parcel->SKPkontur = 0.03;
    EXPECT_EQ(parcel->SKP(), 0.03);

    Servis::project().dblSKPproject = 0;
    s.blnSKPIsNom = 0;
    s.dblSKPchUch = 0.15;
    EXPECT_EQ(MakeContour(Rect(0, 0, 1, 1), 45)->SKP(), 0.15);  // a part
    EXPECT_EQ(MakeContour(Rect(0, 0, 1, 1), 65)->SKP(), 0.15);
    EXPECT_EQ(MakeContour(Rect(0, 0, 1, 1), 5)->SKP(), 0.1);

    auto hole = MakeContour(Rect(2, 2, 1, 1), 30, QStringLiteral("h"));
    EXPECT_EQ(hole->mt(), 0.2);  // no parent: its own category
    parcel->Zemli = 1;
    AddInner(*parcel, hole);
    EXPECT_EQ(hole->mt(), 2.5);

    Servis::settings().strKatZemli.clear();
    Servis::settings().arrKatZemli = Array2D();
    EXPECT_EQ(parcel->mt(), 0.0);
}

TEST(PointAccuracy, DocumentTextAndTakingFromNeighbours) {
    tavTochka t;
    EXPECT_EQ(t.SKPtoDoc(nullptr, false), QStringLiteral("0,10"));
    t.SKP = 0.05;
    EXPECT_EQ(t.SKPtoDoc(nullptr, false), QStringLiteral("0,05"));
    t.SKP = -1;
    EXPECT_EQ(t.SKPtoDoc(nullptr, false), QStringLiteral("-"));
    t.SetSKPold(0.2);
    EXPECT_EQ(t.SKPtoDoc(nullptr, true), QStringLiteral("0,20"));

    Servis::settings().blnSKPIsNom = 0;
    auto mine = MakeContour(Rect(0, 0, 10, 10));
    auto other = MakeContour(Rect(0, 0, 10, 10));
    mine->SKPkontur = 0.3;
    const double own[] = {0.10, 0.10, 0, 0};
    const double theirs[] = {0.05, 0.20, 0.25, 0.4};
    for (int i = 1; i <= 4; ++i) {
        mine->objTochki->Item(i)->SKP = own[i - 1];
        other->objTochki->Item(i)->SKP = theirs[i - 1];
    }
    Servis::project().collPolygons.Add(other);
    mine->TochkiTakeSKP();
    const double expected[] = {0.05, 0.10, 0.25, 0};  // point 4: its printed 0.3 is below 0.4
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(mine->objTochki->Item(i)->SKP, expected[i - 1]) << i;
}

TEST(AreaTolerance, OnePointConstructionIsMeasuredByItsCircle) {
    auto& p = Servis::project();
    p.bytProjectType = 1;
    p.bytTipTP = 1;
    auto well = MakeContour({{100, 200}}, 90, QStringLiteral("К1"));
    well->r = 10;
    ASSERT_TRUE(well->IsConstruction(false, nullptr));
    // The circle of 10 m as 31 points (chords of 5 cm sagitta); the sum runs over the squared
    // distances between each point's two neighbours: 0.35 * 0.1 * sqrt(31 * 4.026^2) = 0.7845.
    EXPECT_EQ(well->DopuskOKSzastroyka(0.1), 0.78);
    p.bytTipTP = 0;  // not a construction in this kind of technical plan
    EXPECT_EQ(well->DopuskOKSzastroyka(0.1), 0);
}
