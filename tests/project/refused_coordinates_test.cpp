// Coordinates the project file could not hold are refused wherever they would be made: every
// project-wide conversion (the user's transformation of each kind, the fixed ones) refuses a
// result that is not a finite number within the range, naming the first such point and moving
// none; the writer refuses to write such a value (the file on disk stays); and a project saved
// after a refused operation opens again.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "common/project_state.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/records/ish_punkt.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/point/project_coords.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

QByteArray Fixture(const char* name) {
    return testing_support::ReadBytes(testing_support::SourceDir() + S("/tests/project/fixtures/") + S(name));
}

QList<std::pair<double, double>> AllXY() {
    QList<std::pair<double, double>> xy;
    auto& pr = Servis::project();
    for (const auto& c : pr.collPolygons)
        for (const auto& p : *c->objTochki) xy << std::pair{p->X, p->Y};
    for (const auto& c : {pr.PolAll, pr.PolAc})
        if (c)
            for (const auto& p : *c->objTochki) xy << std::pair{p->X, p->Y};
    if (pr.objIshPunkty)
        for (const auto& r : pr.objIshPunkty->collIshPunkty) xy << std::pair{r->X(), r->Y()};
    return xy;
}

// The error a call raises: its number and description; 0 when it raises none.
std::pair<int, QString> ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const AppError& e) {
        return {e.number(), e.description()};
    }
    return {0, QString()};
}

}  // namespace

TEST(RefusedCoordinates, ConversionsPastTheRangeMoveNothing) {
    testing_support::TempHome home;
    const QString path = home.file(S("Участок.tv3"));
    testing_support::WriteBytes(path, Fixture("boundary_plan.tv3"));
    ASSERT_TRUE(ProjectFile::ReadProjectFile(path));
    auto& pr = Servis::project();
    if (!pr.objIshPunkty) pr.objIshPunkty = std::make_shared<tavIshPunkty>();
    pr.objIshPunkty->Import(S("пп1\t\t\t455000\t2201000\t\t\t"));
    // The first point met: the first of the first contour that has points.
    std::shared_ptr<tavPolygon> first;
    for (const auto& c : pr.collPolygons)
        if (!first && c->objTochki->Count() > 0) first = c;
    ASSERT_TRUE(first);
    QString named = S("Координата точки ") + first->objTochki->Item(1)->Name();
    if (!first->Name.isEmpty()) named += S(" (контур ") + first->Name + u')';
    named += S(" вне допустимого диапазона");
    const auto before = AllXY();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        tavCoordinatesConvert::TransKoorParams p;
    };
    const Case cases[] = {
        {"scale 1e308", {1, 0, 0, 1e308, 0, 0, 0, 0, 0}},
        {"scale 1000 of a real project", {1, 0, 0, 1e3, 0, 0, 0, 0, 0}},
        {"shift 5e9 m", {0, 5e9, 0, 1, 0, 0, 0, 0, 0}},
        {"shift past -1e9 m", {0, -1.0005e9, 0, 1, 0, 0, 0, 0, 0}},
        {"scale NaN", {1, 0, 0, nan, 0, 0, 0, 0, 0}},
        {"turn by NaN", {1, 0, 0, 1, nan, 0, 0, 0, 0}},
        {"shift NaN", {0, 0, nan, 1, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tavCoordinatesConvert::state().trans = c.p;
        bool before_change = false;
        const auto [number, text] =
            ErrorOf([&] { Servis::ConvertProjectCoord(10, [&] { before_change = true; }); });
        EXPECT_EQ(number, 6);
        EXPECT_TRUE(text.contains(named)) << text.toStdString();
        EXPECT_FALSE(before_change) << "the undo step comes only with a conversion";
        EXPECT_EQ(ErrorOf([] { Servis::CheckProjectConvert(10); }).first, 6);
        EXPECT_EQ(AllXY(), before);
    }
    // A transformation within the range goes through, the initial point too.
    tavCoordinatesConvert::state().trans = {0, 100, -50, 1, 0, 0, 0, 0, 0};
    EXPECT_NO_THROW(Servis::CheckProjectConvert(10));
    EXPECT_EQ(AllXY(), before);
    EXPECT_GT(Servis::ConvertProjectCoord(10), 0);
    EXPECT_EQ(pr.objIshPunkty->collIshPunkty.Item(1)->X(), 455100);
    EXPECT_EQ(pr.objIshPunkty->collIshPunkty.Item(1)->Y(), 2200950);

    // What is left opens again once saved.
    const QString saved = home.file(S("после.tv3"));
    const auto after = AllXY();
    ASSERT_TRUE(ProjectFile::SaveProject(saved));
    ASSERT_TRUE(ProjectFile::ReadProjectFile(saved));
    EXPECT_EQ(AllXY(), after);
}

// The writer refuses a value its reader would refuse: the save fails with the point named and
// the file on disk stays as it was; the limit itself is written and read.
TEST(RefusedCoordinates, AProjectHoldingAValuePastTheRangeIsNotSaved) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    const QString path = home.file(S("Участок.tv3"));
    const QByteArray bytes = Fixture("boundary_plan.tv3");
    testing_support::WriteBytes(path, bytes);
    ASSERT_TRUE(ProjectFile::ReadProjectFile(path));
    ASSERT_GE(Servis::project().collPolygons.Item(2)->objTochki->Count(), 2);
    const auto contour = Servis::project().collPolygons.Item(2);
    const auto point = contour->objTochki->Item(2);
    for (double bad : {2e9, -1.5e9, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        point->Y = bad;
        ui->ExpectMessage(S("Координата точки ") + point->Name() + S(" (контур ") + contour->Name + S(") вне"));
        QString error;
        EXPECT_FALSE(ProjectFile::SaveProject(path, &error)) << bad;
        EXPECT_TRUE(error.contains(S("не изменен"))) << error.toStdString();
        EXPECT_EQ(testing_support::ReadBytes(path), bytes);
        EXPECT_EQ(ui->pending(), 0);
    }
    // Another value no reader takes (a height that is no number): refused as well.
    point->Y = 2201000;
    point->H1 = std::numeric_limits<double>::infinity();
    ui->ExpectMessage(S("не является конечным числом"));
    EXPECT_FALSE(ProjectFile::SaveProject(path));
    EXPECT_EQ(testing_support::ReadBytes(path), bytes);
    point->H1 = tavTochka::kNoHeight;
    point->Y = 1e9;
    EXPECT_TRUE(ProjectFile::SaveProject(path));
    ASSERT_TRUE(ProjectFile::ReadProjectFile(path));
    EXPECT_EQ(Servis::project().collPolygons.Item(2)->objTochki->Item(2)->Y, 1e9);
    EXPECT_EQ(ui->pending(), 0);
}
