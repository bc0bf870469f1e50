// The print form's window: its controls, loading, activation, closing, the print buttons and the
// shortcut menu (frm_print.h). Composition, options, printer and legend live in frm_print_*.cpp.

#include "view/print/frm_print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSlider>
#include <QStatusBar>
#include <QVBoxLayout>

#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/registry_codes.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/picture_check_box.h"
#include "controls/preview/print_preview.h"
#include "geometry/step_values.h"
#include "model/documents/doc_contours.h"
#include "model/buildings/oks_blocks.h"
#include "model/point/point.h"
#include "model/polygon/polygons_sort.h"
#include "model/print/print_view.h"
#include "platform/error.h"
#include "platform/ui.h"
#include "print/print_view_sink.h"
#include "render/polapi.h"
#include "settings/global/settings_lists.h"
#include "settings/global/wms_setting.h"
#include "settings/setting_file.h"

PrintSheetZones& printSheetZones() {
    static PrintSheetZones z;
    return z;
}

namespace {

QCheckBox* ToolBox(QWidget* parent, int index, const QString& tip) {
    // The tools' pictures (icons/PrintTool<name>.svg); the number only where they are missing.
    static const char* const kPictures[] = {nullptr, "Move", "Text", "Rotate", "Shift", "Delete", "Border"};
    auto* b = new controls::PictureCheckBox(QStringLiteral("PrintTool") + QLatin1String(kPictures[index]),
                                            QString::number(index), parent);
    b->setObjectName(QStringLiteral("chkTools(%1)").arg(index));
    b->setToolTip(tip);
    return b;
}

// A list of long names in the narrow left column: the chosen one cut with "…" where the box
// ends (the open list is as wide as its longest name).
class NamesBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width() - 2);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

}  // namespace

frmPrint::frmPrint(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Печать"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    BuildControls();
    // The window has no default action: Enter in a box (the scale) leaves what it typed and
    // presses no button («⤢» would put the sheet back to its own scale).
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
}

frmPrint::~frmPrint() {
    if (loaded_ && !unloaded_) Form_Unload();
}

void frmPrint::BuildControls() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 0);
    auto* row = new QHBoxLayout();
    root->addLayout(row, 1);

    // ---- Left column: tools and content.
    auto* left = new QVBoxLayout();
    row->addLayout(left);
    fraTools = new QGroupBox(QStringLiteral("Инструменты"), this);
    fraTools->setObjectName(QStringLiteral("fraTools"));
    auto* tools = new QGridLayout(fraTools);
    chkTools.append(nullptr);
    const QStringList tips = {QStringLiteral("Переместить объект"), QStringLiteral("Добавить надпись"),
                              QStringLiteral("Повернуть надпись"), QStringLiteral("Сместить содержание вну "),
                              QStringLiteral("Удалить надпись"), QStringLiteral("Редактировать вид границы")};
    for (int i = 1; i <= 6; ++i) {
        QCheckBox* b = ToolBox(fraTools, i, tips[i - 1]);
        chkTools.append(b);
        tools->addWidget(b, (i - 1) / 3, (i - 1) % 3);
    }
    cmdTools = new QPushButton(QStringLiteral("⤢"), fraTools);
    cmdTools->setObjectName(QStringLiteral("cmdTools"));
    tools->addWidget(cmdTools, 0, 3, 2, 1);
    chkOnPage = new QCheckBox(QStringLiteral("Создать объект на листе"), fraTools);
    chkOnPage->setObjectName(QStringLiteral("chkOnPage"));
    tools->addWidget(chkOnPage, 2, 0, 1, 4);
    cboLineType = new QComboBox(fraTools);
    cboLineType->setObjectName(QStringLiteral("cboLineType"));
    tools->addWidget(cboLineType, 3, 0, 1, 4);
    left->addWidget(fraTools);

    fraContent = new QGroupBox(QStringLiteral("Состав изображения"), this);
    fraContent->setObjectName(QStringLiteral("fraContent"));
    auto* content = new QGridLayout(fraContent);
    int r = 0;
    cboCherteg = new NamesBox(fraContent);
    cboCherteg->setObjectName(QStringLiteral("cboCherteg"));
    cboCherteg->setMinimumWidth(220);
    cboCherteg->setMaximumWidth(260);
    content->addWidget(cboCherteg, r++, 0, 1, 2);
    Label3 = new QLabel(QStringLiteral("Масштаб 1:"), fraContent);
    Label3->setObjectName(QStringLiteral("Label3"));
    cboMashtab = new QComboBox(fraContent);
    cboMashtab->setObjectName(QStringLiteral("cboMashtab"));
    cboMashtab->setEditable(true);
    cboMashtab->setInsertPolicy(QComboBox::NoInsert);
    // What is typed is the scale: no completion to a listed value («2500» would become «25000»,
    // and Enter would take it).
    cboMashtab->setCompleter(nullptr);
    content->addWidget(Label3, r, 0);
    content->addWidget(cboMashtab, r++, 1);
    Label1 = new QLabel(QStringLiteral("Подложка"), fraContent);
    Label1->setObjectName(QStringLiteral("Label1"));
    content->addWidget(Label1, r++, 0, 1, 2);
    cboCADaddTiles = new NamesBox(fraContent);
    cboCADaddTiles->setObjectName(QStringLiteral("cboCADaddTiles"));
    cboCADaddTiles->setMaximumWidth(260);
    content->addWidget(cboCADaddTiles, r++, 0, 1, 2);
    chkPKK = new QCheckBox(QStringLiteral("ПКК"), fraContent);
    chkPKK->setObjectName(QStringLiteral("chkPKK"));
    chkToGray = new QCheckBox(QStringLiteral("В оттенках серого"), fraContent);
    chkToGray->setObjectName(QStringLiteral("chkToGray"));
    content->addWidget(chkPKK, r, 0);
    content->addWidget(chkToGray, r++, 1);
    tavSlider = new QSlider(Qt::Horizontal, fraContent);
    tavSlider->setObjectName(QStringLiteral("tavSlider"));
    tavSlider->setRange(0, 100);
    content->addWidget(tavSlider, r++, 0, 1, 2);
    chkDrawCircle = new QCheckBox(QStringLiteral("Точки"), fraContent);
    chkDrawCircle->setObjectName(QStringLiteral("chkDrawCircle"));
    content->addWidget(chkDrawCircle, r++, 0, 1, 2);
    chkTochkiName = new QCheckBox(QStringLiteral("Обозначения точек"), fraContent);
    chkTochkiName->setObjectName(QStringLiteral("chkTochkiName"));
    content->addWidget(chkTochkiName, r++, 0, 1, 2);
    chkTochkiAuto = new QCheckBox(QStringLiteral("Располагать точки автоматически"), fraContent);
    chkTochkiAuto->setObjectName(QStringLiteral("chkTochkiAuto"));
    content->addWidget(chkTochkiAuto, r++, 0, 1, 2);
    chkObozn = new QCheckBox(QStringLiteral("Обозначения контуров"), fraContent);
    chkObozn->setObjectName(QStringLiteral("chkObozn"));
    content->addWidget(chkObozn, r++, 0, 1, 2);
    const QStringList styles = {QStringLiteral("Стиль основных контуров..."), QStringLiteral("Стиль прочих контуров...")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(styles[i], fraContent);
        b->setObjectName(QStringLiteral("cmdStyle(%1)").arg(i));
        cmdStyle.append(b);
        content->addWidget(b, r++, 0, 1, 2);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdStyle_Click(i); });
    }
    cmdSaveSettings = new QPushButton(QStringLiteral("Сохранить настройки шаблона"), fraContent);
    cmdSaveSettings->setObjectName(QStringLiteral("cmdSaveSettings"));
    content->addWidget(cmdSaveSettings, r++, 0, 1, 2);
    left->addWidget(fraContent);
    left->addStretch(1);

    // ---- The sheet.
    tavPP = new PrintPreview(this);
    tavPP->setObjectName(QStringLiteral("tavPP"));
    tavPP->setMinimumSize(400, 300);
    row->addWidget(tavPP, 1);

    // ---- Right column: print settings.
    fraPrintSettings = new QGroupBox(QStringLiteral("Параметры печати"), this);
    fraPrintSettings->setObjectName(QStringLiteral("fraPrintSettings"));
    fraPrintSettings->setFixedWidth(230);
    auto* print = new QVBoxLayout(fraPrintSettings);
    const QStringList printCaptions = {QStringLiteral("Отправить на печать"), QStringLiteral("Настройка страницы..."),
                                       QStringLiteral("Настройка принтера...")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(printCaptions[i], fraPrintSettings);
        b->setObjectName(QStringLiteral("cmdPrint(%1)").arg(i));
        cmdPrint.append(b);
        print->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdPrint_Click(i); });
    }
    Frame2 = new QGroupBox(QStringLiteral("Ориентация"), fraPrintSettings);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    // One above the other: side by side the print column is too narrow for both captions.
    auto* orient = new QVBoxLayout(Frame2);
    optOrientation.append(nullptr);
    const QStringList orientCaptions = {QStringLiteral("Портретная"), QStringLiteral("Альбомная")};
    for (int i = 1; i <= 2; ++i) {
        auto* o = new QRadioButton(orientCaptions[i - 1], Frame2);
        o->setObjectName(QStringLiteral("optOrientation(%1)").arg(i));
        optOrientation.append(o);
        orient->addWidget(o);
        connect(o, &QRadioButton::clicked, this, [this, i] { optOrientation_Click(i); });
    }
    optOrientation[1]->setChecked(true);
    print->addWidget(Frame2);
    const auto labelled = [&](int index, const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, fraPrintSettings);
        l->setObjectName(QStringLiteral("Label2(%1)").arg(index));
        print->addWidget(l);
        print->addWidget(w);
    };
    cboPrinter = new QComboBox(fraPrintSettings);
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    labelled(5, QStringLiteral("Принтер"), cboPrinter);
    cboFormat = new QComboBox(fraPrintSettings);
    cboFormat->setObjectName(QStringLiteral("cboFormat"));
    const QList<std::pair<QString, int>> papers = {{QStringLiteral("A5"), 11}, {QStringLiteral("A4"), 9},
                                                   {QStringLiteral("A3"), 8},  {QStringLiteral("A2"), 66},
                                                   {QStringLiteral("A1"), 142}, {QStringLiteral("A0"), 141}};
    for (const auto& [name, code] : papers) cboFormat->addItem(name, code);
    labelled(0, QStringLiteral("Формат"), cboFormat);
    auto* quality = new QWidget(fraPrintSettings);
    auto* ql = new QHBoxLayout(quality);
    ql->setContentsMargins(0, 0, 0, 0);
    cboPrintQuality = new QComboBox(quality);
    cboPrintQuality->setObjectName(QStringLiteral("cboPrintQuality"));
    cboPrintQuality->addItem(QStringLiteral("Черновик"), -1);
    cboPrintQuality->addItem(QStringLiteral("Низкое"), -2);
    cboPrintQuality->addItem(QStringLiteral("Среднее"), -3);
    cboPrintQuality->addItem(QStringLiteral("Высокое"), -4);
    lblDPI = new QLabel(quality);
    lblDPI->setObjectName(QStringLiteral("lblDPI"));
    ql->addWidget(cboPrintQuality, 1);
    ql->addWidget(lblDPI);
    labelled(6, QStringLiteral("Качество"), quality);
    Frame4 = new QGroupBox(QStringLiteral("Поля (мм)"), fraPrintSettings);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* margins = new QGridLayout(Frame4);
    const QStringList marginCaptions = {QStringLiteral("Верхнее"), QStringLiteral("Левое"), QStringLiteral("Нижнее"),
                                        QStringLiteral("Правое")};
    for (int i = 0; i < 4; ++i) {
        auto* box = new QDoubleSpinBox(Frame4);
        box->setObjectName(QStringLiteral("txtMargin(%1)").arg(i));
        box->setDecimals(1);
        box->setRange(0, 1000);
        txtMargin.append(box);
        margins->addWidget(new QLabel(marginCaptions[i], Frame4), i, 0);
        margins->addWidget(box, i, 1);
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, i] { txtMargin_Change(i); });
    }
    cmdClearMargins = new QPushButton(QStringLiteral("Сброс"), Frame4);
    cmdClearMargins->setObjectName(QStringLiteral("cmdClearMargins"));
    margins->addWidget(cmdClearMargins, 4, 1);
    print->addWidget(Frame4);
    print->addStretch(1);
    row->addWidget(fraPrintSettings);

    txtUnvisible = new QLineEdit(QStringLiteral("TextUnvisible"), this);
    txtUnvisible->setObjectName(QStringLiteral("txtUnvisible"));
    txtUnvisible->hide();

    lblSheetFit = new QLabel(this);
    lblSheetFit->setObjectName(QStringLiteral("lblSheetFit"));
    lblSheetFit->setTextFormat(Qt::PlainText);
    lblSheetFit->setWordWrap(true);
    lblSheetFit->setStyleSheet(QStringLiteral("color: #b00000;"));
    lblSheetFit->hide();
    root->addWidget(lblSheetFit);

    StatusBarTAV = new QStatusBar(this);
    StatusBarTAV->setObjectName(QStringLiteral("StatusBarTAV"));
    statusPanel = new QLabel(StatusBarTAV);
    statusPanel->setObjectName(QStringLiteral("status"));
    StatusBarTAV->addWidget(statusPanel, 1);
    root->addWidget(StatusBarTAV);

    mnuTools = new QMenu(QStringLiteral("&mnuTools"), this);
    mnuTools->setObjectName(QStringLiteral("mnuTools"));
    QAction* shift = mnuTools->addAction(QStringLiteral("Смещение экрана"));
    shift->setObjectName(QStringLiteral("mnuShiftScreen"));
    shift->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    connect(shift, &QAction::triggered, this, &frmPrint::mnuShiftScreen_Click);
    const QList<std::pair<QString, QString>> others = {{QStringLiteral("&T_Текст"), QStringLiteral("Ctrl+T")},
                                                       {QStringLiteral("Поворот"), QStringLiteral("Ctrl+R")},
                                                       {QStringLiteral("Перемещение"), QStringLiteral("Ctrl+M")}};
    for (const auto& [caption, keys] : others) mnuTools->addAction(caption)->setShortcut(QKeySequence(keys));
    for (QAction* a : mnuTools->actions()) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }

    // ---- Sheet basemaps: the source list, "ПКК", grey and the form's downloader.
    BuildBasemaps();

    connect(chkDrawCircle, &QCheckBox::clicked, this, &frmPrint::chkDrawCircle_Click);
    connect(chkTochkiName, &QCheckBox::clicked, this, &frmPrint::chkTochkiName_Click);
    connect(chkTochkiAuto, &QCheckBox::clicked, this, &frmPrint::chkTochkiAuto_Click);
    connect(chkObozn, &QCheckBox::clicked, this, &frmPrint::chkObozn_Click);
    connect(cboCherteg, &QComboBox::activated, this, [this] { cboCherteg_Click(); });
    connect(cmdSaveSettings, &QPushButton::clicked, this, &frmPrint::cmdSaveSettings_Click);
    connect(tavSlider, &QSlider::valueChanged, this, &frmPrint::tavSlider_Change);
    connect(cboMashtab, &QComboBox::currentTextChanged, this, [this] { Mashtab(); });
    connect(cboPrinter, &QComboBox::activated, this, [this] { cboPrinter_Click(); });
    connect(cboFormat, &QComboBox::activated, this, [this] { cboFormat_Click(); });
    connect(cboPrintQuality, &QComboBox::activated, this, [this] { cboPrintQuality_Click(); });
    connect(cmdClearMargins, &QPushButton::clicked, this, &frmPrint::cmdClearMargins_Click);
    // The sheet's own stored values: no header or footer, whole-page zoom.
    tavPP->Document().ReadProperties(PrintPreviewDocument::PrintFormBag());
    tavPP->Document().setJobFactory(PrintSheet::printers().Jobs());
    connect(&tavPP->Document(), &PrintPreviewDocument::PagePrint, this, [this] { tavPP_PagePrint(); });
    // Sheet editing tools.
    BuildToolControls();
    resize(1100, 760);
}

void frmPrint::Report(const char* tag, const std::exception& e) {
    const auto* app = dynamic_cast<const AppError*>(&e);
    const QString description = app ? app->description() : QString::fromUtf8(e.what());
    platform::MsgBox(QString::fromLatin1(tag) + QStringLiteral(" ") + description, platform::vbOKOnly);
}

void frmPrint::Form_Load() {
    try {
        loaded_ = true;
        Servis::ScaleForm(this, true);
        blnLoading = true;
        auto& v = Servis::view();
        auto& g = Servis::settings();

        // Scale list: the preset steps, the one of the current view selected.
        cboMashtab->clear();
        int selected = -1;
        const auto steps = Zadachi::GetStepValues();
        for (size_t i = 0; i < steps.size(); ++i) {
            cboMashtab->addItem(Servis::NumText(steps[i] * 1000));
            if (steps[i] == v.ViewScale) selected = static_cast<int>(i);
        }
        cboMashtab->setCurrentIndex(selected);
        if (selected < 0) cboMashtab->setEditText(QString());
        Servis::SetComboDropDown(cboMashtab, static_cast<qint16>(steps.size()));

        // Basemap sources.
        cboCADaddTiles->clear();
        cboCADaddTiles->addItem(QStringLiteral("[Не добавлять подложку из геопорталов]"));
        const auto& sources = tavXML::settingsLists().collWMSsettings;
        for (const auto& s : sources) cboCADaddTiles->addItem(s ? s->Name : QString());
        cboCADaddTiles->setCurrentIndex(0);
        if (sources.Count() > 8)
            Servis::SetComboDropDown(cboCADaddTiles, static_cast<qint16>(std::min<qsizetype>(sources.Count(), 25)));

        // Boundary kinds of the boundary-kind tool.
        cboLineType->clear();
        for (const QString& item : Servis::GetGranTypeColl(true)) {
            const qsizetype semi = item.indexOf(u';');
            cboLineType->addItem(item.mid(semi + 1), item.mid(1, semi - 1).toInt());
        }
        Servis::SetComboIndex(cboLineType, 1);
        cboLineType->hide();
        chkOnPage->hide();

        // The preview control.
        auto& doc = tavPP->Document();
        doc.setNavBar(1);
        doc.setMarginFooter(0);
        doc.setMarginHeader(0.5);
        for (QDoubleSpinBox* box : txtMargin) {
            const QSignalBlocker b(box);
            box->setValue(10);
        }
        for (int i = 0; i < 4; ++i) txtMargin_Change(i);
        doc.setFontName(g.poleFontName);
        doc.setFontSize(g.poleFontSize);
        doc.setZoom(5);

        FillPrinters(QString(), true);
        cboPrintQuality->setCurrentIndex(cboPrintQuality->findText(QStringLiteral("Среднее")));

        // The main map's state.
        savedView_ = v;
        savedOboznOnScreen = g.blnOboznOnScreen;
        savedDrawCircle = g.blnDrawCircle;
        if (!tochkaCentr) tochkaCentr = std::make_shared<tavTochka>();

        // The project's collections brought up to date for drawing.
        Servis::PolygonsSort(true);
        VedMP::CollectDocContours(false);
        Servis::BuildOKSColl();

        // Drawing kinds of the project type.
        cboCherteg->clear();
        cboCherteg->addItem(QStringLiteral("Печать графического окна"), 255);
        const QString cr = QStringLiteral("\r");
        switch (Servis::project().bytProjectType) {
        case 0:
            cboCherteg->addItem(QStringLiteral("Чертеж земельных участков и их частей"), 0);
            cboCherteg->addItem(QStringLiteral("Схема геодезических построений"), 1);
            cboCherteg->addItem(QStringLiteral("Схема расположения земельных участков"), 2);
            break;
        case 1:
            cboCherteg->addItem(QStringLiteral("Чертеж контура объекта недвижимости (части объекта недвижимости)"), 0);
            cboCherteg->addItem(QStringLiteral("Схема геодезических построений"), 1);
            cboCherteg->addItem(QStringLiteral("Схема расположения объекта недвижимости (части объекта недвижимости) "
                                               "на земельном участке"),
                                2);
            break;
        case 2:
            cboCherteg->addItem(QStringLiteral("ПРОЕКТ МЕЖЕВАНИЯ ЗЕМЕЛЬНЫХ УЧАСТКОВ") + cr + QStringLiteral("Проектный план"),
                                3);
            break;
        case 3:
            if (Servis::IsOpisanieGranic())
                cboCherteg->addItem(QStringLiteral("План границ объекта"), 5);
            else
                cboCherteg->addItem(QStringLiteral("КАРТА (ПЛАН)") + cr + Servis::project().strNameKP + cr +
                                        QStringLiteral("(наименование объекта землеустройства)") + cr +
                                        QStringLiteral("План границ объекта землеустройства"),
                                    5);
            break;
        case 4:
            cboCherteg->addItem(QStringLiteral("Схема границ земельных участков"), 20);
            cboCherteg->addItem(QStringLiteral("Схема геодезических построений"), 21);
            cboCherteg->addItem(QStringLiteral("Схема границ земельного участка (без прав)"), 40);
            cboCherteg->addItem(QStringLiteral("Схема границ ОКС (без прав)"), 41);
            break;
        default: break;
        }
        // The kind chosen is whole in the box's tooltip and the window's caption.
        cboCherteg->setCurrentIndex(-1);
        blnLoading = false;
    } catch (const std::exception& e) {
        blnLoading = false;
        Report("Load", e);
    }
}

void frmPrint::Form_Activate() {
    QCoreApplication::processEvents();
    // Back from a dialog the form opened, which may have changed the project: gathered anew.
    sheetGathered_ = false;
    const int before = cboCherteg->currentIndex();
    Servis::SelectComboByItemData(cboCherteg, 0, Servis::project().bytPrintCherteg);
    // The selection's Click: a combo set by the program raises no activation of its own.
    if (cboCherteg->currentIndex() != before || !activated_) cboCherteg_Click();
    activated_ = true;
}

void frmPrint::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) Form_Activate();
}

void frmPrint::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Back from a dialog the form opened: the last kind is selected again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && activated_ && !blnLoading) Form_Activate();
}

void frmPrint::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    if (loaded_ && !unloaded_) Form_Unload();
}

void frmPrint::Form_Unload() {
    unloaded_ = true;
    try {
        tavXML::SaveSettingXML(QStringLiteral("Print"), QStringLiteral("bytTransparency"), QString::number(bytTransparency));
    } catch (const std::exception& e) {
        Report("Unload", e);
    }
    try {
        if (cboCherteg->currentIndex() >= 0)
            Servis::project().bytPrintCherteg = static_cast<quint8>(Servis::GetComboItemData(cboCherteg));
    } catch (const std::exception&) {
    }
    // The whole transform: reference, scale, extent, surface size and pixel factors.
    Servis::view() = savedView_;
    auto& g = Servis::settings();
    g.blnOboznOnScreen = savedOboznOnScreen;
    g.blnDrawCircle = savedDrawCircle;
    ClearSheetState();
    // ---- Sheet basemaps: the layer, the rasters and the virtual page released.
    ReleaseBasemaps();
}

void frmPrint::cmdPrint_Click(int index) {
    try {
        auto& doc = tavPP->Document();
        bool ok = false;
        if (index == 0) {
            if (doc.PageCount() == 0) platform::MsgBox(QStringLiteral("No document: using Printer Setup Dialog."));
            tavPP_PagePrint();
            ok = true;
        } else if (index == 1) {
            ok = PrintSheet::printers().DialogPrint(doc, 1);
        } else if (index == 2) {
            ok = PrintSheet::printers().DialogPrint(doc, 0);
        }
        if (!ok) return;
        if (index == 2) {
            // The printer's choice, kept while its papers are read again.
            const qint16 paper = doc.PaperSize();
            const qint16 o = doc.Orientation();
            blnLoading = true;
            const auto lower = qScopeGuard([&] { blnLoading = false; });
            LoadPapers();
            if (o >= 1 && o <= 2) optOrientation[o]->setChecked(true);
            const int i = cboFormat->findData(static_cast<int>(paper));
            Servis::SetComboIndex(cboFormat, i >= 0 ? i : 1);
            cboFormat_Click();
            optOrientation_Click(o >= 1 && o <= 2 ? o : 1);
        }
        if (index == 1 || index == 2) SetPageSize();
        CreateDoc(true, true);
    } catch (const std::exception& e) {
        blnLoading = false;
        Report("Print", e);
    }
}

void frmPrint::mnuShiftScreen_Click() { platform::MsgBox(QStringLiteral("Сместить экран")); }

void frmPrint::ShowStatus(const QString& text) { statusPanel->setText(text); }
