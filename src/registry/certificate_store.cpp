#include "registry/certificate_store.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "common/error.h"
#include "platform/chosen_file.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace tavSignature {

using crypto::Owned;

namespace {

Owned<BIO> storeMemoryBio(const QByteArray& bytes) {
    return Owned<BIO>(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
}

// No certificate, key or root comes near this size.
constexpr qint64 kStoreFileMax = 1 << 20;

// A store file's bytes: only a regular file (a link may lead to one) of at most kStoreFileMax
// bytes, opened without waiting: a FIFO or a device under a store name neither hangs the program
// nor fills its memory.
QByteArray storeReadFile(const QString& path) {
    platform::ChosenFileRefusal why;
    QByteArray bytes = platform::ReadChosenFile(path, kStoreFileMax, why);
    if (why) Servis::Raise(Err::PermissionDenied);
    return bytes;
}

// The certificate of a PKCS #12 file from its unencrypted bags: the one whose local key id is
// the key's, else the first.
X509* storeP12Certificate(PKCS12* p12) {
    STACK_OF(PKCS7)* safes = PKCS12_unpack_authsafes(p12);
    if (!safes) return nullptr;
    X509* chosen = nullptr;
    X509* first = nullptr;
    QByteArray keyId;
    QList<std::pair<X509*, QByteArray>> certs;
    for (int i = 0; i < sk_PKCS7_num(safes); ++i) {
        PKCS7* p7 = sk_PKCS7_value(safes, i);
        if (OBJ_obj2nid(p7->type) != NID_pkcs7_data) continue;
        STACK_OF(PKCS12_SAFEBAG)* bags = PKCS12_unpack_p7data(p7);
        if (!bags) continue;
        for (int j = 0; j < sk_PKCS12_SAFEBAG_num(bags); ++j) {
            const PKCS12_SAFEBAG* bag = sk_PKCS12_SAFEBAG_value(bags, j);
            const ASN1_TYPE* id = PKCS12_SAFEBAG_get0_attr(bag, NID_localKeyID);
            const QByteArray idBytes = id && id->type == V_ASN1_OCTET_STRING
                                           ? QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(id->value.octet_string)),
                                                        ASN1_STRING_length(id->value.octet_string))
                                           : QByteArray();
            const int nid = PKCS12_SAFEBAG_get_nid(bag);
            if (nid == NID_pkcs8ShroudedKeyBag || nid == NID_keyBag) keyId = idBytes;
            if (nid == NID_certBag && PKCS12_SAFEBAG_get_bag_nid(bag) == NID_x509Certificate)
                if (X509* c = PKCS12_SAFEBAG_get1_cert(bag)) certs.append({c, idBytes});
        }
        sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free);
    }
    sk_PKCS7_pop_free(safes, PKCS7_free);
    for (auto& [c, id] : certs) {
        if (!first) first = c;
        if (!chosen && !keyId.isEmpty() && id == keyId) chosen = c;
    }
    if (!chosen) chosen = first;
    for (auto& [c, id] : certs)
        if (c != chosen) X509_free(c);
    return chosen;
}

// The store entry of one file; nullptr when it gives no certificate. Not an entry at all (a key
// file, a foreign file): `entry` false.
CertificateRef storeEntry(const QFileInfo& file, bool& entry) {
    const QString ext = file.suffix().toLower();
    entry = ext == QLatin1String("p12") || ext == QLatin1String("pfx") || ext == QLatin1String("pem");
    if (!entry) return nullptr;
    const QByteArray bytes = storeReadFile(file.filePath());
    auto bio = storeMemoryBio(bytes);
    if (ext == QLatin1String("pem")) {
        const QString keyPath = file.dir().filePath(file.completeBaseName() + QStringLiteral(".key"));
        if (!QFileInfo(keyPath).isFile()) return nullptr;
        Owned<X509> cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
        return cert ? std::make_shared<StoreCertificate>(cert.get(), file.filePath(), keyPath) : nullptr;
    }
    Owned<PKCS12> p12(d2i_PKCS12_bio(bio.get(), nullptr));
    if (!p12) return nullptr;
    Owned<X509> cert(storeP12Certificate(p12.get()));
    return cert ? std::make_shared<StoreCertificate>(cert.get(), file.filePath()) : nullptr;
}

// Asks the password of the certificate's key; nullopt when cancelled.
std::optional<QString> storeAskPassword(const StoreCertificate& cert, bool again) {
    const QString cn = ShownHolderName(cert.x509());
    QString prompt = QStringLiteral("Введите пароль ключа сертификата \"") + cn + QStringLiteral("\":");
    if (again) prompt = QStringLiteral("Неверный пароль. ") + prompt;
    return platform::ui().askPassword(QStringLiteral("Пароль ключа"), prompt);
}

// Forgets a password as soon as it was used.
struct StorePassword {
    QByteArray utf8;
    explicit StorePassword(QString text) : utf8(text.toUtf8()) { text.fill(QChar(0)); }
    ~StorePassword() { OPENSSL_cleanse(utf8.data(), size_t(utf8.size())); }
};

EVP_PKEY* storeP12Key(const StoreCertificate& cert) {
    const QByteArray bytes = storeReadFile(cert.entryPath());
    auto bio = storeMemoryBio(bytes);
    Owned<PKCS12> p12(d2i_PKCS12_bio(bio.get(), nullptr));
    if (!p12) crypto::CryptoFail(QStringLiteral("Файл ключа не прочитан"));
    // The key under the password; null when it does not open the key. PKCS12_parse insists on a MAC
    // for any password, so the key bags are opened here.
    auto tryParse = [&](const char* pass) -> EVP_PKEY* {
        const int passLength = pass ? int(std::strlen(pass)) : 0;
        STACK_OF(PKCS7)* safes = PKCS12_unpack_authsafes(p12.get());
        EVP_PKEY* key = nullptr;
        for (int i = 0; safes && !key && i < sk_PKCS7_num(safes); ++i) {
            PKCS7* p7 = sk_PKCS7_value(safes, i);
            const int type = OBJ_obj2nid(p7->type);
            STACK_OF(PKCS12_SAFEBAG)* bags = type == NID_pkcs7_data        ? PKCS12_unpack_p7data(p7)
                                             : type == NID_pkcs7_encrypted ? PKCS12_unpack_p7encdata(p7, pass, passLength)
                                                                           : nullptr;
            for (int j = 0; bags && !key && j < sk_PKCS12_SAFEBAG_num(bags); ++j) {
                const PKCS12_SAFEBAG* bag = sk_PKCS12_SAFEBAG_value(bags, j);
                const int nid = PKCS12_SAFEBAG_get_nid(bag);
                PKCS8_PRIV_KEY_INFO* info = nid == NID_pkcs8ShroudedKeyBag ? PKCS12_decrypt_skey(bag, pass, passLength) : nullptr;
                if (nid == NID_keyBag) {
                    if (const PKCS8_PRIV_KEY_INFO* plain = PKCS12_SAFEBAG_get0_p8inf(bag)) key = EVP_PKCS82PKEY(plain);
                } else if (info) {
                    key = EVP_PKCS82PKEY(info);
                }
                PKCS8_PRIV_KEY_INFO_free(info);
            }
            sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free);
        }
        sk_PKCS7_pop_free(safes, PKCS7_free);
        if (!key) ERR_clear_error();
        return key;
    };
    auto parse = [&](const char* pass) -> EVP_PKEY* {
        EVP_PKEY* key = tryParse(pass);
        if (!key) crypto::CryptoFail(QStringLiteral("Ключ не прочитан"));
        return key;
    };
    // With a MAC the password is checked by it; without one only the key's decryption tells it.
    const bool mac = PKCS12_mac_present(p12.get()) == 1;
    if (mac) {
        if (PKCS12_verify_mac(p12.get(), "", 0) == 1) return parse("");
        if (PKCS12_verify_mac(p12.get(), nullptr, 0) == 1) return parse(nullptr);
    } else {
        if (EVP_PKEY* key = tryParse("")) return key;
        if (EVP_PKEY* key = tryParse(nullptr)) return key;
    }
    ERR_clear_error();
    for (bool again = false;; again = true) {
        auto answer = storeAskPassword(cert, again);
        if (!answer) return nullptr;
        StorePassword pass(std::move(*answer));
        if (!mac) {
            if (EVP_PKEY* key = tryParse(pass.utf8.constData())) return key;
            continue;
        }
        if (PKCS12_verify_mac(p12.get(), pass.utf8.constData(), int(pass.utf8.size())) != 1) {
            ERR_clear_error();
            continue;
        }
        return parse(pass.utf8.constData());
    }
}

EVP_PKEY* storePemKey(const StoreCertificate& cert) {
    const QByteArray bytes = storeReadFile(cert.keyPath());
    if (!bytes.contains("ENCRYPTED")) {
        auto bio = storeMemoryBio(bytes);
        EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, const_cast<char*>(""));
        if (!key) crypto::CryptoFail(QStringLiteral("Ключ не прочитан"));
        return key;
    }
    for (bool again = false;; again = true) {
        auto answer = storeAskPassword(cert, again);
        if (!answer) return nullptr;
        StorePassword pass(std::move(*answer));
        auto bio = storeMemoryBio(bytes);
        if (EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, pass.utf8.data())) return key;
        ERR_clear_error();
    }
}

}  // namespace

QString StoreFolder() {
    const QString folder = platform::programPath(platform::Place::User, QStringLiteral("Certificates"));
    if (!QFileInfo(folder).isDir() && QDir().mkpath(folder)) {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir().mkpath(folder + QStringLiteral("/Roots"));
    }
    // The user's own store folder that others may read or enter is narrowed to the user alone.
    const QByteArray native = QFile::encodeName(folder);
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077))
        ::chmod(native.constData(), st.st_mode & 07700);
    return folder;
}

QString RootsFolder() { return StoreFolder() + QStringLiteral("/Roots"); }

QList<CertificateRef> LoadStore(QStringList* unreadable) {
    // A GOST public key is decoded when its certificate is parsed: the engine must be in first.
    crypto::GostEngineLoaded();
    const QDir dir(StoreFolder());
    if (!dir.exists() || !QFileInfo(dir.path()).isReadable()) Servis::Raise(Err::PathAccess);
    QList<CertificateRef> out;
    // Unreadable and special files are listed too, so that each is named.
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name)) {
        bool entry = false;
        CertificateRef cert;
        try {
            cert = storeEntry(file, entry);
        } catch (const AppError&) {
            entry = true;
        }
        ERR_clear_error();
        if (cert) out.append(cert);
        else if (entry && unreadable) unreadable->append(file.fileName());
    }
    return out;
}

Owned<X509_STORE> TrustedRoots() {
    crypto::GostEngineLoaded();
    Owned<X509_STORE> store(X509_STORE_new());
    X509_STORE_set_default_paths(store.get());
    const QDir roots(RootsFolder());
    for (const QFileInfo& file : roots.entryInfoList(QDir::Files | QDir::System, QDir::Name)) {
        QByteArray bytes;
        try {
            bytes = storeReadFile(file.filePath());
        } catch (const AppError&) {
            continue;
        }
        auto bio = storeMemoryBio(bytes);
        bool any = false;
        while (X509* c = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
            X509_STORE_add_cert(store.get(), c);
            X509_free(c);
            any = true;
        }
        if (!any) {
            auto der = storeMemoryBio(bytes);
            if (X509* c = d2i_X509_bio(der.get(), nullptr)) {
                X509_STORE_add_cert(store.get(), c);
                X509_free(c);
            }
        }
    }
    ERR_clear_error();
    return store;
}

bool LoadKey(StoreCertificate& cert) {
    if (cert.key()) return true;
    if (cert.IsGost() && !crypto::GostEngineLoaded()) throw AppError(crypto::kNoGostEngine, crypto::NoGostEngineText());
    crypto::GostEngineLoaded();
    EVP_PKEY* key = cert.keyPath().isEmpty() ? storeP12Key(cert) : storePemKey(cert);
    if (!key) return false;
    if (X509_check_private_key(cert.x509(), key) != 1) {
        EVP_PKEY_free(key);
        crypto::CryptoFail(QStringLiteral("Ключ не соответствует сертификату"));
    }
    cert.setKey(key);
    return true;
}

}  // namespace tavSignature
