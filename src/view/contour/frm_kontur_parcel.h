#pragma once
// The contour editor's parcel pages: the land-parcel page (tabs 0 "Общие", 1 "Прочее" and
// 9 "Лесной участок"), the survey-project parcel page (tab 6), the part data of a boundary-plan
// part (tab 2, fraChData), the encumbrance list both share, and the method and coordinate-system
// frame of tab 8. InstallParcelPages registers their fills and writes with the window and
// connects their controls; the window calls it once, from its constructor.
//
// The parcel page writes a parcel's shared values (quarter, flags, category and land use, zone,
// forest ...) to the parcel group: every contour of a multi-contour parcel, each contour at most
// once per OK; areas, source parcels, access and the unified-land-use lists stay with the
// contour edited.

#include <QHash>
#include <memory>

#include "model/polygon/polygon.h"

class frmKontur;
class Array2D;

void InstallParcelPages(frmKontur& form);

namespace KonturParcel {

// Fills cboZemli with the short names of the land-category table and selects the row: row 0
// when the index is past the last row, none when it is negative. Answers whether the row shown
// is the index asked for.
bool FillCategories(frmKontur& form, int categoryIndex);

// The suggestions of the access grid tavFGproviding: the fixed texts of the project type, then the
// designations of the project's parcels.
OrderedCollection<QString> AccessChoices(const OrderedCollection<QString>& parcelDesignations);

// The handlers of the parcel pages' buttons and lists (public for the tests).
void cmdTerritorialZone_Click(frmKontur& form);
void cmdConditionalNumber_Click(frmKontur& form);
void cboFormula_Click(frmKontur& form);
void cboEncumbranceTypeCh_Click(frmKontur& form);

// The pages of the other files of this topic, installed by InstallParcelPages.
void InstallMethodFrame(frmKontur& form);
void InstallSurveyParcelPage(frmKontur& form);
void InstallPartDataPage(frmKontur& form);

// The contours of the selected contours' groups in the list, which OK writes besides the
// selection: the window keeps their copies for a failed OK.
void TouchGroupsOf(frmKontur& form, const PolygonList& contours);
// The selected contours by address: an OK's writes get a contour's own reference from it.
using SelectionByAddress = QHash<const tavPolygon*, std::shared_ptr<tavPolygon>>;
SelectionByAddress IndexSelection(const frmKontur& form);

// The land-category table of the settings (its text when the table is not built yet).
Array2D CategoryTable();

}  // namespace KonturParcel
