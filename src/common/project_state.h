#pragma once
// The open project: its attributes and its contours. The project reader builds a new Project
// apart and swaps it in only when the whole file was read. Later parts add their members here.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <memory>

#include "common/collection.h"

class tavPolygon;
class tavAddress;
class tavLandUse;
class tavSmegnik;
class tavIshPunkty;
class tavTiles;
class tavWMSsetting;
class tavRasters;
class tavPrintView;
class tavPrintSetting;
class tavOKS;
class tavTochka;
class tavCoordSystem;
class tavCoordZone;
class tavUndo;

namespace Servis {

struct Project {
    // Out of line: the members are many, and few sources make or destroy a project.
    Project();
    ~Project();
    Project(const Project&) = default;
    Project& operator=(const Project&) = default;

    // Project type: 0 boundary plan, 1 technical plan, 2 survey project, 3 map-plan, 4 complex works.
    quint8 bytProjectType = 0;
    quint8 bytVidRabot = 8;
    quint8 bytTipTP = 0;            // the technical plan's object kind (bytTP of the project dialog)
    quint8 bytCodeTypeTP = 0;
    quint8 bytConstraction = 0;
    bool blnIsMapPlan = false;
    quint8 bytObjectKP = 0;         // the map-plan's object kind (bytKP of the project dialog)
    quint8 bytVisitPurpose = 0;
    quint8 bytZemli = 0;
    // The zone in which the points' X and Y are held; 0 for none.
    quint8 bytCoordZoneProject = 0;  // bytCoordZone of the project dialog
    // The project's coordinate system and zone objects built from strCoordSystemProject and
    // bytCoordZoneProject by the main window; null until it builds them.
    std::shared_ptr<tavCoordSystem> objCoordSystemProject;
    std::shared_ptr<tavCoordZone> objCoordZoneProject;

    // Additional engineers: one TAB-separated mark cell per slot ("ю" chosen).
    QString strKIadditional;
    // Instruments: 0 the settings' list, 1 the project's own list strPriborProject.
    quint8 bytPribor = 0;
    QString strPriborProject;

    // The current step (1 to 24) of the map view's preset scale list; 0 none.
    qint16 intMashtab = 0;

    // Drawing scale denominators, one per drawing (lngMashtab1 to lngMashtab8 of the project dialog).
    qint32 lngAcadMashtab = 500;        // boundary plan's drawing
    qint32 lngAcadMashtabGP = 5000;     // scheme of geodetic constructions
    qint32 lngAcadMashtabRasp = 5000;   // scheme of parcel layout
    qint32 lngAcadMashtabPM = 2000;     // survey project's plan
    qint32 lngAcadMashtabTP = 100;      // technical plan's drawing
    qint32 lngAcadMashtabGPTP = 1000;   // technical plan's geodetic scheme
    qint32 lngAcadMashtabRaspTP = 500;  // technical plan's layout scheme
    qint32 lngAcadMashtabPlan = 100;    // plan

    // Classification.
    QString strCategoryDocument;  // a tavDocument line
    QString strCoordSystemProject = QStringLiteral("МСК-50");  // strCoordSystem of the project dialog
    QString strProjectAccountNumber;

    // Section flags of the documents: CR lists of "1" and "0".
    QString strRazdelMP;
    QString strRazdelPM;
    QString strRazdelTP;
    QString strRazdelTP2;
    QString strRazdelKP;

    // Texts, dates and lists (record lines of later subsystems are kept as their stored texts).
    std::shared_ptr<tavAddress> objAddress;
    QString strClients;          // tavClient lines joined by CR
    QDate dateAcceptance;        // acceptance of the works
    QString strDocuments;        // tavDocument lines joined by CR
    QString strDocumentsDop;     // further documents of the registry portal request
    QString strVidRabot;         // reason of the works
    QString strPurpose;
    QDate dateCadastral;         // completion of the cadastral works
    QString strPZ;               // the engineer's conclusion
    QString strZakluchPM;        // conclusion of the survey project
    QString strNotes;
    QString strReserved39;
    QString strReserved40;
    QString strReserved154;
    QDate dateGeodesicBase;
    QString strNameDogovor = QStringLiteral("Договор");
    QString strNomerDogovor;
    QDate dateDogovor;
    bool blnRightInEGRN = false;
    quint8 bytMetodProject = 0;
    QString strSKPformulaProject;
    double dblSKPproject = 0;
    quint8 bytKIproject = 0;
    std::shared_ptr<tavIshPunkty> objIshPunkty;
    QString strCoordinations;    // tavCoordination records joined by the character 29
    QString strSchemaParcels;
    QString strDocumentsSoprovod;  // the cover letter
    QString strKvartalKKR;
    // Explanations to the ten sections of the complex works' plan.
    std::array<QString, 10> strPZKKR;
    QString strFlatsProject;     // premises of the technical plan (tavFlat records)
    QString strMMProject;        // parking spaces (tavFlat records)
    std::shared_ptr<tavLandUse> objLandUse;
    // The basemap: the shown source and the sources' shifts (stored with the project), the
    // setting of the shown source and the rasters of a raster source (made when first drawn).
    std::shared_ptr<tavTiles> objTiles;
    std::shared_ptr<tavWMSsetting> objWMSsetting;
    std::shared_ptr<tavRasters> objRasters;
    std::shared_ptr<tavPrintView> objPrintView;
    // The print settings of the drawing kind chosen in the print form (the print view's record of
    // that kind once the form chose one); a new one with every new or opened project.
    std::shared_ptr<tavPrintSetting> objPrintSetting;

    // Attached files, grid texts of one file per row.
    QString strSchemeGeodesicPlotting;
    QString strSchemeDispositionParcels;
    QString strDiagramParcelsSubParcels;
    QString strAgreementDocument;
    QString strNodalPointSchemes;
    QString strDiagramTP;
    QString strSchemeGeodesicTP;
    QString strSchemeDispositionTP;

    // Map-plan.
    QString strNameKP;
    double dblAreaKP = 0;
    double dblDopuskKP = 0;
    QString strDocumentTitleKP;
    QString strDeclarant;        // the map-plan's applicant: one tavClient line
    QString strDocumentMapPlan;
    QString strInformationNumberReg;
    QDate dateInformationReg;
    QString strInformationNameArchive;

    // Registry portal request and change list.
    QString strZaprosy;
    quint8 bytBasisConsideration = 0;
    quint8 bytReqType = 0;
    quint8 bytDeclarant = 0;
    QString strCharacteristicsUch;  // the change list editor's strChangesParcel (model/change_list.h)
    // Its strChangesBuilding, strChangesConstruction, strChangesUncompleted, strChangesFlat: kinds 0, 1, 2 (3), 4.
    std::array<QString, 4> strCharacteristicsOKS;
    QString strNewPart;  // the designations of the parts formed, changed and ceasing, joined by CR
    QString strChangePart;
    QString strArchivePart;

    // The point cache of the list "Все точки", the active contour, the single real-estate complex.
    std::shared_ptr<tavPolygon> PolAll;
    std::shared_ptr<tavPolygon> PolAc;
    std::shared_ptr<tavPolygon> PolENK;
    // The contour drawn while a side of the active contour is being moved.
    std::shared_ptr<tavPolygon> PolP;
    // The neighbours, in file order.
    OrderedCollection<std::shared_ptr<tavSmegnik>> collSmegniki;

    // The project's source cadastral numbers as last gathered from its contours.
    OrderedCollection<QString> collKNIsh;

    // All contours in project order, each under the key of its name.
    OrderedCollection<std::shared_ptr<tavPolygon>> collPolygons;
    // The same contours under their names, rebuilt on request (Servis::IndexPolygonsByName).
    OrderedCollection<std::shared_ptr<tavPolygon>> collPolygonsByName;

    // The contours by role and the drawing order, rebuilt by Servis::PolygonsSort from
    // collPolygons: parcels (kinds 0 to 29), ceasing parcels (15, under their names), unified land
    // uses (3, under their names), schemes of geodetic constructions (70, under their names),
    // members of multi-contour objects, kind-68 parts without a parent.
    OrderedCollection<std::shared_ptr<tavPolygon>> collPolygonsUch;
    OrderedCollection<std::shared_ptr<tavPolygon>> collPolygonsPrekr;
    OrderedCollection<std::shared_ptr<tavPolygon>> collPolygonsEZ;
    OrderedCollection<std::shared_ptr<tavPolygon>> collPolygonsShema;
    OrderedCollection<std::shared_ptr<tavPolygon>> collPolygonsMK;
    OrderedCollection<std::shared_ptr<tavPolygon>> collChastiProtocolFree;
    // 1-based positions in collPolygons, largest area first (element 0 is the first to draw);
    // valid only while collPolygons is unchanged.
    QList<qint32> arrDrawOrder;
    // The multi-contour objects, one per group in the order of their heads: the kind and the
    // designation of the head, which the contour menu lists under "Многоконтурный".
    struct MKGroup {
        qint32 kind = 0;
        QString NameMK;
    };
    QList<MKGroup> mkGroups;
    // The legend signs of the sheets (codes as texts, each once), filled by tavPolygon::AddPrintUZ.
    OrderedCollection<QString> collPrintUZ;

    // Document collections: the parcels of the document being prepared, by role, replaced by new
    // collections on every run of VedMP::CollectDocContours and never stored. A multi-contour
    // parcel stands in them as a wrapper contour made for that run (not a project contour).
    // Empty until the first run. blnObrSmeg: a formed parcel of the document has neighbours.
    std::shared_ptr<OrderedCollection<std::shared_ptr<tavPolygon>>> collPolygonsDoc = NewDocCollection();
    std::shared_ptr<OrderedCollection<std::shared_ptr<tavPolygon>>> collPolygonsObr = NewDocCollection();
    std::shared_ptr<OrderedCollection<std::shared_ptr<tavPolygon>>> collPolygonsUtochn = NewDocCollection();
    std::shared_ptr<OrderedCollection<std::shared_ptr<tavPolygon>>> collPolygonsUtochnApprox = NewDocCollection();
    std::shared_ptr<OrderedCollection<std::shared_ptr<tavPolygon>>> collPolygonsIzmen = NewDocCollection();
    std::shared_ptr<OrderedCollection<std::shared_ptr<tavPolygon>>> collPolygonsUtr = NewDocCollection();
    bool blnObrSmeg = false;
    static std::shared_ptr<OrderedCollection<std::shared_ptr<tavPolygon>>> NewDocCollection() {
        return std::make_shared<OrderedCollection<std::shared_ptr<tavPolygon>>>();
    }

    // ---- Object blocks of technical plans and complex works, rebuilt by Servis::BuildOKSColl.
    // collOKS is null until the first build. The blocks of the last build that are not listed
    // (no outer contour, or sorted out) stay alive in collOKSDropped, so that the contours
    // pointing at them keep their block. OKSENK is the single real-estate complex as a whole.
    std::shared_ptr<OrderedCollection<std::shared_ptr<tavOKS>>> collOKS;
    OrderedCollection<std::shared_ptr<tavOKS>> collOKSDropped;
    std::shared_ptr<tavOKS> OKSENK;
    // Complex works: the blocks not being formed whose first contour is refined approximately.
    OrderedCollection<std::shared_ptr<tavOKS>> collOKSApproximal;
    // Technical plan of a complex: the block of the first selected row of the contour list (1-based).
    qint32 SelectedOKS = 0;
    // Some block has sub-objects / a measured outer contour; set by builds, cleared by their owners.
    bool blnIsSubsInOKSs = false;
    bool blnIsCoordinatsInOKSs = false;
    // The first contour of some block carries a conclusion; cleared by every build.
    bool blnOKSConclusion = false;
    // The special-mark contours met by the build, and their points under contour "/" point name.
    OrderedCollection<std::shared_ptr<tavPolygon>> collMetki;
    OrderedCollection<std::shared_ptr<tavTochka>> collMetkiTochki;

    // The kind of drawing being produced, set by the drawing builders.
    quint8 bytDrawingKind = 0;
    // The drawing kind last chosen in the print dialog; 255 none yet.
    quint8 bytPrintCherteg = 255;
    // The drawing being made gets callout sheets (its scale is snapped up to the standard steps).
    bool blnVynoska = false;

    // Full path of the project file; empty for a new project; its name without ".tv3".
    QString strInitDir;
    QString strFileTitle;
    // Unsaved changes.
    bool boolSaveZapros = false;
    // The project dialog's undo and redo steps, kept between its openings; a new or opened
    // project starts with both empty.
    OrderedCollection<std::shared_ptr<tavUndo>> collUndoProject;
    OrderedCollection<std::shared_ptr<tavUndo>> collRedoProject;
};

Project& project();
// The region code of the open project's address, for the libraries below the model (a
// coordinate system without a region takes it); empty when the project has no address. The
// address record installs the reader when the first address is made.
QString ProjectAddressRegion();
void SetAddressRegionReader(QString (*reader)(const tavAddress&));
// Puts a new project in place of the open one and returns the old one.
std::unique_ptr<Project> SwapProject(std::unique_ptr<Project> next);

}  // namespace Servis
