// The technical plan's text part: the whole text part (of the project or its blocks, and of the
// complex itself), the sections of "Разделы текстовой части", the declaration and the notices with
// the map picture they carry, and the inspection act.

#include <QImage>
#include <QPointer>

#include "app/tav2.h"
#include "app/tav2_report_rows.h"
#include "platform/error.h"
#include "render/picture.h"
#include "reports/technical_plan/declaration.h"
#include "reports/technical_plan/ved_tp.h"
#include "view/map/map_picture.h"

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
    for (int section : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})
        entries[QStringLiteral("mnuТPrazdel(%1)").arg(section)] = [](int index) { Section(index, false); };
    for (int section : {0, 2, 3, 5, 6, 8, 9})
        entries[QStringLiteral("mnuТPrazdelENK(%1)").arg(section)] = [](int index) { Section(index, true); };
    entries[QStringLiteral("mnuTPother(0)")] = [](int) { VedTP::MakeDeclaration(false, 0); };
    for (int mode : {1, 2, 3, 5, 6})
        entries[QStringLiteral("mnuTPnotice(%1)").arg(mode)] = [](int index) { VedTP::MakeDeclaration(false, index); };
    entries[QStringLiteral("mnuTPdeclarationENK")] = [](int) { VedTP::MakeDeclaration(true, 0); };
    entries[QStringLiteral("mnuAItext")] = [](int) { VedTP::MakeAI(); };
    // The notices' picture: the map box drawn off screen at its size in millimetres.
    VedTP::MapPictureHook() = [window = QPointer<TAV2>(this)](const QString& path, int& width, int& height) {
        MapView::MapPole* pole = window ? window->pole : nullptr;
        if (!pole) throw AppError(5, QStringLiteral("Карта не открыта"));
        const QImage picture = MapView::MapPicture(*pole);
        if (picture.isNull()) throw AppError(5, QStringLiteral("Пустое изображение карты"));
        tavPNG2::SavePictureAs(path, picture, 100);
        width = picture.width();
        height = picture.height();
    };
}
