#pragma once
// The coordinate systems editor: the program's list of coordinate systems with their zones and
// each zone's 22 transformation parameters, edited on working copies (each system written to
// its settings element and read back into a new object). Nothing reaches the program's list or
// Setting.xml before OK, which saves the working list as the program's list and has the main
// window rebuild the project's system and zone objects.
//
// The caller sets strCS (a system's list text or bare name) and bytCZ (a zone number) and calls
// Show(); after it closes blnOk tells OK, and strCS and bytCZ name the chosen system and zone.
// A system or zone named on opening that the list lacks is added and its parameters are looked
// up silently in the MapInfo list of the program (LoadMSKauto).

#include <QDialog>
#include <QList>
#include <QString>
#include <memory>

#include "common/collection.h"
#include "geometry/coords/coord_system.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class tavText;
class tavPolygon;
using PolygonList = OrderedCollection<std::shared_ptr<tavPolygon>>;

class frmCoordSystems : public QDialog {
    Q_OBJECT
public:
    explicit frmCoordSystems(QWidget* parent = nullptr);
    ~frmCoordSystems() override;

    QString strCS;
    quint8 bytCZ = 0;
    bool blnOk = false;

    // Loads the dialog, shows it modally and answers its result.
    int Show();

    // The working list of this opening (the copies the dialog edits).
    const CoordSystemList& WorkList() const { return *collWork_; }
    std::shared_ptr<tavCoordSystem> CurrentSystem() const;
    std::shared_ptr<tavCoordZone> CurrentZone() const;
    // The current zone's transformation, created with its initial values when the zone has none.
    std::shared_ptr<tavWGSconvert> CurrentWGSconvert();

    // Shows the set's 22 values in the parameter boxes (none: the current transformation's)
    // without writing them back; without a current zone the boxes keep what they show.
    void LoadWGSconvertToFra(const std::shared_ptr<tavWGSconvert>& set = nullptr);
    // Stores the 22 boxes into the current transformation (a box that is not a number gives 0);
    // nothing while the dialog itself fills the boxes, unless told to write even then (a
    // lookup that shows a found set during loading stores it too).
    void SaveFraToWGSconvert(bool evenWhileFilling = false);

    // --- handlers ---------------------------------------------------------------------------
    void Form_Load();
    void Form_Unload();
    void lstCoordSystems_Click();
    void lstCoordZones_Click();
    void txtCoordSystemName_Change();
    void txtAdditionalInfo_Change();
    void cboRegionKod_Click();
    void cboCoordZoneNumber_Click();
    void txtCoordZoneID_Change();
    void cmdAdd_Click();
    void cmdAddZone_Click();
    void cmdDel_Click();
    void cmdDelZone_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdUpZone_Click();
    void cmdDownZone_Click();
    void cmd51794_Click();
    void lblAffin_Click();
    // The export of the selected systems as MapInfo projection text: Windows-1251 after the left
    // button, UTF-8 with a byte-order mark after any other.
    void ExportMapInfo(bool leftButton);
    void cmdPrinat_Click();
    void cmdClose_Click();
    // The preset lookup of the chosen region and zone in the MapInfo list; blnMsg tells when
    // nothing usable was found.
    void LoadMSKauto(bool blnMsg);
    // The fitting of the current zone against the public cadastral map: the central meridian,
    // false northing and easting and, when needed, the affine part, from the project's parcels
    // and the centres the map gives for them; stored after the user accepts the error figure.
    void cmdLoadMSKautoPKK_Click();
    // Gathers the pairs (map centre in degrees; the contour's centroid as Xold, Yold) of the
    // contours the map knows with a centre, and the centroids themselves; at most 51 pairs.
    void GetPKKpoints(const PolygonList& contours, tavPolygon& fit, tavPolygon& centroids);
    // Removes, pass after pass, the pairs whose map distances to the others disagree with the
    // local ones by more than 0.3 percent in half of the comparisons or more.
    static void RemoveBadPoints(tavPolygon& fit);
    void cmdLoadMSKfromFile_Click();
    void cmdLoadMSKfromSettings_Click();
    // Imports a set through the import dialog (an empty path: the program's own list) into the
    // current zone.
    void ImportWGSconvert(const QString& path);

    // The region code chosen in the region combo (empty when none is chosen); the current
    // system's own code when the combo has no rows (no regions dictionary installed).
    QString RegionCode() const;

    // --- controls ----------------------------------------------------------------------------
    QListWidget* lstCoordSystems = nullptr;
    QListWidget* lstCoordZones = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdDel = nullptr, *cmdUp = nullptr, *cmdDown = nullptr;
    QPushButton* cmdToMapInfo = nullptr;
    QPushButton *cmdAddZone = nullptr, *cmdDelZone = nullptr, *cmdUpZone = nullptr, *cmdDownZone = nullptr;
    QGroupBox* fraCoordSystem = nullptr;
    QLineEdit* txtCoordSystemName = nullptr;
    QComboBox* cboRegionKod = nullptr;
    QLineEdit* txtAdditionalInfo = nullptr;
    QGroupBox* fraCoordZone = nullptr;
    QComboBox* cboCoordZoneNumber = nullptr;
    QLineEdit* txtCoordZoneID = nullptr;
    QGroupBox* fraWGS = nullptr;
    tavText *txtaP = nullptr, *txtalP = nullptr, *txtaW = nullptr, *txtalW = nullptr;
    tavText *txtdX84 = nullptr, *txtdY84 = nullptr, *txtdZ84 = nullptr;
    tavText *txtwX = nullptr, *txtwY = nullptr, *txtwZ = nullptr, *txtms = nullptr;
    tavText *txtFN = nullptr, *txtFE = nullptr, *txtlat0 = nullptr, *txtlon0 = nullptr, *txtKo = nullptr;
    tavText *txta0 = nullptr, *txta1 = nullptr, *txta2 = nullptr, *txtb0 = nullptr, *txtb1 = nullptr,
            *txtb2 = nullptr;
    QList<QLabel*> lblAffin;
    QPushButton* cmd51794 = nullptr;
    QPushButton *cmdLoadMSKautoPKK = nullptr, *cmdLoadMSKauto = nullptr, *cmdLoadMSKfromFile = nullptr,
                *cmdLoadMSKfromSettings = nullptr;
    QPushButton *cmdPrinat = nullptr, *cmdClose = nullptr;

    // The 22 parameter boxes in the order of the transformation's fields.
    QList<tavText*> ParameterBoxes() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillLists();
    void InitTextBoxes();
    void EnableFrame(QWidget* frame, bool enabled);
    void SelectZoneNumber(int number);
    void ShowRegion(const QString& code);
    void RewriteSystemEntry();
    void RewriteZoneEntry();
    void SelectOnly(QListWidget* list, int row);
    // Moves the selected entries of the list (and the same items of the collection) one place.
    template <class Coll>
    void MoveSelected(QListWidget* list, Coll& items, int step);
    template <class Coll>
    bool DeleteSelected(QListWidget* list, Coll& items);
    static quint8 GetZoneNumber(const QString& entry);

    std::shared_ptr<CoordSystemList> collWork_ = std::make_shared<CoordSystemList>();
    bool blnFill_ = false;
    bool blnFirstFill_ = false;
    // Set while the dialog itself changes the lists' selection, so that the selection signals
    // leave the handling to the code that made the change.
    bool listBusy_ = false;
    bool loaded_ = false;
};
