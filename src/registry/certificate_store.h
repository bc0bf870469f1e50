#pragma once
// The user's personal certificate store: the folder "Certificates" of the user folder.
//
// What a caller may rely on:
// - The folder is created with the user's permissions only (0700), with its empty "Roots", and
//   narrowed to them again when it is found wider. Each entry is a PKCS #12 file
//   (*.p12, *.pfx) or a PEM pair: name.pem (the certificate) and name.key (its private key, in
//   PEM, encrypted or not). The certificate of a PKCS #12 file is read without its password and
//   so must be stored unencrypted in the file (openssl pkcs12 -export -certpbe NONE); the key may
//   be, and should be, encrypted.
// - Entries come in store order: file names in name order. A file that does not give a
//   certificate is left out and named in `unreadable`; nothing else is reported here. Only
//   regular files of at most 1 MB are read (a FIFO, a device, a larger file is unreadable), and
//   nothing waits on a file.
// - The trusted roots are the certificates of "Certificates/Roots" (PEM or DER, any file name)
//   and the system's bundle.
// - LoadKey asks the key's password (platform::Ui::askPassword, masked) only when the key is
//   encrypted, asks again after a wrong one and drops the password at once; the key is kept
//   in the certificate object only.

#include <QList>
#include <QString>
#include <QStringList>

#include "registry/certificate.h"
#include "registry/signature_crypto.h"

namespace tavSignature {

QString StoreFolder();
QString RootsFolder();

// Every certificate of the store. Raises when the store folder cannot be read.
QList<CertificateRef> LoadStore(QStringList* unreadable = nullptr);

// The trusted roots as an OpenSSL store.
crypto::Owned<X509_STORE> TrustedRoots();

// Loads the certificate's private key unless it has one already: false when the user cancels
// the password. Raises on any other failure ("Не найден модуль ГОСТ-криптографии" for a GOST
// key without the engine).
bool LoadKey(StoreCertificate& cert);

}  // namespace tavSignature
