#include "view/reports/frm_otchet_free.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/error.h"
#include "common/text.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/modal.h"
#include "platform/ui.h"
#include "settings/setting_file.h"
#include "view/coordinates/coord_system_combo.h"

namespace {

const QString kSection = QStringLiteral("OtchetFree");

void ShowError(const AppError& e) {
    platform::MsgBox(QStringLiteral("Ошибка: ") + e.description() + u'(' + QString::number(e.number()) + u')',
                     platform::vbOKOnly);
}

QString Quoted(const QString& name) { return u'"' + name + u'"'; }

}  // namespace

frmOtchetFree::frmOtchetFree(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOtchetFree"));
    setWindowTitle(QStringLiteral("Отчет в произвольной форме"));
    auto* v = new QVBoxLayout(this);
    tavFG = new tavGrid(this);
    tavFG->setObjectName(QStringLiteral("tavFG"));
    tavFG->setMinimumHeight(200);
    v->addWidget(tavFG, 1);

    auto* layouts = new QGridLayout;
    auto* label = new QLabel(QStringLiteral("Сохраненные шаблоны отчета:"), this);
    label->setObjectName(QStringLiteral("lblTemplates"));
    cboTemplates = new QComboBox(this);
    cboTemplates->setObjectName(QStringLiteral("cboTemplates"));
    cmdDelete = new QPushButton(QStringLiteral("Удалить отчет"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdSave = new QPushButton(QStringLiteral("Сохранить под именем:"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    txtSave = new QLineEdit(this);
    txtSave->setObjectName(QStringLiteral("txtSave"));
    layouts->addWidget(label, 0, 0);
    layouts->addWidget(cboTemplates, 0, 1);
    layouts->addWidget(cmdDelete, 0, 2);
    layouts->addWidget(cmdSave, 1, 0);
    layouts->addWidget(txtSave, 1, 1, 1, 2);
    layouts->setColumnStretch(1, 1);
    v->addLayout(layouts);

    cmdTemplate = new QPushButton(this);
    cmdTemplate->setObjectName(QStringLiteral("cmdTemplate"));
    cmdTemplate->setMinimumHeight(48);
    cmdTemplate->setToolTip(QStringLiteral("Правая кнопка мыши: отказаться от выбранного шаблона"));
    cmdTemplate->installEventFilter(this);
    v->addWidget(cmdTemplate);

    cmdPrinat = new QPushButton(QStringLiteral("Сформировать"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdPrinat->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("Закрыть"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPrinat);
    buttons->addWidget(cmdClose);
    v->addLayout(buttons);
    resize(520, 420);

    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cboTemplates, &QComboBox::activated, this, [this](int i) { cboTemplates_Click(i); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdTemplate, &QPushButton::clicked, this, [this] { cmdTemplate_Click(); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this] { Form_Unload(); });
    Form_Load();
}

void frmOtchetFree::ShowReport(QWidget* parent) {
    frmOtchetFree f(parent);
    controls::ShowModal(f);
}

void frmOtchetFree::Form_Load() {
    try {
        Servis::ScaleForm(this, true);
        tavFG->FormatString(QStringLiteral("  |<Формат столбца|<Заголовок столбца"));
        tavFG->Rows(2);
        tavFG->CboStyle(2);
        tavFG->FormatColumn(1, 2);
        auto kinds = std::make_shared<OrderedCollection<QString>>();
        for (const QString& k : reports::FreeReportKinds()) kinds->Add(k);
        tavFG->CollCboListUpdate(QStringLiteral("1"), kinds, 15);
        tavFG->ColsWidthArr({QVariant(), 2000, 3000});
        const QString clip = Servis::DecodeCR(tavXML::GetSettingXML(kSection, QStringLiteral("Clip")));
        tavFG->Clip(clip.isEmpty() ? reports::DefaultFreeClip() : clip);
        collReports = reports::DecodeFreeLayouts(tavXML::GetSettingXML(kSection, QStringLiteral("Templates")));
        FillTemplateList();
        SetTemplateFile(tavXML::GetSettingXML(kSection, QStringLiteral("File")));
    } catch (const AppError& e) {
        ShowError(e);
    }
}

void frmOtchetFree::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    tavXML::SaveSettingsXML(kSection, {{QStringLiteral("Clip"), Servis::EncodeCR(reports::StoredClip(tavFG->Clip2()))},
                                       {QStringLiteral("Templates"), reports::EncodeFreeLayouts(collReports)},
                                       {QStringLiteral("File"), templateFile_}});
}

void frmOtchetFree::FillTemplateList() {
    cboTemplates->clear();
    for (const auto& r : collReports) cboTemplates->addItem(r.Name);
    cboTemplates->setCurrentIndex(-1);
}

void frmOtchetFree::SetTemplateFile(const QString& path) {
    templateFile_ = path;
    cmdTemplate->setText(path.isEmpty() ? QStringLiteral("Выбрать на диске шаблон (*.ots) для отчета\nЕсли шаблон не "
                                                         "выбран, отчет сформируется в новом документе")
                                        : QStringLiteral("Формировать отчет на основе шаблона: \n") + path);
}

void frmOtchetFree::cmdSave_Click() {
    const QString name = txtSave->text();
    if (name.isEmpty() || !reports::NameRefusal(name).isEmpty()) {
        platform::MsgBox(name.isEmpty() ? QStringLiteral("Укажите имя нового шаблона") : reports::NameRefusal(name),
                         platform::vbOKOnly);
        txtSave->setFocus();
        return;
    }
    reports::tavOtchetFree layout;
    layout.Name = name;
    layout.Clip = reports::StoredClip(tavFG->Clip2());
    layout.Template = templateFile_;
    collReports << layout;
    FillTemplateList();
}

void frmOtchetFree::cboTemplates_Click(int index) {
    if (index < 0 || index >= collReports.size()) return;
    const reports::tavOtchetFree layout = collReports.at(index);
    if (platform::MsgBox(QStringLiteral("Заменить настройки на загруженные из шаблона: ") + Quoted(layout.Name) + u'?',
                         platform::vbYesNo) != platform::vbYes)
        return;
    txtSave->setText(layout.Name);
    tavFG->Clip(layout.Clip);
    SetTemplateFile(layout.Template);
}

void frmOtchetFree::cmdDelete_Click() {
    const int index = cboTemplates->currentIndex();
    if (index < 0 || index >= collReports.size()) return;
    if (platform::MsgBox(QStringLiteral("Удалить шаблон: ") + Quoted(collReports.at(index).Name) + u'?',
                         platform::vbYesNo) != platform::vbYes)
        return;
    collReports.removeAt(index);
    cboTemplates->removeItem(index);
}

void frmOtchetFree::cmdTemplate_Click() {
    QString file;
    if (Servis::ShowOpenDialog(file,
                               QStringLiteral("Шаблоны документов (*.ots; *.ods; *.fods)|*.ots;*.ods;*.fods|Все файлы (*.*)|*.*"),
                               QString(), QStringLiteral("Выберите шаблон документа")))
        SetTemplateFile(file);
}

void frmOtchetFree::cmdTemplate_RightRelease() {
    if (templateFile_.isEmpty()) return;
    if (platform::MsgBox(QStringLiteral("Удалить выбранный шаблон?"), platform::vbYesNo | platform::vbQuestion) ==
        platform::vbYes)
        SetTemplateFile(QString());
}

bool frmOtchetFree::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmdTemplate && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        cmdTemplate_RightRelease();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmOtchetFree::cmdPrinat_Click() {
    const QString caption = cmdPrinat->text();
    cmdPrinat->setText(QStringLiteral("Формирование..."));
    try {
        reports::FreeColumns columns = reports::ColumnsFromClip(tavFG->Clip2());
        columns.geo = reports::HasGeoColumns(columns.formats) && Servis::ChooseWGSCoordSystem();
        reports::MakeFreeReport(columns, templateFile_);
    } catch (const AppError& e) {
        ShowError(e);
    }
    cmdPrinat->setText(caption);
}
