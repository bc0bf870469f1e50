#pragma once
// Throwaway keys and certificates for the tests of signing, made at run time (none is kept in
// the repository): GOST R 34.10-2012 (256) or RSA keys with self-signed certificates, written as
// the user's store keeps them (PEM pair, PKCS #12) or as a trusted root.
//
// The GOST engine must load: making a GOST key without it fails the test.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <utility>

namespace testing_support {

enum class TestKeyKind { Gost256, Rsa };

struct TestCertificateSpec {
    TestKeyKind kind = TestKeyKind::Gost256;
    // Subject fields in certificate order (least specific first): {"C", "RU"}, {"CN", "..."};
    // names CN, SN, G, O, OU, L, S, C, E, T. A value of more than 64 characters is taken as it is.
    QList<std::pair<QString, QString>> subject;
    QDateTime notBefore;  // invalid: a day ago
    QDateTime notAfter;   // invalid: in a year
    bool signingUsage = true;  // key usage digital signature (else key encipherment only)
};

struct TestCertificate {
    QByteArray certPem;
    QByteArray keyPem;  // PKCS #8, unencrypted
    QString subjectCN;
};

TestCertificate MakeTestCertificate(const TestCertificateSpec& spec);

// The certificates the signing tests share: c1 "Иванов Иван Иванович" (SN "Иванов",
// G "Иван Иванович"), c2 "Петров Пётр", both GOST; an RSA one "Сидоров Сидор". Made once a run.
const TestCertificate& TestC1();
const TestCertificate& TestC2();
const TestCertificate& TestRsa();

// The user store's folder (made when missing) and files in it.
QString TestStoreFolder();
// name.pem + name.key in the store; the key encrypted when a password is given.
void PutPemPair(const TestCertificate& c, const QString& name, const QString& password = QString());
// name.p12 in the store, its key under the password, its certificate readable without it; without
// a MAC when withMac is false.
void PutPkcs12(const TestCertificate& c, const QString& name, const QString& password, bool withMac = true);
// The certificate among the trusted roots.
void PutRoot(const TestCertificate& c, const QString& name);
// Writes the certificate (PEM) or the key (PEM) to a file.
void WriteTestFile(const QString& path, const QByteArray& bytes);

}  // namespace testing_support
