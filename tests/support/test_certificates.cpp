#include "support/test_certificates.h"

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "platform/paths.h"
#include "registry/signature_crypto.h"

namespace testing_support {

namespace {

[[noreturn]] void testCertFail(const char* what) {
    char buf[256] = "";
    ERR_error_string_n(ERR_get_error(), buf, sizeof buf);
    throw std::runtime_error(std::string(what) + ": " + buf);
}

const char* testFieldName(const QString& name) {
    if (name == QLatin1String("G")) return "givenName";
    if (name == QLatin1String("S")) return "ST";
    if (name == QLatin1String("E")) return "emailAddress";
    if (name == QLatin1String("T")) return "title";
    return nullptr;
}

ASN1_TIME* testTime(const QDateTime& t, ASN1_TIME* into) { return ASN1_TIME_set(into, t.toSecsSinceEpoch()); }

QByteArray testBio(BIO* bio) {
    char* data = nullptr;
    const long len = BIO_get_mem_data(bio, &data);
    QByteArray out(data, int(len));
    BIO_free(bio);
    return out;
}

EVP_PKEY* testReadKey(const QByteArray& pem) {
    BIO* b = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    EVP_PKEY* k = PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    if (!k) testCertFail("key");
    return k;
}

X509* testReadCert(const QByteArray& pem) {
    BIO* b = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    X509* c = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    if (!c) testCertFail("certificate");
    return c;
}

TestCertificateSpec testSpec(TestKeyKind kind, QList<std::pair<QString, QString>> subject) {
    TestCertificateSpec s;
    s.kind = kind;
    s.subject = std::move(subject);
    return s;
}

}  // namespace

TestCertificate MakeTestCertificate(const TestCertificateSpec& spec) {
    if (!tavSignature::crypto::GostEngineLoaded()) throw std::runtime_error("the GOST engine did not load");
    EVP_PKEY* key = nullptr;
    const EVP_MD* md = EVP_sha256();
    if (spec.kind == TestKeyKind::Gost256) {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(NID_id_GostR3410_2012_256, nullptr);
        if (!ctx || EVP_PKEY_keygen_init(ctx) != 1 || EVP_PKEY_CTX_ctrl_str(ctx, "paramset", "A") <= 0 ||
            EVP_PKEY_keygen(ctx, &key) != 1)
            testCertFail("GOST key");
        EVP_PKEY_CTX_free(ctx);
        md = EVP_get_digestbynid(NID_id_GostR3411_2012_256);
    } else {
        key = EVP_RSA_gen(2048);
        if (!key) testCertFail("RSA key");
    }
    X509* x = X509_new();
    X509_set_version(x, 2);
    static long serial = 1000;
    ASN1_INTEGER_set(X509_get_serialNumber(x), ++serial);
    const QDateTime now = QDateTime::currentDateTime();
    testTime(spec.notBefore.isValid() ? spec.notBefore : now.addDays(-1), X509_getm_notBefore(x));
    testTime(spec.notAfter.isValid() ? spec.notAfter : now.addDays(365), X509_getm_notAfter(x));
    X509_NAME* name = X509_get_subject_name(x);
    QString cn;
    for (const auto& [field, value] : spec.subject) {
        const char* f = testFieldName(field);
        const QByteArray fieldName = f ? QByteArray(f) : field.toLatin1();
        const QByteArray v = value.toUtf8();
        // A value past the standard's upper bound (64 characters for most fields), as a hostile
        // certificate carries it, is set as a UTF8String as it is; the bounds apply to the rest.
        const int type = value.size() > 64 ? V_ASN1_UTF8STRING : MBSTRING_UTF8;
        if (X509_NAME_add_entry_by_txt(name, fieldName.constData(), type,
                                       reinterpret_cast<const unsigned char*>(v.constData()), int(v.size()), -1, 0) != 1)
            testCertFail("subject");
        if (field == QLatin1String("CN")) cn = value;
    }
    X509_set_issuer_name(x, name);
    X509_set_pubkey(x, key);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, x, x, nullptr, nullptr, 0);
    const char* usage = spec.signingUsage ? "critical,digitalSignature,nonRepudiation,keyCertSign" : "critical,keyEncipherment";
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, NID_key_usage, usage);
    if (!ext) testCertFail("key usage");
    X509_add_ext(x, ext, -1);
    X509_EXTENSION_free(ext);
    if (X509_sign(x, key, md) <= 0) testCertFail("certificate signature");

    TestCertificate out;
    out.subjectCN = cn;
    BIO* c = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(c, x);
    out.certPem = testBio(c);
    BIO* k = BIO_new(BIO_s_mem());
    PEM_write_bio_PKCS8PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    out.keyPem = testBio(k);
    X509_free(x);
    EVP_PKEY_free(key);
    return out;
}

const TestCertificate& TestC1() {
    static const TestCertificate c = MakeTestCertificate(testSpec(
        TestKeyKind::Gost256, {{QStringLiteral("C"), QStringLiteral("RU")},
                               {QStringLiteral("G"), QStringLiteral("Иван Иванович")},
                               {QStringLiteral("SN"), QStringLiteral("Иванов")},
                               {QStringLiteral("CN"), QStringLiteral("Иванов Иван Иванович")}}));
    return c;
}

const TestCertificate& TestC2() {
    static const TestCertificate c = MakeTestCertificate(testSpec(
        TestKeyKind::Gost256, {{QStringLiteral("C"), QStringLiteral("RU")}, {QStringLiteral("CN"), QStringLiteral("Петров Пётр")}}));
    return c;
}

const TestCertificate& TestRsa() {
    static const TestCertificate c = MakeTestCertificate(
        testSpec(TestKeyKind::Rsa, {{QStringLiteral("C"), QStringLiteral("RU")}, {QStringLiteral("CN"), QStringLiteral("Сидоров Сидор")}}));
    return c;
}

QString TestStoreFolder() {
    const QString folder = platform::programPath(platform::Place::User, QStringLiteral("Certificates"));
    QDir().mkpath(folder + QStringLiteral("/Roots"));
    return folder;
}

void WriteTestFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void PutPemPair(const TestCertificate& c, const QString& name, const QString& password) {
    const QString base = TestStoreFolder() + u'/' + name;
    WriteTestFile(base + QStringLiteral(".pem"), c.certPem);
    if (password.isEmpty()) {
        WriteTestFile(base + QStringLiteral(".key"), c.keyPem);
        return;
    }
    EVP_PKEY* key = testReadKey(c.keyPem);
    BIO* b = BIO_new(BIO_s_mem());
    QByteArray pass = password.toUtf8();
    PEM_write_bio_PKCS8PrivateKey(b, key, EVP_aes_256_cbc(), pass.data(), int(pass.size()), nullptr, nullptr);
    EVP_PKEY_free(key);
    WriteTestFile(base + QStringLiteral(".key"), testBio(b));
}

void PutPkcs12(const TestCertificate& c, const QString& name, const QString& password, bool withMac) {
    EVP_PKEY* key = testReadKey(c.keyPem);
    X509* cert = testReadCert(c.certPem);
    const QByteArray pass = password.toUtf8();
    const QByteArray friendly = c.subjectCN.toUtf8();
    PKCS12* p12 = PKCS12_create(pass.constData(), friendly.constData(), key, cert, nullptr, 0, -1, 0, withMac ? 0 : -1, 0);
    if (!p12) testCertFail("PKCS #12");
    BIO* b = BIO_new(BIO_s_mem());
    i2d_PKCS12_bio(b, p12);
    PKCS12_free(p12);
    X509_free(cert);
    EVP_PKEY_free(key);
    WriteTestFile(TestStoreFolder() + u'/' + name + QStringLiteral(".p12"), testBio(b));
}

void PutRoot(const TestCertificate& c, const QString& name) {
    WriteTestFile(TestStoreFolder() + QStringLiteral("/Roots/") + name + QStringLiteral(".pem"), c.certPem);
}

}  // namespace testing_support
