#pragma once
// What the tests of the drawing rules share: the open project, contours of the project built from
// corner lists, and the shipped templates.

#include <gtest/gtest.h>

#include <QFile>
#include <QList>
#include <QString>
#include <memory>

#include "../../model/polygon_builders.h"
#include "cad/drawings/document_drawing.h"
#include "cad/drawings/drawing_contours.h"
#include "cad/drawings/drawing_state.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"

namespace drawing_test {

using Pol = std::shared_ptr<tavPolygon>;

inline Servis::Project& Pr() { return Servis::project(); }

// A rectangle of the kind added to the project's contours under its name.
inline Pol AddRect(qint32 kind, const QString& name, double x0, double y0, double dx, double dy) {
    auto p = model_test::MakeContour(model_test::Rect(x0, y0, dx, dy), kind, name);
    Pr().collPolygons.Add(p, name);
    return p;
}

// Each case starts with an empty drawing collection and a fresh drawing state.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        tavCAD::ResetDrawing();
        ChertegMPcad::state() = ChertegMPcad::DrawingState();
    }
};

// A drawing made as the program makes it: the shipped templates in a temporary program folder,
// a fresh project and drawing options, no geodata table, the viewer watched.
class ShippedTemplatesTest : public DrawingTest {
protected:
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;

    void SetUp() override {
        DrawingTest::SetUp();
        Servis::project() = Servis::Project();
        tavCAD::options() = tavCAD::DrawingOptions();
        ChertegMPcad::GeodataTableHook() = nullptr;
        const QString data = testing_support::SourceDir() + QStringLiteral("/data/");
        QFile::link(data + QStringLiteral("Templates"), home.file(QStringLiteral("Templates")));
        for (const char* f : {"PM.dxf", "KP.dxf", "ShemaKPT.dxf"})
            QFile::link(data + QLatin1String(f), home.file(QLatin1String(f)));
    }
    void TearDown() override { ChertegMPcad::GeodataTableHook() = nullptr; }
};

}  // namespace drawing_test
