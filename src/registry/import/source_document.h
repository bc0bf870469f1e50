#pragma once
// The extract itself as a source document: its kind code, number, date, issuing body and
// official read from whichever header layout the document has, registered in the project's
// source documents at most once; and the list of an older extract's cadastral engineers.
//
// A document names itself by its number. An extract without a number is still a document when
// its date is less than 20 calendar years back; two such extracts are the same document only when
// code, date and issuing body agree too.

#include <QDate>
#include <QString>

#include "model/records/document.h"
#include "platform/xml.h"
#include "registry/import/import_context.h"

namespace tavXML {

// The header as a document: null when it names no document (no number, and a date 20 or more
// years back or none) or when the project's source documents already hold it. Unless headerOnly,
// the document is appended to the project's source documents.
DocumentPtr ReadSourceDocument(const platform::XmlDocument& dom, const ImportContext& context, const QString& code,
                               bool headerOnly);

// One line per cadastral engineer of <root>/Contractors ("Фамилия Имя Отчество. номер аттестата",
// and ". " with the organisation's name when there is one), joined by CR LF.
QString ReadContractors(const platform::XmlDocument& dom, const ImportContext& context);

// A date of a registry document: "yyyy-MM-dd" (a time and zone after it dropped) or a stored date
// text; the null date otherwise.
QDate XmlTextToDate(const QString& text);

}  // namespace tavXML

namespace tavImportEGRN {

// The header of a newer extract (<root>/details_statement): organ, date and registration number,
// the official's name and position after the organ; then AddExtractDocument.
DocumentPtr GetDetailsStatement(const platform::XmlDocument& dom, const tavXML::ImportContext& context,
                                const QString& code, bool headerOnly);
// The extract document from its parts, under the rules of ReadSourceDocument.
DocumentPtr AddExtractDocument(const QString& code, const QString& organ, const QDate& date, const QString& number,
                               bool headerOnly);

}  // namespace tavImportEGRN
