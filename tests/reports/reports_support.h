#pragma once
// Helpers of the report tests: a workbook written as a package and read back, and the parts of a
// package as text.

#include <QByteArray>
#include <QString>
#include <memory>

#include "reports/office/workbook.h"

namespace reports_test {

std::unique_ptr<office::Workbook> RoundTrip(const office::Workbook& book);
// The merged area whose top-left cell is (row, column) as its corner cells, "A11:E11"; the cell
// alone ("A11:A11") when no merge starts there.
QString MergedArea(const office::Sheet& sheet, int row, int column);
// An entry of a ZIP package; empty when missing.
QByteArray Entry(const QByteArray& package, const QString& name);
// Entry names in archive order.
QStringList Entries(const QByteArray& package);
// The compression method of the entry's local header (0 stored) and whether it carries an extra field.
int LocalMethod(const QByteArray& package, int index, bool* extra = nullptr);
// Two land categories in the settings (row 0 "Земли населённых пунктов", row 1 "Земли
// сельскохозяйственного назначения") and the project's category the second.
void TwoLandCategories();

// The user profile LibreOffice runs under in this test process: made by the first conversion and
// kept for the rest (a fresh profile costs every start several seconds of setting up).
QString OfficeProfileUrl();

}  // namespace reports_test
