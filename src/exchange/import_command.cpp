#include "exchange/import_command.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>

#include "common/current_error.h"
#include "common/error.h"
#include "common/project_state.h"
#include "common/startup.h"
#include "common/state.h"
#include "common/zip.h"
#include "exchange/argo_zem.h"
#include "exchange/catalogue.h"
#include "exchange/exchange_text.h"
#include "exchange/fod.h"
#include "exchange/geojson.h"
#include "exchange/kml.h"
#include "exchange/vemora_mobile.h"
#include "exchange/mif.h"
#include "model/services/contour_naming.h"
#include "model/polygon/polygon.h"
#include "common/file_bytes.h"
#include "model/held_bytes.h"
#include "platform/heap.h"
#include "platform/memory_room.h"
#include "platform/ui.h"
#include "platform/xml.h"
#include "project/undo.h"

namespace Exchange {

namespace {

// How often the reading of a catalogue looks again at what the process can still take: every so
// many lines, about a megabyte of points.
constexpr qint64 kLinesLookEvery = 4096;
// What the lists of the point pool take for each of its points once the import is in (the pool's
// own list and the list of all points).
constexpr qint64 kPoolListBytes = 48;

const QString kUnsupported = QStringLiteral("Импорт данных файлов не поддерживается: ");

QString NoDataNote(const QString& fileName) { return QStringLiteral("Файл ") + fileName + QStringLiteral(" не содержит данных"); }

// What one file gave, taken into the project only once the file was read whole.
struct ImportFileResult {
    quint8 undoScope = 0;
    quint8 undoKind = 0;
    std::shared_ptr<tavPolygon> points;
    bool ownPoints = false;  // the points are the reader's own: they go to the pool themselves
    QList<std::shared_ptr<tavPolygon>> contours;
    bool testNames = false;  // named by TestName (vector files) rather than as new contours
    bool testNameArr = false;  // with testNames: by TestNameArr (MapInfo names)
    bool oneCounter = false;   // new contours numbered by one counter for the whole file
    QString status;          // the status text once it is in
};

// One run of the command.
class ImportRun {
public:
    ImportRun(ImportState& state, const ImportHooks& hooks) : state_(state), hooks_(hooks) {}
    void Run(bool blnShowDialog);

private:
    void Status(const QString& text) const {
        if (hooks_.SetStatus) hooks_.SetStatus(text);
    }
    void AddNote(const QString& note) {
        notes_ += (notes_.isEmpty() ? QString() : QStringLiteral("; ")) + note;
        unsupportedLast_ = false;
    }
    // Files of kinds not read: one note listing their names.
    void AddUnsupported(const QString& path) {
        const QString name = QFileInfo(path).fileName();
        if (unsupportedLast_) notes_ += QStringLiteral("; ") + name;
        else AddNote(kUnsupported + name);
        unsupportedLast_ = true;
    }
    void ImportFile(const QString& path, const QString& ext);
    void ImportCatalogue(const QString& path, const QString& ext, const QString& fileName);
    void Commit(ImportFileResult& r);
    void Refresh();
    // What the undo step of the scope takes, unless one recorded in this command holds it already.
    qint64 UndoBytes(quint8 scope) const;

    ImportState& state_;
    const ImportHooks& hooks_;
    QString notes_;
    bool unsupportedLast_ = false;
    bool asked_ = false, wanted_ = false, wgsAsked_ = false, wgsRefused_ = false, contourReader_ = false;
    bool taken_ = false;  // some file brought something into the project
    bool otherTaken_ = false;  // a file other than a registry XML one did
    bool stopped_ = false;     // the user stopped the read of an XML file
    QStringList refused_;  // the files that could not be read, in the order met
    QList<quint8> undoScopes_;  // the undo scopes recorded in this command
    qsizetype contoursBefore_ = 0;
    XmlBatch xmlBatch_;
};

// What reading a file takes, per byte of the file, for the readers that read it whole before they
// build anything. GeoJSON and KML: the text or document held and parsed (measured in a release
// build: 18 MB of GeoJSON took 200 MB to parse, 20 MB of KML 66 MB); their contours are counted
// as they are built (the readers look again every few hundred). The others: the parse and what is
// built from it, the decoded text twice its bytes and a point or contour for every few dozen.
qint64 HeldPerFileByte(const QString& ext) {
    if (ext == QStringLiteral("geojson")) return 12;
    if (ext == QStringLiteral("kml")) return 4;
    return 10;  // tv3m, zem: the XML document and the contours; txt, fo3, mif: the text and the points
}

// The cap of the readers that read the file themselves, applied before anything of it is read.
qint64 OwnReadCap(const QString& ext) {
    return ext == QStringLiteral("geojson") ? tavSignature::kReadBytesMost : platform::kXmlFileMost;
}

// The file is read by its own reader, which reads the file itself (nothing is read before it).
bool ReadsItself(const QString& ext) {
    return ext == QStringLiteral("geojson") || ext == QStringLiteral("kml") || ext == QStringLiteral("tv3m") ||
           ext == QStringLiteral("zem");
}

QString TooLarge(const QString& fileName) {
    return QStringLiteral("Файл ") + fileName + QStringLiteral(" слишком велик для импорта: ");
}

qsizetype PoolCount() {
    const auto& pool = Servis::project().PolAll;
    return pool ? pool->objTochki->Count() : 0;
}

// The command is one undo step for each part of the project it changes: a scope recorded already
// in this command, or held in one recorded (6 holds the all-points of 1 and the contours of 5), is
// not recorded again. A snapshot copies the whole project's points, so one a file would make a ZIP
// of thousands of files take the square of their count.
bool Covers(quint8 recorded, quint8 scope) { return recorded == scope || (recorded == 6 && (scope == 1 || scope == 5)); }

qint64 ImportRun::UndoBytes(quint8 scope) const {
    if (!hooks_.AddUndo || !scope) return 0;
    for (const quint8 recorded : undoScopes_)
        if (Covers(recorded, scope)) return 0;
    return Undo::SnapshotBytesOf(scope);
}

void ImportRun::Commit(ImportFileResult& r) {
    const bool brought = (r.points && r.points->objTochki->Count() > 0) || !r.contours.isEmpty();
    taken_ |= brought;
    otherTaken_ |= brought;
    const auto covered = [&](quint8 recorded) { return Covers(recorded, r.undoScope); };
    if (hooks_.AddUndo && r.undoScope && std::none_of(undoScopes_.cbegin(), undoScopes_.cend(), covered)) {
        hooks_.AddUndo(r.undoScope, r.undoKind);
        undoScopes_ << r.undoScope;
    }
    if (r.points && r.points->objTochki->Count() > 0) {
        if (r.ownPoints && hooks_.TakeIntoPolAll) {
            hooks_.TakeIntoPolAll(*r.points);
        } else if (hooks_.AddToPolAll) {
            hooks_.AddToPolAll(*r.points);
        } else {
            auto& pool = Servis::project().PolAll;
            if (!pool) pool = std::make_shared<tavPolygon>();
            if (r.ownPoints && pool->objTochki->isEmpty()) {
                *pool->objTochki = std::move(*r.points->objTochki);  // the list itself, not its million entries again
            } else {
                for (const auto& p : *r.points->objTochki) {
                    QString name;
                    pool->AddObjTochka(r.ownPoints ? p : p->Clone(&name, false));
                }
            }
        }
    }
    auto& coll = Servis::project().collPolygons;
    const qsizetype n = r.contours.size();
    if (n > 0 && r.testNames) {
        if (hooks_.ProgressStart) hooks_.ProgressStart();
        Servis::IndexPolygonsByName();
    }
    qint32 counter = 1;
    for (qsizetype i = 0; i < n; ++i) {
        const auto& c = r.contours.at(i);
        if (r.testNames) {
            if (r.testNameArr) c->TestNameArr();
            else c->TestName();
        } else {
            qint32 j = 1;
            Servis::PrepareNewPolygon(*c, QString(), r.oneCounter ? counter : j);
        }
        coll.Add(c, c->Name);
        if (r.testNames && hooks_.Progress) hooks_.Progress(int((i + 1) * 100 / n));
    }
    if (n > 0 && r.testNames && hooks_.ProgressEnd) hooks_.ProgressEnd();
    if (!r.status.isEmpty()) Status(r.status);
}

// A point catalogue, read a line at a time into its points, which then go to the pool themselves.
void ImportRun::ImportCatalogue(const QString& path, const QString& ext, const QString& fileName) {
    TextFileLines file(path);
    QByteArrayView bytes;
    if (!file.NextBytes(bytes)) {
        AddNote(NoDataNote(fileName));
        return;
    }
    // A point for every line, each with its undo copy when the step is recorded, and a refresh of
    // the list of all points: a catalogue that would not fit beside the project is refused before
    // its first point is made. The estimate is looked at again as the points are made.
    const qint64 points = CountLines(path);
    const qint64 after = UndoBytes(6) + (PoolCount() + points) * kPoolListBytes;
    platform::RefuseWhenShort(TooLarge(fileName) + QStringLiteral("его точки (%1) заняли бы в проекте").arg(points),
                              points * Servis::kPointHeldBytes + after, platform::MemoryRoom());
    platform::MemoryWatch memory(Servis::kImportMemoryShort, after, kLinesLookEvery);
    if (ext == QStringLiteral("top") && !asked_) {
        asked_ = true;
        wanted_ = platform::MsgBox(QStringLiteral("Импортировать файлы описания контуров?"),
                                   platform::vbYesNo + platform::vbQuestion) == platform::vbYes;
    }
    // The points built in one go: a point and its name take about five times the bytes of its line.
    platform::HeapReserve heap(std::size_t(file.Size()) * 5);
    Status(QStringLiteral("Идет импорт координат. Ждите..."));
    // The contour description finds its points by the names as read; without it each point is
    // named by the import-name rule as it is read.
    const bool withContours = wanted_ && path.endsWith(QStringLiteral("top"), Qt::CaseInsensitive);
    KatTopReader reader(fileName, !withContours);
    QString line;
    do {
        memory.Step();
        if (reader.PlainLine(bytes)) continue;
        file.Decode(bytes, line);
        reader.Line(line, file.Number());
    } while (file.NextBytes(bytes));
    memory.Look();
    KatTopData data = reader.Take();
    Status(QStringLiteral("Импорт координат завершен."));
    ImportFileResult r;
    if (withContours) {
        const QString abr = AbrPathOf(path);
        QStringList abrLines;
        if (!abr.isEmpty() && !ReadTextFile(abr, &abrLines).isEmpty()) {
            Status(QStringLiteral("Идет импорт контуров. Ждите..."));
            const AbrData contours = ReadAbr(abrLines, data);
            r.contours = contours.contours;
            r.status = QStringLiteral("Импорт завершен успешно.");
            if (contours.dropped > 0)
                r.status += QStringLiteral(" Отсеяно ") + QString::number(contours.dropped) +
                            QStringLiteral(" некорректных площадных(линейных) объектов");
        }
        data.points->TochkiNameImport();
    }
    r.points = data.points;
    r.ownPoints = true;
    r.undoScope = 6;
    r.undoKind = 17;
    Commit(r);
}

void ImportRun::ImportFile(const QString& path, const QString& ext) {
    const QString fileName = QFileInfo(path).fileName();
    if (ext == QStringLiteral("top") || ext == QStringLiteral("kat")) {
        ImportCatalogue(path, ext, fileName);
        return;
    }
    QStringList lines;
    QString text;
    if (ext == QStringLiteral("xml")) {
        // The registry import counts what the file will take itself, by its kind.
        text = QStringLiteral("xml");
    } else {
        // The readers of vector files read the file themselves, each within its own cap: nothing
        // of it is read here, a file past that cap is refused before its first byte.
        const bool itself = ReadsItself(ext);
        const qint64 size = itself ? ChosenTextSize(path, OwnReadCap(ext)) : QFileInfo(path).size();
        const quint8 scope = ext == QStringLiteral("txt") ? 1 : ext == QStringLiteral("fo3") ? 6 : 5;
        if (size > 0)
            platform::RefuseWhenShort(TooLarge(fileName) + QStringLiteral("его данные заняли бы при чтении"),
                                      size * HeldPerFileByte(ext) + UndoBytes(scope), platform::MemoryRoom());
        if (itself) text = size > 0 ? ext : QString();
        else text = ReadTextFile(path, ext == QStringLiteral("mif") ? &lines : nullptr);
    }
    if (text.isEmpty()) {
        AddNote(NoDataNote(fileName));
        return;
    }
    ImportFileResult r;
    if (ext == QStringLiteral("txt")) {
        r.points = ReadGeoMetr(text, fileName);
        r.ownPoints = true;
        r.undoScope = 1;
        r.undoKind = 18;
    } else if (ext == QStringLiteral("fo3")) {
        tavFOD fod(fileName);
        fod.TextImport(text);
        r.points = fod.PolAll;
        r.contours = fod.polygons;
        r.undoScope = 6;
        r.undoKind = 19;
    } else if (ext == QStringLiteral("xml")) {
        contourReader_ = true;
        const XmlFileOutcome outcome = hooks_.ImportXMLFile ? hooks_.ImportXMLFile(path, xmlBatch_) : XmlFileOutcome{true, {}, false};
        stopped_ = outcome.stopped;
        if (stopped_) return;
        if (outcome.unsupported) AddUnsupported(path);
        else if (!outcome.note.isEmpty()) AddNote(outcome.note);
        taken_ |= outcome.taken;
        return;
    } else if (ext == QStringLiteral("mif")) {
        contourReader_ = true;
        tavMIF mif;
        if (hooks_.ProgressStart) hooks_.ProgressStart();
        mif.Progress = hooks_.Progress;
        struct ProgressEnds {
            const ImportHooks& hooks;
            ~ProgressEnds() {
                if (hooks.ProgressEnd) hooks.ProgressEnd();
            }
        } ends{hooks_};
        mif.TextImport(path, lines);
        if (!mif.Skipped.names.isEmpty()) AddNote(mif.Skipped.Note(fileName));
        r.contours = mif.polygons;
        // Contours named by the MID keep their names where free; the others are numbered on.
        r.testNames = mif.IsMID;
        r.testNameArr = mif.IsMID;
        r.oneCounter = true;
        r.undoScope = 5;
        r.undoKind = 33;
    } else {
        // geojson, kml, tv3m, zem: the vector readers of kinds 0 to 3.
        const int kind = ext == QStringLiteral("geojson") ? 0 : ext == QStringLiteral("kml") ? 1 : ext == QStringLiteral("tv3m") ? 2 : 3;
        contourReader_ = true;
        if (kind <= 1 && !wgsAsked_) {
            wgsAsked_ = true;
            if (!(hooks_.ChooseWGSCoordSystem && hooks_.ChooseWGSCoordSystem())) wgsRefused_ = true;
        }
        if (wgsRefused_) return;
        // Each vector reader answers false with a reason for a file it cannot read.
        QList<std::shared_ptr<tavPolygon>> contours;
        QString error;
        SkippedObjects skipped;
        bool read = false;
        if (kind == 0) {
            tavGeoJson json;
            read = json.Import(path), error = json.Error(), contours = json.collPolygons, skipped = json.Skipped;
        } else if (kind == 1) {
            tavKML kml;
            read = kml.Import(path), error = kml.Error(), contours = kml.collPolygons, skipped = kml.Skipped;
        } else if (kind == 2) {
            tavVemoraMobile mobile;
            read = mobile.Import(path), error = mobile.Error(), contours = mobile.collPolygons;
        } else {
            tavArgoZem zem;
            read = zem.Import(path), error = zem.Error(), contours = zem.collPolygons, skipped = zem.Skipped;
        }
        if (!read) {
            AddNote(QStringLiteral("Файл ") + fileName + QStringLiteral(" не удалось прочитать: ") + error);
            return;
        }
        // Objects left out for their coordinates are named; a file of nothing else says no more.
        if (!skipped.names.isEmpty()) AddNote(skipped.Note(fileName));
        if (contours.isEmpty()) {
            if (!skipped.names.isEmpty()) return;
            AddNote(NoDataNote(fileName));
            return;
        }
        r.contours = contours;
        r.testNames = true;
        r.undoScope = 5;
        r.undoKind = 39;
    }
    Commit(r);
}

void ImportRun::Refresh() {
    if (Servis::project().collPolygons.Count() > contoursBefore_ && hooks_.fgKontur_Update) hooks_.fgKontur_Update();
}

void ImportRun::Run(bool blnShowDialog) {
    QString temp = Servis::startup().TempFolder;
    if (temp.isEmpty()) temp = QDir::tempPath() + u'/';
    const QString folder = temp + Servis::NewGUID();
    struct FolderGoes {
        QString path;
        ~FolderGoes() { QDir(path).removeRecursively(); }
    } goes{folder};
    if (!CmnDlgImpKoor(state_, folder, 0, blnShowDialog)) return;
    const qsizetype pointsBefore = PoolCount();
    contoursBefore_ = Servis::project().collPolygons.Count();
    const QStringList list = state_.collFilesImport;
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        const QString& path = list.at(i);
        state_.strFileImport = path;
        const QString ext = QFileInfo(path).suffix().toLower();
        if (!IsImportExt(ext)) continue;
        Status(QStringLiteral("Импорт файла: ") + path);
        try {
            ImportFile(path, ext);
            if (stopped_) {
                // Said once, in the status line: the files the batch's XML files brought are gone
                // again, the notes on them with them.
                Refresh();
                if (PoolCount() != pointsBefore && hooks_.fgAllZap) hooks_.fgAllZap();
                Status(otherTaken_ ? QStringLiteral("Импорт остановлен: файлы XML не импортированы, файлы других форматов, "
                                                    "прочитанные до них, остались в проекте.")
                                   : QStringLiteral("Импорт остановлен: проект оставлен как был."));
                return;
            }
        } catch (...) {
            const AppError e = Servis::CurrentError();
            // One rule whatever the order: a file that cannot be read adds nothing (its reader
            // commits only a file read whole), is named in the message, and the others are read.
            // Memory run out ends the command, which then takes nothing more.
            constexpr int kOutOfMemory = 7;
            if (e.number() != kOutOfMemory) {
                refused_ << QFileInfo(path).fileName();
                AddNote(e.description());
                continue;
            }
            platform::MsgBox(e.description());
            // The files read before stay, and the lists show them; the status says the import
            // stopped, never that it is done.
            Refresh();
            if (PoolCount() != pointsBefore && hooks_.fgAllZap) hooks_.fgAllZap();
            Status(QStringLiteral("Импорт прерван: файл ") + QFileInfo(path).fileName() + QStringLiteral(" не прочитан."));
            return;
        }
    }
    Refresh();
    // A file that brought contours brought coordinates too.
    if (PoolCount() == pointsBefore && Servis::project().collPolygons.Count() == contoursBefore_ && !contourReader_) {
        // Files refused for an error were named; no word on files without coordinates then.
        if (refused_.isEmpty()) {
            AddNote(QStringLiteral("Выбранные файлы не содержат координат"));
            // A plain text of coordinates is no catalogue of a known program: the free-format import reads it.
            const bool plainText = std::any_of(list.cbegin(), list.cend(), [](const QString& p) {
                const QString ext = QFileInfo(p).suffix().toLower();
                return ext == QStringLiteral("txt") || ext == QStringLiteral("csv") || ext == QStringLiteral("tsv");
            });
            if (plainText)
                notes_ += QStringLiteral(".\r\nКоординаты из текстового файла (TXT, CSV) в произвольном формате загружает команда "
                                         "«Импорт координат из произвольного файла...» (Ctrl+Shift+I).");
        }
    } else {
        if (hooks_.ProjectName && hooks_.SetProjectName && hooks_.ProjectName().isEmpty() &&
            !state_.strFileImport.endsWith(QStringLiteral("xml"), Qt::CaseInsensitive))
            hooks_.SetProjectName(QFileInfo(state_.strFileImport).completeBaseName());
        if (hooks_.fgAllZap) hooks_.fgAllZap();
    }
    if (!refused_.isEmpty() && taken_)
        notes_ += QStringLiteral(".\r\nИз файлов с ошибками ничего не добавлено; остальные файлы импортированы");
    if (!notes_.isEmpty()) platform::MsgBox(notes_);
    // Only an import that brought something is done; refused files alone are not.
    const QString unread = refused_.isEmpty() ? QString()
                           : (refused_.size() == 1 ? QStringLiteral(" файл ") + refused_.first() + QStringLiteral(" не прочитан")
                                                   : QStringLiteral(" не прочитаны файлы ") + refused_.join(QStringLiteral(", ")));
    if (taken_) Status(unread.isEmpty() ? QStringLiteral("Импорт завершен.") : QStringLiteral("Импорт завершен, но") + unread + u'.');
    else Status(unread.isEmpty() ? QStringLiteral("Импорт не выполнен.") : QStringLiteral("Импорт не выполнен:") + unread + u'.');
}

}  // namespace

bool IsImportExt(const QString& ext) {
    static const QStringList known = {QStringLiteral("kat"), QStringLiteral("xml"),     QStringLiteral("top"),
                                      QStringLiteral("fo3"), QStringLiteral("mif"),     QStringLiteral("kml"),
                                      QStringLiteral("geojson"), QStringLiteral("tv3m"), QStringLiteral("zem"),
                                      QStringLiteral("txt")};
    return known.contains(ext, Qt::CaseInsensitive);
}

QStringList ImportFilters(quint8 bytType) {
    // Description and patterns, as the dialog lists them.
    static const QList<QPair<const char*, const char*>> import = {
        {"Поддерживаемые форматы", "*.kat;*.txt;*.top;*.fo3;*.xml;*.mif;*.kml;*.kmz;*.geojson;*.tv3m;*.zem;*.zip"},
        {"Открытый обменный формат", "*.top"},
        {"Формат ЗемПлан", "*.kat"},
        {"Текстовый формат (GeoMetr)", "*.txt"},
        {"Электронный формат обмена данными ФОД-1.1", "*.fo3"},
        {"Кадастровая выписка(паспорт, план территории), ЕГРП", "*.xml"},
        {"MapInfo MIF", "*.mif"},
        {"Google KML", "*.kml"},
        {"Google KMZ", "*.kmz"},
        {"GeoJSON", "*.geojson"},
        {"VemoraMobile", "*.tv3m"},
        {"Чертеж АРГО", "*.zem"},
        {"ZIP-архивы, содержащие файлы вышеуказанных форматов", "*.zip"},
        {"Все файлы", "*.*"},
    };
    static const QList<QPair<const char*, const char*>> xml = {
        {"Поддерживаемые форматы", "*.xml;*.zip"},
        {"XML-файлы межевых, технических планов и т.п.", "*.xml"},
        {"ZIP-архивы, содержащие XML-файлы", "*.zip"},
        {"Все файлы", "*.*"},
    };
    QStringList out;
    for (const auto& [description, patterns] : bytType == 1 ? xml : import) {
        const QString p = QString::fromUtf8(patterns);
        out << QString::fromUtf8(description) + QStringLiteral(" (") + QString(p).replace(u';', u' ') + u')';
    }
    return out;
}

bool CmnDlgImpKoor(ImportState& state, const QString& tempFolder, quint8 bytType, bool blnShowDialog) {
    if (blnShowDialog) {
        state.collFilesImport.clear();
        platform::FileDialogRequest request;
        request.filters = ImportFilters(bytType);
        request.filterIndex = 1;
        request.multiSelect = true;
        if (!state.strFileImport.isEmpty()) request.initialDir = QFileInfo(state.strFileImport).absolutePath();
        const platform::FileDialogResult chosen = platform::ui().openFile(request);
        if (chosen.cancelled()) return false;
        state.strFileImport = chosen.files.first();
        state.collFilesImport = chosen.files;
    }
    QStringList& list = state.collFilesImport;
    const bool anyArchive = std::any_of(list.cbegin(), list.cend(), [](const QString& p) {
        const QString ext = QFileInfo(p).suffix();
        return ext.compare(QStringLiteral("zip"), Qt::CaseInsensitive) == 0 || ext.compare(QStringLiteral("kmz"), Qt::CaseInsensitive) == 0;
    });
    if (anyArchive) list << tavZIP::UnZipFiles(list, tempFolder, false);
    return true;
}

void ImportKoor(ImportState& state, bool blnShowDialog, const ImportHooks& hooks) {
    ImportRun(state, hooks).Run(blnShowDialog);
}

}  // namespace Exchange
