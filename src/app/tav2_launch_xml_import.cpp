// The registry XML files of the import command (TAV2::ImportKoor): each file's kind is detected;
// files of no registry kind and the settings file are refused with a note; before the first
// registry file of a batch the import options are shown once, and their acceptance holds for the
// batch, which is one undo step ("Импорт из XML"). The file then goes to the dispatcher. A file that
// could not be read is named with the reason; the streaming reader of the plan of territory gives the
// line and the element that failed ("Файл <name>, строка <n>: …").

#include <QFileInfo>

#include "app/tav2.h"
#include "common/project_state.h"
#include "exchange/import_command.h"
#include "model/neighbours/smegnik.h"
#include "model/polygon/polygon.h"
#include "model/records/ish_punkt.h"
#include "registry/import/import_dispatcher.h"
#include "registry/import/kind_detection.h"
#include "settings/setting_file.h"
#include "view/registry/frm_import_xml.h"

namespace {

// Undo scope of the contours and the neighbours, and the kind "Импорт из XML".
constexpr quint8 kXmlImportUndoScope = 8;
constexpr quint8 kXmlImportUndoKind = 32;

// What a registry reader adds to the project or puts in place of what was there: the contours and
// neighbours (each by its object), the point pool, the initial points and the documents. Two
// marks that differ tell a file that took something from one that took nothing.
struct XmlImportMark {
    QList<const void*> contours, neighbours;
    qsizetype points = 0, initialPoints = 0;
    QString documents;

    static XmlImportMark Of(const Servis::Project& p) {
        XmlImportMark m;
        for (const auto& c : p.collPolygons) m.contours.append(c.get());
        for (const auto& n : p.collSmegniki) m.neighbours.append(n.get());
        m.points = p.PolAll ? p.PolAll->objTochki->Count() : 0;
        m.initialPoints = p.objIshPunkty ? p.objIshPunkty->collIshPunkty.Count() : 0;
        m.documents = p.strDocuments;
        return m;
    }
    bool operator==(const XmlImportMark&) const = default;
};

}  // namespace

Exchange::XmlFileOutcome TAV2::ImportXMLFile(const QString& path, Exchange::XmlBatch& batch) {
    Exchange::XmlFileOutcome outcome;
    platform::XmlDocument dom;
    bool loaded = false;
    const tavXML::XMLKind found = tavXML::GetXMLKind(path, dom, &loaded);
    // An empty file, and one that is no XML document, say so; a document whose objects the
    // program cannot read yet is named with the unsupported ones rather than "imported" with
    // nothing taken from it.
    if (found.kind == 0 && loaded && !dom.errorText().isEmpty()) {
        const QString name = QFileInfo(path).fileName();
        outcome.note = QFileInfo(path).size() == 0 || dom.errorText() == QStringLiteral("Документ XML пуст")
                           ? QStringLiteral("Файл ") + name + QStringLiteral(" пуст")
                           : QStringLiteral("Файл ") + name + QStringLiteral(" не является документом XML: ") + dom.errorText();
        return outcome;
    }
    if (found.kind < 2 || !tavXML::IsImportReaderBuilt(found.kind)) {
        outcome.unsupported = true;
        return outcome;
    }
    if (batch.first) batch.confirmed = frmImportXML::ShowImportXML(this);
    if (!batch.confirmed) {
        batch.first = false;
        return outcome;
    }
    if (batch.first) AddUndo(kXmlImportUndoScope, kXmlImportUndoKind);
    batch.first = false;
    const QString name = QFileInfo(path).fileName();
    const XmlImportMark before = XmlImportMark::Of(Servis::project());
    const tavXML::ImportResult r = tavXML::ImportRegistryXML(dom, loaded, found, path, false);
    outcome.taken = r.read && !(XmlImportMark::Of(Servis::project()) == before);
    if (!r.read) {
        const bool atLine = r.error.startsWith(QStringLiteral("строка "));
        outcome.note = QStringLiteral("Файл ") + name + (atLine ? QStringLiteral(", ") : QStringLiteral(" не удалось прочитать: ")) +
                       r.error;
        return outcome;
    }
    SetModified(true);
    if (r.skipped > 0)
        outcome.note = QStringLiteral("Файл ") + name + QStringLiteral(": пропущено объектов с ошибками: ") + QString::number(r.skipped);
    return outcome;
}
