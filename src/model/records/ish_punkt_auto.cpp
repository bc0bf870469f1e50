#include "model/records/ish_punkt_auto.h"

#include <QList>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/records/ish_punkt.h"
#include "model/point/point.h"

namespace {

constexpr double kIshPunktFar = 1000000;
constexpr int kIshPunktCells = 8;

// A point of the catalogue or the grid with its row's cells.
struct IshPunktRow {
    std::shared_ptr<tavIshPunkt> point;
    QStringList cells;
    int row = -1;  // the grid row (0-based), or the catalogue position
};

// The named rows of a text as points; a coordinate that is not a number raises.
QList<IshPunktRow> IshPunktRows(const QString& text) {
    QList<IshPunktRow> out;
    if (text.isEmpty()) return out;
    const QStringList rows = text.split(u'\r');
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList cells = rows[i].split(u'\t');
        if (cells.size() < kIshPunktCells || cells[0].isEmpty()) continue;
        auto p = std::make_shared<tavIshPunkt>();
        p->LoadFromString(rows[i]);
        out.append({p, cells, i});
    }
    return out;
}

}  // namespace

namespace Servis {

bool IsIshPunktyAutoContour(const tavPolygon& c) {
    if (!c.ToDoc || c.IsVnutr() || c.NotIzmer || c.IsShema()) return false;
    switch (c.TipPod) {
        case 3:
        case 15:
        case 20:
        case 63:
        case 68: return false;
        default: break;
    }
    return !c.Geopoint_Opred.toLower().contains(QStringLiteral("аналит"));
}

std::optional<QString> SelectIshPunktyAuto(const QString& gridText, const QString& catalogueText,
                                           const PolygonList& contours, double radius) {
    const QList<IshPunktRow> current = IshPunktRows(gridText);
    const QList<IshPunktRow> catalogue = IshPunktRows(catalogueText);
    if (catalogue.isEmpty()) return std::nullopt;

    // The points every distance is measured to, gathered once.
    std::vector<std::pair<double, double>> work;
    for (const auto& c : contours) {
        if (!c || !IsIshPunktyAutoContour(*c) || !c->objTochki) continue;
        for (const auto& t : *c->objTochki)
            if (t) work.emplace_back(t->X, t->Y);
    }

    QStringList rows = gridText.isEmpty() ? QStringList() : gridText.split(u'\r');
    struct Candidate {
        const IshPunktRow* row;
        double distance;
    };
    std::vector<Candidate> ranked;
    for (const IshPunktRow& P : catalogue) {
        P.point->RasstToObjectRabot = kIshPunktFar;
        const auto same = std::find_if(current.begin(), current.end(), [&](const IshPunktRow& c) {
            return c.point->Tochka->IsEqual(*P.point->Tochka);
        });
        if (same != current.end()) {
            QStringList cells = rows[same->row].split(u'\t');
            const QStringList from = P.point->SaveToFG().split(u'\t');
            for (int i = 1; i < kIshPunktCells && i < cells.size() && i < from.size(); ++i)
                if (cells[i].isEmpty()) cells[i] = from[i];
            rows[same->row] = cells.join(u'\t');
            continue;  // a point already in the grid is not offered again
        }
        double best = kIshPunktFar * kIshPunktFar;
        const double x = P.point->X(), y = P.point->Y();
        for (const auto& [wx, wy] : work) {
            const double dx = wx - x, dy = wy - y;
            best = std::min(best, dx * dx + dy * dy);
        }
        P.point->RasstToObjectRabot = std::min(kIshPunktFar, std::sqrt(best));
        ranked.push_back({&P, P.point->RasstToObjectRabot});
    }

    QString text = rows.join(u'\r');
    if (current.size() >= 3) return text;
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    QStringList taken;
    for (const Candidate& c : ranked) {
        if (current.size() + taken.size() >= 3) break;
        if (c.distance > radius) break;
        taken.append(c.row->point->SaveToFG());
    }
    if (taken.isEmpty()) return text;
    if (!text.contains(u'\r') && text.startsWith(QStringLiteral("\t\t"))) text.clear();
    return text.isEmpty() ? taken.join(u'\r') : text + u'\r' + taken.join(u'\r');
}

QString KatalogWithRows(const QString& catalogueText, const QString& rows) {
    QStringList out;
    for (const QString& row : rows.split(u'\r')) out.append(row + QStringLiteral("\t\tq"));
    return catalogueText.isEmpty() ? out.join(u'\r') : catalogueText + u'\r' + out.join(u'\r');
}

}  // namespace Servis
