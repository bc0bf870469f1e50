#pragma once
// The free-format statement: report columns of chosen kinds, a block per contour of the project
// that goes into documents (designation, column titles, one row per point), into a new workbook
// at A1 or into a workbook made from a spreadsheet template at its "#TABLE#" cell after the
// template's placeholders are filled. Column layouts are kept under names in the settings
// section "OtchetFree".
//
// What a caller may rely on:
// - The stored texts keep the older program's coding: a layout is Name ¶ Clip ¶ Template with the
//   CRs of Clip as "¦", layouts joined by "|"; the grid text is kind TAB title, rows by CR. A
//   value that does not read gives the default layouts.
// - Names and titles cannot carry the separators: a name holding "|", "¶" or "¦" is refused
//   (NameRefusal), a title's separators become blanks when stored (StoredClip).
// - Only the columns A to Z are addressed: a table reaching past Z raises 5 before anything is
//   written. A report that stops on an error writes nothing.

#include <QList>
#include <QString>
#include <QStringList>

class tavPolygon;

namespace office {
class Sheet;
}

namespace reports {

// The column kinds in the order of the grid's list.
const QStringList& FreeReportKinds();

class tavOtchetFree {
public:
    QString Name = QStringLiteral("Шаблон");
    QString Clip;      // the grid's rows by CR, kind and title by TAB
    QString Template;  // the template's full path; empty for none

    QString Save() const;
    // False (fields untouched) for a line of fewer than two fields.
    bool Import(const QString& line);
};

// The default grid text and layouts of a first start.
QString DefaultFreeClip();
QList<tavOtchetFree> DefaultFreeLayouts();
// The stored "Templates" value and back; an empty or unreadable value reads as the defaults.
QString EncodeFreeLayouts(const QList<tavOtchetFree>& layouts);
QList<tavOtchetFree> DecodeFreeLayouts(const QString& stored);
// The grid text as stored: separators of the titles turned into blanks.
QString StoredClip(const QString& clip);
// "Имя шаблона не может содержать символы | ¶ ¦" for a name holding one of them, else empty.
QString NameRefusal(const QString& name);

// 0 none (empty, missing, any other extension), 1 a spreadsheet template, 2 a text document.
int TemplateKind(const QString& path);

// One run's columns.
struct FreeColumns {
    QStringList formats;  // kinds
    QStringList titles;   // the title, or the kind when the title is empty or "-"
    bool geo = false;     // a coordinate system was chosen: the latitude and longitude columns are filled
};
// From the grid text; the kind stands for an empty or "-" title.
FreeColumns ColumnsFromClip(const QString& clip);
// Whether a column is one of the four latitude and longitude kinds.
bool HasGeoColumns(const QStringList& formats);

// The rows of a contour's points from row r (advanced past them), columns from k.
void WritePointRows(office::Sheet* sheet, const tavPolygon& contour, int& r, int k, const FreeColumns& columns);
void WriteColumnTitles(office::Sheet* sheet, int r, int k, const FreeColumns& columns);
// The blocks of the project's contours from (r, k); r ends below the last block. fitColumns fits
// the widths of columns 1 to the number of columns.
void WriteTable(office::Sheet* sheet, int& r, int& k, const FreeColumns& columns, bool fitColumns);

// Builds and finishes the report: the path written, empty when nothing was (a template the
// office layer could not open, told there; a text-document template, told here). Raises AppError
// for anything else.
QString MakeFreeReport(const FreeColumns& columns, const QString& templatePath);

}  // namespace reports
