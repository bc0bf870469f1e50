#include "model/neighbours/smeg_search.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <cstdlib>
#include <exception>

#include "common/cadastral_numbers.h"
#include "common/collection.h"
#include "common/sized_list.h"
#include "model/records/address.h"
#include "model/point/zadachi_points.h"

namespace SmegSearch {

bool IsSmegSource(const tavPolygon& contour) {
    if (contour.IsUch(false)) {
        switch (contour.TipPod) {
            case 0: case 2: case 3: case 10: case 12: case 20: break;
            default: return false;
        }
        QString number = contour.OboznT(true);
        return Servis::TestKN(number, Servis::KNParcel);
    }
    if (contour.IsVnutr()) {
        if (const auto parent = contour.Parent()) return IsSmegSource(*parent);
    }
    return false;
}

namespace {

// The working data of one run: the table's rows, the neighbour list as the search extends it,
// and the neighbours it created.
class SmegSearchRun {
public:
    SmegSearchRun(const QString& table, const SmegnikList& neighbours) : neighbours_(neighbours) {
        if (!table.isEmpty()) rows_ = table.split(u'\r');
    }

    void Search(const tavPolygon& contour);
    // What the walk asks of every candidate at every point, worked out once per run: the
    // contours' attributes do not change while it runs.
    void Prepare(const PolygonList& candidates);

    Result Finish() const { return {rows_.join(u'\r'), added_}; }

private:
    void AddSmegRow(const QString& designation, const QString& fromName, const QString& toName,
                    const tavPolygon& candidate);
    void SearchOne(const tavPolygon& p);
    // Whether a neighbour of the working list goes by the list text.
    bool Listed(const QString& text) const;

    struct Candidate {
        const tavPolygon* contour;
        QString key;          // the folded name
        QString designation;  // the full designation
    };

    QStringList rows_;
    SmegnikList neighbours_;
    SmegnikList added_;
    // The candidates that can be neighbours, in project order.
    QList<Candidate> sources_;
};

void SmegSearchRun::Prepare(const PolygonList& candidates) {
    sources_.clear();
    for (const auto& c : candidates)
        if (c && IsSmegSource(*c)) sources_.append({c.get(), Servis::FoldKey(c->Name), c->OboznT(true)});
}

void SmegSearchRun::AddSmegRow(const QString& designation, const QString& fromName, const QString& toName,
                               const tavPolygon& candidate) {
    const QString stretch = fromName + u'\t' + toName + u'\t';
    // A row of this stretch whose neighbour is gone from the list (renamed before its rows
    // followed it, or removed) is replaced by the rows found now, in its place.
    qsizetype place = -1;
    for (qsizetype r = rows_.size() - 1; r >= 0; --r) {
        if (!rows_[r].startsWith(stretch) || Listed(rows_[r].mid(stretch.size()).section(u'\t', 0, 0))) continue;
        rows_.removeAt(r);
        place = r;
    }
    // Only the rows there before this stretch count as duplicates: co-owners of one parcel, each
    // a neighbour of its own, all get their row.
    const qsizetype r0 = rows_.size();
    QStringList fresh;
    bool found = false;
    for (const SmegnikPtr& n : neighbours_) {
        if (!n || n->KN != designation) continue;
        const QString row = stretch + n->NameToList();
        if (!rows_.mid(0, r0).contains(row)) fresh.append(row);
        found = true;
    }
    if (!found) {
        auto n = std::make_shared<tavSmegnik>();
        n->Name = QStringLiteral("-");
        n->KN = designation;
        if (candidate.AddressObj && !candidate.AddressObj->IsEmpty())
            n->AdresUch = candidate.AddressObj->StringToTxt(true, true, true, false, true);
        neighbours_.Add(n);
        added_.Add(n);
        fresh.append(stretch + n->NameToList());
    }
    if (place < 0) place = rows_.size();
    for (const QString& row : fresh) rows_.insert(place++, row);
}

bool SmegSearchRun::Listed(const QString& text) const {
    for (const SmegnikPtr& n : neighbours_)
        if (n && n->NameToList() == text) return true;
    return false;
}

// Whether the point lies on c (on one of its points or sides) and where: the point's position, or
// the side's. A point within the side test's 0.01 m of the side's far corner takes that corner's
// position: the side test answers the first side near it, which for a corner that is not the very
// same point is the side before it, and the walk would take that for a jump along c.
bool SmegPositionOn(const tavPolygon& p, const tavTochka& q, const tavPolygon& c, qsizetype& k) {
    if (!p.IsPointOnPolygon(q, c, k, true)) return false;
    const tavTochka& at = *c.objTochki->Item(k);
    if (!at.IsEqual(q)) {
        const auto next = c.TochkaNext(k);
        if (next && Zadachi::RasstDirr(q, *next, true) < 0.01) k = c.TochkaNextI(k);
    }
    return true;
}

void SmegSearchRun::SearchOne(const tavPolygon& p) {
    const qsizetype n = p.objTochki ? p.objTochki->Count() : 0;
    const auto point = [&p](qsizetype i) -> const tavTochka& { return *p.objTochki->Item(i); };
    // The contours already found at each point (by folded name), kept apart from the points.
    QList<QSet<QString>> found = Servis::SizedList<QSet<QString>>(n + 1);
    // The candidates other than the contour itself whose boxes overlap its box, in project order:
    // the only ones any point of it can lie on.
    QList<const Candidate*> near;
    for (const Candidate& cand : sources_)
        if (cand.contour->Name != p.Name && p.IsCrossPre(*cand.contour)) near.append(&cand);
    // The points of the stretches found on each near candidate. Another point of a stretch finds
    // the very same stretch again (the walks stop only between two points), whose row is there
    // already: such points are skipped, which keeps a stretch running on past the last point from
    // being walked again at every one of its points.
    QList<QList<bool>> inStretch = Servis::SizedList<QList<bool>>(near.size());
    qsizetype i = 1, reach = 0;
    while (i <= n) {
        for (qsizetype ci = 0; ci < near.size(); ++ci) {
            const Candidate& cand = *near[ci];
            const tavPolygon* c = cand.contour;
            const QString& key = cand.key;
            if (found[i].contains(key)) continue;
            if (!inStretch[ci].isEmpty() && inStretch[ci][i]) continue;
            if (p.IsEqual(*c)) {
                const QString first = point(1).NameFull();
                AddSmegRow(cand.designation, first, first, *c);
                return;
            }
            qsizetype k0 = 0;
            if (!SmegPositionOn(p, point(i), *c, k0)) continue;
            const qsizetype m = c->objTochki ? c->objTochki->Count() : 0;
            // Walks from point i while the points lie on c at the same or adjacent positions
            // (1 and m adjacent across c's closing point); returns the last point reached.
            bool roundAll = false;
            const auto walk = [&](bool forward) {
                qsizetype end = i, prev = k0, v = i;
                for (qsizetype step = 0; step < n; ++step) {
                    v = forward ? p.TochkaNextI(v) : p.TochkaPrevI(v);
                    if (v == i) {
                        roundAll = true;
                        break;
                    }
                    qsizetype k = 0;
                    if (!SmegPositionOn(p, point(v), *c, k)) break;
                    const qsizetype d = std::llabs(k - prev);
                    if (d > 1 && d < m - 1) break;
                    end = v;
                    prev = k;
                }
                return end;
            };
            const qsizetype s = walk(false);
            const bool whole = roundAll;
            const qsizetype e = walk(true);
            if (e > reach) reach = e;
            found[i].insert(key);
            found[e].insert(key);
            const auto markStretch = [&](qsizetype from, qsizetype to) {
                if (inStretch[ci].isEmpty()) inStretch[ci] = Servis::SizedList<bool>(n + 1, false);
                for (qsizetype v = from;; v = p.TochkaNextI(v)) {
                    inStretch[ci][v] = true;
                    if (v == to) break;
                }
            };
            if (i != 1 || s == 1) {
                AddSmegRow(cand.designation, point(s).NameFull(), point(e).NameFull(), *c);
                markStretch(s, e);
            } else if (whole) {
                markStretch(1, n);
                // Every point lies on c: the stretch running back through point 1 would never be
                // reached again from its start, so the whole boundary is one row.
                const QString first = point(1).NameFull();
                AddSmegRow(cand.designation, first, first, *c);
            }
        }
        i = reach > i ? reach : i + 1;
    }
}

void SmegSearchRun::Search(const tavPolygon& contour) {
    // A failure ends the search of this contour only; what it found before stays.
    try {
        SearchOne(contour);
    } catch (const std::exception&) {
    }
    if (!contour.VnutrKonturs) return;
    for (const auto& inner : *contour.VnutrKonturs)
        if (inner && inner->ToDoc) Search(*inner);
}

}  // namespace

Result AutoFindSmeg(const tavPolygon& contour, const PolygonList& candidates, const QString& table,
                    const SmegnikList& neighbours) {
    SmegSearchRun run(table, neighbours);
    try {
        run.Prepare(candidates);
    } catch (const std::exception&) {
        return {table, {}};
    }
    run.Search(contour);
    return run.Finish();
}

}  // namespace SmegSearch
