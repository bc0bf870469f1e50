#pragma once
// "Отчет в произвольной форме": the report's columns as grid rows (kind and title), the saved
// layouts, the chosen spreadsheet template and "Сформировать" (reports/free_report.h). The grid,
// the layouts and the template are read from the settings section "OtchetFree" when the window
// opens and written back when it closes.

#include <QDialog>
#include <QList>

#include "reports/free_report.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class tavGrid;

class frmOtchetFree : public QDialog {
    Q_OBJECT
public:
    explicit frmOtchetFree(QWidget* parent = nullptr);

    // Makes the window and shows it modally over the main window.
    static void ShowReport(QWidget* parent);

    void Form_Load();
    void Form_Unload();
    void cmdSave_Click();
    void cboTemplates_Click(int index);
    void cmdDelete_Click();
    void cmdTemplate_Click();
    void cmdTemplate_RightRelease();
    void cmdPrinat_Click();
    void SetTemplateFile(const QString& path);
    void FillTemplateList();
    QString TemplateFile() const { return templateFile_; }

    tavGrid* tavFG = nullptr;
    QComboBox* cboTemplates = nullptr;
    QLineEdit* txtSave = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdTemplate = nullptr;
    QPushButton* cmdPrinat = nullptr;
    QPushButton* cmdClose = nullptr;
    QList<reports::tavOtchetFree> collReports;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString templateFile_;  // the Tag of cmdTemplate
    bool unloaded_ = false;
};
