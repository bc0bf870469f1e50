// The project dialog's texts: the two work-kind sentences, the template buttons of the conclusion,
// survey-project conclusion, technical-plan reason and notes, the map-plan area button, the
// project's premises and parking places, the coordinate-systems editor and the two buttons that
// remember defaults for new projects.

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "common/error.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "model/documents/doc_readiness.h"
#include "model/documents/map_plan_area.h"
#include "model/documents/vid_rabot_texts.h"
#include "platform/ui.h"
#include "settings/setting_file.h"
#include "view/coordinates/coord_system_combo.h"
#include "view/coordinates/frm_coord_systems.h"
#include "view/project/frm_project.h"
#include "view/reflists/frm_grid.h"

namespace {

// A stored text (line breaks CR LF) shown in a multi-line box.
void ProjectTextsShow(QPlainTextEdit* box, QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box->setPlainText(text);
}

// A list choice as the byte the sentences take: none chosen does not convert.
quint8 ProjectTextsByte(const QComboBox* c) {
    if (c->currentIndex() < 0 || c->currentIndex() > 255) Servis::Raise(Err::Overflow);
    return static_cast<quint8>(c->currentIndex());
}

QPushButton* ProjectTextsButton(const QString& caption, const QString& name, const QString& tip, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

}  // namespace

// ---- controls -----------------------------------------------------------------------------------------

void frmProject::BuildTextsControls() {
    cmdDateGeodesicSave = ProjectTextsButton(QStringLiteral("Запомнить"), QStringLiteral("cmdDateGeodesicSave"),
                                             QStringLiteral("Запомнить дату"), fraIsh);
    cmdKatalog = ProjectTextsButton(QStringLiteral("Каталог..."), QStringLiteral("cmdKatalog"),
                                    QStringLiteral("Выбрать исходные пункты из каталога координат"), fraIsh);
    cmdKatalogAuto = ProjectTextsButton(
        QStringLiteral("Подобрать"), QStringLiteral("cmdKatalogAuto"),
        QStringLiteral("Подобрать в каталоге три исходных пункта, наиболее близко расположенных к объекту работ"), fraIsh);
    if (auto* g = qobject_cast<QGridLayout*>(fraIsh->layout())) {
        auto* row = new QHBoxLayout();
        row->addWidget(cmdDateGeodesicSave);
        row->addStretch(1);
        row->addWidget(cmdKatalog);
        row->addWidget(cmdKatalogAuto);
        g->addLayout(row, 1, 2);
    }
    cmdNameDogovorSave = ProjectTextsButton(
        QStringLiteral("Запомнить"), QStringLiteral("cmdNameDogovorSave"),
        QStringLiteral("Запомнить наименование (тип) документа по-умолчанию, для новых проектов"), fraDogovor);
    if (auto* h = qobject_cast<QHBoxLayout*>(fraDogovor->layout())) h->insertWidget(1, cmdNameDogovorSave);
    cmdEditCoordSystem = ProjectTextsButton(QStringLiteral("Настройка систем координат..."),
                                            QStringLiteral("cmdEditCoordSystem"),
                                            QStringLiteral("Редактировать системы координат"), fraProject);
    if (auto* g = qobject_cast<QGridLayout*>(fraProject->layout())) g->addWidget(cmdEditCoordSystem, 2, 0, 1, 3, Qt::AlignLeft);
    cmdUpdateVidRabot->setToolTip(QStringLiteral("Обновить описание вида работ"));
    cmdUpdateVidRabotTP->setToolTip(QStringLiteral("Обновить описание вида работ"));
    cmdFlats->setToolTip(QStringLiteral("Сведения о помещениях"));
    cmdMM->setToolTip(QStringLiteral("Сведения о машино-местах"));
    txtVidRabot->setToolTip(
        QStringLiteral("Межевой план подготовлен в результате выполнения кадастровых работ в связи с:"));
    txtVidRabotTP->setToolTip(QStringLiteral(
        "Технический план подготовлен в результате выполнения кадастровых работ в связи с: (не более 4000 символов)"));
}

void frmProject::ConnectTextsHandlers() {
    connect(cmdUpdateVidRabot, &QPushButton::clicked, this, [this] { cmdUpdateVidRabot_Click(); });
    connect(cmdUpdateVidRabotTP, &QPushButton::clicked, this, [this] { cmdUpdateVidRabotTP_Click(); });
    connect(cmdPZ, &QPushButton::clicked, this, [this] { cmdPZ_Click(); });
    connect(cmdZakluchPM, &QPushButton::clicked, this, [this] { cmdZakluchPM_Click(); });
    connect(cmdVidRabotTP, &QPushButton::clicked, this, [this] { cmdVidRabotTP_Click(); });
    connect(cmdNotes, &QPushButton::clicked, this, [this] { cmdNotes_Click(); });
    connect(cmdAreaKP, &QPushButton::clicked, this, [this] { cmdAreaKP_Click(); });
    connect(cmdFlats, &QPushButton::clicked, this, [this] { cmdFlats_Click(); });
    connect(cmdMM, &QPushButton::clicked, this, [this] { cmdMM_Click(); });
    connect(cmdEditCoordSystem, &QPushButton::clicked, this, [this] { cmdEditCoordSystem_Click(); });
    connect(cmdDateGeodesicSave, &QPushButton::clicked, this, [this] { cmdDateGeodesicSave_Click(); });
    connect(cmdNameDogovorSave, &QPushButton::clicked, this, [this] { cmdNameDogovorSave_Click(); });
    for (QPushButton* b : {cmdUpdateVidRabot, cmdPZ, cmdZakluchPM, cmdNotes, cmdAreaKP}) b->setEnabled(true);
    cmdPZ->setToolTip(QStringLiteral("Шаблоны заключения"));
    cmdZakluchPM->setToolTip(QStringLiteral("Шаблоны заключения"));
    cmdVidRabotTP->setToolTip(QStringLiteral("Шаблоны описания вида работ"));
    cmdNotes->setToolTip(QStringLiteral("Шаблоны заметок"));
    cmdAreaKP->setToolTip(QStringLiteral("Рассчитать площадь и допуск по контурам документа"));
    ConnectCatalogueHandlers();
}

// ---- work-kind sentences ------------------------------------------------------------------------------

void frmProject::cmdUpdateVidRabot_Click(bool remember) {
    Servis::RunCommand([&] {
        if (remember) RememberUndoValue(txtVidRabot);
        const QString text = Servis::VidRabotMPText(ProjectTextsByte(cboVidRabot), BoxText(txtAdres));
        ProjectTextsShow(txtVidRabot, text);  // only now: a failure above leaves the box as it was
    });
}

void frmProject::cmdUpdateVidRabotTP_Click() {
    Servis::RunCommand([&] {
        RememberUndoValue(txtVidRabotTP);
        qsizetype objects = 0;
        const QString text =
            Servis::VidRabotTPText(cboTP->currentIndex(), cboCodeTypeTP->currentIndex(), BoxText(txtAdres), &objects);
        // With no object to describe yet the sentence has nothing to say: what the engineer typed
        // stays.
        if (objects <= 0) return;
        ProjectTextsShow(txtVidRabotTP, text);
    });
}

// ---- templates ----------------------------------------------------------------------------------------

namespace {

// Opens the template list of the kind on the box's text; the list's OK hands the new text back.
void ProjectTemplates(frmProject& f, QPlainTextEdit* box, quint8 kind, bool find) {
    Servis::RunCommand([&] {
        f.RememberUndoValue(box);
        Servis::refLists().bytGridKind = kind;
        frmGrid& grid = frmGrid::Default();
        grid.IsFind = find;
        grid.strTargetText = frmProject::BoxText(box);
        if (grid.Show() == QDialog::Accepted && grid.strTargetText != frmProject::BoxText(box))
            ProjectTextsShow(box, grid.strTargetText);  // the box's change records the step
    });
}

}  // namespace

void frmProject::cmdPZ_Click() { ProjectTemplates(*this, txtPZ, 27, true); }
void frmProject::cmdZakluchPM_Click() { ProjectTemplates(*this, txtZakluchPM, 40, false); }
void frmProject::cmdVidRabotTP_Click() { ProjectTemplates(*this, txtVidRabotTP, 35, false); }

void frmProject::cmdNotes_Click() {
    Servis::RunCommand([&] {
        RememberUndoValue(txtNotes);
        Servis::refLists().bytGridKind = 46;
        frmGrid& grid = frmGrid::Default();
        grid.IsFind = true;
        grid.strCaption = QStringLiteral("Шаблоны заметок");
        grid.Show();
        if (grid.strNewText.isEmpty()) return;
        const QString old = BoxText(txtNotes);
        ProjectTextsShow(txtNotes, old + (old.isEmpty() ? QString() : QStringLiteral("\r\n")) + grid.strNewText);
    });
}

// ---- the map-plan area --------------------------------------------------------------------------------

void frmProject::cmdAreaKP_Click() {
    Servis::RunCommand([&] {
        if (Servis::FirstUchToDoc() == 0) return;
        if ((txtAreaKP->TextDouble() > 0 || txtDopuskKP->TextDouble() > 0) &&
            platform::MsgBox(QStringLiteral("Заменить значение площади и допуска?"), platform::vbYesNo + platform::vbQuestion) ==
                platform::vbNo)
            return;
        double tolerance = 0;
        const double area = VedKP::SumContourAreas(tolerance);
        txtAreaKP->setTextDouble(Servis::RoundBySetting(area, 0));
        txtDopuskKP->setTextDouble(Servis::RoundBySetting(tolerance, 0));
    });
}

// ---- premises and parking places -------------------------------------------------------------------

void frmProject::FlatsCommand(bool parkingPlaces) {
    Servis::RunCommand([&] {
        if (!Servis::openers().flats) return;
        QPushButton* button = parkingPlaces ? cmdMM : cmdFlats;
        RememberUndoValue(button);
        Servis::Project& p = Servis::project();
        QString& stored = parkingPlaces ? p.strMMProject : p.strFlatsProject;
        Servis::FlatsCall call;
        call.strFlatsCache = stored;
        call.IsMM = parkingPlaces;
        Servis::openers().flats(call);
        const bool changed = call.strFlatsCache != stored;
        stored = call.strFlatsCache;
        // The records belong to the project at once: Cancel of this dialog keeps them.
        if (changed) controls::mainWindow().SetModified(true);
        SetFlatsCaptions();
        AddUndo(button);
        if (!blnLoading && changed) cmdUpdateVidRabotTP_Click();
    });
}

void frmProject::cmdFlats_Click() { FlatsCommand(false); }
void frmProject::cmdMM_Click() { FlatsCommand(true); }

// ---- coordinate systems and remembered defaults ----------------------------------------------------

void frmProject::cmdEditCoordSystem_Click() {
    Servis::RunCommand([&] {
        const quint8 zone = ProjectTextsByte(cboCoordZone);
        {
            frmCoordSystems editor(this);
            editor.strCS = cboCoordSystem->currentText();
            editor.bytCZ = zone;
            editor.Show();
        }
        // The list as edited; the box keeps its own choice and records no step.
        const QSignalBlocker block(cboCoordSystem);
        QString name;
        Servis::FillCoordSystemCombo(cboCoordSystem, true, false, name);
    });
}

void frmProject::cmdDateGeodesicSave_Click() {
    tavXML::SaveSettingXML(QStringLiteral("Project"), QStringLiteral("dateGeodesicBase"),
                           Servis::StoredDateText(txtDateGeodesicBase->TextDate()));
}

void frmProject::cmdNameDogovorSave_Click() {
    tavXML::SaveSettingXML(QStringLiteral("Project"), QStringLiteral("strNameDogovor"), cboNameDogovor->currentText());
}
