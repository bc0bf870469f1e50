#pragma once
// Validation of XML files against the registry's schemas in the XSD trees (settings/xsd_files.h), with
// libxml2's schema validator. Schema includes and imports are read only from inside the XSD tree.
// A compiled schema is kept for the run and compiled again only when one of its files changed.

#include <QString>

namespace tavXSD {

// The outcome of one validation: valid, or libxml2's error number and "строка N: message" of
// the first error.
struct SchemaVerdict {
    bool valid = false;
    int code = 0;
    QString reason;
};

// Validates the file against the schema at schemaPath (relative to the XSD folder). Raises
// AppError 53 when the schema file is missing and 5 when it does not compile; a file that
// cannot be read or is not well-formed is invalid.
SchemaVerdict ValidateFile(const QString& xmlPath, const QString& schemaPath);

// The schema (relative to the XSD folder) that a written document is checked against, by the
// current project type, kind of works and schema versions; empty when there is none.
QString WrittenDocumentSchema(const QString& xmlPath, bool schemeOfParcels);

// Validates a document just written: the status panel tells the result; a nonconforming file
// shows the first error; a missing file shows "XML-файл не сформирован". Raises as
// ValidateFile does when the schema is missing or broken.
bool ValidateXML(const QString& path, const QString& unused = QString(), bool schemeOfParcels = false);

// One report line on a file of any origin, its schema chosen by its root element and its
// attribute Version. Never raises.
QString CheckXMLFile(const QString& path);

// The file name (after the last "/" or "\") starts with a registry package prefix.
bool IsPackageName(const QString& path);
// Case-insensitive prefix test.
bool StartsWithText(const QString& text, const QString& prefix);

}  // namespace tavXSD
