// The program's help: every topic a window is bound to has its anchor in the shipped pages, and
// every link between the pages resolves; the help opens at a topic's anchor in the viewer, or in
// the program's own window without one, and a help that is not installed is told.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include "controls/help.h"
#include "platform/environment.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"

using namespace testing_support;

namespace {

QString HelpDir() { return SourceDir() + QStringLiteral("/data/Help"); }

QString Page(const QString& name) {
    QFile f(HelpDir() + u'/' + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

TEST(Help, EveryTopicAndEveryLinkOfTheShippedPagesResolves) {
    EXPECT_EQ(controls::HelpTarget(0), QStringLiteral("index.html"));
    EXPECT_EQ(controls::HelpTarget(9999), QStringLiteral("index.html"));
    ASSERT_FALSE(controls::HelpTopics().isEmpty());
    for (const int topic : controls::HelpTopics()) {
        const QString target = controls::HelpTarget(topic);
        const QString page = target.section(u'#', 0, 0);
        EXPECT_EQ(target.section(u'#', 1), QStringLiteral("t%1").arg(topic));
        EXPECT_TRUE(Page(page).contains(QStringLiteral("id=\"t%1\"").arg(topic))) << target.toStdString();
    }
    const QStringList pages = QDir(HelpDir()).entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_TRUE(pages.contains(QStringLiteral("index.html")));
    const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    for (const QString& name : pages) {
        const QString text = Page(name);
        EXPECT_TRUE(text.contains(QStringLiteral("<html lang=\"ru\">"))) << name.toStdString();
        for (auto m = href.globalMatch(text); m.hasNext();) {
            const QString link = m.next().captured(1);
            const QString file = link.section(u'#', 0, 0);
            const QString anchor = link.section(u'#', 1);
            const QString target = Page(file.isEmpty() ? name : file);
            EXPECT_FALSE(target.isEmpty()) << name.toStdString() << " -> " << link.toStdString();
            if (!anchor.isEmpty()) {
                EXPECT_TRUE(target.contains(QStringLiteral("id=\"") + anchor + u'"'))
                    << name.toStdString() << " -> " << link.toStdString();
            }
        }
    }
}

TEST(Help, OpensAtTheTopicsAnchorAndTellsAMissingHelp) {
    TempHome home;
    ViewerSpy viewer;
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("koordinaty.html"));
    controls::ShowHelp(11);
    EXPECT_TRUE(viewer.opened.isEmpty());

    ASSERT_TRUE(LinkShippedHelp());
    controls::ShowHelp(11);
    controls::ShowHelp();
    ASSERT_EQ(viewer.opened.size(), 2);
    const QUrl topic(viewer.opened[0]);
    EXPECT_EQ(topic.fileName(), QStringLiteral("koordinaty.html"));
    EXPECT_EQ(topic.fragment(), QStringLiteral("t11"));
    EXPECT_TRUE(QFile::exists(topic.toLocalFile()));
    EXPECT_EQ(QUrl(viewer.opened[1]).fileName(), QStringLiteral("index.html"));
    EXPECT_FALSE(QUrl(viewer.opened[1]).hasFragment());
}

// A desktop without a program for web pages (xdg-open is there, and would start): the help opens
// in the program's own window, at the topic, and the window goes back and to the contents.
TEST(Help, WithoutAViewerTheProgramsOwnWindowShowsThePages) {
    TempHome home;
    ASSERT_TRUE(LinkShippedHelp());
    ScopedScriptedUi ui;  // no message box may come
    QStringList started;
    const auto previousStarter = platform::setProgramStarter([&started](const QString& exe, const QStringList&) {
        started << exe;
        return true;
    });
    const auto previous = platform::setViewer(nullptr);
    controls::ShowHelp(11);
    EXPECT_TRUE(started.isEmpty());
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmHelp") && w->isVisible()) window = w;
    ASSERT_NE(window, nullptr);
    auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("txtHelp"));
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("koordinaty.html"));
    EXPECT_EQ(browser->source().fragment(), QStringLiteral("t11"));
    EXPECT_FALSE(browser->toPlainText().trimmed().isEmpty());
    // The next page opens in the same window.
    controls::ShowHelp(16);
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("kontur.html"));
    window->findChild<QPushButton*>(QStringLiteral("cmdBack"))->click();
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("koordinaty.html"));
    window->findChild<QPushButton*>(QStringLiteral("cmdContents"))->click();
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("index.html"));
    // With VEMORA_SCREENSHOT_DIR set the window is saved there.
    if (const QString folder = qEnvironmentVariable("VEMORA_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QApplication::processEvents();
        window->grab().save(folder + QStringLiteral("/help-window.png"));
    }
    // Escape, pressed in the page, closes the window; so does "Закрыть".
    QPointer<QWidget> shown = window;
    QTest::keyClick(browser, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
    controls::ShowHelp(16);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmHelp") && w->isVisible()) window = w;
    shown = window;
    ASSERT_FALSE(shown.isNull());
    auto* closeButton = window->findChild<QPushButton*>(QStringLiteral("cmdClose"));
    ASSERT_NE(closeButton, nullptr);
    EXPECT_EQ(closeButton->text(), QStringLiteral("Закрыть"));
    closeButton->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
    platform::setViewer(previous);
    platform::setProgramStarter(previousStarter);
}
