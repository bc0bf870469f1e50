#pragma once
// "Параметры новых участков": the plot width along the chosen line, the plot length across it
// and the counts each way; OK lays the plots out from TochkaStart towards TochkaEnd as new
// formed parcels (one undo step "Разбивку новых участков") and sets blnOk. "Запомнить
// установленные значения" keeps width, length and the count across in section "Razbivka".

#include <QDialog>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class tavTochka;

class frmRazbivka : public QDialog {
    Q_OBJECT
public:
    explicit frmRazbivka(QWidget* parent = nullptr);

    std::shared_ptr<tavTochka> TochkaStart, TochkaEnd;
    bool blnOk = false;

    // The most plots one grid may hold.
    static constexpr qint64 kMaxPlots = 10000;

    int Show();
    void Form_Load();
    // False (the dialog stays open) when a value is refused.
    bool cmdOK_Click();
    void cmdCancel_Click();

    QLineEdit* txtShirina = nullptr;
    QLineEdit* txtDlina = nullptr;
    QLineEdit* txtCountShirina = nullptr;
    QLineEdit* txtCountDlina = nullptr;
    QCheckBox* chkMemory = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
