#pragma once
// Validation of XML files against the registry's schemas in the XSD trees (settings/xsd_files.h), with
// libxml2's schema validator. Schema includes and imports are read only from inside the XSD tree.
// A compiled schema is kept for the run and compiled again only when one of its files changed.

#include <QString>
#include <memory>

#include "platform/xml_save_tap.h"

namespace tavXSD {

// The outcome of one validation: valid, or libxml2's error number and "строка N: message" of
// the first error.
struct SchemaVerdict {
    bool valid = false;
    int code = 0;
    QString reason;
    // The path of the element (or attribute) the first error is about ("/TP/Package/.../Area");
    // empty when the file is not well-formed.
    QString element;
};

// The verdict of a nonconforming file for the engineer: where (the element's path and the
// line), what in Russian words, and libxml2's own text with its number after it.
QString SchemaVerdictText(const SchemaVerdict& verdict);

// Validates the file against the schema at schemaPath (relative to the XSD folder). Raises
// AppError 53 when the schema file is missing and 5 when it does not compile; a file that
// cannot be read or is not well-formed is invalid.
SchemaVerdict ValidateFile(const QString& xmlPath, const QString& schemaPath);

// Finds and compiles the schema at schemaPath (relative to the XSD folder) as ValidateFile
// would, before a document is written: raises 53 when it is missing (also for an empty path: the
// document kind has no schema) and 5 when it does not compile.
void RequireSchema(const QString& schemaPath);

// The schema (relative to the XSD folder) that a written document is checked against, by the
// current project type, kind of works and schema versions; empty when there is none.
QString WrittenDocumentSchema(const QString& xmlPath, bool schemeOfParcels);

// Validates a document just written: the status panel tells the result; a nonconforming file
// shows the first error; a missing file shows "XML-файл не сформирован". Raises as
// ValidateFile does when the schema is missing or broken.
bool ValidateXML(const QString& path, const QString& unused = QString(), bool schemeOfParcels = false);

// The schema check of a document while a save writes it: the save hands its bytes (those that
// reach the file, XmlSaveOptions::tap) through a bounded queue to a worker thread that reads them
// as ValidateFile's stream check reads the file, so that writing and checking overlap. The schema
// is the one ValidateXML would choose for path, compiled on the saving thread at the first bytes;
// the worker shares it read-only (libxml2 keeps a compiled schema unchanged while it validates;
// each thread has its own validation context). A process bound to one processor gets no worker:
// the finished file is checked. Destroying the check stops and joins the worker.
class WrittenDocumentCheck : public platform::XmlSaveTap {
public:
    WrittenDocumentCheck(const QString& path, bool schemeOfParcels);
    ~WrittenDocumentCheck() override;
    WrittenDocumentCheck(const WrittenDocumentCheck&) = delete;
    WrittenDocumentCheck& operator=(const WrittenDocumentCheck&) = delete;

    void written(const char* data, qsizetype length) override;
    void finished() override;
    // Stops the worker; what it saw no longer counts.
    void cancel();
    // Waits for the worker: true only when a whole save went through it, the file at the path is
    // those bytes, its schema is schemaPath and it conforms without an error or warning.
    bool Conforms(const QString& schemaPath);

    struct Worker;

private:
    QString path_;
    bool schemeOfParcels_;
    bool started_ = false;
    std::unique_ptr<Worker> worker_;
};

// ValidateXML for a file whose save went through check: a document the check found conforming
// is not read again; anything else is checked as ValidateXML checks it (the same verdict,
// messages and lines).
bool ValidateXML(const QString& path, WrittenDocumentCheck& check, bool schemeOfParcels);

// One report line on a file of any origin, its schema chosen by its root element and its
// attribute Version. Never raises.
QString CheckXMLFile(const QString& path);

// The file name (after the last "/" or "\") starts with a registry package prefix.
bool IsPackageName(const QString& path);
// Case-insensitive prefix test.
bool StartsWithText(const QString& text, const QString& prefix);

}  // namespace tavXSD
