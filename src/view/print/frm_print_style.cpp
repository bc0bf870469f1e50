#include "view/print/frm_print_style.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "common/error.h"
#include "common/project_state.h"
#include "controls/form_utils.h"
#include "controls/user_controls.h"
#include "model/print/print_setting.h"
#include "platform/ui.h"
#include "view/print/swatch.h"

namespace {

QSpinBox* HeightBox(QWidget* parent, const QString& name) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, 255);
    return box;
}

}  // namespace

frmPrintStyle::frmPrintStyle(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmPrintStyle"));
    setWindowTitle(QStringLiteral("Настройка стиля отображения объектов"));
    for (int k = 0; k < 3; ++k) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("picColor(%1)").arg(k));
        b->setFixedSize(48, 22);
        connect(b, &QPushButton::clicked, this, [this, k] { picColor_Click(k); });
        picColor << b;
    }
    auto* layout = new QVBoxLayout(this);

    auto* fill = new QGroupBox(QStringLiteral("Стиль заливки"), this);
    fill->setObjectName(QStringLiteral("fraFill"));
    auto* fg = new QGridLayout(fill);
    chkFill = new QCheckBox(QStringLiteral("Заливка"), fill);
    chkFill->setObjectName(QStringLiteral("chkFill"));
    fg->addWidget(chkFill, 0, 0, 1, 2);
    fg->addWidget(new QLabel(QStringLiteral("Цвет заливки"), fill), 1, 0);
    fg->addWidget(new QLabel(QStringLiteral("Интенсивность заливки"), fill), 1, 1);
    fg->addWidget(picColor[0], 2, 0);
    sliderFill = new QSlider(Qt::Horizontal, fill);
    sliderFill->setObjectName(QStringLiteral("sliderFill"));
    sliderFill->setRange(0, 100);
    sliderFill->setTickPosition(QSlider::TicksBelow);
    sliderFill->setTickInterval(10);
    sliderFill->setPageStep(10);
    sliderFill->setMinimumWidth(180);
    fg->addWidget(sliderFill, 2, 1);
    layout->addWidget(fill);

    auto group = [this, layout](const QString& title, const QString& name, QSpinBox*& height, QCheckBox*& back,
                                const QString& backName, QPushButton* swatch) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(name);
        auto* g = new QGridLayout(box);
        g->addWidget(new QLabel(QStringLiteral("Размер шрифта"), box), 0, 0);
        height = HeightBox(box, name == QStringLiteral("fraTochki") ? QStringLiteral("txtFontHeightTochki")
                                                                       : QStringLiteral("txtFontHeightObozn"));
        g->addWidget(height, 1, 0);
        back = new QCheckBox(QStringLiteral("Фон шрифта"), box);
        back->setObjectName(backName);
        g->addWidget(back, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("Цвет фона"), box), 0, 2);
        g->addWidget(swatch, 1, 2);
        layout->addWidget(box);
    };
    group(QStringLiteral("Стиль обозначения точек"), QStringLiteral("fraTochki"), txtFontHeightTochki,
          chkFontFillTochki, QStringLiteral("chkFontFillTochki"), picColor[2]);
    group(QStringLiteral("Стиль обозначения контура"), QStringLiteral("fraObozn"), txtFontHeightObozn,
          chkFontFillObozn, QStringLiteral("chkFontFillObozn"), picColor[1]);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdPrinat = new QPushButton(QStringLiteral("OK"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdClose = new QPushButton(QStringLiteral("Отмена"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(cmdPrinat);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(sliderFill, &QSlider::valueChanged, this, [this] { sliderFill_Change(); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmPrintStyle::Form_Load() {
    try {
        Servis::ScaleForm(this, true);
        auto& setting = Servis::project().objPrintSetting;
        if (!setting) setting = std::make_shared<tavPrintSetting>();
        objStyle = Index == 0 ? setting->StyleMain : setting->StyleEtc;
        setWindowTitle(QStringLiteral("Стиль ") + (Index == 0 ? QStringLiteral("основных") : QStringLiteral("прочих")) +
                       QStringLiteral(" контуров"));
        const tavPrintStyle& st = *objStyle;
        chkFill->setChecked(st.CheckKontursFill() != 0);
        chkFontFillTochki->setChecked(st.CheckFontFillTochki() != 0);
        chkFontFillObozn->setChecked(st.CheckFontFillObozn() != 0);
        PaintColor(0, st.ColorFill);
        PaintColor(1, st.ColorFontFillObozn);
        PaintColor(2, st.ColorFontFillTochki);
        txtFontHeightTochki->setValue(st.FontHeightTochki);
        txtFontHeightObozn->setValue(st.FontHeightObozn);
        bytTransparencyFill = st.TransparencyFill;
        sliderFill->setValue(static_cast<int>(std::nearbyint(st.TransparencyFill / 2.55)));
    } catch (const AppError& e) {
        platform::MsgBox(e.description(), platform::vbOKOnly);
    }
}

void frmPrintStyle::PaintColor(int index, qint32 colour) {
    colors_[index] = colour;
    PrintWindows::PaintSwatch(picColor[index], colour);
}

void frmPrintStyle::sliderFill_Change() {
    try {
        bytTransparencyFill = Servis::SliderAlpha(sliderFill);
    } catch (const AppError& e) {
        platform::MsgBox(QStringLiteral("Transparent ") + e.description(), platform::vbOKOnly);
    }
}

void frmPrintStyle::picColor_Click(int index) {
    try {
        UserControls dlg;
        dlg.CancelError = true;
        if (const std::optional<qint32> chosen = dlg.ShowColor(colors_[index])) PaintColor(index, *chosen);
    } catch (const AppError& e) {
        if (e.number() != 32755) Servis::ShowError(e);
    }
}

void frmPrintStyle::cmdPrinat_Click() {
    if (!objStyle) return;
    tavPrintStyle& st = *objStyle;
    st.IsKontursFill = chkFill->isChecked();
    st.ColorFill = colors_[0];
    st.TransparencyFill = bytTransparencyFill;
    st.FontHeightObozn = static_cast<quint8>(txtFontHeightObozn->value());
    st.FontHeightTochki = static_cast<quint8>(txtFontHeightTochki->value());
    st.IsFontFillObozn = chkFontFillObozn->isChecked();
    st.ColorFontFillObozn = colors_[1];
    st.IsFontFillTochki = chkFontFillTochki->isChecked();
    st.ColorFontFillTochki = colors_[2];
    accept();
}

void frmPrintStyle::cmdClose_Click() { reject(); }
