#include "reports/text_part_frame.h"

#include <exception>

#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_readiness.h"
#include "model/point/point.h"
#include "platform/error.h"
#include "platform/ui.h"
#include "reports/office/office_layer.h"

namespace reports {

std::unique_ptr<office::Workbook> StartTextPart(const QString& templateName) {
    if (Servis::NoDataForDoc(true, true, false)) return nullptr;
    office::Sheet* sheet = nullptr;
    auto book = Servis::OfficeOpenWorkbook(sheet, 1, templateName, 0);
    if (book) Servis::project().boolSaveZapros = true;
    return book;
}

QString FinishAfterError(std::unique_ptr<office::Workbook>& book, const AppError& error) {
    platform::MsgBox(error.description(), platform::vbOKOnly);
    try {
        return Servis::OfficeFinishWorkbook(book, 1, QString());
    } catch (const AppError& e) {
        book.reset();
        platform::MsgBox(e.description(), platform::vbOKOnly);
        return QString();
    }
}

void CopyBlock(office::Sheet* sheet, int first, int rows, int at) {
    office::Sheet* source = nullptr;
    Servis::InsertRows(sheet, at, rows, false);
    Servis::CopyRows(sheet, first, first + rows - 1, at, source);
}

bool HasZoneCoordinates(const tavTochka& point, int zone) {
    if (zone <= 0) return true;
    return point.Xzone(quint8(zone)) != 0 || point.Yzone(quint8(zone)) != 0;
}

namespace {
ZoneGapRemarks*& CurrentZoneGaps() {
    static ZoneGapRemarks* current = nullptr;
    return current;
}
}  // namespace

ZoneGapRemarks::ZoneGapRemarks() : outer_(CurrentZoneGaps()) {
    if (!outer_) CurrentZoneGaps() = this;
}

ZoneGapRemarks::~ZoneGapRemarks() {
    if (outer_) return;
    CurrentZoneGaps() = nullptr;
    if (std::uncaught_exceptions() > 0) return;
    try {
        Show();
    } catch (...) {
        // A remark that cannot be shown does not undo the documents written.
    }
}

void ZoneGapRemarks::Note(int zone, const QString& contour, const QString& point) {
    ZoneGapRemarks* run = CurrentZoneGaps();
    if (!run) return;
    for (Gap& g : run->gaps_) {
        if (g.zone != zone || g.contour != contour) continue;
        if (!g.points.contains(point)) g.points << point;
        return;
    }
    run->gaps_.push_back(Gap{zone, contour, {point}});
}

QStringList ZoneGapRemarks::Lines() const {
    const ZoneGapRemarks& run = outer_ ? *outer_ : *this;
    QStringList lines;
    for (const Gap& g : run.gaps_)
        lines << QStringLiteral("Зона %1, контур %2: точки %3").arg(g.zone).arg(g.contour, g.points.join(QStringLiteral(", ")));
    return lines;
}

void ZoneGapRemarks::Show() {
    if (outer_ || gaps_.empty()) return;
    const QStringList lines = Lines();
    gaps_.clear();
    platform::MsgBox(QStringLiteral("Точки без координат в зоне (в таблицах координат \"-\"):\r\n") +
                         lines.join(QStringLiteral("\r\n")),
                     platform::vbOKOnly | platform::vbInformation);
}

}  // namespace reports
