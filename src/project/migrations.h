#pragma once
// The migrations of files saved by older versions, by the version thresholds at which the
// project's lists and kinds changed. Conversions that need the record classes of later parts
// (agreement persons, initial points, premises, land use) are stand-ins marked as such: they keep
// the older text as it is until those classes come.

#include <QString>
#include <QtGlobal>

#include "project/tv3_format.h"

class tavPolygon;

namespace ProjectFile {

// Inserts text after n characters of a list (between its n-th and (n+1)-th character); a list
// shorter than n gets it at its end.
QString InsertAfter(const QString& list, qsizetype n, const QString& text);

// Section lists as a file of version V gives them (tags 27, 106, 158), or the defaults.
QString RazdelPMFromFile(const QString& stored, qint32 V);
QString RazdelTPFromFile(const QString& stored, qint32 V);
QString RazdelKPFromFile(const QString& stored, qint32 V);

// The map-plan's object kind: before 31202 every kind above 1 moved up by one.
quint8 ObjectKPFromFile(qint64 kind, qint32 V);

// A technical plan's contour of a file before 40001 registering a new object: the kinds 80
// and 90 became 82 and 92.
void MigrateTPContourKind(tavPolygon& pol, quint8 projectType, qint32 V, quint8 codeTypeTP);

// The customers of files of version 369 or lower: the names (split at CR LF, or at "," when that
// gives one piece), each with the identity text field, read as older customer lines; each gets
// dov as its power of attorney. Their record lines joined by CR.
QString ConvertOldClients(const QString& names, const QString& field, const QString& dov);
// The source documents with blnToDeclaration set to value in every document, the list rebuilt
// from their lines. A line that does not read is kept as it stands; blank lines are dropped.
QString SetDocumentsToDeclaration(const QString& documents, bool value);

// The older text of the initial points (tag 17) of files of version 369 or lower: every row
// whose third field is not empty gives field 1, an empty field, fields 2, 3 and 4.
QString OldSourcePointsFrom369(const QString& text);
// Files before 31104: three empty fields at the end of every row.
QString OldSourcePointsAddFields(const QString& text);

}  // namespace ProjectFile
