#pragma once
// The small fixtures of the change list tests (the model's and the editor's): a project of a type
// and object kind with the new-project change lists, its contours and part records.

#include <QString>
#include <memory>

#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "model/buildings/sub.h"
#include "polygon_builders.h"

namespace change_list_testing {

inline void ChangeListProject(quint8 type, quint8 kind = 0) {
    Servis::Project& p = Servis::project();
    p.bytProjectType = type;
    p.bytTipTP = kind;
    p.PolENK = std::make_shared<tavPolygon>();
    p.PolENK->TipPod = 33;
    p.strCharacteristicsUch = Servis::DefaultCharacteristicsUch();
    p.strCharacteristicsOKS = {Servis::DefaultCharacteristicsOKS(0), Servis::DefaultCharacteristicsOKS(1),
                               Servis::DefaultCharacteristicsOKS(2), Servis::DefaultCharacteristicsOKS(4)};
}

// A contour of the project at the outline level: a square of the side (the rectangle 40 x 30
// for side 0) placed at x0.
inline std::shared_ptr<tavPolygon> ChangeListContour(qint32 kind, const QString& name, double x0, double side,
                                                     quint8 level = 0) {
    auto p = model_test::MakeContour(side > 0 ? model_test::Rect(x0, 0, side, side) : model_test::Rect(x0, 0, 40, 30),
                                     kind, name);
    p->TreeLevel = level;
    Servis::project().collPolygons.Add(p, name);
    return p;
}

// A part record line of the designation, typed or automatic.
inline QString ChangeListPart(const QString& designation, bool typed) {
    tavSub part;
    part.Area = 5;
    part.Obozn2 = designation;
    part.IsObozn2 = typed;
    return part.Save();
}

}  // namespace change_list_testing
