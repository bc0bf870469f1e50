// The registry XML files of the import command (TAV2::ImportKoor): each file's kind is detected;
// files of no registry kind and the settings file are refused with a note; before the first
// registry file of a batch the import options are shown once, and their acceptance holds for the
// batch, which is one undo step ("Импорт из XML"). The file then goes to the dispatcher. A file that
// could not be read is named with the reason; the streaming reader of the plan of territory gives the
// line and the element that failed ("Файл <name>, строка <n>: …").
//
// Both the detection of a file's kind (which parses it) and its reading show their progress with
// "Стоп" (XmlReadProgress). A read stopped there ends the command: the project, its modified flag
// and the undo stacks are put back as they stood before the batch's first registry file. So does a
// read that runs out of memory, before the command says so once.

#include <QFileInfo>
#include <functional>

#include "app/tav2.h"
#include "app/xml_read_progress.h"
#include "common/current_error.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "exchange/import_command.h"
#include "model/land_use/land_use.h"
#include "model/neighbours/smegnik.h"
#include "model/polygon/polygon.h"
#include "model/records/ish_punkt.h"
#include "platform/chosen_file.h"
#include "platform/xml.h"
#include "project/undo.h"
#include "registry/import/egrn_readers.h"
#include "registry/import/import_dispatcher.h"
#include "registry/import/kind_detection.h"
#include "settings/setting_file.h"
#include "view/registry/frm_import_xml.h"

namespace {

// Undo scope of the contours and the neighbours, and the kind "Импорт из XML".
constexpr quint8 kXmlImportUndoScope = 8;
constexpr quint8 kXmlImportUndoKind = 32;

// The project as it stood before a batch's first registry file: its fields, and copies of what the
// readers change in place: the contours and the neighbours (the batch's undo step, shared with the
// undo stack), the single real-estate complex contour, the initial points and the land use.
struct KeptProject {
    Servis::Project fields = Servis::project();
    std::shared_ptr<tavUndo> copies = Undo::UndoSnapshot(kXmlImportUndoScope);
    std::shared_ptr<tavPolygon> complexContour;
    QString initialPoints;
    std::shared_ptr<tavLandUse> landUse;
    Undo::UndoStacks stacks;

    explicit KeptProject(const Undo::UndoStacks& now) : stacks(now) {
        const Servis::Project& pr = Servis::project();
        tavUndo enk;
        enk.SetPolENK(pr.PolENK);
        complexContour = enk.PolENK();
        if (pr.objIshPunkty) initialPoints = pr.objIshPunkty->Save();
        if (pr.objLandUse) landUse = pr.objLandUse->Clone();
    }
};

void TakeBack(Exchange::XmlBatch& batch) {
    if (batch.takeBack) batch.takeBack();
    batch.takeBack = nullptr;
}

// What a read that the user stopped answers.
Exchange::XmlFileOutcome StoppedRead(Exchange::XmlBatch& batch) {
    TakeBack(batch);
    Exchange::XmlFileOutcome outcome;
    outcome.stopped = true;
    return outcome;
}

// Runs a read with its progress and "Стоп" (true: stopped). Memory run out in it takes the batch's
// registry files back before the error goes on to the command, which reports it.
bool RunRead(MapView::MapPole& pole, Exchange::XmlBatch& batch, const std::function<void()>& read) {
    constexpr int kOutOfMemory = 7;
    try {
        return XmlReadProgress::Run(pole, read);
    } catch (...) {
        if (Servis::CurrentError().number() == kOutOfMemory) TakeBack(batch);
        throw;
    }
}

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
    tavXML::XMLKind found;
    const qint64 size = QFileInfo(path).size();
    if (RunRead(*pole, batch, [&] {
            XmlReadProgress::Step(0, size);
            found = tavXML::GetXMLKind(path, dom, &loaded);
            XmlReadProgress::Step(size, size);
        }))
        return StoppedRead(batch);
    // An empty file, and one that is no XML document, say so; a document whose objects the
    // program cannot read yet is named with the unsupported ones rather than "imported" with
    // nothing taken from it.
    if (found.kind == 0 && loaded && !dom.errorText().isEmpty()) {
        const QString name = QFileInfo(path).fileName();
        // A device, a FIFO or a folder is named as what it is, as the other readers name it.
        if (const QFileInfo info(path); info.exists() && !info.isFile()) {
            outcome.note = QStringLiteral("Файл ") + name + QStringLiteral(" не прочитан: ") +
                           platform::ChosenFileText({platform::ChosenFileRefusal::NotAFile}, platform::kXmlFileMost, path);
            return outcome;
        }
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
    if (batch.first) {
        auto kept = std::make_shared<KeptProject>(undo_);
        batch.takeBack = [this, kept] {
            Servis::Project& pr = Servis::project();
            const bool otherType = pr.bytProjectType != kept->fields.bytProjectType || pr.bytTipTP != kept->fields.bytTipTP;
            pr = kept->fields;
            pr.PolENK = kept->complexContour;
            if (pr.objIshPunkty) {
                pr.objIshPunkty = std::make_shared<tavIshPunkty>();
                pr.objIshPunkty->Import(kept->initialPoints);
            }
            pr.objLandUse = kept->landUse;
            undo_ = kept->stacks;
            // The contours and the neighbours, with the lists, the extent and the map refreshed.
            Undo::UndoRestore(*kept->copies, UndoRefresh());
            UndoRedo_Update();
            if (otherType && tavImportEGRN::SetProjectTypeHook()) tavImportEGRN::SetProjectTypeHook()();
        };
        Servis::RunCommand([&] { undo_.Push(kept->copies, kXmlImportUndoKind, UndoRefresh()); });
    }
    batch.first = false;
    const QString name = QFileInfo(path).fileName();
    const XmlImportMark before = XmlImportMark::Of(Servis::project());
    tavXML::ImportResult r;
    if (RunRead(*pole, batch, [&] { r = tavXML::ImportRegistryXML(dom, loaded, found, path, false); }))
        return StoppedRead(batch);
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
