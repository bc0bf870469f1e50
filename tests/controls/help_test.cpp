// The program's help: every topic a window is bound to has its anchor in the shipped pages, and
// every link between the pages resolves; the help opens at a topic's anchor in the viewer, and a
// help that is not installed is told.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include "controls/help.h"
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
