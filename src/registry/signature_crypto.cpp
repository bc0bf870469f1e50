// The engine interface is deprecated in OpenSSL 3, and the GOST algorithms come only as an
// engine on the systems we run on: this file alone uses it (the definition comes before any
// OpenSSL header).
#define OPENSSL_SUPPRESS_DEPRECATED
#include "registry/signature_crypto.h"

#include <openssl/engine.h>
#include <openssl/err.h>

#include <unistd.h>

#include "common/error.h"
#include "common/file_bytes.h"
#include "platform/chosen_file.h"

namespace tavSignature::crypto {

bool GostEngineLoaded() {
    static bool loaded = [] {
        ENGINE* e = ENGINE_by_id("gost");
        if (!e) {
            ERR_clear_error();
            return false;
        }
        const bool ok = ENGINE_init(e) == 1 && ENGINE_set_default(e, ENGINE_METHOD_ALL) == 1;
        // ENGINE_init holds its own functional reference for the life of the program.
        ENGINE_free(e);
        ERR_clear_error();
        return ok;
    }();
    return loaded;
}

QString NoGostEngineText() { return QStringLiteral("Не найден модуль ГОСТ-криптографии"); }

QString TakeReason() {
    unsigned long last = 0;
    for (unsigned long e; (e = ERR_get_error()) != 0;) last = e;
    if (last == 0) return QString();
    const char* reason = ERR_reason_error_string(last);
    if (reason) return QString::fromUtf8(reason);
    char buf[256];
    ERR_error_string_n(last, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

void CryptoFail(const QString& what, int number) {
    const QString reason = TakeReason();
    QString text = what;
    if (!reason.isEmpty()) text = text.isEmpty() ? reason : text + QStringLiteral(": ") + reason;
    if (text.isEmpty()) text = QStringLiteral("Ошибка криптографии");
    throw AppError(number, text);
}

Owned<BIO> OpenFileBio(const QString& path) {
    platform::ChosenFileRefusal why;
    const int fd = platform::OpenChosenFile(path, kSignedFileMost, why);
    if (fd < 0) RaiseUnreadable(path, why, kSignedFileMost);
    Owned<BIO> bio(BIO_new_fd(fd, BIO_CLOSE));
    if (!bio) {
        ::close(fd);
        ERR_clear_error();
        Servis::Raise(Err::PermissionDenied);
    }
    return bio;
}

}  // namespace tavSignature::crypto
