#pragma once
// The signing certificate as the program passes it around, and the record a certificate list
// holds (tavCertificate).
//
// What a caller may rely on:
// - A CertificateRef is the caller's "certificate variable": empty means none chosen yet. The
//   object it points to is one certificate of the user's store with the store entry it came
//   from; once a signature has needed its private key, the decrypted key stays inside this object
//   (and nowhere else) until the last reference goes. The password is never kept.
// - SubjectName lists the subject's fields most specific first ("CN=..., SN=..., C=RU"), each
//   "NAME=value" with the value unescaped, joined by ", ". Names: CN, SN, G, T, O, OU, L, S, C,
//   E, STREET and the Russian OGRN, OGRNIP, SNILS, INN, INNLE; any other field by its dotted OID.
// - Dates are local date-times of the certificate's UTC times.

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <utility>

#include "common/collection.h"

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace tavSignature {

class StoreCertificate {
public:
    // Takes its own reference of cert. entryPath: the store file (.p12, .pfx or .pem); keyPath:
    // the ".key" of a PEM pair, empty for PKCS#12.
    StoreCertificate(X509* cert, QString entryPath, QString keyPath = QString());
    ~StoreCertificate();
    StoreCertificate(const StoreCertificate&) = delete;
    StoreCertificate& operator=(const StoreCertificate&) = delete;

    X509* x509() const { return cert_; }
    const QString& entryPath() const { return entryPath_; }
    const QString& keyPath() const { return keyPath_; }

    QString SubjectName() const;
    QString IssuerName() const;
    QString SerialNumber() const;  // hexadecimal, upper case
    QDateTime ValidFromDate() const;
    QDateTime ValidToDate() const;
    QString Fingerprint() const;  // SHA-256 of the DER certificate, hexadecimal upper case
    QString Algorithm() const;    // of the public key, by name
    // Key usage allows digital signature, or the certificate carries no key usage.
    bool AllowsSigning() const;
    // The public key is a GOST R 34.10 key.
    bool IsGost() const;
    // Shows subject, issuer, serial number, validity and algorithm in a message box.
    void Display() const;

    // The decrypted private key once loaded; nullptr before.
    EVP_PKEY* key() const { return key_; }
    // Takes ownership of key.
    void setKey(EVP_PKEY* key);

private:
    X509* cert_;
    QString entryPath_;
    QString keyPath_;
    EVP_PKEY* key_ = nullptr;
};

using CertificateRef = std::shared_ptr<StoreCertificate>;

// The subject or issuer text of any certificate, by the rule above.
QString SubjectNameOf(X509* cert, bool issuer = false);

// One field of a subject or issuer name: its name (CN, O, ... or a dotted OID) and its value.
using NameField = std::pair<QString, QString>;
// The fields of the subject or issuer as the certificate's own name entries hold them, in the
// order SubjectName lists them (most specific first). shown: each value made fit to show, as
// SubjectName gives it; otherwise as the certificate holds it, for an exact comparison.
QList<NameField> NameFieldsOf(X509* cert, bool issuer = false, bool shown = true);
// The value of the field name (first met in that order), empty when there is none.
QString NameFieldOf(X509* cert, const QString& field, bool issuer = false);

// The most characters of a certificate's name or subject shown in a message, a list or a
// prompt: a name within the standard's bound (64) whole, and few enough that a name of one
// unbroken word fits the message box's width beside its verdict and remarks.
constexpr qsizetype kShownNameMost = 80;
// The name as it is shown: fit to show, cut after kShownNameMost characters with "…".
QString ShownName(const QString& name);
// Whose the subject (or issuer) is, as a prompt or a list shows it: its common name; without
// one, its other entries as "NAME=value, …"; "владелец не указан" when it has none. Cut as
// ShownName cuts.
QString ShownHolderName(X509* cert, bool issuer = false);

}  // namespace tavSignature

// One entry of a certificate list: the certificate and its subject fields by name.
class tavCertificate {
public:
    tavSignature::CertificateRef Certificate;
    OrderedCollection<QString> collAttributes;

    // The "CN" value (cut as ShownName cuts it; without one, the subject's other entries as
    // "NAME=value, …", or "владелец не указан" when it has none), then ". До " and the end of validity
    // (dd.MM.yyyy); the long form puts "." CR "Сертификат действителен до: " in place of ". До "
    // and ends with ".".
    QString StringToLst(bool longForm) const;
    // Splits a subject text at ", " into collAttributes: "NAME=value" is added under NAME unless
    // NAME is there already (the first stays); a part without "=" after the first continues the
    // value of the field read last (", " + part). An empty text does nothing. Only for a text
    // that is all there is: a value may hold ", " and "NAME=" itself.
    void TextToColl(const QString& subject);
    // Takes the certificate and its subject fields from the certificate's own name entries, never
    // from its joined text: each field under its name, the first met in SubjectName's order
    // staying, so that a value holding ", CN=..." is only that field's value.
    void FromCertificate(tavSignature::CertificateRef certificate);
};
