#pragma once
// The frame the text parts of documents share: starting the whole text part (the readiness test,
// the workbook from its template, the project marked as changed), finishing after an error (the
// description shown, the workbook written as far as it was filled), the copies of a block that
// repeats per object, and the remarks on points a coordinate table lists in a zone they have no
// coordinates in.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "reports/office/workbook.h"

class AppError;
class tavTochka;

namespace office {
class Sheet;
}

namespace reports {

// The readiness test for parcels (it shows its own message), then a new workbook from the
// template (the office layer shows why it could not), then boolSaveZapros set; null when the
// report does not start.
std::unique_ptr<office::Workbook> StartTextPart(const QString& templateName);
// Shows the error's description alone, then writes the workbook and releases it (a failure of the
// writing is shown too). The path written; empty when nothing was.
QString FinishAfterError(std::unique_ptr<office::Workbook>& book, const AppError& error);

// A block that repeats per object: inserts `rows` rows at `at` and copies the `rows` rows from
// `first` (a block still empty) into them.
void CopyBlock(office::Sheet* sheet, int first, int rows, int at);

// Whether the point has coordinates of its own in the zone (0: the project's coordinates, which
// every point has). A zone the point stores nothing for, or only 0 and 0, it lacks.
bool HasZoneCoordinates(const tavTochka& point, int zone);

// The points that a document's coordinate tables list in a zone they lack: their cells read "-"
// and the run tells which points of which zone they are once its documents are written. An entry
// of a report holds one for its run: the outermost scope collects and, when it ends (not while an
// error unwinds it), shows its lines in one message box; a scope opened inside it adds to it.
class ZoneGapRemarks {
public:
    ZoneGapRemarks();
    ~ZoneGapRemarks();
    ZoneGapRemarks(const ZoneGapRemarks&) = delete;
    ZoneGapRemarks& operator=(const ZoneGapRemarks&) = delete;

    // A point of the contour listed in the zone without coordinates there; a point noted twice
    // (the closing row) counts once. Nothing is kept outside a scope.
    static void Note(int zone, const QString& contour, const QString& point);
    // One line per zone and contour, in the order first met.
    QStringList Lines() const;

private:
    void Show();
    struct Gap {
        int zone;
        QString contour;
        QStringList points;
    };
    std::vector<Gap> gaps_;
    ZoneGapRemarks* outer_ = nullptr;
};

}  // namespace reports
