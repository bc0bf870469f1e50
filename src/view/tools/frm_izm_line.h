#pragma once
// "Изменение площади": finishes the shift tools of the map. The caller sets the mode (taken from
// the tool that is on), the travel directions, the proposed shift (or zone width) and the point
// number, calls Show(); the dialog shows the resulting area, applies a typed shift, or finds the
// shift for a typed required area, and on OK replaces the active contour by the working copy
// (undo step "Изменение площади активного контура") and redraws the map. Cancel changes nothing.

#include <QDialog>
#include <memory>

#include "model/rules/map_tools.h"

class QLineEdit;
class QPushButton;
class tavPolygon;

class frmIzmLine : public QDialog {
    Q_OBJECT
public:
    explicit frmIzmLine(QWidget* parent = nullptr);

    MapTools::ShiftMode Mode = MapTools::ShiftMode::Side;
    double dblDirrLine1 = 0;
    double dblDirrLine2 = 0;
    double dblRasstP = 0;
    qint32 lngPolAcI = 0;

    // Loads (a side that cannot be shifted is refused with a message and nothing opens), shows
    // modally, answers the result.
    int Show();
    // False when the loaded contour cannot take the shift (the refusal already shown).
    bool Form_Load();
    void cmdIzmLine_Click();
    void cmdTAV_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // The working copy and the shift last applied.
    const std::shared_ptr<tavPolygon>& PolNew() const { return PolNew_; }
    // The last search's rounds (for the tests of its cap).
    const MapTools::AreaSearch& LastSearch() const { return search_; }

    QLineEdit* txtRasst = nullptr;
    QPushButton* cmdIzmLine = nullptr;
    QLineEdit* txtTAV = nullptr;
    QPushButton* cmdTAV = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    MapTools::ShiftSpec Spec() const;
    // ApplyShift into the working copy; false (message shown, copy unchanged) when refused.
    bool ApplyShift(double d);

    std::shared_ptr<tavPolygon> PolOld_, PolNew_;
    MapTools::AreaSearch search_;
};
