// "Настройки чертежа" (see frm_cad.h): its controls, loading, handlers and the OK flow.

#include "view/cad/frm_cad.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "cad/drawings/document_drawing.h"
#include "cad/drawings/drawing_contours.h"
#include "cad/drawings/parcel_drawing.h"
#include "cad/tav_cad.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "online/download.h"
#include "online/pkk.h"
#include "platform/error.h"
#include "platform/ui.h"
#include "settings/global/settings_lists.h"
#include "settings/global/wms_setting.h"
#include "settings/setting_file.h"

namespace {

const QString kSection = QStringLiteral("StartCAD");

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

QString Setting(const char* key, const char* fallback) {
    return tavXML::GetSettingXML(kSection, QString::fromLatin1(key), QString::fromLatin1(fallback)).trimmed();
}

void Store(const char* key, const QString& value) { tavXML::SaveSettingXML(kSection, QString::fromLatin1(key), value); }

// A whole number of the text: 9 when it is empty, 13 when it is no whole number.
qint32 WholeNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) throw AppError(Err::OutOfRange, QStringLiteral("Введите значение"));
    qint32 value = 0;
    if (!Servis::IsLongText(t, value, true)) throw AppError(Err::TypeMismatch, QStringLiteral("Некорректное значение"));
    return value;
}

QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items, bool editable, const char* tip = nullptr) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    c->setEditable(editable);
    if (tip) c->setToolTip(QString::fromUtf8(tip));
    return c;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* text, const char* tip) {
    auto* c = new QCheckBox(QString::fromUtf8(text), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setToolTip(QString::fromUtf8(tip));
    return c;
}

QRadioButton* Option(QWidget* parent, const QString& name, const char* text, const char* tip = nullptr) {
    auto* o = new QRadioButton(QString::fromUtf8(text), parent);
    o->setObjectName(name);
    if (tip) o->setToolTip(QString::fromUtf8(tip));
    return o;
}

QGroupBox* Frame(QWidget* parent, const char* name, const char* caption) {
    auto* f = new QGroupBox(QString::fromUtf8(caption), parent);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

}  // namespace

frmCAD::frmCAD(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCAD"));
    setWindowTitle(QStringLiteral("Настройки чертежа"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);

    auto* top = new QGridLayout;
    cboACad = Combo(this, "cboACad",
                    // Every choice writes the same DXF drawing: the first says so, as the settings do.
                    {QStringLiteral("DXF (AutoCAD и совместимые)"), QStringLiteral("ZWCAD"), QStringLiteral("Bricscad"),
                     QStringLiteral("GStarCAD"), QStringLiteral("nanoCAD"), QStringLiteral("ZWCAD+")},
                    false, "Программа для создания чертежа");
    top->addWidget(new QLabel(QStringLiteral("Формировать в"), this), 0, 0);
    top->addWidget(cboACad, 0, 1, 1, 2);
    QStringList scales;
    for (const qint32 d : tavCAD::StandardScales()) scales << QString::number(d);
    cboMashtab = Combo(this, "cboMashtab", scales, true, "Масштаб чертежа");
    cboMashtab->setMaxVisibleItems(13);
    cmdMashtabSave = new QPushButton(QStringLiteral("\u2713"), this);
    cmdMashtabSave->setObjectName(QStringLiteral("cmdMashtabSave"));
    cmdMashtabSave->setToolTip(QStringLiteral("Запомнить как масштаб по-умолчанию"));
    cmdMashtabSave->setMaximumWidth(cmdMashtabSave->sizeHint().height() + 4);
    top->addWidget(new QLabel(QStringLiteral("Масштаб 1:"), this), 1, 0);
    top->addWidget(cboMashtab, 1, 1);
    top->addWidget(cmdMashtabSave, 1, 2);
    root->addLayout(top);

    fraCADCenter = Frame(this, "fraCADCenter", "Центрировать изображение:");
    auto* centre = new QVBoxLayout(fraCADCenter);
    optCADcenter[0] = Option(fraCADCenter, QStringLiteral("optCADcenter(0)"), "На выделенном контуре",
                             "Центр чертежа будет совпадать с центром контура, выделенного в списке");
    optCADcenter[1] = Option(fraCADCenter, QStringLiteral("optCADcenter(1)"), "С учетом всех контуров",
                             "Центр чертежа будет рассчитан с учётом всех контуров");
    centre->addWidget(optCADcenter[0]);
    centre->addWidget(optCADcenter[1]);
    root->addWidget(fraCADCenter);

    auto* other = Frame(this, "fraOther", "Прочие настройки");
    auto* otherLayout = new QVBoxLayout(other);
    chkACadExcel = Check(other, "chkACadExcel", "Добавлять таблицу геоданных",
                         "Добавлять таблицу геоданных в карту (план) описания границ и схему расположения границ");
    chkVynoska = Check(other, "chkVynoska", "Добавлять выносные листы",
                       "Автоматически добавлять выносные листы в чертеж (CAD-программа должна поддерживать аннотации)");
    chkCADinExist = Check(other, "chkCADinExist", "Запустить в открытом окне CAD-программы",
                          "Если опция установлена, программа будет искать открытое окно CAD-программы и добавит чертеж в него");
    // Drawings are files of our own: there is no running CAD program to add them to.
    chkCADinExist->setVisible(false);
    otherLayout->addWidget(chkACadExcel);
    otherLayout->addWidget(chkVynoska);
    otherLayout->addWidget(chkCADinExist);
    root->addWidget(other);

    fraWMS = Frame(this, "fraWMS", "Геопорталы");
    auto* wms = new QGridLayout(fraWMS);
    cboCADaddTiles = Combo(fraWMS, "cboCADaddTiles", {}, false, "Геопортал, данные которого будут добавлены в чертеж");
    chkCADaddPKK = Check(fraWMS, "chkCADaddPKK", "Добавлять публичную кадастровую карту",
                         "При установке опции на чертеж будет добавлена публичная кадастровая карта");
    chkToGray = Check(fraWMS, "chkToGray", "В оттенках серого",
                      "Преобразовать цвет участков, ОКС, кадастрового деления из цветного в оттенки серого");
    wms->addWidget(cboCADaddTiles, 0, 0, 1, 2);
    wms->addWidget(chkCADaddPKK, 1, 0);
    wms->addWidget(chkToGray, 1, 1);
    fraCADsize = Frame(fraWMS, "fraCADsize", "Размер добавляемой подложки");
    auto* size = new QGridLayout(fraCADsize);
    const QStringList sizes{QStringLiteral("150"), QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("400"),
                            QStringLiteral("500"), QStringLiteral("600"), QStringLiteral("800"), QStringLiteral("1000")};
    cboCADwidth = Combo(fraCADsize, "cboCADwidth", sizes, true);
    cboCADheight = Combo(fraCADsize, "cboCADheight", sizes, true);
    size->addWidget(new QLabel(QStringLiteral("Ширина (мм.)"), fraCADsize), 0, 0);
    size->addWidget(cboCADwidth, 0, 1);
    size->addWidget(new QLabel(QStringLiteral("Высота (мм.)"), fraCADsize), 1, 0);
    size->addWidget(cboCADheight, 1, 1);
    fraCADquality = Frame(fraWMS, "fraCADquality", "Качество добавляемой подложки");
    auto* quality = new QVBoxLayout(fraCADquality);
    optCADquality[0] = Option(fraCADquality, QStringLiteral("optCADquality(0)"), "Максимальное качество");
    optCADquality[1] = Option(fraCADquality, QStringLiteral("optCADquality(1)"), "Максимальная производительность");
    quality->addWidget(optCADquality[0]);
    quality->addWidget(optCADquality[1]);
    wms->addWidget(fraCADsize, 2, 0);
    wms->addWidget(fraCADquality, 2, 1);
    root->addWidget(fraWMS);

    // The status line wraps: an outcome naming the file and the points a sheet leaves out shows
    // whole, the window growing downwards to hold it, never wider.
    txtStatus = new QLabel(this);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setTextFormat(Qt::PlainText);
    txtStatus->setWordWrap(true);
    QSizePolicy statusPolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    statusPolicy.setHeightForWidth(true);
    txtStatus->setSizePolicy(statusPolicy);
    root->addWidget(txtStatus);
    // Carries the background of an enabled input control.
    txtUnvisible = new QLineEdit(this);
    txtUnvisible->setObjectName(QStringLiteral("txtUnvisible"));
    txtUnvisible->setVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("picButtons"));
    buttons->addStretch(1);
    cmdPrinat = new QPushButton(QStringLiteral("OK"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdPrinat->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("Отмена"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(cmdPrinat);
    buttons->addWidget(cmdClose);
    root->addLayout(buttons);

    objDownload = new tavDownload(this);
    objDownload->setObjectName(QStringLiteral("objDownload"));
    connect(objDownload, &tavDownload::Finished, this, &frmCAD::objDownload_Finished);
    connect(objDownload, &tavDownload::FinishedAll, this, &frmCAD::objDownload_FinishedAll);
    connect(cboACad, &QComboBox::currentIndexChanged, this, [this] { cboACad_Click(); });
    connect(chkCADaddPKK, &QCheckBox::clicked, this, [this] { chkCADaddPKK_Click(); });
    connect(cmdMashtabSave, &QPushButton::clicked, this, [this] { cmdMashtabSave_Click(); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

frmCAD::~frmCAD() = default;

void frmCAD::SetStatus(const QString& text) {
    // A path may break after each of its separators; the tooltip holds the text as it is.
    QString shown = text;
    shown.replace(u'/', QStringLiteral("/\u200B")).replace(u'\\', QStringLiteral("\\\u200B"));
    txtStatus->setText(shown);
    txtStatus->setToolTip(text);
    if (!isVisible() || !layout()) return;
    layout()->activate();
    const int h = layout()->totalHeightForWidth(width());
    if (h > height()) resize(width(), h);
}

void frmCAD::SetControlEnabled(QWidget* control, bool enabled) {
    if (!control) return;
    const QString name = control->objectName();
    bool input = true;
    for (const char* prefix : {"lbl", "fra", "cmd", "opt", "chk"})
        if (name.startsWith(QLatin1String(prefix))) input = false;
    if (input) {
        QPalette p = control->palette();
        p.setColor(QPalette::Base, (enabled ? txtUnvisible : static_cast<QWidget*>(this))->palette().color(
                                       enabled ? QPalette::Base : QPalette::Window));
        control->setPalette(p);
    }
    control->setEnabled(enabled);
}

void frmCAD::SetFrameEnabled(QWidget* frame, bool enabled) {
    if (!frame) return;
    frame->setEnabled(enabled);
    for (QWidget* w : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        SetControlEnabled(w, enabled);
        if (w->objectName().startsWith(QLatin1String("fra"))) SetFrameEnabled(w, enabled);
    }
}

void frmCAD::cboACad_Click() {
    const int k = cboACad->currentIndex();
    chkCADinExist->setEnabled(k == 0 || k == 1 || k == 3);
}

void frmCAD::chkCADaddPKK_Click() { SetControlEnabled(chkToGray, chkCADaddPKK->isChecked()); }

void frmCAD::Form_Load() {
    loaded_ = true;
    try {
        Servis::ScaleForm(this, true);
        cmdPrinat->setEnabled(true);
        const auto& s = Servis::settings();
        cboACad->setCurrentIndex(s.intACad >= 0 && s.intACad < cboACad->count() ? s.intACad : 0);
        cboACad_Click();
        const quint8 type = Servis::project().bytProjectType;
        const quint8 k = Index;
        SetFrameEnabled(fraWMS, false);
        if (type == 2 || type == 3 || ((type == 0 || type == 1 || type == 4) && (k == 2 || k == 6 || k == 20 || k == 40)))
            SetFrameEnabled(fraWMS, true);
        cboMashtab->setCurrentText(QString::number(tavCAD::DefaultScale(k, 500)));
        chkACadExcel->setChecked(s.blnACadExcel);
        if (k == 40) {
            optCADcenter[0]->setChecked(true);
            SetFrameEnabled(fraCADCenter, false);
        } else {
            optCADcenter[Setting("CADcenter", "1") == QStringLiteral("0") ? 0 : 1]->setChecked(true);
        }
        // A drawing that takes no callout sheets shows the box greyed with the stored choice; OK
        // gives it no callout sheets all the same.
        const bool callouts = TakesCallouts(type, k);
        chkVynoska->setChecked(Setting("CADvynoska", "0") == QStringLiteral("1"));
        chkCADinExist->setChecked(Setting("CADinExist", "1") == QStringLiteral("1"));
        chkVynoska->setEnabled(callouts);
        cboCADaddTiles->clear();
        cboCADaddTiles->addItem(QStringLiteral("[Не добавлять подложку из геопорталов]"));
        const auto& sources = tavXML::settingsLists().collWMSsettings;
        for (const auto& src : sources) cboCADaddTiles->addItem(src->NameToList());
        qint32 n = 0;
        if (Servis::IsLongText(Setting("CADaddTiles", "1"), n, true) && n >= 1 && n <= sources.Count() + 1)
            cboCADaddTiles->setCurrentIndex(n - 1);
        else
            cboCADaddTiles->setCurrentIndex(-1);
        chkCADaddPKK->setChecked(Setting("CADaddPKK", "0") == QStringLiteral("1"));
        chkCADaddPKK_Click();
        cboCADwidth->setCurrentText(Setting("CADwidth", "200"));
        cboCADheight->setCurrentText(Setting("CADheight", "200"));
        optCADquality[Setting("CADquality", "0") == QStringLiteral("1") ? 1 : 0]->setChecked(true);
        chkToGray->setChecked(Setting("chkToGray", "0") == QStringLiteral("1"));
    } catch (const AppError& e) {
        platform::MsgBox(QStringLiteral("Ошибка: ") + e.description() + u'(' + QString::number(e.number()) + u')');
    }
}

void frmCAD::showEvent(QShowEvent* event) {
    if (!loaded_) Form_Load();
    QDialog::showEvent(event);
}

void frmCAD::cmdMashtabSave_Click() {
    qint32 value = 0;
    if (!Servis::IsLongText(cboMashtab->currentText().trimmed(), value, true)) {
        platform::MsgBox(QStringLiteral("Масштаб может быть указан только целым числом"), platform::vbOKOnly,
                         QStringLiteral("Некорректное значение масштаба"));
        return;
    }
    try {
        tavCAD::SaveScale(value, Index, true);
    } catch (const AppError& e) {
        platform::MsgBox(QStringLiteral("Ошибка: ") + e.description() + u'(' + QString::number(e.number()) + u')');
    }
}

void frmCAD::ShowOkError(int number, const QString& description) {
    if (number == Err::OutOfRange) platform::MsgBox(QStringLiteral("Введите значение"), platform::vbExclamation);
    else if (number == Err::TypeMismatch) platform::MsgBox(QStringLiteral("Некорректное значение"), platform::vbExclamation);
    else platform::MsgBox(QStringLiteral("Ошибка: ") + description + u'(' + QString::number(number) + u')');
}

void frmCAD::cmdPrinat_Click() {
    try {
        OkFlow();
    } catch (const AppError& e) {
        ShowOkError(e.number(), e.description());
    }
}

void frmCAD::OkFlow() {
    cmdPrinat->setEnabled(false);
    SetStatus(QStringLiteral("Подготовка данных для формирования чертежа..."));
    auto& s = Servis::settings();
    auto& pr = Servis::project();
    auto& o = tavCAD::options();
    const quint8 type = pr.bytProjectType;
    const quint8 k = Index;
    s.intACad = qint16(cboACad->currentIndex());
    const qint32 scale = WholeNumber(cboMashtab->currentText());
    pr.blnVynoska = chkVynoska->isChecked() && TakesCallouts(type, k);
    tavCAD::SaveScale(scale, k, false);
    s.blnACadExcel = chkACadExcel->isChecked();
    if (k != 40) Store("CADcenter", optCADcenter[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    if (TakesCallouts(type, k)) Store("CADvynoska", Flag(chkVynoska->isChecked()));
    Store("CADinExist", Flag(chkCADinExist->isChecked()));
    o.blnCADinExist = chkCADinExist->isChecked();
    o.lngCADaddTiles = cboCADaddTiles->currentIndex() + 1;
    Store("CADaddTiles", QString::number(o.lngCADaddTiles));
    o.blnCADaddPKK = chkCADaddPKK->isChecked();
    Store("CADaddPKK", Flag(o.blnCADaddPKK));
    o.lngCADwidth = WholeNumber(cboCADwidth->currentText());
    Store("CADwidth", cboCADwidth->currentText());
    o.lngCADheight = WholeNumber(cboCADheight->currentText());
    Store("CADheight", cboCADheight->currentText());
    Store("CADquality", optCADquality[1]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    Store("chkToGray", Flag(chkToGray->isChecked()));
    o.strCADrasterFile.clear();
    if (k == 100) {
        // The boundary description's drawing gathers its own contours and says its own refusals; the
        // window closes whatever happened. What the drawing tells on its way (the file written, a
        // refusal) replaces the progress text here while its message boxes are up, and stays in the
        // main window's status line.
        SetStatus(QStringLiteral("Формирование чертежа..."));
        auto& sink = Servis::startup().StatusTextSink;
        const auto main = sink;
        sink = [this, main](const QString& text) {
            SetStatus(text);
            if (main) main(text);
        };
        ACad::ParcelDrawingResult r;
        {
            const auto back = qScopeGuard([&sink, &main] { sink = main; });
            r = ACad::MakeCherteg();
        }
        if (!r.fits.empty()) SayFits(r.fits, r.outcome);
        cmdPrinat->setEnabled(true);
        Unload();
        return;
    }
    if (type == 1 && k == 4) {
        tavCAD::CollectCADContours(k, IsENK, true);
        BuildDrawing();
        return;
    }
    SetStatus(QStringLiteral("Сортировка контуров для формирования чертежа..."));
    if (!tavCAD::CollectCADContours(k, IsENK, true)) {
        SetStatus(QStringLiteral("Данные для создания чертежа отсутствуют!"));
        return;
    }
    if (o.blnCADaddPKK || !IsRasterSource()) MakeBasemapImage(true, false);
    if (KindTakesBasemap() && Servis::startup().lngDownloadPending != 0 && objDownload->CurrentCount() > 0) {
        waiting_ = true;
        return;
    }
    BuildDrawing();
}

void frmCAD::BuildDrawing() {
    waiting_ = false;
    try {
        try {
            MakeBasemapImage(false, true);
        } catch (const AppError& e) {
            // The drawing is made without its basemap.
            tavCAD::options().strCADrasterFile.clear();
            const QString text = QStringLiteral("Подложка не сохранена: ") + e.description();
            if (const auto& sink = Servis::startup().StatusTextSink) sink(text);
            SetStatus(text);
        }
        SetStatus(QStringLiteral("Формирование чертежа..."));
        const ChertegMPcad::DrawingResult r = ChertegMPcad::MakeDrawing(Index);
        QString done = r.outcome;
        if (!r.remarks.isEmpty()) done += QStringLiteral(". ") + r.remarks.join(QStringLiteral("; "));
        SetStatus(done);
        if (const auto& sink = Servis::startup().StatusTextSink) sink(done);
        if (!r.fits.empty()) SayFits(r.fits, done);
        cmdPrinat->setEnabled(true);
        Unload();
    } catch (const AppError& e) {
        if (e.number() == Err::FileNotFound) {
            // No template: nothing was written; the user may choose again.
            SetStatus(e.description());
            platform::MsgBox(e.description(), platform::vbExclamation);
            cmdPrinat->setEnabled(true);
            return;
        }
        SetStatus(QStringLiteral("Ошибка: ") + e.description());
        ShowOkError(e.number(), e.description());
    }
}

bool frmCAD::TakesCallouts(quint8 type, quint8 kind) {
    return (kind == 0 && (type == 0 || type == 1)) || kind == 20 || kind == 40 || type == 3;
}

void frmCAD::SayFits(const std::vector<cad::SheetFit>& fits, const QString& outcome) {
    // Said once: the file, what its sheets leave out and a viewer not found, in one message.
    SetStatus(outcome);
    platform::MsgBox(outcome.endsWith(u'.') ? outcome : outcome + u'.', platform::vbExclamation | platform::vbOKOnly,
                     cad::AnyBlank(fits)      ? QStringLiteral("Чертёж не удался")
                     : cad::AnyLeftOut(fits) ? QStringLiteral("Чертёж не помещается на листе")
                                             : QStringLiteral("Рамка листа не найдена"));
}

void frmCAD::objDownload_Finished(const QString& file, qint32 errors) {
    SetStatus(QStringLiteral("Загружен файл: ") + file + QStringLiteral(". Попыток: ") + QString::number(errors + 1));
}

void frmCAD::objDownload_FinishedAll() {
    if (!waiting_) return;
    Servis::startup().lngDownloadPending = 0;
    SetStatus(QStringLiteral("Загрузка данных с геопорталов завершена"));
    BuildDrawing();
}

void frmCAD::Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    objPKK.reset();
    const bool had = waiting_ || objDownload->CurrentCount() > 0;
    objDownload->CancelAll();
    waiting_ = false;
    // The all-finished event that clears the shared flag does not come after a cancel.
    if (had && !(MainDownloads && MainDownloads() > 0)) Servis::startup().lngDownloadPending = 0;
    QDialog::reject();
}

void frmCAD::cmdClose_Click() { close(); }

void frmCAD::reject() { close(); }

void frmCAD::closeEvent(QCloseEvent* event) {
    event->accept();
    Unload();
}
