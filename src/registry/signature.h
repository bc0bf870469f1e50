#pragma once
// Detached signatures of files with the certificates of the user's store (certificate_store.h).
//
// What a caller may rely on:
// - A signature is CMS signed-data in DER beside the file ("doc.xml" -> "doc.xml.sig"), detached,
//   over the file's bytes exactly (never a canonical text form), each signer with the signed
//   attributes content type, signing time and message digest, and its certificate in the
//   message. Digest: GOST R 34.11-2012 of the key's size for GOST R 34.10-2012 keys, SHA-256
//   otherwise. Files are read in pieces: memory does not grow with the file. An empty file signs.
// - A ".sig" is only ever replaced whole (platform::AtomicFile): a failed write leaves the old one.
// - Every message a call shows goes through platform::Ui; a cancelled chooser or password shows
//   nothing and gives false.
// - checkEngineerName is true after SignFile only when the engineer-name check was made and
//   failed: each of the engineer's surname, first name and patronymic (trimmed; an empty one
//   passes) must be a whole word of the signer's subject, letter case and ё/е ignored. The check
//   is made for a new signature when asked and the engineer in force is of kind 0 or 3.

#include <QList>
#include <QString>
#include <optional>

#include "registry/certificate.h"

namespace tavSignature {

// Signs the file into SigFileName(path), or co-signs an existing ".sig" (secondSignature then
// becomes true). certificate: the certificate to sign with; an empty one is asked in the chooser
// (title, prompt) and filled. secondSignature in: a new signature gets a second, combined signer,
// asked with "Совмещенная подпись" into objCertificate2 (kept there; nullptr: not kept).
// showErrors: the co-signing shows its failure only when set; errorText receives its reason.
bool SignFile(const QString& path, CertificateRef& certificate, bool& checkEngineerName, const QString& title,
              const QString& prompt, bool& secondSignature, bool showErrors, QString& errorText,
              CertificateRef* objCertificate2 = nullptr);

// Checks the ".sig" against its file (the path without its last four characters) and shows the
// result: the signers with their certificates' end of validity, a signer whose certificate does
// not lead to a trusted root at its signing time marked "сертификат не подтверждён".
bool VerifyFile(const QString& sigPath);

// The store's certificates valid today (whole days), in store order; nullopt when the store
// cannot be read.
std::optional<QList<tavCertificate>> GetCertificates();

// The parts of SignFile.
bool SignDetached(const QString& path, CertificateRef& certificate, bool checkName, bool& nameMissing,
                  const QString& title, const QString& prompt, bool secondSignature, CertificateRef* objCertificate2);
bool CoSignExisting(const QString& path, CertificateRef& certificate, const QString& title, const QString& prompt,
                    bool showErrors, QString& errorText);
// Makes the certificate variable ready to sign: the remembered certificate, or one chosen from the
// store, with its private key loaded. False when cancelled or when there is nothing to choose.
bool GetSigner(CertificateRef& certificate, const QString& title, const QString& prompt);
// The chooser over the given certificates; nullptr when cancelled.
CertificateRef SelectCertificate(const QList<CertificateRef>& offered, const QString& title, const QString& prompt);

// True when a name part of the engineer in the slot is not a whole word of the subject text.
bool EngineerNameMissing(const QString& subject, int slot);

}  // namespace tavSignature
