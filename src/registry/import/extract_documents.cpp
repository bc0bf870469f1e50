// Documents, attached files, the appendix, floor plans and the neighbours' once-only list.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "common/files.h"
#include "common/project_state.h"
#include "model/buildings/level.h"
#include "model/records/record_lists.h"
#include "model/neighbours/smegnik.h"
#include "registry/import/extract_readers.h"
#include "registry/import/import_names.h"

namespace tavXML {

namespace {

bool DocumentsFilled(const QString& text) {
    const QString t = text.trimmed();
    return !t.isEmpty() && t != QStringLiteral("-");
}

// The name of an applied file as a path below the imported file's folder, "\" taken as a folder
// separator; empty when it may not be followed there (a "..", an absolute path, a drive).
QString DocumentsSafeRelative(const QString& name) {
    QString rel = name;
    rel.replace(QChar(u'\\'), QChar(u'/'));
    if (rel.startsWith(QChar(u'/'))) return {};
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(rel).hasMatch()) return {};
    const QStringList parts = rel.split(QChar(u'/'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return {};
    for (const QString& p : parts)
        if (p == QStringLiteral("..") || p.contains(QChar(0))) return {};
    return parts.join(QChar(u'/'));
}

// The name in folder under which source lies: an equal file of the wanted name or of a free
// variant ("scan_1.pdf") is reused, else source is copied to the first free one. Empty on failure.
QString DocumentsPlaceFile(const QString& source, const QString& folder, const QString& fileName) {
    const QFileInfo fi(fileName);
    const QString base = fi.completeBaseName();
    const QString suffix = fi.suffix().isEmpty() ? QString() : QStringLiteral(".") + fi.suffix();
    for (int n = 0; n < 10000; ++n) {
        const QString candidate = n == 0 ? fileName : base + QStringLiteral("_") + QString::number(n) + suffix;
        const QString target = folder + QStringLiteral("/") + candidate;
        const QFileInfo ti(target);
        if (ti.exists() || ti.isSymLink()) {
            if (ti.isFile() && !ti.isSymLink() && tavZIP::SameContents(source, target)) return candidate;
            continue;
        }
        // Only a regular file is taken: a FIFO or a device named as a document holds nothing.
        return tavZIP::CopyFile(source, target, false) ? candidate : QString();
    }
    return {};
}

XmlNode DocumentsAppliedElement(ImportContext& context, const XmlNode& element, const QString& name, int index,
                                bool byName) {
    if (!byName) return element;
    if (index <= 1) return ExtractNode(element, context.strNsDocument + name);
    const QList<XmlNode> children = element.childElements();
    return index <= children.size() ? children.at(index - 1) : XmlNode();
}

}  // namespace

DocumentPtr ReadDocument(ImportContext& context, const XmlNode& element) {
    if (element.isNull()) return nullptr;
    auto doc = std::make_shared<tavDocument>();
    const QString& d = context.strNsDocument;
    auto text = [&](const QString& name) { return ExtractText(element, d + name); };
    doc->strCode = text(StripUnderscore(context, QStringLiteral("Code_Document")));
    doc->strName = text(QStringLiteral("Name"));
    doc->strSeries = text(QStringLiteral("Series"));
    doc->strNumber = text(QStringLiteral("Number"));
    doc->Date1 = ExtractDate(text(QStringLiteral("Date")));
    doc->strIssueOrgan = text(QStringLiteral("IssueOrgan"));
    doc->strNumberReg = text(QStringLiteral("NumberReg"));
    if (!DocumentsFilled(doc->strNumber)) doc->strNumber = doc->strNumberReg;
    doc->dateReg = ExtractDate(text(QStringLiteral("DateReg")));
    const XmlNode duration = ExtractNode(element, QStringLiteral("Duration"));
    if (!duration.isNull()) {
        doc->dateStarted = ExtractDate(ExtractText(duration, QStringLiteral("Started")));
        doc->dateStopped = ExtractDate(ExtractText(duration, QStringLiteral("Stopped")));
    }
    doc->strSourcePublication = text(QStringLiteral("Register"));
    doc->strDesc = text(QStringLiteral("Desc"));
    doc->strIssueOrgan_Code = text(QStringLiteral("IssueOrgan_Code"));
    const XmlNode map = ExtractNode(element, QStringLiteral("AdditionalMap"));
    if (!map.isNull()) {
        doc->strScale = ExtractText(map, d + QStringLiteral("Scale"));
        doc->strForm = ExtractText(map, d + QStringLiteral("Form"));
        doc->DateCreate = ExtractDate(ExtractText(map, d + QStringLiteral("DateMap")));
        doc->dateUpdate = ExtractDate(ExtractText(map, d + QStringLiteral("DateUpdate")));
    }
    ReadAppliedFile(context, element, doc, QStringLiteral("AppliedFile"), 1, true);
    return doc;
}

bool ReadAppliedFile(ImportContext& context, const XmlNode& element, DocumentPtr& document, const QString& name,
                     int index, bool byName) {
    const QString project = Servis::project().strInitDir;
    if (project.isEmpty()) return false;
    const XmlNode applied = DocumentsAppliedElement(context, element, name, index, byName);
    if (applied.isNull()) return false;
    const QString fileName = applied.attribute(QStringLiteral("Name"));
    if (context.strImportPath.isEmpty() || fileName.isEmpty()) return false;
    const QString relative = DocumentsSafeRelative(fileName);
    if (relative.isEmpty()) return false;
    const QString folder = QFileInfo(context.strImportPath).absolutePath();
    const QString source = folder + QStringLiteral("/") + relative;
    // The file must be a regular file that lies below the XML's folder once every link is followed.
    const QFileInfo si(source);
    if (si.isSymLink() || !si.isFile()) return false;
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalSource = si.canonicalFilePath();
    if (canonicalFolder.isEmpty() || !canonicalSource.startsWith(canonicalFolder + QStringLiteral("/")))
        return false;
    const QString app = QFileInfo(project).absolutePath() + QStringLiteral("/App");
    if (!QDir().mkpath(app)) return false;
    const QString placed = DocumentsPlaceFile(canonicalSource, app, si.fileName());
    if (placed.isEmpty()) return false;
    if (!document) document = std::make_shared<tavDocument>();
    document->strImage = QStringLiteral("\\App\\") + placed;
    return true;
}

void ReadAppendix(ImportContext& context, const XmlNode& element) {
    if (Servis::project().strInitDir.isEmpty()) return;
    const XmlNode appendix = ExtractNode(element, QStringLiteral("Appendix"));
    if (appendix.isNull()) return;
    Servis::DocumentList docs = Servis::GetDocumentsColl(1);
    for (const XmlNode& entry : appendix.childElements()) {
        DocumentPtr record = std::make_shared<tavDocument>();
        if (!ReadAppliedFile(context, entry, record, QStringLiteral("AppliedFile"), 1, true)) continue;
        record->strName = ExtractText(entry, QStringLiteral("NameAppendix"));
        record->blnToIsh = false;
        bool found = false;
        for (const DocumentPtr& d : docs) {
            if (d->strName != record->strName) continue;
            found = true;
            if (d->strImage.isEmpty()) {
                d->strImage = record->strImage;
                d->strListov = QStringLiteral("1");
            }
            break;
        }
        if (!found) docs.Add(record);
        Servis::project().strDocuments = Servis::DocumentsToString(docs);
    }
}

QString GetAppliedFileImage(ImportContext& context, const XmlNode& parent, const QString& name, QString& path,
                            bool select, int index) {
    XmlNode element = parent;
    QString wanted = name;
    if (select) {
        element = ExtractNode(parent, name);
        wanted = QStringLiteral("AppliedFile");
    }
    if (element.isNull()) return {};
    const bool byName = Servis::project().bytProjectType == 0 || context.blnNewDocumentSchema;
    DocumentPtr record = std::make_shared<tavDocument>();
    if (!ReadAppliedFile(context, element, record, wanted, index, byName)) return {};
    path = record->strImage;
    return record->strImage;
}

QString ReadPlans(ImportContext& context, const XmlNode& element) {
    const XmlNode plans = ExtractNode(element, QStringLiteral("Plans"));
    if (plans.isNull()) return {};
    LevelList levels;
    const QList<XmlNode> children = plans.childElements();
    for (int i = 1; i <= children.size(); ++i) {
        DocumentPtr record = std::make_shared<tavDocument>();
        if (!ReadAppliedFile(context, plans, record, QStringLiteral("Plan"), i, true)) continue;
        const XmlNode plan = children.at(i - 1);
        auto level = std::make_shared<tavLevel>();
        level->strPlans = record->strImage + QStringLiteral("\t") + plan.attribute(QStringLiteral("Scale"));
        level->strNumber = plan.attribute(QStringLiteral("Number"));
        level->strType = plan.attribute(QStringLiteral("Type"));
        levels.Add(level);
    }
    return levels.isEmpty() ? QString() : Servis::CollToStringCR(levels);
}

bool AddSmegnikUnique(ImportContext& context, const SmegnikPtr& neighbour) {
    auto& list = Servis::project().collSmegniki;
    auto key = [](const tavSmegnik& s) { return QStringList{s.KN, s.Name, s.VidPrava, s.AdresUch}; };
    if (context.lngSmegnikIndexed != list.Count()) {
        context.setSmegnikKeys.clear();
        for (const auto& s : list) context.setSmegnikKeys.insert(key(*s));
    }
    const QStringList k = key(*neighbour);
    const bool present = context.setSmegnikKeys.count(k) != 0;
    if (!present) {
        list.Add(neighbour);
        context.setSmegnikKeys.insert(k);
    }
    context.lngSmegnikIndexed = list.Count();
    return !present;
}

}  // namespace tavXML
