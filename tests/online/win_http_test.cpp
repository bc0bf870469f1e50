// The file downloader against a fake server on 127.0.0.1: the registry's rules (one URL once, at
// most ten), what is written, the failures and the abort on destruction. Calls overlap as they do
// in the program: a timer fires during one call's wait and makes the next.

#include <gtest/gtest.h>

#include <QFile>
#include <QTimer>
#include <functional>
#include <map>

#include "common/file_bytes.h"
#include "online/win_http.h"
#include "platform/ui.h"
#include "support/fake_http_server.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using testing_support::Answered;
using testing_support::FakeAnswer;
using testing_support::FakeHttpServer;
using testing_support::ScopedScriptedUi;
using testing_support::TempHome;

TEST(FileDownloader, OneUrlOnceAndAtMostTen) {
    TempHome home;
    FakeHttpServer server;
    // The answers are held until the twelfth call is made: the ten are under way however slowly
    // the calls come.
    FakeAnswer held = Answered(200, "tile");
    held.held = true;
    server.AnswerAll(held);
    tavWinHttp http;
    std::map<int, bool> results;
    // Call i starts call i + 1 from within its wait; call 11 meets ten under way, call 12 asks
    // again the first URL in other letters.
    std::function<void(int)> call = [&](int i) {
        if (i < 12) QTimer::singleShot(0, [&call, i] { call(i + 1); });
        const QString url = i == 12 ? server.Url("/F1").replace(QStringLiteral("http"), QStringLiteral("HTTP"))
                                    : server.Url("/f" + std::to_string(i));
        results[i] = http.DownloadFile(url, home.file(QStringLiteral("t%1.png").arg(i)), true);
        if (i == 11 || i == 12) {
            EXPECT_FALSE(http.IsFinished());
        }
        if (i == 12) server.Release();
    };
    call(1);
    ASSERT_EQ(results.size(), 12u);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(results[i], i <= 10) << i;
    EXPECT_EQ(server.Requests().size(), 10u);
    EXPECT_TRUE(http.IsFinished());
    EXPECT_EQ(tavSignature::ReadBytes(home.file(QStringLiteral("t10.png"))), QByteArray("tile"));
    // Once the first is done its URL may be fetched again.
    EXPECT_TRUE(http.DownloadFile(server.Url("/f1"), home.file(QStringLiteral("t1.png"))));
}

TEST(FileDownloader, OnlyAComplete200IsWritten) {
    TempHome home;
    FakeHttpServer server;
    const QString file = home.file(QStringLiteral("Templates.zip"));
    tavSignature::SaveBytes(file, "older");
    FakeAnswer cut = Answered(200, std::string(1000, 'z'));
    cut.cutAt = 10;
    const struct {
        const char* what;
        FakeAnswer answer;
        bool message;
    } cases[] = {{"an error page", Answered(404, "<html>not found</html>"), false},
                 {"a server failure", Answered(500, "oops"), false},
                 {"a transfer cut off", cut, true}};
    for (const auto& c : cases) {
        server.AnswerAll(c.answer);
        ScopedScriptedUi ui;
        if (c.message) ui->ExpectMessage(QStringLiteral("Ошибка DownloadFile tavWinHttp: "));
        tavWinHttp http;
        EXPECT_FALSE(http.DownloadFile(server.Url("/Templates.zip"), file)) << c.what;
        EXPECT_EQ(tavSignature::ReadBytes(file), QByteArray("older")) << c.what;
        EXPECT_TRUE(http.IsFinished());
    }
    server.AnswerAll(Answered(200, "PK new"));
    tavWinHttp http;
    EXPECT_TRUE(http.DownloadFile(server.Url("/Templates.zip"), file));
    EXPECT_EQ(tavSignature::ReadBytes(file), QByteArray("PK new"));
}

TEST(FileDownloader, ASilentServerFailsWithTheMessage) {
    TempHome home;
    FakeHttpServer server;
    FakeAnswer silent;
    silent.silent = true;
    server.AnswerAll(silent);
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Ошибка DownloadFile tavWinHttp: "));
    tavWinHttp http;
    http.dblSilenceSec = 0.5;
    EXPECT_FALSE(http.DownloadFile(server.Url("/t.png"), home.file(QStringLiteral("t.png"))));
    EXPECT_TRUE(http.IsFinished());
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("t.png"))));
}

TEST(FileDownloader, DestructionAbortsWhatIsUnderWay) {
    TempHome home;
    FakeHttpServer server;
    // An answer that comes only when the server stops, and a silence longer than the test's own
    // time-out: only the abort ends the wait.
    FakeAnswer held = Answered(200, "late");
    held.held = true;
    server.AnswerAll(held);
    auto* http = new tavWinHttp;
    http->dblSilenceSec = 3600;
    // Destroyed from within its wait once the server holds the request.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!http || server.Requests().empty()) return;
        delete http;
        http = nullptr;
    });
    watch.start(5);
    EXPECT_FALSE(http->DownloadFile(server.Url("/t.png"), home.file(QStringLiteral("t.png"))));
    EXPECT_EQ(http, nullptr);
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("t.png"))));
}
