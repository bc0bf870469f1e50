#pragma once
// "Прямое взаимодействие": the registry portal's exchange window. So far it holds what reaches
// the change list editor of the project's own plan: the button "Перечень изменений", shown while
// the plan concerns a registered object (a boundary plan of works on an existing object, a
// technical plan of an existing object other than an inspection act), and "Закрыть". The
// declarants, request kinds, sending and events of the portal come with the portal client.

#include <QDialog>

class QLabel;
class QPushButton;

class frmExchange : public QDialog {
    Q_OBJECT
public:
    explicit frmExchange(QWidget* parent = nullptr);
    ~frmExchange() override;

    // Loads the window, shows it modally and answers the result code.
    int Show();
    void Form_Load();

    // Whether the request carrying the project's own plan takes a change list: a boundary plan
    // with works on an existing object, a technical plan of an existing object that is not an
    // inspection act.
    static bool IsChangeListRequest();

    // The handlers, as the user's actions call them.
    void cmdGKUIS_Click();
    void cmdClose_Click();

    QLabel* lblRequest = nullptr;
    QPushButton *cmdGKUIS = nullptr, *cmdClose = nullptr;
};
