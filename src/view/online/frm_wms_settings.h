#pragma once
// "Настройка геопорталов": the list of basemap sources and the fields of the chosen one. A
// source is a tile server (an address template with {S}, {Z}, {X}, {Y}) or a folder of
// georeferenced rasters. The dialog edits a copy of the program's list: OK writes the whole list
// to section "WMSsettings" of Setting.xml and makes it the program's; Cancel changes nothing.
// The toolbar's drop-down offers the first kMaxOffered sources.

#include <QDialog>
#include <QList>
#include <memory>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class tavWMSsetting;

class frmWMSsettings : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxOffered = 100;

    explicit frmWMSsettings(QWidget* parent = nullptr);
    ~frmWMSsettings() override;

    // Shows the dialog modally; true after OK.
    bool Show();
    bool blnOk = false;

    // The sources being edited.
    const QList<std::shared_ptr<tavWMSsetting>>& Sources() const { return sources_; }

    // --- handlers
    void lstWMS_Click();
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdMove_Click(int step);
    void cmdFolder_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // --- controls
    QListWidget* lstWMS = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDown = nullptr;
    QLineEdit* txtName = nullptr;
    QList<QRadioButton*> optType;  // optType(0) tile server, optType(1) raster folder
    QLineEdit* txtConnection = nullptr;
    QLineEdit* txtTileExt = nullptr;
    QLineEdit* txtZoomMax = nullptr;
    QCheckBox* chkEllipsoid = nullptr;
    QLineEdit* txtFileRaster = nullptr;
    QPushButton* cmdFolder = nullptr;
    QCheckBox* chkTransparent = nullptr;
    QCheckBox* chkCut = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    // The fields show the chosen source; the list its texts.
    void ShowSource();
    void FieldsToSource();
    void RefillList(int row);
    std::shared_ptr<tavWMSsetting> Current() const;

    QList<std::shared_ptr<tavWMSsetting>> sources_;
    bool filling_ = false;
};
