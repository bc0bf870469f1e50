#pragma once
// "Преобразование координат": moves, turns, scales or re-fits every point of the project by one
// plane transformation. Thirteen named variants live in section "TransKoor" of Setting.xml, one
// attribute per value under the parameter's name followed by the variant's index ("Dx3",
// "Type3", "a10" is a1 of variant 0 and "A10" the angle of variant 10). Every edit of a box and
// every switch of the tab is written at once (each write is one atomic save of the file); the
// variant applied by OK is remembered under "memI-<mode>" (with all its values again when a store
// failed), the captions when the window closes. OK applies the values the boxes show: a file that
// cannot be written changes nothing of the conversion; its failure is told once, by OK or at the
// closing.
//
// Kinds (the tab's index): 0 shift by dX, dY; 1 rotation by the angle A (degrees, from north
// towards east) with scale M about the start point carried to the end point; 4 affine
// (X' = b1·X + b0·Y + b2, Y' = a1·X + a0·Y + a2), whose six coefficients can be fitted by least
// squares from pairs of points typed or loaded into the point table.
//
// OK fills the conversion's plane transformation (tavCoordinatesConvert::state().trans), loads
// the affine coefficients into the active transformation for kind 4, and has the main window
// convert every point of the project with code 10 (controls::MainWindow::mnuToolsConvert_Click).
// A never-entered scale is 1; OK of kind 1 refuses a scale of 0 or less, any kind a value that is
// not a finite number. A conversion the main window refuses (a point past the coordinates' range)
// leaves the window open and the variant unstored.
//
// The caller sets bytStatus (0) and calls Show().

#include <QDialog>
#include <QList>
#include <QString>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class tavGrid;
class tavText;
class tavWGSconvert;

class frmTransKoor : public QDialog {
    Q_OBJECT
public:
    explicit frmTransKoor(QWidget* parent = nullptr);
    ~frmTransKoor() override;

    static constexpr int kVariants = 13;

    // The mode: 0 is the one opener's; the tab and the kind are coupled only in mode 0.
    quint8 bytStatus = 0;
    // The variant applied by the last OK.
    qint16 intChoose = 0;

    // Loads the window, shows it modally and answers the result (Accepted after OK).
    int Show();

    // Puts a0 ... b2 of the set into the six affine boxes (each stored in the current variant);
    // nothing for null.
    void SetAffin(const std::shared_ptr<tavWGSconvert>& WGSconvert);

    // --- handlers ------------------------------------------------------------------------------
    void Form_Load();
    void optMem_Click(int Index);
    void optMem_DblClick(int Index);
    void sstTrans_Click();
    void cboAffin_Click(int Index);
    void cmdAffinOk_Click();
    void cmdPrinat_Click();
    void cmdClose_Click();
    // The index of the selected variant button, 0 when none is.
    int CurrentVariant() const;

    // --- controls --------------------------------------------------------------------------------
    QList<QPushButton*> optMem;  // optMem(0) to optMem(12)
    QTabWidget* sstTrans = nullptr;
    tavText* txtDx = nullptr;
    tavText* txtDy = nullptr;
    tavText* txtA = nullptr;
    tavText* txtM = nullptr;
    tavText* txtXstart = nullptr;
    tavText* txtYstart = nullptr;
    tavText* txtXend = nullptr;
    tavText* txtYend = nullptr;
    tavText* txta0 = nullptr;
    tavText* txta1 = nullptr;
    tavText* txta2 = nullptr;
    tavText* txtb0 = nullptr;
    tavText* txtb1 = nullptr;
    tavText* txtb2 = nullptr;
    QGroupBox* fraAffin = nullptr;
    QGroupBox* fraAffinCalc = nullptr;
    QList<QComboBox*> cboAffin;  // cboAffin(0) sources, cboAffin(1) targets
    tavGrid* tavFG = nullptr;
    QPushButton* cmdAffinOk = nullptr;
    QPushButton* cmdPrinat = nullptr;
    QPushButton* cmdClose = nullptr;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Every parameter box with the name of its stored key (the control's name without "txt").
    QList<tavText*> Boxes() const;
    void LoadVariant(int Index);
    // Writes one value of the section; a failure is kept for OK to tell.
    void Store(const QString& key, const QString& value);
    void StoreBox(tavText* box);
    // Writes the remembered variant, and after a failed store every value of the variant as the
    // boxes show it and its kind, in one save; a failure (this one or an earlier store's) is told (TellStoreFailure).
    bool StoreVariant(int Index);
    void StoreCaptions();

    // The kind OK applies: the variant's stored kind, or the tab chosen since.
    int kind_ = 0;
    // Tells the failed store kept, once a session of the window (OK, or the closing).
    void TellStoreFailure();

    // The first failed store not told yet.
    QString storeFailure_;
    bool storeFailureTold_ = false;

    // Set while the window fills its own boxes and tab, so that a variant outside the three
    // kinds does not get the shown tab stored.
    bool filling_ = false;
    bool captionsStored_ = false;
};
