// Whether a drawing's sheets show the points it was made for.

#include "cad/sheet_fit.h"

#include <QSet>
#include <algorithm>
#include <cmath>

#include "cad/tav_cad.h"

namespace cad {

namespace {

// Names listed in a sentence: the first ones, then how many more.
QString Listed(const QStringList& names) {
    constexpr int kShown = 12;
    QString text = names.mid(0, kShown).join(QStringLiteral(", "));
    if (names.size() > kShown) text += QStringLiteral(" и ещё ") + QString::number(names.size() - kShown);
    return text;
}

struct Box {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    void Add(Point p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
};

// The windows of the sheets' drawing viewports in model units (x0, y0, x1, y1), the callout sheets
// aside.
std::vector<std::pair<QString, Box>> Windows(const CadDocument& doc) {
    std::vector<std::pair<QString, Box>> out;
    for (const QString& layout : doc.Layouts().mid(1)) {
        if (layout.startsWith(QStringLiteral("Выноска"))) continue;
        for (const QByteArray& h : doc.DrawingViewports(layout)) {
            const Viewport v = doc.ViewportOf(h);
            if (!(v.width > 0 && v.height > 0 && v.viewHeight > 0)) continue;
            const double halfH = v.viewHeight / 2, halfW = v.viewHeight * v.width / v.height / 2;
            out.push_back({layout, Box{v.viewCentre.x - halfW, v.viewCentre.y - halfH, v.viewCentre.x + halfW,
                                       v.viewCentre.y + halfH}});
        }
    }
    return out;
}

}  // namespace

std::vector<SheetFit> CheckSheets(const CadDocument& doc, const std::vector<DrawnMark>& marks, double scale) {
    std::vector<SheetFit> out;
    if (marks.empty() || !(scale > 0)) return out;
    // The contours in drawing order, each with the box of its points.
    QStringList contours;
    std::vector<Box> boxes;
    for (const DrawnMark& m : marks) {
        qsizetype at = contours.indexOf(m.contour);
        if (at < 0) {
            contours << m.contour;
            boxes.emplace_back();
            at = contours.size() - 1;
        }
        boxes[size_t(at)].Add(m.at);
    }
    constexpr double kSlack = 1e-6;
    for (const auto& [layout, w] : Windows(doc)) {
        const Point c{(w.x0 + w.x1) / 2, (w.y0 + w.y1) / 2};
        const double halfW = (w.x1 - w.x0) / 2, halfH = (w.y1 - w.y0) / 2;
        const auto inside = [&](Point p) {
            return std::abs(p.x - c.x) <= halfW + kSlack && std::abs(p.y - c.y) <= halfH + kSlack;
        };
        SheetFit fit;
        fit.layout = layout;
        bool shown = false;
        for (const Box& b : boxes) shown = shown || (b.x0 <= w.x1 && b.x1 >= w.x0 && b.y0 <= w.y1 && b.y1 >= w.y0);
        // How many times the window must grow for the farthest point to fit.
        double need = 0;
        QSet<QString> named;
        for (const DrawnMark& m : marks) {
            need = std::max({need, std::abs(m.at.x - c.x) / halfW, std::abs(m.at.y - c.y) / halfH});
            if (inside(m.at)) continue;
            const QString name = m.point.isEmpty() ? m.contour : m.point;
            if (!named.contains(name)) {
                named.insert(name);
                fit.outside << name;
            }
        }
        if (fit.outside.isEmpty()) continue;
        for (const qint32 s : tavCAD::StandardScales()) {
            if (s >= scale * need * (1 - 1e-9)) {
                fit.fitScale = s;
                break;
            }
        }
        fit.blank = !shown;
        if (fit.blank) fit.contours = contours;
        out.push_back(fit);
    }
    return out;
}

int DropCutTexts(CadDocument& doc, const std::vector<PlacedText>& texts) {
    const auto windows = Windows(doc);
    int dropped = 0;
    for (const PlacedText& t : texts) {
        for (const auto& [layout, w] : windows) {
            const bool touches = t.x0 < w.x1 && t.x1 > w.x0 && t.y0 < w.y1 && t.y1 > w.y0;
            const bool within = t.x0 >= w.x0 && t.x1 <= w.x1 && t.y0 >= w.y0 && t.y1 <= w.y1;
            if (touches && !within) {
                doc.Delete(t.handle);
                ++dropped;
                break;
            }
        }
    }
    return dropped;
}

bool AnyBlank(const std::vector<SheetFit>& fits) {
    return std::any_of(fits.begin(), fits.end(), [](const SheetFit& f) { return f.blank; });
}

QString FitText(const std::vector<SheetFit>& fits) {
    QStringList sentences;
    for (const SheetFit& f : fits) {
        QString s = QStringLiteral("На листе «") + f.layout + QStringLiteral("» ");
        if (f.blank) s += QStringLiteral("не видно ни одного контура (") + Listed(f.contours) + u')';
        else s += QStringLiteral("за рамкой точки ") + Listed(f.outside);
        s += f.fitScale > 0 ? QStringLiteral("; всё помещается в масштабе 1:") + QString::number(f.fitScale)
                            : QStringLiteral("; ни в одном масштабе списка всё не помещается");
        sentences << s;
    }
    return sentences.join(QStringLiteral(". "));
}

QString OutcomeText(const QString& path, const std::vector<SheetFit>& fits) {
    if (fits.empty()) return QStringLiteral("Чертёж сохранён: ") + path;
    if (AnyBlank(fits)) return QStringLiteral("Чертёж не удался: ") + FitText(fits) + QStringLiteral(". Файл: ") + path;
    return QStringLiteral("Чертёж сохранён: ") + path + QStringLiteral(". ") + FitText(fits);
}

}  // namespace cad
