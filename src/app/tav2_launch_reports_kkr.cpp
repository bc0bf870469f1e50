// The complex works' text parts: the whole workbook, the workbook of the objects without rights,
// and the sections of their two "Разделы текстовой части" submenus.

#include "app/tav2.h"
#include "app/tav2_report_rows.h"
#include "reports/complex_works/ved_kkr.h"

void TAV2::InstallComplexWorksReports() {
    auto& entries = ReportMenus::Entries();
    entries[QStringLiteral("mnuKKR1(5)")] = [](int) { VedKKR::MakeKKR(); };
    entries[QStringLiteral("mnuKKR1(25)")] = [](int) { VedKKR_NO::MakeKKRNO(); };
    entries[QStringLiteral("mnuKKRtext")] = [](int index) {
        std::unique_ptr<office::Workbook> book;
        VedKKR::FillKKRSheet(index, false, book);
    };
    entries[QStringLiteral("mnuKKRtextNo")] = [](int index) {
        std::unique_ptr<office::Workbook> book;
        VedKKR_NO::FillKKRNOSheet(index, false, book);
    };
}
