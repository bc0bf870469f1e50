#pragma once
// The technical plan's text part: one workbook from the template "Templates/Text/TP", one sheet
// per section (title, source data, measurements, location, characteristics, parts, premises,
// conclusion, appendix). MakeTP writes the whole text part, one document for the project or one
// per selected building block of a single real-estate complex; FillTPSheet writes one section,
// inside that workbook or as a document of its own. The sheet writers grow their tables from the
// template's spare rows, carrying one running row down the sheet; AddOksKoorRows and
// AddKonturKoorRows are the point tables of buildings that the complex-works workbooks share.
//
// What a caller may rely on:
// - Every sheet writer receives the report (TPReport): the flags of the run and the premises and
//   parking-space lists of the document being written. Nothing of it is program-wide.
// - Errors of a section reach FillTPSheet, which shows the description alone, writes the document
//   as far as it was filled and releases the caller's workbook; the run then stops for that
//   document (the next block of a complex is still written).
// - The project is left as it was except boolSaveZapros (set by MakeTP) and the blocks, mark sets
//   and numbers that Servis::BuildOKSColl rebuilds.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "model/buildings/oks_blocks.h"
#include "reports/office/workbook.h"

class tavOKS;
class tavPolygon;
class tavTochka;
class tavAddress;
class tavFlat;

namespace VedTP {

inline constexpr const char* kTemplateTP = "Templates/Text/TP";
inline constexpr const char* kTemplateIA = "Templates/Text/IA";

// The state of one report, rebuilt by every entry.
struct TPReport {
    bool blnTPENK = false;        // the complex's own report
    bool blnTPENKBlocks = false;  // a single real-estate complex reported block by block
    // The premises and parking-space records of the document being written; the parking spaces
    // are followed by the first record of each parking-space contour.
    std::shared_ptr<Servis::FlatList> FlatsColl = std::make_shared<Servis::FlatList>();
    std::shared_ptr<Servis::FlatList> MMColl = std::make_shared<Servis::FlatList>();
    // Those of the first building block (the declaration forms read them). Registration of a new
    // object shares these lists with FlatsColl and MMColl.
    std::shared_ptr<Servis::FlatList> FirstOKSFlats = std::make_shared<Servis::FlatList>();
    std::shared_ptr<Servis::FlatList> FirstOKSMM = std::make_shared<Servis::FlatList>();
};

// The sheet of a section 0..9 ("" for section 1, the contents, and for any other index).
QString TPSheetName(int section);
QString TPTemplatePath();

// The whole text part; complex: the complex's own report. The paths of the documents written.
QStringList MakeTP(bool complex);
// One document: block 0 the whole project, b > 0 the block b of collOKS. Its path; empty when
// nothing was written.
QString MakeTPWorkbook(TPReport& report, int block);
// One section. inWorkbook: fill its sheet in book; else open a document of its own (book holds it
// while it is filled), fill the section, delete the other keyed sheets and write it. The path of
// a document written (single section, or the error path); else empty. book comes back empty after
// a single section and after an error.
QString FillTPSheet(TPReport& report, int section, bool inWorkbook, std::unique_ptr<office::Workbook>& book,
                    bool complex, int block);
// The blocks, the premises and parking-space lists of a new report.
void InitTPReport(TPReport& report);

// Writers that stand in for those of sections 5 to 9 while set (a caller's own layout); block 0
// the whole project.
struct LaterSectionWriters {
    using Writer = std::function<void(TPReport&, office::Workbook*, office::Sheet*, int block)>;
    Writer characteristics;  // 5
    Writer parts;            // 6
    Writer premises;         // 7
    Writer conclusion;       // 8
    Writer appendix;         // 9
};
LaterSectionWriters& LaterSections();

// ---- Sheet writers
void FillTitleSheet(office::Sheet* sheet);
void FillSourceSheet(TPReport& report, office::Sheet* sheet, int block);
// row: the heading's last row; out the row after which the caller continues.
void AddKNflatRows(office::Sheet* sheet, const Servis::FlatList& list, int& row);
void FillMeasurementsSheet(TPReport& report, office::Sheet* sheet, int block);
void AddMethodRow(office::Sheet* sheet, const tavPolygon& contour, int row, const QString& prefix);
void AddAccuracyRow(office::Sheet* sheet, const tavPolygon& contour, int row);
void AddPartAccuracyRow(office::Sheet* sheet, const tavPolygon& contour, int row, const QString& partNumber);
// block 0: a parking-space plan (no building).
void FillLocationSheet(TPReport& report, office::Sheet* sheet, int block);
// index 0: every object, one block of 35 rows each; n > 0: the n-th object alone, at row 3.
void FillCharacteristics(TPReport& report, office::Sheet* sheet, int index);
// The premises into the sheet, the parking spaces into its copy "Машино-места"; the sheet goes
// when there are no premises.
void FillPremises(TPReport& report, office::Workbook* book, office::Sheet* sheet);
void PremisesBlocks(office::Sheet* sheet, const Servis::FlatList& list);
// The address of an object: full form from offset 16 (characteristics), compact from 10 (premises).
void AddressRows(office::Sheet* sheet, const tavAddress& address, int base, int offset, bool compact);
void PrevNumbersCell(office::Sheet* sheet, const QString& text, int row);
void FlatPurposeCell(office::Sheet* sheet, const tavFlat& flat, int row);
void FillParts(TPReport& report, office::Sheet* sheet, int index);
// The one-row summary of a part: A number, B the prefix's line and the designation, C the area
// with the decimals given (a fixed number: a list of parts keeps one count of decimals), D:F the
// description.
void PartListRow(office::Sheet* sheet, int row, const QString& designation, double area, int decimals,
                 const QString& description, int number, const QString& prefix);
// The decimals an area needs, at most two ("8" none, "12,5" one).
int AreaDecimals(double area);
// index 0: the project's conclusion; per-object sections of four rows when objects have their own.
void FillConclusion(office::Sheet* sheet, int index);
void ConclusionCell(office::Sheet* sheet, int index, int row);
void FillAppendix(office::Sheet* sheet, int index);

// The inspection act's text part (sheet "Титул"); the path written, empty when nothing was.
QString MakeAI();

// ---- Building coordinate rows
// row: in the start row (the header block's last row), out the row after which the caller
// continues. shortTable: five columns, the first zone only.
void AddOksKoorRows(office::Sheet* sheet, tavOKS& block, int& row, int startRow, int zoneCount, int firstZone,
                    bool knCross, bool shortTable);
// row: the last row written so far, out the last row written. index 0: the simple listing.
// numberText: the contour's number in column A (full layouts; filled in when empty).
void AddKonturKoorRows(office::Sheet* sheet, int& row, const std::shared_ptr<tavPolygon>& contour, int index,
                       const QString& lastColumn, int zone, bool knCross, QString& numberText, bool shortTable);

// ---- Earlier numbers, parking-space rows
// The earlier numbers of an object into row baseRow + 8 (column C; I in complex works).
void OldNumbersText(office::Sheet* sheet, const QString& oldNumbers, int baseRow);
void MergeDistanceRowCells(office::Sheet* sheet, int row);
// row: four rows above the table's last heading row; out the row after which the caller goes on.
// notMark: the points whose IsNotMetka equals it.
void AddMarkPointRows(office::Sheet* sheet, const OrderedCollection<std::shared_ptr<tavTochka>>& points,
                      const tavPolygon* skpContour, int& row, bool notMark);

}  // namespace VedTP
