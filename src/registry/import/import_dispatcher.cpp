#include "registry/import/import_dispatcher.h"

#include <QFileInfo>

#include "common/error.h"
#include "platform/heap.h"
#include "platform/memory_room.h"
#include "platform/xml_progress.h"
#include "registry/import/egrn_readers.h"
#include "registry/import/extract_readers.h"
#include "registry/import/extract_objects.h"
#include "registry/import/import_names.h"
#include "registry/import/own_readers.h"
#include "registry/import/rights_extract.h"
#include "registry/import/sax_reader.h"
#include "registry/import/source_document.h"
#include "settings/setting_file.h"

namespace tavXML {

QString HeaderDocumentCode(quint8 kind) {
    switch (kind) {
    case 2: case 4: case 8: return QStringLiteral("558214010000");
    case 3: case 9: return QStringLiteral("558217000000");
    case 5: case 10: return QStringLiteral("558213010000");
    case 6: case 11: return QStringLiteral("558214000000");
    case 7: case 12: return QStringLiteral("558213000000");
    case 13: case 15: return QStringLiteral("558502029900");
    case 33: return QStringLiteral("558217000000");
    case 34: return QStringLiteral("558214010000");
    case 35: return QStringLiteral("558214020000");
    case 36: return QStringLiteral("558213020000");
    case 37: case 39: return QStringLiteral("558214030000");
    case 38: return QStringLiteral("558219000000");
    default: return QStringLiteral("558213000000");
    }
}

void ImportStep() {
    if (!platform::xmlProgressStep(0, 0)) throw platform::xmlStoppedError();
}

bool IsImportReaderBuilt(quint8 kind) {
    if (kind == 3 || kind == 6 || kind == 7 || kind == 9 || kind == 11 || kind == 12) return true;
    if (kind >= 34 && kind <= 37) return true;
    // The newer plan of territory: the streaming reader, or the DOM while "ImportXMLsax" is "0".
    if (kind == 33) return true;
    if ((kind >= 14 && kind <= 17) || kind == 38 || kind == 39) return true;  // own documents, zone description
    return kind == 13 || kind == 2 || kind == 4 || kind == 5 || kind == 8 || kind == 10;
}

ImportResult ImportRegistryXML(platform::XmlDocument& dom, bool domLoaded, const XMLKind& found, const QString& path,
                               bool headerOnly) {
    // The streaming reader never loads the document.
    if (!headerOnly && found.kind == 33 && !domLoaded && tavSAX::IsChosen()) return tavSAX::ImportResultFor(path);
    ImportResult result;
    // The document's tree takes about nine times the file's bytes, the model read from it four: a
    // document that would not fit beside the project is refused before it is loaded.
    const qint64 held = headerOnly ? 0 : QFileInfo(path).size() * (domLoaded ? 4 : 13);
    result.error = platform::MemoryShortfall(kTooLarge, held, platform::MemoryRoom());
    if (!result.error.isEmpty()) return result;
    const platform::HeapReserve heap{std::size_t(held)};
    if (!domLoaded) dom.load(path);
    ImportStep();
    ImportContext context;
    context.bytImportKind = found.kind;
    context.strImportPath = path;
    context.strRootName = found.root;
    if (!dom.hasChildNodes()) {
        // Detection saw the first elements, the file as a whole does not parse: nothing of it is read.
        result.error = dom.errorText();
        if (result.error.isEmpty()) result.error = QStringLiteral("файл не является документом XML");
        return result;
    }
    FindNamespacePrefixes(dom, context);
    const QString section = QStringLiteral("ImportXML");
    bool ok = false;
    const int uch = GetSettingXML(section, QStringLiteral("ImportUchType"), QStringLiteral("0")).trimmed().toInt(&ok);
    context.bytImportUchType = ok && uch >= 0 && uch <= 255 ? quint8(uch) : 0;
    context.blnImportVirtualKonturs = GetSettingXML(section, QStringLiteral("ImportVirtualKonturs"), QStringLiteral("0")).trimmed() == QStringLiteral("1");
    try {
        context.blnRightsInExtract = found.kind != 13 &&
            !dom.selectSingleNode(found.root + QStringLiteral("/ReestrExtract/ExtractObjectRight")).isNull();
    } catch (const AppError&) {
    }
    if (headerOnly) {
        const quint8 k = found.kind;
        // The zone extract spells its names as the newer layouts do, as its own import reads it.
        if (k == 8 || k == 9 || k == 10 || k == 39) context.blnNamesWithoutUnderscore = true;
        if (k != 14 && k != 16) {
            const QString code = HeaderDocumentCode(k);
            // The zone extract keeps the older header layout, as its import reads it.
            if (k >= 33 && k != 39) result.document = tavImportEGRN::GetDetailsStatement(dom, context, code, true);
            else result.document = ReadSourceDocument(dom, context, code, true);
        }
        result.read = true;
        return result;
    }
    switch (found.kind) {
    case 2: case 4: case 5: case 8: case 10: {
        const QString number = ImportParcelExtract(dom, context);
        ImportRightsExtract(dom, context, true, number);
        break;
    }
    case 13:
        ImportRightsExtract(dom, context, false, QStringLiteral("-"));
        break;
    case 6: case 7: case 11: case 12:
        ImportRealtyExtract(dom, context);
        break;
    case 3: case 9:
        ImportTerritoryPlan(dom, context);
        break;
    case 33: tavImportEGRN::ImportKPT(dom, context); break;
    case 34: tavImportEGRN::ImportLand(dom, context); break;
    case 35: tavImportEGRN::ImportOKS(dom, context); break;
    case 36: tavImportEGRN::ImportRoom(dom, context); break;
    case 37: tavImportEGRN::ImportZone(dom, context); break;
    case 14: ImportBoundaryPlan(dom, context); break;
    case 15: ImportSchemaParcels(dom, context); break;
    case 16: ImportTechnicalPlan(dom, context); break;
    case 17: ImportMapPlan(dom, context); break;
    case 38: ImportInspectionAct(dom, context); break;
    case 39: ImportKVZone(dom, context); break;
    default:
        // The readers of the other kinds are not in the program yet.
        break;
    }
    // A stop the reader took for a failing object ends the import all the same.
    ImportStep();
    result.read = true;
    result.skipped = context.lngSkippedObjects;
    return result;
}

}  // namespace tavXML
