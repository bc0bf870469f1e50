// The project dialog's load, OK and Cancel, the coordinate-system memory button and the
// parcel-layout scheme button.
//
// OK first builds every value it is to write (a refused one is reported and focused, and
// nothing is written), then writes them all in the fixed order and refreshes the main window.

#include <QComboBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <cmath>
#include <optional>

#include "common/array2d.h"
#include "common/cadastral_numbers.h"
#include "common/engineers.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/project_facts.h"
#include "common/project_state.h"
#include "common/registry_codes.h"
#include "common/setting_defaults.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "common/text.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "geometry/coords/coord_system.h"
#include "model/records/address.h"
#include "model/records/ish_punkt.h"
#include "model/land_use/land_use.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "model/documents/source_numbers.h"
#include "platform/ui.h"
#include "project/undo.h"
#include "settings/setting_file.h"
#include "settings/xsd_dictionaries.h"
#include "view/coordinates/coord_system_combo.h"
#include "view/project/frm_project.h"

namespace {

// The values OK writes, built before any is written.
struct ProjectOkValues {
    quint8 type = 0, vidRabot = 0, zemli = 0, tp = 0, codeTypeTP = 0, constraction = 0, zone = 0, kp = 0, visit = 0,
           metod = 0, ki = 0, pribor = 0;
    std::optional<qint32> mashtab4;
};

// A list selection stored into a byte: none selected does not fit.
quint8 ProjectListByte(const QComboBox* c, QWidget*& failed, int& error) {
    if (c->currentIndex() < 0 || c->currentIndex() > 255) {
        if (!failed) {
            failed = const_cast<QComboBox*>(c);
            error = Err::Overflow;
        }
        return 0;
    }
    return static_cast<quint8>(c->currentIndex());
}

// A CR list with line n (from 1) switched on ("0" becomes "1", other values stay) or off ("0").
// A list shorter than n is left as it is.
QString ProjectSwitchLine(const QString& list, int n, bool on) {
    if (list.split(u'\r').size() < n) return list;
    return Servis::SetListLine(list, on ? QStringLiteral("1") : QStringLiteral("0"), n);
}


// The rows of the initial-point grid that hold a point: the grid's blank row (nothing but the
// default class) is no point and must not come back as one; a row without a name but with its
// type, coordinates or states typed is the engineer's and is kept.
QString ProjectPointRows(const QString& clip, const QString& defaultClass) {
    QStringList rows;
    for (const QString& row : clip.split(u'\r')) {
        const QStringList cells = row.split(u'\t');
        bool typed = false;
        for (qsizetype c = 0; c < cells.size() && !typed; ++c) {
            const QString cell = cells[c].trimmed();
            typed = !cell.isEmpty() && !(c == 2 && cell == defaultClass.trimmed());
        }
        if (typed) rows.append(row);
    }
    return rows.join(u'\r');
}

// A coordinate system typed in that the user's list does not hold is written into the registry
// documents as it is named, with a code made of the project address's region and the zone: the
// engineer reads that, and what every export will remind him of, when he types it (the question
// comes once, when the name is changed to it); No goes back to the box.
bool KeepUnlistedCoordSystem(const QString& typed, quint8 zone) {
    const QString name = typed.trimmed();
    const Servis::Project& p = Servis::project();
    if (name.isEmpty() || name == QStringLiteral("-") || name == p.strCoordSystemProject.trimmed()) return true;
    if (Servis::FindCoordSystem(name, false)) return true;
    const QString region = p.objAddress ? p.objAddress->Region : QString();
    const QString code = Servis::RegistryCsCode(region, zone);
    const QString text =
        QStringLiteral("Системы координат «") + name +
        QStringLiteral("» нет в списке систем координат настроек.\r\n\r\nВ XML-документы будут записаны наименование «") +
        name + QStringLiteral("» и код «") + code +
        (region.trimmed().isEmpty() ? QStringLiteral("» без номера региона: в адресе проекта регион не выбран")
                                    : QStringLiteral("» (регион адреса проекта и номер зоны)")) +
        QStringLiteral(", а экспорт будет напоминать, что система не найдена в настройках. Чтобы записать систему "
                       "из настроек, выберите её из списка или добавьте кнопкой «Настройка систем координат...».\r\n\r\n"
                       "Оставить «") +
        name + QStringLiteral("»?");
    return platform::MsgBox(text, platform::vbYesNo | platform::vbQuestion) == platform::vbYes;
}

// Shows the tab that holds the control and gives it the focus.
void ProjectFocusControl(QTabWidget* tabs, QWidget* control) {
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(control) && tabs->isTabVisible(i)) tabs->setCurrentIndex(i);
    control->setFocus();
}

}  // namespace

frmProject::frmProject(QWidget* parent) : QDialog(parent) {
    BuildForm();
}

frmProject::~frmProject() {
    InstallHooks(false);
}

quint8& frmProject::bytTabMem() {
    static quint8 v = 0;
    return v;
}
quint8& frmProject::bytPZMem() {
    static quint8 v = 0;
    return v;
}
quint8& frmProject::bytOptMem() {
    static quint8 v = 0;
    return v;
}
std::function<void(int)>& frmProject::LoadStepHookForTests() {
    static std::function<void(int)> hook;
    return hook;
}

int frmProject::Show() {
    InstallHooks(true);
    Form_Load();
    const int result = controls::ShowModal(*this);
    InstallHooks(false);
    return result;
}

void frmProject::InstallHooks(bool on) {
    if (on == hooksInstalled_) return;
    hooksInstalled_ = on;
    if (on) {
        auto previous = Servis::SetProjectFactsProvider([this] {
            Servis::ProjectFacts f = Servis::StoredProjectFacts();
            const auto byteOf = [](const QComboBox* c, quint8 stored) {
                return c->currentIndex() >= 0 ? static_cast<quint8>(c->currentIndex()) : stored;
            };
            f.bytProjectType = byteOf(cboProjectType, f.bytProjectType);
            f.bytVidRabot = byteOf(cboVidRabot, f.bytVidRabot);
            f.bytCodeTypeTP = byteOf(cboCodeTypeTP, f.bytCodeTypeTP);
            f.bytTipTP = byteOf(cboTP, f.bytTipTP);
            f.bytObjectKP = byteOf(cboKP, f.bytObjectKP);
            f.IsKPzone = IsKPzone();
            return f;
        });
        restoreFacts_ = [previous] { Servis::SetProjectFactsProvider(previous); };
        Servis::openers().projectCopies = [this] {
            Servis::ProjectDialogCopies c;
            c.strCategoryDocumentServis = &strCategoryDocumentServis;
            c.objLandUseServis = objLandUseServis.get();
            c.SetCaptionDocument = [this] { SetCaptionDocument(); };
            return c;
        };
    } else {
        if (restoreFacts_) restoreFacts_();
        restoreFacts_ = nullptr;
        Servis::openers().projectCopies = nullptr;
    }
}

void frmProject::RefreshOpenerButtons() {
    const Servis::Openers& o = Servis::openers();
    Servis::EnableForOpener(cmdClient, static_cast<bool>(o.clients));
    Servis::EnableForOpener(cmdAddress, static_cast<bool>(o.address));
    for (QPushButton* b : {cmdDocumentsMP, cmdDocumentsTP, cmdDocumentsPM, cmdDocumentsKP})
        Servis::EnableForOpener(b, static_cast<bool>(o.documents));
    const QString tip = QStringLiteral("Заполняется при необходимости подготовки схемы расположения на КПТ");
    cmdSchemaParcels->setToolTip(tip);
    Servis::EnableForOpener(cmdSchemaParcels, static_cast<bool>(o.schemaParcels));
    // Record buttons (requisites documents, land category, land use, agreements, applicant).
    RefreshRecordButtons();
}

// ---- grids ----------------------------------------------------------------------------------------

QString frmProject::PrepareFileGrid(tavGrid* g, const QString& caption, const QString& text) {
    if (!text.isEmpty()) g->Clip(text);
    g->Cols(2);
    if (!caption.isEmpty()) g->FormatString(QStringLiteral(" |<") + caption);
    g->ColsWidthArr({QString(), 9500});
    g->FormatColumn(1, 6);
    g->IsConfirm(true);
    return g->Clip2();
}

QString frmProject::DocumentsGridText() const {
    if (Servis::project().strDocuments.isEmpty()) return QString();
    return Servis::DocumentsToTxt(false, true, 1);
}

void frmProject::PrepareDocumentsGrid(tavGrid* g, const QList<int>& widths) {
    const QString text = DocumentsGridText();
    if (!text.isEmpty()) g->Clip(text);
    g->Cols(4);
    g->FormatString(QStringLiteral(" |<Наименование|<Реквизиты|<Листов"));
    g->ColsWidthArr({QString(), widths[0], widths[1], widths[2]});
    EnableControl(g, false);
}

// ---- load -----------------------------------------------------------------------------------------

void frmProject::Form_Load() {
    blnLoading = true;
    loadFailed_ = false;
    const auto step = [](int n) {
        if (LoadStepHookForTests()) LoadStepHookForTests()(n);
    };
    const bool done = Servis::RunCommand([&] {
        Servis::Project& p = Servis::project();
        const SettingsGlobals& s = Servis::settings();
        step(2);
        Servis::RegisterForm(this);
        Servis::ScaleForm(this, true);
        tavXSD::LoadDictionaries(p.bytProjectType, tavXSD::kCurrent);
        RefreshOpenerButtons();
        step(3);
        cboPZ->clear();
        const Array2D sections = Servis::StringToArray2D(Servis::ContentsKKR(), QStringLiteral("\r"), QStringLiteral("\t"));
        for (qsizetype r = 0; r < sections.Rows(); ++r) cboPZ->addItem(sections(r, 0));
        step(4);
        {
            const QSignalBlocker block(cboProjectType);
            Servis::SetComboIndex(cboProjectType, p.bytProjectType);
        }
        cboProjectType_Click();
        step(5);
        tavFGish->Cols(9);
        if (p.objIshPunkty && p.objIshPunkty->IsIshPunkty()) tavFGish->Clip(p.objIshPunkty->ClipToFG());
        tavFGish->FormatString(
            QStringLiteral("  |<Имя|<Тип|<Класс|<X|<Y|<Наружный знак|<Центр знака|<Марка"));
        tavFGish->FormatColumn(3, 0, s.strKlassSeti);
        tavFGish->FormatColumn(4, 1);
        tavFGish->FormatColumn(5, 1);
        const GridCboList states = std::make_shared<OrderedCollection<QString>>(Servis::GetZnakStateColl());
        for (int c = 6; c <= 8; ++c) {
            tavFGish->FormatColumn(c, 2);
            tavFGish->CollCboListUpdate(QString::number(c), states);
        }
        tavFGish->ColsWidthArr({QString(), 1700, 800, 800, 1200, 1200, 1300, 1200, 1200});
        tavFGish->FitColumnsToHeaders();
        tavFGish->IsConfirm(true);
        tavFGish->ShowMnuCopy(true);
        tavFGish->ShowMnuToKatalog(true);
        strIshPunktyMem = tavFGish->Clip2();
        step(6);
        txtDateGeodesicBase->setTextType(1);
        txtDateGeodesicBase->setTextDate(p.dateGeodesicBase);
        txtDateGeodesicBase->setToolTip(
            QStringLiteral("Дата выполненного при проведении кадастровых работ обследования пунктов"));
        step(7);
        cboNameDogovor->setEditText(p.strNameDogovor);
        txtNomerDogovor->setText(p.strNomerDogovor);
        txtDateDogovor->setTextType(1);
        txtDateDogovor->setTextDate(p.dateDogovor);
        txtDateDogovor->setToolTip(QStringLiteral("Дата документа, на основании которого выполняются кадастровые работы"));
        step(8);
        chkRightInEGRN->setChecked(p.blnRightInEGRN);
        step(9);
        PrepareDocumentsGrid(tavFGdocuments, {5900, 2900, 700});
        PrepareDocumentsGrid(tavFGdocumentsPM, {6000, 2900, 700});
        PrepareDocumentsGrid(tavFGdocumentsTP, {6100, 2800, 650});
        PrepareDocumentsGrid(tavFGdocumentsKP, {6100, 2800, 650});
        step(10);
        collKvartaly_ = OrderedCollection<QString>();
        for (const auto& pol : p.collPolygonsUch) {
            if (!pol || pol->IsObr()) continue;
            QString name = pol->Name, tail;
            const QString quarter = Servis::SplitKNTail(name, tail, 0);
            if (!quarter.isEmpty() && !collKvartaly_.Exists(quarter)) collKvartaly_.Add(quarter, quarter);
        }
        step(11);
        quint8 works = tavXSD::kCurrent;
        Servis::GetKNIshColl(works);
        step(12);
        strSchemeGeodesicPlottingMem = PrepareFileGrid(tavFGScheme_Geodesic_Plotting,
                                                       QStringLiteral("Схема геодезических построений"),
                                                       p.strSchemeGeodesicPlotting);
        strSchemeDispositionParcelsMem =
            PrepareFileGrid(tavFGScheme_Disposition_Parcels, QString(), p.strSchemeDispositionParcels);
        strDiagramParcelsSubParcelsMem =
            PrepareFileGrid(tavFGDiagram_Parcels_SubParcels, QString(), p.strDiagramParcelsSubParcels);
        strAgreementDocumentMem = PrepareFileGrid(tavFGAgreement_Document, QString(), p.strAgreementDocument);
        LayoutByProjectType();  // the captions of the last three grids
        step(13);
        if (!p.strNodalPointSchemes.isEmpty()) tavFGNodalPointSchemes->Clip(p.strNodalPointSchemes);
        tavFGNodalPointSchemes->Cols(3);
        tavFGNodalPointSchemes->FormatString(QStringLiteral(" |<Абрис узловых точек границ земельных участков|<Точка"));
        tavFGNodalPointSchemes->ColsWidthArr({QString(), 8700, 800});
        tavFGNodalPointSchemes->FormatColumn(1, 6);
        tavFGNodalPointSchemes->IsConfirm(true);
        strNodalPointSchemesMem = tavFGNodalPointSchemes->Clip2();
        step(14);
        if (!p.strSchemeDispositionTP.isEmpty()) tavFGschemeDispositionTP->Clip(p.strSchemeDispositionTP);
        tavFGschemeDispositionTP->Cols(2);
        tavFGschemeDispositionTP->FormatString(QStringLiteral(" |<Файл образа схемы расположения на земельном участке"));
        tavFGschemeDispositionTP->ColsWidthArr({QString(), 9400});
        tavFGschemeDispositionTP->FormatColumn(1, 6);
        tavFGschemeDispositionTP->Filter(QStringLiteral("*.pdf"));
        tavFGschemeDispositionTP->IsConfirm(true);
        strSchemeDispositionTPMem = tavFGschemeDispositionTP->Clip2();
        step(15);
        bytZemliServis = p.bytZemli;
        FillZemliCombo();
        step(16);
        strCategoryDocumentServis = p.strCategoryDocument;
        strDocumentTitleKPServis = p.strDocumentTitleKP;
        strDocumentMapPlanServis = p.strDocumentMapPlan;
        objLandUseServis = p.objLandUse ? p.objLandUse->Clone() : std::make_shared<tavLandUse>();
        SetCaptionDocument();
        step(17);
        txtProjectAccountNumber->setText(p.strProjectAccountNumber);
        txtAdres->setPlainText(p.objAddress ? p.objAddress->StringToTxt() : QString());
        txtZakazchik->setPlainText(Servis::ClientsToText(true, false, false, false, false, false, 0));
        step(18);
        strPZServis = p.strPZ;
        txtZakluchPM->setPlainText(p.strZakluchPM);
        txtVidRabot->setPlainText(p.strVidRabot);
        txtVidRabotTP->setPlainText(p.strVidRabot);
        txtPurpose->setPlainText(p.strPurpose);
        txtNotes->setPlainText(p.strNotes);
        cboMashtabACadPM->setEditText(QString::number(p.lngAcadMashtabPM));
        step(19);
        cboVidRabot->setMaxVisibleItems(20);
        Servis::SetComboIndex(cboVidRabot, p.bytVidRabot);
        for (auto [combo, value] : {std::pair{cboTP, p.bytTipTP}, std::pair{cboCodeTypeTP, p.bytCodeTypeTP},
                                    std::pair{cboConstraction, p.bytConstraction}}) {
            const QSignalBlocker block(combo);
            Servis::SetComboIndex(combo, value);
        }
        cboTP_Click();  // runs the works-kind layout too
        step(20);
        QString csName = p.strCoordSystemProject;
        Servis::FillCoordSystemCombo(cboCoordSystem, true, false, csName);
        cboCoordSystem->setEditText(p.strCoordSystemProject);
        Servis::SetComboIndex(cboCoordZone, p.bytCoordZoneProject);
        step(21);
        optIsMapPlanOrTerritory[p.blnIsMapPlan ? 0 : 1]->setChecked(true);
        {
            const QSignalBlocker block(cboKP);
            Servis::SetComboIndex(cboKP, p.bytObjectKP);
        }
        cboKP_Click();
        step(22);
        txtNameKP->setText(p.strNameKP);
        cboVisit_Purpose->clear();
        cboVisit_Purpose->addItems({QStringLiteral("Образование"), QStringLiteral("Изменение"),
                                    QStringLiteral("Уточнение"), QStringLiteral("Ликвидация"),
                                    QStringLiteral("Образование частей"), QStringLiteral("Изменение частей"),
                                    QStringLiteral("Уточнение частей")});
        Servis::SetComboIndex(cboVisit_Purpose, p.bytVisitPurpose);
        step(23);
        for (tavText* t : {txtAreaKP, txtDopuskKP}) {
            t->setTextType(0);
            t->intOkrugl = 0;
        }
        txtAreaKP->setTextDouble(p.dblAreaKP);
        txtDopuskKP->setTextDouble(p.dblDopuskKP);
        txtAreaKP_Change();
        chkAutoAreaKP->setChecked(s.blnAutoAreaKP);
        step(24);
        SetCaptionCoordinations();
        SetCaptionKP();
        step(25);
        txtInformationNumberReg->setText(p.strInformationNumberReg);
        txtInformationDateReg->setTextType(1);
        txtInformationDateReg->setTextDate(p.dateInformationReg);
        txtInformationNameArchive->setText(p.strInformationNameArchive);
        step(26);
        strDiagramParcelsSubParcelsMem =
            PrepareFileGrid(tavFGdiagramKP, QStringLiteral("План границ объекта землеустройства"),
                            p.strDiagramParcelsSubParcels);
        step(27);
        strPZKKRServis = p.strPZKKR;
        cboPZ->setMaxVisibleItems(10);
        {
            const QSignalBlocker block(cboPZ);
            Servis::SetComboIndex(cboPZ, bytPZMem());
        }
        ShowPZText();
        step(28);
        tavFGKvartalKKR->RowNoHead(true);
        tavFGKvartalKKR->Cols(2);
        if (!p.strKvartalKKR.isEmpty()) tavFGKvartalKKR->Clip(p.strKvartalKKR);
        else tavFGKvartalKKR->Rows(1);  // one blank row, which reads back as no quarter
        tavFGKvartalKKR->ColsWidthArr({QString(), 2400});
        tavFGKvartalKKR->FormatColumn(1, 2);
        tavFGKvartalKKR->CollCboListUpdate(QStringLiteral("1"),
                                           std::make_shared<OrderedCollection<QString>>(collKvartaly_));
        tavFGKvartalKKR->ShowMnuCopy(true);
        strKvartalKKRMem = tavFGKvartalKKR->Clip2();
        step(29);
        Servis::FillSKPFormulaCombo(cboSKPformulaProject, true);
        cboSKPformulaProject->setEditText(p.strSKPformulaProject);
        step(30);
        cboKIproject->clear();
        cboKIproject->addItem(QString());
        for (quint8 i = 0; i < 12; ++i) cboKIproject->addItem(Servis::KIShortNameOrg(i));
        cboKIproject->setMaxVisibleItems(13);
        Servis::SetComboIndex(cboKIproject, p.bytKIproject);
        SetKIadditionalCaption();
        step(31);
        QString caption0 = QStringLiteral("Из настроек программы");
        if (s.strKIpribors.contains(QStringLiteral("ю")))
            caption0 += QStringLiteral(":\n") + Servis::PriborsToList(s.strKIpribors).replace(u'\r', u'\n');
        optPribor[0]->setText(caption0);
        step(32);
        Servis::SetComboIndex(cboMetodProject, p.bytMetodProject);
        txtSKPproject->setTextType(0);
        txtSKPproject->intOkrugl = 2;
        txtSKPproject->setTextDouble(p.dblSKPproject);
        step(33);
        strPriborServis = p.strPriborProject;
        SetPriborCaption();
        optPribor[p.bytPribor == 1 ? 1 : 0]->setChecked(true);
        step(34);
        SetFlatsCaptions();
        step(35);
        collUndo_ = Servis::CopyColl(p.collUndoProject);
        collRedo_ = Servis::CopyColl(p.collRedoProject);
        UpdateUndoButtons();
        step(36);
        int shown = 0;
        for (int i = 0; i < sstProject->count(); ++i)
            if (sstProject->isTabVisible(i) && i == bytTabMem()) {
                shown = i;
                break;
            }
        sstProject->setCurrentIndex(shown);
    });
    if (!done) {
        // A half-filled dialog must not be written over the project: only Cancel remains.
        loadFailed_ = true;
        cmdPrinat->setEnabled(false);
        return;
    }
    blnLoading = false;
}

// ---- OK -------------------------------------------------------------------------------------------

void frmProject::cmdPrinat_Click() {
    if (loadFailed_) return;
    Servis::Project& p = Servis::project();
    ProjectOkValues v;
    QWidget* failed = nullptr;
    int error = 0;
    const int t = cboProjectType->currentIndex();
    v.type = ProjectListByte(cboProjectType, failed, error);
    v.vidRabot = ProjectListByte(cboVidRabot, failed, error);
    v.zemli = cboZemli->currentIndex() < 0 ? 0 : static_cast<quint8>(cboZemli->currentIndex());
    v.tp = ProjectListByte(cboTP, failed, error);
    v.codeTypeTP = ProjectListByte(cboCodeTypeTP, failed, error);
    v.constraction = ProjectListByte(cboConstraction, failed, error);
    if (t == 2 && !failed) {
        const QString text = cboMashtabACadPM->currentText().trimmed();
        double d = 0;
        if (text.isEmpty() || !Servis::TryStrToDbl(text, d) || !std::isfinite(d)) {
            failed = cboMashtabACadPM;
            error = Err::TypeMismatch;
        } else if (std::round(d) > 2147483647.0 || std::round(d) < -2147483648.0) {
            failed = cboMashtabACadPM;
            error = Err::Overflow;
        } else {
            v.mashtab4 = static_cast<qint32>(std::lround(d));
        }
    }
    v.zone = ProjectListByte(cboCoordZone, failed, error);
    v.kp = ProjectListByte(cboKP, failed, error);
    v.visit = ProjectListByte(cboVisit_Purpose, failed, error);
    v.metod = ProjectListByte(cboMetodProject, failed, error);
    v.ki = ProjectListByte(cboKIproject, failed, error);
    v.pribor = static_cast<quint8>(Servis::GetCheckedIndex({optPribor[0], optPribor[1]}, 0));
    if (failed) {
        platform::MsgBox(error == Err::Overflow ? QStringLiteral("Слишком большое значение")
                                                : QStringLiteral("Некорректное значение"),
                         platform::vbExclamation);
        ProjectFocusControl(sstProject, failed);
        return;
    }
    if (!KeepUnlistedCoordSystem(cboCoordSystem->currentText(), v.zone)) {
        ProjectFocusControl(sstProject, cboCoordSystem);
        return;
    }

    bool written = false;
    Servis::RunCommand([&] {
        // 1, 2
        if (v.type != p.bytProjectType) {
            p.bytProjectType = v.type;
            tavXSD::LoadDictionaries(v.type, static_cast<quint8>(std::max(0, cboCodeTypeTP->currentIndex())));
        }
        if (v.vidRabot != p.bytVidRabot) {
            p.bytVidRabot = v.vidRabot;
            p.strRazdelMP = Servis::DefaultRazdelMP();
        }
        // 3 - 8
        p.strProjectAccountNumber = txtProjectAccountNumber->text();
        p.bytZemli = v.zemli;
        p.strCategoryDocument = strCategoryDocumentServis;
        p.strDocumentTitleKP = strDocumentTitleKPServis;
        p.strDocumentMapPlan = strDocumentMapPlanServis;
        p.objLandUse = objLandUseServis ? objLandUseServis->Clone() : std::make_shared<tavLandUse>();
        if (!p.objIshPunkty) p.objIshPunkty = std::make_shared<tavIshPunkty>();
        p.objIshPunkty->ClipFromFG(ProjectPointRows(tavFGish->Clip2(), Servis::settings().strKlassSeti));
        p.dateGeodesicBase = txtDateGeodesicBase->TextDate();
        p.strNameDogovor = cboNameDogovor->currentText();
        p.strNomerDogovor = txtNomerDogovor->text();
        p.dateDogovor = txtDateDogovor->TextDate();
        p.blnRightInEGRN = chkRightInEGRN->isChecked();
        p.strSchemeGeodesicPlotting = tavFGScheme_Geodesic_Plotting->Clip2();
        p.strSchemeDispositionParcels = tavFGScheme_Disposition_Parcels->Clip2();
        if (t != 3) p.strDiagramParcelsSubParcels = tavFGDiagram_Parcels_SubParcels->Clip2();
        p.strAgreementDocument = tavFGAgreement_Document->Clip2();
        p.strNodalPointSchemes = tavFGNodalPointSchemes->Clip2();
        p.strSchemeDispositionTP = tavFGschemeDispositionTP->Clip2();
        p.bytTipTP = v.tp;
        p.bytCodeTypeTP = v.codeTypeTP;
        p.bytConstraction = v.constraction;
        // 9
        if (t == 0) {
            p.strVidRabot = BoxText(txtVidRabot);
        } else if (t == 1) {
            p.strVidRabot = BoxText(txtVidRabotTP);
            if (cboCodeTypeTP->currentIndex() == 3) p.strVidRabot = Servis::CleanString(p.strVidRabot, 0, true);
        } else if (t == 2) {
            p.lngAcadMashtabPM = *v.mashtab4;
        }
        // 10
        const QString cs = cboCoordSystem->currentText();
        if (cs.trimmed() != p.strCoordSystemProject.trimmed() || v.zone != p.bytCoordZoneProject) {
            p.strCoordSystemProject = cs;
            p.bytCoordZoneProject = v.zone;
            Servis::SetCoordSystemProject();
        }
        // 11 - 13
        p.strPurpose = BoxText(txtPurpose);
        p.strNotes = BoxText(txtNotes);
        p.blnIsMapPlan = Servis::GetCheckedIndex({optIsMapPlanOrTerritory[0], optIsMapPlanOrTerritory[1]}, 0) == 0;
        p.bytObjectKP = v.kp;
        p.strNameKP = txtNameKP->text();
        p.bytVisitPurpose = v.visit;
        p.dblAreaKP = txtAreaKP->TextDouble();
        p.dblDopuskKP = txtDopuskKP->TextDouble();
        Servis::settings().blnAutoAreaKP = chkAutoAreaKP->isChecked();
        p.strInformationNumberReg = txtInformationNumberReg->text();
        p.dateInformationReg = txtInformationDateReg->TextDate();
        p.strInformationNameArchive = txtInformationNameArchive->text();
        if (t == 3) p.strDiagramParcelsSubParcels = tavFGdiagramKP->Clip2();
        // 14
        if (strPZServis != p.strPZ) {
            p.strPZ = strPZServis;
            const bool on = p.strPZ.size() > 1;
            p.strRazdelMP = ProjectSwitchLine(p.strRazdelMP, 10, on);
            p.strRazdelTP = ProjectSwitchLine(p.strRazdelTP, 9, on);
            p.strRazdelTP2 = ProjectSwitchLine(p.strRazdelTP2, 6, on);
        }
        // 15
        if (t == 1 && v.tp != 1 && v.tp != 3) {
            const bool on = v.codeTypeTP != 2;
            p.strRazdelTP = ProjectSwitchLine(ProjectSwitchLine(p.strRazdelTP, 5, on), 6, on);
            p.strRazdelTP2 = ProjectSwitchLine(p.strRazdelTP2, 4, on);
        } else if (t == 2 && BoxText(txtZakluchPM) != p.strZakluchPM) {
            p.strZakluchPM = BoxText(txtZakluchPM);
        }
        // 16 - 20
        p.strKvartalKKR = tavFGKvartalKKR->Clip2();
        p.strPZKKR = strPZKKRServis;
        p.bytMetodProject = v.metod;
        p.strSKPformulaProject = cboSKPformulaProject->currentText().trimmed();
        p.dblSKPproject = txtSKPproject->TextDouble();
        p.bytKIproject = v.ki;
        p.strPriborProject = strPriborServis;
        p.bytPribor = v.pribor;
        p.collUndoProject = Servis::CopyColl(collUndo_);
        p.collRedoProject = Servis::CopyColl(collRedo_);
        bytTabMem() = static_cast<quint8>(std::max(0, sstProject->currentIndex()));
        // 21
        controls::MainWindow& main = controls::mainWindow();
        main.fgKontur_Click();
        main.SetProjectType();
        main.SetModified(true);
        p.boolSaveZapros = true;
        written = true;
    });
    if (written) accept();
}

// ---- Cancel, the memory of the coordinate system, the parcel-layout scheme -------------------------

void frmProject::cmdClose_Click() { reject(); }

void frmProject::reject() {
    // Escape and the title bar's close box cancel the same way.
    const Servis::Project& p = Servis::project();
    tavXSD::LoadDictionaries(p.bytProjectType, p.bytCodeTypeTP);
    QDialog::reject();
}

void frmProject::cmdSaveSettings_Click() {
    tavXML::SaveSettingXML(QStringLiteral("Project"), QStringLiteral("strCoordSystemTP"),
                           cboCoordSystem->currentText().trimmed());
    tavXML::SaveSettingXML(QStringLiteral("Project"), QStringLiteral("strCoordZone"),
                           QString::number(std::max(0, cboCoordZone->currentIndex())));
}

void frmProject::cmdSchemaParcels_Click() {
    Servis::RunCommand([&] {
        if (!Servis::openers().schemaParcels) return;
        RememberUndoValue(cmdSchemaParcels);
        QString cache = Servis::project().strSchemaParcels;
        Servis::openers().schemaParcels(cache);
        if (cache != Servis::project().strSchemaParcels) {
            Servis::project().strSchemaParcels = cache;
            controls::mainWindow().SetModified(true);
        }
        AddUndo(cmdSchemaParcels);
    });
}

// ---- sub-dialogs through the opener table ------------------------------------------------------------

void frmProject::cmdClient_Click() {
    Servis::RunCommand([&] {
        if (!Servis::openers().clients) return;
        RememberUndoValue(cmdClient);
        if (Servis::openers().clients()) controls::mainWindow().SetModified(true);
        txtZakazchik->setPlainText(Servis::ClientsToText(true, false, false, false, false, false, 0));
        AddUndo(cmdClient);
    });
}

void frmProject::cmdAddress_Click() {
    Servis::RunCommand([&] {
        if (!Servis::openers().address) return;
        Servis::Project& p = Servis::project();
        RememberUndoValue(cmdAddress);
        if (!p.objAddress) p.objAddress = std::make_shared<tavAddress>();
        Servis::AddressCall call;
        call.objAddress = p.objAddress;
        call.blnKP = cboProjectType->currentIndex() == 3;
        // The editor lays itself out for the type and object kind chosen here (the facts provider).
        if (Servis::openers().address(call)) controls::mainWindow().SetModified(true);
        txtAdres->setPlainText(p.objAddress->StringToTxt());
        AddUndo(cmdAddress);
    });
}

void frmProject::cmdDocuments_Click(QPushButton* button) {
    Servis::RunCommand([&] {
        if (!Servis::openers().documents) return;
        Servis::DocumentsCall call;
        call.bytStatus = (button == cmdDocumentsTP && cboCodeTypeTP->currentIndex() == 3) ? 9 : 0;
        if (Servis::openers().documents(call)) controls::mainWindow().SetModified(true);
        tavGrid* grid = button == cmdDocumentsMP   ? tavFGdocuments
                        : button == cmdDocumentsTP ? tavFGdocumentsTP
                        : button == cmdDocumentsPM ? tavFGdocumentsPM
                                                   : tavFGdocumentsKP;
        grid->Clip(DocumentsGridText());
        if (grid == tavFGdocumentsPM) strDocumentsPMMem = grid->Clip2();
    });
}
