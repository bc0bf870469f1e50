#pragma once
// The state of one registry XML import. The dispatcher (ImportRegistryXML) makes a fresh context
// for every file and hands it to the one reader it calls, so no reader ever sees the root, the
// flags or the namespace prefixes of another file. Readers set the format flags as they recognise
// the layout and count the objects they had to skip.

#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "common/array2d.h"

class tavPolygon;

namespace tavXML {

// A list of texts as the key of a standard container.
struct TextListHash {
    std::size_t operator()(const QStringList& list) const { return qHashRange(list.cbegin(), list.cend()); }
};

// The indexes below grow with the file (and the project): standard containers, whose growth
// throws where memory runs out.
struct ImportContext {
    // What the file is.
    quint8 bytImportKind = 0;     // document kind (KindByRootName)
    QString strImportPath;        // the file; attached files are resolved against its folder
    QString strRootName;          // the document element's name; readers' absolute paths start here

    // Layout flags, set by the readers as they recognise the layout.
    bool blnVersionedExtract = false;
    bool blnNamesWithoutUnderscore = false;  // "EntitySpatial" for "Entity_Spatial" (StripUnderscore)
    bool blnNewDocumentSchema = false;       // an own document of a newer schema
    bool blnOwnDocument = false;             // one of the program's own documents read back
    bool blnBuildingDocument = false;        // an own building document (technical plan, inspection act)
    bool blnZoneExtract = false;
    bool blnRightsInExtract = false;         // not kind 13 and the root holds ReestrExtract/ExtractObjectRight

    // Options of section "ImportXML" taken at the start of the import.
    quint8 bytImportUchType = 0;             // "ImportUchType": the kind of imported parcels
    bool blnImportVirtualKonturs = false;    // "ImportVirtualKonturs"
    bool blnImportXMLtempory = true;         // "ImportXMLtempory"
    bool blnImportXMLVisibleOnly = false;    // "ImportXMLVisibleOnly"
    bool blnImportDoubleKN = true;           // "ImportXMLdoubleKN"
    bool blnImportReplace = false;           // "ImportXMLReplace"
    QString strImportKvartal;                // the block of the plan of territory being read

    // Prefixes (with their colon) under which the document element declares the registry's
    // common namespaces; empty when it declares none (FindNamespacePrefixes).
    QString strNsSpatial;
    QString strNsAddress;
    QString strNsDocument;
    QString strNsCertification;
    QString strNsSupplementary;
    QString strNsParametersOKS;
    QString strNsAssignationFlat;

    // Objects a reader skipped because reading them failed; the import command names the count.
    qint32 lngSkippedObjects = 0;

    // The fixing dictionary of the spatial readers, loaded at its first use in this import.
    Array2D arrZacrep;
    bool blnZacrepLoaded = false;
    // The neighbours' compared fields (number, name, right, address) as AddSmegnikUnique last saw
    // them, and the count of neighbours then; -1: not built.
    std::unordered_set<QStringList, TextListHash> setSmegnikKeys;
    qsizetype lngSmegnikIndexed = -1;
    // For a contour name and counter start: the counter after the last one a clash of this import
    // used (UniqueImportName), so that the names "1", "1_1", "1_2" ... are not tried again.
    std::unordered_map<QString, qint32> hashNameNext;

    // ---- newer extracts (egrn_*.cpp)
    // The project's contours by point count, area to 3 decimals and least X and Y, for the
    // duplicate test of holes: built at the first test, then kept up as the readers add contours.
    std::unordered_multimap<QString, std::weak_ptr<tavPolygon>> hashContourShapes;
    bool blnContourShapesIndexed = false;
};

// One object of the file turned into the project's (or one point of its contours): the long
// read's progress shows and, once the user stopped the read, the stop error
// (platform::xmlStoppedError) is raised. A reader that passes over an object whose reading failed
// passes over the rest the same way, each at its first step; the dispatcher raises the error when
// the reader returns.
void ImportStep();

// Whether the document being read describes a building: a building extract (kinds 6, 7, 11, 12)
// or an own building document read back.
bool IsImportOKS(const ImportContext& context);

}  // namespace tavXML
