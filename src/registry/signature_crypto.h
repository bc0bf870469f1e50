#pragma once
// The OpenSSL ground of signing, shared by the certificate, the store and the signatures:
// the GOST engine, owning pointers and the reason of a failed call.
//
// - The GOST engine is loaded once, at the first call of GostEngineLoaded(), and made the
//   default for the algorithms it brings (GOST keys, digests and ciphers); RSA and EC keys work
//   without it. Only signature_crypto.cpp touches the engine interface.
// - CryptoFail raises AppError with the description of the newest error of OpenSSL's queue
//   (after the given text when there is one) and clears the queue.

#include <QString>
#include <memory>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

namespace tavSignature::crypto {

// Error number of a failure inside the cryptography (signature, certificate, key).
inline constexpr int kCryptoError = 1001;
// Error number of "Не найден модуль ГОСТ-криптографии".
inline constexpr int kNoGostEngine = 1002;
// Error number of a signature that does not match its file: a finding of the check, told in words
// alone (no number, no words of the library).
inline constexpr int kSignatureMismatch = 1003;

bool GostEngineLoaded();
QString NoGostEngineText();

// The description of OpenSSL's newest error (empty when the queue is empty); clears the queue.
QString TakeReason();
[[noreturn]] void CryptoFail(const QString& what = QString(), int number = kCryptoError);

struct Free {
    void operator()(BIO* p) const { BIO_free_all(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(CMS_ContentInfo* p) const { CMS_ContentInfo_free(p); }
    void operator()(X509_STORE* p) const { X509_STORE_free(p); }
    void operator()(X509_STORE_CTX* p) const { X509_STORE_CTX_free(p); }
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
    void operator()(PKCS12* p) const { PKCS12_free(p); }
    void operator()(STACK_OF(X509) * p) const { sk_X509_pop_free(p, X509_free); }
};
template <class T>
using Owned = std::unique_ptr<T, Free>;

// The largest file signed or checked: no document the registry takes comes near it.
inline constexpr qint64 kSignedFileMost = qint64(2) << 30;

// A file opened for reading through a BIO, as ReadBytes takes a chosen file (a regular file of
// at most kSignedFileMost bytes, opened without waiting); raises 53 when it is missing, 70 when
// it cannot be read, 75 for a FIFO, a device or a file over the cap.
Owned<BIO> OpenFileBio(const QString& path);

}  // namespace tavSignature::crypto
