#pragma once
// The folder of the official classifier files (KLADR.DBF, STREET.DBF, DOMA.DBF, SOCRBASE.DBF,
// found without regard to letter case): what the maintenance window lists, the copies into the
// program's database and the two XML exports.

#include <QString>
#include <vector>

#include "kladr/database.h"

namespace Kladr {

// The file of that name in the folder whatever its letter case; empty when there is none.
QString FindFile(const QString& folder, const QString& name);
// A folder holds the classifier when it has KLADR.DBF, STREET.DBF and DOMA.DBF.
bool IsKladrFolder(const QString& folder);

// One pass over a folder's KLADR.DBF keeps the rows whose code ends in five zeros: the regions,
// the districts and the cities, which the lists and the region export need.
class FolderIndex {
public:
    // Raises AppError naming the file and field on a file that cannot be read.
    static FolderIndex Read(const QString& folder);

    const QString& folder() const { return folder_; }
    // Codes ending in eleven zeros, in name order.
    std::vector<Row> Regions() const;
    // Codes of the region ending in eight zeros, the region's own row left out, in name order.
    std::vector<Row> Districts(const QString& RR) const;
    // The districts and the cities directly under the region (RR, "000", ending in five zeros),
    // the region's own row left out, in name order: the region export's District elements.
    std::vector<Row> ExportDistricts(const QString& RR) const;
    // The region's own row, or nullptr.
    const Row* RegionRow(const QString& RR) const;

private:
    QString folder_;
    std::vector<Row> rows_;
};

// Copies the rows of KLADR.DBF, STREET.DBF and DOMA.DBF whose code starts with the prefix (two
// characters: a region; five: a district) into the database, in one transaction: the rows
// already under the prefix are removed first, so a second copy gives the same rows; a district
// copy adds its region's own row when the database lacks it. Every file is checked before the
// database is touched; a failure leaves the database as it was. Answers the rows copied.
qint64 CopyPrefix(Database& db, const FolderIndex& index, const QString& prefix);

// The region export: <KLADR><Region CODE NAME OKATO><District NAME OKATO/>…</Region>…</KLADR>,
// regions and districts in name order, in Windows-1251.
void ExportKladrXml(const FolderIndex& index, const QString& path);
// The abbreviation export from a SOCRBASE.DBF: <SOCRBASE><LEVELn><LEVEL LEVEL SOCRNAME SCNAME
// KOD_T_ST/>…</LEVELn>…</SOCRBASE>, groups in the order of their first row, level "0" left out.
void ExportSocrbaseXml(const QString& socrbaseDbf, const QString& path);

}  // namespace Kladr
