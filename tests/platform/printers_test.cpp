// The system's printers service: the built-in "Файл PDF" (papers, resolutions, no offsets, its
// job a file written only at the end), and the spooler through a private CUPS scheduler of the
// test's own (its configuration, spool and socket in a temporary folder, no network port) with a
// queue of the CUPS-PDF driver: papers, a two-page A3 landscape job through the program and the
// queue's options unchanged by it, job ids, and a queue that vanished.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <cups/cups.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/printers.h"
#include "support/errors.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using testing_support::ErrorOf;

namespace {

// Runs a program with the private scheduler's socket; answers its output.
QString RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    if (exitCode) *exitCode = p.exitCode();
    else EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAll().toStdString();
    return QString::fromUtf8(p.readAll());
}

// A CUPS scheduler of the test's own on a local socket, its files in a temporary folder.
class PrivateCups {
public:
    PrivateCups() {
        const QString d = dir_.path();
        for (const char* sub : {"spool", "cache", "log", "state", "tmp", "out"}) QDir(d).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(d + QStringLiteral("/tmp"), QFileDevice::Permissions(0x7777));
        QFile::setPermissions(d + QStringLiteral("/out"), QFileDevice::Permissions(0x7777));
        QFile::setPermissions(d, QFileDevice::Permissions(0x7755));
        socket_ = d + QStringLiteral("/cups.sock");
        Write(QStringLiteral("cupsd.conf"), QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                                                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                                                 .arg(socket_));
        QString files = QStringLiteral(
                            "ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\nStateDir %1/state\n"
                            "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\nAccessLog %1/log/access_log\n"
                            "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\nFileDevice Yes\n")
                            .arg(d);
        // A scheduler started by root runs its filters as its own user; anyone else runs them as
        // themselves.
        if (getuid() != 0) files += QStringLiteral("User %1\n").arg(qEnvironmentVariable("USER"));
        Write(QStringLiteral("cups-files.conf"), files);
        daemon_.setProcessChannelMode(QProcess::MergedChannels);
        daemon_.start(QStringLiteral("/usr/sbin/cupsd"), {QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"),
                                                          QStringLiteral("-s"), d + QStringLiteral("/cups-files.conf")});
        daemon_.waitForStarted(10000);
        previous_ = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", socket_.toLocal8Bit());
        cupsSetServer(socket_.toLocal8Bit().constData());
        // Its socket is waited for as long as the scheduler runs (however loaded the machine): one
        // that ends without it is not running, which the tests check.
        while (!QFile::exists(socket_) && daemon_.state() == QProcess::Running) daemon_.waitForFinished(50);
    }
    ~PrivateCups() {
        daemon_.terminate();
        daemon_.waitForFinished(10000);
        if (previous_.isEmpty()) qunsetenv("CUPS_SERVER");
        else qputenv("CUPS_SERVER", previous_);
        cupsSetServer(nullptr);
    }
    bool Running() const { return daemon_.state() == QProcess::Running && QFile::exists(socket_); }
    QString Log() {
        QFile f(dir_.path() + QStringLiteral("/log/error_log"));
        const QString log = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        return log + QString::fromUtf8(daemon_.readAll());
    }
    // What a queue printed, and its driver's description with its defaults.
    QString Output(const QString& queue) const { return dir_.path() + QStringLiteral("/out/") + queue; }
    QString Ppd(const QString& queue) const {
        QFile f(dir_.path() + QStringLiteral("/ppd/") + queue + QStringLiteral(".ppd"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // A queue of the CUPS-PDF driver (A4 by default; PostScript out) printing into a file of the
    // folder.
    void AddQueue(const QString& name) {
        RunTool(QStringLiteral("lpadmin"),
                {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("file://") + Output(name),
                 QStringLiteral("-P"), QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"), QStringLiteral("-o"),
                 QStringLiteral("media=A4")});
    }
    // Waits until the queue has no active job.
    // (however long the machine takes; false once the scheduler has ended, the test's own time-out
    // ends a job that never does).
    bool Idle(const QString& name) const {
        while (Running()) {
            cups_job_t* jobs = nullptr;
            const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
            cupsFreeJobs(n, jobs);
            if (n == 0) return true;
            QThread::msleep(100);
        }
        return false;
    }

private:
    void Write(const QString& name, const QString& text) {
        QFile f(dir_.path() + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    // Under the system's temporary folder: the scheduler's filters run as another user, who must
    // reach the folder (the test run's own temporary folder is closed to others).
    QTemporaryDir dir_{QStringLiteral("/tmp/vemora-cups-XXXXXX")};
    QString socket_;
    QProcess daemon_;
    QByteArray previous_;
};

TEST(SystemPrinters, PdfTargetIsAlwaysThere) {
    auto printers = platform::MakeSystemPrinters();
    const auto installed = printers->Installed();
    ASSERT_FALSE(installed.isEmpty());
    EXPECT_EQ(installed.last().DeviceName, platform::kPdfPrinterName);
    QStringList papers;
    for (const platform::Paper& p : printers->Papers(platform::kPdfPrinterName))
        papers << QStringLiteral("%1 %2 %3x%4").arg(p.Name).arg(p.Code).arg(p.Size.width()).arg(p.Size.height());
    EXPECT_EQ(papers, (QStringList{"A5 11 1480x2100", "A4 9 2100x2970", "A3 8 2970x4200", "A2 66 4200x5940",
                                   "A1 142 5940x8410", "A0 141 8410x11890"}));
    const platform::PrintableArea a = printers->Area(platform::kPdfPrinterName, 8, 2);
    EXPECT_EQ(a.Paper, QSizeF(420, 297));
    EXPECT_EQ(a.Offsets, QMarginsF());
    EXPECT_EQ(printers->Resolutions(platform::kPdfPrinterName), (QList<int>{150, 300, 600, 1200}));
    EXPECT_FALSE(printers->FirstJobId(platform::kPdfPrinterName).isValid());

    // Qualities -1 … -4 are the resolutions lowest to highest; a positive one is itself.
    platform::ResetPrinter();
    for (auto [quality, dpi] : {std::pair{-1, 150}, {-2, 300}, {-3, 600}, {-4, 1200}, {300, 300}})
        EXPECT_EQ(platform::DotsPerInchOf(platform::kPdfPrinterName, static_cast<qint16>(quality)), dpi) << quality;
    EXPECT_EQ(platform::DotsPerInchOf(platform::kPdfPrinterName, -5), 0);
    EXPECT_EQ(platform::PaperCodeOfSize(QSize(4200, 2970)), 8);
    EXPECT_EQ(platform::PaperSizeOfCode(1), QSize(2159, 2794));
}

TEST(SystemPrinters, PdfJobWritesItsFileOnlyAtTheEnd) {
    QTemporaryDir dir;
    auto printers = platform::MakeSystemPrinters();
    platform::JobSettings s;
    s.DeviceName = platform::kPdfPrinterName;
    s.Title = QStringLiteral("План");
    const QString path = dir.filePath(QStringLiteral("plan.pdf"));
    testing_support::ScopedScriptedUi ui;
    ui->ExpectSaveFile(path);
    {
        auto job = printers->StartJob(s);
        QPainter p(job->Device());
        p.drawText(100, 100, QStringLiteral("страница"));
        p.end();
        EXPECT_FALSE(QFile::exists(path));
        ASSERT_TRUE(job->Finish());
    }
    EXPECT_TRUE(QFile::exists(path));
    ui->ExpectSaveFile(dir.filePath(QStringLiteral("aborted.pdf")));
    {
        auto job = printers->StartJob(s);
        QPainter p(job->Device());
        p.drawText(100, 100, QStringLiteral("страница"));
        p.end();
        job->Abort();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("aborted.pdf"))));
    // A cancelled file dialog is a cancel.
    ui->ExpectSaveFile(QString());
    EXPECT_EQ(ErrorOf([&] { printers->StartJob(s); }), 32755);
}

// A PDF that does not fit on the disk: the job says so, naming the file and the cause, and the
// file of that name from before keeps every byte; no temporary file is left. The disk fills in the
// test's own process (a file-size limit).
TEST(SystemPrinters, PdfJobOnAFullDiskFailsAndKeepsTheOldFile) {
    if (testing_support::RanInAProcessOfItsOwn()) return;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("План участка.pdf"));
    const QByteArray old = QByteArray("%PDF-1.4 прежний файл\n") + QByteArray(100, 'x') + "\n%%EOF\n";
    testing_support::WriteBytes(path, old);
    const QByteArray verdict = testing_support::InChildWithWriteLimit(16 * 1024, [&] {
        platform::JobSettings s;
        s.DeviceName = platform::kPdfPrinterName;
        s.PageMillimetres = QSizeF(210, 297);
        auto job = platform::MakePdfJob(path, s);
        // An image of noise does not compress: the PDF grows well past the limit.
        QImage noise(400, 400, QImage::Format_RGB32);
        quint32 seed = 12345;
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
        QPainter p(job->Device());
        p.drawImage(QRect(0, 0, 2000, 2000), noise);
        p.end();
        const bool ok = job->Finish();
        return (ok ? QByteArray("true\n") : QByteArray("false\n")) + job->FailureText().toUtf8();
    });
    const QString text = QString::fromUtf8(verdict);
    EXPECT_TRUE(text.startsWith(QStringLiteral("false\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("План участка.pdf"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Превышен допустимый размер файла"))) << text.toStdString();
    EXPECT_EQ(testing_support::ReadBytes(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("План участка.pdf")});
}

TEST(SystemPrinters, SpoolerOfAPrivateScheduler) {
    PrivateCups cups;
    ASSERT_TRUE(cups.Running()) << cups.Log().toStdString();
    const QString queue = QStringLiteral("VemoraPDF");
    cups.AddQueue(queue);
    auto printers = platform::MakeSystemPrinters();
    QStringList names;
    for (const auto& p : printers->Installed()) names << p.DeviceName;
    EXPECT_EQ(names, (QStringList{queue, platform::kPdfPrinterName}));

    // The driver's papers with their codes and sizes.
    QMap<qint16, QSize> papers;
    for (const platform::Paper& p : printers->Papers(queue)) papers.insert(p.Code, p.Size);
    EXPECT_EQ(papers.value(9), QSize(2100, 2970));
    EXPECT_EQ(papers.value(8), QSize(2970, 4200));
    EXPECT_EQ(papers.value(1), QSize(2159, 2794));
    EXPECT_EQ(papers.value(5), QSize(2159, 3556));

    // No job: no id. Two jobs held in a stopped queue: the first.
    EXPECT_FALSE(printers->FirstJobId(queue).isValid());
    RunTool(QStringLiteral("cupsdisable"), {queue});
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.txt"));
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("job\n");
    }
    const auto submit = [&] {
        const QString out = RunTool(QStringLiteral("lp"), {QStringLiteral("-d"), queue, plain});
        return QRegularExpression(QStringLiteral("-(\\d+) ")).match(out).captured(1).toInt();
    };
    const int first = submit();
    submit();
    EXPECT_EQ(printers->FirstJobId(queue).toInt(), first);
    RunTool(QStringLiteral("cancel"), {QStringLiteral("-a"), queue});
    RunTool(QStringLiteral("cupsenable"), {queue});

    // A two-page A3 landscape job: it comes out A3 with two pages of its text, and the queue's own
    // settings and driver defaults are what they were before it.
    const auto settings = [&] {
        QString all = RunTool(QStringLiteral("lpoptions"), {QStringLiteral("-p"), queue}) + cups.Ppd(queue);
        return all.remove(QRegularExpression(QStringLiteral("\\S*-change-time=\\d+")));
    };
    const QString before = settings();
    ASSERT_TRUE(before.contains(QStringLiteral("*DefaultPageSize: A4"))) << before.toStdString();
    platform::JobSettings s;
    s.PaperSize = 8;
    s.PageMillimetres = QSizeF(420, 297);
    s.Orientation = 2;
    s.Title = QStringLiteral("Чертёж");
    s.DotsPerInch = 300;
    {
        s.DeviceName = queue;
        auto job = printers->StartJob(s);
        QPainter p(job->Device());
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(40);
        p.setFont(f);
        p.drawText(300, 600, QStringLiteral("Первая страница"));
        job->NewPage();
        p.drawText(300, 600, QStringLiteral("Вторая страница"));
        p.end();
        ASSERT_TRUE(job->Finish()) << cups.Log().toStdString();
        ASSERT_TRUE(cups.Idle(queue)) << cups.Log().toStdString();
    }
    EXPECT_EQ(settings(), before);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("out.pdf"));
    RunTool(QStringLiteral("ps2pdf"), {cups.Output(queue), pdf});
    const QString driven = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(driven.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << driven.toStdString();
    EXPECT_TRUE(driven.contains(QRegularExpression(QStringLiteral("Page size:\\s+(842|1191)(\\.\\d+)? x (1191|842)"))))
        << driven.toStdString();
    // The driver's PostScript keeps the glyphs, not their letters: each page holds its line's.
    for (int page = 1; page <= 2; ++page) {
        QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                             QString::number(page), pdf, QStringLiteral("-")});
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        EXPECT_GE(text.size(), 10) << page << text.toStdString();
    }

    // A queue that vanished: the job is refused with the layer's error.
    RunTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
    s.DeviceName = queue;
    EXPECT_EQ(ErrorOf([&] { printers->StartJob(s); }), 91);
    EXPECT_EQ(printers->DefaultOrientation(queue), 0);
}

}  // namespace
