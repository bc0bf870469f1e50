// The archives of whole records kept across projects: frequent addresses (5), regular customers
// for the customer editor (25) and for the applicant (39), frequent documents (29). Rows are the
// records themselves (frmGrid::collItems), reordered and deleted here but never edited; "OK"
// hands the ticked ones to the target the calling editor set (frmGrid::targets) and stores the
// archive back in the order the rows now have.

#include <QString>
#include <QStringList>

#include "common/error.h"
#include "common/numbers.h"
#include "common/state.h"
#include "common/text.h"
#include "controls/grid/grid_control.h"
#include "model/records/address.h"
#include "model/records/client.h"
#include "model/records/document.h"
#include "model/records/record_lists.h"
#include "platform/ui.h"
#include "view/reflists/kinds.h"

namespace reflists {

namespace {

constexpr QChar kRecordSeparator = u'\r';

template <class T>
std::shared_ptr<T> RowRecord(const frmGrid& f, qsizetype row) {
    return std::static_pointer_cast<T>(f.collItems.at(row - 1));
}

// The archive text of the rows' records in their present order.
template <class T>
QString ArchiveText(const frmGrid& f, QString (*line)(const T&)) {
    QStringList lines;
    for (const auto& item : f.collItems) lines.append(line(*std::static_pointer_cast<T>(item)));
    return lines.join(kRecordSeparator);
}

QString AddressLine(const tavAddress& a) { return Servis::EncodeRS(a.Save()); }
QString ClientLine(const tavClient& c) { return c.Save(); }
QString DocumentLine(const tavDocument& d) { return d.Save(); }

// The rows whose mark column holds a tick, in row order (only rows that have a record).
QList<qint32> TickedRows(const frmGrid& f, int markCol) {
    const grid::GridModel* m = f.tavFG->model();
    QList<qint32> rows;
    for (qint32 r = 1; r < m->rows() && r <= f.collItems.size(); ++r)
        if (m->text(r, markCol) == kTicked) rows.append(r);
    return rows;
}

void Untick(frmGrid& f, const QList<qint32>& rows, int markCol) {
    for (qint32 r : rows) f.tavFG->TextMatrix(r, markCol, kUnticked);
}

// Rows of record text and an unticked mark, the records in collItems.
template <class List, class Text>
void LoadRows(frmGrid& f, const List& records, Text text) {
    QStringList rows;
    f.collItems.clear();
    for (const auto& r : records) {
        f.collItems.append(r);
        rows.append(text(*r) + u'\t' + kUnticked);
    }
    const QString grid = rows.join(kRecordSeparator);
    if (!grid.isEmpty()) f.tavFG->Clip(grid, 0, 2, true);
    else f.tavFG->Cols(2);
}

// --- 5 and 25 (39): addresses and customers -------------------------------------------------------

void LoadArchive(frmGrid& f, quint8 kind) {
    tavGrid& g = *f.tavFG;
    if (kind == 5) {
        f.setWindowTitle(QStringLiteral("Часто используемые адреса участков"));
        LoadRows(f, frmGrid::GetAdresColl(), [](const tavAddress& a) { return a.StringToTxt(); });
        g.FormatString(QStringLiteral("<Адрес|<Добавить в проект"));
    } else {
        f.setWindowTitle(QStringLiteral("Постоянные заказчики"));
        LoadRows(f, Servis::GetClientsColl(true), [](const tavClient& c) { return c.StringToList(); });
        g.FormatString(QStringLiteral("<Заказчики|<Добавить в проект"));
    }
    g.FormatColumn(1, 4);
    Widths(g, {10000, 1500}, true);
    f.SetWidthTwips(12400);
    ObjectRows(g);
}

void AcceptAddresses(frmGrid& f) {
    if (f.collItems.isEmpty()) {
        Servis::settings().strAdresT2.clear();
        return;
    }
    const QList<qint32> ticked = TickedRows(f, 1);
    const QString archive = ArchiveText<tavAddress>(f, &AddressLine);
    if (!ticked.isEmpty() && f.targets.address) f.targets.address(RowRecord<tavAddress>(f, ticked.first()));
    Servis::settings().strAdresT2 = archive;
}

void AcceptClients(frmGrid& f) {
    if (f.collItems.isEmpty()) {
        Servis::settings().strClientsT.clear();
        return;
    }
    const QList<qint32> ticked = TickedRows(f, 1);
    QList<ClientPtr> chosen;
    for (qint32 r : ticked) chosen.append(RowRecord<tavClient>(f, r));
    const QString archive = ArchiveText<tavClient>(f, &ClientLine);
    Untick(f, ticked, 1);
    Servis::settings().strClientsT = archive;
    if (f.targets.clients) f.targets.clients(chosen);
}

void AcceptDeclarant(frmGrid& f) {
    if (f.collItems.isEmpty()) {
        Servis::settings().strClientsT.clear();
        return;
    }
    const QList<qint32> ticked = TickedRows(f, 1);
    ClientPtr chosen = ticked.isEmpty() ? nullptr : RowRecord<tavClient>(f, ticked.last());
    const QString archive = ArchiveText<tavClient>(f, &ClientLine);
    Untick(f, ticked, 1);
    Servis::settings().strClientsT = archive;
    if (f.targets.declarant) f.targets.declarant(chosen);
}

// --- 29: documents ----------------------------------------------------------------------------------

// The most copies one row may add: the list offers 1 to 8, a typed count up to this is taken.
constexpr int kMaxCopies = 99;

void LoadDocuments(frmGrid& f) {
    tavGrid& g = *f.tavFG;
    f.setWindowTitle(QStringLiteral("Часто используемые документы"));
    LoadRows(f, Servis::GetDocumentsColl(2), [](const tavDocument& d) { return d.StringToList(); });
    if (f.collItems.isEmpty()) g.Cols(3);
    g.FormatString(QStringLiteral("<Документ|<Добавить|<Количество"));
    g.FormatColumn(1, 4);
    g.FormatColumn(2, 3);
    QStringList counts;
    for (int i = 1; i <= 8; ++i) counts.append(QString::number(i));
    g.CboList2(counts.join(kRecordSeparator));
    Widths(g, {10000, 1100, 1100}, true);
    f.SetWidthTwips(13000);
    ObjectRows(g);
}

// The count of a row: -1 for an empty cell (the record itself, once); else a whole number from 0
// to kMaxCopies, any other text raising 13 with the row kept for the message.
int CopiesOf(frmGrid& f, qint32 row) {
    const QString text = f.tavFG->model()->text(row, 2).trimmed();
    if (text.isEmpty()) return -1;
    double value = 0;
    f.work.row = row;
    if (!Servis::TryStrToDbl(text, value) || value != static_cast<int>(value) || value < 0 || value > kMaxCopies)
        Servis::Raise(Err::TypeMismatch);
    return static_cast<int>(value);
}

void AcceptDocuments(frmGrid& f) {
    if (f.collItems.isEmpty()) {
        Servis::settings().strDocumentsTtp.clear();
        return;
    }
    const QList<qint32> ticked = TickedRows(f, 1);
    const bool single = f.targets.documentsSingle;
    QList<DocumentPtr> chosen;
    for (qint32 r : ticked) {
        const DocumentPtr doc = RowRecord<tavDocument>(f, r);
        if (single) {
            chosen = {doc};
            continue;
        }
        const int copies = CopiesOf(f, r);
        if (copies < 0) {
            chosen.append(doc);
            continue;
        }
        for (int i = 0; i < copies; ++i) {
            auto copy = std::make_shared<tavDocument>();
            copy->Import(doc->Save());
            chosen.append(copy);
        }
    }
    const QString archive = ArchiveText<tavDocument>(f, &DocumentLine);
    Untick(f, ticked, 1);
    Servis::settings().strDocumentsTtp = archive;
    if (f.targets.documents) f.targets.documents(chosen, single && !ticked.isEmpty());
}

}  // namespace

void AddRecordKinds(KindTable& table) {
    table.insert(5, Kind{[](frmGrid& f) { LoadArchive(f, 5); }, &AcceptAddresses, {}});
    table.insert(25, Kind{[](frmGrid& f) { LoadArchive(f, 25); }, &AcceptClients, {}});
    table.insert(39, Kind{[](frmGrid& f) { LoadArchive(f, 39); }, &AcceptDeclarant, {}});
    table.insert(29, Kind{&LoadDocuments, &AcceptDocuments, {}});
}

}  // namespace reflists

OrderedCollection<std::shared_ptr<tavAddress>> frmGrid::GetAdresColl() {
    OrderedCollection<std::shared_ptr<tavAddress>> out;
    const QString text = Servis::settings().strAdresT2;
    if (text.isEmpty()) return out;
    for (const QString& line : text.split(u'\r')) {
        if (line.isEmpty()) continue;
        auto a = std::make_shared<tavAddress>();
        try {
            a->Import(Servis::DecodeRS(line));
        } catch (const AppError& e) {
            // Taken with the fields read, as a customer line is.
            platform::MsgBox(e.description(), platform::vbOKOnly);
        }
        out.Add(a);
    }
    return out;
}
