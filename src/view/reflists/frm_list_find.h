#pragma once
// The searchable pick list "Найти значение": a search box above a grid of texts with a check
// column. The caller fills strToFG (or arrToFG) and IsAddNew, shows the window modally and then
// reads lngFind, strFind, collFind, blnOk and strToFG2. Results are set anew on every load, so
// they belong to the last showing; strToFG and IsAddNew are reset when the window closes.

#include <QDialog>
#include <QString>
#include <QStringList>

#include "common/collection.h"

class QLineEdit;
class QPushButton;
class QToolButton;
class tavGrid;

class frmListFind : public QDialog {
    Q_OBJECT
public:
    explicit frmListFind(QWidget* parent = nullptr);
    ~frmListFind() override;

    // In: rows as text (one per line, lines by CR, text TAB mark), or, when it is empty, the
    // first column of arrToFG; IsAddNew leaves the texts editable and lets rows be added.
    QString strToFG;
    QStringList arrToFG;
    bool IsAddNew = false;
    // Out.
    bool blnOk = false;
    qint32 lngFind = 0;
    QString strFind;
    OrderedCollection<qint32> collFind;
    QString strToFG2;

    // Shows the window modally (through the program's modal runner) and answers its result.
    int Show();

    // The controls, for the tests.
    QLineEdit* txtFind = nullptr;
    QToolButton* cmdFindDel = nullptr;
    tavGrid* tavFGfind = nullptr;
    QPushButton* cmdPrinat = nullptr;
    QPushButton* cmdClose = nullptr;

    void txtFind_Change();
    void cmdFindDel_Click();
    void cmdPrinat_Click();
    void cmdClose_Click();

private:
    void Form_Load();
    void Form_Unload();
};
