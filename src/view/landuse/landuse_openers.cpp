#include "view/landuse/landuse_openers.h"

#include <QApplication>

#include "controls/openers.h"
#include "view/landuse/frm_coordination.h"
#include "view/landuse/frm_land_use.h"
#include "view/landuse/frm_permited.h"
#include "view/landuse/frm_schema_parcels.h"

namespace LandUse {

bool OpenCoordination(QString& strCoordinationsCache) {
    frmCoordination f(QApplication::activeWindow());
    f.strCoordinationsCache = strCoordinationsCache;
    f.Show();
    strCoordinationsCache = f.strCoordinationsCache;
    return f.blnOk;
}

bool OpenPermited(QString& strPermitedsCache) {
    frmPermited f(QApplication::activeWindow());
    f.strPermitedsCache = strPermitedsCache;
    f.Show();
    strPermitedsCache = f.strPermitedsCache;
    return f.blnOk;
}

bool OpenLandUse(QString& strLandUses) {
    frmLandUse f(QApplication::activeWindow());
    f.strLandUses = strLandUses;
    f.Show();
    strLandUses = f.strLandUses;
    return !strLandUses.isEmpty();
}

bool OpenSchemaParcels(QString& strSchemaParcelsCache) {
    frmSchemaParcels f(QApplication::activeWindow());
    f.strSchemaParcelsCache = strSchemaParcelsCache;
    f.Show();
    strSchemaParcelsCache = f.strSchemaParcelsCache;
    return f.blnOk;
}

void InstallOpeners(bool install) {
    Servis::Openers& o = Servis::openers();
    o.coordination = install ? OpenCoordination : nullptr;
    o.permited = install ? OpenPermited : nullptr;
    o.landUse = install ? OpenLandUse : nullptr;
    o.schemaParcels = install ? OpenSchemaParcels : nullptr;
}

}  // namespace LandUse
