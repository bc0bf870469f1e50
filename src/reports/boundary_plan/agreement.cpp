// The agreement of the boundary in the boundary plan's text part: the stretches each person
// agrees, the act of agreement (one sheet per parcel or contour), its form with disagreements,
// and the meeting notice (one sheet per selected neighbour).

#include <QDate>
#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "common/cadastral_numbers.h"
#include "common/dates.h"
#include "common/engineers.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/office_text.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "geometry/plane_geodesy.h"
#include "model/records/client.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "model/neighbours/smeg_meeting.h"
#include "model/neighbours/smegnik.h"
#include "platform/error.h"
#include "reports/boundary_plan/ved_mp.h"
#include "reports/office/fit.h"
#include "reports/office/office_layer.h"
#include "settings/setting_file.h"

namespace VedMP {

namespace {

QString At(QChar column, int row) { return QString(column) + QString::number(row); }

QString FirstPoint(const tavPolygon& contour) {
    return contour.objTochki && contour.objTochki->Count() > 0 ? contour.objTochki->Item(1)->NameFull(false) : QString();
}

double PerimeterOf(const tavPolygon& contour) {
    bool open = false;
    return contour.Perimetr(open, false);
}

// The inner contours that go into documents.
std::vector<std::shared_ptr<tavPolygon>> InnersToDoc(const tavPolygon& contour) {
    std::vector<std::shared_ptr<tavPolygon>> out;
    if (contour.VnutrKonturs)
        for (const auto& inner : *contour.VnutrKonturs)
            if (inner && inner->ToDoc) out.push_back(inner);
    return out;
}

// The whole ring of a contour from its first point round to it.
QString RingLengths(const tavPolygon& contour) {
    tavSmegnik ring;
    ring.strFrom = ring.strTo = FirstPoint(contour);
    return StretchLengths(contour, ring);
}

// The contours an act or specified-parcels sheet takes of a document entry: the member contours
// of a single land use or a multi-contour parcel, else the entry itself.
std::vector<std::shared_ptr<tavPolygon>> ContoursOf(const std::shared_ptr<tavPolygon>& entry) {
    std::vector<std::shared_ptr<tavPolygon>> out;
    if ((entry->isEZ() || entry->IsMK()) && entry->VneshKonturs) {
        for (const auto& c : *entry->VneshKonturs)
            if (c) out.push_back(c);
    } else {
        out.push_back(entry);
    }
    return out;
}

// The sheet after the current one (the copy laid before it was filled).
office::Sheet* NextSheet(office::Workbook* book, office::Sheet* sheet) {
    return tavOffice::GetSheetByIndex(book, tavOffice::GetSheetIndex(sheet) + 1, true);
}

// The current sheet copied (unfilled) right after itself as "<base> (n)", then looked up again.
office::Sheet* CopyAhead(office::Workbook* book, office::Sheet* sheet, const QString& base, int n) {
    tavOffice::CopySheet(book, sheet, base + QStringLiteral(" (") + QString::number(n) + u')');
    return Servis::OfficeGetSheet(book, 0, true, Servis::OfficeSheetName(sheet));
}

// ---- The act

struct ActState {
    office::Sheet* sheet = nullptr;
    int R = 9;
};

void CustomerRows(ActState& a, const tavPolygon& m) {
    office::Sheet* sheet = a.sheet;
    const auto& s = Servis::settings();
    const auto clients = Servis::GetClientsColl(false);
    const QString first = FirstPoint(m);
    if (clients.Count() == 0) {
        Servis::InsertRows(sheet, a.R, 1, false);
        Servis::SetCellValue(sheet, a.R, 1, first);
        Servis::SetCellValue(sheet, a.R, 2, first);
        Servis::SetCellValue(sheet, a.R, 3, QStringLiteral("-"));
        Servis::SetCellValue(sheet, a.R, 4, QStringLiteral("-"));
        ++a.R;
        return;
    }
    const QDate today = QDate::currentDate();
    const auto inners = InnersToDoc(m);
    bool firstCustomer = true;
    for (const auto& c : clients) {
        Servis::InsertRows(sheet, a.R, 1, false);
        if (firstCustomer) {
            QString points = first;
            for (const auto& inner : inners) points += u'\n' + FirstPoint(*inner);
            Servis::SetCellValue(sheet, a.R, 1, points);
            Servis::SetCellValue(sheet, a.R, 2, points);
            QString length = QStringLiteral("-");
            if (s.bytActAgreementPerimetr == 1) {
                length = Servis::FormatTwoDecimals2(PerimeterOf(m));
                for (const auto& inner : inners) length += u'\n' + Servis::NumText(PerimeterOf(*inner));
            } else if (s.bytActAgreementPerimetr == 2) {
                length = RingLengths(m);
                for (const auto& inner : inners) length += QStringLiteral("; \n") + RingLengths(*inner);
            }
            Servis::SetCellValue(sheet, a.R, 3, length);
            Servis::SetCellValue(sheet, a.R, 4, QStringLiteral("-"));
            firstCustomer = false;
        }
        QString person = c->Podpis(false);
        if (c->Dov.size() > 1) person += QStringLiteral(", по доверенности. ") + c->SobstvToAct();
        Servis::SetCellValue(sheet, a.R, 5, person);
        Servis::SetCellValue(sheet, a.R, 6, c->Document ? c->Document->StringToTxtKPish(false) : QString());
        Servis::SetCellValue(sheet, a.R, 7, tavOffice::TextOrDash(c->Dov));
        Servis::SetCellValue(sheet, a.R, 8, today);
        Servis::SetCellValue(sheet, a.R, 9, QStringLiteral("Согласовано в индивидуальном порядке\n") + Servis::DateText(today));
        tavOffice::AutoFitRow(sheet, a.R, false);
        ++a.R;
    }
    const int n = int(clients.Count());
    if (n > 1)
        for (int column = 1; column <= 4; ++column)
            Servis::MergeArea(sheet, office::Area{a.R - n, column, a.R - 1, column}, false, false);
}

QString NotPresentText() {
    return Servis::DecodeCR(tavXML::GetSettingXML(QStringLiteral("Smeg"), QStringLiteral("NotPresent"),
                                                  QStringLiteral("При согласовании границ не присутствовал.")));
}

}  // namespace

// ---- Stretches

void AddStretch(const tavPolygon& contour, tavSmegnik& record, qsizetype i) {
    const qsizetype n = contour.objTochki->Count();
    auto item = std::make_shared<tavSmegnikGP>();
    item->TochkaFrom = contour.objTochki->Item(i)->NameFull(false);
    item->TochkaTo = contour.objTochki->Item(i < n ? i + 1 : 1)->NameFull(false);
    item->Rasst = contour.Rasst(i, true);
    record.collGP.Add(item);
}

namespace {

// The point names of a contour's ring, each name's first point found without walking the ring:
// an act walks one contour for each of its lines.
struct RingNames {
    explicit RingNames(const tavPolygon& ring) : contour(ring) {
        const qsizetype n = ring.objTochki ? ring.objTochki->Count() : 0;
        names.reserve(size_t(n));
        first.reserve(n);
        for (qsizetype i = 1; i <= n; ++i) {
            names.push_back(ring.objTochki->Item(i)->NameFull(false));
            qsizetype& at = first[names.back()];  // 0 for a name not met before
            if (at == 0) at = i;
        }
        plane.resize(names.size());
    }
    // The first point of the name (from 1); 0 for none.
    qsizetype firstOf(const QString& name) const { return first.value(name, 0); }
    // The side from point i to the next, as contour.Rasst(i, true) measures it: each point's plane
    // coordinates read once (a side's two points are each the next side's point too).
    double length(qsizetype i) const {
        const qsizetype n = qsizetype(names.size());
        const auto at = [this](qsizetype k) -> const std::pair<double, double>& {
            auto& xy = plane[size_t(k - 1)];
            if (!xy) {
                const auto& p = contour.objTochki->Item(k);
                xy = std::pair{p->X2(0), p->Y2(0)};
            }
            return *xy;
        };
        const auto& a = at(i);
        const auto& b = at(i < n ? i + 1 : 1);
        return Servis::RoundBySetting(Zadachi::RasstXY(a.first, a.second, b.first, b.second), Servis::settings().intOkruglCount);
    }
    const tavPolygon& contour;
    std::vector<QString> names;
    QHash<QString, qsizetype> first;
    mutable std::vector<std::optional<std::pair<double, double>>> plane;
};

// The sides of the stretch from the first point named `from` on to the point named `to`, round
// past the last point, each by its first point (from 1). found: `from` names a point of the ring;
// ended: the walk met `to` (else sides holds the whole walk).
struct Walk {
    bool found = false, ended = false;
    QVarLengthArray<qsizetype, 32> sides;  // a line's stretch is mostly a side or a few
};

Walk WalkStretch(const RingNames& ring, const QString& from, const QString& to) {
    Walk w;
    const qsizetype N = qsizetype(ring.names.size());
    const auto name = [&ring](qsizetype i) -> const QString& { return ring.names[size_t(i - 1)]; };
    const qsizetype s = ring.firstOf(from);
    if (s == 0) return w;
    w.found = true;
    w.sides.push_back(s);
    for (qsizetype i = s + 1; i <= N && !w.ended; ++i) {
        if (name(i) == to) w.ended = true;
        else w.sides.push_back(i);
    }
    for (qsizetype i = 1; i <= s && !w.ended; ++i) {
        if (name(i) == to) w.ended = true;
        else w.sides.push_back(i);
    }
    return w;
}

// The lengths of the record's stretch along the ring; each side's length as written goes to
// sides when asked (one per item of collGP, unless the items were summed into one).
QString StretchLengthsOf(const RingNames& ring, tavSmegnik& record, OrderedCollection<QString>* sides = nullptr) {
    const qsizetype N = qsizetype(ring.names.size());
    const auto name = [&ring](qsizetype i) -> const QString& { return ring.names[size_t(i - 1)]; };
    OrderedCollection<QString> L;
    const Walk w = WalkStretch(ring, record.strFrom, record.strTo);
    if (w.found && !w.ended) {
        record.collGP = OrderedCollection<std::shared_ptr<tavSmegnikGP>>();
    } else {
        // Side i as AddStretch adds it, its points' names from the ring and its length taken once.
        for (const qsizetype i : w.sides) {
            auto item = std::make_shared<tavSmegnikGP>();
            item->TochkaFrom = name(i);
            item->TochkaTo = name(i < N ? i + 1 : 1);
            item->Rasst = ring.length(i);
            L.Add(Servis::FormatTwoDecimals2(item->Rasst));
            record.collGP.Add(item);
        }
    }
    const qint32 most = Servis::settings().lngActAgreementSumma;
    const qsizetype K = record.collGP.Count();
    if (most > 0 && K > most) {
        double total = 0;
        for (const auto& item : record.collGP) total += item->Rasst;
        auto sum = std::make_shared<tavSmegnikGP>();
        sum->TochkaFrom = record.collGP.Item(1)->TochkaFrom;
        sum->TochkaTo = record.collGP.Item(K)->TochkaTo;
        sum->Rasst = total;
        record.collGP = OrderedCollection<std::shared_ptr<tavSmegnikGP>>();
        record.collGP.Add(sum);
        L = OrderedCollection<QString>();
        L.Add(Servis::NumText(total));
    }
    QString text = Servis::CollToString(L, QStringLiteral("; "), false);
    if (sides) *sides = std::move(L);
    return text;
}

// A stretch as the act's rows write it, for a record whose collGP is empty: what
// StretchLengthsOf leaves in collGP (each side, or their sum past lngActAgreementSumma sides),
// the points' names taken from the ring and each length's text beside it, without the records.
struct ActStretch {
    struct Item {
        const QString* from;
        const QString* to;
        double rasst;
        QString text;
    };
    QVarLengthArray<Item, 8> items;
    QString text;  // StretchLengthsOf's answer
};

ActStretch ActStretchOf(const RingNames& ring, const QString& from, const QString& to) {
    ActStretch out;
    const Walk w = WalkStretch(ring, from, to);
    if (!w.ended) return out;
    const qsizetype N = qsizetype(ring.names.size());
    out.items.reserve(w.sides.size());
    for (const qsizetype i : w.sides) {
        const double rasst = ring.length(i);
        out.items.push_back({&ring.names[size_t(i - 1)], &ring.names[size_t(i < N ? i : 0)], rasst, Servis::FormatTwoDecimals2(rasst)});
    }
    const qint32 most = Servis::settings().lngActAgreementSumma;
    if (most > 0 && qsizetype(out.items.size()) > most) {
        double total = 0;
        for (const auto& item : out.items) total += item.rasst;
        out.items = {{out.items.front().from, out.items.back().to, total, Servis::NumText(total)}};
    }
    // The texts joined as CollToString joins them (none is empty), written in place: one side's
    // text is the stretch's.
    if (out.items.size() == 1) {
        out.text = out.items.front().text;
        return out;
    }
    qsizetype size = -2;
    for (const auto& item : out.items) size += item.text.size() + 2;
    out.text = QString(size, Qt::Uninitialized);
    QChar* at = out.text.data();
    for (const auto& item : out.items) {
        if (at != out.text.constData()) {
            *at++ = u';';
            *at++ = u' ';
        }
        at = std::copy(item.text.cbegin(), item.text.cend(), at);
    }
    return out;
}

}  // namespace

QString StretchLengths(const tavPolygon& contour, tavSmegnik& record) { return StretchLengthsOf(RingNames(contour), record); }

// ---- The act of agreement

void ActMergePersonCells(office::Sheet* sheet, int firstRow, int lastRow) {
    Servis::MergeColumns(sheet, office::Area{std::min(firstRow, lastRow), 4, std::max(firstRow, lastRow), 9}, true);
}

namespace {

// What the rows of a contour's lines look up, made once for all its lines: the rings of the
// contour and of its holes for documents, and the project's neighbours by their list names (the
// first of a name).
struct ActLookup {
    explicit ActLookup(const tavPolygon& m) : outer(m) {
        const auto holes = InnersToDoc(m);
        inners.reserve(holes.size());
        for (const auto& inner : holes) inners.emplace_back(*inner);
        for (const auto& x : Servis::project().collSmegniki) {
            if (!x) continue;
            const QString name = x->NameToList();
            if (!byName.contains(name)) byName.insert(name, x);
        }
    }
    RingNames outer;
    std::vector<RingNames> inners;
    QHash<QString, std::shared_ptr<tavSmegnik>> byName;
};

// A line of a contour's neighbours table as the act writes it, worked out before its rows are
// inserted.
struct ActLine {
    QString name;                // the person's list name
    QString from, to, lengths;   // A to C of a line of one row
    ActStretch stretch;          // a stretch's sides, one row each when split
    bool split = false;
    int rows = 1;
};

ActLine LineOf(const QStringList& fields, const ActLookup& look) {
    const auto& s = Servis::settings();
    ActLine line;
    line.name = fields.value(2);
    line.from = Servis::TextBeforeBracket(fields.value(0));
    line.to = tavOffice::TextOrDash(Servis::TextBeforeBracket(fields.value(1)));
    const bool ring = line.to == line.from;
    if (!ring && line.to != u"-") {
        // The stretch's sides as collGP would hold them, each side's length as written beside it
        // (RasstStr's text but for a side of no length); a row each when split.
        line.stretch = ActStretchOf(look.outer, line.from, line.to);
        for (size_t k = 0; line.stretch.text.isEmpty() && k < look.inners.size(); ++k)
            line.stretch = ActStretchOf(look.inners[k], line.from, line.to);
        line.lengths = line.stretch.text;
        line.split = line.stretch.items.size() >= 2 && s.blnActAgreementManyRows;
    } else {
        // A person all round the contour gets one row, whatever the split setting: with the
        // perimeter of the ring the point is on (the outer one unless a hole's walk finds it).
        line.lengths = QStringLiteral("-");
        if (ring && s.bytActAgreementPerimetr == 1) {
            tavSmegnik record;
            record.strFrom = line.from;
            record.strTo = line.to;
            const tavPolygon* around = &look.outer.contour;
            if (StretchLengthsOf(look.outer, record).isEmpty())
                for (const auto& inner : look.inners)
                    if (!StretchLengthsOf(inner, record).isEmpty()) {
                        around = &inner.contour;
                        break;
                    }
            line.lengths = Servis::FormatTwoDecimals2(PerimeterOf(*around));
        }
    }
    line.rows = line.split ? int(line.stretch.items.size()) : 1;
    return line;
}

// The line's rows at R, inserted before with their cells A to C split off, D to I too on the first
// row of a person's first line (each row as inserting it alone at R leaves it): written, merged
// and fitted. F: the first row of the person's first
// line for a further line of it (D to I merge down to these rows), below 1 otherwise.
void WriteLine(office::Sheet* sheet, const ActLine& line, const ActLookup& look, int R, int F) {
    const tavPolygon& m = look.outer.contour;
    // Every row gets A to C, the first row also the person's cells D to I (split off with the
    // rest when the row was inserted) unless they merge with an earlier line's: written through
    // the row.
    const auto write = [](std::span<office::CellRun> cells, std::initializer_list<QString> texts) {
        auto cell = cells.begin();
        for (const QString& text : texts) Servis::SetCellString((cell++)->cell, text);
    };
    double fitted = 0;  // the first row's fitted height as merging measured it
    if (line.split) {
        for (int h = 0; h < line.rows; ++h) {
            const auto& item = line.stretch.items[h];
            write(sheet->isolateCells(R + h, 1, 3), {*item.from, *item.to, item.rasst != 0 ? item.text : QStringLiteral("-")});
        }
        // The rows are new: no merge to undo.
        fitted = Servis::MergeColumns(sheet, office::Area{R, 4, R + line.rows - 1, 9}, false);
    } else {
        write(sheet->isolateCells(R, 1, 3), {line.from, line.to, line.lengths});
    }
    if (F >= 1) {
        ActMergePersonCells(sheet, F, R + line.rows - 1);
        return;
    }
    const std::shared_ptr<tavSmegnik> who = look.byName.value(line.name);
    const std::span<office::CellRun> person = sheet->isolateCells(R, 4, 9);
    if (!who) {
        // A line naming no neighbour of the project: its stretch, and dashes for the person.
        for (office::CellRun& run : person) Servis::SetCellString(run.cell, QStringLiteral("-"));
    } else {
        QString absent, notice;
        if (who->GZK) {
            absent = notice = QStringLiteral("-");
        } else {
            if (who->Out) {
                absent = NotPresentText();
                if (m.IzvDateSobr.isValid()) absent += u'\n' + Servis::DateText(m.IzvDateSobr);
            }
            notice = who->IzvSposob;
            if (who->IzvDate.isValid()) notice += u'\n' + Servis::DateText(who->IzvDate);
        }
        write(person, {tavOffice::TextOrDash(who->KN.trimmed().isEmpty() ? QString() : who->KN),
                       who->Predstavitel.isEmpty() ? who->Name : who->Predstavitel + QStringLiteral(", по доверенности. ") + who->Name,
                       tavOffice::TextOrDash(who->Udost), who->GZK || who->Dov.size() < 2 ? QStringLiteral("-") : who->Dov,
                       absent, notice});
        // After the writing: formatting may split the row's cells.
        if (who->GZK) tavOffice::SetVertAlign(sheet, At(u'E', R), At(u'E', R), 2);
    }
    // A split line's first row fits as merging measured it: D to I, empty then, now run down its
    // rows (fitting leaves such cells out), A to C as they were.
    if (fitted > 0) office::setRowHeight(*sheet, R, fitted, true);
    else tavOffice::AutoFitRow(sheet, R, false);
}

void SmegnikRows(office::Sheet* sheet, const OrderedCollection<QStringList>& table, qsizetype line, const ActLookup& look,
                 int& R, int F) {
    const ActLine l = LineOf(table.Item(line), look);
    // The rows of a stretch inserted together: each takes the row below as one by one.
    const int first[] = {0};
    sheet->insertRows(R, l.rows, 1, 3, F < 1 ? std::span<const int>(first) : std::span<const int>(), 9);
    WriteLine(sheet, l, look, R, F);
    R += l.rows;
}

// The rows of all the lines of a contour's neighbours table at R (advanced): the lines of one
// person one after another when merged, each line's rows as SmegnikRows makes them, all inserted
// at once (a table runs to a thousand lines).
void ContourLines(office::Sheet* sheet, const tavPolygon& m, int& R) {
    const auto& s = Servis::settings();
    const ActLookup look(m);
    auto table = Servis::StringToColl2DRows(m.SmegnikiClip, QStringLiteral("\r"), QStringLiteral("\t"));
    static const QString removed = QStringLiteral("#REMOVED#");
    struct Placed {
        ActLine line;
        qsizetype first;  // the place of the person's first line in the order (itself for a first line)
    };
    std::vector<Placed> order;
    order.reserve(size_t(table.Count()));
    for (qsizetype l = 1; l <= table.Count(); ++l) {
        const QStringList& fields = table.Item(l);
        if (fields.value(2) == removed || Servis::TextBeforeBracket(fields.value(0)).trimmed().isEmpty()) continue;
        const qsizetype first = qsizetype(order.size());
        order.push_back({LineOf(fields, look), first});
        if (!s.blnMergeSmegn) continue;
        const QString name = fields.value(2);
        for (qsizetype l2 = l + 1; l2 <= table.Count(); ++l2) {
            QStringList& later = table.Item(l2);
            if (later.value(2) != name) continue;
            order.push_back({LineOf(later, look), first});
            while (later.size() < 3) later << QString();
            later[2] = removed;
        }
    }
    // The first row of a person's first line gets D to I too: split off with the rest.
    int total = 0;
    std::vector<int> wide;
    for (size_t k = 0; k < order.size(); ++k) {
        if (order[k].first == qsizetype(k)) wide.push_back(total);
        total += order[k].line.rows;
    }
    sheet->insertRows(R, total, 1, 3, wide, 9);
    std::vector<int> at(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        at[k] = R;
        const qsizetype first = order[k].first;
        WriteLine(sheet, order[k].line, look, R, first == qsizetype(k) ? -1 : at[size_t(first)]);
        R += order[k].line.rows;
    }
}

}  // namespace

void ActSmegnikRows(office::Sheet* sheet, const OrderedCollection<QStringList>& table, qsizetype line,
                    const tavPolygon& contour, int& R, int F) {
    SmegnikRows(sheet, table, line, ActLookup(contour), R, F);
}

void FillSoglasovaniya(office::Workbook* book, office::Sheet*& sheet) {
    const auto& p = Servis::project();
    const auto& s = Servis::settings();
    int fioRow = 0, fioColumn = 0;
    Servis::GetRangeRowColumn(sheet, QStringLiteral("KI_FIO"), fioRow, fioColumn);
    const QString base = Servis::OfficeSheetName(sheet);
    const QString fio = Servis::KISurnameInitials();
    const bool one = s.blnActAgreementMK1;
    Servis::ProgressStart();
    ActState a;
    int k = 0;
    const qsizetype count = p.collPolygonsDoc->Count();
    for (qsizetype e = 1; e <= count; ++e) {
        const auto& entry = p.collPolygonsDoc->Item(e);
        if (entry && (entry->IsUtochn() || entry->IsObr())) {
            const bool members = entry->isEZ() || entry->IsMK();
            const auto contours = ContoursOf(entry);
            for (size_t i = 0; i < contours.size(); ++i) {
                const tavPolygon& m = *contours[i];
                const size_t j = members ? i + 1 : 0;
                const bool last = !members || i + 1 == contours.size();
                if (entry->isEZ() || j < 2 || !one) {
                    ++k;
                    sheet = CopyAhead(book, sheet, base, k + 1);
                    a.sheet = sheet;
                    a.R = 9;
                    Servis::SetCellValue(sheet, 2, 7, m.OboznT(one, false, false));
                    const double area = one ? entry->TAVtoDocMK(0) : m.TAVtoDoc(0);
                    Servis::SetCellValue(sheet, 3, 7, Servis::NumText(area) + QStringLiteral(" кв.м."));
                    Servis::SetCellValue(sheet, fioRow, fioColumn, fio);
                }
                const bool heading = m.IsMK() && one;
                int H = 0;
                if (heading) {
                    Servis::InsertRows(sheet, a.R, 1, false);
                    H = a.R++;
                }
                if (!m.NotClientToAct) CustomerRows(a, m);
                if (!m.SmegnikiClip.isEmpty()) ContourLines(sheet, m, a.R);
                if (heading) {
                    Servis::MergeArea(sheet, office::Area{H, 1, H, 9}, false, false);
                    Servis::SetCellValue(sheet, H, 1, m.OboznT(false, false, false));
                }
                if (entry->isEZ() || last || !one) {
                    Servis::DeleteRow(sheet, a.R);
                    Servis::SelectCell(sheet, 1, 1);
                    sheet = NextSheet(book, sheet);
                }
            }
        }
        Servis::ProgressValue(float(e) / float(count) * 100.0f);
    }
    Servis::ProgressEnd();
    tavOffice::DeleteSheet(book, Servis::OfficeSheetName(sheet));
}

// ---- The act with disagreements

void FillRaznoglasiya(office::Workbook* book, office::Sheet*& sheet) {
    int fioRow = 0, fioColumn = 0;
    Servis::GetRangeRowColumn(sheet, QStringLiteral("KI_FIO_R"), fioRow, fioColumn);
    const QString base = Servis::OfficeSheetName(sheet);
    const QString fio = Servis::KISurnameInitials();
    int c = 0;
    for (const auto& contour : Servis::project().collPolygonsUch) {
        const qint32 kind = contour ? contour->TipPod : -1;
        if (!contour || !contour->ToDoc || !(kind == 5 || kind == 0 || kind == 2 || kind == 7)) continue;
        sheet = CopyAhead(book, sheet, base, c + 2);
        Servis::SetCellValue(sheet, 2, 4, contour->OboznT(false, false, false));
        Servis::SetCellValue(sheet, 3, 4, Servis::NumText(contour->TAVtoDoc(0)) + QStringLiteral(" кв.м."));
        Servis::SetCellValue(sheet, fioRow, fioColumn, fio);
        Servis::SelectCell(sheet, 2, 4);
        sheet = NextSheet(book, sheet);
        ++c;
    }
    tavOffice::DeleteSheet(book, Servis::OfficeSheetName(sheet));
}

// ---- The notice

namespace {

struct NoticeCell {
    const char* key;
    bool date;
    std::function<QVariant(const tavSmegnik&, const SmegMeeting::Values&, const QString&)> value;
};

QString EngineerField(int field) {
    const int slot = Servis::CurrentKIIndex();
    return slot < Servis::kKISlots ? Servis::engineers().Row(slot).value(field) : QString();
}

QVariant DateOf(const QString& text) {
    const QDate d = Servis::ParseDateText(text);
    return d.isValid() ? QVariant(d) : QVariant();
}

const std::vector<NoticeCell>& NoticeCells() {
    using N = const tavSmegnik&;
    using V = const SmegMeeting::Values&;
    using O = const QString&;
    const auto engineer = [](int field) { return [field](N, V, O) { return QVariant(EngineerField(field)); }; };
    const auto clients = [](bool full) {
        return [full](N, V, O) {
            return QVariant(Servis::ClientsToText(false, true, false, false, full, full, 0));
        };
    };
    static const std::vector<NoticeCell> cells = {
        {"KAD_ING_FIO", false, [](N, V, O) { qint32 slot = -1; return QVariant(Servis::KIFio(slot)); }},
        {"KAD_ING_ATT", false, engineer(4)},
        {"KAD_ING_ADRES", false, engineer(6)},
        {"KAD_ING_EMAIL", false, engineer(7)},
        {"KAD_ING_TEL", false, engineer(5)},
        {"KOMU", false, [](N n, V, O) { return QVariant(n.Name); }},
        {"KUDA", false, [](N n, V, O) { return QVariant(n.Propiska); }},
        {"KN_ALL", false, [](N, V, O o) { return QVariant(o); }},
        {"ADRES_UCH", false,
         [](N, V, O) {
             const auto& a = Servis::project().objAddress;
             return QVariant(a ? a->StringToTxt(true, true, true, false, true) : QString());
         }},
        {"ZAK_NAME_FULL", false, clients(false)},
        {"IZV_PLACE", false, [](N, V v, O) { return QVariant(v.place); }},
        {"IZV_DATE_SOBR", true, [](N, V v, O) { return DateOf(v.date); }},
        {"IZV_TIME_SOBR", false, [](N, V v, O) { return QVariant(v.time); }},
        {"KAD_ING_ADRES_OZN", false, engineer(9)},
        {"IZV_DATE_START", true, [](N, V v, O) { return DateOf(v.objectionsFrom); }},
        {"IZV_DATE_END", true, [](N, V v, O) { return DateOf(v.objectionsTo); }},
        {"KAD_ING_ADRES_VOZR", false, engineer(9)},
        {"IZV_SMEGNIKI", false, [](N, V v, O) { return QVariant(v.description); }},
        {"IZV_DATE_NOW", true, [](N n, V, O) { return n.IzvDate.isValid() ? QVariant(n.IzvDate) : QVariant(); }},
        {"KAD_ING_SURNAME", false, engineer(0)},
        {"KAD_ING_FIRST", false, engineer(1)},
        {"KAD_ING_PATRONYMIC", false, engineer(2)},
        {"KAD_ING_ORGANIZATION", false, engineer(3)},
        {"KN_BLOCK", false,
         [](N, V, O o) {
             QString text = o, tail;
             return QVariant(o.isEmpty() ? QString() : Servis::SplitKNTail(text, tail, Servis::KNBlock));
         }},
        {"KAD_ING_REESTR", false, engineer(21)},
        {"KAD_ING_SRO", false, engineer(22)},
        {"DOGOVOR_DATE", true,
         [](N, V, O) {
             const QDate d = Servis::project().dateDogovor;
             return d.isValid() ? QVariant(d) : QVariant();
         }},
        {"DOGOVOR_NUMBER", false, [](N, V, O) { return QVariant(Servis::project().strNomerDogovor); }},
        {"ZAK_FULL", false, clients(true)},
        {"IZV_DATE_START_2", true, [](N, V v, O) { return DateOf(v.objectionsFrom); }},
        {"IZV_DATE_END_2", true, [](N, V v, O) { return DateOf(v.objectionsTo); }},
        {"KAD_ING_SNILS", false, engineer(18)},
        {"DOGOVOR_NAME", false, [](N, V, O) { return QVariant(Servis::project().strNameDogovor); }},
        {"KAD_ING_SRO_NUMBER", false, engineer(23)},
        {"KAD_ING_SRO_DATE", false, engineer(24)},
    };
    return cells;
}

}  // namespace

void FillIzveshchenie(office::Workbook* book, office::Sheet*& sheet, const QString& objectText) {
    const SmegMeeting::Reader* editor = SmegMeeting::OpenEditor();
    if (!editor) return;
    const SmegnikList selected = editor->CollSmegSel();
    const qsizetype n = selected.Count();
    if (n == 0) return;
    const SmegMeeting::Values meeting = editor->Meeting();
    const QString base = Servis::OfficeSheetName(sheet);
    const auto& cells = NoticeCells();
    // The named cells, located once: the copies share the layout. A cell the template lacks is
    // left out.
    std::vector<std::pair<int, int>> at(cells.size(), {0, 0});
    for (size_t k = 0; k < cells.size(); ++k) {
        try {
            Servis::GetRangeRowColumn(sheet, QString::fromLatin1(cells[k].key), at[k].first, at[k].second);
        } catch (const AppError&) {
            at[k] = {0, 0};
        }
    }
    try {
        for (qsizetype i = 1; i <= n; ++i) {
            const auto& who = selected.Item(i);
            if (i < n) sheet = CopyAhead(book, sheet, base, int(i + 1));
            else sheet = Servis::OfficeGetSheet(book, 0, true, Servis::OfficeSheetName(sheet));
            for (size_t k = 0; k < cells.size(); ++k) {
                if (at[k].first < 1 || !who) continue;
                const QVariant value = cells[k].value(*who, meeting, objectText);
                if (cells[k].date && !value.isValid()) continue;
                Servis::SetCellValue(sheet, at[k].first, at[k].second, value.isValid() ? value : QVariant(QString()));
            }
            Servis::SelectCell(sheet, 1, 1);
            if (i < n) sheet = NextSheet(book, sheet);
        }
    } catch (const AppError& e) {
        // A neighbour's values must never land on another neighbour's sheet: stop here.
        throw AppError(e.number(), QStringLiteral("Ошибка: ") + e.description() + u'(' + QString::number(e.number()) + u')');
    }
}

}  // namespace VedMP
