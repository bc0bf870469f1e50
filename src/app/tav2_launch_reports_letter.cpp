// The report windows of their own: the cover letter of "Межевой план" and the free-format
// statement of "Прочие документы"; each row's entry shows its window.

#include "app/tav2.h"
#include "app/tav2_report_rows.h"
#include "view/reports/frm_otchet_free.h"
#include "view/reports/frm_soprovod.h"

void TAV2::InstallLetterReports() {
    ReportMenus::Entries()[QStringLiteral("mnuMPsoprovod")] = [this](int) { frmSoprovod::ShowLetter(this); };
    ReportMenus::Entries()[QStringLiteral("mnuOtchetEtcOG(5)")] = [this](int) { frmOtchetFree::ShowReport(this); };
}
