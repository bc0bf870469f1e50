#include "registry/signature.h"

#include <openssl/err.h>
#include <openssl/x509v3.h>

#include <QFile>
#include <QFileInfo>
#include <ctime>

#include "common/engineers.h"
#include "common/error.h"
#include "common/file_bytes.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/state.h"
#include "common/text.h"
#include "platform/chosen_file.h"
#include "platform/ui.h"
#include "registry/certificate_store.h"
#include "registry/signature_crypto.h"

namespace tavSignature {

using crypto::Owned;

namespace {

const QString& signatureQuote() {
    static const QString q(QChar(u'"'));
    return q;
}

QString signatureErrorText(const AppError& e) {
    if (e.number() == crypto::kSignatureMismatch) return e.description();
    return e.description() + u'(' + QString::number(e.number()) + u')';
}

const EVP_MD* signatureDigest(EVP_PKEY* key) {
    switch (EVP_PKEY_get_base_id(key)) {
        case NID_id_GostR3410_2012_256: return EVP_get_digestbynid(NID_id_GostR3411_2012_256);
        case NID_id_GostR3410_2012_512: return EVP_get_digestbynid(NID_id_GostR3411_2012_512);
        default: return EVP_sha256();
    }
}

// The digest of the file's bytes, read in pieces.
QByteArray signatureDigestFile(const QString& path, const EVP_MD* md) {
    QFile file(path);
    platform::ChosenFileRefusal why;
    if (!platform::OpenChosenFile(file, crypto::kSignedFileMost, why)) RaiseUnreadable(path, why, crypto::kSignedFileMost);
    Owned<EVP_MD_CTX> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1) crypto::CryptoFail();
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n < 0) Servis::Raise(Err::PathAccess, platform::ReadErrorText(file));
        if (n == 0) break;
        if (EVP_DigestUpdate(ctx.get(), buffer.constData(), size_t(n)) != 1) crypto::CryptoFail();
    }
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), out, &len) != 1) crypto::CryptoFail();
    return QByteArray(reinterpret_cast<const char*>(out), int(len));
}

// Adds one signer over the file to the message: its certificate, the signed attributes content
// type, message digest and signing time, and its signature.
void signatureAddSigner(CMS_ContentInfo* cms, StoreCertificate& cert, const QString& path) {
    const EVP_MD* md = signatureDigest(cert.key());
    if (!md) crypto::CryptoFail(crypto::NoGostEngineText(), crypto::kNoGostEngine);
    CMS_SignerInfo* si = CMS_add1_signer(cms, cert.x509(), cert.key(), md, CMS_BINARY | CMS_NOSMIMECAP | CMS_PARTIAL);
    if (!si) crypto::CryptoFail(QStringLiteral("Подписант не добавлен"));
    const QByteArray digest = signatureDigestFile(path, md);
    if (CMS_signed_add1_attr_by_NID(si, NID_pkcs9_contentType, V_ASN1_OBJECT, OBJ_nid2obj(NID_pkcs7_data), -1) != 1 ||
        CMS_signed_add1_attr_by_NID(si, NID_pkcs9_messageDigest, V_ASN1_OCTET_STRING, digest.constData(),
                                    int(digest.size())) != 1 ||
        CMS_SignerInfo_sign(si) != 1)
        crypto::CryptoFail(QStringLiteral("Подпись не создана"));
}

QByteArray signatureDer(CMS_ContentInfo* cms) {
    Owned<BIO> out(BIO_new(BIO_s_mem()));
    if (i2d_CMS_bio(out.get(), cms) != 1) crypto::CryptoFail();
    char* data = nullptr;
    const long len = BIO_get_mem_data(out.get(), &data);
    return QByteArray(data, int(len));
}

// No detached signature, its certificates included, comes near this size.
constexpr qint64 kSignatureFileMost = qint64(4) << 20;

// Reads a ".sig": detached CMS signed-data, or an error.
Owned<CMS_ContentInfo> signatureRead(const QString& sigPath) {
    const QByteArray bytes = ReadBytes(sigPath, kSignatureFileMost);
    crypto::GostEngineLoaded();  // before the message's certificates are parsed
    Owned<BIO> in(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
    Owned<CMS_ContentInfo> cms(d2i_CMS_bio(in.get(), nullptr));
    if (!cms) crypto::CryptoFail(QStringLiteral("Файл подписи не прочитан"));
    if (OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed || CMS_is_detached(cms.get()) != 1)
        crypto::CryptoFail(QStringLiteral("Файл не содержит отсоединённой подписи"));
    return cms;
}

std::time_t signatureSigningTime(CMS_SignerInfo* si) {
    const int idx = CMS_signed_get_attr_by_NID(si, NID_pkcs9_signingTime, -1);
    if (idx >= 0) {
        const ASN1_TYPE* t = X509_ATTRIBUTE_get0_type(CMS_signed_get_attr(si, idx), 0);
        struct tm tm {};
        if (t && (t->type == V_ASN1_UTCTIME || t->type == V_ASN1_GENERALIZEDTIME) &&
            ASN1_TIME_to_tm(t->value.asn1_string, &tm) == 1)
            return timegm(&tm);
    }
    return std::time(nullptr);
}

QString signatureTrustReason(int error) {
    switch (error) {
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN: return QStringLiteral("корневой сертификат не входит в доверенные");
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY: return QStringLiteral("не найден сертификат издателя");
        case X509_V_ERR_CERT_HAS_EXPIRED: return QStringLiteral("срок действия истёк к моменту подписи");
        case X509_V_ERR_CERT_NOT_YET_VALID: return QStringLiteral("срок действия не наступил к моменту подписи");
        case X509_V_ERR_INVALID_PURPOSE: return QStringLiteral("сертификат не предназначен для подписи");
        case X509_V_ERR_CERT_SIGNATURE_FAILURE: return QStringLiteral("неверная подпись сертификата");
        default: return QString::fromUtf8(X509_verify_cert_error_string(error));
    }
}

// Empty when the signer's certificate leads to a trusted root at the signing time; else why not.
QString signatureCheckSigner(X509* signer, STACK_OF(X509) * untrusted, X509_STORE* store, std::time_t when) {
    Owned<X509_STORE_CTX> ctx(X509_STORE_CTX_new());
    if (!ctx || X509_STORE_CTX_init(ctx.get(), store, signer, untrusted) != 1) {
        const QString reason = crypto::TakeReason();
        return reason.isEmpty() ? QStringLiteral("проверка невозможна") : reason;
    }
    X509_STORE_CTX_set_default(ctx.get(), "smime_sign");
    X509_STORE_CTX_set_time(ctx.get(), 0, when);
    const bool ok = X509_verify_cert(ctx.get()) == 1;
    const int error = X509_STORE_CTX_get_error(ctx.get());
    ERR_clear_error();
    return ok ? QString() : signatureTrustReason(error);
}

// Checks the signatures over the file (never the signers' certificates).
void signatureVerify(CMS_ContentInfo* cms, const QString& path) {
    auto content = crypto::OpenFileBio(path);
    crypto::GostEngineLoaded();
    if (CMS_verify(cms, nullptr, nullptr, content.get(), nullptr, CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) == 1) return;
    // The two findings of the check are said in words; any other failure keeps the library's
    // message, which is all there is to say.
    const QString reason = crypto::TakeReason();
    const QString mismatch = QStringLiteral("Подпись не соответствует файлу: файл изменён после подписания или подпись "
                                            "сделана для другого файла");
    if (reason == QStringLiteral("content verify error"))
        throw AppError(crypto::kSignatureMismatch, mismatch + u'.');
    if (reason == QStringLiteral("verification failure"))
        throw AppError(crypto::kSignatureMismatch,
                       QStringLiteral("Подпись не подтверждается: значение подписи повреждено или сделано другим ключом."));
    throw AppError(crypto::kCryptoError, reason.isEmpty() ? mismatch : mismatch + QStringLiteral(". Сообщение проверки: ") + reason);
}

// Checks the signatures and that every signer's certificate leads to a trusted root now.
void signatureVerifyWithCertificates(CMS_ContentInfo* cms, const QString& path) {
    signatureVerify(cms, path);
    Owned<X509_STORE> roots = TrustedRoots();
    Owned<STACK_OF(X509)> carried(CMS_get1_certs(cms));
    STACK_OF(CMS_SignerInfo)* infos = CMS_get0_SignerInfos(cms);
    for (int i = 0; i < sk_CMS_SignerInfo_num(infos); ++i) {
        X509* signer = nullptr;
        CMS_SignerInfo_get0_algs(sk_CMS_SignerInfo_value(infos, i), nullptr, &signer, nullptr, nullptr);
        if (!signer) crypto::CryptoFail(QStringLiteral("Не найден сертификат подписанта"));
        const QString reason = signatureCheckSigner(signer, carried.get(), roots.get(), std::time(nullptr));
        if (!reason.isEmpty())
            throw AppError(crypto::kCryptoError, QStringLiteral("Сертификат подписанта не подтверждён (") +
                                                     ShownName(SubjectNameOf(signer)) + QStringLiteral("): ") + reason);
    }
}

QString signatureNormalise(const QString& text) {
    QString t = text.toLower();
    t.replace(u'ё', u'е');
    return t;
}

bool signatureHasWord(const QString& text, const QString& word) {
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        const qsizetype end = at + word.size();
        const bool startOk = at == 0 || !text[at - 1].isLetterOrNumber();
        const bool endOk = end >= text.size() || !text[end].isLetterOrNumber();
        if (startOk && endOk) return true;
    }
    return false;
}

void signatureReportUnreadable(const QStringList& unreadable) {
    if (unreadable.isEmpty()) return;
    if (const auto& sink = Servis::startup().StatusTextSink)
        sink(Servis::ShownText(QStringLiteral("Не прочитаны файлы хранилища сертификатов: ") +
                               unreadable.join(QStringLiteral(", "))));
}

}  // namespace

bool EngineerNameMissing(const QString& subject, int slot) {
    if (slot < 0 || slot >= Servis::kKISlots) return false;
    const auto& ki = Servis::engineers();
    const QString text = signatureNormalise(subject);
    for (const QString& part : {ki.strKIfam[slot], ki.strKIimya[slot], ki.strKIotch[slot]}) {
        const QString word = signatureNormalise(part.trimmed());
        if (!word.isEmpty() && !signatureHasWord(text, word)) return true;
    }
    return false;
}

CertificateRef SelectCertificate(const QList<CertificateRef>& offered, const QString& title, const QString& prompt) {
    QStringList lines;
    for (const CertificateRef& c : offered) {
        tavCertificate item;
        item.FromCertificate(c);
        lines << item.StringToLst(true) + QChar(Servis::kCR) + QStringLiteral("Издатель: ") + ShownHolderName(c->x509(), true);
    }
    const std::optional<int> chosen = platform::ui().chooseCertificate(title, prompt, lines);
    if (!chosen || *chosen < 0 || *chosen >= offered.size()) return nullptr;
    return offered[*chosen];
}

bool GetSigner(CertificateRef& certificate, const QString& title, const QString& prompt) {
    if (certificate) return LoadKey(*certificate);
    QList<CertificateRef> offered;
    try {
        QStringList unreadable;
        for (const CertificateRef& c : LoadStore(&unreadable))
            if (c->AllowsSigning()) offered.append(c);
        signatureReportUnreadable(unreadable);
    } catch (const AppError& e) {
        platform::MsgBox(QStringLiteral("Нет сертификатов для подписи. ") + signatureErrorText(e));
        return false;
    }
    if (offered.isEmpty()) {
        platform::MsgBox(QStringLiteral("Нет сертификатов для подписи"));
        return false;
    }
    CertificateRef chosen = SelectCertificate(offered, title, prompt);
    // A password not given is a cancelled choice: the variable stays empty.
    if (!chosen || !LoadKey(*chosen)) return false;
    certificate = chosen;
    return true;
}

bool SignDetached(const QString& path, CertificateRef& certificate, bool checkName, bool& nameMissing,
                  const QString& title, const QString& prompt, bool secondSignature, CertificateRef* objCertificate2) {
    bool written = false;
    try {
        crypto::OpenFileBio(path);
        if (!GetSigner(certificate, title, prompt)) return false;
        Owned<CMS_ContentInfo> cms(
            CMS_sign(nullptr, nullptr, nullptr, nullptr, CMS_BINARY | CMS_DETACHED | CMS_PARTIAL | CMS_NOSMIMECAP));
        if (!cms) crypto::CryptoFail();
        signatureAddSigner(cms.get(), *certificate, path);
        if (secondSignature) {
            CertificateRef kept;
            CertificateRef& second = objCertificate2 ? *objCertificate2 : kept;
            if (GetSigner(second, QStringLiteral("Совмещенная подпись"),
                          QStringLiteral("Выберите сертификат для создания второй, совмещенной подписи")))
                signatureAddSigner(cms.get(), *second, path);
        }
        SaveBytes(SigFileName(path), signatureDer(cms.get()));
        written = true;
        const quint8 k = Servis::CurrentKIIndex();
        const quint8 kind = k < Servis::kKISlots ? Servis::engineers().bytKIfiz[k] : 0;
        if (checkName && (kind == 0 || kind == 3)) nameMissing = EngineerNameMissing(certificate->SubjectName(), k);
        return true;
    } catch (const AppError& e) {
        platform::MsgBox(QStringLiteral("Ошибка при создании подписи: ") + signatureErrorText(e));
        return written;
    }
}

bool CoSignExisting(const QString& path, CertificateRef& certificate, const QString& title, const QString& prompt,
                    bool showErrors, QString& errorText) {
    const QString sigPath = SigFileName(path);
    try {
        Owned<CMS_ContentInfo> cms = signatureRead(sigPath);
        signatureVerifyWithCertificates(cms.get(), path);
        if (!GetSigner(certificate, title, prompt)) return false;
        // The subjects compared field by field as the certificates hold them: two joined texts
        // can be equal when the names are not (a value may hold ", CN=...").
        const QList<NameField> subject = NameFieldsOf(certificate->x509(), false, false);
        Owned<STACK_OF(X509)> certs(CMS_get1_certs(cms.get()));
        for (int i = 0; certs && i < sk_X509_num(certs.get()); ++i)
            if (NameFieldsOf(sk_X509_value(certs.get(), i), false, false) == subject) return true;
        signatureAddSigner(cms.get(), *certificate, path);
        const QByteArray bytes = signatureDer(cms.get());
        // The old signature is replaced only by a complete new one. A signature file the user may
        // not change is refused as a deletion refuses it.
        const QFileInfo sigInfo(sigPath);
        if (sigInfo.isDir() || !(QFile::permissions(sigPath) & QFileDevice::WriteOwner)) {
            tavZIP::DeleteFile(sigPath);
            return false;
        }
        SaveBytes(sigPath, bytes);
        return true;
    } catch (const AppError& e) {
        errorText = signatureErrorText(e);
        if (showErrors)
            platform::MsgBox(QStringLiteral("Ошибка при добавлении дополнительной подписи файла: ") + signatureQuote() +
                             path + signatureQuote() + QChar(Servis::kCR) + errorText);
        return false;
    }
}

bool SignFile(const QString& path, CertificateRef& certificate, bool& checkEngineerName, const QString& title,
              const QString& prompt, bool& secondSignature, bool showErrors, QString& errorText,
              CertificateRef* objCertificate2) {
    const bool checkName = checkEngineerName;
    checkEngineerName = false;
    if (tavZIP::FileExists(SigFileName(path))) {
        secondSignature = true;
        return CoSignExisting(path, certificate, title, prompt, showErrors, errorText);
    }
    return SignDetached(path, certificate, checkName, checkEngineerName, title, prompt, secondSignature,
                        objCertificate2);
}

bool VerifyFile(const QString& sigPath) {
    const QString path = sigPath.left(sigPath.size() - 4);
    const QString cr{QChar(Servis::kCR)};
    try {
        Owned<CMS_ContentInfo> cms = signatureRead(sigPath);
        signatureVerify(cms.get(), path);
        Owned<X509_STORE> roots = TrustedRoots();
        Owned<STACK_OF(X509)> carried(CMS_get1_certs(cms.get()));
        QStringList lines;
        STACK_OF(CMS_SignerInfo)* infos = CMS_get0_SignerInfos(cms.get());
        for (int i = 0; i < sk_CMS_SignerInfo_num(infos); ++i) {
            CMS_SignerInfo* si = sk_CMS_SignerInfo_value(infos, i);
            X509* signer = nullptr;
            CMS_SignerInfo_get0_algs(si, nullptr, &signer, nullptr, nullptr);
            if (!signer) continue;
            tavCertificate item;
            item.FromCertificate(std::make_shared<StoreCertificate>(signer, QString()));
            QString line = item.StringToLst(true);
            const QString reason = signatureCheckSigner(signer, carried.get(), roots.get(), signatureSigningTime(si));
            if (!reason.isEmpty()) line += QStringLiteral(" (сертификат не подтверждён: ") + reason + u')';
            lines << line;
        }
        platform::MsgBox(QStringLiteral("Подпись файла: ") + signatureQuote() + path + signatureQuote() +
                         QStringLiteral(" корректна.") + cr + QStringLiteral("Подписано: ") + lines.join(cr));
        return true;
    } catch (const AppError& e) {
        platform::MsgBox(QStringLiteral("Ошибка при проверке подписи файла: ") + signatureQuote() + path +
                         signatureQuote() + cr + signatureErrorText(e));
        return false;
    }
}

std::optional<QList<tavCertificate>> GetCertificates() {
    QList<CertificateRef> store;
    try {
        QStringList unreadable;
        store = LoadStore(&unreadable);
        signatureReportUnreadable(unreadable);
    } catch (const AppError&) {
        return std::nullopt;
    }
    const QDateTime today = QDateTime::currentDateTime();
    QList<tavCertificate> out;
    for (const CertificateRef& c : store) {
        if (!Servis::DateNotAfter(c->ValidFromDate(), today) || !Servis::DateNotAfter(today, c->ValidToDate())) continue;
        tavCertificate item;
        item.FromCertificate(c);
        out.append(std::move(item));
    }
    return out;
}

}  // namespace tavSignature
