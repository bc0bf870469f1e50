#pragma once
// "Расчет погрешности определения площади": the figures of one floor of a technical plan's
// object in a table, with the floor's area, its mean square error and the formula for the
// documents (the rules are tavSkpTPfloor in model/skp_tp.h).
//
// The caller sets strSkpTp (the floor in the one-line form), calls Show() and, after Accepted,
// reads strSkpTp back; "Отмена" leaves it as the caller set it.

#include <QDialog>
#include <QList>
#include <QString>

#include "model/polygon/polygon.h"
#include "model/buildings/skp_tp.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class tavGrid2;
class tavText;

class frmSkpTP : public QDialog {
    Q_OBJECT
public:
    explicit frmSkpTP(QWidget* parent = nullptr);
    ~frmSkpTP() override;

    QString strSkpTp;

    // Loads the window, shows it modally and answers the result.
    int Show();

    void Form_Load();
    // 0: the contours of a drawing (the import window in its collecting mode, through the
    // opener slot importCAD); 1: the contours selected in the main window's contour list.
    void cmdImport_Click(int Index);
    // Appends the figures of the contours below the rows already in the table; nothing when
    // they give no figure.
    void ImportContours(const PolygonList& contours);
    // The table read into the floor, then the results shown. A line that does not convert keeps
    // the previous floor and results and says "Некорректное значение".
    void tavFGskp_Change();
    void ShowResults();
    void cmdPrinat_Click();

    const tavSkpTPfloor& Floor() const { return floor_; }

    QPushButton* cmdImportCAD = nullptr;   // cmdImport(0)
    QPushButton* cmdImportList = nullptr;  // cmdImport(1)
    tavGrid2* tavFGskp = nullptr;
    tavText* txtSKP = nullptr;
    tavText* txtArea = nullptr;
    QPlainTextEdit* txtFormula = nullptr;
    QPushButton* cmdPrinat = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    tavSkpTPfloor floor_;
};
