#pragma once
// "Заявитель": the map-plan's applicant (the project's strDeclarant). The applicant's kind,
// names, position, INN, OGRN, SNILS, e-mail and telephone in the frame fraClient; an empty
// applicant opens as a state or municipal body. "Загрузить..." takes the customer ticked in the
// regular-customers list (kind 39); OK writes the applicant's line into the project, Cancel
// changes nothing.

#include <QDialog>
#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class tavClient;

class frmDeclarant : public QDialog {
    Q_OBJECT
public:
    explicit frmDeclarant(QWidget* parent = nullptr);
    ~frmDeclarant() override;

    // Loads the window and shows it modally; Accepted when OK wrote the applicant.
    int Show();
    void Form_Load();
    // Puts objClient into the frame.
    void LoadClient();

    void cmdLoad_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    std::shared_ptr<tavClient> objClient;

    QGroupBox* fraClient = nullptr;
    QComboBox* cboType = nullptr;
    QLineEdit *txtSurname = nullptr, *txtFirst = nullptr, *txtPatronymic = nullptr, *txtName = nullptr,
              *txtAppointment = nullptr, *txtINN = nullptr, *txtCode_OGRN = nullptr, *txtSNILS = nullptr,
              *txtEmail = nullptr, *txtTelephone = nullptr;
    QPushButton *cmdLoad = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr;

private:
    void StoreClient();
};
