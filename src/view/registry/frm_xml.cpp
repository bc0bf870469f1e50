// The export dialog's window: its controls, the handlers and the window side of the run.
// The load (options, versions, certificates) is frm_xml_load.cpp.

#include "controls/help.h"
#include "view/registry/frm_xml.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "controls/user_controls.h"
#include "online/rosreestr.h"
#include "platform/ui.h"
#include "reports/template_sheets.h"

namespace {

template <class W>
W* XmlControl(QWidget* parent, const QString& name, const QString& text = QString(), const QString& tip = QString()) {
    auto* w = new W(parent);
    w->setObjectName(name);
    if constexpr (!std::is_same_v<W, QComboBox> && !std::is_same_v<W, QGroupBox>) {
        if (!text.isEmpty()) w->setText(text);
    }
    if (!tip.isEmpty()) w->setToolTip(tip);
    return w;
}

}  // namespace

frmXML::frmXML(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmXML"));
    setWindowTitle(QStringLiteral("Данные для экспорта"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    bytStatus_ = Servis::startup().bytStatusXML;
    BuildControls();
    Servis::RegisterForm(this);
    Form_Load();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

frmXML::~frmXML() {
    if (busy_) QApplication::restoreOverrideCursor();
}

void frmXML::BuildControls() {
    auto* grid = new QVBoxLayout(this);

    auto* dateRow = new QHBoxLayout;
    lblDateRabot = XmlControl<QLabel>(this, QStringLiteral("lblDateRabot"), QStringLiteral("Дата работ"));
    txtDateRabot = new tavText(this);
    txtDateRabot->setObjectName(QStringLiteral("txtDateRabot"));
    txtDateRabot->setFixedWidth(110);
    dateRow->addWidget(lblDateRabot);
    dateRow->addWidget(txtDateRabot);
    dateRow->addStretch();
    grid->addLayout(dateRow);

    auto* actualRow = new QHBoxLayout;
    chkActualData = XmlControl<QCheckBox>(this, QStringLiteral("chkActualData"), QStringLiteral("Указывать текущую дату"));
    cmdLabel = XmlControl<QPushButton>(this, QStringLiteral("cmdLabel"), QStringLiteral("Этикетка"),
                                       QStringLiteral("Подготовить этикетку для диска"));
    actualRow->addWidget(chkActualData);
    actualRow->addStretch();
    actualRow->addWidget(cmdLabel);
    grid->addLayout(actualRow);

    fraZIP = XmlControl<QGroupBox>(this, QStringLiteral("fraZIP"));
    fraZIP->setTitle(QStringLiteral("Формировать:"));
    auto* zip = new QVBoxLayout(fraZIP);
    optZIP[0] = XmlControl<QRadioButton>(
        fraZIP, QStringLiteral("optZIP(0)"), QStringLiteral("ZIP-архив"),
        QStringLiteral("ZIP-архив, необходимый для приложения к техническому плану в бумажном виде. В текущей версии "
                       "для создания ZIP-архива операционная система компьютера должна быть не ниже Windows XP"));
    optZIP[1] = XmlControl<QRadioButton>(
        fraZIP, QStringLiteral("optZIP(1)"), QStringLiteral("Папка с файлами, без упаковки в архив"),
        QStringLiteral("В этом случае XML-файл в созданной папке и файлы приложения можно подписать и упаковать в "
                       "zip-архив (не включая саму корневую папку!)"));
    zip->addWidget(optZIP[0]);
    zip->addWidget(optZIP[1]);
    fraZoneToGKN = XmlControl<QGroupBox>(fraZIP, QStringLiteral("fraZoneToGKN"));
    auto* zone = new QVBoxLayout(fraZoneToGKN);
    optZoneToGKN[0] = XmlControl<QRadioButton>(
        fraZoneToGKN, QStringLiteral("optZoneToGKN(0)"), QStringLiteral("ZoneToGKN + MapPlan"),
        QStringLiteral("ZIP-архив ZoneToGKN (BoundToGKN), в состав которого входит архив MapPlan (Territory)"));
    optZoneToGKN[1] = XmlControl<QRadioButton>(
        fraZoneToGKN, QStringLiteral("optZoneToGKN(1)"), QStringLiteral("MapPlan отдельно"),
        QStringLiteral("ZIP-архив, содержащий только файл карты (плана) MapPlan или описания местоположения (Territory)"));
    zone->addWidget(optZoneToGKN[0]);
    zone->addWidget(optZoneToGKN[1]);
    zip->addWidget(fraZoneToGKN);
    fraZoneToGKN->hide();
    grid->addWidget(fraZIP);

    cmdStop = XmlControl<QPushButton>(this, QStringLiteral("cmdStop"), QStringLiteral("Прервать поиск Онлайн"));
    cmdStop->hide();
    grid->addWidget(cmdStop);

    chkOnline = XmlControl<QCheckBox>(this, QStringLiteral("chkOnline"), QStringLiteral("Проверить онлайн"),
                                      QStringLiteral("Проверить данные проекта на соответствие сведениям публичной "
                                                     "кадастровой карты"));
    chkCross = XmlControl<QCheckBox>(this, QStringLiteral("chkCross"), QStringLiteral("Проверить пересечения контуров"),
                                     QStringLiteral("Проверить пересечения границ контуров друг с другом и "
                                                    "самопересечения контуров"));
    chkFindUchet = XmlControl<QCheckBox>(this, QStringLiteral("chkFindUchet"),
                                         QStringLiteral("Добавить проект в отслеживание учёта"));
    grid->addWidget(chkOnline);
    grid->addWidget(chkCross);
    grid->addWidget(chkFindUchet);

    auto* certRow = new QHBoxLayout;
    Label1 = XmlControl<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("ЭЦП:"));
    cboCertificates = XmlControl<QComboBox>(this, QStringLiteral("cboCertificates"));
    cboCertificates->setMinimumWidth(260);
    cmdCertificate = XmlControl<QToolButton>(this, QStringLiteral("cmdCertificate"), QString(),
                                             QStringLiteral("Свойства сертификата ЭЦП"));
    cmdCertificate->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    certRow->addWidget(Label1);
    certRow->addWidget(cboCertificates, 1);
    certRow->addWidget(cmdCertificate);
    grid->addLayout(certRow);

    chkSign2 = XmlControl<QCheckBox>(this, QStringLiteral("chkSign2"), QStringLiteral("Запрашивать вторую подпись"));
    chkSign2->hide();
    grid->addWidget(chkSign2);

    cboVersionSchema = XmlControl<QComboBox>(this, QStringLiteral("cboVersionSchema"));
    QFont bold = cboVersionSchema->font();
    bold.setBold(true);
    cboVersionSchema->setFont(bold);
    cboVersionSchema->hide();
    grid->addWidget(cboVersionSchema);
    lblVersionSchema = XmlControl<QLabel>(this, QStringLiteral("lblVersionSchema"));
    lblVersionSchema->setWordWrap(true);
    lblVersionSchema->setEnabled(false);  // greyed, as the entries it names
    lblVersionSchema->hide();
    grid->addWidget(lblVersionSchema);

    auto* buttons = new QHBoxLayout;
    cmdPrinat = XmlControl<QPushButton>(this, QStringLiteral("cmdPrinat"), QStringLiteral("OK"));
    cmdClose = XmlControl<QPushButton>(this, QStringLiteral("cmdClose"), QStringLiteral("Отмена"));
    cmdPrinat->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cmdPrinat);
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons);

    // The online check waits for an address of the online services.
    if (!online::rosreestr().ChecksAvailable()) {
        chkOnline->setEnabled(false);
        chkOnline->setToolTip(online::MissingAddressTip(QStringLiteral("strPKKurl")));
    }

    connect(chkActualData, &QCheckBox::clicked, this, [this] { chkActualData_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    connect(cmdLabel, &QPushButton::clicked, this, [this] { cmdLabel_Click(); });
    connect(cboCertificates, &QComboBox::currentIndexChanged, this, [this] { cboCertificates_Click(); });
    connect(cmdCertificate, &QToolButton::clicked, this, [this] { cmdCertificate_Click(); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cboVersionSchema, &QComboBox::currentIndexChanged, this, [this] { cboVersionSchema_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(optZoneToGKN[i], &QRadioButton::clicked, this, [this, i] { optZoneToGKN_Click(i); });
}

// The disc label from the template "Label"; an error leaves the label as far as it was filled.
void frmXML::cmdLabel_Click() {
    try {
        TemplateSheets::MakeLabel();
    } catch (const AppError& e) {
        platform::MsgBox(Servis::ErrorText(e), platform::vbOKOnly);
    }
}

void frmXML::chkActualData_Click() {
    const bool clear = !chkActualData->isChecked();
    txtDateRabot->setEnabled(clear);
    lblDateRabot->setEnabled(clear);
    txtDateRabot->setTextDate(clear ? Servis::project().dateCadastral : QDate::currentDate());
}

void frmXML::cmdStop_Click() { Servis::startup().blnStop = true; }

void frmXML::ShowStopButton(bool show) {
    Servis::startup().blnStop = !show;
    fraZIP->setVisible(!show);
    cmdStop->setVisible(show);
}

void frmXML::cboCertificates_Click() {
    try {
        context.intCertificateEntry = cboCertificates->currentIndex();
        if (context.IsReq) return;
        const int position = cboCertificates->currentData().toInt();
        if (position <= 0 || position > collCertificates.size()) return;
        context.objCertificate = collCertificates[position - 1].Certificate;
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    }
}

void frmXML::cmdCertificate_Click() {
    try {
        if (context.objCertificate) context.objCertificate->Display();
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    }
}

void frmXML::optZoneToGKN_Click(int Index) {
    Servis::settings().bytZoneToGKN = static_cast<quint8>(Index);
    // The package with or without its outer document: other schemas are checked.
    MarkVersionsWithoutSchema();
}

void frmXML::AdjustOptions() {
    const Servis::Project& p = Servis::project();
    if (p.bytProjectType == 1) chkCross->hide();
    if (p.bytProjectType == 3) chkOnline->hide();
    if (p.bytProjectType == 0 && bytStatus_ == 10) {
        txtDateRabot->hide();
        lblDateRabot->hide();
    }
}

ExportOptions frmXML::OptionsFromControls() const {
    ExportOptions o;
    o.chkCross = chkCross->isChecked();
    o.chkOnline = chkOnline->isChecked();
    o.chkFindUchet = chkFindUchet->isChecked();
    o.chkSign2 = chkSign2->isChecked();
    o.chkActualData = chkActualData->isChecked();
    o.optZIP = optZIP[1]->isChecked() ? 1 : 0;
    o.cboCertificates = cboCertificates->currentIndex();
    const int position = cboCertificates->currentData().toInt();
    if (o.cboCertificates >= 2 && position > 0 && position <= collCertificates.size())
        o.certificateFingerprint = collCertificates[position - 1].Certificate->Fingerprint();
    o.dateWorks = txtDateRabot->TextDate();
    return o;
}

void frmXML::cmdPrinat_Click() {
    try {
        StoreShownVersion();
    } catch (const AppError& e) {
        platform::MsgBox(Servis::ErrorText(e));
        return;
    }
    context.txtDateRabot = txtDateRabot->TextDate();
    context.chkSign2 = chkSign2->isChecked();
    context.intCertificateEntry = cboCertificates->currentIndex();
    if (RunExport(context, *this, OptionsFromControls(), rootWriter) == RunOutcome::Finished) accept();
}

void frmXML::cmdClose_Click() { reject(); }

void frmXML::done(int result) {
    cmdStop_Click();
    QDialog::done(result);
}

void frmXML::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) return controls::ShowHelp(HelpContextID);
    QDialog::keyPressEvent(event);
}

void frmXML::SetOkCaption(const QString& caption) {
    cmdPrinat->setText(caption);
    cmdPrinat->repaint();
}

QString frmXML::ChooseSavePath(const QString& defaultName, const QString& initialDir) {
    UserControls dlg;
    dlg.CancelError = true;
    dlg.Filter = QStringLiteral("XML-файлы (*.xml)|*.xml|Все файлы (*.*)|*.*|");
    dlg.FilterIndex = 1;
    dlg.InitialDir = initialDir;
    dlg.DefaultFilename = defaultName;
    dlg.ShowSave(QStringLiteral("xml"));
    return dlg.cFileName->Item(1);
}

void frmXML::CrossCheck() {
    if (const auto& check = Servis::openers().crossCheck) check();
}

void frmXML::OnlineCheck() {
    SetOkCaption(QStringLiteral("Онлайн..."));
    const QString caption = chkOnline->text();
    ShowStopButton(true);
    // Also when the check fails: the run reports the error with the dialog as it was.
    struct Restore {
        frmXML* form;
        QString caption;
        ~Restore() {
            form->ShowStopButton(false);
            form->chkOnline->setText(caption);
        }
    } restore{this, caption};
    QString status;
    online::NewRosreestr()->CheckAllProject(true, status, chkOnline);
}

void frmXML::SetBusy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

#include "moc_frm_xml.cpp"
