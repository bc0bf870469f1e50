// The technical plan's area error from simple figures (see skp_tp.h).

#include "model/buildings/skp_tp.h"

#include <QStringList>
#include <cmath>

#include "common/error.h"
#include "common/numbers.h"
#include "common/state.h"
#include "model/buildings/level.h"
#include "model/model_support.h"
#include "model/records/record_lists.h"
#include "model/point/zadachi_points.h"

namespace {

const QChar kPilcrow(0x00B6);

double Ms() { return Servis::settings().dblSKPtp; }

QString N(double v) { return Servis::NumText(v); }

// "SQR(SUM(" + "(" + part + ")^2" joined by "+" + "))".
template <class Parts>
QString SumOfSquares(const Parts& parts) {
    QStringList terms;
    for (const QString& p : parts) terms << QStringLiteral("(") + p + QStringLiteral(")^2");
    return QStringLiteral("SQR(SUM(") + terms.join(u'+') + QStringLiteral("))");
}

}  // namespace

// ---- figure

void tavSkpTPfigure::Import(const QString& strImport, bool /*fromClip*/) {
    const QStringList f = strImport.split(u'\t');
    if (f.size() != 3) return;
    const double a = model_detail::CellNumber(f[0]);
    const double b = model_detail::CellNumber(f[1]);
    const bool tri = model_detail::CellFlag(f[2]);
    Length = a;
    Height = b;
    IsTriangle = tri;
}

QString tavSkpTPfigure::Save(bool /*toClip*/) const {
    return N(Length) + u'\t' + N(Height) + u'\t' + (IsTriangle ? u'1' : u'0');
}

double tavSkpTPfigure::SKP() const {
    const double r = std::sqrt(Length * Length + Height * Height);
    return IsTriangle ? Ms() / 2 * r : Ms() * r;
}

double tavSkpTPfigure::Area() const { return IsTriangle ? Length * Height / 2 : Length * Height; }

QString tavSkpTPfigure::Formula(bool addText, bool addEquals) const {
    const QString half = IsTriangle ? QStringLiteral("/2") : QString();
    QString s;
    if (addEquals) s += QStringLiteral("mp=");
    if (addText)
        s += QStringLiteral("ms") + half + QStringLiteral("SQR(a^2+") + (IsTriangle ? u'h' : u'b') + QStringLiteral("^2)=");
    s += N(Ms()) + half + QStringLiteral("SQR(") + N(Length) + QStringLiteral("^2+") + N(Height) + QStringLiteral("^2)");
    return s;
}

// ---- floor

void tavSkpTPfloor::Import(const QString& strImport, bool fromClip) {
    QString t = strImport;
    if (!fromClip) t.replace(kPilcrow, u'\t');
    t.replace(u'|', u'\r');
    QList<tavSkpTPfigure> read;
    if (!t.isEmpty())
        for (const QString& line : t.split(u'\r')) {
            tavSkpTPfigure f;
            f.Import(line, fromClip);
            read.append(f);
        }
    figures_ = read;
}

QString tavSkpTPfloor::Save(bool toClip) const {
    QStringList lines;
    for (const auto& f : figures_) lines << f.Save(toClip);
    QString s = lines.join(u'\r');
    if (!toClip) s.replace(u'\r', u'|').replace(u'\t', kPilcrow);
    return s;
}

double tavSkpTPfloor::SKP() const {
    double sum = 0;
    for (const auto& f : figures_) sum += f.SKP() * f.SKP();
    return Servis::RoundBySetting(std::sqrt(sum), 3);
}

double tavSkpTPfloor::Area() const {
    double sum = 0;
    for (const auto& f : figures_) sum += f.Area();
    return Servis::RoundBySetting(sum, 1);
}

QString tavSkpTPfloor::Formula(bool addText, bool addEquals) const {
    if (figures_.size() == 1) return figures_.first().Formula(addText, addEquals);
    QString s;
    if (addEquals) s += QStringLiteral("mp_эт=");
    if (addText) s += QStringLiteral("SQR(SUM(mf^2))=");
    QStringList parts;
    for (const auto& f : figures_) parts << f.Formula(false, false);
    return s + SumOfSquares(parts);
}

// ---- object

double tavSkpTpObject::SKP() const {
    double sum = 0;
    for (const auto& f : floors_) sum += f->SKP() * f->SKP();
    return Servis::RoundBySetting(std::sqrt(sum), 3);
}

QString tavSkpTpObject::SKPtoDoc() const { return N(SKP()) + QStringLiteral("кв.м."); }

double tavSkpTpObject::Area() const {
    double sum = 0;
    for (const auto& f : floors_) sum += f->Area();
    return sum;
}

QString tavSkpTpObject::Formula(bool addText, bool addEquals) const {
    if (floors_.size() == 1) return floors_.first()->Formula(addText, addEquals);
    QString s;
    if (addEquals) s += QStringLiteral("mp=");
    if (addText) s += QStringLiteral("SQR(SUM(mp_эт^2))=");
    QStringList parts;
    for (const auto& f : floors_) parts << f->Formula(false, false);
    return s + SumOfSquares(parts);
}

// ---- figures from contours

namespace SkpTP {

void BuildFigure(tavSkpTPfloor& floor, const tavPolygon& contour, bool isTriangle) {
    const auto& pts = *contour.objTochki;
    const qsizetype first = isTriangle ? 2 : 3;
    if (pts.Count() < first + 1) Servis::Raise(Err::OutOfRange);
    const auto foot = Zadachi::Proekciya(*pts.Item(1), *pts.Item(first), *pts.Item(first + 1));
    tavSkpTPfigure f;
    f.Length = contour.Rasst(first, true);
    f.Height = Servis::RoundBySetting(Zadachi::RasstDirr(*pts.Item(1), *foot, true), 2);
    f.IsTriangle = isTriangle;
    floor.AddFigure(f);
}

tavSkpTPfloor FloorFromContours(const PolygonList& contours) {
    tavSkpTPfloor floor;
    for (const auto& c : contours) {
        if (!c) continue;
        if (c->IsParallelogram()) {
            BuildFigure(floor, *c, false);
            continue;
        }
        std::shared_ptr<tavPolygon> gen;
        const auto triangles = c->Triangul(gen);
        if (!triangles) continue;
        for (const auto& t : *triangles) BuildFigure(floor, *t, true);
    }
    return floor;
}

}  // namespace SkpTP

void tavSkpTpObject::SetLevelsFromString(const QString& strLevels) { SetLevelsFromColl(Servis::GetLevelsColl(strLevels)); }

void tavSkpTpObject::SetLevelsFromColl(const LevelList& collLevels) {
    QList<std::shared_ptr<tavSkpTPfloor>> floors;
    for (const auto& level : collLevels) {
        if (!level) continue;
        if (!level->objSkpTpFloor) level->objSkpTpFloor = std::make_shared<tavSkpTPfloor>();
        floors.append(level->objSkpTpFloor);
    }
    floors_ = std::move(floors);
}
