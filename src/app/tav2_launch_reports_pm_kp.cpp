// The survey project's and the map-plan's text parts: the sections of "Разделы текстовой части",
// and the documents the contents lists make when the user accepts them (kind 26 the survey
// project, kind 31 the map-plan; a boundary description is made at once, without the list).

#include <QProgressBar>

#include "app/tav2.h"
#include "app/tav2_report_rows.h"
#include "common/predicates.h"
#include "reports/map_plan/ved_kp.h"
#include "reports/survey_project/ved_pm.h"
#include "view/reflists/frm_grid.h"

void TAV2::InstallSurveyAndMapPlanReports() {
    auto& entries = ReportMenus::Entries();
    entries[QStringLiteral("mnuPMrazdel")] = [](int index) {
        std::unique_ptr<office::Workbook> book;
        vedPM::FillPMSheet(index, false, book);
    };
    entries[QStringLiteral("mnuKPrazdel")] = [](int index) {
        std::unique_ptr<office::Workbook> book;
        VedKP::FillKPSheet(index, false, book);
    };
    frmGrid::SetDocumentBuilder([this](quint8 kind) {
        if (kind == 26) {
            vedPM::MakePM();
        } else if (kind == 31) {
            const bool atOnce = Servis::IsOpisanieZone();
            if (atOnce) SetStatus(QStringLiteral("Происходит формирование текстовой части..."));
            VedKP::MakeKP();
            if (atOnce) SetStatus(QStringLiteral("Формирование текстовой части завершено."));
        }
        if (pole && pole->ProgressBar1) pole->ProgressBar1->setVisible(false);
    });
}
