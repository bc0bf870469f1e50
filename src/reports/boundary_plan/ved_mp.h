#pragma once
// The boundary plan's text part: one workbook from the template "Templates/Text/MP", one sheet per
// section. MakeMP fills every section the job needs and deletes the sheets of the empty ones;
// FillMPSheet fills one section, inside that workbook or as a workbook of its own. The section
// builders write fixed cells and grow their tables downwards from the template's spare rows,
// carrying one running row down the sheet; AddKoorTable is the point table of one contour that
// the parcel, part, scheme and complex-works sheets share.
//
// What a caller may rely on:
// - Errors of a section reach FillMPSheet, which shows the description alone, writes the workbook
//   as far as it was filled and releases the caller's workbook (the whole run then stops).
// - The project is left as it was except boolSaveZapros (set by MakeMP) and the document contour
//   collections, which are rebuilt first.
// - Sections 4, 7, 10, 11 and 12 are filled by the builders of LaterSections() (the acts and the
//   notice are set from the start); while one is unset its sheet stays as the template has it.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "common/collection.h"
#include "reports/office/workbook.h"

class tavPolygon;
class tavSmegnik;

namespace VedMP {

inline constexpr const char* kTemplateMP = "Templates/Text/MP";

// The sheet of a section 0..13; empty for any other index.
QString MPSheetKey(int section);

// The whole text part. The path of the document written; empty when nothing was written.
QString MakeMP();
// One section. inWorkbook: fill the sheet of the section in book; else open a workbook of its own
// (book receives it), fill the section, delete the other sections' sheets (not "Содержание") and
// write it. objectText: the parcel's designation for sections 12 and 13, else empty. The path of a
// document written (single section, or the error path); else empty.
QString FillMPSheet(int section, bool inWorkbook, std::unique_ptr<office::Workbook>& book,
                    const QString& objectText);

// The builders of the sections laid out elsewhere.
struct LaterSectionBuilders {
    std::function<void(office::Sheet*, int parcelIndex)> obrazuemye;    // 4; 0 all formed parcels
    std::function<void(office::Sheet*, int parcelIndex)> utochnyaemye;  // 7; 0 all specified parcels
    std::function<void(office::Workbook*, office::Sheet*)> soglasovaniya;   // 10
    std::function<void(office::Workbook*, office::Sheet*)> raznoglasiya;    // 11
    std::function<void(office::Workbook*, office::Sheet*, const QString&)> izveshchenie;  // 12
};
LaterSectionBuilders& LaterSections();

// ---- Section builders
void FillTitul(office::Sheet* sheet);
void FillIshodnye(office::Sheet* sheet);
void FillIzmereniya(office::Sheet* sheet);
void FillIzmenennye(office::Sheet* sheet);
void FillDostup(office::Sheet* sheet);
// R: the last row written so far (5 before the first row); advanced.
void AddDostupRow(office::Sheet* sheet, const tavPolygon& contour, int& row);
void FillChasti(office::Sheet* sheet, tavPolygon& parcel);
// The formed parcels: index 0 every one of collPolygonsObr, k the k-th alone.
void FillObrazuemye(office::Sheet* sheet, int index);
// The specified parcels: index 0 every qualifying entry of collPolygonsDoc, i the i-th alone.
void FillUtochnyaemye(office::Sheet* sheet, int index);
// The redistribution rows of a formed parcel below R (advanced): its protocol parts, then the
// previous designations their parents do not cover.
void AddPereraspredRows(office::Sheet* sheet, tavPolygon& parcel, int& R);
void FillZaklyuchenie(office::Sheet* sheet);
// The placeholders of A1:J50 replaced, the object text as the object's number, the meeting data
// of the open neighbours editor.
void FillPublikaciya(office::Sheet* sheet, const QString& objectText);

// ---- Agreement of the boundary
// The stretch of the contour from the point named record.strFrom to the one named record.strTo
// (equal names: once round): the side lengths "0,00" joined by "; ", each side appended to
// record.collGP; more sides than lngActAgreementSumma (when above 0) become one total. Empty, with
// collGP emptied, when the end is never met; empty when no point is named strFrom.
QString StretchLengths(const tavPolygon& contour, tavSmegnik& record);
// Side i (from point i to the next) appended to record.collGP.
void AddStretch(const tavPolygon& contour, tavSmegnik& record, qsizetype i);
// The act of agreement: one sheet per parcel, entry of a single land use, or contour of a
// multi-contour parcel (one per parcel with blnActAgreementMK1). sheet: the section's sheet in,
// the last copy (deleted) out. Raises 9 for a template without the name "KI_FIO".
void FillSoglasovaniya(office::Workbook* book, office::Sheet*& sheet);
// The rows of one line of a contour's neighbours table at R (advanced). F: the first row of the
// neighbour's group for a further line of it (its person cells merge down), -1 otherwise.
void ActSmegnikRows(office::Sheet* sheet, const OrderedCollection<QStringList>& table, qsizetype line,
                    const tavPolygon& contour, int& R, int F);
// Each of D to I merged from firstRow to lastRow.
void ActMergePersonCells(office::Sheet* sheet, int firstRow, int lastRow);
// The act's form with disagreements: its head on one sheet per formed or refined parcel contour.
// Raises 9 for a template without the name "KI_FIO_R".
void FillRaznoglasiya(office::Workbook* book, office::Sheet*& sheet);
// The meeting notice: one sheet per neighbour selected in the open neighbours editor, its named
// cells filled (a named cell the template lacks is passed over); nothing without an editor or a
// selection. Any other failure stops the notice: "Ошибка: <description>(<number>)".
void FillIzveshchenie(office::Workbook* book, office::Sheet*& sheet, const QString& objectText);

// ---- Point tables
struct KoorFlags {
    bool areaHeader = false;  // designation and area in the header (scheme sheet), no accuracy
    bool parts = false;       // a part's table: further blocks from the second part on
    bool oldNew = false;      // existing and new coordinates side by side
    bool noHeader = false;    // no header cells, no zone repetition, no accuracy; row below deleted
    bool partsOld = false;    // with parts: existing and new coordinates
    bool noFormula = false;   // no header cells, zone repetition, outer designations or formula
};
// row: in the last row of the block template (or of the previous block), out the last row
// written; templateRow: the first row of the block copied for a further block; blockCounter:
// blocks written so far, raised by one. lastColumn "C" to "H"; blockHeight 0 to 7.
void AddKoorTable(office::Sheet* sheet, const std::shared_ptr<tavPolygon>& contour, int& row, int& templateRow,
                  int index, int& blockCounter, const QString& lastColumn, int blockHeight, const KoorFlags& flags);
// The point rows of one contour in the zone (0: the points' own coordinates) below row.
void AddKoorRows(office::Sheet* sheet, int& row, const std::shared_ptr<tavPolygon>& contour, int zone,
                 const KoorFlags& flags);

// ---- Catalogue rows and land texts
// Point rows with the side lengths between them, at sheet rows offset + row.
void AddCatalogRows(office::Sheet* sheet, int& row, const tavPolygon& contour, int offset);
// The cell of the land-category table; a row past the table's last reads row 0.
QString KatZemliText(int row, int column);
// The permitted minimum and maximum area of the contour's land use, LF between; "-" for neither.
QString LandUseSizesText(const tavPolygon& contour);

}  // namespace VedMP
