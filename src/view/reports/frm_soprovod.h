#pragma once
// "Сопроводительное письмо": the name of the registration office and the project's list of the
// documents of the boundary agreement for the cover letter; "Сформировать" writes the letter
// (Soprovod::MakeLetter) and closes the window. The window is made anew for each showing.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmSoprovod : public QDialog {
    Q_OBJECT
public:
    explicit frmSoprovod(QWidget* parent = nullptr);

    // Makes the window and shows it modally over the main window.
    static void ShowLetter(QWidget* parent);

    void Form_Load();
    void SetDocumentsCaption();
    void cmdDocuments_Click();
    void cmdPrinat_Click();
    void cmdClose_Click();

    QLabel* Label1 = nullptr;
    QPushButton* cmdDocuments = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* txtOKU = nullptr;
    QPushButton* cmdPrinat = nullptr;
    QPushButton* cmdClose = nullptr;
};
