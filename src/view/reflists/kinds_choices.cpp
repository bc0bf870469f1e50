// The choice lists: rows the caller builds or the settings hold, only marked here (fixed lists:
// no row is added or deleted). Kinds 28 and 41 pick the contour or part to bind to, 47 the
// neighbours found by text, 32 the project's measuring instruments, 48 the project's additional
// engineers.

#include "common/engineers.h"
#include "common/lists.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "model/records/pribor.h"
#include "model/records/record_lists.h"
#include "view/reflists/kinds.h"

namespace reflists {

namespace {

// --- 28, 41, 47: the caller's rows -------------------------------------------------------------------

struct Choice {
    QString caption;  // empty: the caller's strCaption
    QString header;
    int textWidth, markWidth, windowWidth;
};

Choice ChoiceOf(quint8 kind) {
    if (kind == 47) return {QString(), QStringLiteral(" |<Смежник|<Выбрать"), 10800, 800, 12400};
    return {kind == 28 ? QStringLiteral("Укажите уточняемый контур для привязки")
                       : QStringLiteral("Укажите существующую часть для привязки"),
            QStringLiteral(" |<Контур|<Привязать"), 4000, 1500, 6500};
}

void LoadChoice(frmGrid& f, quint8 kind) {
    const Choice c = ChoiceOf(kind);
    f.setWindowTitle(c.caption.isEmpty() ? f.strCaption : c.caption);
    tavGrid& g = *f.tavFG;
    if (kind == 47) {
        g.Clip(f.strClipText);
    } else {
        g.Clip(f.strPolUchtName);
        f.strPolUchtName.clear();  // a cancelled choice hands back nothing
    }
    g.FormatString(c.header);
    g.FormatColumn(2, 4);
    Widths(g, {0, c.textWidth, c.markWidth});
    g.FitColumnsToHeaders();
    f.setMinimumWidth(g.WholeWidth());
    f.SetWidthTwips(c.windowWidth);
    FixedRows(g);
}

void AcceptChoice(frmGrid& f, quint8 kind) {
    tavGrid& g = *f.tavFG;
    const grid::GridModel* m = g.model();
    if (kind == 47) {
        OrderedCollection<qint32> chosen;
        for (qint32 r = 1; r < m->rows(); ++r)
            if (m->text(r, 2) == kTicked) chosen.Add(r);
        f.collSelect = std::move(chosen);
        return;
    }
    for (qint32 r = 1; r < m->rows(); ++r) {
        if (m->text(r, 2) != kTicked) continue;
        QString text = m->text(r, 1);
        if (kind == 41) text = text.mid(text.lastIndexOf(u'/') + 1);
        f.strPolUchtName = text;
        return;
    }
}

// --- 32: the project's instruments ----------------------------------------------------------------

// An instrument's record with its default mark set, as the project keeps it.
QString ProjectRecord(const tavPribor& p) {
    tavPribor copy = p;
    copy.blnDefault = true;
    return copy.Save();
}

void LoadPribors(frmGrid& f) {
    f.setWindowTitle(QStringLiteral("Выберите средства измерения для проекта"));
    tavGrid& g = *f.tavFG;
    g.Cols(2);
    f.SetWidthTwips(10020);
    g.FormatString(QStringLiteral("<Оборудование|<+"));
    Widths(g, {8600, 500}, true);
    g.ColWidth(0, static_cast<qint32>(8600 * Servis::settings().koefInterface));
    g.WordWrap(true);
    const QString list = Servis::settings().strKIpribors;
    if (list.isEmpty()) {
        FixedRows(g);
        return;
    }
    const auto pribors = Servis::GetPriborColl(list);
    // The project's instruments start marked, so that "OK" without a change keeps them.
    QStringList chosen;
    for (const auto& p : Servis::GetPriborColl(f.strPriborServis)) chosen.append(ProjectRecord(*p));
    if (pribors.Count() == 0) {
        FixedRows(g);
        return;
    }
    g.Rows(static_cast<qint32>(pribors.Count()) + 1);
    f.work.pribors = pribors.values();
    for (qint32 n = 1; n <= pribors.Count(); ++n) {
        const tavPribor& p = *pribors(n);
        g.TextMatrix(n, 0, p.NameToList());
        g.TextMatrix(n, 1, chosen.contains(ProjectRecord(p)) ? kTicked : kUnticked);
        g.RowHeight(n, static_cast<qint16>(2 * f.work.h0));
    }
    g.FormatColumn(1, 4);
    FixedRows(g);
}

void AcceptPribors(frmGrid& f) {
    const grid::GridModel* m = f.tavFG->model();
    QStringList records;
    for (qint32 n = 1; n < m->rows() && n <= f.work.pribors.size(); ++n) {
        f.work.row = n;
        if (m->text(n, 1) == kTicked) records.append(ProjectRecord(*f.work.pribors[n - 1]));
    }
    f.strPriborServis = records.join(u'\r');
}

// --- 48: the project's additional engineers ----------------------------------------------------------

void LoadEngineers(frmGrid& f) {
    f.setWindowTitle(QStringLiteral("Дополнительные кадастровые инженеры проекта"));
    tavGrid& g = *f.tavFG;
    g.Rows(Servis::kKISlots + 1);
    g.Cols(3);
    g.FormatString(QStringLiteral(" |<Кадастровый инженер|<Выбрать"));
    g.FormatColumn(2, 4);
    Widths(g, {0, 10800, 800});
    g.FitColumnsToHeaders();
    f.setMinimumWidth(g.WholeWidth());
    f.SetWidthTwips(12400);
    FixedRows(g);
    OrderedCollection<QString> marks = Servis::StringToColl(Servis::project().strKIadditional, QStringLiteral("\t"));
    for (int s = 0; s < Servis::kKISlots; ++s) {
        g.TextMatrix(s + 1, 1, Servis::KIShortNameOrg(static_cast<quint8>(s)));
        if (marks.Count() < s + 1) marks.Add(kUnticked);
        g.TextMatrix(s + 1, 2, marks(s + 1));
    }
    // The project's own engineer is not offered.
    const qint16 choice = f.intKIproject >= 0 ? f.intKIproject : Servis::project().bytKIproject;
    const qint32 own = choice < 1 ? Servis::settings().bytKI + 1 : choice;
    if (own >= 1 && own <= Servis::kKISlots) g.RowHeight(own, 0);
}

void AcceptEngineers(frmGrid& f) {
    const grid::GridModel* m = f.tavFG->model();
    OrderedCollection<QString> marks;
    for (qint32 r = 1; r < m->rows(); ++r) marks.Add(m->text(r, 2));
    Servis::project().strKIadditional = Servis::CollToString(marks, QStringLiteral("\t"));
}

}  // namespace

void AddChoiceKinds(KindTable& table) {
    for (quint8 kind : {quint8(28), quint8(41), quint8(47)})
        table.insert(kind, Kind{[kind](frmGrid& f) { LoadChoice(f, kind); }, [kind](frmGrid& f) { AcceptChoice(f, kind); }, {}});
    table.insert(32, Kind{&LoadPribors, &AcceptPribors, {}});
    table.insert(48, Kind{&LoadEngineers, &AcceptEngineers, {}});
}

}  // namespace reflists
