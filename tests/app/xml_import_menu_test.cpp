// Registry XML files in the main window's import: the options once per batch, one undo step,
// refused and unreadable files named in the closing message.

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QtTest/QTest>

#include "controls/modal.h"
#include "model/records/ish_punkt.h"
#include "model/neighbours/smegnik.h"
#include "registry_samples.h"
#include "shown_main_window.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/registry/frm_import_xml.h"

namespace {

QString XmlMenu8(const char* utf8) { return QString::fromUtf8(utf8); }

// Accepts every import options window shown, counting them.
struct XmlMenuOptionsRunner {
    int shown = 0;
    controls::ModalRunner previous;
    XmlMenuOptionsRunner() {
        previous = controls::SetModalRunner([this](QDialog& d) {
            auto* options = dynamic_cast<frmImportXML*>(&d);
            EXPECT_NE(options, nullptr);
            if (!options) return int(QDialog::Rejected);
            ++shown;
            options->cmdPrinat_Click();
            return d.result();
        });
    }
    ~XmlMenuOptionsRunner() { controls::SetModalRunner(previous); }
};

}  // namespace

using XmlImportMenu = ShownMainWindow;

TEST_F(XmlImportMenu, TwoRightsExtractsOneOptionsWindowOneUndoStep) {
    const QString a = home.file(QStringLiteral("a.xml")), b = home.file(QStringLiteral("b.XML"));
    const QString foreign = home.file(QStringLiteral("c.xml"));
    // An empty boundary plan: recognised and read, with nothing taken from it; only the foreign
    // file is named.
    const QString kpt = home.file(QStringLiteral("d.xml"));
    testing_support::WriteBytes(a, RightsExtractSample("Иванов И.И.", "R-1"));
    testing_support::WriteBytes(b, RightsExtractSample("Петров П.П.", "R-2"));
    testing_support::WriteBytes(foreign, "<gpx version=\"1.1\"/>");
    testing_support::WriteBytes(kpt, "<STD_MP/>");
    testing_support::ScopedScriptedUi ui;
    XmlMenuOptionsRunner options;
    const qsizetype undos = w->UndoStacks().collUndo().Count();
    ui->ExpectOpenFile({a, b, foreign, kpt}).ExpectMessage(XmlMenu8("Импорт данных файлов не поддерживается: c.xml"));
    w->activateWindow();
    QTest::keyClick(w.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(options.shown, 1);
    EXPECT_EQ(w->UndoStacks().collUndo().Count(), undos + 1);
    EXPECT_EQ(w->UndoStacks().UndoToolTip(), XmlMenu8("Отменить: Импорт из XML"));
    QStringList names;
    for (const auto& s : Servis::project().collSmegniki) names << s->Name;
    EXPECT_EQ(names, (QStringList{XmlMenu8("Петров П.П."), XmlMenu8("Иванов И.И.")}));
    EXPECT_EQ(w->StatusText(), XmlMenu8("Импорт завершен."));
    EXPECT_TRUE(Servis::project().boolSaveZapros);
}

TEST_F(XmlImportMenu, AFileThatDoesNotParseIsNamedAndCancelReadsNothing) {
    const QString broken = home.file(QStringLiteral("broken.xml"));
    testing_support::WriteBytes(broken, RightsExtractSample("Иванов И.И.", "R-1").chopped(10));
    testing_support::ScopedScriptedUi ui;
    {
        XmlMenuOptionsRunner options;
        ui->ExpectOpenFile({broken}).ExpectMessage(XmlMenu8("Файл broken.xml, строка 1: документ XML не разобран ("));
        w->mnuFileImport_Click();
        EXPECT_EQ(ui->pending(), 0);
        EXPECT_TRUE(Servis::project().collSmegniki.isEmpty());
    }
    // The options window cancelled: nothing is read, no undo step.
    const QString a = home.file(QStringLiteral("a.xml"));
    testing_support::WriteBytes(a, RightsExtractSample("Иванов И.И.", "R-1"));
    const qsizetype undos = w->UndoStacks().collUndo().Count();
    int shown = 0;
    const auto previous = controls::SetModalRunner([&shown](QDialog&) {
        ++shown;
        return int(QDialog::Rejected);
    });
    ui->ExpectOpenFile({a, a});
    w->mnuFileImport_Click();
    controls::SetModalRunner(previous);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Servis::project().collSmegniki.isEmpty());
    EXPECT_EQ(w->UndoStacks().collUndo().Count(), undos);
}

// An empty file and one that is no XML document say so, rather than being "not supported".
TEST_F(XmlImportMenu, AnEmptyFileAndOneThatIsNoXmlSaySo) {
    const QString empty = home.file(QStringLiteral("empty.xml")), picture = home.file(QStringLiteral("picture.xml"));
    testing_support::WriteBytes(empty, "");
    testing_support::WriteBytes(picture, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20));
    testing_support::ScopedScriptedUi ui;
    XmlMenuOptionsRunner options;
    ui->ExpectOpenFile({empty, picture})
        .ExpectMessage(XmlMenu8("Файл picture.xml не является документом XML: строка 1: документ XML не разобран (нет "
                                "корневого элемента: файл не является документом XML); Файл empty.xml пуст"));
    w->mnuFileImport_Click();
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(options.shown, 0);
}

// The streaming reader of the plan of territory names the file, the line and the element that
// failed, and leaves the project as it was.
TEST_F(XmlImportMenu, APlanOfTerritoryThatFailsNamesTheLineAndAddsNothing) {
    QByteArray bytes = testing_support::ReadBytes(testing_support::SourceDir() +
                                                  QStringLiteral("/tests/registry/fixtures/egrn/kpt-stream.xml"));
    bytes.replace("<x>309000</x><y>2210010</y>", "<x>abc</x><y>2210010</y>");
    const QString kpt = home.file(QStringLiteral("kpt.xml"));
    testing_support::WriteBytes(kpt, bytes);
    const qsizetype contours = Servis::project().collPolygons.Count();
    testing_support::ScopedScriptedUi ui;
    XmlMenuOptionsRunner options;
    ui->ExpectOpenFile({kpt}).ExpectMessage(XmlMenu8("Файл kpt.xml, строка 35: элемент x: значение «abc» не преобразуется"));
    w->mnuFileImport_Click();
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(Servis::project().collPolygons.Count(), contours);
}

TEST_F(XmlImportMenu, AParcelExtractFillsTheContoursAndNeighbours) {
    const QString kvzu = home.file(QStringLiteral("kvzu.xml"));
    testing_support::WriteBytes(kvzu, testing_support::ReadBytes(testing_support::SourceDir() +
                                                                 QStringLiteral("/tests/registry/fixtures/older/kvzu.xml")));
    testing_support::ScopedScriptedUi ui;
    XmlMenuOptionsRunner options;
    ui->ExpectOpenFile({kvzu});
    w->activateWindow();
    QTest::keyClick(w.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(options.shown, 1);
    EXPECT_TRUE(Servis::project().collPolygons.Exists(QStringLiteral("50:01:0010101:12")));
    EXPECT_GE(w->fgKontur->model()->rowCount(), 5);
    EXPECT_EQ(Servis::project().collSmegniki.Count(), 3);
    EXPECT_TRUE(Servis::project().strDocuments.startsWith(QStringLiteral("558214010000\t")));
    EXPECT_EQ(w->StatusText(), XmlMenu8("Импорт завершен."));
}

TEST_F(XmlImportMenu, ATerritoryPlanFillsContoursNeighboursAndInitialPoints) {
    const QString kpt = home.file(QStringLiteral("kpt.xml"));
    testing_support::WriteBytes(kpt, testing_support::ReadBytes(testing_support::SourceDir() +
                                                                QStringLiteral("/tests/registry/fixtures/older/kpt.xml")));
    testing_support::ScopedScriptedUi ui;
    XmlMenuOptionsRunner options;
    // The second block's geodetic point without a number ordinate is named in the closing message.
    ui->ExpectOpenFile({kpt}).ExpectMessage(XmlMenu8("пропущено объектов с ошибками: 1"));
    w->activateWindow();
    QTest::keyClick(w.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(options.shown, 1);
    auto& project = Servis::project();
    EXPECT_TRUE(project.collPolygons.Exists(QStringLiteral("50:01:0010101:1")));
    EXPECT_TRUE(project.collPolygons.Exists(XmlMenu8("ПунктыОМС")));
    EXPECT_GE(w->fgKontur->model()->rowCount(), 15);
    EXPECT_GE(project.collSmegniki.Count(), 2);
    ASSERT_TRUE(project.objIshPunkty);
    EXPECT_EQ(project.objIshPunkty->collIshPunkty.Count(), 2);
    EXPECT_TRUE(project.strDocuments.startsWith(QStringLiteral("558217000000\t")));
}

// The closing status says «Импорт завершен.» exactly when a file took something into the project:
// a plan of territory that brought its contours with some objects skipped does, and so does one
// that brought nothing but itself as a source document; a document read with nothing in it, an
// import whose options window was cancelled and a file refused do not.
TEST_F(XmlImportMenu, TheStatusSaysDoneExactlyWhenSomethingWasTaken) {
    const QString kpt = home.file(QStringLiteral("kpt.xml")), empty = home.file(QStringLiteral("empty-mp.xml"));
    const QString rights = home.file(QStringLiteral("rights.xml")), foreign = home.file(QStringLiteral("track.xml"));
    testing_support::WriteBytes(kpt, testing_support::ReadBytes(testing_support::SourceDir() +
                                                                QStringLiteral("/tests/registry/fixtures/older/kpt.xml")));
    testing_support::WriteBytes(empty, "<STD_MP/>");
    testing_support::WriteBytes(rights, RightsExtractSample("Иванов И.И.", "R-1"));
    testing_support::WriteBytes(foreign, "<gpx version=\"1.1\"/>");
    const QString header = home.file(QStringLiteral("header.xml"));
    testing_support::WriteBytes(header, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KPT xmlns=\"urn://x-artefacts-rosreestr-ru/outgoing/kpt/10.0.1\" "
                                        "xmlns:cert=\"urn://x-artefacts-rosreestr-ru/commons/complex-types/certification-doc/1.0\">"
                                        "<CertificationDoc><cert:Organization>Управление Росреестра</cert:Organization>"
                                        "<cert:Date>2024-01-15</cert:Date><cert:Number>77/24-1</cert:Number></CertificationDoc>"
                                        "<CadastralBlocks/></KPT>\n");
    struct Case {
        const char* what;
        QString file;
        bool accept;          // the options window's answer
        const char* message;  // the closing message, nullptr: none
        bool done;
    };
    const Case cases[] = {
        {"took some, skipped some", kpt, true, "пропущено объектов с ошибками: 1", true},
        {"took only itself as a document", header, true, nullptr, true},
        {"took nothing", empty, true, nullptr, false},
        {"cancelled", rights, false, nullptr, false},
        {"refused", foreign, true, "Импорт данных файлов не поддерживается: track.xml", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ScopedScriptedUi ui;
        ui->ExpectOpenFile({c.file});
        if (c.message) ui->ExpectMessage(XmlMenu8(c.message));
        const auto previous = controls::SetModalRunner([&c](QDialog& d) {
            auto* options = dynamic_cast<frmImportXML*>(&d);
            if (!options || !c.accept) return int(QDialog::Rejected);
            options->cmdPrinat_Click();
            return d.result();
        });
        w->mnuFileImport_Click();
        controls::SetModalRunner(previous);
        EXPECT_EQ(ui->pending(), 0);
        EXPECT_EQ(w->StatusText() == XmlMenu8("Импорт завершен."), c.done) << w->StatusText().toStdString();
    }
}
