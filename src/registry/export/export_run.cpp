// One registry XML export run (export_run.h) and the map-plan prefixes the dialog state carries.

#include "registry/export/export_run.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/error.h"
#include "common/files.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/startup.h"
#include "common/state.h"
#include "common/zip.h"
#include "platform/temporary_files.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "settings/setting_file.h"
#include "settings/xsd_validation.h"

namespace {

const QString kExportSection = QStringLiteral("ExportXML");

QString RunFolderPart(const QString& path) {
    QString p = path;
    p.replace(u'\\', u'/');
    const qsizetype slash = p.lastIndexOf(u'/');
    return slash < 0 ? QString() : p.left(slash);
}

QString RunFileNamePart(const QString& path) {
    QString p = path;
    p.replace(u'\\', u'/');
    return p.mid(p.lastIndexOf(u'/') + 1);
}

QString RunInnerStem() { return Servis::IsKPZoneV2Doc() ? QStringLiteral("TerritoryToGKN_") : QStringLiteral("MapPlan_"); }

// Makes the output folder and its "App"; raises with nothing left behind when either cannot be made.
void MakeOutputFolders(const QString& folder) {
    const QString app = folder + QStringLiteral("/App");
    if (QFileInfo::exists(folder) || !QDir().mkdir(folder))
        Servis::Raise(Err::PathNotFound, QStringLiteral("Нет доступа к папке. ") + folder);
    if (!QDir().mkdir(app)) {
        QDir(folder).removeRecursively();
        Servis::Raise(Err::PathNotFound, QStringLiteral("Нет доступа к папке. ") + app);
    }
}

// A run under way is marked in the user folder by ".export-run-<stem>", a file holding the
// folder the package goes to, locked for as long as the run lasts. A run ended any way but by a
// kill takes its mark away once it is done with its output folder; a mark nobody holds is a killed
// run's, and RemoveAbandonedExports clears what that run left.
const QString kRunMarkPrefix = QStringLiteral(".export-run-");

class RunMark {
public:
    RunMark(const QString& folder, const QString& stem) : path_(platform::userFolder() + u'/' + kRunMarkPrefix + stem) {
        const QByteArray native = QFile::encodeName(path_);
        fd_ = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0) return;  // no mark, no clean-up after a kill: the run itself goes on
        ::flock(fd_, LOCK_EX | LOCK_NB);
        const QByteArray text = folder.toUtf8();
        if (::write(fd_, text.constData(), size_t(text.size())) != text.size()) Done();
    }
    ~RunMark() { Done(); }
    RunMark(const RunMark&) = delete;
    RunMark& operator=(const RunMark&) = delete;
    // The run is done with its output folder: whatever is there now is the user's.
    void Done() {
        if (fd_ < 0) return;
        ::unlink(QFile::encodeName(path_).constData());
        ::close(fd_);
        fd_ = -1;
    }

private:
    QString path_;
    int fd_ = -1;
};

// Marks the context's root writing as checked by the run for as long as the writer runs; a
// streamed root hands its bytes to the check meanwhile.
class RunValidatesScope {
public:
    RunValidatesScope(ExportContext& context, platform::XmlSaveTap* tap) : context_(context) {
        context_.blnRunValidates = true;
        context_.objRootTap = tap;
    }
    ~RunValidatesScope() {
        context_.blnRunValidates = false;
        context_.objRootTap = nullptr;
    }
    RunValidatesScope(const RunValidatesScope&) = delete;
    RunValidatesScope& operator=(const RunValidatesScope&) = delete;

private:
    ExportContext& context_;
};

QString Flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

void RunStatus(const QString& text) {
    if (const auto& sink = Servis::startup().StatusTextSink) sink(text);
}

// What a run leaves when it ends by an error (or a cancel): the output folder it made and has
// not finished with is taken away, so that no signed document that was never checked stays
// beside the packages, and the status line says the run stopped.
class RunEnding {
public:
    RunEnding() = default;
    ~RunEnding() {
        if (!folder.isEmpty()) {
            try {
                tavZIP::DeleteFolder(folder);
            } catch (...) {
                // The run's own error is the one the caller reports.
            }
        }
        if (!status.isEmpty()) RunStatus(status);
    }
    RunEnding(const RunEnding&) = delete;
    RunEnding& operator=(const RunEnding&) = delete;

    QString folder;  // the output folder while the run is not done with it
    QString status;  // the status line should the run leave now
};

// The dialog's options in section ExportXML, in one load and one save of Setting.xml.
void RememberOptions(const ExportContext& context, const ExportOptions& options, const QString& path) {
    const bool scheme = context.IsSchemaParcels();
    QList<std::pair<QString, QString>> values{{QStringLiteral("strInitDirExpXmlMP"), path}};
    if (options.cboCertificates >= 0) {
        values.append({ExportOptionKey(QStringLiteral("cboCertificates"), scheme), QString::number(options.cboCertificates)});
        values.append({ExportOptionKey(QStringLiteral("cboCertificatesID"), scheme), options.certificateFingerprint});
    }
    values.append({QStringLiteral("chkActualData"), Flag(options.chkActualData)});
    values.append({QStringLiteral("chkCross"), Flag(options.chkCross)});
    values.append({QStringLiteral("chkOnline"), Flag(options.chkOnline)});
    values.append({ExportOptionKey(QStringLiteral("chkFindUchet"), scheme), Flag(options.chkFindUchet)});
    values.append({ExportOptionKey(QStringLiteral("optZIP"), scheme), options.optZIP == 0 ? QStringLiteral("0") : QStringLiteral("1")});
    values.append({QStringLiteral("chkSign2"), Flag(options.chkSign2)});
    tavXML::SaveSettingsXML(kExportSection, values);
}

}  // namespace

QString ExportOptionKey(const QString& key, bool schemeMode) {
    if (!schemeMode) return key;
    if (key == QLatin1String("chkFindUchet")) return QStringLiteral("ShemaParcels") + key;
    return key + QStringLiteral("SchemaParcels");
}

ExportName OutputName(const ExportContext& context) {
    using namespace Servis;
    switch (project().bytProjectType) {
    case 0:
        if (context.IsSchemaParcels()) return {QStringLiteral("SchemaParcels_") + context.strGUID, ExportRoot::SchemaParcels};
        return {QStringLiteral("GKUZU_") + context.strGUID, ExportRoot::BoundaryPlan};
    case 1:
        if (IsConditionalLinearPart())
            return {QStringLiteral("GKULPART_") + ProjectAddressRegion() + u'_' + context.strGUID, ExportRoot::TechnicalPlan};
        if (IsAktObsled()) return {QStringLiteral("act_") + context.strGUID, ExportRoot::InspectionAct};
        return {QStringLiteral("GKUOKS_") + context.strGUID, ExportRoot::TechnicalPlan};
    case 3:
        if (context.IsMapPlanOnly()) return {RunInnerStem() + context.strGUID2, ExportRoot::MapPlan};
        return {ZoneOrBoundTag() + u'_' + context.strGUID, ExportRoot::MapPlan};
    case 4: return {QStringLiteral("MapPlanTerritory_") + context.strGUID, ExportRoot::ComplexWorks};
    default: return {};
    }
}

platform::XmlSaveOptions ExportContext::RootSaveOptions() const {
    platform::XmlSaveOptions options;
    options.readBack = !blnRunValidates;
    return options;
}

platform::XmlSaveOptions ExportContext::RootStreamOptions() const {
    platform::XmlSaveOptions options = RootSaveOptions();
    options.tap = objRootTap;
    return options;
}

QStringList ExportSchemas(const ExportContext& context) {
    const ExportName name = OutputName(context);
    if (name.root == ExportRoot::None) return {};
    QStringList schemas{tavXSD::WrittenDocumentSchema(name.stem + QStringLiteral(".xml"), context.IsSchemaParcels())};
    if (Servis::IsKP() && !context.IsMapPlanOnly() && context.bytKindZone != 2)
        schemas << tavXSD::WrittenDocumentSchema(RunInnerStem() + context.strGUID2 + QStringLiteral(".xml"), false);
    return schemas;
}

QString InnerMapPlanPath(const ExportContext& context) {
    return context.strDirXMLfull + u'/' + RunInnerStem() + context.strGUID2 + QStringLiteral(".xml");
}

QString ExportRunWindow::ChooseSavePath(const QString& defaultName, const QString& initialDir) {
    platform::FileDialogRequest request;
    request.defaultName = defaultName;
    request.initialDir = initialDir;
    request.filters = {QStringLiteral("XML-файлы (*.xml)"), QStringLiteral("Все файлы (*.*)")};
    request.filterIndex = 1;
    request.defaultSuffix = QStringLiteral("xml");
    const platform::FileDialogResult result = platform::ui().saveFile(request);
    if (result.cancelled()) Servis::Raise(Err::Cancel);
    return result.files.first();
}

bool WriteRoot(ExportContext& context, ExportRoot root, const QString& path) {
    switch (root) {
    case ExportRoot::SchemaParcels: return context.SaveSchemaParcelsXml(path);
    case ExportRoot::BoundaryPlan: return context.tavSaveMPxml(path);
    case ExportRoot::TechnicalPlan: return context.tavSaveTPxml(path);
    case ExportRoot::InspectionAct: return context.tavSaveAIxml(path);
    case ExportRoot::MapPlan: return context.tavSaveKPxml2014(path);
    case ExportRoot::ComplexWorks: return context.tavSaveKKRxml(path);
    case ExportRoot::None: return false;
    }
    return false;
}

ExportTrackingStep& ExportTracking() {
    static ExportTrackingStep step;
    return step;
}

RunOutcome RunExport(ExportContext& context, ExportRunWindow& window, const ExportOptions& options,
                     const RootWriter& writer) {
    using namespace Servis;
    // The status line of the run before is no word on this one.
    RunStatus(QStringLiteral("Экспорт в XML..."));
    // The date of works typed in the dialog is the project's from the moment the run starts: a run
    // cancelled at the file dialog or the password, or stopped by an error, keeps it all the same.
    if (Project& p = project(); options.dateWorks != p.dateCadastral) {
        p.dateCadastral = options.dateWorks;
        p.boolSaveZapros = true;
        window.ProjectChanged();
    }
    try {
        RunEnding ending;
        ending.status = QStringLiteral("Экспорт в XML прерван");
        // A technical plan of an object the chosen schema cannot describe.
        if ((IsTPMM() || IsTPENK()) && !IsNewSchema()) {
            platform::MsgBox(QStringLiteral("Выбранная версия XML-схемы не предусматривает тех.план ") +
                                 (IsTPMM() ? QStringLiteral("машино-места") : QStringLiteral("единого недвижимого комлпекса")),
                             platform::vbOKOnly, platform::defaultTitle());
            return RunOutcome::StayOpen;
        }

        context.StartExport();
        context.strGUID = NewGUID();
        context.strGUID2 = NewGUID();
        // The schema the document will be checked against is looked for (and compiled) first:
        // a version whose schema neither XSD folder holds stops here, before anything is asked,
        // written or signed.
        for (const QString& schema : ExportSchemas(context)) tavXSD::RequireSchema(schema);
        const QString initialDir =
            RunFolderPart(tavXML::GetSettingXML(kExportSection, QStringLiteral("strInitDirExpXmlMP")));

        if (options.chkCross && !IsTP()) window.CrossCheck();
        // The option is hidden for map-plans.
        if (options.chkOnline && !IsKP()) window.OnlineCheck();

        window.SetOkCaption(QStringLiteral("Формирование..."));
        context.intAppFileCount = 0;
        context.collName.clear();
        context.collNameToSig.clear();
        // Entry 0 of the certificate list is "[Не подписывать ЭЦП]".
        context.blnSigningAsked = context.intCertificateEntry != 0;

        const ExportName name = OutputName(context);
        ending.status = QStringLiteral("Экспорт в XML отменён");
        const QString chosen = window.ChooseSavePath(name.stem, initialDir);
        ending.status = QStringLiteral("Экспорт в XML прерван");

        bool written = false;
        bool valid = false;
        QString path = chosen;
        if (name.root != ExportRoot::None) {
            context.strDirXMLname = u'/' + name.stem;
            context.strDirXMLfull = RunFolderPart(chosen) + context.strDirXMLname;
            path = context.strDirXMLfull + u'/' + RunFileNamePart(chosen);
            // Made before the folder, gone after the folder: the mark outlives the run only when
            // the run was killed.
            RunMark mark(RunFolderPart(chosen), name.stem);
            MakeOutputFolders(context.strDirXMLfull);
            ending.folder = context.strDirXMLfull;
            // The root file is validated below: its save need not parse it back first, and a
            // streamed root is checked on a second thread while it is written. Leaving the run
            // in any way stops that check.
            tavXSD::WrittenDocumentCheck check(path, context.IsSchemaParcels());
            {
                RunValidatesScope validates(context, &check);
                written = writer ? writer(context, name.root, path) : WriteRoot(context, name.root, path);
            }
            if (written && !QFileInfo(path).isFile()) {
                // The writer went on but had nothing to write (its remarks said why, a map-plan
                // without a contour of its kind): no folder, no archive is left for it, and an
                // earlier archive of the faulty name is not replaced by an empty one.
                written = false;
                ending.folder.clear();
                tavZIP::DeleteFolder(context.strDirXMLfull);
                ending.status = QStringLiteral("Экспорт в XML: документ не сформирован, файлы не записаны");
            } else if (written) {
                window.SetOkCaption(QStringLiteral("Проверка..."));
                valid = tavXSD::ValidateXML(path, check, context.IsSchemaParcels());
                if (valid && IsKP() && !context.IsMapPlanOnly() && context.bytKindZone != 2)
                    valid = tavXSD::ValidateXML(InnerMapPlanPath(context), QString(), false);
                // Checked: the status line holds the check's verdict, or how the packing failed.
                ending.folder.clear();
                ending.status.clear();
                if (options.optZIP == 0) {
                    window.SetBusy(true);
                    window.SetOkCaption(QStringLiteral("Архивация..."));
                    const QString archive = tavZIP::ZipFolder(context.strDirXMLfull, valid);
                    window.SetBusy(false);
                    mark.Done();
                    if (archive.isEmpty())
                        ending.status = (valid ? QStringLiteral("Файл экспорта XML соответствует схеме")
                                               : QStringLiteral("Файл экспорта XML содержит ошибки")) +
                                        QStringLiteral(", но ZIP-архив не создан: файлы остались в папке ") +
                                        context.strDirXMLfull;
                }
            } else {
                ending.folder.clear();
                tavZIP::DeleteFolder(context.strDirXMLfull);
                ending.status = QStringLiteral("Экспорт в XML остановлен: документ не сформирован");
            }
        } else {
            ending.status = QStringLiteral("Экспорт в XML: для проекта этого вида документ не формируется");
        }

        if (valid && ExportTracking()) ExportTracking()(options.chkFindUchet, false);

        RememberOptions(context, options, path);
        if (!context.IsReq) {
            context.objCertificate.reset();
            context.objCertificate2.reset();
        }
        window.SetOkCaption(QStringLiteral("OK"));
        return RunOutcome::Finished;
    } catch (const AppError& e) {
        window.SetBusy(false);
        window.SetOkCaption(QStringLiteral("OK"));
        if (e.number() != Err::Cancel)
            platform::MsgBox(ErrorText(e), platform::vbOKOnly, platform::defaultTitle());
        return RunOutcome::StayOpen;
    }
}

int RemoveAbandonedExports() {
    const QString user = platform::userFolder();
    int removed = 0;
    for (const QString& name : QDir(user).entryList({kRunMarkPrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString stem = name.mid(kRunMarkPrefix.size());
        const QByteArray mark = QFile::encodeName(user + u'/' + name);
        const int fd = ::open(mark.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        // A plain file of this user's that no run holds: the run that made it was killed.
        struct stat st {};
        constexpr qint64 kMarkMost = 64 * 1024;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_size > kMarkMost ||
            ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        QByteArray text(qsizetype(st.st_size), Qt::Uninitialized);
        const bool read = ::read(fd, text.data(), size_t(text.size())) == st.st_size;
        const QString folder = QString::fromUtf8(text);
        // The stem is a document kind and a GUID: never a path of its own.
        const bool plainStem = !stem.isEmpty() && !stem.startsWith(u'.') && !stem.contains(u'/');
        if (read && plainStem && QDir::isAbsolutePath(folder)) {
            const QFileInfo output(folder + u'/' + stem);
            if (output.isDir() && !output.isSymLink() && QDir(output.filePath()).removeRecursively()) ++removed;
            // The package's temporary files of that run, by the run's own name; those of a package
            // with errors (named alike for every run) once they are a day old, as anywhere else.
            const QDir dir(folder);
            for (const QString& temp : dir.entryList({u'.' + stem + QStringLiteral(".zip.*")}, QDir::Files | QDir::Hidden | QDir::System)) {
                const QByteArray path = QFile::encodeName(dir.filePath(temp));
                struct stat tst {};
                if (!platform::isTemporaryFileName(temp) || ::lstat(path.constData(), &tst) != 0 || !S_ISREG(tst.st_mode) ||
                    tst.st_uid != ::geteuid())
                    continue;
                if (::unlink(path.constData()) == 0) ++removed;
            }
            removed += platform::removeStaleTemporaryFiles(folder);
        }
        ::unlink(mark.constData());
        ::close(fd);
    }
    return removed;
}

void ExportContext::SetPrefixes(bool newSchema) {
    strNsTns = QStringLiteral("tns:");
    strPrefDoc.clear();
    strNsCadEng = newSchema ? QStringLiteral("CadEng4:") : QStringLiteral("CadEng2:");
    strNsDoc = newSchema ? QStringLiteral("DocI5:") : QStringLiteral("DocI3:");
    strNsZone = newSchema ? QStringLiteral("zone4:") : QStringLiteral("Zon2:");
    strNsAdrInp = newSchema ? QStringLiteral("adrInp6:") : QStringLiteral("adrInp2:");
    strNsOfficial = newSchema ? QStringLiteral("Sen5:") : QStringLiteral("Off1:");
    strNsOrg = newSchema ? QStringLiteral("Org4:") : QStringLiteral("Org3:");
    strNsGov = newSchema ? QStringLiteral("Gov5:") : QStringLiteral("Gov3:");
    strNsPerson = newSchema ? QStringLiteral("Person5:") : QStringLiteral("Person1:");
    strSpaPrefix = newSchema ? QStringLiteral("Spa2:") : QStringLiteral("Spa1:");
}
