#pragma once
// What the tests of the drawing rules share: the open project, and contours of the project built
// from corner lists.

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <memory>

#include "../../model/polygon_builders.h"
#include "cad/drawings/drawing_contours.h"
#include "cad/drawings/drawing_state.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"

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

}  // namespace drawing_test
