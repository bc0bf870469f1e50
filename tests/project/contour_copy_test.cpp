// Copying a contour (tavPolygon::Clone, the undo snapshot's copy): the copy's record is the
// original's, as the record written and read back gives it, and the copy shares no point with
// the original. Checked on every contour of the stored fixtures and on contours built here.

#include <gtest/gtest.h>

#include <QDir>
#include <set>

#include "../model/model_test_util.h"
#include "../model/polygon_builders.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "model/records/records.h"
#include "project/project_reader.h"
#include "project_test_util.h"

namespace {

// The contour written and read back whole: what any copy must give.
std::shared_ptr<tavPolygon> ThroughText(const tavPolygon& p) {
    auto c = std::make_shared<tavPolygon>();
    qsizetype iEnd = 0;
    c->Import(p.SaveLines(), 0, iEnd, 0);
    return c;
}

// Every object a point owns, for telling whether two contours share any of them.
void CollectOwned(const tavPolygon& p, std::set<const void*>& out) {
    auto point = [&out](const std::shared_ptr<tavTochka>& t) {
        if (!t) return;
        out.insert(t.get());
        out.insert(t->collZones.get());
        for (const auto& z : *t->collZones) out.insert(z.get());
        out.insert(t->PrintObjectTochka.get());
        out.insert(t->PrintObjectLine.get());
    };
    out.insert(p.objTochki.get());
    for (const auto& t : *p.objTochki) point(t);
    point(p.objLabel);
    if (p.collLabelsPrint) {
        out.insert(p.collLabelsPrint.get());
        for (const auto& t : *p.collLabelsPrint) point(t);
    }
}

// The copy's record equals the original's and the text route's; nothing of a point is shared.
void ExpectFaithfulCopy(const tavPolygon& p, const std::string& where) {
    SCOPED_TRACE(where);
    const auto c = p.Clone(false, false);
    const QStringList original = p.SaveLines();
    EXPECT_EQ(c->SaveLines(), original);
    EXPECT_EQ(ThroughText(p)->SaveLines(), original);
    EXPECT_EQ(c->objTochki->Count(), p.objTochki->Count());
    std::set<const void*> mine, theirs;
    CollectOwned(p, mine);
    CollectOwned(*c, theirs);
    for (const void* o : theirs) EXPECT_EQ(mine.count(o), 0u) << "an object of the original is shared";
}

void ExpectFaithfulCopies(const std::shared_ptr<tavPolygon>& p, const std::string& where) {
    if (!p) return;
    ExpectFaithfulCopy(*p, where + " / " + p->Name.toStdString());
    if (p->VnutrKonturs)
        for (const auto& inner : *p->VnutrKonturs) ExpectFaithfulCopies(inner, where + " inner");
}

// A point with every field of its record set to a value other than the default.
std::shared_ptr<tavTochka> FullPoint(const QString& name, double x, double y) {
    auto t = std::make_shared<tavTochka>();
    t->SetName(name);
    t->X = x;
    t->Y = y;
    t->IsNew = false;
    t->SetMZ(QStringLiteral("закрепление"));
    t->SetGran(QStringLiteral("граница"));
    t->SKP = 0.07;
    t->SetGeopointOpred(QStringLiteral("692003000000"));
    t->H1 = 151.25;
    t->H2 = -3.5;
    t->SetKNcross(QStringLiteral("50:21:0100101:12"));
    t->SetFormula(QStringLiteral("Mt = √(m0² + m1²)"));
    t->LandDispute = true;
    t->PointType = 3;
    t->GranType = 2;
    for (quint8 zone : {1, 2}) {
        auto z = std::make_shared<tavZoneXY>();
        z->Number = zone;
        z->X = x + zone * 1000.125;
        z->Y = y - zone * 0.5;
        t->collZones->Add(z, QString::number(zone));
    }
    t->PrintObjectTochka->Xdelta = 12;
    t->PrintObjectTochka->setAngle(-0.045);
    t->PrintObjectLine->Ydelta = -7;
    return t;
}

}  // namespace

TEST(ContourCopy, EveryContourOfTheStoredProjectsCopiesFaithfully) {
    const QDir dir(QStringLiteral(VEMORA_SOURCE_DIR "/tests/project/fixtures"));
    const QStringList files = dir.entryList({QStringLiteral("*.tv3")}, QDir::Files);
    ASSERT_GE(files.size(), 2);
    for (const QString& name : files) {
        Servis::ResetState();
        ASSERT_TRUE(ProjectFile::ParseProject(ProjectFile::SplitFileLines(project_test::FixtureBytes(name))))
            << name.toStdString();
        const Servis::Project& pr = Servis::project();
        ASSERT_GT(pr.collPolygons.Count(), 0) << name.toStdString();
        for (const auto& p : {pr.PolAll, pr.PolAc}) ExpectFaithfulCopies(p, name.toStdString());
        // The single real-estate complex's contour has placeholder points that a kind-33 record
        // does not carry back, so a copy through the record has the attributes alone.
        ASSERT_EQ(pr.PolENK->objTochki->Count(), 4);
        const auto enk = pr.PolENK->Clone(false, false);
        EXPECT_EQ(enk->TipPod, 33);
        EXPECT_EQ(enk->Name, pr.PolENK->Name);
        EXPECT_EQ(enk->objTochki->Count(), 0);
        for (const auto& p : pr.collPolygons) ExpectFaithfulCopies(p, name.toStdString());
    }
    for (const char* file : {"contour_3points.txt", "contour_texts.txt"}) {
        auto p = std::make_shared<tavPolygon>();
        qsizetype iEnd = 0;
        p->Import(model_test::FixtureLines(QString::fromLatin1(file)), 0, iEnd, 0);
        ASSERT_GT(p->objTochki->Count(), 0) << file;
        ExpectFaithfulCopies(p, file);
    }
}

TEST(ContourCopy, BuiltContoursCopyFaithfully) {
    using model_test::MakeContour;
    using model_test::Rect;

    // Points with every field set, zones and print objects; a label and print labels.
    auto full = std::make_shared<tavPolygon>();
    full->Name = QStringLiteral("ЗУ1");
    full->TipPod = 5;
    full->Harakteristika = QStringLiteral("Характеристика\rв две строки");
    const QList<std::pair<double, double>> xy = Rect(455000.01, 2201000.02, 25.5, 40.25);
    for (qsizetype i = 0; i < xy.size(); ++i)
        full->objTochki->Add(FullPoint(QString::number(i + 1), xy[i].first, xy[i].second));
    full->objLabel = FullPoint(QStringLiteral("метка"), 455010, 2201020);
    full->collLabelsPrint = std::make_shared<TochkaList>();
    for (const char* n : {"П1", "П2"}) {
        auto t = FullPoint(QString::fromUtf8(n), 455012, 2201022);
        full->collLabelsPrint->Add(t, t->Name());
    }
    full->KalkMaxMin(true);
    ExpectFaithfulCopies(full, "full");

    // An outer contour with two inner ones: each copies faithfully, the copy leaves the inner list.
    auto outer = MakeContour(Rect(0, 0, 100, 100), 5, QStringLiteral("ЗУ2"));
    model_test::AddInner(*outer, MakeContour(Rect(10, 10, 10, 10), 5, QStringLiteral("ЗУ2(1)")));
    model_test::AddInner(*outer, MakeContour(Rect(50, 50, 20, 5), 5, QStringLiteral("ЗУ2(2)")));
    ExpectFaithfulCopies(outer, "outer");
    const auto copy = outer->Clone(false, false);
    EXPECT_TRUE(!copy->VnutrKonturs || copy->VnutrKonturs->Count() == 0);

    // A map-plan contour with further addresses, and a contour without points.
    Servis::project().bytProjectType = 3;
    auto plan = MakeContour(Rect(1, 2, 3, 4), 5, QStringLiteral("план"));
    auto a = std::make_shared<tavAddress>();
    a->Note = QStringLiteral("дополнительный");
    plan->AddressCollDop->Add(a);
    ExpectFaithfulCopies(plan, "map plan");
    auto empty = std::make_shared<tavPolygon>();
    empty->Name = QStringLiteral("без точек");
    ExpectFaithfulCopies(empty, "empty");
}

// In memory too the copied point is the text route's: numbers rounded to their stored text, the
// reader's name rule applied, and what the record does not hold left at its default.
TEST(ContourCopy, PointsEqualTheTextRoutesInMemory) {
    auto p = std::make_shared<tavPolygon>();
    p->TipPod = 5;
    auto t = FullPoint(QStringLiteral("н5"), 455000 + 1.0 / 3, 2201000.1);
    t->SetXold(1);
    t->SetNameOld(QStringLiteral("старое"));
    p->objTochki->Add(t);
    p->KalkMaxMin(true);
    const auto c = p->Clone(false, false)->objTochki->Item(1);
    const auto r = ThroughText(*p)->objTochki->Item(1);
    EXPECT_NE(c->X, t->X);  // the stored text keeps 15 significant digits
    for (const auto& [copy, text] : {std::pair{c->X, r->X}, {c->Y, r->Y}, {c->SKP, r->SKP}, {c->H1, r->H1},
                                     {c->H2, r->H2}, {c->collZones->Item(1)->X, r->collZones->Item(1)->X}})
        EXPECT_EQ(copy, text);
    EXPECT_EQ(c->Name(), r->Name());
    EXPECT_EQ(c->IsNew, r->IsNew);
    EXPECT_EQ(p->Clone(false, false)->SaveLines(), ThroughText(*p)->SaveLines());
    EXPECT_EQ(c->Xold(), 0);
    EXPECT_TRUE(c->NameOld().isEmpty());

    // CopyPoint shares the point list itself; a virtual contour keeps no points, as when read.
    EXPECT_EQ(p->Clone(true, false)->objTochki, p->objTochki);
    p->TipPod = 33;
    EXPECT_EQ(p->Clone(false, false)->objTochki->Count(), 0);
    EXPECT_EQ(p->Clone(false, false)->SaveLines(), ThroughText(*p)->SaveLines());
}
