#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "common/project_state.h"
#include "common/startup.h"
#include "common/state.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"
#include "support/scripted_ui.h"
#include "support/test_certificates.h"
#include "support/test_env.h"

using platform::XmlNode;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }
// The sentence a remark ends with when its cause keeps the document from passing its schema.
const QString kFails = QStringLiteral(": документ не пройдёт проверку по XML-схеме");

QByteArray AttachedRead(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Root reads every file whatever its mode bits; for the scope this thread checks them as any
// user does (the override capabilities are dropped from the effective set and put back after).
class AttachedPermissionChecks {
public:
    AttachedPermissionChecks() {
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~AttachedPermissionChecks() {
        if (dropped_) syscall(SYS_capset, &header_, saved_);
    }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

// A document folder with its "App", sources under src/, and a signer that records its calls
// and answers from a script (true when the script is empty).
class AttachedFiles : public testing::Test {
protected:
    void SetUp() override {
        Servis::project().bytProjectType = 0;
        Servis::project().strInitDir.clear();
        Servis::startup().bytStatusXML = 0;
        Servis::settings().bytVersionSchema = 6;
        Servis::settings().blnNotChangeFileName = false;
        ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("out/App"))));
        ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("src"))));
        context_.strDirXMLfull = dir_.filePath(QStringLiteral("out"));
        context_.blnSigningAsked = true;
        context_.signer = [this](const QString& path, tavSignature::CertificateRef&, bool& checkName, const QString&,
                                 const QString&, bool&, bool, QString& errorText) {
            signed_ << path;
            checkName = false;  // the engineer's names are in the certificate
            if (answers_.isEmpty()) return true;
            const auto [ok, error] = answers_.takeFirst();
            errorText = error;
            return ok;
        };
    }
    void TearDown() override {
        Servis::settings().blnNotChangeFileName = false;
        Servis::project().strInitDir.clear();
    }
    QString Source(const QString& relative, const QByteArray& bytes = "data") {
        const QString path = dir_.filePath(QStringLiteral("src/") + relative);
        QDir().mkpath(QFileInfo(path).path());
        testing_support::WriteBytes(path, bytes);
        return path;
    }
    QString App(const QString& name) const { return dir_.filePath(QStringLiteral("out/App/") + name); }
    QStringList Remarks() const { return context_.strZamech.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

    QTemporaryDir dir_;
    ExportContext context_;
    QStringList signed_;
    QList<std::pair<bool, QString>> answers_;
};

}  // namespace

TEST_F(AttachedFiles, CopyWithItsSignatureIsSignedOnce) {
    const QString scan = Source(QStringLiteral("x/scan.pdf"), "PDF bytes");
    Source(QStringLiteral("x/scan.pdf.sig"), "SIG bytes");
    EXPECT_EQ(context_.CopyAppFile(scan, QStringLiteral("doc1"), 500, false, QString()), S("App\\doc1.pdf"));
    EXPECT_EQ(AttachedRead(App(QStringLiteral("doc1.pdf"))), QByteArray("PDF bytes"));
    EXPECT_EQ(AttachedRead(App(QStringLiteral("doc1.pdf.sig"))), QByteArray("SIG bytes"));
    EXPECT_EQ(signed_, QStringList{App(QStringLiteral("doc1.pdf"))});
    EXPECT_TRUE(context_.strZamech.isEmpty()) << context_.strZamech.toStdString();

    EXPECT_EQ(context_.CopyAppFile(QString(), QStringLiteral("doc2"), 500, false, QString()), QString());
    EXPECT_TRUE(context_.strZamech.isEmpty());
}

TEST_F(AttachedFiles, StoredPathsResolveAgainstTheProjectFolder) {
    Servis::project().strInitDir = dir_.filePath(QStringLiteral("src/plan.tv3"));
    Source(QStringLiteral("Docs/a.pdf"), "relative");
    EXPECT_EQ(context_.CopyAppFile(S("\\Docs\\a.pdf"), QStringLiteral("doc1"), 500, true, QString()),
              S("App\\doc1.pdf"));
    EXPECT_EQ(AttachedRead(App(QStringLiteral("doc1.pdf"))), QByteArray("relative"));
    // A network path stays as it is, and is not found here.
    EXPECT_EQ(context_.CopyAppFile(S("\\\\server\\share\\a.pdf"), QStringLiteral("doc2"), 500, true, QString()),
              QString());
    EXPECT_EQ(Remarks(), QStringList{S("Ошибка: 6. Файл '\\\\server\\share\\a.pdf' не найден") + kFails});
}

TEST_F(AttachedFiles, SourcesThatAreNoFilesAreNotFound) {
    const QString missing = dir_.filePath(QStringLiteral("src/none.pdf"));
    const QString folder = dir_.filePath(QStringLiteral("src/plan.jpg"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fifo = dir_.filePath(QStringLiteral("src/scan.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The document quoting the copy is left without the file's name, which its schema requires;
    // a copy the document does not quote (unquoted) costs it nothing.
    struct Case {
        QString path;
        bool ownNames;
        const char* counter;
        bool unquoted;
    } cases[] = {{missing, false, "6", false}, {missing, true, "8", false}, {folder, false, "6", false},
                 {fifo, false, "6", false},    {missing, false, "6", true}};
    for (const Case& c : cases) {
        Servis::settings().blnNotChangeFileName = c.ownNames;
        context_.strZamech.clear();
        EXPECT_EQ(context_.CopyAppFile(c.path, QStringLiteral("doc1"), 500, false, QString(), c.unquoted), QString())
            << c.path.toStdString();
        EXPECT_EQ(Remarks(), QStringList{S("Ошибка: ") + S(c.counter) + S(". Файл '") + c.path + S("' не найден") +
                                         (c.unquoted ? QString() : kFails)});
    }
    EXPECT_TRUE(signed_.isEmpty());
}

TEST_F(AttachedFiles, AnUnreadableSourceIsReported) {
    const QString locked = Source(QStringLiteral("locked.pdf"), "secret");
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    QString name;
    {
        AttachedPermissionChecks checks;
        name = context_.CopyAppFile(locked, QStringLiteral("doc1"), 500, false, QString());
    }
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(name, QString());
    EXPECT_EQ(Remarks(), QStringList{S("Ошибка: 6. Нет доступа к файлу '") + locked + S("'") + kFails});
}

TEST_F(AttachedFiles, NameLengthAndFormatAreReportedButTheFileIsCopied) {
    // (A name near the file system's 255 bytes cannot take the atomic copy's temporary name, so
    // the limit is shown on a shorter field.)
    const QString longName = QString(93, u'n');
    const QString scan = Source(QStringLiteral("scan.pdf"));
    EXPECT_EQ(context_.CopyAppFile(scan, longName, 100, true, QString()), S("App\\") + longName + S(".pdf"));
    EXPECT_TRUE(QFileInfo::exists(App(longName + QStringLiteral(".pdf"))));
    EXPECT_EQ(Remarks(), QStringList{S("Имя файла 'App\\") + longName + S(".pdf' превышает допустимые 100 символов")});

    struct Case {
        const char* file;
        const char* format;
        quint8 projectType;
        const char* remark;  // nullptr: none
    } cases[] = {
        {"scan.PDF", "pdf", 0, nullptr},
        {"scan.tif", "pdf", 0, "в формате: PDF"},
        {"scan.tif", "pdf", 4, "в формате: PDF или указан только в составе исходных документов (без приложения)"},
        {"plan.jpg", "JPG", 1, nullptr},
    };
    for (const Case& c : cases) {
        Servis::project().bytProjectType = c.projectType;
        context_.strZamech.clear();
        const QString path = Source(S(c.file));
        const QString name = context_.CopyAppFile(path, QStringLiteral("doc2"), 500, true, S(c.format));
        EXPECT_EQ(name, S("App\\doc2") + path.mid(path.lastIndexOf(u'.'))) << c.file;
        if (!c.remark) {
            EXPECT_TRUE(context_.strZamech.isEmpty()) << c.file << context_.strZamech.toStdString();
        } else {
            EXPECT_EQ(Remarks(), QStringList{S("Образ файла '") + path + S("' должен быть приложен ") + S(c.remark) + kFails})
                << c.file;
        }
    }
}

TEST_F(AttachedFiles, TheExtensionIsTakenFromTheFileNameOnly) {
    const QString plan = Source(QStringLiteral("v1.2/plan"), "no extension");
    EXPECT_EQ(context_.CopyAppFile(plan, QStringLiteral("doc1"), 500, true, QString()), S("App\\doc1"));
    EXPECT_EQ(AttachedRead(App(QStringLiteral("doc1"))), QByteArray("no extension"));
    Servis::settings().blnNotChangeFileName = true;
    EXPECT_EQ(context_.CopyAppFile(plan, QStringLiteral("doc2"), 500, true, QString()), S("App\\plan"));
    EXPECT_TRUE(context_.strZamech.isEmpty()) << context_.strZamech.toStdString();
}

TEST_F(AttachedFiles, OwnNamesAreNumberedForOtherFilesOnly) {
    Servis::settings().blnNotChangeFileName = true;
    const QString a = Source(QStringLiteral("a/plan.jpg"), "first");
    const QString b = Source(QStringLiteral("b/plan.jpg"), "second one");
    // c: the same length and modification time as a, other bytes.
    const QString c = Source(QStringLiteral("c/plan.jpg"), "fir5t");
    QFile fc(c);
    ASSERT_TRUE(fc.open(QIODevice::ReadWrite));
    ASSERT_TRUE(fc.setFileTime(QFileInfo(a).lastModified(), QFileDevice::FileModificationTime));
    fc.close();

    EXPECT_EQ(context_.CopyAppFile(a, QStringLiteral("doc1"), 500, true, QString()), S("App\\plan.jpg"));
    EXPECT_EQ(context_.CopyAppFile(a, QStringLiteral("doc1"), 500, true, QString()), S("App\\plan.jpg"));
    EXPECT_EQ(context_.CopyAppFile(b, QStringLiteral("doc2"), 500, true, QString()), S("App\\plan_1.jpg"));
    EXPECT_EQ(context_.CopyAppFile(c, QStringLiteral("doc3"), 500, true, QString()), S("App\\plan_2.jpg"));
    EXPECT_EQ(AttachedRead(App(QStringLiteral("plan.jpg"))), QByteArray("first"));
    EXPECT_EQ(AttachedRead(App(QStringLiteral("plan_1.jpg"))), QByteArray("second one"));
    EXPECT_EQ(AttachedRead(App(QStringLiteral("plan_2.jpg"))), QByteArray("fir5t"));
}

TEST_F(AttachedFiles, OwnNamedSignatureLandsBesideItsNumberedCopy) {
    Servis::settings().blnNotChangeFileName = true;
    Source(QStringLiteral("a/plan.jpg"), "first");
    Source(QStringLiteral("a/plan.jpg.sig"), "sig a");
    const QString b = Source(QStringLiteral("b/plan.jpg"), "second");
    Source(QStringLiteral("b/plan.jpg.sig"), "sig b");
    context_.CopyAppFile(dir_.filePath(QStringLiteral("src/a/plan.jpg")), QString(), 500, true, QString());
    EXPECT_EQ(context_.CopyAppFile(b, QString(), 500, true, QString()), S("App\\plan_1.jpg"));
    EXPECT_EQ(AttachedRead(App(QStringLiteral("plan.jpg.sig"))), QByteArray("sig a"));
    EXPECT_EQ(AttachedRead(App(QStringLiteral("plan_1.jpg.sig"))), QByteArray("sig b"));
}

TEST_F(AttachedFiles, PrefixesByFileWithLetterCase) {
    const QString a = Source(QStringLiteral("a.pdf"));
    const QString b = Source(QStringLiteral("b.jpg"));
    EXPECT_EQ(context_.AppFileName(a), S("doc1"));
    EXPECT_EQ(context_.AppFileName(b), S("doc2"));
    EXPECT_EQ(context_.AppFileName(a + QStringLiteral(".sig")), S("doc1.pdf"));
    EXPECT_EQ(context_.AppFileName(a), S("doc1"));
    EXPECT_EQ(context_.AppFileName(S("C:\\x\\GKUZU_0123.zip")), S("GKUZU_0123"));
    EXPECT_TRUE(context_.strZamech.isEmpty());

    // Two files whose names differ in letter case only are two files: two prefixes, two copies,
    // both signed.
    const QString upper = Source(QStringLiteral("Plan.pdf"), "upper");
    const QString lower = Source(QStringLiteral("plan.pdf"), "lower");
    EXPECT_EQ(context_.CopyAppFile(upper, context_.AppFileName(upper), 500, false, QString()), S("App\\doc3.pdf"));
    EXPECT_EQ(context_.CopyAppFile(lower, context_.AppFileName(lower), 500, false, QString()), S("App\\doc4.pdf"));
    EXPECT_EQ(AttachedRead(App(QStringLiteral("doc3.pdf"))), QByteArray("upper"));
    EXPECT_EQ(signed_, (QStringList{App(QStringLiteral("doc3.pdf")), App(QStringLiteral("doc4.pdf"))}));
}

TEST_F(AttachedFiles, ASignatureBeforeItsFileGetsItsOwnPrefix) {
    const QString a = Source(QStringLiteral("a.pdf"));
    EXPECT_EQ(context_.AppFileName(a + QStringLiteral(".sig")), S("doc1"));
    EXPECT_EQ(Remarks(), QStringList{S("Не найден файл подписанный с помощью: ") + a + S(".sig")});
    EXPECT_EQ(context_.AppFileName(a), S("doc2"));
}

TEST_F(AttachedFiles, SigningAskedOncePerSourceAndExport) {
    const QString a = Source(QStringLiteral("a.pdf"));
    // No certificate chosen and no request: nothing is signed.
    context_.blnSigningAsked = false;
    context_.CopyAppFile(a, context_.AppFileName(a), 500, false, QString());
    EXPECT_TRUE(signed_.isEmpty());
    context_.IsReq = true;
    context_.CopyAppFile(a, context_.AppFileName(a), 500, false, QString());
    EXPECT_EQ(signed_.size(), 1);
    context_.IsReq = false;
    context_.blnSigningAsked = true;

    // One image in two documents: copied into both, signed once.
    context_.StartExport();
    signed_.clear();
    context_.CopyAppFile(a, context_.AppFileName(a), 500, false, QString());
    context_.strDirXMLfull = dir_.filePath(QStringLiteral("out2"));
    ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("out2/App"))));
    context_.StartDocument();
    EXPECT_EQ(context_.CopyAppFile(a, context_.AppFileName(a), 500, false, QString()), S("App\\doc1.pdf"));
    EXPECT_TRUE(QFileInfo::exists(dir_.filePath(QStringLiteral("out/App/doc1.pdf"))));
    EXPECT_TRUE(QFileInfo::exists(dir_.filePath(QStringLiteral("out2/App/doc1.pdf"))));
    EXPECT_EQ(signed_.size(), 1);
    // The document's own file (no source) is signed every time.
    context_.SignXML(dir_.filePath(QStringLiteral("out2/doc.xml")), true, QString());
    context_.SignXML(dir_.filePath(QStringLiteral("out2/doc.xml")), true, QString());
    context_.SignXML(dir_.filePath(QStringLiteral("out2/doc.xml.sig")), true, QString());
    EXPECT_EQ(signed_.size(), 3);
}

TEST_F(AttachedFiles, ACancelledChooserStopsSigningWithOneRemark) {
    const QString a = Source(QStringLiteral("a.pdf"));
    const QString b = Source(QStringLiteral("b.pdf"));
    answers_ = {{false, QString()}};
    context_.CopyAppFile(a, context_.AppFileName(a), 500, false, QString());
    context_.CopyAppFile(b, context_.AppFileName(b), 500, false, QString());
    EXPECT_EQ(signed_.size(), 1);
    EXPECT_FALSE(context_.blnSigningOn);
    EXPECT_EQ(Remarks(), QStringList{S("Файл '") + a + S("' и следующие файлы не подписаны ЭЦП")});

    // A failed signature names its reason; a failed co-signature of a map-plan keeps signing on.
    context_.blnSigningOn = true;
    context_.StartExport();
    context_.strZamech.clear();
    answers_ = {{false, S("ключ недоступен")}};
    context_.CopyAppFile(a, context_.AppFileName(a), 500, false, QString());
    EXPECT_EQ(Remarks(), QStringList{S("Файл '") + a + S("' и следующие файлы не подписаны ЭЦП: ключ недоступен")});

    Servis::project().bytProjectType = 3;
    context_.chkSign2 = true;
    context_.blnSigningOn = true;
    context_.StartExport();
    context_.strZamech.clear();
    answers_ = {{false, S("подпись повреждена")}};
    context_.CopyAppFile(a, context_.AppFileName(a), 500, false, QString());
    EXPECT_TRUE(context_.blnSigningOn);
    EXPECT_EQ(Remarks(), QStringList{S("Не удалось добавить подпись к файлу: \"") + a +
                                     S("\", из-за ошибки проверки существующей подписи: подпись повреждена")});
}

TEST_F(AttachedFiles, SoftwareAndDateOfWorks) {
    platform::XmlDocument doc;
    XmlNode root = doc.setDocumentElement(doc.createElement(QStringLiteral("Root")));
    context_.AddSoftware(root);
    EXPECT_EQ(root.attribute(QStringLiteral("NameSoftware")), S("Вемора"));
    EXPECT_EQ(root.attribute(QStringLiteral("VersionSoftware")), Servis::GetVersion(true));

    struct Case {
        quint8 projectType;
        quint8 worksKind;
        bool dated;
        const char* attribute;
        const char* remark;
    } cases[] = {
        {0, 0, true, "DateCadastral", nullptr},
        {3, 0, true, "Date", nullptr},
        {1, 0, false, "DateCadastral", "Не установлена дата завершения кадастровых работ: документ не пройдёт проверку по XML-схеме"},
        {1, 3, false, "Date", "Не установлена дата завершения кадастровых работ"},
        {3, 0, false, "Date", "Не установлена дата проведения кадастровых работ"},
        {4, 0, false, "DateCadastral", "Не установлена дата подготовки окончательной редакции карты-плана территории"},
    };
    for (const Case& c : cases) {
        Servis::project().bytProjectType = c.projectType;
        Servis::project().bytCodeTypeTP = c.worksKind;
        context_.txtDateRabot = c.dated ? QDate(2024, 5, 17) : QDate();
        context_.strZamech.clear();
        XmlNode e = root.appendElement(QStringLiteral("E"));
        context_.AddDateCadastral(e);
        EXPECT_EQ(e.attribute(S(c.attribute)), c.dated ? S("2024-05-17") : QString()) << int(c.projectType);
        EXPECT_EQ(e.attributes().size(), c.dated ? 1 : 0) << int(c.projectType);
        EXPECT_EQ(Remarks(), c.remark ? QStringList{S(c.remark)} : QStringList()) << int(c.projectType);
    }
    Servis::project().bytCodeTypeTP = 0;
}

TEST_F(AttachedFiles, TheDetachedSignatureOfACopyVerifies) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    testing_support::PutPemPair(testing_support::TestC1(), QStringLiteral("c1"));
    ui->ExpectCertificate(QStringLiteral("Выберите сертификат для создания подписи"), 0);
    context_.signer = ExportContext().signer;  // the program's own signer
    const QString scan = Source(QStringLiteral("scan.pdf"), "%PDF-1.4 plan");
    EXPECT_EQ(context_.CopyAppFile(scan, QStringLiteral("doc1"), 500, false, QString()), S("App\\doc1.pdf"));
    ASSERT_TRUE(QFileInfo::exists(App(QStringLiteral("doc1.pdf.sig")))) << context_.strZamech.toStdString();
    const QString ca = dir_.filePath(QStringLiteral("c1.pem"));
    testing_support::WriteTestFile(ca, testing_support::TestC1().certPem);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"),
            {"cms", "-verify", "-engine", "gost", "-binary", "-inform", "DER", "-in", App(QStringLiteral("doc1.pdf.sig")),
             "-content", App(QStringLiteral("doc1.pdf")), "-CAfile", ca, "-out", "/dev/null"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}
