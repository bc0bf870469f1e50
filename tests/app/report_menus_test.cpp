// The report rows of the document menus: each present with its caption in its menu, shown with
// its menu for the project type, enabled exactly when its entry is set; the readiness test, the
// status, the progress bar and the two error boxes around an entry; "Ved" and Ctrl+T.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QShortcut>

#include "../controls/modal_runner.h"
#include "app/tav2_report_rows.h"
#include "common/error.h"
#include "controls/openers.h"
#include "model/records/document.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "shown_main_window.h"
#include "reports/office/office_layer.h"
#include "support/scripted_ui.h"
#include "support/viewer_spy.h"
#include "controls/grid/grid_control.h"
#include "reports/free_report.h"
#include "settings/setting_file.h"
#include "view/reports/frm_otchet_free.h"
#include "view/reports/frm_soprovod.h"

namespace {

QString RS(const char* utf8) { return QString::fromUtf8(utf8); }

// The top menu of the menu bar that holds the action, however deep.
QString ReportTopMenuOf(TAV2& w, QAction* a) {
    std::function<bool(QMenu*)> holds = [&](QMenu* m) {
        for (QAction* x : m->actions()) {
            if (x == a) return true;
            if (x->menu() && holds(x->menu())) return true;
        }
        return false;
    };
    for (QAction* top : w.menuBar()->actions())
        if (top->menu() && holds(top->menu())) return top->objectName();
    return QString();
}

// The entries the test installs: each run is recorded as "item(index)".
struct ReportFakeEntries {
    QHash<QString, ReportMenus::Entry> saved = ReportMenus::Entries();
    QStringList runs;
    ReportFakeEntries() {
        for (const auto& row : ReportMenus::Rows()) {
            const QString item = row.item;
            ReportMenus::Entries()[row.Name()] = [this, item](int index) {
                runs << (index < 0 ? item : item + u'(' + QString::number(index) + u')');
            };
        }
    }
    ~ReportFakeEntries() { ReportMenus::Entries() = saved; }
};

// A formed parcel in the sorted project, so that the readiness test passes.
void ReportFormedParcel() {
    auto parcel = std::make_shared<tavPolygon>();
    parcel->Name = RS(":ЗУ1");
    parcel->SetTipPod(5);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 10.0}, {10.0, 10.0}}) parcel->AddTochka(RS("т"), x, y, false);
    Servis::project().collPolygons.Add(parcel, parcel->Name);
    Servis::PolygonsSort(true);
}

}  // namespace

using ReportMenusTest = ShownMainWindow;

TEST_F(ReportMenusTest, EveryRowInItsMenuWithItsCaptionEnabledByItsEntry) {
    // The menus each project type shows: boundary plan, technical plan, survey project,
    // map-plan, complex works, and the technical plan of a complex and the inspection act.
    struct Case {
        quint8 type, tipTP, codeTP;
        const char* shown;
    } cases[] = {
        {0, 0, 0, "mnuJob mnuMP mnuOtchetEtc"},
        {1, 0, 0, "mnuJob mnuTP"},
        {2, 0, 0, "mnuJob mnuPM"},
        {3, 0, 0, "mnuJob mnuKP"},
        {4, 0, 0, "mnuJob mnuKKR"},
        {1, 5, 0, "mnuJob mnuTP mnuTPenk"},
        {1, 0, 3, "mnuJob mnuAI"},
    };
    const QStringList tops = {"mnuJob", "mnuMP", "mnuOtchetEtc", "mnuTP", "mnuTPenk", "mnuPM", "mnuKP", "mnuKKR", "mnuAI"};
    QHash<QString, QString> topOfRow;
    for (const auto& row : ReportMenus::Rows()) {
        QAction* a = w->Menu(row.Name());
        ASSERT_TRUE(a) << row.Name().toStdString();
        EXPECT_EQ(a->text().section(u'\t', 0, 0), row.caption) << row.Name().toStdString();
        topOfRow.insert(row.Name(), ReportTopMenuOf(*w, a));
        EXPECT_TRUE(tops.contains(topOfRow.value(row.Name()))) << row.Name().toStdString();
        // The cover letter's and the text parts' entries are in this build.
        static const QStringList built = QString::fromUtf8(
            "mnuMPsoprovod mnuMPtext mnuMPrazdel(0) mnuMPrazdel(1) mnuMPrazdel(2) mnuMPrazdel(3) mnuMPrazdel(4) mnuMPrazdel(5) "
            "mnuMPrazdel(6) mnuMPrazdel(7) mnuMPrazdel(8) mnuMPrazdel(9) mnuMPrazdel(10) mnuMPrazdel(11) mnuPMrazdel(0) "
            "mnuPMrazdel(1) mnuPMrazdel(2) mnuPMrazdel(3) mnuPMrazdel(4) mnuPMrazdel(5) mnuPMrazdel(6) "
            "mnuPMrazdel(7) mnuKPrazdel(0) mnuKPrazdel(1) mnuKPrazdel(2) mnuKPrazdel(3) mnuKPrazdel(4) "
            "mnuKPrazdel(5) mnuKPrazdel(6) mnuTPtext mnuТPrazdel(0) mnuТPrazdel(1) mnuТPrazdel(2) mnuТPrazdel(3) "
            "mnuТPrazdel(4) mnuТPrazdel(5) mnuТPrazdel(6) mnuТPrazdel(7) mnuТPrazdel(8) mnuТPrazdel(9) mnuTPtextENK "
            "mnuТPrazdelENK(0) mnuТPrazdelENK(2) mnuТPrazdelENK(3) mnuТPrazdelENK(5) mnuТPrazdelENK(6) "
            "mnuТPrazdelENK(8) mnuТPrazdelENK(9) mnuTPother(0) mnuTPnotice(1) mnuTPnotice(2) mnuTPnotice(3) "
            "mnuTPnotice(5) mnuTPnotice(6) mnuTPdeclarationENK mnuAItext "
            "mnuKKR1(5) mnuKKRtext(0) mnuKKRtext(1) mnuKKRtext(2) mnuKKRtext(3) mnuKKRtext(4) mnuKKRtext(5) "
            "mnuKKRtext(6) mnuKKR1(25) mnuKKRtextNo(0) mnuKKRtextNo(1) mnuKKRtextNo(2) "
            "mnuMPprotocol mnuShemaKPTtext mnuShemaParcels2 mnuOtchetVed mnuOtchetEtcOG(0) mnuOtchetEtcOG(1) mnuOtchetEtcOG(4) "
            "mnuOtchetEtcOG(5)")
                                                        .split(u' ');
        EXPECT_EQ(a->isEnabled(), built.contains(row.Name())) << row.Name().toStdString();
        if (!a->isEnabled()) {
            EXPECT_EQ(a->toolTip(), RS("Недоступно в этой версии"));
        }
    }
    EXPECT_EQ(topOfRow.value(RS("mnuOtchetVed")), "mnuJob");
    EXPECT_EQ(topOfRow.value(RS("mnuShemaParcels2")), "mnuMP");
    EXPECT_EQ(topOfRow.value(RS("mnuTPnotice(6)")), "mnuTP");
    auto& p = Servis::project();
    for (const auto& c : cases) {
        p.bytProjectType = c.type;
        p.bytTipTP = c.tipTP;
        p.bytCodeTypeTP = c.codeTP;
        w->SetProjectType();
        const QStringList shown = QString::fromLatin1(c.shown).split(u' ');
        for (const QString& top : tops) EXPECT_EQ(w->Menu(top)->isVisible(), shown.contains(top)) << c.shown << " " << top.toStdString();
    }
    ReportFakeEntries fakes;
    w->RefreshReportRows();
    // (An item the type's rules hide reads as disabled: its tooltip tells it apart.)
    for (const auto& row : ReportMenus::Rows()) {
        QAction* a = w->Menu(row.Name());
        EXPECT_TRUE(a->isEnabled() || !a->isVisible()) << row.Name().toStdString();
        EXPECT_NE(a->toolTip(), RS("Недоступно в этой версии")) << row.Name().toStdString();
    }
    // The places the shell's rows keep: the letter after the scheme, the notices' separator.
    const QList<QAction*> notice = w->SubMenu(RS("mnuTPother(1)"))->actions();
    ASSERT_EQ(notice.size(), 6);
    EXPECT_TRUE(notice[3]->isSeparator());
    EXPECT_EQ(notice[4]->objectName(), "mnuTPnotice(5)");
    const QList<QAction*> job = w->SubMenu(RS("mnuJob"))->actions();
    EXPECT_EQ(job.indexOf(w->Menu(RS("mnuOtchetVed"))) + 1, job.indexOf(w->Menu(RS("mnuOtchetVedPodg"))));
}

TEST_F(ReportMenusTest, TheReadinessTestGuardsOnlyItsSections) {
    ReportFakeEntries fakes;
    w->RefreshReportRows();
    testing_support::ScopedScriptedUi ui;
    struct Case {
        quint8 type;
        const char* item;
        int last;
        std::initializer_list<int> refused;
    } cases[] = {
        {0, "mnuMPrazdel", 11, {4, 7, 10, 11}},
        {2, "mnuPMrazdel", 7, {5}},
        {3, "mnuKPrazdel", 6, {5}},
    };
    for (const auto& c : cases) {
        Servis::project().bytProjectType = c.type;
        w->SetProjectType();
        fakes.runs.clear();
        QStringList expected;
        for (int i = 0; i <= c.last; ++i) {
            const QString name = QString::fromLatin1(c.item) + u'(' + QString::number(i) + u')';
            const bool refused = std::find(c.refused.begin(), c.refused.end(), i) != c.refused.end();
            if (refused) ui->ExpectMessage(QString());  // the readiness test's own message
            else expected << name;
            w->Menu(name)->trigger();
        }
        EXPECT_EQ(fakes.runs, expected) << c.item;
        EXPECT_EQ(ui->pending(), 0) << c.item;
    }
}

TEST_F(ReportMenusTest, VedAndCtrlTRunTheTextItemOfTheType) {
    ReportFakeEntries fakes;
    w->RefreshReportRows();
    auto* ctrlT = w->findChild<QShortcut*>(RS("key Ctrl+T"));
    ASSERT_TRUE(ctrlT);
    for (quint8 type : {0, 1}) {
        Servis::project().bytProjectType = type;
        w->SetProjectType();
        fakes.runs.clear();
        EXPECT_TRUE(w->Button(RS("Ved"))->isEnabled());
        w->ToolbarClick(RS("Ved"));
        emit ctrlT->activated();
        const QString item = type == 0 ? RS("mnuMPtext") : RS("mnuTPtext");
        EXPECT_EQ(fakes.runs, QStringList({item, item}));
    }
    Servis::project().bytProjectType = 4;
    w->SetProjectType();
    EXPECT_FALSE(w->Button(RS("Ved"))->isEnabled());
    // Without the entry the button follows its item.
    ReportMenus::Entries().remove(RS("mnuMPtext"));
    Servis::project().bytProjectType = 0;
    w->RefreshReportRows();
    w->SetProjectType();
    EXPECT_FALSE(w->Button(RS("Ved"))->isEnabled());
}

TEST_F(ReportMenusTest, AnEntryThatFailsAndTheTwoErrorBoxes) {
    ReportFakeEntries fakes;
    for (const char* item : {"mnuMPtext", "mnuMPprotocol"})
        ReportMenus::Entries()[RS(item)] = [this](int) {
            w->ProgressStart();
            throw AppError(5, RS("сбой"));
        };
    w->RefreshReportRows();
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(RS("сбой"));
    w->Menu(RS("mnuMPtext"))->trigger();
    EXPECT_EQ(ui->shown().value(0).text, "сбой");
    EXPECT_EQ(w->StatusText(), "Происходит формирование текстовой части...");
    EXPECT_FALSE(w->pole->ProgressBar1->isVisible());
    ui->ExpectMessage(RS("Ошибка: сбой(5)"));
    w->Menu(RS("mnuMPprotocol"))->trigger();
    EXPECT_EQ(ui->shown().value(1).text, "Ошибка: сбой(5)");
    // A text part that ends: the status says so.
    ReportMenus::Entries()[RS("mnuMPtext")] = [](int) {};
    w->Menu(RS("mnuMPtext"))->trigger();
    EXPECT_EQ(w->StatusText(), "Формирование текстовой части завершено.");
}

TEST_F(ReportMenusTest, AfterTheCoverLetterClosingAsksToSave) {
    ReportFakeEntries fakes;
    w->RefreshReportRows();
    ReportFormedParcel();
    Servis::project().boolSaveZapros = false;
    w->Menu(RS("mnuMPsoprovod"))->trigger();
    EXPECT_EQ(fakes.runs, QStringList({RS("mnuMPsoprovod")}));
    EXPECT_TRUE(Servis::project().boolSaveZapros);
}

// "Сопроводительное письмо..." opens the letter's window: the list through the document editor
// in its cover-letter context, the office from the settings, "Сформировать" writes the letter.
TEST_F(ReportMenusTest, TheCoverLetterWindow) {
    for (const char* name : {"Templates/Text/Letter"}) {
        const QString target = home.file(QString::fromLatin1(name) + RS(".fods"));
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + RS("/data/") + QString::fromLatin1(name) + RS(".fods"), target));
    }
    testing_support::ViewerSpy viewer;
    ReportFormedParcel();
    const auto savedOpener = Servis::openers().documents;
    int context = -1;
    Servis::openers().documents = [&context](Servis::DocumentsCall& call) {
        context = call.bytStatus;
        tavDocument d;
        d.strName = RS("Акт согласования");
        d.strListov = RS("3");
        call.strDocumentsCurrent = d.Save();
        return true;
    };
    ScopedModalRunner run([&](QDialog& d) {
        auto& f = dynamic_cast<frmSoprovod&>(d);
        EXPECT_EQ(f.windowTitle(), RS("Сопроводительное письмо"));
        EXPECT_EQ(f.cmdDocuments->text(), RS("Создать перечень документов"));
        EXPECT_EQ(f.txtOKU->toPlainText(), RS("Отдел кадастрового учета"));
        f.cmdDocuments_Click();
        EXPECT_EQ(context, 14);
        EXPECT_EQ(f.cmdDocuments->text(), RS("Изменить перечень документов"));
        f.txtOKU->setPlainText(RS("Управление Росреестра\nпо Московской области"));
        f.cmdPrinat_Click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    });
    w->Menu(RS("mnuMPsoprovod"))->trigger();
    Servis::openers().documents = savedOpener;
    EXPECT_EQ(run.shown, 1);
    EXPECT_TRUE(Servis::project().strDocumentsSoprovod.contains(RS("Акт согласования")));
    EXPECT_TRUE(Servis::project().boolSaveZapros);
    const QStringList written = QDir(home.file(RS("Reports"))).entryList({RS("*.ods")});
    ASSERT_EQ(written.size(), 1);
    const auto book = office::readWorkbook(home.file(RS("Reports/") + written[0]));
    QString text;
    for (int r = 1; r <= 20; ++r) text += Servis::GetCellValue(book->sheet(1), r, 1).toString() + u'|';
    EXPECT_TRUE(text.contains(RS("Руководителю\nУправление Росреестра\nпо Московской области"))) << text.toStdString();
    EXPECT_TRUE(text.contains(RS("|1. Акт согласования, на 3л.|"))) << text.toStdString();
}

// "Ведомость произвольного формата..." shows the free report's window: the defaults of a first
// start, a layout saved (a name with "|" refused), the report written, the settings kept on close.
TEST_F(ReportMenusTest, TheFreeReportWindow) {
    testing_support::ViewerSpy viewer;
    ReportFormedParcel();
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(RS("Имя шаблона не может содержать символы | ¶ ¦"));
    ScopedModalRunner run([&](QDialog& d) {
        auto& f = dynamic_cast<frmOtchetFree&>(d);
        EXPECT_EQ(f.windowTitle(), RS("Отчет в произвольной форме"));
        EXPECT_EQ(f.tavFG->Clip2(), reports::DefaultFreeClip());
        ASSERT_EQ(f.cboTemplates->count(), 2);
        EXPECT_EQ(f.cboTemplates->itemText(0), RS("Номер-X-Y"));
        EXPECT_EQ(f.cboTemplates->itemText(1), RS("Номер-Румб-Длина"));
        EXPECT_TRUE(f.cmdTemplate->text().startsWith(RS("Выбрать на диске шаблон (*.ots) для отчета")));
        f.txtSave->setText(RS("Мой|отчет"));
        f.cmdSave->click();
        EXPECT_EQ(f.cboTemplates->count(), 2);
        f.txtSave->setText(RS("Мой"));
        f.cmdSave->click();
        EXPECT_EQ(f.cboTemplates->count(), 3);
        f.cmdPrinat->click();
        EXPECT_EQ(f.cmdPrinat->text(), RS("Сформировать"));
        f.cmdClose->click();
    });
    w->Menu(RS("mnuOtchetEtcOG(5)"))->trigger();
    EXPECT_EQ(run.shown, 1);
    ASSERT_EQ(viewer.opened.size(), 1);
    const auto book = office::readWorkbook(viewer.opened.first());
    EXPECT_EQ(Servis::GetCellValue(book->sheet(1), 2, 1).toString(), RS("Номера характерных точек"));
    EXPECT_EQ(Servis::GetCellValue(book->sheet(1), 3, 1).toString(), RS("т"));
    const QString stored = tavXML::GetSettingXML(RS("OtchetFree"), RS("Templates"));
    EXPECT_TRUE(stored.endsWith(RS("|Мой¶Номер точки\tНомера характерных точек¦Координата X\tX¦Координата Y\tY¶"))) << stored.toStdString();
}

// "Текстовая часть (полностью)" on a project of one formed parcel writes the workbook.
TEST_F(ReportMenusTest, TheBoundaryPlanTextPartFromItsMenu) {
    const QString target = home.file(RS("Templates/Text/MP.fods"));
    QDir().mkpath(QFileInfo(target).absolutePath());
    ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + RS("/data/Templates/Text/MP.fods"), target));
    testing_support::ViewerSpy viewer;
    ReportFormedParcel();
    Servis::project().boolSaveZapros = false;
    w->RefreshReportRows();
    ASSERT_TRUE(w->Menu(RS("mnuMPtext"))->isEnabled());
    w->Menu(RS("mnuMPtext"))->trigger();
    EXPECT_EQ(w->StatusText(), "Формирование текстовой части завершено.");
    ASSERT_EQ(viewer.opened.size(), 1);
    const auto book = office::readWorkbook(viewer.opened.first());
    EXPECT_TRUE(book->findSheet(RS("Образуемые")));
    EXPECT_FALSE(book->findSheet(RS("Публикация")));
    EXPECT_TRUE(Servis::project().boolSaveZapros);
    // The act of agreement alone, from its section item.
    w->Menu(RS("mnuMPrazdel(10)"))->trigger();
    ASSERT_EQ(viewer.opened.size(), 2);
    const auto act = office::readWorkbook(viewer.opened.last());
    EXPECT_EQ(act->sheetCount(), 2);
    EXPECT_TRUE(act->findSheet(RS("Согласования")));
}

// The survey project's contents from its menu, and a boundary description made at once by the
// map-plan's "Текстовая часть" with the status texts.
TEST_F(ReportMenusTest, TheSurveyProjectAndMapPlanTextPartsFromTheirMenus) {
    QDir().mkpath(home.file(RS("Templates/Text")));
    for (const char* file : {"PM.fods", "Templates/Text/OG.fods"})
        ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + RS("/data/") + RS(file), home.file(RS(file))));
    testing_support::ViewerSpy viewer;
    auto& p = Servis::project();
    p.bytProjectType = 2;
    w->SetProjectType();
    ReportFormedParcel();
    w->RefreshReportRows();
    w->Menu(RS("mnuPMrazdel(1)"))->trigger();
    ASSERT_EQ(viewer.opened.size(), 1);
    EXPECT_TRUE(office::readWorkbook(viewer.opened.first())->findSheet(RS("Содержание")));

    p.bytProjectType = 3;
    p.blnIsMapPlan = false;
    p.bytObjectKP = 0;
    w->SetProjectType();
    w->Menu(RS("mnuKPtext"))->trigger();
    EXPECT_EQ(w->StatusText(), "Формирование текстовой части завершено.");
    ASSERT_EQ(viewer.opened.size(), 2);
    const auto book = office::readWorkbook(viewer.opened.last());
    EXPECT_TRUE(book->findSheet(RS("Характеристики")));
    EXPECT_FALSE(book->findSheet(RS("ТекстовоеОписание")));
}

// "Технический план" → "Текстовая часть (полностью)" and a section of "Разделы текстовой части".
TEST_F(ReportMenusTest, TheTechnicalPlanTextPartFromItsMenus) {
    const QString target = home.file(RS("Templates/Text/TP.fods"));
    QDir().mkpath(QFileInfo(target).absolutePath());
    ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + RS("/data/Templates/Text/TP.fods"), target));
    testing_support::ViewerSpy viewer;
    auto& p = Servis::project();
    p.bytProjectType = 1;
    auto building = std::make_shared<tavPolygon>();
    building->Name = RS("1");
    building->SetTipPod(35);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 10.0}, {12.0, 10.0}, {12.0, 0.0}})
        building->AddTochka(RS("т"), x, y, false);
    p.collPolygons.Add(building, building->Name);
    w->SetProjectType();
    w->RefreshReportRows();
    ASSERT_TRUE(w->Menu(RS("mnuTPtext"))->isEnabled());
    w->Menu(RS("mnuTPtext"))->trigger();
    EXPECT_EQ(w->StatusText(), "Формирование текстовой части завершено.");
    ASSERT_EQ(viewer.opened.size(), 1);
    EXPECT_TRUE(office::readWorkbook(viewer.opened.first())->findSheet(RS("Местоположение")));
    w->Menu(RS("mnuТPrazdel(4)"))->trigger();
    ASSERT_EQ(viewer.opened.size(), 2);
    const auto section = office::readWorkbook(viewer.opened.last());
    ASSERT_EQ(section->sheetCount(), 1);
    EXPECT_EQ(section->sheet(1)->name(), RS("Местоположение"));
}

// "Технический план" → "Декларация": one document per building; "Уведомление о строительстве" →
// "Планируемое": the notice with the main window's map in its picture cell.
TEST_F(ReportMenusTest, TheDeclarationAndANoticeFromTheirMenus) {
    for (const char* name : {"Declaration", "Notice"}) {
        const QString target = home.file(RS("Templates/Text/%1.fods").arg(QLatin1String(name)));
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + RS("/data/Templates/Text/%1.fods").arg(QLatin1String(name)),
                                target));
    }
    Servis::settings().strCacheDir = home.file(RS("Cache/"));
    testing_support::ViewerSpy viewer;
    auto& p = Servis::project();
    p.bytProjectType = 1;
    for (int b = 0; b < 2; ++b) {
        auto building = std::make_shared<tavPolygon>();
        building->Name = QString::number(b + 1);
        building->SetTipPod(35);
        for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 10.0}, {12.0, 10.0}, {12.0, 0.0}})
            building->AddTochka(RS("т"), x + 50 * b, y, false);
        p.collPolygons.Add(building, building->Name);
    }
    w->SetProjectType();
    w->RefreshReportRows();
    w->Menu(RS("mnuTPother(0)"))->trigger();
    ASSERT_EQ(viewer.opened.size(), 2);
    w->Menu(RS("mnuTPnotice(1)"))->trigger();
    ASSERT_EQ(viewer.opened.size(), 4);
    const auto notice = office::readWorkbook(viewer.opened.last());
    EXPECT_EQ(notice->sheet(1)->name(), RS("Планируемое"));
    ASSERT_EQ(notice->sheet(1)->pictures.size(), 1u);
    EXPECT_GT(notice->sheet(1)->pictures[0].data.size(), 0);
}

// "Комплексные кадастровые работы" → "Текстовая часть (полностью)", a section of its submenu and
// the workbook of the objects without rights.
TEST_F(ReportMenusTest, TheComplexWorksTextPartsFromTheirMenus) {
    for (const char* name : {"KKR", "KKR_NO"}) {
        const QString relative = QStringLiteral("Templates/Text/%1.fods").arg(QString::fromLatin1(name));
        const QString target = home.file(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + QStringLiteral("/data/") + relative, target));
    }
    testing_support::ViewerSpy viewer;
    auto& p = Servis::project();
    p.bytProjectType = 4;
    auto parcel = std::make_shared<tavPolygon>();
    parcel->Name = RS(":ЗУ1");
    parcel->SetTipPod(5);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 10.0}, {12.0, 10.0}, {12.0, 0.0}})
        parcel->AddTochka(RS("т"), x, y, false);
    p.collPolygons.Add(parcel, parcel->Name);
    w->SetProjectType();
    w->RefreshReportRows();
    ASSERT_TRUE(w->Menu(RS("mnuKKR1(5)"))->isEnabled());
    w->Menu(RS("mnuKKR1(5)"))->trigger();
    EXPECT_EQ(w->StatusText(), "Формирование текстовой части завершено.");
    ASSERT_EQ(viewer.opened.size(), 1);
    const auto whole = office::readWorkbook(viewer.opened.first());
    EXPECT_EQ(whole->sheetCount(), 3);
    EXPECT_TRUE(whole->findSheet(RS("Образуемые")));
    w->Menu(RS("mnuKKRtext(6)"))->trigger();
    ASSERT_EQ(viewer.opened.size(), 2);
    const auto section = office::readWorkbook(viewer.opened.last());
    ASSERT_EQ(section->sheetCount(), 1);
    EXPECT_EQ(section->sheet(1)->name(), RS("Согласования"));
    w->Menu(RS("mnuKKR1(25)"))->trigger();
    ASSERT_EQ(viewer.opened.size(), 3);
    EXPECT_EQ(office::readWorkbook(viewer.opened.last())->sheet(1)->name(), RS("Титул"));
}

// The statements and the boundary plan's side documents from their menus: each writes its
// document; the active contour's statement needs a point, the notice a parcel with old data.
TEST_F(ReportMenusTest, TheStatementsAndSideDocumentsFromTheirMenus) {
    QDir().mkpath(home.file(RS("Templates/Text")));
    for (const char* file : {"Ved.fods", "VedOG.fods", "Protocol.fods", "ShemaKPT.fods", "SchemaParcels2.fods",
                             "Templates/Text/MessageErrors.fods"})
        ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + RS("/data/") + RS(file), home.file(RS(file))));
    testing_support::ViewerSpy viewer;
    ReportFormedParcel();
    w->RefreshReportRows();
    testing_support::ScopedScriptedUi ui;
    Servis::project().PolAc = std::make_shared<tavPolygon>();
    ui->ExpectMessage(RS("Активный контур отсутствует!"));
    w->Menu(RS("mnuOtchetVed"))->trigger();
    EXPECT_TRUE(viewer.opened.isEmpty());
    Servis::project().PolAc = Servis::project().collPolygons.Item(1);
    for (const char* item : {"mnuOtchetVed", "mnuOtchetEtcOG(0)", "mnuOtchetEtcOG(1)", "mnuMPprotocol", "mnuShemaKPTtext",
                             "mnuShemaParcels2"}) {
        const qsizetype before = viewer.opened.size();
        w->Menu(RS(item))->trigger();
        ASSERT_EQ(viewer.opened.size(), before + 1) << item;
        EXPECT_TRUE(office::readWorkbook(viewer.opened.last())) << item;
    }
    EXPECT_TRUE(office::readWorkbook(viewer.opened[4])->sheet(1)->findCell(19, 1));  // the scheme's points
    ui->ExpectMessage(RS("Нет уточняемых участков со сведениями о прежних границах"));
    w->Menu(RS("mnuOtchetEtcOG(4)"))->trigger();
    EXPECT_EQ(viewer.opened.size(), 6);
    EXPECT_EQ(ui->shown().size(), 2);
}
