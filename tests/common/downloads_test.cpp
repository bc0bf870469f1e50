// Downloads of one URL into one file, against fake servers on 127.0.0.1: what each function
// answers and leaves in the file, the redirects, the time-outs and the refused addresses.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <cstdlib>

#include "common/downloads.h"
#include "platform/error.h"
#include "support/fake_http_server.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using testing_support::Answered;
using testing_support::FakeAnswer;
using testing_support::FakeHttpServer;
using testing_support::ScopedScriptedUi;

namespace {

const QByteArray kDownloadOlder = QByteArray(300, 'o');  // the older file at the target path

std::string DownloadPattern(int size) {
    std::string s;
    for (int i = 0; i < size; ++i) s += char('a' + (i * 7) % 26);
    return s;
}

// A folder with the older file at "tile.png".
struct DownloadTarget {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("tile.png"));
    DownloadTarget() { testing_support::WriteBytes(path, kDownloadOlder); }
    QByteArray Bytes() const { return testing_support::ReadBytes(path); }
};

// A certificate for 127.0.0.1 that this process trusts for the scope.
class DownloadTrustedCertificate {
public:
    DownloadTrustedCertificate() {
        cert_ = dir_.filePath(QStringLiteral("cert.pem")).toStdString();
        key_ = dir_.filePath(QStringLiteral("key.pem")).toStdString();
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
                       "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                       QString::fromStdString(key_), "-out", QString::fromStdString(cert_)});
        ok_ = openssl.waitForFinished(30000) && openssl.exitCode() == 0;
        previous_ = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = previous_;
        trusting.addCaCertificates(QString::fromStdString(cert_));
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~DownloadTrustedCertificate() { QSslConfiguration::setDefaultConfiguration(previous_); }
    bool ok() const { return ok_; }
    const std::string& cert() const { return cert_; }
    const std::string& key() const { return key_; }

private:
    QTemporaryDir dir_;
    std::string cert_, key_;
    bool ok_ = false;
    QSslConfiguration previous_;
};

}  // namespace

TEST(Downloads, OnlyACompleteStatus200AnswerIsWritten) {
    FakeHttpServer server;
    const std::string page = "<html>Not found</html>";
    const std::string half = DownloadPattern(1000);
    // Redirect chains: /hopN/K sends to /hopN/K+1 until /hopN/N, which answers.
    for (const int hops : {5, 6}) {
        for (int k = 0; k < hops; ++k) {
            FakeAnswer redirect;
            redirect.status = k % 2 ? 302 : 301;
            redirect.location = "/hop" + std::to_string(hops) + "/" + std::to_string(k + 1);
            server.AnswerAt("/hop" + std::to_string(hops) + "/" + std::to_string(k), redirect);
        }
        server.AnswerAt("/hop" + std::to_string(hops) + "/" + std::to_string(hops), Answered(200, "chain end"));
    }
    server.AnswerAt("/100", Answered(200, DownloadPattern(100)));
    server.AnswerAt("/256", Answered(200, DownloadPattern(256)));
    server.AnswerAt("/empty", Answered(200, ""));
    server.AnswerAt("/404", Answered(404, page, "text/html"));
    FakeAnswer cut = Answered(200, half);
    cut.cutAt = 500;
    server.AnswerAt("/cut", cut);
    server.AnswerAt("/big", Answered(200, DownloadPattern(4096)));
    server.AnswerAt("/tofile", Answered(302, "", "text/html", "file:///etc/passwd"));

    constexpr int kOlder = -1;  // the older file unchanged
    struct Case {
        const char* what;
        QString url;
        bool inet;           // DownloadInetAPI's result
        int inetBytes;       // the file's size after it, or kOlder
        bool xml;            // DownLoadXmlHttp's result
        int xmlBytes;
        bool xmlMessage;     // DownLoadXmlHttp shows its message
    } cases[] = {
        {"100 bytes", server.Url("/100"), true, 100, true, 100, false},
        {"256 bytes", server.Url("/256"), true, 256, true, 256, false},
        {"an empty answer", server.Url("/empty"), false, kOlder, true, 0, false},
        {"404 with a page", server.Url("/404"), false, kOlder, false, kOlder, false},
        {"a body cut half-way", server.Url("/cut"), false, kOlder, false, kOlder, true},
        {"a body past the cap", server.Url("/big"), false, kOlder, false, kOlder, true},
        {"five redirects", server.Url("/hop5/0"), true, 9, true, 9, false},
        {"a sixth redirect", server.Url("/hop6/0"), false, kOlder, false, kOlder, true},
        {"a redirect to a file", server.Url("/tofile"), false, kOlder, false, kOlder, true},
        {"a file address", QStringLiteral("file:///etc/passwd"), false, kOlder, false, kOlder, true},
        {"another scheme", QStringLiteral("ftp://127.0.0.1:%1/100").arg(server.Port()), false, kOlder, false, kOlder, true},
        {"not a URL", QStringLiteral("http://127.0.0.1:%1/a b%zz").arg(server.Port()), false, kOlder, false, kOlder, true},
    };
    const auto expectBytes = [](const DownloadTarget& target, int size, const char* what, const char* function) {
        if (size == kOlder) {
            EXPECT_EQ(target.Bytes(), kDownloadOlder) << what << ", " << function;
        }
        else EXPECT_EQ(target.Bytes().size(), size) << what << ", " << function;
    };
    tavZIP::DownloadLimits xmlLimits = tavZIP::kDownloadXmlHttpLimits;
    tavZIP::DownloadLimits inetLimits = tavZIP::kDownloadInetApiLimits;
    xmlLimits.maxBytes = inetLimits.maxBytes = 4000;
    for (const Case& c : cases) {
        ScopedScriptedUi ui;
        {
            DownloadTarget target;
            EXPECT_EQ(tavZIP::DownloadInetAPI(c.url, target.path, true, inetLimits), c.inet) << c.what;
            expectBytes(target, c.inetBytes, c.what, "DownloadInetAPI");
        }
        EXPECT_TRUE(ui->shown().isEmpty()) << c.what;
        if (c.xmlMessage) ui->ExpectMessage(QStringLiteral("Ошибка DownLoadXmlHttp: "));
        DownloadTarget target;
        EXPECT_EQ(tavZIP::DownLoadXmlHttp(c.url, target.path, xmlLimits), c.xml) << c.what;
        expectBytes(target, c.xmlBytes, c.what, "DownLoadXmlHttp");
        if (c.xmlMessage) {
            ASSERT_EQ(ui->shown().size(), 1) << c.what;
            EXPECT_TRUE(ui->shown()[0].text.endsWith(u')')) << c.what << ": " << ui->shown()[0].text.toStdString();
        }
    }
    // The bytes as served, and the agent that names the program.
    {
        DownloadTarget target;
        ASSERT_TRUE(tavZIP::DownloadInetAPI(server.Url("/256"), target.path));
        EXPECT_EQ(target.Bytes().toStdString(), DownloadPattern(256));
    }
    // A file that cannot be written: DownloadInetAPI passes the error on, DownLoadXmlHttp shows it.
    {
        QTemporaryDir dir;
        const QString unwritable = dir.filePath(QStringLiteral("missing/tile.png"));
        EXPECT_THROW(tavZIP::DownloadInetAPI(server.Url("/100"), unwritable), AppError);
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("Ошибка DownLoadXmlHttp: "));
        EXPECT_FALSE(tavZIP::DownLoadXmlHttp(server.Url("/100"), unwritable));
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_TRUE(ui->shown()[0].text.endsWith(QStringLiteral("(75)"))) << ui->shown()[0].text.toStdString();
    }
    const auto requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    for (const auto& r : requests) EXPECT_EQ(r.Header("User-Agent"), "Vemora/4.01.08") << r.path;
    // Each chain was followed to its fifth redirect and no further.
    int sixthAsked = 0;
    for (const auto& r : requests) sixthAsked += r.path == "/hop6/6";
    EXPECT_EQ(sixthAsked, 0);
}

TEST(Downloads, ASilentServerOrAnUnknownHostEndsTheDownload) {
    FakeHttpServer server;
    FakeAnswer silent;
    silent.silent = true;
    server.AnswerAt("/silent", silent);
    {
        ScopedScriptedUi ui;
        DownloadTarget target;
        // The silent server never answers: an end at all is the silence's limit (the test's own
        // time-out ends a wait that never does), and it came no sooner than that limit.
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(tavZIP::DownloadInetAPI(server.Url("/silent"), target.path));
        EXPECT_GE(clock.elapsed(), 1900);
        EXPECT_EQ(target.Bytes(), kDownloadOlder);
    }
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("Ошибка DownLoadXmlHttp: "));
        DownloadTarget target;
        EXPECT_FALSE(tavZIP::DownLoadXmlHttp(server.Url("/silent"), target.path, {5000, 300}));
        EXPECT_EQ(target.Bytes(), kDownloadOlder);
    }
    // A host that cannot resolve: DownloadInetAPI quietly, DownLoadXmlHttp with its message;
    // no file either way.
    const QString nowhere = QStringLiteral("http://nowhere.invalid/tile.png");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tile.png"));
    {
        ScopedScriptedUi ui;
        EXPECT_FALSE(tavZIP::DownloadInetAPI(nowhere, path));
    }
    {
        // Plain http:// to a host other than this computer is asked (the lookup fails), not refused.
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("Ошибка DownLoadXmlHttp: "));
        EXPECT_FALSE(tavZIP::DownLoadXmlHttp(nowhere, path, tavZIP::kDownloadInetApiLimits));
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_TRUE(ui->shown()[0].text.contains(QStringLiteral("nowhere.invalid")));
        EXPECT_FALSE(ui->shown()[0].text.contains(QStringLiteral("не разрешён"))) << ui->shown()[0].text.toStdString();
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST(Downloads, RedirectsGoToHttpsButNeverBackToHttp) {
    DownloadTrustedCertificate certificate;
    ASSERT_TRUE(certificate.ok()) << "openssl could not make the test certificate";
    FakeHttpServer plain;
    FakeHttpServer secure(certificate.cert(), certificate.key());
    plain.AnswerAt("/tile", Answered(200, "plain tile"));
    plain.AnswerAt("/up", Answered(302, "", "text/html", secure.Url("/tile").toStdString()));
    secure.AnswerAt("/tile", Answered(200, "secure tile"));
    secure.AnswerAt("/down", Answered(302, "", "text/html", plain.Url("/tile").toStdString()));
    {
        ScopedScriptedUi ui;
        DownloadTarget target;
        EXPECT_TRUE(tavZIP::DownloadInetAPI(plain.Url("/up"), target.path));
        EXPECT_EQ(target.Bytes(), "secure tile");
        DownloadTarget other;
        EXPECT_FALSE(tavZIP::DownloadInetAPI(secure.Url("/down"), other.path));
        EXPECT_EQ(other.Bytes(), kDownloadOlder);
        ui->ExpectMessage(QStringLiteral("https://"));
        EXPECT_FALSE(tavZIP::DownLoadXmlHttp(secure.Url("/down"), other.path));
        EXPECT_EQ(other.Bytes(), kDownloadOlder);
    }
    for (const auto& r : plain.Requests()) EXPECT_NE(r.path, "/tile");
}

// Without a TLS backend an https:// address cannot be served at all: DownloadInetAPI says so. The
// backend is chosen once per process, so a child process runs the download.
TEST(DownloadsDeathTest, NoTlsBackendIsTheConnectionFailure) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QList<QString> backends = QSslSocket::availableBackends();
    if (!backends.contains(QStringLiteral("cert-only")))
        GTEST_SKIP() << "no TLS-less backend to choose here";
    EXPECT_EXIT(
        {
            QSslSocket::setActiveBackend(QStringLiteral("cert-only"));
            ScopedScriptedUi ui;
            ui->ExpectMessage(QStringLiteral("Ошибка при открытии интернет-соединения (DownloadInetAPI)"));
            DownloadTarget target;
            const bool result = tavZIP::DownloadInetAPI(QStringLiteral("https://127.0.0.1:9/tile.png"), target.path);
            const bool ok = !result && ui->shown().size() == 1 && target.Bytes() == kDownloadOlder;
            ui->Clear();
            std::_Exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
