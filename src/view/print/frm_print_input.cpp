#include "view/print/frm_print_input.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

#include "common/error.h"
#include "common/numbers.h"
#include "common/text.h"
#include "controls/form_utils.h"
#include "controls/user_controls.h"
#include "settings/setting_file.h"
#include "view/print/swatch.h"

namespace {

const QString kSection = QStringLiteral("PrintInput");
const QString kTextDefault = QStringLiteral("земли общего пользования");
// Twips of the window's design, at 15 a pixel.
constexpr int Px(int twips) { return twips / 15; }

// The program's texts break their lines with CR (stored as the character 166); the box with LF.
QString FromBox(const QString& text) { return QString(text).replace(u'\n', u'\r'); }
QString ToBox(const QString& text) {
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// Three, two and three lines of a paragraph flush left, centred or flush right.
QIcon AlignIcon(int align) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    const int widths[] = {12, 8, 12, 6};
    for (int k = 0; k < 4; ++k) {
        const int w = widths[k];
        const int x = align == 0 ? 2 : (align == 1 ? 8 - w / 2 : 14 - w);
        p.drawLine(x, 3 + 3 * k, x + w - 1, 3 + 3 * k);
    }
    return QIcon(pm);
}

QToolButton* Toggle(QWidget* parent, const QString& name, const QString& text, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setCheckable(true);
    b->setFixedSize(Px(396), Px(390));
    return b;
}

}  // namespace

frmPrintInput::frmPrintInput(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmPrintInput"));
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Px(36), Px(36), Px(36), 0);
    layout->setSpacing(Px(36));
    txtInput = new QPlainTextEdit(this);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    txtInput->setMinimumSize(Px(7104), Px(1704));
    layout->addWidget(txtInput, 1);

    picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    picButtons->setFixedHeight(Px(390));
    auto* strip = new QHBoxLayout(picButtons);
    strip->setContentsMargins(Px(36), 0, 0, 0);
    strip->setSpacing(0);
    cboFontSize = new QComboBox(picButtons);
    cboFontSize->setObjectName(QStringLiteral("cboFontSize"));
    cboFontSize->setEditable(true);
    cboFontSize->setToolTip(QStringLiteral("Высота шрифта"));
    cboFontSize->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36"});
    cboFontSize->setFixedWidth(Px(900));
    strip->addWidget(cboFontSize);
    strip->addSpacing(Px(24));

    const QString names[] = {QStringLiteral("Ж"), QStringLiteral("К"), QStringLiteral("Ч")};
    for (int k = 0; k < 3; ++k) {
        QToolButton* b = Toggle(picButtons, QStringLiteral("chkFont(%1)").arg(k), names[k], QString());
        QFont f = b->font();
        f.setBold(k == 0);
        f.setItalic(k == 1);
        f.setUnderline(k == 2);
        b->setFont(f);
        chkFont << b;
        strip->addWidget(b);
    }
    picColor = new QPushButton(picButtons);
    picColor->setObjectName(QStringLiteral("picColor"));
    picColor->setToolTip(QStringLiteral("Цвет текста"));
    picColor->setFixedSize(Px(396), Px(390));
    strip->addWidget(picColor);
    strip->addSpacing(Px(144));
    QToolButton* fill = Toggle(picButtons, QStringLiteral("chkFont(3)"), QStringLiteral("Ф"), QStringLiteral("Фон белого цвета"));
    fill->setStyleSheet(QStringLiteral("QToolButton { background-color: white; }"));
    chkFont << fill;
    strip->addWidget(fill);
    strip->addSpacing(Px(144));

    alignGroup = new QButtonGroup(this);
    const QString tips[] = {QStringLiteral("Выровнять текст по левому краю"), QStringLiteral("Выровнять текст по центру"),
                            QStringLiteral("Выровнять текст по правому краю")};
    for (int k = 0; k < 3; ++k) {
        QToolButton* b = Toggle(picButtons, QStringLiteral("optAlign(%1)").arg(k), QString(), tips[k]);
        b->setIcon(AlignIcon(k));
        alignGroup->addButton(b, k);
        optAlign << b;
        strip->addWidget(b);
    }
    strip->addSpacing(Px(216));
    cmdTools1 = new QToolButton(picButtons);
    cmdTools1->setObjectName(QStringLiteral("cmdTools(1)"));
    cmdTools1->setToolTip(QStringLiteral("Использовать текущий текст по-умолчанию"));
    cmdTools1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    cmdTools1->setFixedSize(Px(396), Px(390));
    strip->addWidget(cmdTools1);
    strip->addStretch(1);
    cmdPrinat = new QPushButton(QStringLiteral("OK"), picButtons);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdPrinat->setToolTip(QStringLiteral("Принять текст"));
    cmdPrinat->setFixedSize(Px(1032), Px(390));
    cmdPrinat->setAutoDefault(false);
    strip->addWidget(cmdPrinat);
    cmdClose = new QPushButton(QStringLiteral("Отмена"), picButtons);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setFixedSize(Px(1032), Px(390));
    cmdClose->setAutoDefault(false);
    strip->addWidget(cmdClose);
    layout->addWidget(picButtons);

    connect(txtInput, &QPlainTextEdit::textChanged, this,
            [this] { fields->strText = FromBox(txtInput->toPlainText()); });
    connect(picColor, &QPushButton::clicked, this, [this] { picColor_Click(); });
    connect(cmdTools1, &QToolButton::clicked, this, [this] { cmdTools_Click(1); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmPrintInput::Form_Load() {
    Servis::ScaleForm(this, true);
    move(QCursor::pos());
    Servis::PrintInputFields& f = *fields;
    try {
        if (f.strText.isEmpty())
            f.strText = Servis::DecodeCR(tavXML::GetSettingXML(kSection, QStringLiteral("TextDefault"), kTextDefault));
        txtInput->setPlainText(ToBox(f.strText));  // copies itself into strText
        txtInput->selectAll();
        cboFontSize->setEditText(f.intFontSize != 0
                                     ? QString::number(f.intFontSize)
                                     : Servis::DecodeCR(tavXML::GetSettingXML(kSection, QStringLiteral("SizeDefault"),
                                                                              QStringLiteral("0"))));
        if (QAbstractButton* b = alignGroup->button(f.bytAlign)) b->setChecked(true);
        chkFont[0]->setChecked(f.blnFontBold);
        chkFont[1]->setChecked(f.blnFontTilt);
        chkFont[2]->setChecked(f.blnFontUnd);
        chkFont[3]->setChecked(f.blnFontFill);
        PaintColor(f.lngColor);
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmPrintInput::PaintColor(qint32 colour) {
    color_ = colour;
    PrintWindows::PaintSwatch(picColor, colour);
}

qint16 frmPrintInput::FontSize() const {
    qint32 v = 0;
    if (Servis::IsLongText(cboFontSize->currentText(), v, true) && v <= std::numeric_limits<qint16>::max())
        return static_cast<qint16>(v);
    return 0;
}

void frmPrintInput::picColor_Click() {
    try {
        UserControls dlg;
        dlg.CancelError = true;
        if (const std::optional<qint32> chosen = dlg.ShowColor(color_)) PaintColor(*chosen);
    } catch (const AppError& e) {
        if (e.number() != 32755) Servis::ShowError(e);
    }
}

void frmPrintInput::cmdTools_Click(int index) {
    if (index != 1) return;
    tavXML::SaveSettingXML(kSection, QStringLiteral("TextDefault"), Servis::EncodeCR(fields->strText));
    tavXML::SaveSettingXML(kSection, QStringLiteral("SizeDefault"), QString::number(FontSize()));
}

void frmPrintInput::cmdPrinat_Click() {
    Servis::PrintInputFields& f = *fields;
    f.strText = FromBox(txtInput->toPlainText());
    f.intFontSize = FontSize();
    f.blnFontBold = chkFont[0]->isChecked();
    f.blnFontTilt = chkFont[1]->isChecked();
    f.blnFontUnd = chkFont[2]->isChecked();
    f.blnFontFill = chkFont[3]->isChecked();
    f.lngColor = color_;
    f.bytAlign = static_cast<quint8>(Servis::GetCheckedIndex({optAlign[0], optAlign[1], optAlign[2]}, 0));
    accepted_ = true;
    accept();
}

void frmPrintInput::cmdClose_Click() { reject(); }

void frmPrintInput::reject() {
    fields->strText.clear();
    QDialog::reject();
}

void frmPrintInput::closeEvent(QCloseEvent* event) {
    if (!accepted_) fields->strText.clear();
    QDialog::closeEvent(event);
}
