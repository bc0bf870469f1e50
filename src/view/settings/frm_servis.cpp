#include "view/settings/frm_servis.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "cad/cad_session.h"
#include "common/error.h"
#include "common/formulas.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/setting_defaults.h"
#include "common/settings_globals.h"
#include "common/startup.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "controls/user_controls.h"
#include "model/records/pribor.h"
#include "online/rosreestr.h"
#include "platform/ui.h"
#include "reports/office/office_layer.h"
#include "reports/templates.h"
#include "settings/global/global_settings.h"
#include "view/reflists/frm_grid.h"
#include "view/settings/servis_table.h"
#include "view/settings/template_archive.h"

using servis_detail::ControlRow;
using servis_detail::Kind;

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

QColor ToColor(qint32 v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

// The frames that have a name of their own.
QString FrameName(const QString& caption) {
    static const QHash<QString, QString> names = {
        {QStringLiteral("Значение, м"), QStringLiteral("frmSKPvalue")},
        {QStringLiteral("Порядок точек при экспорте в XML"), QStringLiteral("fraClockWise")},
    };
    return names.value(caption);
}

// Tooltips of frames (by caption) and of the labels beside scroll bars (by the bar's name) that
// differ from their controls' own.
QString FrameTip(const QString& caption) {
    static const QHash<QString, QString> tips = {
        {QStringLiteral("Участки на отдельных листах:"),
         QStringLiteral("Создавать отдельный лист для каждого образуемого (уточняемого) участка в разделе \"Сведения об "
                        "образуемых (уточняемых) земельных участках и их частях\"")},
        {QStringLiteral("Порядок точек при экспорте в XML"),
         QStringLiteral("Порядок точек внешних контуров при экспорте в XML-файл межевого плана 04 версии")},
    };
    return tips.value(caption);
}
QString ScrollLabelTip(const QString& name) {
    static const QHash<QString, QString> tips = {
        {QStringLiteral("vsHeightKP"), QStringLiteral("Высота текста для номеров точек карты (плна) объекта землеустройства")},
        {QStringLiteral("vsHeightSetka"), QStringLiteral("Высота текстов для координатной сетки")},
    };
    return tips.value(name);
}

// The locked box beside a scroll bar: tenths as a number, or the whole value.
QString ScrollText(int scale, int v) { return scale == 10 ? Servis::NumText(v / 10.0) : QString::number(v); }
// The text beside a slider: a percentage, or the value over the scale.
QString SliderText(int scale, int v) {
    return scale == 1 ? QString::number(v) + u'%' : Servis::NumText(v / static_cast<double>(scale));
}

QStringList Items(const ControlRow& r) { return Q(r.items).split(u'|', Qt::SkipEmptyParts); }

// The five colour swatches: name, caption, working value.
struct Swatch {
    const char* name;
    const char* caption;
    qint32 frmServis::* value;
};
const Swatch kSwatches[] = {
    {"picColorLine", "Линии", &frmServis::lngLineColor},
    {"picColorCircle", "", &frmServis::lngVertexColor},
    {"picColorCircle2", "Активный", &frmServis::lngActiveVertexColor},
    {"picColorZalivka", "Заливка контуров", &frmServis::lngFillColor},
    {"picColorFon", "Фон", &frmServis::lngBackColor},
};

// A settings page that scrolls up and down only: as wide as its controls need (the dialog widens
// with it), as low as the screen leaves room for.
class PageScroll : public QScrollArea {
public:
    QSize minimumSizeHint() const override { return withPageWidth(QScrollArea::minimumSizeHint(), true); }
    QSize sizeHint() const override { return withPageWidth(QScrollArea::sizeHint(), false); }

private:
    QSize withPageWidth(QSize size, bool least) const {
        if (const QWidget* page = widget()) {
            const int width = least ? page->minimumSizeHint().width() : page->sizeHint().width();
            size.setWidth(width + verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
        }
        return size;
    }
};

}  // namespace

frmServis::frmServis(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmServis"));
    setWindowTitle(QStringLiteral("Настройки"));
    setModal(true);
}

frmServis::~frmServis() = default;

int frmServis::Show() {
    Form_Load();
    return controls::ShowModal(*this);
}

void frmServis::ShowSettings(QWidget* parent) {
    Servis::RunCommand([parent] {
        frmServis dlg(parent);
        dlg.Show();
    });
}

// ---- building ---------------------------------------------------------------------------------

void frmServis::buildPages() {
    auto* root = new QVBoxLayout(this);
    sstServis = new QTabWidget(this);
    sstServis->setObjectName(QStringLiteral("sstServis"));
    root->addWidget(sstServis, 1);
    // Each page scrolls on its own below the tab bar: on a low screen the tabs stay where they are
    // and only the page under them moves.
    const auto scrolled = [](QWidget* page) {
        auto* area = new PageScroll;
        area->setObjectName(QStringLiteral("scrollPage"));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidget(page);
        return area;
    };
    sstServis->addTab(scrolled(buildTable(0)), QStringLiteral("Текст.часть"));
    sstServis->addTab(scrolled(buildTable(1)), QStringLiteral("Граф.часть"));
    sstServis->addTab(scrolled(buildTemplates()), QStringLiteral("Шаблоны"));
    sstServis->addTab(scrolled(buildEngineers()), QStringLiteral("Кад.инженер"));
    sstServis->addTab(scrolled(buildTable(4)), QStringLiteral("XML"));
    sstServis->addTab(scrolled(buildTable(5)), QStringLiteral("Прочее"));

    auto* buttons = new QHBoxLayout;
    auto button = [&](QPushButton*& b, const char* name, const char* caption, const char* tip) {
        b = new QPushButton(Q(caption), this);
        b->setObjectName(Q(name));
        b->setToolTip(Q(tip));
        buttons->addWidget(b);
    };
    button(cmdDefault, "cmdDefault", "По умолчанию", "Сбросить настройки");
    buttons->addStretch(1);
    button(cmdOK, "cmdOK", "OK", "Принять изменения");
    button(cmdCancel, "cmdCancel", "Отмена", "Отменить изменения");
    root->addLayout(buttons);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmServis::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmServis::cmdCancel_Click);
    connect(cmdDefault, &QPushButton::clicked, this, &frmServis::cmdDefault_Click);
    connect(sstServis, &QTabWidget::currentChanged, this, [this] {
        if (!loading_) sstServis_Click();
    });
}

QWidget* frmServis::buildTable(int page) {
    auto* w = new QWidget;
    auto* cols = new QHBoxLayout(w);
    QVBoxLayout* column[2] = {new QVBoxLayout, new QVBoxLayout};
    cols->addLayout(column[0], 1);
    cols->addLayout(column[1], 1);
    QHash<QString, QVBoxLayout*> frames;
    auto place = [&](const ControlRow& r) -> QVBoxLayout* {
        const QString caption = Q(r.frame);
        if (caption.isEmpty()) return column[r.column];
        if (QVBoxLayout* l = frames.value(caption)) return l;
        auto* box = new QGroupBox(caption);
        box->setObjectName(FrameName(caption));
        box->setToolTip(FrameTip(caption));
        auto* l = new QVBoxLayout(box);
        column[r.column]->addWidget(box);
        frames.insert(caption, l);
        return l;
    };
    auto labelled = [&](QVBoxLayout* into, const ControlRow& r, QWidget* control, bool stretch = true) {
        auto* line = new QHBoxLayout;
        if (*r.caption) {
            auto* label = new QLabel(Q(r.caption));
            label->setToolTip(Q(r.tooltip));
            label->setWordWrap(true);
            line->addWidget(label, 1);
        }
        line->addWidget(control, stretch ? 1 : 0);
        into->addLayout(line);
    };
    for (const ControlRow& r : servis_detail::Controls()) {
        if (r.page != page) continue;
        QVBoxLayout* into = place(r);
        const QString name = Q(r.name);
        switch (r.kind) {
        case Kind::Check:
        case Kind::ByteCheck: {
            auto* c = new QCheckBox(Q(r.caption));
            c->setObjectName(name);
            c->setToolTip(Q(r.tooltip));
            into->addWidget(c);
            break;
        }
        case Kind::Option: {
            const QStringList captions = Q(r.caption).split(u'|');
            const QStringList tips = Q(r.tooltip).split(u'|');
            auto* group = new QButtonGroup(w);
            group->setObjectName(name);
            if (name == QStringLiteral("optAllDistGP")) into->addWidget(new QLabel(QStringLiteral("Стрелки от исходных пунктов до:")));
            for (int i = 0; i < captions.size(); ++i) {
                auto* o = new QRadioButton(captions[i]);
                o->setObjectName(name + u'(' + QString::number(i) + u')');
                o->setToolTip(tips.value(i));
                group->addButton(o, i);
                into->addWidget(o);
            }
            break;
        }
        case Kind::Scroll: {
            auto* line = new QHBoxLayout;
            auto* label = new QLabel(Q(r.caption));
            const QString labelTip = ScrollLabelTip(name);
            label->setToolTip(labelTip.isEmpty() ? Q(r.tooltip) : labelTip);
            auto* txt = new QLineEdit;
            txt->setObjectName(QStringLiteral("txt") + name.mid(2));
            txt->setReadOnly(true);
            txt->setToolTip(Q(r.tooltip));
            txt->setFixedWidth(48);
            auto* vs = new QScrollBar(Qt::Vertical);
            vs->setObjectName(name);
            vs->setRange(r.min, r.max);
            // The larger end at the top: the upper arrow raises the value.
            vs->setInvertedAppearance(true);
            vs->setInvertedControls(true);
            vs->setSingleStep(name == QStringLiteral("vsAbrisArrow") ? 5 : 1);
            vs->setPageStep(1);
            vs->setFixedHeight(30);
            const int scale = r.scale;
            connect(vs, &QScrollBar::valueChanged, txt, [txt, scale](int v) { txt->setText(ScrollText(scale, v)); });
            line->addWidget(label, 1);
            line->addWidget(txt);
            line->addWidget(vs);
            into->addLayout(line);
            break;
        }
        case Kind::ComboIndex:
        case Kind::ComboData:
        case Kind::ComboText: {
            auto* c = new QComboBox;
            c->setObjectName(name);
            c->setToolTip(Q(r.tooltip));
            if (r.kind == Kind::ComboText) {
                c->setEditable(true);
                c->setInsertPolicy(QComboBox::NoInsert);
                cboSKPformula = c;
            } else if (name == QStringLiteral("cboMetod")) {
                c->addItems(Servis::MetodList());
            } else {
                for (const QString& item : Items(r)) {
                    if (r.kind == Kind::ComboData) {
                        const qsizetype eq = item.lastIndexOf(u'=');
                        c->addItem(item.left(eq), item.mid(eq + 1).toInt());
                    } else {
                        c->addItem(item);
                    }
                }
            }
            if (r.kind == Kind::ComboText) {
                auto* line = new QHBoxLayout;
                line->addWidget(c, 1);
                cmdSKP = new QPushButton(QStringLiteral("..."));
                cmdSKP->setObjectName(QStringLiteral("cmdSKP"));
                cmdSKP->setFixedWidth(32);
                line->addWidget(cmdSKP);
                into->addLayout(line);
                connect(c, &QComboBox::activated, this, &frmServis::cboSKPformula_Click);
                connect(cmdSKP, &QPushButton::clicked, this, &frmServis::cmdSKP_Click);
            } else {
                labelled(into, r, c);
            }
            break;
        }
        case Kind::Text:
        case Kind::Double: {
            auto* t = new QLineEdit;
            t->setObjectName(name);
            t->setToolTip(Q(r.tooltip));
            if (name == QStringLiteral("txtSKPuch")) txtSKPuch = t;
            if (name == QStringLiteral("txtSKPchUch")) txtSKPchUch = t;
            labelled(into, r, t, r.kind == Kind::Text);
            break;
        }
        case Kind::NumBox: {
            auto* t = new tavText;
            t->setObjectName(name);
            t->setTextType(0);
            t->intOkrugl = static_cast<qint16>(r.scale);
            t->IsHideZero = true;
            t->setToolTip(Q(r.tooltip));
            t->setFixedWidth(90);
            labelled(into, r, t, false);
            break;
        }
        case Kind::Spin: {
            auto* s = new QSpinBox;
            s->setObjectName(name);
            s->setRange(r.min, r.max);
            s->setToolTip(Q(r.tooltip));
            labelled(into, r, s, false);
            break;
        }
        case Kind::Slider: {
            auto* line = new QHBoxLayout;
            auto* label = new QLabel(Q(r.caption));
            label->setToolTip(Q(r.tooltip));
            auto* s = new QSlider(Qt::Horizontal);
            s->setObjectName(name);
            s->setRange(r.min, r.max);
            s->setSingleStep(1);
            s->setPageStep(5);
            s->setToolTip(Q(r.tooltip));
            auto* value = new QLabel;
            value->setObjectName(QStringLiteral("lbl") + name);
            value->setMinimumWidth(36);
            const int scale = r.scale;
            connect(s, &QSlider::valueChanged, value, [value, scale](int v) { value->setText(SliderText(scale, v)); });
            line->addWidget(label, 1);
            line->addWidget(s, 1);
            line->addWidget(value);
            into->addLayout(line);
            break;
        }
        }
    }
    if (page == 5) {
        for (QGroupBox* box : w->findChildren<QGroupBox*>())
            if (box->title() == QStringLiteral("Цвета и шрифт в графическом окне")) buildColours(w, box);
    }
    if (page == 0) {
        if (auto* skp = w->findChild<QCheckBox*>(QStringLiteral("chkSKPIsNom")))
            connect(skp, &QCheckBox::toggled, this, [this] { applyDependentStates(); });
    }
    if (page == 5) {
        for (const char* n : {"chkDrawCircle", "chkOkruglCountMK2"})
            if (auto* c = w->findChild<QCheckBox*>(Q(n)))
                connect(c, &QCheckBox::toggled, this, [this] { applyDependentStates(); });
    }
    column[0]->addStretch(1);
    column[1]->addStretch(1);
    return w;
}

void frmServis::buildColours(QWidget* page, QGroupBox* frame) {
    auto* grid = new QGridLayout;
    int row = 0;
    for (const Swatch& s : kSwatches) {
        auto* b = new QPushButton(page);
        b->setObjectName(Q(s.name));
        b->setFixedSize(36, 18);
        b->setFlat(true);
        b->setAutoFillBackground(true);
        const QString name = Q(s.name);
        connect(b, &QPushButton::clicked, this, [this, name] { PickColor(name); });
        if (name == QStringLiteral("picColorCircle")) {
            // The vertex swatch sits beside the check box "Вершины".
            grid->addWidget(b, row, 1);
            ++row;
            continue;
        }
        QWidget* label;
        if (name == QStringLiteral("picColorZalivka")) {
            auto* c = new QCheckBox(Q(s.caption), page);
            c->setEnabled(false);
            c->setChecked(true);
            label = c;
        } else {
            label = new QLabel(Q(s.caption), page);
        }
        grid->addWidget(label, row, 0);
        grid->addWidget(b, row, 1);
        ++row;
    }
    if (auto* circle = page->findChild<QCheckBox*>(QStringLiteral("chkDrawCircle"))) {
        // The vertex row: the check box as its label.
        grid->addWidget(circle, 1, 0);
    }
    cmdFontTxt = new QPushButton(QStringLiteral("Шрифт текстов..."), page);
    cmdFontTxt->setObjectName(QStringLiteral("cmdFontTxt"));
    grid->addWidget(cmdFontTxt, row, 0, 1, 2);
    connect(cmdFontTxt, &QPushButton::clicked, this, &frmServis::cmdFontTxt_Click);
    static_cast<QVBoxLayout*>(frame->layout())->insertLayout(0, grid);
}

namespace {

// The drawing template of a CAD template button (empty for the office ones), with or without
// "Редактировать аннотативные шаблоны".
QString CadTemplate(int index, bool annotation) {
    const QString graphic = QStringLiteral("\\Templates\\Graphic");
    const QString annot = QStringLiteral("\\Templates\\Annotation");
    switch (index) {
    case 4: return QStringLiteral("\\Cherteg.dwt");
    case 6: return graphic + QStringLiteral("\\Abris.dwt");
    case 8: return graphic + QStringLiteral("\\ShemaGeo.dwt");
    case 9: return graphic + QStringLiteral("\\ShemaRasp.dwt");
    case 10: return QStringLiteral("\\PM.dwt");
    case 12: return (annotation ? annot : graphic) + QStringLiteral("\\ChertegMP.dwt");
    case 13: return graphic + QStringLiteral("\\ShemaRaspTP.dwt");
    case 14: return graphic + QStringLiteral("\\ShemaGeoTP.dwt");
    case 15: return (annotation ? annot : graphic) + QStringLiteral("\\ChertegTP.dwt");
    case 17: return annotation ? annot + QStringLiteral("\\ChertegKP.dwt") : QStringLiteral("\\KP.dwt");
    case 23: return QStringLiteral("\\ShemaKPT.dwt");
    case 25: return graphic + QStringLiteral("\\ChertegTPF.dwt");
    case 28: return annot + QStringLiteral("\\ChertegKKR.dwt");
    case 32: return annot + QStringLiteral("\\ChertegOG.dwt");
    case 35: return annot + QStringLiteral("\\ChertegKKR_NO.dwt");
    default: return {};
    }
}

// The spreadsheet template of an office template button (empty for the CAD ones).
QString SheetTemplate(int index) {
    const QString text = QStringLiteral("Templates/Text/");
    switch (index) {
    case 0: return QStringLiteral("Ved");
    case 1: return text + QStringLiteral("Agreement");
    case 2: return QStringLiteral("VedOG");
    case 5: return QStringLiteral("Uchetka");
    case 7: return text + QStringLiteral("MP");
    case 11: return QStringLiteral("PM");
    case 16: return text + QStringLiteral("TP");
    case 18: return QStringLiteral("KP");
    case 19: return QStringLiteral("Label");
    case 20: return text + QStringLiteral("Declaration");
    case 21: return text + QStringLiteral("IA");
    case 22: return QStringLiteral("ShemaKPT");
    case 24: return QStringLiteral("Protocol");
    case 26: return text + QStringLiteral("Letter");
    case 27: return text + QStringLiteral("KKR");
    case 29: return text + QStringLiteral("OG");
    case 30: return text + QStringLiteral("MessageErrors");
    case 31: return text + QStringLiteral("Notice");
    case 33: return text + QStringLiteral("NoticeAct");
    case 34: return text + QStringLiteral("KKR_NO");
    default: return {};
    }
}

}  // namespace

void frmServis::Ved_Click(int index) {
    if (platform::MsgBox(QStringLiteral("Все изменения внесенные в шаблон сохранятся и будут использоваться в документах, "
                                        "подготавливаемых программой.\r\nВсё равно продолжить?"),
                         platform::vbYesNo | platform::vbQuestion, QStringLiteral("Внимание!")) != platform::vbYes)
        return;
    const QString sheetTemplate = SheetTemplate(index);
    if (!sheetTemplate.isEmpty()) {
        // The user's copy in the viewer; the office layer tells its own failure.
        office::Sheet* sheet = nullptr;
        Servis::OfficeOpenWorkbook(sheet, 1, sheetTemplate, 1);
        return;
    }
    const auto* annotation = findChild<QCheckBox*>(QStringLiteral("chkTemplatesAnnotation"));
    try {
        cad::OpenTemplateForEditing(CadTemplate(index, annotation && annotation->isChecked()));
    } catch (const AppError& e) {
        platform::MsgBox(e.description(), platform::vbOKOnly);
    }
}

QWidget* frmServis::buildTemplates() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->addWidget(new QLabel(QStringLiteral("Настройка импорта из Credo")));
    tavFG = new tavGrid(w);
    tavFG->setObjectName(QStringLiteral("tavFG"));
    tavFG->setMinimumHeight(200);
    l->addWidget(tavFG, 1);
    auto* annotation = new QCheckBox(QStringLiteral("Редактировать аннотативные шаблоны"));
    annotation->setObjectName(QStringLiteral("chkTemplatesAnnotation"));
    annotation->setToolTip(QStringLiteral("При установке опции для редактирования будут открываться аннотативные шаблоны"));
    l->addWidget(annotation);
    // The template buttons open the user's copy of a drawing or spreadsheet template; a button
    // whose spreadsheet template is not there stays disabled.
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("SSTab1"));
    const char* const tabNames[] = {"Межевой план   ", "Тех. план   ", "Проект меж-ния   ", "Карта (План)   ", "ККР",
                                    "Прочее"};
    QList<QVBoxLayout*> tabLayouts;
    for (const char* t : tabNames) {
        auto* page = new QWidget;
        auto* pl = new QVBoxLayout(page);
        tabLayouts << pl;
        tabs->addTab(page, Q(t));
    }
    struct Ved {
        int index;
        const char* caption;
        int tab;
    };
    const Ved veds[] = {
        {0, "Ведомость вычисления площади", 5}, {1, "Согласие на обработку персональных данных", 5},
        {2, "Описание границ земельного участка", 5}, {4, "Чертеж", 5}, {5, "Геоданные (учетная карточка)", 5},
        {6, "Абрис", 0}, {7, "Текстовая часть", 0}, {8, "Схема геодезических построений", 0},
        {9, "Схема расположения земельных участков", 0}, {10, "Проектный план", 2}, {11, "Текстовая часть", 2},
        {12, "Чертеж", 0}, {13, "Схема расположения на земельном участке", 1}, {14, "Схема геодезических построений", 1},
        {15, "Чертеж контура", 1}, {16, "Текстовая часть", 1}, {17, "План границ. Карта (План)", 3},
        {18, "Текстовая часть. Карта (План)", 3}, {19, "Этикетка диска с XML", 5}, {20, "Декларация", 1},
        {21, "Акт обследования", 1}, {22, "Схема расположения на КПТ (текстовая часть)", 0},
        {23, "Схема на КПТ (графическая часть)", 0}, {24, "Протокол перераспределения", 5}, {25, "План этажа", 1},
        {26, "Сопроводительное письмо", 0}, {27, "Текстовая часть", 4}, {28, "Графическая часть", 4},
        {29, "Текстовая часть. Описание границ", 3}, {30, "Уведомление об ошибке в ЕГРН", 5},
        {31, "Уведомления о строительстве", 1}, {32, "План границ. Описание границ", 3},
        {33, "Уведомления о сносе", 1}, {34, "Текстовая часть\n(объекты без прав)", 4},
        {35, "Графическая  часть\n(объекты без прав)", 4},
    };
    for (const Ved& v : veds) {
        auto* b = new QPushButton(Q(v.caption));
        b->setObjectName(QStringLiteral("Ved(%1)").arg(v.index));
        const QString sheetTemplate = SheetTemplate(v.index);
        const bool usable = !CadTemplate(v.index, false).isEmpty() || !reports::TemplatePath(sheetTemplate).isEmpty();
        b->setEnabled(usable);
        if (!usable) b->setToolTip(QStringLiteral("Нет шаблона ") + sheetTemplate);
        connect(b, &QPushButton::clicked, this, [this, i = v.index] { Ved_Click(i); });
        tabLayouts[v.tab]->addWidget(b);
    }
    for (QVBoxLayout* pl : tabLayouts) pl->addStretch(1);
    l->addWidget(tabs);
    auto* line = new QHBoxLayout;
    const char* const templates[] = {"Сохранить резервную копию шаблонов...", "Восстановить резервную копию шаблонов...",
                                     "Восстановить шаблоны, загрузив с сервера"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(Q(templates[i]));
        b->setObjectName(QStringLiteral("cmdTemplate(%1)").arg(i));
        if (i == 2 && tavOffice::TemplatesArchiveUrl().isEmpty()) {
            b->setEnabled(false);
            b->setToolTip(online::MissingAddressTip(QString::fromLatin1(tavOffice::kTemplatesUrlKey)));
        }
        connect(b, &QPushButton::clicked, this, [b, i] { tavOffice::LoadTemplates(i, true, b); });
        line->addWidget(b);
    }
    l->addLayout(line);
    return w;
}

// ---- loading ----------------------------------------------------------------------------------

void frmServis::prepareCredo(const QString& text) {
    const double k = Servis::settings().koefInterface;
    tavFG->FormatString(QStringLiteral(
        "<Вид объекта|<Имя контура|<TipPod;Вид объекта|участок уточняемый|участок образуемый|участок измененный|"
        "участок прекращающий существование|участок смежный|внутр.контур|ЧЗУ существующий объект недв-ти|"
        "ЧЗУ образуемый объект недв-ти|ЧЗУ существующая (прочее)|ЧЗУ образуемая (прочее)|охранная зона|"
        "схема геодезических построений|линейный (прочее)|точечный"));
    // Header and fourteen kinds of six columns, whatever the text holds.
    tavFG->Clip(text);
    if (tavFG->Rows() < 15) tavFG->Rows(15);
    if (tavFG->Cols() < 6) tavFG->Cols(6);
    tavFG->Merge(0, 0, 3, 5, QStringLiteral("Код по классификатору Credo"));
    for (int c = 3; c <= 5; ++c) tavFG->FormatColumn(c, 1);
    tavFG->ColWidth(0, 3200);
    tavFG->ColWidth(1, 0);
    tavFG->ColWidth(2, 0);
    for (int c = 3; c <= 5; ++c) tavFG->ColWidth(c, static_cast<qint32>(850 * k));
    for (int r = 1; r <= 14 && r < tavFG->Rows(); ++r)
        tavFG->RowHeight(r, static_cast<qint16>(r == 11 || r == 13 || r == 14 ? 0 : std::lround(255 * k)));
    tavFG->NoAddNew();
    tavFG->NoResizing();
}

void frmServis::showRow(const ControlRow& r, const QVariant& value) {
    const QString name = Q(r.name);
    switch (r.kind) {
    case Kind::Check:
        Control<QCheckBox>(name)->setChecked(value.toBool());
        break;
    case Kind::ByteCheck:
        Control<QCheckBox>(name)->setChecked(value.toDouble() != 0);
        break;
    case Kind::Option: {
        auto* group = findChild<QButtonGroup*>(name);
        const int index = value.toInt();
        group->setExclusive(false);
        for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == index);
        group->setExclusive(true);
        break;
    }
    case Kind::Scroll: {
        auto* vs = Control<QScrollBar>(name);
        vs->setValue(value.toInt());
        Control<QLineEdit>(QStringLiteral("txt") + name.mid(2))->setText(ScrollText(r.scale, vs->value()));
        break;
    }
    case Kind::ComboIndex: {
        auto* c = Control<QComboBox>(name);
        const int index = value.toInt();
        c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
        break;
    }
    case Kind::ComboData: {
        auto* c = Control<QComboBox>(name);
        // The one format of the reports stands for any suite stored: its entry keeps the stored value.
        if (name == QStringLiteral("cboOffice") && c->count() == 1) c->setItemData(0, value.toInt());
        Servis::SelectComboByItemData(c, 0, value.toInt());
        break;
    }
    case Kind::ComboText:
        Control<QComboBox>(name)->setEditText(value.toString());
        break;
    case Kind::Text:
        Control<QLineEdit>(name)->setText(value.toString());
        break;
    case Kind::Double:
        Control<QLineEdit>(name)->setText(Servis::NumText(value.toDouble()));
        break;
    case Kind::NumBox:
        Control<tavText>(name)->setTextDouble(value.toDouble());
        break;
    case Kind::Spin:
        Control<QSpinBox>(name)->setValue(value.toInt());
        break;
    case Kind::Slider: {
        auto* s = Control<QSlider>(name);
        const int v = static_cast<int>(std::lround(value.toDouble() * r.scale));
        s->setValue(v);
        Control<QLabel>(QStringLiteral("lbl") + name)->setText(SliderText(r.scale, s->value()));
        break;
    }
    }
}

QVariant frmServis::readRow(const ControlRow& r) const {
    const QString name = Q(r.name);
    switch (r.kind) {
    case Kind::Check:
        return Control<QCheckBox>(name)->isChecked();
    case Kind::ByteCheck:
        return Control<QCheckBox>(name)->isChecked() ? 1.0 : 0.0;
    case Kind::Option: {
        const QList<QAbstractButton*> buttons = findChild<QButtonGroup*>(name)->buttons();
        return static_cast<double>(Servis::GetCheckedIndex(buttons));
    }
    case Kind::Scroll:
        return static_cast<double>(Control<QScrollBar>(name)->value());
    case Kind::ComboIndex:
        return static_cast<double>(Control<QComboBox>(name)->currentIndex());
    case Kind::ComboData:
        return static_cast<double>(Servis::GetComboItemData(Control<QComboBox>(name)));
    case Kind::ComboText:
        return Control<QComboBox>(name)->currentText();
    case Kind::Text:
        return Control<QLineEdit>(name)->text();
    case Kind::Double:
        return Servis::StrToDbl(Control<QLineEdit>(name)->text());
    case Kind::NumBox: {
        const double v = Servis::StrToDbl(Control<tavText>(name)->Text());
        return r.scale == 0 ? static_cast<double>(std::llround(v)) : v;
    }
    case Kind::Spin:
        return static_cast<double>(Control<QSpinBox>(name)->value());
    case Kind::Slider:
        return Control<QSlider>(name)->value() / static_cast<double>(r.scale);
    }
    return {};
}

void frmServis::paintSwatches() {
    for (const Swatch& s : kSwatches) {
        auto* b = Control<QPushButton>(Q(s.name));
        if (!b) continue;
        const QColor c = ToColor(this->*(s.value));
        b->setProperty("swatch", c);
        b->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(c.name()));
    }
}

QColor frmServis::SwatchColor(const QString& swatch) const {
    auto* b = Control<QPushButton>(swatch);
    return b ? b->property("swatch").value<QColor>() : QColor();
}

void frmServis::applyDependentStates() {
    if (auto* c = Control<QCheckBox>(QStringLiteral("chkDrawCircle"))) {
        for (const char* n : {"picColorCircle", "picColorCircle2"})
            if (auto* p = Control<QWidget>(Q(n))) p->setVisible(c->isChecked());
    }
    auto* dopusk = Control<QCheckBox>(QStringLiteral("chkOkruglDopuskMK"));
    if (auto* c = Control<QCheckBox>(QStringLiteral("chkOkruglCountMK2")); c && dopusk) dopusk->setEnabled(c->isChecked());
    if (auto* c = Control<QCheckBox>(QStringLiteral("chkSKPIsNom")); c && txtSKPuch && txtSKPchUch) {
        const bool enable = !c->isChecked();
        txtSKPuch->setEnabled(enable);
        txtSKPchUch->setEnabled(enable);
        if (auto* frame = Control<QGroupBox>(QStringLiteral("frmSKPvalue"))) frame->setEnabled(enable);
    }
    // The alternative start of AutoCAD runs a Windows program: not offered on this platform; its
    // setting is kept as it is.
    if (auto* c = Control<QCheckBox>(QStringLiteral("chkCadNoHardware"))) c->setVisible(false);
}

void frmServis::Form_Load() {
    loading_ = true;
    try {
        buildPages();
        resize(980, 700);
        Servis::ScaleForm(this);
        const SettingsGlobals& s = Servis::settings();
        prepareCredo(s.strKodCredo);
        UpdatePriborsCaption();
        lngLineColor = s.lngColorLine;
        lngVertexColor = s.lngColorCircle;
        lngActiveVertexColor = s.poleFillColor;
        lngBackColor = s.poleBackColor;
        lngFillColor = s.lngColorZalivka;
        paintSwatches();
        strFontName = s.poleFontName;
        intFontSize = s.poleFontSize;
        blnFontBold = s.poleFontBold;
        blnFontItalic = s.poleFontItalic;
        blnFontUnderline = s.poleFontUnderline;
        blnFontStrikethru = s.poleFontStrikethru;
        lngFontColor = s.poleForeColor;
        Servis::FillSKPFormulaCombo(cboSKPformula, false);
        for (const ControlRow& r : servis_detail::Controls()) showRow(r, r.get(s));
        applyDependentStates();
        // The engineers: the working copies, the slot in force and its card.
        ki = s.KI;
        bytCurrentKI = s.bytKI < Servis::kKISlots ? s.bytKI : 0;
        optKI[bytCurrentKI]->setChecked(true);
        ShowEngineerCard();
        for (int i = 0; i < Servis::kKISlots; ++i) UpdateEngineerCaption(i);
        sstServis->setCurrentIndex(Servis::startup().bytLastServisTab);
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
    loading_ = false;
    sstServis_Click();
}

void frmServis::sstServis_Click() {
    if (sstServis->currentIndex() != 3) return;
    try {
        SetCaptionDocument();
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    }
}

// ---- the buttons below the pages --------------------------------------------------------------

void frmServis::collect(SettingsGlobals& next) {
    for (const ControlRow& r : servis_detail::Controls()) {
        r.set(next, readRow(r));
        ++lngStep;
    }
    next.lngColorLine = lngLineColor;
    next.lngColorCircle = lngVertexColor;
    next.lngColorZalivka = lngFillColor;
    next.poleBackColor = lngBackColor;
    next.poleFillColor = lngActiveVertexColor;
    // The drawing font, set once.
    next.poleFontName = strFontName;
    next.poleFontSize = intFontSize;
    next.poleFontBold = blnFontBold;
    next.poleFontItalic = blnFontItalic;
    next.poleFontUnderline = blnFontUnderline;
    next.poleFontStrikethru = blnFontStrikethru;
    next.poleForeColor = lngFontColor;
    lngStep += 3;
    ReadEngineerCard();
    next.KI = ki;
    next.bytKI = bytCurrentKI;
    lngStep += Servis::kKIFields;
    next.strKodCredo = tavFG->Clip2(true);
    next.arrKodCredo = Servis::StringToArray2D(next.strKodCredo, QStringLiteral("\r"), QStringLiteral("\t"));
    ++lngStep;
}

void frmServis::cmdOK_Click() {
    lngStep = 0;
    try {
        // Every control is read into a copy first: a field that does not read stores nothing.
        SettingsGlobals next = Servis::settings();
        collect(next);
        Servis::settings() = std::move(next);
    } catch (const AppError& e) {
        if (e.number() == 13)
            platform::MsgBox(QStringLiteral("Введите число!"), platform::vbExclamation);
        else
            platform::MsgBox(QStringLiteral("Ошибка: %1_%2(%3)").arg(lngStep).arg(e.description()).arg(e.number()));
        return;
    }
    Servis::startup().bytLastServisTab = static_cast<quint8>(sstServis->currentIndex());
    Servis::SetAutoSaveTimer(false);
    if (blnDefaultsApplied) controls::mainWindow().SetModified(true);
    controls::mainWindow().Caption_Update();
    // The main window does not redraw when it becomes active again: the new colours, font and
    // transparency are drawn now.
    controls::mainWindow().Draw(false, false);
    // Written now too, not only at the program's end: a crash meanwhile loses nothing entered here.
    tavXML::SaveSettings();
    accept();
}

void frmServis::cmdCancel_Click() { reject(); }

void frmServis::cmdDefault_Click() {
    if (platform::MsgBox(QStringLiteral("Вернуть настройки по умолчанию"), platform::vbYesNo + platform::vbQuestion) !=
        platform::vbYes)
        return;
    try {
        for (const ControlRow& r : servis_detail::Controls())
            if (r.def.isValid()) showRow(r, r.def);
        cboSKPformula->setEditText(Servis::DefaultSKPformula2());
        lngLineColor = 0;
        lngVertexColor = 0;
        lngActiveVertexColor = 0x00FFFF;  // RGB(255, 255, 0)
        lngBackColor = 254 + 252 * 256 + 240 * 65536;
        lngFillColor = 0x0000FF;          // RGB(255, 0, 0)
        paintSwatches();
        strFontName = QStringLiteral("Calibri");
        intFontSize = 7;
        blnFontBold = blnFontItalic = blnFontUnderline = blnFontStrikethru = false;
        lngFontColor = 0;
        prepareCredo(Servis::DefaultKodCredo());
        applyDependentStates();
        blnDefaultsApplied = true;
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

// ---- pickers ----------------------------------------------------------------------------------

void frmServis::PickColor(const QString& swatch) {
    for (const Swatch& s : kSwatches) {
        if (Q(s.name) != swatch) continue;
        try {
            UserControls dlg;
            const std::optional<qint32> chosen = dlg.ShowColor(this->*(s.value));
            if (!chosen) return;
            this->*(s.value) = *chosen;
            paintSwatches();
        } catch (const AppError& e) {
            if (e.number() != 32755) Servis::ShowError(e);
        }
        return;
    }
}

void frmServis::cmdFontTxt_Click() {
    try {
        UserControls dlg;
        dlg.CancelError = true;
        dlg.FontName = strFontName;
        dlg.setFontSize(intFontSize);
        dlg.FontBold = blnFontBold;
        dlg.FontItalic = blnFontItalic;
        dlg.FontUnderline = blnFontUnderline;
        dlg.FontStrikeThru = blnFontStrikethru;
        dlg.FontColor = lngFontColor;
        dlg.ShowFont();
        strFontName = dlg.FontName;
        intFontSize = dlg.FontSize();
        blnFontBold = dlg.FontBold;
        blnFontItalic = dlg.FontItalic;
        blnFontUnderline = dlg.FontUnderline;
        blnFontStrikethru = dlg.FontStrikeThru;
        lngFontColor = dlg.FontColor;
    } catch (const AppError& e) {
        if (e.number() != 32755) Servis::ShowError(e);
    }
}

void frmServis::cboSKPformula_Click(int index) {
    try {
        const Array2D table = Servis::GetSKPFormulaTable();
        // The combo lists the table's rows that have a formula; find the picked one by its text.
        const QString picked = cboSKPformula->itemText(index);
        qsizetype row = -1;
        for (qsizetype r = 0; r < table.Rows() && index >= 0; ++r)
            if (table(r, 0) == picked) {
                row = r;
                break;
            }
        if (row < 0) return;
        if (txtSKPuch->text() != QStringLiteral("0") || txtSKPchUch->text() != QStringLiteral("0")) {
            if (platform::MsgBox(QStringLiteral("Заменить значения СКП?"), platform::vbYesNo + platform::vbQuestion) !=
                platform::vbYes)
                return;
        }
        const QString value = Servis::NumText(Servis::StrToDbl(table(row, 1)));
        txtSKPuch->setText(value);
        txtSKPchUch->setText(value);
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmServis::cmdSKP_Click() {
    try {
        Servis::refLists().bytGridKind = 34;
        frmGrid::Default().Show();
        Servis::FillSKPFormulaCombo(cboSKPformula, false);
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmServis::UpdatePriborsCaption() {
    // The button shows the list in force.
    const QString records = Servis::settings().strKIpribors;
    QString caption;
    try {
        caption = Servis::PriborsToList(records);
    } catch (const AppError&) {
        caption.clear();
    }
    if (caption.isEmpty())
        caption = records.isEmpty() ? QStringLiteral("Заполнить сведения о средствах измерений...")
                                    : QStringLiteral("Выбрать средства измерения по-умолчанию...");
    cmdPribors->setText(caption);
}

#include "moc_frm_servis.cpp"
