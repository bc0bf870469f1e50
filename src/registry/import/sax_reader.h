#pragma once
// The streaming reader of the newer cadastral plan of territory (root
// "extract_cadastral_plan_territory"): one pass of libxml2's SAX2 parser over the file, never
// holding the document, with tavSaxContentHandler collecting the contours; they and the extract's
// source document reach the project only after the whole file has parsed and been read.
//
// Where the calling thread may run on a second processor, libxml2 parses on a thread of its own
// while the calling thread runs the handler and makes every model object; bound to one processor,
// the calling thread does both. A large plan is parsed in two pieces, each with a parser of its
// own: the second by the calling thread while it has nothing to handle, then by the parsing
// thread once the first is done. Errors and results are the same every way.
//
// The parser loads no DTD, fetches nothing, substitutes no entity and keeps libxml2's limits on
// huge input; a document type declaration is refused. A file that does not parse, or a value that
// does not convert, ends the parse: AppError "строка N: <description>" (the description names the
// element and its text), and the project is left as it was.

#include <QByteArray>
#include <QString>

#include "registry/import/import_dispatcher.h"

namespace tavSAX {

// Reads the plan at path into the project; raises AppError as above. Returns the number of
// objects passed over (a point without its place, a ring without a point or closed on two
// distinct points).
qint32 Import(const QString& path);
// The same from bytes in memory.
qint32 ImportBytes(const QByteArray& bytes);

// Whether the plan of territory goes to the streaming reader: option "ImportXMLsax" of section
// "ImportXML" (default "1") is not "0".
bool IsChosen();
// Import as the dispatcher reports it: read, or the error.
tavXML::ImportResult ImportResultFor(const QString& path);

namespace detail {
// Inputs of at least this many bytes (16 MB) are parsed in two pieces where a second processor is
// free; the tests set less.
void SetSplitMinimum(qint64 bytes);
// Whether the last parse ran in two pieces whose parses met.
bool LastParseSplit();
}  // namespace detail

}  // namespace tavSAX
