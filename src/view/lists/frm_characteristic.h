#pragma once
// "Присвоение характеристик всем точкам выбранных контуров": gives every point of a set of contours
// one characteristic with one chosen value (mean square error, boundary mark, boundary part,
// method of determination, and in complex works the accuracy formula). The caller fills
// collKonturs and shows the window; it changes the points at once and stays open for further
// assignments until it is closed. The mark and boundary lists are edited in place through the
// reference-list editor and stored in Setting.xml, section "MZ".

#include <QDialog>
#include <QList>
#include <QStringList>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class tavPolygon;

class frmCharacteristic : public QDialog {
    Q_OBJECT
public:
    explicit frmCharacteristic(QWidget* parent = nullptr);

    // The contours whose points are changed.
    QList<std::shared_ptr<tavPolygon>> collKonturs;

    // Loads the lists and shows the window modally (through the program's modal runner).
    void Show();

    QLabel* Label1 = nullptr;
    QListWidget* lstCharacteristic = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lstValue = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdPrinat = nullptr;

    void Form_Load();
    // Places the controls at the interface factor.
    void Layout();
    void lstCharacteristic_Click();
    void lstValue_Click();
    void cmdPrinat_Click();
    void cmdFind_Click();

    // The values offered for characteristic k (the clipboard text appended where it applies).
    static QStringList ValuesOf(int k, const QString& clipboard);
};
