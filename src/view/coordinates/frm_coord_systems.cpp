#include "view/coordinates/frm_coord_systems.h"

frmCoordSystems::frmCoordSystems(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCoordSystems"));
}

frmCoordSystems::~frmCoordSystems() = default;
