// The boundary plan's text part: the whole text part and the sections of "Разделы текстовой части"
// that this version fills.

#include "app/tav2.h"
#include "app/tav2_report_rows.h"
#include "reports/boundary_plan/ved_mp.h"

void TAV2::InstallBoundaryPlanReports() {
    auto& entries = ReportMenus::Entries();
    entries[QStringLiteral("mnuMPtext")] = [](int) { VedMP::MakeMP(); };
    for (int section : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
        entries[QStringLiteral("mnuMPrazdel(%1)").arg(section)] = [](int index) {
            std::unique_ptr<office::Workbook> book;
            VedMP::FillMPSheet(index, false, book, QString());
        };
}
