#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/environment.h"

namespace {

// For one test: the desktop's answer for each type, and the programs that would have started.
struct Desktop {
    explicit Desktop(QString handler = QString())
        : previousLookup(platform::setHandlerLookup([this](const QString& type) {
              asked << type;
              return this->handler;
          })),
          previousStarter(platform::setProgramStarter([this](const QString& exe, const QStringList& args) {
              started << QStringList{exe} + args;
              return startWorks;
          })),
          previousViewer(platform::setViewer(nullptr)),
          handler(std::move(handler)) {}
    ~Desktop() {
        platform::setHandlerLookup(previousLookup);
        platform::setProgramStarter(previousStarter);
        platform::setViewer(previousViewer);
    }
    platform::HandlerLookup previousLookup;
    platform::ProgramStarter previousStarter;
    platform::Viewer previousViewer;
    QString handler;
    bool startWorks = true;
    QStringList asked;
    QList<QStringList> started;
};

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly)) return QString();
    f.write(bytes);
    return f.fileName();
}

}  // namespace

TEST(OpenInViewer, TheTypeIsAskedOfTheDesktop) {
    QTemporaryDir dir;
    const QString odt = WriteFile(dir, QStringLiteral("Текст.odt"), "PK\x03\x04");
    const QString html = WriteFile(dir, QStringLiteral("index.html"), "<html><body>Справка</body></html>");
    EXPECT_EQ(platform::viewerTypeOf(odt), QStringLiteral("application/vnd.oasis.opendocument.text"));
    EXPECT_EQ(platform::viewerTypeOf(QUrl::fromLocalFile(html).toString() + QStringLiteral("#t11")), QStringLiteral("text/html"));
    EXPECT_EQ(platform::viewerTypeOf(QStringLiteral("https://pkk.example/#/search")), QStringLiteral("x-scheme-handler/https"));
    EXPECT_EQ(platform::viewerTypeOf(dir.filePath(QStringLiteral("нет.odt"))), QString());
}

// xdg-open starts whatever the type: without a program for the type nothing counts as opened, so
// the caller's own way of showing the file runs.
TEST(OpenInViewer, NothingCountsAsOpenedWithoutAProgramForTheType) {
    QTemporaryDir dir;
    const QString odt = WriteFile(dir, QStringLiteral("Текст.odt"), "PK\x03\x04");
    const QString page = QUrl::fromLocalFile(WriteFile(dir, QStringLiteral("kontur.html"), "<html></html>")).toString() +
                         QStringLiteral("#t16");
    {
        Desktop none;
        EXPECT_FALSE(platform::openInViewer(odt));
        EXPECT_FALSE(platform::openInViewer(page));
        EXPECT_FALSE(platform::openInViewer(dir.filePath(QStringLiteral("нет.odt"))));
        EXPECT_TRUE(none.started.isEmpty());
        EXPECT_EQ(none.asked, QStringList({QStringLiteral("application/vnd.oasis.opendocument.text"), QStringLiteral("text/html")}));
    }
    {
        Desktop office(QStringLiteral("libreoffice-writer.desktop"));
        EXPECT_TRUE(platform::openInViewer(odt));
        EXPECT_TRUE(platform::openInViewer(page));
        ASSERT_EQ(office.started.size(), 2);
        EXPECT_TRUE(office.started[0][0].endsWith(QStringLiteral("xdg-open")));
        EXPECT_EQ(office.started[0].mid(1), QStringList{odt});
        EXPECT_EQ(office.started[1].mid(1), QStringList{QUrl(page).toString(QUrl::FullyEncoded)});
        // A handler that could not be started is no viewer either.
        office.startWorks = false;
        EXPECT_FALSE(platform::openInViewer(odt));
    }
}
