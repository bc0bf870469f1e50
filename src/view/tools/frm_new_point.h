#pragma once
// "Создать точку": one new point at the end of the active contour. In the coordinate mode
// (bytStatus 0) the fields hold X and Y; in the taped mode (1) a distance from Tochka2 and an
// angle clockwise from the direction Tochka2 -> Tochka1, and OK writes the placed point into
// Tochka4. The caller sets the public members, calls Show() and learns the outcome from the
// active contour's point count. The dialog records the undo step; the caller redraws the map.

#include <QDialog>
#include <QString>
#include <memory>

#include "common/collection.h"

class QLabel;
class QLineEdit;
class QPushButton;
class tavTochka;

class frmNewPoint : public QDialog {
    Q_OBJECT
public:
    explicit frmNewPoint(QWidget* parent = nullptr);

    double dblX = 0;
    double dblY = 0;
    quint8 bytStatus = 0;
    std::shared_ptr<tavTochka> Tochka1, Tochka2, Tochka4;

    // Loads the window, shows it modally and answers the result.
    int Show();
    void Form_Load();
    void Form_Activate();
    void cmdName_Click();
    // The checks, the undo step, the point; false (the dialog stays) when a check refuses.
    bool cmdOK_Click();
    void cmdCancel_Click();
    // The smallest free whole number above the name field's number (0 for a name that is not one).
    void SuggestName();

    QLabel* Label3 = nullptr;
    QLineEdit* txtName = nullptr;
    QPushButton* cmdName = nullptr;
    QLabel* lblX = nullptr;
    QLineEdit* txtX = nullptr;
    QLabel* lblY = nullptr;
    QLineEdit* txtY = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The project's point names, built at the first suggestion of a showing.
    std::shared_ptr<OrderedCollection<QString>> names_;
};
