#pragma once
// The scheme of parcel layout on the cadastral plan of a territory: the particulars of the
// document that approves it, the territorial zone in which the parcels are formed and the files
// of its graphic part. The project keeps it as its record line (Servis::project().strSchemaParcels);
// whoever needs the particulars imports that text into a tavSchemaParcels.
//
// Its record line holds the 8 fields of VEMORA_SCHEMA_PARCELS_FIELDS separated by the character
// 28: name (one line, blanks collapsed, at most 255 characters), number (45), date (a stored date,
// "0:00:00" for none), the organs (one per line, CR written "¦"), the zone's designation and kind
// (255 each), the graphic part's files (one per line) and the register number of the zone's
// boundaries. Lines written before the register number have 7 fields. No text can carry a
// separator of the line: it is written as a blank.

#include <QDate>
#include <QString>

// X(position, member, kind, count) as in model/level.h.
#define VEMORA_SCHEMA_PARCELS_FIELDS(X)                                                                     \
    X(0, strName, SchemaName, 7) X(1, strNumber, Cut45, 7) X(2, strDate, Date, 7)                            \
    X(3, strIssueOrgans, OneLine, 7) X(4, strAccountNumber, Cut255, 7) X(5, strNameZone, Cut255, 7)         \
    X(6, strParcelSchema_In_Block, OneLine, 7) X(7, strRegisterNumberZone, Clean, 8)

class tavSchemaParcels {
public:
    QString strName;    // kind of the approving document
    QString strNumber;  // its number
    QDate strDate;      // its date; null: none
    QString strIssueOrgans;  // the approving organs, one per line
    QString strAccountNumber;  // designation of the territorial zone
    QString strNameZone;       // its kind
    QString strParcelSchema_In_Block;  // the graphic part's PDF files, one per line
    QString strRegisterNumberZone;

    // Reads a record line. A line of fewer than 7 fields or a date that is not a date raise
    // AppError naming the field; the scheme is left as it was.
    void Import(const QString& line);
    QString Save() const;
};

namespace Servis {
// The project's scheme of parcel layout: its zone's kind (zone) or designation; empty when the
// project has none.
QString SchemaParcelsZoneText(bool zone);
}  // namespace Servis
