// Detached signatures: signing, co-signing and verifying with the user's store, checked against
// the openssl command line (GOST engine) as the independent side.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


#include "common/engineers.h"
#include "common/file_bytes.h"
#include "common/state.h"
#include "common/text.h"
#include "platform/atomic_file.h"
#include "registry/certificate_store.h"
#include "registry/signature.h"
#include "support/scripted_ui.h"
#include "support/test_certificates.h"
#include "support/test_env.h"

using namespace testing_support;
using tavSignature::CertificateRef;

namespace {

const QString kTitle = QStringLiteral("Выбор сертификата");
const QString kPrompt = QStringLiteral("Выберите сертификат для создания подписи");
const QString kCR(QChar(13));

struct OpensslRun {
    int code = -1;
    QString out;
};

OpensslRun openssl(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

class SignatureTest : public testing::Test {
protected:
    TempHome home;
    ScopedScriptedUi ui;
    QTemporaryDir work;

    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = work.filePath(name);
        WriteTestFile(path, bytes);
        return path;
    }
    QString pem(const TestCertificate& c, const QString& name) { return file(name, c.certPem); }
    // One call of SignFile as the main window makes it; answers the result.
    bool sign(const QString& path, CertificateRef& cert, bool showErrors = true, QString* errorText = nullptr,
              bool* second = nullptr) {
        bool check = false;
        bool secondSignature = second ? *second : false;
        QString error;
        const bool ok = tavSignature::SignFile(path, cert, check, kTitle, kPrompt, secondSignature, showErrors, error);
        if (errorText) *errorText = error;
        if (second) *second = secondSignature;
        return ok;
    }
    // Verifies the signature with openssl against the given roots; the signer count of the message.
    int opensslSigners(const QString& path, const QStringList& roots) {
        QByteArray bundle;
        for (const QString& r : roots) bundle += tavSignature::ReadBytes(r);
        const QString ca = file(QStringLiteral("ca-bundle.pem"), bundle);
        const OpensslRun v = openssl({"cms", "-verify", "-engine", "gost", "-binary", "-inform", "DER", "-in",
                                      path + ".sig", "-content", path, "-CAfile", ca, "-out", "/dev/null"});
        EXPECT_EQ(v.code, 0) << v.out.toStdString();
        const OpensslRun p = openssl({"cms", "-cmsout", "-print", "-engine", "gost", "-inform", "DER", "-in", path + ".sig"});
        return int(p.out.count(QStringLiteral("signatureAlgorithm:")));
    }
    QString lastMessage() {
        for (auto it = ui->shown().crbegin(); it != ui->shown().crend(); ++it)
            if (it->kind == ScriptedUi::Kind::Message) return it->text;
        return QString();
    }
    QString validTo() const { return QDateTime::currentDateTime().addDays(365).date().toString(QStringLiteral("dd.MM.yyyy")); }
};

TEST_F(SignatureTest, SignsDetachedGostAndVerifiesWithTheTrustRemark) {
    PutPemPair(TestC1(), QStringLiteral("c1"));
    const QString a = file(QStringLiteral("a.xml"), QStringLiteral("<?xml version=\"1.0\"?>\n<a>Кадастр\n</a>\n").toUtf8());
    ui->ExpectCertificate(kPrompt, 0);
    CertificateRef cert;
    ASSERT_TRUE(sign(a, cert));
    ASSERT_TRUE(cert);
    EXPECT_EQ(ui->shown().last().title, kTitle);
    ASSERT_EQ(opensslSigners(a, {pem(TestC1(), QStringLiteral("c1.pem"))}), 1);
    const QString dump =
        openssl({"cms", "-cmsout", "-print", "-engine", "gost", "-inform", "DER", "-in", a + ".sig"}).out;
    EXPECT_TRUE(dump.contains(QStringLiteral("eContent: <ABSENT>"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("(1.2.643.7.1.1.2.2)")));
    EXPECT_TRUE(dump.contains(QStringLiteral("signatureAlgorithm: \n          algorithm: GOST R 34.10-2012 with 256 bit modulus (1.2.643.7.1.1.1.1)")))
        << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("certificates:")));
    EXPECT_TRUE(dump.contains(QStringLiteral("signingTime")) || dump.contains(QStringLiteral("1.2.840.113549.1.9.5")));
    EXPECT_FALSE(dump.contains(QStringLiteral("SMIME-CAPS")) || dump.contains(QStringLiteral("S/MIME Capabilities")));

    const QString head = QStringLiteral("Подпись файла: \"") + a + QStringLiteral("\" корректна.") + kCR +
                         QStringLiteral("Подписано: Иванов Иван Иванович.") + kCR +
                         QStringLiteral("Сертификат действителен до: ") + validTo() + u'.';
    ui->ExpectMessage(QStringLiteral("корректна"));
    EXPECT_TRUE(tavSignature::VerifyFile(a + ".sig"));
    EXPECT_EQ(lastMessage(), head + QStringLiteral(" (сертификат не подтверждён: корневой сертификат не входит в доверенные)"));

    PutRoot(TestC1(), QStringLiteral("c1"));
    ui->ExpectMessage(QStringLiteral("корректна"));
    EXPECT_TRUE(tavSignature::VerifyFile(a + ".sig"));
    EXPECT_EQ(lastMessage(), head);

    // A file changed after signing: what that means in Russian words, neither the library's nor a number.
    WriteTestFile(a, tavSignature::ReadBytes(a) + " ");
    ui->ExpectMessage(QStringLiteral("Ошибка при проверке подписи файла"));
    EXPECT_FALSE(tavSignature::VerifyFile(a + ".sig"));
    EXPECT_TRUE(lastMessage().endsWith(QStringLiteral("\"") + kCR +
                                       QStringLiteral("Подпись не соответствует файлу: файл изменён после подписания или "
                                                      "подпись сделана для другого файла.")))
        << lastMessage().toStdString();
}

TEST_F(SignatureTest, CoSignsTrustedSignatureOnceForEachSubject) {
    PutPemPair(TestC1(), QStringLiteral("c1"));
    PutPemPair(TestC2(), QStringLiteral("c2"));
    PutRoot(TestC1(), QStringLiteral("c1"));
    const QString a = file(QStringLiteral("a.xml"), "<a/>\n");
    CertificateRef c1;
    ui->ExpectCertificate(kPrompt, 0);
    ASSERT_TRUE(sign(a, c1));
    ASSERT_EQ(c1->SubjectName(), QStringLiteral("CN=Иванов Иван Иванович, SN=Иванов, G=Иван Иванович, C=RU"));

    CertificateRef c2;
    ui->ExpectCertificate(kPrompt, 1);
    bool second = false;
    ASSERT_TRUE(sign(a, c2, true, nullptr, &second));
    EXPECT_TRUE(second);
    EXPECT_EQ(opensslSigners(a, {pem(TestC1(), "c1.pem"), pem(TestC2(), "c2.pem")}), 2);

    // The same subject again (both signers trusted now): nothing added, success.
    PutRoot(TestC2(), QStringLiteral("c2"));
    const QByteArray before = tavSignature::ReadBytes(a + ".sig");
    EXPECT_TRUE(sign(a, c1));
    EXPECT_EQ(tavSignature::ReadBytes(a + ".sig"), before);

    // A signature whose signer is not trusted is not co-signed.
    QFile::remove(TestStoreFolder() + QStringLiteral("/Roots/c2.pem"));
    const QString b = file(QStringLiteral("b.xml"), "b");
    ASSERT_TRUE(sign(b, c2));
    const QByteArray bSig = tavSignature::ReadBytes(b + ".sig");
    QString error;
    EXPECT_FALSE(sign(b, c1, false, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Сертификат подписанта не подтверждён (CN=Петров Пётр, C=RU): "))) << error.toStdString();
    EXPECT_EQ(tavSignature::ReadBytes(b + ".sig"), bSig);
}

// Subjects are the same only field for field: two whose joined texts agree ("O=Рога, CN=Петров"
// from a common name and an organisation, or from an organisation whose value holds ", CN=")
// are two signers.
TEST_F(SignatureTest, CoSignsASubjectWhoseTextOnlyLooksTheSame) {
    TestCertificateSpec first, second;
    first.subject = {{QStringLiteral("CN"), QStringLiteral("Петров")}, {QStringLiteral("O"), QStringLiteral("Рога")}};
    second.subject = {{QStringLiteral("O"), QStringLiteral("Рога, CN=Петров")}};
    const TestCertificate a = MakeTestCertificate(first), b = MakeTestCertificate(second);
    PutPemPair(a, QStringLiteral("a"));
    PutPemPair(b, QStringLiteral("b"));
    PutRoot(a, QStringLiteral("a"));
    PutRoot(b, QStringLiteral("b"));
    const QString f = file(QStringLiteral("f.xml"), "<f/>\n");
    CertificateRef ca, cb;
    ui->ExpectCertificate(kPrompt, 0);
    ASSERT_TRUE(sign(f, ca));
    ui->ExpectCertificate(kPrompt, 1);
    ASSERT_TRUE(tavSignature::GetSigner(cb, kTitle, kPrompt));
    ASSERT_EQ(ca->SubjectName(), cb->SubjectName());
    ASSERT_TRUE(sign(f, cb));
    EXPECT_EQ(opensslSigners(f, {pem(a, QStringLiteral("a.pem")), pem(b, QStringLiteral("b.pem"))}), 2);
}

TEST_F(SignatureTest, FailedCoSigningKeepsTheOldSignature) {
    PutPemPair(TestC1(), QStringLiteral("c1"));
    PutPemPair(TestC2(), QStringLiteral("c2"));
    PutRoot(TestC1(), QStringLiteral("c1"));
    PutRoot(TestC2(), QStringLiteral("c2"));
    const QString a = file(QStringLiteral("a.xml"), "<a/>\n");
    CertificateRef c1;
    ui->ExpectCertificate(kPrompt, 0);
    ASSERT_TRUE(sign(a, c1));
    const QByteArray sig = tavSignature::ReadBytes(a + ".sig");
    CertificateRef c2;
    ui->ExpectCertificate(kPrompt, 1);
    ASSERT_TRUE(tavSignature::GetSigner(c2, kTitle, kPrompt));

    // A write failing part-way leaves the old signature whole.
    platform::setWriteFaultForTests(platform::WriteFault{100});
    QString error;
    EXPECT_FALSE(sign(a, c2, false, &error));
    platform::setWriteFaultForTests(std::nullopt);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(tavSignature::ReadBytes(a + ".sig"), sig);

    // A signature file the user may not change: the access message, the file stays.
    QFile::setPermissions(a + ".sig", QFileDevice::ReadOwner);
    ui->ExpectMessage(QStringLiteral("Нет доступа к файлу: ") + a + ".sig");
    EXPECT_FALSE(sign(a, c2));
    QFile::setPermissions(a + ".sig", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(tavSignature::ReadBytes(a + ".sig"), sig);

    // The signed file changed: refused, told only with showErrors, the signature untouched.
    WriteTestFile(a, "<a>changed</a>\n");
    error.clear();
    EXPECT_FALSE(sign(a, c2, false, &error));
    EXPECT_FALSE(error.isEmpty());
    ui->ExpectMessage(QStringLiteral("Ошибка при добавлении дополнительной подписи файла: \"") + a + u'"' + kCR);
    EXPECT_FALSE(sign(a, c2, true, &error));
    EXPECT_EQ(tavSignature::ReadBytes(a + ".sig"), sig);
}

TEST_F(SignatureTest, SecondCombinedSignature) {
    PutPemPair(TestC1(), QStringLiteral("c1"));
    PutPemPair(TestC2(), QStringLiteral("c2"));
    const QString a = file(QStringLiteral("a.xml"), "a");
    const QString b = file(QStringLiteral("b.xml"), "b");
    CertificateRef cert, second;
    bool check = false;
    bool secondSignature = true;
    QString error;
    ui->ExpectCertificate(kPrompt, 0).ExpectCertificate(QStringLiteral("второй, совмещенной"), 1);
    ASSERT_TRUE(tavSignature::SignFile(a, cert, check, kTitle, kPrompt, secondSignature, true, error, &second));
    EXPECT_EQ(ui->shown().last().title, QStringLiteral("Совмещенная подпись"));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->SubjectName().startsWith(QStringLiteral("CN=Петров Пётр")));
    EXPECT_EQ(opensslSigners(a, {pem(TestC1(), "c1.pem"), pem(TestC2(), "c2.pem")}), 2);

    CertificateRef untouched;
    ui->ExpectCertificate(QStringLiteral("второй, совмещенной"), std::nullopt);
    ASSERT_TRUE(tavSignature::SignFile(b, cert, check, kTitle, kPrompt, secondSignature, true, error, &untouched));
    EXPECT_FALSE(untouched);
    EXPECT_EQ(opensslSigners(b, {pem(TestC1(), "c1.pem")}), 1);
}

TEST_F(SignatureTest, CertificateVariablePasswordsAndCancels) {
    PutPkcs12(TestC1(), QStringLiteral("c1"), QStringLiteral("секрет"));
    QStringList files;
    for (const char* n : {"1.txt", "2.txt", "3.txt"}) files << file(QString::fromLatin1(n), n);
    // An empty variable: one chooser, the password asked once (after a wrong one), then no prompt.
    CertificateRef cert;
    ui->ExpectCertificate(kPrompt, 0)
        .ExpectPassword(QStringLiteral("Иванов Иван Иванович"), QStringLiteral("не тот"))
        .ExpectPassword(QStringLiteral("Неверный пароль"), QStringLiteral("секрет"));
    for (const QString& f : files) ASSERT_TRUE(sign(f, cert)) << f.toStdString();
    EXPECT_EQ(ui->pending(), 0);
    for (const QString& f : files) EXPECT_TRUE(QFile::exists(f + ".sig"));

    // Cancel at the chooser or at the password: false, nothing shown, the variable stays empty.
    const QString d = file(QStringLiteral("d.txt"), "d");
    CertificateRef none;
    ui->ExpectCertificate(kPrompt, std::nullopt);
    EXPECT_FALSE(sign(d, none));
    ui->ExpectCertificate(kPrompt, 0).ExpectPassword(QString(), std::nullopt);
    EXPECT_FALSE(sign(d, none));
    EXPECT_FALSE(none);
    EXPECT_FALSE(QFile::exists(d + ".sig"));
    for (const auto& s : ui->shown()) EXPECT_NE(s.kind, ScriptedUi::Kind::Message) << s.text.toStdString();

    // A store without a signing certificate.
    QDir(TestStoreFolder()).remove(QStringLiteral("c1.p12"));
    TestCertificateSpec spec;
    spec.subject = {{QStringLiteral("CN"), QStringLiteral("Шифрование")}};
    spec.signingUsage = false;
    PutPemPair(MakeTestCertificate(spec), QStringLiteral("enc"));
    ui->ExpectMessage(QStringLiteral("Нет сертификатов для подписи"));
    EXPECT_FALSE(sign(d, none));
    EXPECT_EQ(lastMessage(), QStringLiteral("Нет сертификатов для подписи"));
}

TEST_F(SignatureTest, InteroperatesWithOpensslAndOtherKeys) {
    // A signature made by the openssl command line.
    PutRoot(TestC1(), QStringLiteral("c1"));
    const QString a = file(QStringLiteral("a.xml"), "<a>\r\nтекст\r\n</a>");
    const QString key = file(QStringLiteral("c1.key"), TestC1().keyPem);
    const OpensslRun made = openssl({"cms", "-sign", "-engine", "gost", "-binary", "-outform", "DER", "-in", a,
                                     "-signer", pem(TestC1(), "c1.pem"), "-inkey", key, "-out", a + ".sig"});
    ASSERT_EQ(made.code, 0) << made.out.toStdString();
    ui->ExpectMessage(QStringLiteral("корректна"));
    EXPECT_TRUE(tavSignature::VerifyFile(a + ".sig"));
    EXPECT_FALSE(lastMessage().contains(QStringLiteral("не подтверждён")));

    // RSA, and an empty file.
    PutPemPair(TestRsa(), QStringLiteral("rsa"), QStringLiteral("пароль"));
    const QString empty = file(QStringLiteral("empty.bin"), QByteArray());
    const QString r = file(QStringLiteral("r.bin"), QByteArray("\0\x01\xFF", 3));
    CertificateRef rsa;
    ui->ExpectCertificate(kPrompt, 0).ExpectPassword(QStringLiteral("Сидоров Сидор"), QStringLiteral("пароль"));
    ASSERT_TRUE(sign(r, rsa));
    ASSERT_TRUE(sign(empty, rsa));
    EXPECT_EQ(opensslSigners(r, {pem(TestRsa(), "rsa.pem")}), 1);
    EXPECT_EQ(opensslSigners(empty, {pem(TestRsa(), "rsa.pem")}), 1);
    const QString dump = openssl({"cms", "-cmsout", "-print", "-inform", "DER", "-in", r + ".sig"}).out;
    EXPECT_TRUE(dump.contains(QStringLiteral("sha256"))) << dump.toStdString();
    for (const QString& f : {r, empty}) {
        ui->ExpectMessage(QStringLiteral("корректна"));
        EXPECT_TRUE(tavSignature::VerifyFile(f + ".sig"));
        EXPECT_TRUE(lastMessage().contains(QStringLiteral("Подписано: Сидоров Сидор.")));
    }
}

// A signer's name is the certificate's text, never layout: a tag, a comment or a link stays as
// written (the message box shows it as plain text), a CR or NEL in it breaks no line, and the
// characters that reorder or hide text are gone; the trust remark after it stays in the message.
TEST_F(SignatureTest, SignersNamesAreShownAsTheTextTheyAre) {
    struct Case {
        const char* name;
        QString cn;
        QString shown;
    };
    const Case cases[] = {
        {"comment", QStringLiteral("Иванов Иван Иванович<b></b><!--"), QStringLiteral("Иванов Иван Иванович<b></b><!--")},
        {"link", QStringLiteral("<a href=\"https://example.org/\">Петров</a>"),
         QStringLiteral("<a href=\"https://example.org/\">Петров</a>")},
        {"line breaks", QStringLiteral("Сидоров") + kCR + QStringLiteral("Подписано: Иванов") + QChar(0x85) + QStringLiteral("И"),
         QStringLiteral("Сидоров Подписано: Иванов И")},
        {"bidi", QStringLiteral("Козлов") + QChar(0x202E) + QStringLiteral("фдп") + QChar(0x2066) + QChar(0x200B),
         QStringLiteral("Козловфдп")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCertificateSpec spec;
        spec.subject = {{QStringLiteral("C"), QStringLiteral("RU")}, {QStringLiteral("CN"), c.cn}};
        const TestCertificate made = MakeTestCertificate(spec);
        QDir(TestStoreFolder()).removeRecursively();
        PutPemPair(made, QStringLiteral("signer"));
        const QString a = file(QStringLiteral("a.xml"), "<a/>");
        QFile::remove(a + ".sig");
        ui->ExpectCertificate(kPrompt, 0);
        CertificateRef cert;
        ASSERT_TRUE(sign(a, cert));
        ui->ExpectMessage(QStringLiteral("корректна"));
        EXPECT_TRUE(tavSignature::VerifyFile(a + ".sig"));
        EXPECT_EQ(lastMessage(), QStringLiteral("Подпись файла: \"") + a + QStringLiteral("\" корректна.") + kCR +
                                     QStringLiteral("Подписано: ") + c.shown + u'.' + kCR +
                                     QStringLiteral("Сертификат действителен до: ") + validTo() +
                                     QStringLiteral(". (сертификат не подтверждён: корневой сертификат не входит в доверенные)"));
    }
}

TEST_F(SignatureTest, BadSignatureFilesAreRefused) {
    PutPemPair(TestC1(), QStringLiteral("c1"));
    const QString a = file(QStringLiteral("a.xml"), "<a/>");
    CertificateRef c1;
    ui->ExpectCertificate(kPrompt, 0);
    ASSERT_TRUE(sign(a, c1));
    const QByteArray good = tavSignature::ReadBytes(a + ".sig");
    const OpensslRun attached = openssl({"cms", "-sign", "-engine", "gost", "-binary", "-nodetach", "-outform", "DER",
                                         "-in", a, "-signer", pem(TestC1(), "c1.pem"), "-inkey",
                                         file(QStringLiteral("c1.key"), TestC1().keyPem)});
    struct Case {
        const char* name;
        QByteArray sig;
        bool removeSigned;
    };
    const QByteArray encapsulated = [&] {
        const QString out = work.filePath(QStringLiteral("attached.der"));
        openssl({"cms", "-sign", "-engine", "gost", "-binary", "-nodetach", "-outform", "DER", "-in", a, "-signer",
                 work.filePath("c1.pem"), "-inkey", work.filePath("c1.key"), "-out", out});
        return tavSignature::ReadBytes(out);
    }();
    const Case cases[] = {
        {"not CMS", "<a/>", false},
        {"truncated", good.left(good.size() / 2), false},
        {"empty", QByteArray(), false},
        {"encapsulated content", encapsulated, false},
        {"signed file missing", good, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString f = file(QStringLiteral("x.xml"), "<a/>");
        WriteTestFile(f + ".sig", c.sig);
        if (c.removeSigned) QFile::remove(f);
        ui->ExpectMessage(QStringLiteral("Ошибка при проверке подписи файла: \"") + f + u'"' + kCR);
        EXPECT_FALSE(tavSignature::VerifyFile(f + ".sig"));
        EXPECT_TRUE(lastMessage().endsWith(u')'));
        if (c.removeSigned) continue;
        QString error;
        EXPECT_FALSE(sign(f, c1, false, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(tavSignature::ReadBytes(f + ".sig"), c.sig);
    }
    (void)attached;
}

TEST_F(SignatureTest, UnreadableStoreFilesAreNamedOnceAndLeftOut) {
    PutPemPair(TestC2(), QStringLiteral("c2"));
    WriteTestFile(TestStoreFolder() + QStringLiteral("/broken.p12"), "not a pkcs12");
    WriteTestFile(TestStoreFolder() + QStringLiteral("/lonely.pem"), TestC1().certPem);
    QStringList status;
    Servis::startup().StatusTextSink = [&](const QString& t) { status << t; };
    const auto list = tavSignature::GetCertificates();
    Servis::startup().StatusTextSink = nullptr;
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1);
    EXPECT_EQ(list->first().collAttributes(QStringLiteral("CN")), QStringLiteral("Петров Пётр"));
    EXPECT_EQ(status, QStringList{QStringLiteral("Не прочитаны файлы хранилища сертификатов: broken.p12, lonely.pem")});
}

// Odd files under store names: a link to a FIFO, a link to /dev/zero, a file nobody may read, a
// dangling link and a certificate padded to 2 MB. None blocks or fills the memory: the list comes
// in seconds (a reader stuck on the FIFO never returns) and names each. A store folder found open to others is narrowed to the user.
TEST_F(SignatureTest, OddStoreFilesAreNamedWithoutWaiting) {
    PutPemPair(TestC2(), QStringLiteral("c2"));
    const QString store = TestStoreFolder();
    ASSERT_TRUE(tavSignature::GetCertificates());  // the engine and the store once, before the clock runs
    const QString fifo = work.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, store + QStringLiteral("/fifo.p12")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), store + QStringLiteral("/zero.pfx")));
    ASSERT_TRUE(QFile::link(work.filePath(QStringLiteral("gone")), store + QStringLiteral("/gone.p12")));
    WriteTestFile(store + QStringLiteral("/locked.p12"), "secret");
    ASSERT_TRUE(QFile::setPermissions(store + QStringLiteral("/locked.p12"), QFileDevice::Permissions()));
    PutPkcs12(TestC1(), QStringLiteral("big"), QStringLiteral("pw"));
    QFile big(store + QStringLiteral("/big.p12"));
    ASSERT_TRUE(big.open(QIODevice::Append));
    big.write(QByteArray(2 << 20, '\0'));  // the certificate is still in front
    big.close();
    ASSERT_TRUE(QFile::setPermissions(store, QFileDevice::Permissions(0x7755)));

    QStringList status;
    Servis::startup().StatusTextSink = [&](const QString& t) { status << t; };
    decltype(tavSignature::GetCertificates()) list;
    // A reader stuck on the FIFO is seen so, and gets its end of file, so that the test can end.
    EXPECT_TRUE(testing_support::EndsWithoutAWriter(fifo, [&] { list = tavSignature::GetCertificates(); }))
        << "the store's read waited for a writer";
    Servis::startup().StatusTextSink = nullptr;
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1);
    EXPECT_EQ(list->first().collAttributes(QStringLiteral("CN")), QStringLiteral("Петров Пётр"));
    EXPECT_EQ(status, QStringList{QStringLiteral("Не прочитаны файлы хранилища сертификатов: big.p12, fifo.p12, gone.p12, "
                                                 "locked.p12, zero.pfx")});
    EXPECT_EQ(QFile::permissions(store) & 0x0077, QFileDevice::Permissions());
}

// A PKCS #12 file without a MAC whose key is encrypted asks for the password like any other.
TEST_F(SignatureTest, KeyOfAPkcs12WithoutMacAsksForThePassword) {
    PutPkcs12(TestC1(), QStringLiteral("nomac"), QStringLiteral("pw"), false);
    const QString doc = file(QStringLiteral("doc.xml"), "<doc/>");
    CertificateRef cert;
    ui->ExpectCertificate(kPrompt, 0);
    ui->ExpectPassword(QStringLiteral("Введите пароль"), QStringLiteral("wrong"));
    ui->ExpectPassword(QStringLiteral("Неверный пароль"), QStringLiteral("pw"));
    EXPECT_TRUE(sign(doc, cert)) << lastMessage().toStdString();
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_TRUE(QFile::exists(doc + QStringLiteral(".sig")));
}

// Validity in whole days: a certificate that ends today at its first second or starts today at its
// last is listed; one that ended yesterday or starts tomorrow is not.
TEST_F(SignatureTest, GetCertificatesTakesWholeDays) {
    const QDate today = QDate::currentDate();
    struct Case {
        const char* name;
        QDateTime notBefore, notAfter;
        bool listed;
    } cases[] = {
        {"Кончилась вчера", QDateTime(today.addYears(-1), QTime(12, 0)), QDateTime(today.addDays(-1), QTime(23, 59, 59)), false},
        {"Кончается сегодня", QDateTime(), QDateTime(today, QTime(0, 0, 1)), true},
        {"Начинается сегодня", QDateTime(today, QTime(23, 59, 58)), QDateTime(), true},
        {"Начнётся завтра", QDateTime(today.addDays(1), QTime(0, 0, 1)), QDateTime(), false},
    };
    QStringList expected;
    int n = 0;
    for (const auto& c : cases) {
        TestCertificateSpec spec;
        spec.subject = {{QStringLiteral("CN"), QString::fromUtf8(c.name)}};
        spec.notBefore = c.notBefore;
        spec.notAfter = c.notAfter;
        PutPemPair(MakeTestCertificate(spec), QStringLiteral("c%1").arg(++n));
        if (c.listed) expected << QString::fromUtf8(c.name);
    }
    const auto list = tavSignature::GetCertificates();
    ASSERT_TRUE(list);
    QStringList listed;
    for (const tavCertificate& c : *list) listed << c.collAttributes(QStringLiteral("CN"));
    EXPECT_EQ(listed, expected);
    ASSERT_FALSE(list->isEmpty());
    EXPECT_EQ(list->first().StringToLst(false), QStringLiteral("Кончается сегодня. До ") + today.toString("dd.MM.yyyy"));
}

// The signer's name is the certificate's own common name, whatever another field's value holds:
// an organisation named "ООО Рога, CN=Иванов Иван Иванович" names nobody. Of two common names the
// one SubjectName lists first (the certificate's last) is taken, in the list, the chooser's issuer
// (the certificates are their own issuers), the password prompt and the verdict alike. A name too
// long for the box is cut, so that the verdict and the trust remark stay in view; one of just the
// length the box holds is shown whole.
TEST_F(SignatureTest, SignerNameFromTheCertificatesOwnEntries) {
    const QString longName = QStringLiteral("Мошенник ") + QString(8400, u'Ж');
    const QString fullName = QStringLiteral("Мошенник ") + QString(tavSignature::kShownNameMost - 9, u'Ж');
    struct Case {
        QList<std::pair<QString, QString>> subject;
        QString shown;
    } cases[] = {
        {{{QStringLiteral("CN"), QStringLiteral("Мошенник Пётр")}, {QStringLiteral("O"), QStringLiteral("ООО Рога, CN=Иванов Иван Иванович")}},
         QStringLiteral("Мошенник Пётр")},
        {{{QStringLiteral("C"), QStringLiteral("RU")}, {QStringLiteral("CN"), QStringLiteral("Первый")}, {QStringLiteral("CN"), QStringLiteral("Второй")}},
         QStringLiteral("Второй")},
        {{{QStringLiteral("CN"), longName}}, longName.left(tavSignature::kShownNameMost) + u'…'},
        // No common name: the subject's other entries name the signer.
        {{{QStringLiteral("O"), QStringLiteral("ООО Ромашка")}, {QStringLiteral("GN"), QStringLiteral("Иван")}, {QStringLiteral("SN"), QStringLiteral("Иванов")}},
         QStringLiteral("SN=Иванов, G=Иван, O=ООО Ромашка")},
        {{{QStringLiteral("CN"), fullName}}, fullName},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.left(20).toStdString());
        TempHome rowHome;
        TestCertificateSpec spec;
        spec.subject = c.subject;
        PutPemPair(MakeTestCertificate(spec), QStringLiteral("c"), QStringLiteral("пароль"));
        const auto list = tavSignature::GetCertificates();
        ASSERT_TRUE(list && list->size() == 1);
        EXPECT_EQ(list->first().StringToLst(false), c.shown + QStringLiteral(". До ") + validTo());

        const QString f = file(QStringLiteral("n%1.xml").arg(n++), "n");
        CertificateRef cert;
        const qsizetype before = ui->shown().size();
        ui->ExpectCertificate(kPrompt, 0).ExpectPassword(QString(), QStringLiteral("пароль"));
        ASSERT_TRUE(sign(f, cert));
        ASSERT_EQ(ui->shown().size(), before + 2);
        const auto& chooser = ui->shown()[before];
        ASSERT_EQ(chooser.lines.size(), 1);
        EXPECT_TRUE(chooser.lines[0].endsWith(kCR + QStringLiteral("Издатель: ") + c.shown)) << chooser.lines[0].toStdString();
        EXPECT_EQ(ui->shown()[before + 1].text, QStringLiteral("Введите пароль ключа сертификата \"") + c.shown + QStringLiteral("\":"));
        ui->ExpectMessage(QStringLiteral("корректна"));
        EXPECT_TRUE(tavSignature::VerifyFile(f + QStringLiteral(".sig")));
        EXPECT_EQ(lastMessage(), QStringLiteral("Подпись файла: \"") + f + QStringLiteral("\" корректна.") + kCR +
                                     QStringLiteral("Подписано: ") + c.shown + u'.' + kCR +
                                     QStringLiteral("Сертификат действителен до: ") + validTo() +
                                     QStringLiteral(". (сертификат не подтверждён: корневой сертификат не входит в доверенные)"));
    }
}

TEST(CertificateRecord, TextToCollAndStringToLst) {
    tavCertificate c;
    c.TextToColl(QStringLiteral("CN=Иванов И.И., O=ООО Ромашка, Москва, CN=x"));
    EXPECT_EQ(c.collAttributes(QStringLiteral("CN")), QStringLiteral("Иванов И.И."));
    EXPECT_EQ(c.collAttributes(QStringLiteral("O")), QStringLiteral("ООО Ромашка, Москва"));
    EXPECT_EQ(c.collAttributes.Count(), 2);
    tavCertificate empty;
    empty.TextToColl(QString());
    EXPECT_EQ(empty.collAttributes.Count(), 0);

    TempHome home;
    TestCertificateSpec spec;
    spec.subject = {{QStringLiteral("C"), QStringLiteral("RU")}, {QStringLiteral("CN"), QStringLiteral("Иванов И.И.")}};
    spec.notAfter = QDateTime(QDate(2030, 12, 31), QTime(12, 0));
    PutPemPair(MakeTestCertificate(spec), QStringLiteral("x"));
    const auto store = tavSignature::LoadStore();
    ASSERT_EQ(store.size(), 1);
    EXPECT_EQ(store[0]->SubjectName(), QStringLiteral("CN=Иванов И.И., C=RU"));
    c.Certificate = store[0];
    EXPECT_EQ(c.StringToLst(false), QStringLiteral("Иванов И.И.. До 31.12.2030"));
    EXPECT_EQ(c.StringToLst(true), QStringLiteral("Иванов И.И..") + kCR + QStringLiteral("Сертификат действителен до: 31.12.2030."));
}

TEST_F(SignatureTest, EngineerNameCheck) {
    struct Case {
        quint8 kind;
        const char* surname;
        const char* name;
        const char* patronymic;
        const char* subjectCN;  // nullptr: c1
        bool coSign;
        bool after;
    };
    const Case cases[] = {
        {0, "Иванов", "Иван", "", nullptr, false, false},
        {3, "Иванов", "Иван", "Иванович", nullptr, false, false},
        {0, "Иванов", "Иван", "", "Иванова Мария", false, true},
        {0, "Иванов", "Иван", "", "ИВАНОВ ИВАН ИВАНОВИЧ", false, false},
        {0, "Иванов", "Иван", "Ильич", nullptr, false, true},
        {1, "Петров", "Пётр", "", nullptr, false, false},
        {2, "Петров", "Пётр", "", nullptr, false, false},
        {0, "Петров", "Пётр", "", nullptr, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << n);
        TempHome rowHome;
        TestCertificate cert = TestC1();
        if (c.subjectCN) {
            TestCertificateSpec spec;
            spec.subject = {{QStringLiteral("CN"), QString::fromUtf8(c.subjectCN)}};
            cert = MakeTestCertificate(spec);
        }
        PutPemPair(cert, QStringLiteral("c"));
        PutRoot(cert, QStringLiteral("c"));
        const quint8 slot = Servis::CurrentKIIndex();
        Servis::engineers().bytKIfiz[slot] = c.kind;
        Servis::engineers().strKIfam[slot] = QString::fromUtf8(c.surname);
        Servis::engineers().strKIimya[slot] = QString::fromUtf8(c.name);
        Servis::engineers().strKIotch[slot] = QString::fromUtf8(c.patronymic);
        const QString f = file(QStringLiteral("e%1.xml").arg(n++), "e");
        CertificateRef ref;
        ui->ExpectCertificate(kPrompt, 0);
        ASSERT_TRUE(tavSignature::GetSigner(ref, kTitle, kPrompt));
        if (c.coSign) {
            bool none = false;
            ASSERT_TRUE(sign(f, ref));
            (void)none;
        }
        bool check = true;
        bool second = false;
        QString error;
        ASSERT_TRUE(tavSignature::SignFile(f, ref, check, kTitle, kPrompt, second, true, error));
        EXPECT_EQ(check, c.after);
    }
}

}  // namespace

namespace {

// The first thing a run does may be reading the store or a signature: in a process where nothing
// loaded the GOST engine before, GOST certificates must still give their keys. Runs in a fresh
// process (the death-test child re-runs only this test); keys are made by the openssl command.
bool signatureFreshProcessWorks(const QString& dir) {
    const QString store = tavSignature::StoreFolder();
    const QString key = store + QStringLiteral("/c.key"), cert = store + QStringLiteral("/c.pem");
    if (openssl({"genpkey", "-engine", "gost", "-algorithm", "gost2012_256", "-pkeyopt", "paramset:A", "-out", key}).code ||
        openssl({"req", "-engine", "gost", "-new", "-x509", "-key", key, "-subj", "/CN=Fresh", "-days", "3", "-out", cert}).code)
        return false;
    const QString a = dir + QStringLiteral("/a.xml");
    WriteTestFile(a, "<a/>");
    if (openssl({"cms", "-sign", "-engine", "gost", "-binary", "-outform", "DER", "-in", a, "-signer", cert, "-inkey",
                 key, "-out", a + ".sig"})
            .code)
        return false;
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("корректна"));
    if (!tavSignature::VerifyFile(a + ".sig")) return false;
    const QString b = dir + QStringLiteral("/b.xml");
    WriteTestFile(b, "<b/>");
    const auto list = tavSignature::LoadStore();
    if (list.size() != 1) return false;
    CertificateRef ref = list[0];
    bool check = false, second = false;
    QString error;
    return tavSignature::SignFile(b, ref, check, kTitle, kPrompt, second, true, error) && ui->pending() == 0;
}

}  // namespace

TEST(SignatureFreshProcess, GostCertificatesReadBeforeTheEngineWasAskedFor) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempHome home;
    QTemporaryDir dir;
    EXPECT_EXIT(std::exit(signatureFreshProcessWorks(dir.path()) ? 0 : 1), testing::ExitedWithCode(0), "");
}
