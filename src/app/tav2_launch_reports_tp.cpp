// The technical plan's text part: the whole text part (of the project or its blocks, and of the
// complex itself) and the sections of "Разделы текстовой части" that this version fills.

#include "app/tav2.h"
#include "app/tav2_report_rows.h"
#include "reports/technical_plan/ved_tp.h"

namespace {

void Section(int index, bool complex) {
    VedTP::TPReport report;
    std::unique_ptr<office::Workbook> book;
    VedTP::FillTPSheet(report, index, false, book, complex, 0);
}

}  // namespace

void TAV2::InstallTechnicalPlanReports() {
    auto& entries = ReportMenus::Entries();
    entries[QStringLiteral("mnuTPtext")] = [](int) { VedTP::MakeTP(false); };
    entries[QStringLiteral("mnuTPtextENK")] = [](int) { VedTP::MakeTP(true); };
    for (int section : {0, 1, 2, 3, 4})
        entries[QStringLiteral("mnuТPrazdel(%1)").arg(section)] = [](int index) { Section(index, false); };
    for (int section : {0, 2, 3})
        entries[QStringLiteral("mnuТPrazdelENK(%1)").arg(section)] = [](int index) { Section(index, true); };
}
