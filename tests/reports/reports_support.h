#pragma once
// Helpers of the report tests: a workbook written as a package and read back, and the parts of a
// package as text.

#include <QByteArray>
#include <QString>
#include <memory>

#include "reports/office/workbook.h"

namespace reports_test {

std::unique_ptr<office::Workbook> RoundTrip(const office::Workbook& book);
// An entry of a ZIP package; empty when missing.
QByteArray Entry(const QByteArray& package, const QString& name);
// Entry names in archive order.
QStringList Entries(const QByteArray& package);
// The compression method of the entry's local header (0 stored) and whether it carries an extra field.
int LocalMethod(const QByteArray& package, int index, bool* extra = nullptr);
// Two land categories in the settings (row 0 "Земли населённых пунктов", row 1 "Земли
// сельскохозяйственного назначения") and the project's category the second.
void TwoLandCategories();

}  // namespace reports_test
