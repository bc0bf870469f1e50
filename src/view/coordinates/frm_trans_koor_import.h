#pragma once
// The import of transformation parameters: the engineer picks a region and one of its zones from
// a MapInfo coordinate-system list (the program's own list, or a projection file he chose) and
// the dialog hands that zone's parameter set back. The last chosen region and zone positions are
// remembered in section "TransKoor" ("cboRegion", "cboZone") and chosen again on the next
// opening, whichever list is read.
//
// The link to a page publishing the parameters of local systems is the setting "strMSKLink" of
// the same section; the link is hidden while it holds no web address.

#include <QDialog>
#include <QString>
#include <memory>

#include "geometry/coords/mapinfo_list.h"

class QComboBox;
class QLabel;
class QPushButton;
class tavWGSconvert;

class frmTransKoorImport : public QDialog {
    Q_OBJECT
public:
    explicit frmTransKoorImport(QWidget* parent = nullptr);
    ~frmTransKoorImport() override;

    // The list file to read; empty: the program's own list.
    QString strFile;
    // After OK the chosen zone's set (the list's own object); nullptr after Cancel or without a
    // chosen zone.
    std::shared_ptr<tavWGSconvert> objWGSconvert;

    // Loads the dialog, shows it modally and answers its result.
    int Show();

    // --- handlers ---------------------------------------------------------------------------
    void Form_Load();
    void LoadRegions();
    void cboRegion_Click();
    void cboZone_Click();
    void cmdPrinat_Click();
    void cmdClose_Click();
    void lblDownload_Click();

    // The page the link opens; empty when the setting holds no web address.
    static QString LinkAddress();

    // --- controls ----------------------------------------------------------------------------
    QComboBox* cboRegion = nullptr;
    QComboBox* cboZone = nullptr;
    QPushButton* cmdPrinat = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblDownload = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    tavCoordinatesConvert::MapInfoGroups groups_;
    std::shared_ptr<tavCoordinatesConvert::MapInfoGroup> group_;
    std::shared_ptr<tavWGSconvert> zone_;
    bool loading_ = false;
};
