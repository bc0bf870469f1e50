#pragma once
// The land use of the project or of one parcel: which description is in force (0 the old
// utilization classifier with the wording of the documents, 1 one code of the allowed-use
// classifier, 2 a list of permitted uses under the town-planning regulation), the parcel size
// limits and the document that establishes it.
//
// Its record line holds the 8 fields of VEMORA_LAND_USE_FIELDS separated by the character 28:
// the option, the wording (one line, trimmed), the utilization row (a 16-bit number, -1 for none
// chosen), the allowed-use code, the minimum and maximum size (whole square metres), the document's
// own line (its fields separated by the character 30; empty when there is none) and the permitted
// uses' lines joined by CR written "¦". Every field must be there. No text can carry a separator
// of the line, of the nested lines or a line break: they are written as blanks.
//
// The project has one land use (Servis::project().objLandUse); each contour owns its own
// (tavPolygon::LandUse), which applies when the contour's IsUtilization is set.

#include <QString>
#include <QtGlobal>
#include <memory>

#include "common/collection.h"
#include "model/records/document.h"

class tavPolygon;

// One permitted use of the list: "code TAB wording".
class tavLandUsePermitted {
public:
    QString strAllowedUse = QStringLiteral("214099000000");  // the allowed-use code; this one means none
    QString strPermittedUseText;

    // Splits the line at TAB: code and wording, further parts dropped. A line without a TAB
    // raises 9.
    void Import(const QString& line);
    QString Save() const;
    // The allowed-use classifier's text of the code (the first row's when it is not there).
    QString AllowedUseText() const;
    // The classifier text and ". " when the code is filled, then the wording.
    QString StringToList() const;
    // No code (empty or "214099000000") and no wording.
    bool IsEmpty() const;
};

using LandUsePermittedPtr = std::shared_ptr<tavLandUsePermitted>;

// X(position, member, kind, count) as in model/level.h.
#define VEMORA_LAND_USE_FIELDS(X)                                                                    \
    X(0, bytUtilizationAllowedUse, Byte, 8) X(1, strIspolz, Clean, 8) X(2, intUtilization, Short, 8)  \
    X(3, strAllowedUse, Code, 8) X(4, lngMin_Area, Long, 8) X(5, lngMax_Area, Long, 8)                \
    X(6, objDocument, LandDocument, 8) X(7, collPermitUses, PermitUses, 8)

class tavLandUse {
public:
    quint8 bytUtilizationAllowedUse = 0;
    QString strIspolz;                     // the permitted use as worded in the documents
    qint16 intUtilization = 0;             // row of the utilization classifier; 0 or less: none
    QString strAllowedUse = QStringLiteral("214099000000");
    OrderedCollection<LandUsePermittedPtr> collPermitUses;
    qint32 lngMin_Area = 0;  // square metres; 0: not set
    qint32 lngMax_Area = 0;
    DocumentPtr objDocument;  // null: none

    // Reads a record line into a fresh land use that takes this one's place when the whole line
    // read. A line of fewer than 8 fields, a number that does not convert or does not fit its
    // field (a utilization row of 40000), a document or a permitted use that does not read raise
    // AppError naming the field ("Землепользование, поле 2: …"); the land use stays as it was.
    void Import(const QString& line);
    QString Save() const;

    QString AllowedUseText() const;
    // The text of the row intUtilization of the utilization classifier; empty for none.
    QString UtilizationText() const;
    // The land use as one text; ToScreen adds the size limits and the document.
    QString StringToTxt(bool ToScreen) const;
    std::shared_ptr<tavLandUse> Clone() const;
    // StringToTxt is blank or "-".
    bool IsEmpty(bool ToScreen) const;
    bool IsDocument() const { return objDocument != nullptr; }
    // A filled text becomes the document (status 0); a blank or "-" text removes it.
    void ImportDocument(const QString& strDocument);
};

using LandUsePtr = std::shared_ptr<tavLandUse>;

namespace Servis {

// Row `row` of the settings' table of limit sizes (strLimMinMax: wording, short name, minimum,
// maximum) into the land use of the contour, or of the project when contour is null. A row beyond
// the table changes nothing; any error ends it silently, keeping what it had written.
void SetLandUseFromTable(qint16 row, tavPolygon* contour);
// The row of the utilization classifier whose code is the code: with a contour it becomes the
// contour's land use's row and the contour's IsUtilization is set; without one, the project's
// land use's row when setProject. Answers the row, 0 when none matches (or the code is blank or
// "-"), changing nothing then.
qint16 SetUtilizationByCode(const QString& code, tavPolygon* contour, bool setProject);
// The row of the land-category table (settings' arrKatZemli) whose column 4 is the code: with a
// contour it becomes the contour's Zemli and its IsUtilization is set; without one, the project's
// bytZemli. Answers the row, 0 when none matches (or the code is blank or "-", or the table has
// fewer than three rows or columns), changing nothing then. The first row answers 0 too.
qint16 SetCategoryByCode(const QString& code, tavPolygon* contour);

}  // namespace Servis
