#pragma once
// A neighbour: the holder of a parcel adjacent to the parcel worked on, with what the agreement
// documents say about them (name, cadastral number, right, addresses, identity document,
// representative, notice, presence, established boundaries, e-mail, documents of the right).
//
// The record is a block of lines: the count line (all lines of the block, itself included: 31,
// or 33 with documents), then pairs of a tag line and a value line in the order of
// WriteRecord. Texts are written on one line for good (CR, LF and TAB blanks, blanks around
// removed); the documents are their record lines joined by CR, written with "¶" for CR. The
// project file writes "90" before each block; the neighbour list text (clipboard, archive)
// is "TAV_CB_SMEG", "0" and "90" with a block per neighbour.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

#include "common/collection.h"
#include "common/record_lines.h"
#include "model/records/document.h"

// One boundary stretch of the agreement act: the printed names of its ends and its length.
struct tavSmegnikGP {
    QString TochkaFrom;
    QString TochkaTo;
    double Rasst = 0;
    // The length with two decimals; "-" for 0.
    QString RasstStr() const;
};

class tavSmegnik {
public:
    // Name "-", KN the settings' default prefix (strKNdefault), no date, no documents.
    tavSmegnik();

    // ---- Stored fields, in the order of the block. Values are kept as given.
    QString Name = QStringLiteral("-");
    QString KN;
    QString VidPrava;
    QString AdresUch;
    QString Propiska;
    QString Udost;
    QString Predstavitel;
    QString Dov;
    QString IzvSposob;
    QDate IzvDate;  // null: no date
    bool Out = false;
    bool GZK = false;
    // Marks records of the archive of frequent neighbours meant for every new project.
    bool AllProject = false;
    QString Email;
    OrderedCollection<DocumentPtr> Documents;

    // ---- Work fields of the agreement act: never saved, never copied.
    QString strFrom;
    QString strTo;
    QString strGP;
    OrderedCollection<std::shared_ptr<tavSmegnikGP>> collGP;

    // The block, its count line first, lines joined by CR LF without a final line break.
    QString SaveString() const;
    // Writes the block, its count line first; answers the count.
    qint32 WriteRecord(Servis::LineWriter& out) const;

    // Reads the pairs of lines[first..last] (last past the lines is taken as the last line). A
    // line that is a number is a tag and the line after it its value (a tag on the range's last
    // line has none and is passed over); other lines are passed over. Tags not listed change
    // nothing; fields whose tags are absent keep their values. A date or flag that does not
    // convert, or a document line that does not read, raises AppError naming tag and line
    // ("Смежник: тег 99, строка 12: …") and leaves the record as it was.
    void Import(const QStringList& lines, qsizetype first, qsizetype last);
    // The same from the cursor's next line to line last; the cursor ends past last.
    void Import(Servis::LineCursor& lines, qsizetype last);
    // A new record read from this one's block: texts in their one-line form, new documents.
    std::shared_ptr<tavSmegnik> Clone() const;

    // Same KN, Name, VidPrava and AdresUch, exactly.
    bool IsEqual(const tavSmegnik& other) const;
    // Name, ". " and KN, blanks around removed: the text by which lists and contours name it
    // ("-. " and the number for a neighbour without a name). The contours' neighbours tables use
    // it as the neighbour's key: a change of Name or KN must carry the tables along
    // (SmegnikRows::Rename).
    QString NameToList() const;
    // The label on drawings and the label on a survey project's drawings.
    QString NameToCherteg() const;
    QString NameToChertegKP() const;
    // A line feed before each document's one-line text; empty without documents.
    QString Docs() const;
    // The documents' record lines joined by CR; the setter reads such a text into new documents
    // (a line that does not read is left out with a message).
    QString DocumentString() const;
    void SetDocumentString(const QString& text);
    // strFrom and strTo; in complex works a new point's name ("н…") gets "У" appended.
    QString PointFrom() const;
    QString PointTo() const;
};

using SmegnikPtr = std::shared_ptr<tavSmegnik>;
using SmegnikList = OrderedCollection<SmegnikPtr>;

namespace Servis {

// The neighbour list text: "TAV_CB_SMEG", "0", then "90" and the block of each neighbour.
QString SmegnikiToListText(const SmegnikList& list);
// The neighbours of a list text, in text order. A text that is not a list, or one that does not
// read whole (a count that is not a number, negative, or past the end; a value that does not
// convert), gives no neighbour; error receives the reason.
SmegnikList SmegnikiFromListText(const QString& text, QString* error = nullptr);

}  // namespace Servis
