// The coordinates table's rows and its OK step (see koor_izm.h).
//
// The same-coordinates pass gives every point of a contour the attributes of the rows at exactly
// its X and Y, the rows taken in order, contour by contour: the last matching row wins. Instead
// of comparing every row with every point, the rows are hashed by their coordinates once and
// each contour's points looked up. When a point of the contour is itself a row's point, a row
// read later may already have been changed by an earlier one; such a contour is walked row by
// row as the plain pass does, so the outcome is always the plain pass's.

#include "model/rules/koor_izm.h"

#include <QHash>
#include <QSet>
#include <cmath>

#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "model/model_support.h"
#include "model/polygon/polygon.h"

namespace KoorIzm {

namespace {

const QString kDash = QStringLiteral("-");

// A number, or the dash that stands for "not given".
double NumberOrDash(const QString& cell, double dashValue) {
    if (cell.trimmed() == kDash) return dashValue;
    return model_detail::CellNumber(cell);
}

qint32 Integer(const QString& cell) {
    const double v = model_detail::CellNumber(cell);
    if (v != std::floor(v) || std::fabs(v) > 2147483647.0) model_detail::RaiseBadValue();
    return static_cast<qint32>(v);
}

QString Num(double v) { return Servis::NumText(v); }

// Exact coordinates as a hash key (-0 and 0 are one key, as they compare equal).
struct Key {
    double x, y;
    bool operator==(const Key& o) const { return x == o.x && y == o.y; }
};
size_t qHash(const Key& k, size_t seed = 0) { return qHashMulti(seed, k.x + 0.0, k.y + 0.0); }

void CopyFrom(tavTochka& target, const tavTochka& p) {
    target.CopyAttribute(p.X, p.Y, p.IsNew, p.MZ(), p.Gran(), p.Name(), p.SKP, true, p.GeopointOpred(), p.Formula(),
                         static_cast<qint16>(p.PointType), static_cast<qint16>(p.GranType));
}

// The rows' points by their coordinates.
class CoordIndex {
public:
    explicit CoordIndex(const tavPolygon& source) : source_(source) {
        qsizetype i = 0;
        for (const auto& p : *source.objTochki) {
            groups_[Key{p->X, p->Y}].append(i++);
            own_.insert(p.get());
        }
    }

    void CopyInto(tavPolygon& target) const {
        QList<std::pair<tavTochka*, const QList<qsizetype>*>> matches;
        bool sharesRows = false;
        for (const auto& q : *target.objTochki) {
            const auto it = groups_.constFind(Key{q->X, q->Y});
            if (it == groups_.constEnd()) continue;
            matches.append({q.get(), &it.value()});
            if (own_.contains(q.get())) sharesRows = true;
        }
        if (matches.isEmpty()) return;
        if (sharesRows) {
            for (const auto& p : *source_.objTochki)
                for (const auto& q : *target.objTochki) CopyFrom(*q, *p);
            return;
        }
        for (const auto& [q, rows] : matches)
            for (qsizetype i : *rows) CopyFrom(*q, *source_.objTochki->Item(i + 1));
    }

private:
    const tavPolygon& source_;
    QHash<Key, QList<qsizetype>> groups_;
    QSet<const tavTochka*> own_;
};

}  // namespace

QStringList RowTexts(const tavTochka& p) {
    QStringList c;
    for (int i = 0; i < ColCount; ++i) c << QString();
    c[ColName] = p.Name();
    c[ColX] = Num(p.X);
    c[ColY] = Num(p.Y);
    for (int n = 1; n <= 10; ++n) {
        c[ZoneColX(n)] = Num(p.Xzone(static_cast<quint8>(n)));
        c[ZoneColY(n)] = Num(p.Yzone(static_cast<quint8>(n)));
    }
    c[ColNew] = Servis::BoolText(p.IsNew);
    c[ColSKP] = p.SKP < 0 ? kDash : Num(p.SKP);
    c[ColMZ] = p.MZ();
    c[ColGran] = p.Gran();
    c[ColMetod] = p.GeopointOpred();
    c[ColKNcross] = p.KNcross();
    c[ColH1] = p.H1 == tavTochka::kNoHeight ? kDash : Num(p.H1);
    c[ColH2] = p.H2 == tavTochka::kNoHeight ? kDash : Num(p.H2);
    c[ColFormula] = p.Formula();
    c[ColSpor] = Servis::BoolText(p.LandDispute);
    c[ColPointType] = QString::number(p.PointType);
    c[ColGranType] = QString::number(p.GranType);
    return c;
}

QList<PastedPoint> PastedPoints(const QString& text, QString& error) {
    error.clear();
    QList<PastedPoint> out;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = t.split(u'\n');
    bool first = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i];
        if (line.trimmed().isEmpty()) continue;
        const QStringList cells = line.split(line.contains(u'\t') ? u'\t' : u';');
        if (cells.size() == 1 && out.isEmpty() && first) return {};  // no table: not ours
        const QString where = QStringLiteral("Строка ") + QString::number(i + 1) + QStringLiteral(" вставляемого текста: ");
        if (cells.size() < 3) {
            error = where + QStringLiteral("нужны имя, X и Y, разделенные табуляцией");
            return {};
        }
        double x = 0, y = 0;
        const bool numbers = !cells[1].trimmed().isEmpty() && !cells[2].trimmed().isEmpty() &&
                             Servis::TryStrToDbl(cells[1].trimmed(), x) && Servis::TryStrToDbl(cells[2].trimmed(), y);
        if (!numbers) {
            if (first) {  // a header row
                first = false;
                continue;
            }
            error = where + QStringLiteral("X и Y должны быть числами");
            return {};
        }
        first = false;
        out.append(PastedPoint{cells[0].trimmed(), Num(x), Num(y)});
    }
    return out;
}

QString HalfEmptyRowText(qint32 row, const QString& name) {
    return QStringLiteral("Строка ") + QString::number(row) +
           (name.trimmed().isEmpty() ? QString() : QStringLiteral(" (точка ") + name.trimmed() + QStringLiteral(")")) +
           QStringLiteral(": заполните обе координаты X и Y или очистите обе");
}

QList<RowValues> ReadRows(const QList<Row>& rows, qint32& failedRow) {
    QList<RowValues> out;
    out.reserve(rows.size());
    failedRow = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        failedRow = static_cast<qint32>(i + 1);
        const QStringList& c = rows[i].cells;
        auto cell = [&c](int col) { return col < c.size() ? c[col] : QString(); };
        // A row without X and Y is no point (the blank entry row, or a row added by the arrow key
        // that already carries the next name); one coordinate alone is refused, not read as 0.
        const bool noX = cell(ColX).trimmed().isEmpty(), noY = cell(ColY).trimmed().isEmpty();
        if (noX && noY) continue;
        RowValues v;
        v.Name = cell(ColName);
        if (noX || noY) Servis::Raise(Err::InvalidCall, HalfEmptyRowText(failedRow, v.Name));
        v.X = tavTochka::CheckedCoordinate(model_detail::CellNumber(cell(ColX)), v.Name);
        v.Y = tavTochka::CheckedCoordinate(model_detail::CellNumber(cell(ColY)), v.Name);
        v.IsNew = model_detail::CellFlag(cell(ColNew));
        v.SKP = NumberOrDash(cell(ColSKP), -1);
        v.MZ = cell(ColMZ);
        v.Gran = cell(ColGran);
        v.GeopointOpred = cell(ColMetod);
        v.KNcross = cell(ColKNcross);
        v.H1 = NumberOrDash(cell(ColH1), tavTochka::kNoHeight);
        v.H2 = NumberOrDash(cell(ColH2), tavTochka::kNoHeight);
        v.Formula = cell(ColFormula);
        v.LandDispute = model_detail::CellFlag(cell(ColSpor));
        v.PointType = Integer(cell(ColPointType));
        v.GranType = Integer(cell(ColGranType));
        for (int n = 1; n <= 10; ++n) {
            v.ZoneX[n - 1] = tavTochka::CheckedCoordinate(model_detail::CellNumber(cell(ZoneColX(n))), v.Name);
            v.ZoneY[n - 1] = tavTochka::CheckedCoordinate(model_detail::CellNumber(cell(ZoneColY(n))), v.Name);
        }
        v.point = rows[i].point;
        out.append(std::move(v));
    }
    failedRow = 0;
    return out;
}

void CopyAttributesByCoordinates(const tavPolygon& source, tavPolygon& target) { CoordIndex(source).CopyInto(target); }

Outcome Apply(const std::shared_ptr<tavPolygon>& PolChange, const QList<RowValues>& rows, bool blnNameChange,
              const std::function<void(int)>& progress) {
    auto report = [&progress](double part) {
        if (progress) progress(static_cast<int>(part * 100));
    };
    auto& project = Servis::project();

    auto holder = std::make_shared<tavPolygon>();
    const qsizetype n = rows.size() + 1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const RowValues& v = rows[i];
        auto point = v.point;
        // The zone list is shared with the point's clones (the undo snapshot among them): the
        // point gets its own copy before it is written.
        if (point) point->DetachZones();
        point = holder->AddTochka(v.Name, v.X, v.Y, v.IsNew, v.MZ, v.Gran, v.SKP, v.GeopointOpred, v.KNcross, v.H1,
                                  v.H2, v.Formula, v.LandDispute, v.PointType, v.GranType, point);
        for (int z = 1; z <= 10; ++z) point->SetXYzone(static_cast<quint8>(z), v.ZoneX[z - 1], v.ZoneY[z - 1]);
        report(static_cast<double>(i + 1) / static_cast<double>(n));
    }

    if (blnNameChange) {
        holder->KalkMaxMin(false);
        const CoordIndex index(*holder);
        const qsizetype count = project.collPolygons.Count();
        for (qsizetype c = 1; c <= count; ++c) {
            tavPolygon& contour = *project.collPolygons.Item(c);
            if (contour.ToDoc && holder->IsCrossPre(contour)) index.CopyInto(contour);
            report(static_cast<double>(c) / static_cast<double>(count));
        }
        if (project.PolAc && holder->IsCrossPre(*project.PolAc)) index.CopyInto(*project.PolAc);
    }

    Outcome out;
    if (PolChange == project.PolAll) {
        out.target = Target::PointCache;
    } else if (PolChange == project.PolAc) {
        out.target = Target::Active;
    } else {
        out.target = Target::Other;
        const qsizetype k = holder->objTochki->Count();
        if ((k < 2 && (PolChange->IsLine() || PolChange->IsTav())) || (k < 3 && PolChange->IsTav())) {
            out.replaced = false;
            out.message = QStringLiteral("Не достаточное количество точек для контура с типом: ") + PolChange->TipPodStr();
            return out;
        }
    }
    PolChange->objTochki = holder->objTochki;
    PolChange->KalkMaxMin(true);
    return out;
}

}  // namespace KoorIzm
