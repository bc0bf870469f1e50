#pragma once
// The one entry through which a registry XML file of a known kind is read into the open project,
// and its header-only mode, in which the file only gives the document record that describes it.
//
// Every call sets up a fresh import context (kind, path, root, options, namespace prefixes) and
// hands it to exactly one reader. A file that does not parse is not read at all and the result
// says why; readers skip the objects whose reading fails and the result counts them.
//
// Readers present: the parcel extracts (kinds 2, 4, 5, 8, 10, each followed by its embedded
// rights), the rights extract (kind 13), the older realty extracts (6, 7, 11, 12) and cadastral
// plans of territory (3, 9), the newer extracts (34 to 37; 33 through the streaming reader, or
// through the document while "ImportXMLsax" is "0"), the program's own documents read back (14 to
// 17, 38) and the registry's zone description (39), and the header-only mode of every kind.

#include <QString>
#include <QtGlobal>

#include "model/records/document.h"
#include "platform/xml.h"
#include "registry/import/import_context.h"
#include "registry/import/kind_detection.h"

namespace tavXML {

struct ImportResult {
    bool read = false;        // the file parsed and its reader ran (or header-only ran)
    QString error;            // why the file could not be read ("<reason>, line N"); empty when read
    qint32 skipped = 0;       // objects skipped because reading them failed
    DocumentPtr document;     // header-only: the file's own document record, or null
};

// Whether the program reads the objects of files of this kind (the readers of the other kinds come
// later; header-only mode serves every kind).
bool IsImportReaderBuilt(quint8 kind);

// The document code of the header-only record of a kind.
QString HeaderDocumentCode(quint8 kind);

// dom: the document as detection loaded it, or an empty one (then the file is loaded here).
// found: what detection gave (kind and root). In header-only mode the project is not touched and
// kinds 14 and 16 give no record.
// A document whose tree and objects would not fit beside the project is not loaded: error holds
// kTooLarge's refusal with both sizes.
ImportResult ImportRegistryXML(platform::XmlDocument& dom, bool domLoaded, const XMLKind& found, const QString& path,
                               bool headerOnly);
// The start of the refusal of a registry document too large for the memory left (it reads on: «…
// около N МБ памяти, а программе сейчас доступно M МБ»).
inline const QString kTooLarge = QStringLiteral("документ слишком велик для импорта: его объекты заняли бы");

}  // namespace tavXML
