#pragma once
// The registration-tracking list (bytType 0: the projects under tracking, section
// "FindUchetAll") or the archive of XML exports (bytType 1, section "ArchiveProjects"), one row
// per entry. "Добавить текущий проект" puts the open project in; "Удалить" takes the selected rows
// out after a question. The window works on the program's list itself and writes it back to
// Setting.xml when it closes. Rows whose object changed since tracking began are shown in bold.

#include <QDialog>

class QPushButton;
class QTableWidget;

class frmFindUchet : public QDialog {
    Q_OBJECT
public:
    explicit frmFindUchet(QWidget* parent = nullptr);

    // 0 the tracking list, 1 the archive of exports; set before Show.
    quint8 bytType = 0;
    // Shows the window modally; the list is written back when it closes.
    void Show();

    // The column captions of the list shown.
    static QStringList Captions(quint8 type);

    // --- handlers
    void cmdAdd_Click();
    void cmdDelete_Click();

    // --- controls
    QTableWidget* fgFindUchet = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void Fill();
};
