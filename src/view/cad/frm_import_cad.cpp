// The window of the import from a drawing (see frm_import_cad.h).

#include "view/cad/frm_import_cad.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "cad/cad_import.h"
#include "cad/dxf/dxf_document.h"
#include "common/current_error.h"
#include "common/error.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/main_window.h"
#include "platform/ui.h"
#include "settings/setting_file.h"

namespace {

const QString kSection = QStringLiteral("ImportCAD");

QCheckBox* Check(QWidget* parent, const char* name, const char* text, const char* tip = nullptr) {
    auto* c = new QCheckBox(QString::fromUtf8(text), parent);
    c->setObjectName(QString::fromLatin1(name));
    if (tip) c->setToolTip(QString::fromUtf8(tip));
    return c;
}

QString Flag(const QCheckBox* c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

const QList<QPair<QString, qint32>>& frmImportCAD::TypeItems() {
    static const QList<QPair<QString, qint32>> items = {
        {QStringLiteral("участок уточняемый"), 0},  {QStringLiteral("участок образуемый"), 50},
        {QStringLiteral("участок измененный"), 100}, {QStringLiteral("участок (прочее)"), 200},
        {QStringLiteral("ОКС"), 350},                {QStringLiteral("ЧЗУ существующая"), 450},
        {QStringLiteral("ЧЗУ образуемая"), 500},     {QStringLiteral("часть (протокол)"), 680},
    };
    return items;
}

frmImportCAD::frmImportCAD(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmImportCAD"));
    setWindowTitle(QStringLiteral("Настройки импорта из CAD"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* root = new QVBoxLayout(this);
    // The settings and, in their place while importing, the stop button.
    stack_ = new QStackedLayout;
    fraMain = new QFrame(this);
    fraMain->setObjectName(QStringLiteral("fraMain"));
    auto* grid = new QGridLayout(fraMain);
    grid->setContentsMargins(0, 0, 0, 0);

    cboACad = new QComboBox(fraMain);
    cboACad->setObjectName(QStringLiteral("cboACad"));
    cboACad->addItems({QStringLiteral("DXF (AutoCAD и совместимые)"), QStringLiteral("ZWCAD"), QStringLiteral("Bricscad"),
                       QStringLiteral("GStarCAD"), QStringLiteral("nanoCAD"), QStringLiteral("ZWCAD+")});
    cboACad->setToolTip(QStringLiteral("Программа для создания чертежа"));
    grid->addWidget(new QLabel(QStringLiteral("Загружать из"), fraMain), 0, 0);
    grid->addWidget(cboACad, 0, 1, 1, 2);

    cboType = new QComboBox(fraMain);
    cboType->setObjectName(QStringLiteral("cboType"));
    for (const auto& [text, code] : TypeItems()) cboType->addItem(text, code);
    cboType->setToolTip(QStringLiteral("Тип, который будет присвоен площадным контурам после импорта"));
    grid->addWidget(new QLabel(QStringLiteral("Тип объектов"), fraMain), 1, 0);
    grid->addWidget(cboType, 1, 1, 1, 2);

    auto* lblRasst = new QLabel(QStringLiteral("Минимальное расстояние между точками (см)"), fraMain);
    lblRasst->setObjectName(QStringLiteral("lblAcadRasstMin"));
    lblRasst->setToolTip(QStringLiteral("При расстоянии между смежными точками контура меньше указанного, вторая точка не импортируется."));
    txtAcadRasstMin = new QLineEdit(fraMain);
    txtAcadRasstMin->setObjectName(QStringLiteral("txtAcadRasstMin"));
    txtAcadRasstMin->setReadOnly(true);
    txtAcadRasstMin->setMaximumWidth(50);
    txtAcadRasstMin->setToolTip(QStringLiteral("Минимальное горизонтальное проложение (в сантиметрах)"));
    vsAcadRasstMin = new QScrollBar(Qt::Vertical, fraMain);
    vsAcadRasstMin->setObjectName(QStringLiteral("vsAcadRasstMin"));
    vsAcadRasstMin->setRange(0, 100);
    // The up arrow raises the value.
    vsAcadRasstMin->setInvertedAppearance(true);
    vsAcadRasstMin->setInvertedControls(true);
    vsAcadRasstMin->setFixedHeight(txtAcadRasstMin->sizeHint().height());
    auto* rasst = new QHBoxLayout;
    rasst->addWidget(txtAcadRasstMin);
    rasst->addWidget(vsAcadRasstMin);
    rasst->addStretch(1);
    grid->addWidget(lblRasst, 2, 0, 1, 2);
    grid->addLayout(rasst, 2, 2);

    chkSelectOnly = Check(fraMain, "chkSelectOnly", "Загружать только выделенные объекты",
                          "Если опция не установлена, будут загружены все объекты открытого чертежа");
    // A file has no selection: the box stays hidden, its key is kept.
    chkSelectOnly->setVisible(false);
    chkPointSep = Check(fraMain, "chkPointSep", "Загружать точечные объекты в отдельные контуры",
                        "Если опция установлена, для каждого точечного объекта будет создан свой контур, в противном случае - все "
                        "точки сохраняются в один контур");
    chkOkrugl = Check(fraMain, "chkOkrugl", "Округлять координаты",
                      "Если опция установлена, координаты будут округлены до количества знаков, указанных в настройках");
    chkTochkiN_E = Check(fraMain, "chkTochkiN_E", "Перестраивать точки по часовой стрелке");
    chkAutoNum = Check(fraMain, "chkAutoNum", "Автонумеровать точки");
    chkAutoNum->setVisible(false);
    chkClose = Check(fraMain, "chkClose", "Закрыть окно после удачного импорта");
    int row = 3;
    for (QCheckBox* c : {chkSelectOnly, chkPointSep, chkOkrugl, chkTochkiN_E, chkAutoNum, chkClose}) grid->addWidget(c, row++, 0, 1, 3);

    auto* stopPage = new QWidget(this);
    auto* stopLayout = new QVBoxLayout(stopPage);
    cmdStop = new QPushButton(QStringLiteral("Прервать"), stopPage);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    QFont bold = cmdStop->font();
    bold.setBold(true);
    cmdStop->setFont(bold);
    stopLayout->addStretch(1);
    stopLayout->addWidget(cmdStop, 0, Qt::AlignCenter);
    stopLayout->addStretch(1);
    stack_->addWidget(fraMain);
    stack_->addWidget(stopPage);
    root->addLayout(stack_);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    lblStatus->setMinimumHeight(lblStatus->fontMetrics().height() * 2);
    root->addWidget(lblStatus);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdPrinat = new QPushButton(QStringLiteral("Импорт"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdPrinat->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("Закрыть"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(cmdPrinat);
    buttons->addWidget(cmdClose);
    root->addLayout(buttons);

    connect(vsAcadRasstMin, &QScrollBar::valueChanged, this, [this] { vsAcadRasstMin_Change(); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    try {
        Form_Load();
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

frmImportCAD::~frmImportCAD() = default;

void frmImportCAD::Form_Load() {
    Servis::ScaleForm(this, true);
    blnOk = false;
    polygonsImport = PolygonList();
    const auto& s = Servis::settings();
    cboACad->setCurrentIndex(s.intACad >= 0 && s.intACad < cboACad->count() ? s.intACad : 0);
    vsAcadRasstMin->setValue(qBound<int>(0, s.intAcadRasstMin, 100));
    vsAcadRasstMin_Change();
    auto flag = [](const char* key, const char* fallback) {
        return tavXML::GetSettingXML(kSection, QString::fromLatin1(key), QString::fromLatin1(fallback)) == QStringLiteral("1");
    };
    chkSelectOnly->setChecked(flag("SelectOnly", "1"));
    chkPointSep->setChecked(flag("PointSep", s.blnAcadPointSep ? "1" : "0"));
    chkOkrugl->setChecked(flag("Okrugl", "0"));
    chkTochkiN_E->setChecked(flag("TochkiN_E", "0"));
    chkAutoNum->setChecked(flag("AutoNum", "0"));
    chkClose->setChecked(flag("Close", "1"));
    SelectTypeByCode(tavXML::GetSettingXML(kSection, QStringLiteral("Type"), QStringLiteral("50")).toInt());
}

void frmImportCAD::vsAcadRasstMin_Change() { txtAcadRasstMin->setText(QString::number(vsAcadRasstMin->value())); }

void frmImportCAD::SelectTypeByCode(qint32 Code) {
    cboType->setCurrentIndex(-1);
    for (int i = 0; i < cboType->count(); ++i) {
        if (cboType->itemData(i).toInt() == Code) {
            cboType->setCurrentIndex(i);
            return;
        }
    }
}

qint32 frmImportCAD::AreaKind() const {
    const int i = cboType->currentIndex();
    if (i < 0) throw AppError(Err::OutOfRange, QStringLiteral("Не выбран тип объектов"));
    return qRound(cboType->itemData(i).toInt() / 10.0);
}

void frmImportCAD::SetRunning(bool Running, bool CloseAfter) {
    Servis::startup().blnStop = !Running;
    running_ = Running;
    stack_->setCurrentIndex(Running ? 1 : 0);
    if (CloseAfter) close();
}

void frmImportCAD::SaveSettings() {
    const int i = cboType->currentIndex();
    tavXML::SaveSettingsXML(kSection, {{QStringLiteral("SelectOnly"), Flag(chkSelectOnly)},
                                       {QStringLiteral("PointSep"), Flag(chkPointSep)},
                                       {QStringLiteral("Okrugl"), Flag(chkOkrugl)},
                                       {QStringLiteral("TochkiN_E"), Flag(chkTochkiN_E)},
                                       {QStringLiteral("AutoNum"), Flag(chkAutoNum)},
                                       {QStringLiteral("Type"), QString::number(i < 0 ? 50 : cboType->itemData(i).toInt())},
                                       {QStringLiteral("Close"), Flag(chkClose)}});
}

bool frmImportCAD::ImportFromCAD() {
    SetRunning(true, false);
    cancelled_ = false;
    QString path;
    if (!Servis::ShowOpenDialog(path, QStringLiteral("Чертежи DXF (*.dxf)|*.dxf"), QString(),
                                QStringLiteral("Импорт из CAD"))) {
        cancelled_ = true;
        return false;
    }
    const QString N = QFileInfo(path).fileName();
    bool result = false;
    cad::CadImport run;
    run.options.Index = Index;
    run.options.AreaKind = AreaKind();
    run.options.PointSep = chkPointSep->isChecked();
    run.options.Okrugl = chkOkrugl->isChecked();
    run.options.TochkiN_E = chkTochkiN_E->isChecked();
    run.polygonsImport = &polygonsImport;
    run.Added = [](const std::shared_ptr<tavPolygon>& K) { controls::mainWindow().fgKontur_AddItem(K, Servis::IsTP()); };
    dxf::Document doc;
    try {
        doc = dxf::Document::Read(path);
    } catch (...) {
        const AppError e = Servis::CurrentError();
        // The drawing cannot be read: said where the open document would be missing.
        platform::MsgBox(e.description(), platform::vbExclamation,
                         QStringLiteral("Не найден открытый документ") + QStringLiteral(" ") + N);
        lblStatus->setText(QStringLiteral("Импорт из ") + N + QStringLiteral(" не выполнен: ") + e.description());
        return false;
    }
    lblStatus->setText(QStringLiteral("Идёт импорт данных из ") + N + QStringLiteral(". Ждите..."));
    try {
        const cad::ImportOutcome outcome = run.Run(doc, N);
        lblStatus->setText(outcome.Status);
        result = outcome.Result;
        if (result && Index == 0) controls::mainWindow().SetModified(true);
    } catch (...) {
        const AppError e = Servis::CurrentError();
        Servis::ProgressEnd();
        // The import took its contours out again: the list shows the project as it was.
        if (Index == 0) controls::mainWindow().fgKontur_Update(true, true, true, true, false);
        // The status no longer waits for the import: it says that none was made, and why.
        lblStatus->setText(QStringLiteral("Импорт из ") + N + QStringLiteral(" не выполнен: ") + e.description());
        // Every failure of the import, a drawing refused as too large and memory run out midway
        // among them, is told as the dialog tells its errors: the description and its number.
        platform::MsgBox(Servis::ErrorText(e));
    }
    return result;
}

void frmImportCAD::cmdPrinat_Click() {
    try {
        auto& s = Servis::settings();
        s.intACad = qint16(cboACad->currentIndex());
        s.intAcadRasstMin = qint16(vsAcadRasstMin->value());
        if (ImportFromCAD()) {
            SaveSettings();
            blnOk = true;
        }
        const bool closeAfter = !cancelled_ && !Servis::startup().blnStop && chkClose->isChecked();
        SetRunning(false, closeAfter);
    } catch (...) {
        const AppError e = Servis::CurrentError();
        SetRunning(false, false);
        if (e.number() == Err::OutOfRange) platform::MsgBox(QStringLiteral("Введите значение"), platform::vbExclamation);
        else if (e.number() == Err::TypeMismatch) platform::MsgBox(QStringLiteral("Некорректное значение"), platform::vbExclamation);
        else platform::MsgBox(Servis::ErrorText(e));
    }
}

void frmImportCAD::cmdStop_Click() { SetRunning(false, false); }

void frmImportCAD::cmdClose_Click() { close(); }

void frmImportCAD::reject() { close(); }

void frmImportCAD::closeEvent(QCloseEvent* event) {
    // Closing while importing stops the loop before its next entity.
    if (running_) SetRunning(false, false);
    event->accept();
    QDialog::reject();
}
