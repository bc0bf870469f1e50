#pragma once
// The open project: its attributes and its contours. The project reader builds a new Project
// apart and swaps it in only when the whole file was read. Later parts add their members here.

#include <QString>
#include <QtGlobal>
#include <memory>

#include "app/common/collection.h"

class tavPolygon;
class tavAddress;
class tavLandUse;
class tavSmegnik;

namespace Servis {

struct Project {
    // Project type: 0 boundary plan, 1 technical plan, 2 survey project, 3 map-plan, 4 complex works.
    quint8 bytProjectType = 0;
    quint8 bytVidRabot = 8;
    quint8 bytTipTP = 0;
    quint8 bytCodeTypeTP = 0;
    quint8 bytConstraction = 0;
    bool blnIsMapPlan = false;
    quint8 bytObjectKP = 0;
    quint8 bytVisitPurpose = 0;
    quint8 bytZemli = 0;
    // The mean square error of the project's points in metres; 0 when not set.
    double dblSKPproject = 0;
    // The zone in which the points' X and Y are held; 0 for none.
    quint8 bytCoordZoneProject = 0;

    // Engineer and method of determining coordinates of the project: 0 the settings' choice,
    // n the slot (list item) n - 1.
    quint8 bytKIproject = 0;
    quint8 bytMetodProject = 0;
    // Additional engineers: one TAB-separated mark cell per slot ("ю" chosen).
    QString strKIadditional;
    // Instruments: 0 the settings' list, 1 the project's own list strPriborProject.
    quint8 bytPribor = 0;
    QString strPriborProject;
    // The cadastral engineer's conclusion.
    QString strZakluchKI;

    // The project's coordinate system (by name) and its accuracy formula text.
    QString strCoordSystemProject = QStringLiteral("МСК-50");
    QString strFormulaTP;
    // The project's address, land use and land-category document (null: none yet), the record
    // line of the scheme of parcel layout, and the neighbours (adjacent land users).
    std::shared_ptr<tavAddress> objAddress;
    std::shared_ptr<tavLandUse> objLandUse;
    QString strCategoryDocument;
    QString strSchemaParcels;
    OrderedCollection<std::shared_ptr<tavSmegnik>> collSmegniki;

    // The project's source cadastral numbers as last gathered from its contours.
    OrderedCollection<QString> collKNIsh;

    // All contours in project order, each under the key of its name.
    OrderedCollection<std::shared_ptr<tavPolygon>> collPolygons;
    // The same contours under their names, rebuilt on request (Servis::IndexPolygonsByName).
    OrderedCollection<std::shared_ptr<tavPolygon>> collPolygonsByName;
    // The kind of drawing being produced, set by the drawing builders.
    quint8 bytDrawingKind = 0;

    // Full path of the project file; empty for a new project.
    QString strInitDir;
    // Unsaved changes.
    bool boolSaveZapros = false;

    // The main window's working contours: the whole-project point list, the active contour of
    // the point list and the contour drawn while a side of the active contour is being moved.
    std::shared_ptr<tavPolygon> PolAll, PolAc, PolP;
};

Project& project();
// Puts a new project in place of the open one and returns the old one.
std::unique_ptr<Project> SwapProject(std::unique_ptr<Project> next);

}  // namespace Servis
