#pragma once
// "Настройки импорта из CAD": turns the entities of a DXF drawing into contours (the loop is
// cad::CadImport). "Импорт" asks for the drawing; there is no CAD program to attach to, so the
// drawing is read from its file and its active layout stands for the open document.
//
// Two callers, told apart by Index before the window is shown modally: 0 adds the contours to the
// project (one undo step, the contour list, the map redrawn), 1 only collects them in
// polygonsImport, which the caller takes when blnOk.
//
// Settings: section "ImportCAD" is read on load and written only after an import that answered
// True; intACad and intAcadRasstMin are set from the window on "Импорт", whatever the outcome.

#include <QDialog>
#include <QList>
#include <QString>

#include "model/polygon/polygon.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QStackedLayout;

class frmImportCAD : public QDialog {
    Q_OBJECT
public:
    explicit frmImportCAD(QWidget* parent = nullptr);
    ~frmImportCAD() override;

    // ---- Public members
    quint8 Index = 0;
    bool blnOk = false;
    PolygonList polygonsImport;

    void Form_Load();
    void SetRunning(bool Running, bool CloseAfter);
    void SelectTypeByCode(qint32 Code);
    qint32 AreaKind() const;
    bool ImportFromCAD();
    void cmdPrinat_Click();
    void cmdClose_Click();
    void cmdStop_Click();
    void vsAcadRasstMin_Change();

    // The kinds offered for closed polylines: item text and code (the kind is code / 10).
    static const QList<QPair<QString, qint32>>& TypeItems();

    QFrame* fraMain = nullptr;
    QComboBox* cboACad = nullptr;
    QComboBox* cboType = nullptr;
    QLineEdit* txtAcadRasstMin = nullptr;
    QScrollBar* vsAcadRasstMin = nullptr;
    QCheckBox* chkSelectOnly = nullptr;
    QCheckBox* chkPointSep = nullptr;
    QCheckBox* chkOkrugl = nullptr;
    QCheckBox* chkTochkiN_E = nullptr;
    QCheckBox* chkAutoNum = nullptr;
    QCheckBox* chkClose = nullptr;
    QPushButton* cmdPrinat = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdStop = nullptr;
    QLabel* lblStatus = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void SaveSettings();
    QStackedLayout* stack_ = nullptr;
    bool running_ = false;
    // The file dialog was cancelled: nothing was tried, the window stays.
    bool cancelled_ = false;
};
