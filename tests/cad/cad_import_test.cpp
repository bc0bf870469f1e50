// The import of a drawing's entities as contours, on drawings ezdxf writes.

#include <gtest/gtest.h>

#include <QSet>
#include <sys/mman.h>

#include "cad/cad_import.h"
#include "cad/dxf/dxf_document.h"
#include "cad_oracle.h"
#include "common/project_state.h"
#include "common/registry_codes.h"
#include "common/state.h"
#include "model/point/point.h"
#include "model/services/contour_naming.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "platform/error.h"
#include "platform/heap.h"
#include "project/undo.h"
#include "support/allocated_bytes.h"
#include "support/test_env.h"

using nlohmann::json;
using namespace cad_test;

namespace {

using testing_support::AllocatedBytes;

#define S QStringLiteral

class CadImportTest : public ::testing::Test {
protected:
    testing_support::TempHome home;
    QList<std::pair<int, int>> undo;
    QStringList listed;

    void SetUp() override {
        Servis::startup().AddUndoHook = [this](quint8 scope, quint8 kind) { undo.append({scope, kind}); };
        Servis::settings().intAcadRasstMin = 1;
        undo.clear();
        listed.clear();
    }
    void TearDown() override { Servis::startup().AddUndoHook = nullptr; }

    dxf::Document Drawing(const json& entities, const char* version = "R2000") {
        const QString path = home.file(S("d.dxf"));
        MakeDrawing(path, json{{"version", version}, {"encoding", "cp1251"}, {"entities", entities}});
        return dxf::Document::Read(path);
    }
    cad::ImportOutcome Import(const dxf::Document& doc, cad::ImportOptions options = {}) {
        cad::CadImport run;
        run.options = options;
        run.Added = [this](const std::shared_ptr<tavPolygon>& k) { listed << k->Name; };
        return run.Run(doc, S("d.dxf"));
    }
    PolygonList& Contours() { return Servis::project().collPolygons; }
    // A drawing of n short lines, one beside the other.
    static QByteArray LinesText(int n) {
        QByteArray text = "  0\nSECTION\n  2\nENTITIES\n";
        for (int i = 0; i < n; ++i) {
            const QByteArray x = QByteArray::number(1200000 + i), y = QByteArray::number(400000 + i);
            text += "  0\nLINE\n  8\n0\n 10\n" + y + "\n 20\n" + x + "\n 11\n" + y + ".5\n 21\n" + x + ".5\n";
        }
        return text + "  0\nENDSEC\n  0\nEOF\n";
    }
    static dxf::Document Lines(int n) { return dxf::Document::Parse(LinesText(n), S("d.dxf")); }
    // The points of a contour as "name:X,Y".
    static QStringList Points(const tavPolygon& k) {
        QStringList out;
        for (qsizetype i = 1; i <= k.objTochki->Count(); ++i) {
            const auto& t = k.objTochki->Item(i);
            out << S("%1:%2,%3").arg(t->Name()).arg(t->X).arg(t->Y);
        }
        return out;
    }
};

TEST_F(CadImportTest, PolylinesBecomeContoursByTheDistanceAndClosingRules) {
    struct Case {
        const char* name;
        json points;
        bool closed;
        int rasstMin;
        int kind;
        QStringList expected;
    };
    const json five = {{0, 0}, {10, 0}, {10, 0.005}, {10, 10}, {0, 10}};
    const std::vector<Case> cases = {
        {"a vertex 0.5 cm on", five, true, 1, 5, {S("1:0,0"), S("2:0,10"), S("3:10,10"), S("4:10,0")}},
        {"minimum 0 keeps all", five, true, 0, 5, {S("1:0,0"), S("2:0,10"), S("3:0.005,10"), S("4:10,10"), S("5:10,0")}},
        {"repeated last vertex", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, true, 1, 40, {S("1:0,0"), S("2:0,10"), S("3:10,10")}},
        {"open keeps its closing vertex", {{0, 0}, {10, 0}, {0, 0}}, false, 1, 82, {S("1:0,0"), S("2:0,10"), S("3:0,0")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Servis::ResetState();
        SetUp();
        Servis::settings().intAcadRasstMin = qint16(c.rasstMin);
        const auto doc = Drawing({{{"type", "LWPOLYLINE"}, {"points", c.points}, {"closed", c.closed}}});
        const auto outcome = Import(doc);
        ASSERT_EQ(Contours().Count(), 1);
        EXPECT_EQ(Contours().Item(1)->TipPod, c.kind);
        EXPECT_EQ(Points(*Contours().Item(1)), c.expected);
        EXPECT_TRUE(outcome.Result);
        EXPECT_EQ(outcome.Status, S("Импорт завершен успешно. Добавлено 1 контур(а,ов)"));
    }
}

TEST_F(CadImportTest, PointsAndCirclesGoTogetherOrApart) {
    json entities = json::array();
    for (int i = 0; i < 10; ++i) entities.push_back({{"type", "POINT"}, {"at", {i, 2 * i}}});
    const auto points = Drawing(entities);
    Import(points);
    ASSERT_EQ(Contours().Count(), 1);
    EXPECT_EQ(Contours().Item(1)->TipPod, 92);
    EXPECT_EQ(Contours().Item(1)->objTochki->Count(), 10);
    EXPECT_EQ(Contours().Item(1)->objTochki->Item(10)->X, 18);
    EXPECT_EQ(Contours().Item(1)->objTochki->Item(10)->Y, 9);

    Servis::ResetState();
    SetUp();
    cad::ImportOptions apart;
    apart.PointSep = true;
    Import(points, apart);
    ASSERT_EQ(Contours().Count(), 10);
    for (const auto& k : Contours()) EXPECT_EQ(k->TipPod, 92);
    EXPECT_EQ(listed.size(), 10);

    const auto circles = Drawing({{{"type", "CIRCLE"}, {"center", {1, 2}}, {"radius", 3.25}},
                                  {{"type", "CIRCLE"}, {"center", {4, 5}}, {"radius", 1.5}}});
    Servis::ResetState();
    SetUp();
    Import(circles, apart);
    ASSERT_EQ(Contours().Count(), 2);
    EXPECT_DOUBLE_EQ(Contours().Item(1)->r, 3.25);
    EXPECT_DOUBLE_EQ(Contours().Item(2)->r, 1.5);
    EXPECT_EQ(Points(*Contours().Item(2)), QStringList{S("2:5,4")});
    Servis::ResetState();
    SetUp();
    Import(circles);
    ASSERT_EQ(Contours().Count(), 1);
    EXPECT_EQ(Points(*Contours().Item(1)), (QStringList{S("1:2,1"), S("2:5,4")}));
    EXPECT_DOUBLE_EQ(Contours().Item(1)->r, 0);
}

TEST_F(CadImportTest, OnlyObjectCoordinatesTurnWithADownwardNormal) {
    const json down = {0, 0, -1};
    const auto doc = Drawing({{{"type", "LWPOLYLINE"}, {"points", {{10, 1}, {20, 2}}}, {"extrusion", down}},
                              {{"type", "LINE"}, {"start", {10, 1}}, {"end", {20, 2}}, {"extrusion", down}},
                              {{"type", "POINT"}, {"at", {30, 3}}, {"extrusion", down}}});
    Import(doc);
    ASSERT_EQ(Contours().Count(), 3);
    EXPECT_EQ(Points(*Contours().Item(1)), (QStringList{S("1:1,-10"), S("2:2,-20")}));
    EXPECT_EQ(Points(*Contours().Item(2)), (QStringList{S("3:1,10"), S("4:2,20")}));
    EXPECT_EQ(Points(*Contours().Item(3)), QStringList{S("5:3,30")});
}

TEST_F(CadImportTest, ReadsEveryVersionAndPolylineKind) {
    struct Case {
        const char* version;
        json entity;
    };
    const std::vector<Case> cases = {
        {"R12", {{"type", "POLYLINE2D"}, {"points", {{0, 0}, {10, 0}, {10, 10}}}, {"closed", true}}},
        {"R2000", {{"type", "POLYLINE3D"}, {"points", {{0, 0, 5}, {10, 0, 6}, {10, 10, 7}}}, {"closed", true}}},
        {"R2013", {{"type", "LWPOLYLINE"}, {"points", {{0, 0}, {10, 0}, {10, 10}}}, {"closed", true}, {"layer", "Участки"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Servis::ResetState();
        SetUp();
        Import(Drawing(json::array({c.entity}), c.version));
        ASSERT_EQ(Contours().Count(), 1);
        EXPECT_EQ(Points(*Contours().Item(1)), (QStringList{S("1:0,0"), S("2:0,10"), S("3:10,10")}));
    }
}

TEST_F(CadImportTest, NamesFollowTheProjectsPointsAndUndoComesFirst) {
    auto existing = std::make_shared<tavPolygon>();
    existing->AddTochka(S("1"), 0, 0);
    existing->AddTochka(S("2"), 5, 5);
    Servis::project().collPolygons.Add(existing, S("старый"));
    Import(Drawing({{{"type", "LINE"}, {"start", {0, 0}}, {"end", {1, 1}}}}));
    ASSERT_EQ(Contours().Count(), 2);
    EXPECT_EQ(Points(*Contours().Item(2)), (QStringList{S("3:0,0"), S("4:1,1")}));
    EXPECT_EQ(undo, (QList<std::pair<int, int>>{{5, 20}}));
    EXPECT_EQ(listed, QStringList{Contours().Item(2)->Name});
}

TEST_F(CadImportTest, CollectingLeavesTheProjectAndStopsBeforeTheNextEntity) {
    const auto doc = Drawing({{{"type", "LINE"}, {"start", {0, 0}}, {"end", {1, 1}}},
                              {{"type", "LINE"}, {"start", {2, 2}}, {"end", {3, 3}}},
                              {{"type", "LINE"}, {"start", {4, 4}}, {"end", {5, 5}}}});
    PolygonList collected;
    cad::CadImport run;
    run.options.Index = 1;
    run.polygonsImport = &collected;
    const auto all = run.Run(doc, S("d.dxf"));
    EXPECT_EQ(collected.Count(), 3);
    EXPECT_EQ(all.Added, 3);
    EXPECT_EQ(Contours().Count(), 0);
    EXPECT_TRUE(undo.isEmpty());

    // The stop flag, set while the first contour is added, ends the loop before the second.
    cad::CadImport stopped;
    stopped.Added = [](const std::shared_ptr<tavPolygon>&) { Servis::startup().blnStop = true; };
    const auto outcome = stopped.Run(doc, S("d.dxf"));
    EXPECT_TRUE(outcome.Stopped);
    EXPECT_TRUE(outcome.Result);
    EXPECT_EQ(outcome.Status, S("Импорт прерван. Добавлено 1 контур(а,ов)"));
    EXPECT_EQ(Contours().Count(), 1);
}

TEST_F(CadImportTest, AnEntityWithABadCoordinateIsSkippedAndNamed) {
    const QByteArray text =
        "  0\nSECTION\n  2\nENTITIES\n"
        "  0\nLINE\n  8\n0\n 10\n1e400\n 20\n0\n 11\n1\n 21\n1\n"
        "  0\nPOINT\n  8\n0\n 10\nnan\n 20\n0\n"
        "  0\nPOINT\n  8\n0\n 10\n2e9\n 20\n0\n"
        "  0\nLINE\n  8\n0\n 10\n5\n 20\n6\n 11\n7\n 21\n8\n"
        "  0\nENDSEC\n  0\nEOF\n";
    const auto doc = dxf::Document::Parse(text, S("d.dxf"));
    const auto outcome = Import(doc);
    ASSERT_EQ(Contours().Count(), 1);
    EXPECT_EQ(Points(*Contours().Item(1)), (QStringList{S("1:6,5"), S("2:8,7")}));
    EXPECT_TRUE(outcome.Status.contains(S("Пропущено объектов с ошибками: 3"))) << outcome.Status.toStdString();
    EXPECT_TRUE(outcome.Status.contains(S("LINE в строке 9: координата не число"))) << outcome.Status.toStdString();
    EXPECT_TRUE(outcome.Status.contains(S("POINT в строке 21: координата не число"))) << outcome.Status.toStdString();
    EXPECT_TRUE(outcome.Status.contains(S("POINT в строке 25: координата вне допустимого диапазона")))
        << outcome.Status.toStdString();
}

// A point without its X or its Y is no point at 0: the entity is skipped and counted, whatever
// the order of the codes; an entity whose codes come in another order than usual still reads.
TEST_F(CadImportTest, AnEntityWithoutACoordinateIsSkippedAndCounted) {
    const QByteArray text =
        "  0\nSECTION\n  2\nENTITIES\n"
        "  0\nLINE\n  8\n0\n"                                              // line 5: no points at all
        "  0\nLINE\n  8\n0\n 10\n1\n 20\n2\n 11\n3\n"                      // line 9: the end without Y
        "  0\nLWPOLYLINE\n  8\n0\n 90\n2\n 20\n5\n 10\n6\n 20\n7\n 10\n8\n"  // line 19: a 20 before its 10
        "  0\nPOINT\n  8\n0\n 20\n9\n"                                    // line 33: only Y
        "  0\nLINE\n  8\n0\n 21\n4\n 11\n3\n 20\n2\n 10\n1\n"              // the codes in reverse: reads
        "  0\nENDSEC\n  0\nEOF\n";
    const auto outcome = Import(dxf::Document::Parse(text, S("d.dxf")));
    ASSERT_EQ(Contours().Count(), 1);
    EXPECT_EQ(Points(*Contours().Item(1)), (QStringList{S("1:2,1"), S("2:4,3")}));
    EXPECT_TRUE(outcome.Status.contains(S("Пропущено объектов с ошибками: 4"))) << outcome.Status.toStdString();
    EXPECT_TRUE(outcome.Status.contains(S("LINE в строке 5: нет координаты X или Y"))) << outcome.Status.toStdString();
    EXPECT_TRUE(outcome.Status.contains(S("LINE в строке 9: нет координаты X или Y"))) << outcome.Status.toStdString();
    EXPECT_TRUE(outcome.Status.contains(S("LWPOLYLINE в строке 19: нет координаты X или Y")))
        << outcome.Status.toStdString();
}

// Naming each new contour looks at the project once for the whole import, not once a contour:
// an import grows with the contours, not as their square.
TEST_F(CadImportTest, NamingTheContoursWalksTheProjectOnce) {
    for (int i = 1; i <= 300; ++i) {
        auto k = std::make_shared<tavPolygon>();
        k->AddTochka(S("1"), i, 0);
        k->SetTipPod(i == 1 ? 7 : 92);
        k->Name = i == 1 ? S("1(1)") : S("старый") + QString::number(i);
        Contours().Add(k, k->Name);
    }
    QByteArray text = "  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; i < 600; ++i) {
        const QByteArray x = QByteArray::number(i);
        text += "  0\nLINE\n  8\n0\n 10\n" + x + "\n 20\n0\n 11\n" + x + "\n 21\n1\n";
    }
    text += "  0\nENDSEC\n  0\nEOF\n";
    const qint64 looks = Servis::FreeNameLooks();
    const qint64 reads = Servis::KodCredoReads();
    const auto outcome = Import(dxf::Document::Parse(text, S("d.dxf")));
    EXPECT_EQ(outcome.Added, 600);
    EXPECT_LE(Servis::FreeNameLooks() - looks, 300);
    // The table of name prefixes by kind is read once, not for each line named by it.
    EXPECT_LE(Servis::KodCredoReads() - reads, 1);
    // The names pass over the multi-contour object's and follow one another.
    QStringList names;
    for (qsizetype i = 301; i <= Contours().Count(); ++i) names << Contours().Item(i)->Name;
    EXPECT_EQ(names.mid(0, 3).join(u' '), S("2 3 4"));
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 600);
}

// The entities are read into the contours one at a time: at the first contour the import holds
// no more than that contour beside the drawing, at the last no more than the contours it made (no
// copy of every entity beside them, which would be gone once the import ends).
TEST_F(CadImportTest, TheImportHoldsNoCopyOfTheEntities) {
    const int n = 20000;
    const QByteArray text = LinesText(n);
    const dxf::Document doc = dxf::Document::Parse(text, S("d.dxf"));
    cad::CadImport run;
    qsizetype added = 0;
    std::size_t atFirst = 0, atLast = 0;
    run.Added = [&](const std::shared_ptr<tavPolygon>&) {
        ++added;
        if (added == 1) atFirst = AllocatedBytes();
        if (added == n) atLast = AllocatedBytes();
    };
    const std::size_t before = AllocatedBytes();
    run.Run(doc, S("d.dxf"));
    ASSERT_EQ(added, n);
    const std::size_t after = AllocatedBytes();
    // An entity copy takes over a hundred bytes; the import's own state a few kilobytes.
    EXPECT_LT(atFirst, before + std::size_t(n) * 16) << "held at the first contour: " << atFirst << ", before: " << before;
    EXPECT_LT(atLast, after + std::size_t(n) * 16) << "held at the last contour: " << atLast << ", after: " << after;
    // What the contours themselves take: a two-point line of some 60 bytes of drawing is a
    // contour record with its points, caches and place in the project's list, and the record's
    // many empty texts take nothing beyond a pointer each.
    const std::size_t perLine = (after - before) / std::size_t(n);
    EXPECT_LT(perLine, 3600u) << "bytes a line, for " << text.size() / n << " bytes of drawing";

    // A drawing whose contours would pass what the import may hold is refused before any is made.
    Servis::ResetState();
    SetUp();
    cad::CadImport small;
    small.maxBytes = 32 << 20;
    try {
        small.Run(doc, S("d.dxf"));
        ADD_FAILURE() << "imported";
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(), S("Чертёж d.dxf слишком велик для импорта: его объекты (20000) и точки (40000) заняли бы в "
                                     "проекте около 72 МБ памяти, а программе сейчас доступно 32 МБ"));
    }
    EXPECT_EQ(Contours().Count(), 0);
    EXPECT_TRUE(undo.isEmpty());
}

// The project's order is built anew at the end for every contour of the project, not only for
// those the drawing adds: a drawing that fits beside an empty project is refused beside a project
// of as many contours again, the room being the same; with undo steps off too, where no copy of
// the project's contours is made before the import.
TEST_F(CadImportTest, TheEstimateCountsTheFinalOrderOfTheWholeProject) {
    const dxf::Document doc = Lines(2000);
    const bool was = Servis::settings().blnUseUndo;
    for (const bool undo : {true, false}) {
        SCOPED_TRACE(undo ? "undo steps on" : "undo steps off");
        Servis::settings().blnUseUndo = undo;
        Contours().Clear();
        cad::CadImport alone;
        alone.maxBytes = alone.Need(doc);
        EXPECT_EQ(alone.Run(doc, S("d.dxf")).Added, 2000);
        ASSERT_EQ(Contours().Count(), 2000);
        cad::CadImport beside;
        beside.maxBytes = alone.maxBytes;
        try {
            beside.Run(doc, S("d.dxf"));
            ADD_FAILURE() << "imported beside 2000 contours";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.description().startsWith(S("Чертёж d.dxf слишком велик для импорта"))) << e.description().toStdString();
        }
        EXPECT_EQ(Contours().Count(), 2000);
    }
    Servis::settings().blnUseUndo = was;
}

// Memory run out midway through the drawing (or any other error there) takes out again the
// contours the import added, from the project or from the collection, and reaches the caller:
// the project is as it was (the window fills its list anew), and so is the collection, whether it
// holds as many contours as the project, more or fewer.
TEST_F(CadImportTest, AFailureMidwayLeavesTheProjectAsItWas) {
    std::vector<std::shared_ptr<tavPolygon>> existing;
    for (int i = 0; i < 3; ++i) {
        existing.push_back(std::make_shared<tavPolygon>());
        existing.back()->AddTochka(S("1"), 0, i);
        existing.back()->AddTochka(S("2"), 5, 5 + i);
    }
    const auto doc = Drawing({{{"type", "LINE"}, {"start", {0, 0}}, {"end", {1, 1}}},
                              {{"type", "LINE"}, {"start", {2, 2}}, {"end", {3, 3}}},
                              {{"type", "LINE"}, {"start", {4, 4}}, {"end", {5, 5}}}});
    // The progress is told after each entity: the second one runs out of memory.
    int entities = 0;
    struct Hook {
        explicit Hook(int& entities) {
            Servis::startup().ProgressValueHook = [&entities](float) {
                if (++entities == 2) throw std::bad_alloc();
            };
        }
        ~Hook() { Servis::startup().ProgressValueHook = nullptr; }
    } hook(entities);
    const struct {
        int project, collection;  // the contours each holds before
    } sizes[] = {{1, 1}, {1, 3}, {3, 0}};
    const auto contents = [](const PolygonList& list) {
        std::vector<std::shared_ptr<tavPolygon>> out;
        for (qsizetype i = 1; i <= list.Count(); ++i) out.push_back(list.Item(i));
        return out;
    };
    for (const auto& size : sizes) {
        for (const quint8 index : {quint8(0), quint8(1)}) {
            SCOPED_TRACE(testing::Message() << "index " << int(index) << ", project " << size.project << ", collection " << size.collection);
            entities = 0;
            Contours().Clear();
            PolygonList collected;
            for (int i = 0; i < size.project; ++i) Contours().Add(existing[size_t(i)], S("старый %1").arg(i));
            for (int i = 0; i < size.collection; ++i) collected.Add(existing[size_t(2 - i)], S("собранный %1").arg(i));
            const auto project = contents(Contours()), collection = contents(collected);
            cad::CadImport run;
            run.options.Index = index;
            run.polygonsImport = &collected;
            EXPECT_THROW(run.Run(doc, S("d.dxf")), std::bad_alloc);
            EXPECT_EQ(entities, 2);
            EXPECT_EQ(contents(Contours()), project);
            EXPECT_EQ(contents(collected), collection);
        }
    }
}

// The import counts what it will add against what the process can still take, here a process
// with limits of its own: a drawing that fits alone is refused, before its first contour, once the
// project holds it already.
TEST_F(CadImportTest, ASecondImportThatWouldNotFitIsRefusedBeforeItsFirstContour) {
    if (testing_support::RanInAProcessOfItsOwnForMemory()) return;
    const dxf::Document doc = Lines(20000);
    testing_support::MemoryLimit limit(cad::CadImport().Need(doc) + cad::CadImport::kMarginBytes + (32 << 20));
    EXPECT_EQ(Import(doc).Added, 20000);
    try {
        Import(doc);
        ADD_FAILURE() << "imported twice";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().startsWith(S("Чертёж d.dxf слишком велик для импорта: его объекты (20000) и точки (40000) "
                                                 "заняли бы в проекте около ")) &&
                    e.description().contains(S(" памяти, а программе сейчас доступно ")))
            << e.description().toStdString();
    }
    EXPECT_EQ(Contours().Count(), 20000);
    EXPECT_EQ(undo.size(), 1);
}

// Memory taken elsewhere while the import runs: the import stops while some is still left (no
// allocation of its own fails), takes its contours back and says why. It keeps back what the
// project's order takes at the end beside half the margin: with a little more than that half left,
// it stops at its next look.
TEST_F(CadImportTest, MemoryRunningShortMidwayStopsTheImportWhileSomeIsLeft) {
    if (testing_support::RanInAProcessOfItsOwnForMemory()) return;
    auto existing = std::make_shared<tavPolygon>();
    existing->AddTochka(S("1"), 0, 0);
    const dxf::Document doc = Lines(4000);
    const struct {
        int at;           // the contour after which something else takes memory
        qint64 left;      // what it leaves
        int stoppedWithin;  // the contours added before the import stops
    } cases[] = {
        // All but a quarter of the margin taken at the thousandth contour.
        {1000, cad::CadImport::kMarginBytes / 4, 1599},
        // Half the margin and 64 KB left, far less than the order of 4001 contours, just before
        // the import looks (every 512 entities): it stops at that look.
        {1023, cad::CadImport::kMarginBytes / 2 + (64 << 10), 1023},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        Contours().Clear();
        Contours().Add(existing, S("старый"));
        testing_support::MemoryLimit limit(cad::CadImport().Need(doc) + cad::CadImport::kMarginBytes + (32 << 20));
        void* taken = MAP_FAILED;
        std::size_t size = 0;
        int added = 0;
        cad::CadImport run;
        run.Added = [&](const std::shared_ptr<tavPolygon>&) {
            if (++added != c.at) return;
            size = std::size_t(platform::MemoryLeft() - c.left);
            taken = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        };
        try {
            run.Run(doc, S("d.dxf"));
            ADD_FAILURE() << "imported";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), 7);
            EXPECT_EQ(e.description(), S("Недостаточно памяти: импорт прерван, проект оставлен как был"));
        }
        ASSERT_NE(taken, MAP_FAILED);
        ::munmap(taken, size);
        EXPECT_LE(added, c.stoppedWithin);
        ASSERT_EQ(Contours().Count(), 1);
        EXPECT_EQ(Contours().Item(1), existing);
    }
}

// Memory run out in the project's order at the end (a list of the areas of every contour): the
// import is taken back, the order built again for the project as it was, and the error reaches
// the window; nothing reads «успешно». Qt's sized list constructor would write into the
// allocation that failed; the order's lists are made so that it throws.
TEST_F(CadImportTest, MemoryRunOutInTheFinalOrderTakesTheImportBack) {
    if (testing_support::RanInAProcessOfItsOwnForMemory()) return;
    auto existing = std::make_shared<tavPolygon>();
    existing->SetTipPod(5);
    for (const auto& [x, y] : {std::pair{0, 0}, {0, 10}, {10, 10}, {10, 0}}) existing->AddTochka(QString::number(x + y), x, y);
    existing->KalkMaxMin(true);
    Contours().Add(existing, S("старый"));
    Servis::PolygonsSort(false);
    ASSERT_EQ(Servis::project().collPolygonsUch.Count(), 1);
    const dxf::Document doc = Lines(60000);
    testing_support::MemoryLimit limit(qint64(1) << 30);
    // Past the last entity only a quarter of a megabyte is left, less than the areas' list; the
    // progress bar's end (before the contours are taken back) gives the memory back.
    struct Hooks {
        explicit Hooks(testing_support::MemoryLimit& limit) {
            Servis::startup().ProgressValueHook = [&limit](float value) {
                if (value >= 100) limit.Lower(256 << 10);
            };
            Servis::startup().ProgressEndHook = [&limit] { limit.Lower(qint64(1) << 30); };
        }
        ~Hooks() {
            Servis::startup().ProgressValueHook = nullptr;
            Servis::startup().ProgressEndHook = nullptr;
        }
    } hooks(limit);
    EXPECT_THROW(Import(doc), std::bad_alloc);
    ASSERT_EQ(Contours().Count(), 1);
    EXPECT_EQ(Servis::project().collPolygonsUch.Count(), 1);
    EXPECT_EQ(Servis::project().arrDrawOrder, QList<qint32>{1});
}

// The undo step the import records before its first contour copies every contour of the project:
// the copy counts in what the import needs. A one-line drawing beside a project of a 200,000-point
// contour, in a process that can take little more than the margin, is refused before the step is
// taken; the project and the undo stack stay as they were.
TEST_F(CadImportTest, TheUndoStepsCopyOfTheProjectCountsInWhatTheImportNeeds) {
    if (testing_support::RanInAProcessOfItsOwnForMemory()) return;
    auto large = std::make_shared<tavPolygon>();
    for (int i = 0; i < 200000; ++i) large->AddTochka(QString::number(i + 1), 1200000 + i, 400000 + i % 7);
    Contours().Add(large, S("большой"));
    Servis::settings().blnUseUndo = true;
    Undo::UndoStacks stacks;
    Servis::startup().AddUndoHook = [&stacks](quint8 scope, quint8 kind) { stacks.AddUndo(scope, kind, {}); };
    const dxf::Document doc = Lines(1);
    testing_support::MemoryLimit limit(cad::CadImport::kMarginBytes + (16 << 20));
    try {
        Import(doc);
        ADD_FAILURE() << "imported";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().startsWith(S("Чертёж d.dxf слишком велик для импорта: его объекты (1) и точки (2) ")))
            << e.description().toStdString();
    }
    ASSERT_EQ(Contours().Count(), 1);
    EXPECT_EQ(Contours().Item(1), large);
    EXPECT_EQ(stacks.collUndo().Count(), 0);
}

TEST_F(CadImportTest, ADrawingWithoutEntitiesAddsNothing) {
    const auto outcome = Import(Drawing(json::array()));
    EXPECT_FALSE(outcome.Result);
    EXPECT_EQ(outcome.Status, S("В открытом документе d.dxf отсутствуют контуры для импорта"));
    EXPECT_TRUE(undo.isEmpty());
}

}  // namespace
