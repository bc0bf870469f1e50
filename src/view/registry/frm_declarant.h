#pragma once
// "Заявитель": the map-plan's applicant (the project's strDeclarant), edited in the customer
// frame fraClient with its documents and addresses; an empty applicant opens as a state or
// municipal body. "Загрузить..." takes the customer ticked in the regular-customers list
// (kind 39); OK writes the applicant's line into the project, Cancel changes nothing.

#include <QDialog>
#include <memory>

class ClientFrame;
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

    // The applicant being edited; the frame writes into it at once.
    std::shared_ptr<tavClient> objClient;

    ClientFrame* fraClient = nullptr;
    QPushButton *cmdLoad = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr;
};
