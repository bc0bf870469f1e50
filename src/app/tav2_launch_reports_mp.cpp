// The boundary plan's text part: the whole text part and the sections of "Разделы текстовой части"
// that this version fills; the plan's side documents and the statements of "Прочие документы".

#include "app/tav2.h"
#include "app/tav2_report_rows.h"
#include "common/project_state.h"
#include "model/polygon/polygon.h"
#include "reports/boundary_plan/protocol.h"
#include "reports/boundary_plan/side_sheets.h"
#include "reports/boundary_plan/ved_mp.h"
#include "reports/statements/ved_excel.h"
#include "reports/statements/ved_og.h"

void TAV2::InstallBoundaryPlanReports() {
    auto& entries = ReportMenus::Entries();
    entries[QStringLiteral("mnuMPtext")] = [](int) { VedMP::MakeMP(); };
    for (int section : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
        entries[QStringLiteral("mnuMPrazdel(%1)").arg(section)] = [](int index) {
            std::unique_ptr<office::Workbook> book;
            VedMP::FillMPSheet(index, false, book, QString());
        };
    entries[QStringLiteral("mnuMPprotocol")] = [](int) { VedMP::MakeProtocol(); };
    entries[QStringLiteral("mnuShemaKPTtext")] = [](int) {
        std::unique_ptr<office::Workbook> book;
        VedMP::MakeShemaKPT(book, false);
    };
    entries[QStringLiteral("mnuShemaParcels2")] = [](int) { VedMP::MakeSchemaParcels(); };
    // The row's test has made sure the active contour has a point.
    entries[QStringLiteral("mnuOtchetVed")] = [](int) { VedWord::MakeVedActive(*Servis::project().PolAc); };
    entries[QStringLiteral("mnuOtchetEtcOG(0)")] = [](int) { VedExcel::MakeVed(); };
    entries[QStringLiteral("mnuOtchetEtcOG(1)")] = [](int) { VedOG::MakeVedOG(); };
    entries[QStringLiteral("mnuOtchetEtcOG(4)")] = [](int) { VedMP::MakeMessageErrors(); };
}
