#pragma once
// "Настройка стиля отображения объектов": edits one of the two styles of the current print
// settings (the project's objPrintSetting) in place: Index 0 the main contours' ("Стиль
// основных контуров"), 1 the others' ("Стиль прочих контуров"). The fill flag, colour and
// opacity (a slider in per cent), the point labels' and the designations' font heights (0 to 255)
// and backgrounds. "OK" writes every field; "Отмена" leaves the style as it was.

#include <QDialog>
#include <QList>
#include <memory>

class QCheckBox;
class QPushButton;
class QSlider;
class QSpinBox;
class tavPrintStyle;

class frmPrintStyle : public QDialog {
public:
    explicit frmPrintStyle(QWidget* parent = nullptr);

    int Index = 0;

    void Form_Load();
    void sliderFill_Change();
    void picColor_Click(int index);
    void cmdPrinat_Click();
    void cmdClose_Click();
    // The opacity the slider stands for.
    quint8 TransparencyFill() const { return bytTransparencyFill; }

    QCheckBox* chkFill = nullptr;
    QSlider* sliderFill = nullptr;
    QSpinBox* txtFontHeightTochki = nullptr;
    QSpinBox* txtFontHeightObozn = nullptr;
    QCheckBox* chkFontFillTochki = nullptr;
    QCheckBox* chkFontFillObozn = nullptr;
    QList<QPushButton*> picColor;  // fill, designations' background, point labels' background
    QPushButton* cmdPrinat = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void PaintColor(int index, qint32 colour);
    std::shared_ptr<tavPrintStyle> objStyle;
    QList<qint32> colors_{0, 0, 0};
    quint8 bytTransparencyFill = 0;
};
