#pragma once
// "Заменить координаты?": which coordinates a replacement of a project contour by the active
// contour replaces in a project with a coordinate zone. The caller sets strTitle (the question)
// and blnDelta (the point counts differ), shows it and reads Zone: -1 cancelled, 0 every zone,
// 1 to 10 that zone only.

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

class frmReplaceCoordZone : public QDialog {
    Q_OBJECT
public:
    explicit frmReplaceCoordZone(QWidget* parent = nullptr);

    QString strTitle;
    bool blnDelta = false;
    int Zone = -1;

    // Loads, shows modally (through the program's modal runner) and answers Zone.
    int Show();

    QLabel* Label7 = nullptr;
    QComboBox* cboCoordZone = nullptr;
    QLabel* lblDelta = nullptr;
    QPushButton* cmdPrinat = nullptr;
    QPushButton* cmdClose = nullptr;

    void Form_Load();
    void cboCoordZone_Click();
    void cmdPrinat_Click();
    void cmdClose_Click();
};
