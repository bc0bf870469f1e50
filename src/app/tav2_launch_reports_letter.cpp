// The cover letter of "Межевой план": its row's entry shows the letter's window.

#include "app/tav2.h"
#include "app/tav2_report_rows.h"
#include "view/reports/frm_soprovod.h"

void TAV2::InstallLetterReports() {
    ReportMenus::Entries()[QStringLiteral("mnuMPsoprovod")] = [this](int) { frmSoprovod::ShowLetter(this); };
}
