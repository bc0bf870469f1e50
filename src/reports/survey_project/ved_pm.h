#pragma once
// The survey project's text part: one workbook from the template "PM" of the program folder, one
// sheet per section (title, contents, explanatory note, source documents, formed parcels, changed
// parcels, access, conclusion). MakePM fills the sections whose sheet count is above 0 and deletes
// the other sheets (the conclusion always); FillPMSheet fills one section, inside that workbook or
// as a workbook of its own.
//
// What a caller may rely on:
// - A sheet count that is empty or not a whole number counts as 0: the section is not made and
//   not listed in the contents.
// - Errors of a section reach FillPMSheet, which shows the description alone, writes the workbook
//   as far as it was filled and releases the caller's workbook (the whole run then stops).
// - The project is left as it was except boolSaveZapros (set by MakePM) and the document contour
//   collections, which are rebuilt first. The changed-parcel data (IzmPM) are the report's own
//   state, rebuilt by every PreparePM and never stored.

#include <QString>
#include <QStringList>
#include <memory>

#include "common/collection.h"
#include "model/polygon/polygon.h"
#include "reports/office/workbook.h"

namespace vedPM {

inline constexpr const char* kTemplatePM = "PM";

// One changed parcel, or one contour of a multi-contour changed parcel: its number or designation,
// the area left once the formed parcels taken from it are cut out, and those parcels.
struct tavIzmKontur {
    QString KN;
    double TAV = 0;
    PolygonList ObrUchastki;
    // The designations of ObrUchastki, LF between.
    QString ObrToStr() const;
};

struct tavIzmPM {
    std::shared_ptr<tavIzmKontur> KonturMain = std::make_shared<tavIzmKontur>();
    OrderedCollection<QString> Sobstvenniki;  // kept empty by the survey project
    OrderedCollection<std::shared_ptr<tavIzmKontur>> Konturs;
};

using IzmPMList = OrderedCollection<std::shared_ptr<tavIzmPM>>;

// The changed-parcel data of the last PreparePM: at most one item, keyed by the parcel's number.
IzmPMList& collIzmPM();
// Rebuilds collIzmPM from the project's parcels: the first changed parcel switched on for
// documents, the further changed contours as its contours, and the formed parcels whose first
// source line is exactly its number or a contour's designation.
void CollectIzmPM();

// The sheet of a section 0..7; empty for any other index.
QString PMSheetName(int section);
// The sheet counts of strRazdelPM (empty or not a whole number: 0), the document contours and
// collIzmPM.
void PreparePM();
// The sheet count of a section as the last PreparePM read it; 0 past the list.
int SheetCount(int section);
// The index of the list's last value (the appendix row of the contents).
int LastSection();

// The whole text part. The path of the document written; empty when nothing was written.
QString MakePM();
// One section. inWorkbook: fill the section's sheet in book (deleted when its count is 0); else
// open a workbook of its own (book receives it), fill the section, delete the other sheets and
// write it. The path of a document written (single section, or the error path); else empty.
QString FillPMSheet(int section, bool inWorkbook, std::unique_ptr<office::Workbook>& book);

// ---- Section fillers
void FillTitul(office::Sheet* sheet);
void FillSoderg(office::Sheet* sheet);
void FillPoyasn(office::Sheet* sheet);
void FillIsh(office::Sheet* sheet);
void FillObr(office::Sheet* sheet);
void FillIzm(office::Sheet* sheet);
void FillDostup(office::Sheet* sheet);
void FillZakluch(office::Sheet* sheet);

}  // namespace vedPM
