// Attached files of a document: the copy into the document's "App" folder with its signature,
// the name prefixes the copies get, the signing of written files, and the two attributes every
// document carries (the program that made it, the date of the works).
//
// A stored path may name its file with "\" or "/"; the name and the extension of a file are
// always taken from the text after the last separator, never from a dot of a folder name.

#include "registry/export/export_context.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "common/error.h"
#include "common/files.h"
#include "platform/chosen_file.h"
#include "common/predicates.h"
#include "common/startup.h"
#include "common/state.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "settings/date_texts.h"
#include "settings/xml_helpers.h"
#include "settings/xsd_validation.h"

namespace {

// The file name of a path: the text after its last "/" or "\" (the whole text without one).
QString AttachedFileName(const QString& path) {
    const qsizetype s = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(s + 1);
}

// The extension of the file name with its dot, letter case kept; empty without a dot.
QString AttachedFileExtension(const QString& path) {
    const QString name = AttachedFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

QString AttachedFileStem(const QString& path) {
    const QString name = AttachedFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// A path as this system spells it: a stored "C:\x\a.pdf" or "x\a.pdf" keeps its text, the
// separators become "/"; a network path "\\server\share" is left as it is.
QString AttachedNativePath(const QString& path) {
    if (path.startsWith(QStringLiteral("\\\\"))) return path;
    return platform::fromStoredPath(path);
}

// The file at path is a regular file (a link is followed); folders, FIFOs and devices are not.
bool AttachedIsRegularFile(const QString& path) {
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    return ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// The formats a copy is demanded in, as a remark names them: "PDF", "PDF, XML или ZIP".
QString DemandedFormats(const QStringList& formats) {
    QString text;
    for (qsizetype i = 0; i < formats.size(); ++i) {
        if (i > 0) text += i + 1 == formats.size() ? QStringLiteral(" или ") : QStringLiteral(", ");
        text += formats[i].toUpper();
    }
    return text;
}

}  // namespace

const QString& ExportContext::NewestPlanFileFormats() {
    static const QString formats = QStringLiteral("pdf,xml,zip");
    return formats;
}

QString ExportContext::CopyAppFile(const QString& path, const QString& prefix, qint32 maxLength, bool noSign,
                                   const QString& format, bool unquoted) {
    return CopyAppFileAs(path, prefix, maxLength, noSign, format, false, unquoted);
}

// keepPrefix: the name is the prefix as given, whatever blnNotChangeFileName says (the signature
// of a copy lands beside the copy: "App\plan_1.jpg.sig" beside "App\plan_1.jpg").
QString ExportContext::CopyAppFileAs(const QString& path, const QString& prefix, qint32 maxLength, bool noSign,
                                     const QString& format, bool keepPrefix, bool unquoted) {
    if (path.isEmpty()) return QString();
    quint16 step = 1;
    QString result;
    QString source;
    QString name = prefix;
    const bool ownNames = Servis::settings().blnNotChangeFileName && !keepPrefix;
    // The schemas require the name of every file a document quotes (in the form demanded): a
    // copy that failed, or a file of another format, keeps a quoting document from passing.
    const Remark unfit = unquoted ? Remark::Note : Remark::FailsSchema;
    const auto fail = [&](const QString& text) {
        AddZamech(QStringLiteral("Ошибка: ") + QString::number(step) + QStringLiteral(". ") + text, unfit);
        return result;
    };
    if (ownNames) {
        ++step;
        name = AttachedFileStem(path);
    }
    ++step;
    source = AttachedNativePath(Servis::ResolveRelativePath(path));
    ++step;
    const QString extension = AttachedFileExtension(source);
    QString relative = QStringLiteral("App\\") + name + extension;
    ++step;
    const QString appFolder = platform::joinPath(strDirXMLfull, QStringLiteral("App"));
    QString target = platform::joinPath(appFolder, name + extension);
    ++step;  // the test of blnNotChangeFileName
    const bool isFile = AttachedIsRegularFile(source);
    if (ownNames) {
        ++step;
        // A name already taken by another file gets a number; a name that holds the same file
        // (same length, time and bytes) is used again.
        for (int n = 1; isFile && QFileInfo::exists(target); ++n) {
            if (AttachedIsRegularFile(target) && tavZIP::IsSameFile(target, source) &&
                tavZIP::SameContents(target, source))
                break;
            const QString numbered = name + u'_' + QString::number(n) + extension;
            relative = QStringLiteral("App\\") + numbered;
            target = platform::joinPath(appFolder, numbered);
        }
    }
    ++step;
    if (!isFile) return fail(QStringLiteral("Файл '") + source + QStringLiteral("' не найден"));
    {
        QFile probe(source);
        platform::ChosenFileRefusal why;
        if (!platform::OpenChosenFile(probe, tavZIP::kCopyMost, why))
            return fail(QStringLiteral("Нет доступа к файлу '") + source + QStringLiteral("'"));
    }
    if (!tavZIP::CopyFile(source, target, true)) {
        platform::MsgBox(QStringLiteral("Ошибка: ") + Servis::ErrorDescription(Err::PermissionDenied) + u'(' +
                             QString::number(Err::PermissionDenied) + u')',
                         platform::vbOKOnly);
        return result;
    }
    ++step;
    if (relative.size() > maxLength)
        AddZamech(QStringLiteral("Имя файла '") + relative + QStringLiteral("' превышает допустимые ") +
                  QString::number(maxLength) + QStringLiteral(" символов"));
    ++step;
    result = relative;
    ++step;
    if (!format.isEmpty()) {
        ++step;
        const QStringList formats = format.toLower().split(u',', Qt::SkipEmptyParts);
        if (!formats.contains(AttachedFileExtension(path).mid(1).toLower())) {
            ++step;
            QString text = QStringLiteral("Образ файла '") + path + QStringLiteral("' должен быть приложен в формате: ") +
                           DemandedFormats(formats);
            if (Servis::IsKKR()) text += QStringLiteral(" или указан только в составе исходных документов (без приложения)");
            // The same file copied again (a map-plan package's two documents, a plan's input data
            // and its appendix) is said once.
            AddZamechOnce(text, unfit);
        }
    }
    ++step;
    const QString signature = source + QStringLiteral(".sig");
    ++step;
    if (AttachedIsRegularFile(signature)) {
        ++step;
        const QString copied = relative.mid(4);  // the copy's own name, after "App\"
        CopyAppFileAs(signature, copied, 500, true, QString(), true, true);
    }
    ++step;
    if (!noSign) SignXML(target, false, path);
    return result;
}

void ExportContext::AddSoftware(const XmlNode& element) {
    tavXML::SetAttr(element, QStringLiteral("NameSoftware"), tavXML::Value(QStringLiteral("Вемора")), 0, 500);
    tavXML::SetAttr(element, QStringLiteral("VersionSoftware"), tavXML::Value(Servis::GetVersion(true)), 0, 120);
}

void ExportContext::AddDateCadastral(const XmlNode& element) {
    // A missing date writes no attribute: the schema check then refuses the document instead of
    // letting the zero date 1899-12-30 through to the registry.
    if (txtDateRabot.isValid()) {
        const QString name = Servis::IsPlanDocument() ? QStringLiteral("DateCadastral") : QStringLiteral("Date");
        tavXML::SetAttr(element, name, tavXML::Value(tavXSD::DateToXML(txtDateRabot)), 0, 50);
        return;
    }
    QString text = QStringLiteral("Не установлена дата ");
    if (Servis::IsKKR())
        text += QStringLiteral("подготовки окончательной редакции карты-плана территории");
    else
        text += (Servis::IsPlanDocument() || Servis::IsAktObsled() ? QStringLiteral("завершения")
                                                                   : QStringLiteral("проведения")) +
                QStringLiteral(" кадастровых работ");
    // The plans' schemas require the date; of the other documents' the program says nothing.
    AddZamech(text, Servis::IsPlanDocument() && !Servis::IsKKR() ? Remark::FailsSchema : Remark::Note);
}

bool ExportContext::SignKeptDocument(const QString& path, bool checkName) {
    const qsizetype shown = strZamech.size();
    SignXML(path, checkName, QString());
    return ShowRemarks(strZamech.mid(shown));
}

void ExportContext::SignXML(const QString& path, bool checkName, const QString& sourcePath) {
    if (AttachedFileExtension(path).toLower() == QStringLiteral(".sig")) return;
    if (!blnSigningAsked && !IsReq) return;
    if (!blnSigningOn) return;
    const QString resolved = sourcePath.isEmpty() ? QString() : Servis::ResolveRelativePath(sourcePath);
    const QString key = resolved.isEmpty() ? Servis::NewGUID() : resolved;
    if (collNameToSig.contains(key)) return;
    collNameToSig.insert(key);
    bool second = (Servis::IsKP() || Servis::IsKKR()) && chkSign2;
    QString errorText;
    bool nameMissing = checkName;
    const bool signedOk = signer && signer(path, objCertificate, nameMissing, QStringLiteral("Выбор сертификата"),
                                           QStringLiteral("Выберите сертификат для создания подписи"), second, false,
                                           errorText);
    blnSigningOn = signedOk;
    if (!signedOk && second) {
        blnSigningOn = true;
        AddZamech(QStringLiteral("Не удалось добавить подпись к файлу: \"") + resolved +
                  QStringLiteral("\", из-за ошибки проверки существующей подписи: ") + errorText);
    }
    if (!blnSigningOn) {
        // Signing stops for the rest of the export: the user learns which file was the first
        // left unsigned, and why.
        QString text = QStringLiteral("Файл '") + (resolved.isEmpty() ? path : resolved) +
                       QStringLiteral("' и следующие файлы не подписаны ЭЦП");
        if (!errorText.isEmpty()) text += QStringLiteral(": ") + errorText;
        AddZamech(text);
        return;
    }
    if (checkName && nameMissing)
        platform::MsgBox(QStringLiteral("ФИО кадастрового инженера не найдены в сертификате ЭЦП"), platform::vbOKOnly);
}

QString ExportContext::AppFileName(const QString& path) {
    if (tavXSD::IsPackageName(path)) return AttachedFileStem(path);
    const QString extension = AttachedFileExtension(path);
    if (extension.toLower() != QStringLiteral(".sig")) {
        const auto it = collName.constFind(path);
        if (it != collName.constEnd()) return it.value();
        const QString name = QStringLiteral("doc") + QString::number(++intAppFileCount);
        collName.insert(path, name);
        return name;
    }
    const QString base = path.left(path.size() - extension.size());
    const auto it = collName.constFind(base);
    if (it != collName.constEnd()) return it.value() + AttachedFileExtension(base);
    AddZamech(QStringLiteral("Не найден файл подписанный с помощью: ") + path);
    return QStringLiteral("doc") + QString::number(++intAppFileCount);
}
