#pragma once
// "Сведения о согласованиях карты(плана) объекта землеустройства": the agreement entries of a
// map-plan in a record list, and below it the fields of the one selected entry: an organ with its
// representative (kind 0) or a letter (kind 1, edited in the document editor).
//
// The caller sets strCoordinationsCache (entry lines joined by the character 29), calls Show()
// and reads strCoordinationsCache back: OK rewrites it, Cancel and the close box leave it as the
// caller set it. A list text with an entry that does not read is reported once; the list then
// stays empty and OK disabled, so the caller's text can only come back unchanged.

#include <QDialog>
#include <QString>
#include <array>

#include "model/records/coordination.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace controls {
class RecordListFrame;
}

class frmCoordination : public QDialog {
    Q_OBJECT
public:
    explicit frmCoordination(QWidget* parent = nullptr);
    ~frmCoordination() override;

    QString strCoordinationsCache;
    bool blnOk = false;

    // Loads, shows modally and unloads; answers the result code.
    int Show();
    void Form_Load();
    void LoadCoordinationsToList(bool blnFromStr);

    void lstCoordinations_Click();
    void optCoordination_Click(int index);
    void cmdDocument_Click();
    void cmdPrinat_Click();
    void cmdClose_Click();

    const CoordinationList& Coordinations() const { return collCoordinations; }
    CoordinationPtr CurrentCoordination() const;
    int CheckedOption() const;

    controls::RecordListFrame* fraChanges = nullptr;
    QGroupBox* fraCoordination = nullptr;
    std::array<QRadioButton*, 2> optCoordination{};
    QLineEdit *txtName = nullptr, *txtFamilyName = nullptr, *txtFirstName = nullptr, *txtPatronymic = nullptr,
              *txtAppointment = nullptr, *txtUnvisible = nullptr;
    QPushButton *cmdDocument = nullptr, *cmdPrinat = nullptr, *cmdClose = nullptr;

private:
    void ShowCoordination();
    void EnableByKind();
    void SetControlEnabled(QWidget* control, bool enabled);
    void ShowDocumentCaption();
    void StoreField(QLineEdit* box);

    CoordinationList collCoordinations;
    bool blnShowing = false;
};
