// The neighbours editor's automatic search and the meeting frame's commands: copy and paste of the
// meeting data, the description of the adjacent parcels, and what the notice sheets read.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/dates.h"
#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/tav_text.h"
#include "model/polygon/polygon.h"
#include "model/neighbours/smeg_search.h"
#include "reports/boundary_plan/ved_mp.h"
#include "view/neighbours/frm_sosedi.h"

void frmSosedi::cmdAutoFind_Click() {
    // The search names the project's neighbours: it is not offered while the archive is shown.
    if (!PolUch || state_.IsArj()) return;
    const SmegSearch::Result found =
        SmegSearch::AutoFindSmeg(*PolUch, Servis::project().collPolygons, GridText(), state_.collSmegProject);
    // The search's rows are no edit of the table: no step, and the next edit starts from them.
    SetGridText(found.table);
    state_.strGridClip = GridText();
    for (const SmegnikPtr& s : found.added) state_.collSmegProject.Add(s);
    if (!found.added.isEmpty()) RefreshSmegList();
}

void frmSosedi::cmdIzvCopy_Click() {
    Servis::RunCommand([this] {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(state_.IzvToClipText());
    });
}

void frmSosedi::cmdIzvPaste_Click() {
    try {
        state_.IzvFromClipText(QApplication::clipboard()->text());
    } catch (const AppError&) {
    }
}

void frmSosedi::cmdUpdateOpis_Click() {
    try {
        const QString table = GridText();
        // An empty table leaves the description as it is.
        if (table.isEmpty()) return;
        const QString text = state_.OpisFromTable(table);
        if (text == txtOpis->toPlainText()) return;
        // One step, described as the description's own edits are.
        state_.UndoBegin(QStringLiteral("txtOpis"));
        txtOpis->setPlainText(text);
    } catch (const AppError&) {
    }
}

void frmSosedi::cmdIzvPrint_Click() {
    // The publication of the meeting for this parcel, from the meeting data the window shows.
    std::unique_ptr<office::Workbook> book;
    VedMP::FillMPSheet(13, false, book, PolUch ? PolUch->OboznT(true, false, false) : QString());
}

void frmSosedi::cmdPrint_Click() {
    // The meeting notice, one sheet for each neighbour selected in the list.
    std::unique_ptr<office::Workbook> book;
    VedMP::FillMPSheet(12, false, book, PolUch ? PolUch->OboznT(true, false, false) : QString());
}

SmegMeeting::Values frmSosedi::MeetingReader::Meeting() const {
    SmegMeeting::Values v;
    v.place = form_.cboMesto->currentText();
    v.date = Servis::DateText(form_.txtDateSobr->TextDate());
    v.time = form_.cboTime->currentText();
    v.objectionsFrom = Servis::DateText(form_.txtDateVozrS->TextDate());
    v.objectionsTo = Servis::DateText(form_.txtDateVozrPo->TextDate());
    v.description = form_.txtOpis->toPlainText();
    return v;
}
