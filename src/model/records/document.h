#pragma once
// One document of a cadastral job: a source document, a person's identity document, a power of
// attorney, the basis document of an address, the document of a land use or of an agreement.
//
// Its record line holds the 23 fields of VEMORA_DOCUMENT_FIELDS in that order. In a list
// (bytStatus 0) the fields are separated by TAB; a document nested in another record (any other
// status) separates them by the character 30, so that its line stays one TAB field of its holder.
// Import reads a line written under either status. Texts are written cleaned (no TAB, CR, LF,
// characters 28 to 31 or "¦" survive, blanks around are gone), the code as it stands with only
// those characters blanked, the attached files one per line joined by "|", dates as stored
// dates ("0:00:00" for none), flags as "1" / "0".
//
// A document is shared by reference; a copy is made by writing its line and reading it into a
// new document whose status was set first.

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <memory>

// X(member, kind): the record line's fields in order (kinds in model/record_fields.h).
#define VEMORA_DOCUMENT_FIELDS(X)                                                                     \
    X(strCode, Code) X(strName, Clean) X(strSeries, Clean) X(strNumber, Clean) X(Date1, Date)         \
    X(strIssueOrgan, Clean) X(strNumberReg, Clean) X(dateReg, Date) X(strSourcePublication, Clean)    \
    X(strDesc, Clean) X(strIssueOrgan_Code, Clean) X(dateStarted, Date) X(dateStopped, Date)          \
    X(strImage, Image) X(strKind, Clean) X(strScale, Clean) X(strForm, Clean) X(DateCreate, Date)     \
    X(dateUpdate, Date) X(blnToIsh, Flag) X(blnToDeclaration, Flag) X(strListov, Clean)               \
    X(blnNotSign, Flag)

class tavDocument {
public:
    // The defaults; blnToDeclaration is true when the open project is a map-plan.
    tavDocument();
    ~tavDocument();

    QString strCode = QStringLiteral("558502029900");  // document kind, registry classifier
    QString strName;
    QString strSeries;
    QString strNumber;
    QDate Date1;  // date of issue; null: none
    QString strIssueOrgan;
    QString strNumberReg;
    QDate dateReg;
    QString strSourcePublication;
    QString strDesc;
    QString strIssueOrgan_Code;
    QDate dateStarted;
    QDate dateStopped;
    QString strImage;  // attached files, one path per line (CR between them)
    QString strKind;   // cartographic work: kind, scale, form, dates of creation and update
    QString strScale;
    QString strForm;
    QDate DateCreate;
    QDate dateUpdate;
    bool blnToIsh = true;
    bool blnToDeclaration = false;
    QString strListov = QStringLiteral("1");  // sheets in the appendix, as typed
    bool blnNotSign = false;
    // Where the document stands (0 in a list; 1 identity document, 4 land use, 5 basis of an
    // address, 6 agreement person, 7 power of attorney); only 0 against the others matters here.
    quint8 bytStatus = 0;

    // Reads a record line. Fewer than 22 fields, a date that is not a date or a flag that is not
    // a flag raise AppError naming the field ("Документ, поле 21: поле отсутствует"); the fields
    // before it keep what they read. Field 22 (blnNotSign) is read only when present.
    void Import(const QString& line);
    QString Save() const;
    // The older form: title TAB number TAB sheets. A number "", "-" or "0" is kept out and makes
    // blnToIsh false. Raises 9 when the line has fewer than three fields.
    void ImportOld(const QString& line);

    // The classifier text of strCode (the first row's text when the code is unknown).
    QString CodeText() const;
    QString NameStringToTxt() const;
    QString StringToList() const;
    QString StringToTxt(bool AddListov = false, bool TabToSpace = false, bool IsPassport = false) const;
    QString StringToTxtKPish(bool AddListov = false) const;
    // The sheet count, rounded half to even, is above 0.
    bool ToPril() const;
    bool IsImage() const;
    // The last attached file is a JPEG.
    bool IsJPG() const;
    bool IsNameOrNumber() const;
    // The approval document of a map-plan: of a zone or of another object.
    void SetCodeKP();

    QChar FieldSeparator() const { return bytStatus == 0 ? QChar(u'\t') : QChar(30); }
    bool IsScaleDocument(bool IsPassport) const;
};

using DocumentPtr = std::shared_ptr<tavDocument>;
