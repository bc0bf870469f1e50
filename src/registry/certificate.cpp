#include "registry/certificate.h"

#include <openssl/bn.h>
#include <openssl/x509v3.h>

#include <ctime>

#include "common/dates.h"
#include "common/text.h"
#include "platform/ui.h"
#include "registry/signature_crypto.h"

namespace tavSignature {

namespace {

// The short names of subject fields; others go by their dotted OID.
QString certificateFieldName(const ASN1_OBJECT* obj) {
    static const struct {
        int nid;
        const char* name;
    } byNid[] = {
        {NID_commonName, "CN"},          {NID_surname, "SN"},
        {NID_givenName, "G"},            {NID_title, "T"},
        {NID_organizationName, "O"},     {NID_organizationalUnitName, "OU"},
        {NID_localityName, "L"},         {NID_stateOrProvinceName, "S"},
        {NID_countryName, "C"},          {NID_pkcs9_emailAddress, "E"},
        {NID_streetAddress, "STREET"},
    };
    static const struct {
        const char* oid;
        const char* name;
    } byOid[] = {
        {"1.2.643.100.1", "OGRN"}, {"1.2.643.100.5", "OGRNIP"},   {"1.2.643.100.3", "SNILS"},
        {"1.2.643.3.131.1.1", "INN"}, {"1.2.643.100.4", "INNLE"},
    };
    const int nid = OBJ_obj2nid(obj);
    for (const auto& n : byNid)
        if (n.nid == nid) return QString::fromLatin1(n.name);
    char buf[128];
    OBJ_obj2txt(buf, sizeof buf, obj, 1);
    for (const auto& o : byOid)
        if (qstrcmp(buf, o.oid) == 0) return QString::fromLatin1(o.name);
    return QString::fromLatin1(buf);
}

QDateTime certificateTime(const ASN1_TIME* t) {
    struct tm tm {};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1) return QDateTime();
    const QDateTime utc(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday),
                        QTime(tm.tm_hour, tm.tm_min, tm.tm_sec), Qt::UTC);
    return utc.toLocalTime();
}

QString certificateKeyOid(X509* cert) {
    ASN1_OBJECT* alg = nullptr;
    if (X509_PUBKEY_get0_param(&alg, nullptr, nullptr, nullptr, X509_get_X509_PUBKEY(cert)) != 1 || !alg)
        return QString();
    char buf[128];
    OBJ_obj2txt(buf, sizeof buf, alg, 1);
    return QString::fromLatin1(buf);
}

}  // namespace

QList<NameField> NameFieldsOf(X509* cert, bool issuer, bool shown) {
    QList<NameField> fields;
    const X509_NAME* name = cert ? (issuer ? X509_get_issuer_name(cert) : X509_get_subject_name(cert)) : nullptr;
    if (!name) return fields;
    for (int i = X509_NAME_entry_count(name) - 1; i >= 0; --i) {
        const X509_NAME_ENTRY* e = X509_NAME_get_entry(name, i);
        unsigned char* utf8 = nullptr;
        const int len = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(e));
        QString value = len >= 0 ? QString::fromUtf8(reinterpret_cast<const char*>(utf8), len) : QString();
        OPENSSL_free(utf8);
        // A name is shown and compared as text: no control or hiding character of it survives.
        if (shown) value = Servis::ShownText(value);
        fields.append({certificateFieldName(X509_NAME_ENTRY_get_object(e)), value});
    }
    return fields;
}

QString NameFieldOf(X509* cert, const QString& field, bool issuer) {
    for (const NameField& f : NameFieldsOf(cert, issuer))
        if (f.first == field) return f.second;
    return QString();
}

QString SubjectNameOf(X509* cert, bool issuer) {
    QStringList parts;
    for (const NameField& f : NameFieldsOf(cert, issuer)) parts << f.first + u'=' + f.second;
    return parts.join(QStringLiteral(", "));
}

QString ShownName(const QString& name) {
    const QString shown = Servis::ShownText(name);
    if (shown.size() <= kShownNameMost) return shown;
    return Servis::ShownText(shown, kShownNameMost) + u'…';
}

QString ShownHolderName(X509* cert, bool issuer) {
    const QString cn = NameFieldOf(cert, QStringLiteral("CN"), issuer).trimmed();
    if (!cn.isEmpty()) return ShownName(cn);
    QStringList others;
    for (const NameField& f : NameFieldsOf(cert, issuer))
        if (f.first != QStringLiteral("CN") && !f.second.trimmed().isEmpty()) others << f.first + u'=' + f.second.trimmed();
    return ShownName(others.isEmpty() ? QStringLiteral("владелец не указан") : others.join(QStringLiteral(", ")));
}

StoreCertificate::StoreCertificate(X509* cert, QString entryPath, QString keyPath)
    : cert_(cert), entryPath_(std::move(entryPath)), keyPath_(std::move(keyPath)) {
    X509_up_ref(cert_);
}

StoreCertificate::~StoreCertificate() {
    EVP_PKEY_free(key_);
    X509_free(cert_);
}

void StoreCertificate::setKey(EVP_PKEY* key) {
    EVP_PKEY_free(key_);
    key_ = key;
}

QString StoreCertificate::SubjectName() const { return SubjectNameOf(cert_); }
QString StoreCertificate::IssuerName() const { return SubjectNameOf(cert_, true); }

QString StoreCertificate::SerialNumber() const {
    BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(cert_), nullptr);
    if (!bn) return QString();
    char* hex = BN_bn2hex(bn);
    const QString text = QString::fromLatin1(hex);
    OPENSSL_free(hex);
    BN_free(bn);
    return text;
}

QDateTime StoreCertificate::ValidFromDate() const { return certificateTime(X509_get0_notBefore(cert_)); }
QDateTime StoreCertificate::ValidToDate() const { return certificateTime(X509_get0_notAfter(cert_)); }

QString StoreCertificate::Fingerprint() const {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (X509_digest(cert_, EVP_sha256(), md, &n) != 1) return QString();
    return QByteArray(reinterpret_cast<const char*>(md), int(n)).toHex().toUpper();
}

QString StoreCertificate::Algorithm() const {
    const QString oid = certificateKeyOid(cert_);
    ASN1_OBJECT* obj = OBJ_txt2obj(oid.toLatin1().constData(), 1);
    const int nid = obj ? OBJ_obj2nid(obj) : NID_undef;
    ASN1_OBJECT_free(obj);
    if (nid == NID_undef) return oid;
    return QString::fromLatin1(OBJ_nid2ln(nid)) + QStringLiteral(" (") + oid + u')';
}

bool StoreCertificate::AllowsSigning() const {
    if (!(X509_get_extension_flags(cert_) & EXFLAG_KUSAGE)) return true;
    return (X509_get_key_usage(cert_) & KU_DIGITAL_SIGNATURE) != 0;
}

bool StoreCertificate::IsGost() const { return certificateKeyOid(cert_).startsWith(QStringLiteral("1.2.643.")); }

void StoreCertificate::Display() const {
    const QString cr(Servis::kCR);
    const QString text = QStringLiteral("Владелец: ") + SubjectName() + cr + QStringLiteral("Издатель: ") + IssuerName() +
                         cr + QStringLiteral("Серийный номер: ") + SerialNumber() + cr + QStringLiteral("Действителен с ") +
                         Servis::DateText(ValidFromDate().date()) + QStringLiteral(" по ") +
                         Servis::DateText(ValidToDate().date()) + cr + QStringLiteral("Алгоритм: ") + Algorithm() + cr +
                         QStringLiteral("Отпечаток SHA-256: ") + Fingerprint();
    platform::MsgBox(text, platform::vbOKOnly + platform::vbInformation, QStringLiteral("Сертификат"));
}

}  // namespace tavSignature

QString tavCertificate::StringToLst(bool longForm) const {
    const QString* cn = collAttributes.Find(QStringLiteral("CN"));
    QString name = cn ? cn->trimmed() : QString();
    if (name.isEmpty()) {
        // A subject without a common name is told by its other entries ("SN=…, G=…, O=…"), so
        // that the line still says whose certificate it is.
        QStringList others;
        for (qsizetype i = 1; i <= collAttributes.Count(); ++i) {
            const QString value = collAttributes.Item(i).trimmed();
            if (value.isEmpty() || collAttributes.Key(i) == QStringLiteral("CN")) continue;
            others << collAttributes.Key(i) + u'=' + value;
        }
        name = others.isEmpty() ? QStringLiteral("владелец не указан") : others.join(QStringLiteral(", "));
    }
    name = tavSignature::ShownName(name);
    const QString date = Certificate ? Servis::DateText(Certificate->ValidToDate().date()) : QString();
    if (longForm) return name + u'.' + QChar(Servis::kCR) + QStringLiteral("Сертификат действителен до: ") + date + u'.';
    return name + QStringLiteral(". До ") + date;
}

void tavCertificate::FromCertificate(tavSignature::CertificateRef certificate) {
    Certificate = std::move(certificate);
    if (!Certificate) return;
    for (const tavSignature::NameField& f : tavSignature::NameFieldsOf(Certificate->x509()))
        if (!collAttributes.Exists(f.first)) collAttributes.Add(f.second, f.first);
}

void tavCertificate::TextToColl(const QString& subject) {
    if (subject.isEmpty()) return;
    const QStringList parts = subject.split(QStringLiteral(", "));
    QString last;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        const qsizetype eq = part.indexOf(u'=');
        if (eq >= 0) {
            last = part.left(eq);
            if (!collAttributes.Exists(last)) collAttributes.Add(part.mid(eq + 1), last);
        } else if (i > 0 && collAttributes.Exists(last)) {
            collAttributes.Item(last) += QStringLiteral(", ") + part;
        }
    }
}
