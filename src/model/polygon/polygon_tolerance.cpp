// Area tolerances of a contour, of a multi-contour object and of a building footprint, and the
// texts of the tolerance formula.

#include <cmath>

#include "common/numbers.h"
#include "common/state.h"
#include "geometry/tolerance.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/polygon/tolerance_texts.h"

double tavPolygon::dopusk(qint16 okruglCount) {
    const auto& s = Servis::settings();
    if (okruglCount == 0 &&
        (IsNameMK() || (s.blnEZasMK && IsEntryEZ())) &&
        s.blnOkruglCountMK2 && s.blnOkruglDopuskMK)
        okruglCount = 2;
    if (IsStroenie(false) || IsMM()) return DopuskOKSzastroyka(-1);
    const double P = Servis::RoundBySetting(TAVtoFormula(), okruglCount);
    return Zadachi::DopuskFormula(mt(), P, KvytTemp(), okruglCount);
}

double tavPolygon::DopuskMK() {
    const auto& s = Servis::settings();
    double value = 0;
    if ((IsMK() || isEZ()) && !s.blnFormulaMK1) {
        const auto parent = ParentMK();
        tavPolygon& object = parent ? *parent : *this;
        if (object.VneshKonturs) {
            if (s.blnMKdP) {
                double sum = 0;
                for (const auto& c : *object.VneshKonturs) {
                    const double d = c->dopusk(2);
                    sum += d * d;
                }
                value = Servis::RoundBySetting(std::sqrt(sum), 0);
            } else {
                for (const auto& c : *object.VneshKonturs) value += c->dopusk();
            }
        }
        value = Servis::RoundBySetting(value, 0);
    } else {
        value = Zadachi::DopuskFormula(mt(), Servis::RoundBySetting(TAVtoFormula(), 0), KvytTemp(), 0);
    }
    if (value == 0 && s.blnOkruglTAV_SKP) value = 1;
    return value;
}

double tavPolygon::DopuskOKSzastroyka(double Mt) {
    const qsizetype n = objTochki->Count();
    if (Mt == -1 && n > 0) {
        const QString text = objTochki->Item(1)->SKPtoDoc(this, false);
        Mt = text == QStringLiteral("-") ? SKP() : Servis::StrToDbl(text);
    }
    if (IsTav() && n > 2) {
        if (tochkiXR.size() != n + 1) KalkMaxMin(false);
        double S = 0;
        for (qsizetype k = 1; k <= n; ++k) {
            const qsizetype next = k == n ? 1 : k + 1;
            const double dx = tochkiXR[next] - tochkiXR[k - 1];
            const double dy = tochkiYR[next] - tochkiYR[k - 1];
            S += dx * dx + dy * dy;
        }
        return Servis::RoundBySetting(0.35 * Mt * std::sqrt(S), 2);
    }
    // A construction drawn as one circle point is measured by its polygon.
    if (n == 1 && IsConstruction(false, nullptr)) {
        if (const auto circle = CircleToPoint(2000, false); circle && circle.get() != this)
            return circle->DopuskOKSzastroyka(Mt);
    }
    return 0;
}

namespace Servis {

namespace {

const QString kRoot = QStringLiteral("\u221A");

}  // namespace

QString DopuskFormulaPattern(const QString& sign) {
    switch (settings().bytSKPtav) {
        case 0: return NumText(3.5) + sign + QStringLiteral("Mt") + sign + kRoot + QStringLiteral("P");
        case 1:
            return QStringLiteral("2") + sign + QStringLiteral("Mt") + sign + kRoot + QStringLiteral("P") + sign +
                   kRoot + QStringLiteral("(1+K^2/2") + sign + QStringLiteral("K)");
        default: return QString();
    }
}

QString DopuskFormulaValues(tavPolygon& Polygon, const QString& sign, bool leaveOutArea) {
    switch (settings().bytSKPtav) {
        case 0: {
            QString t = NumText(3.5) + sign + NumText(Polygon.mt()) + sign + kRoot;
            if (!leaveOutArea) t += NumText(Polygon.TAVtoFormula());
            return t;
        }
        case 1: {
            const QString k = NumText(Polygon.KvytTemp());
            return QStringLiteral("2") + sign + NumText(Polygon.mt()) + sign + kRoot + NumText(Polygon.TAVtoFormula()) +
                   sign + kRoot + QStringLiteral("(1+") + k + QStringLiteral("^2/2") + sign + k + QStringLiteral(")");
        }
        default: return QString();
    }
}

QString DopuskFormulaText(tavPolygon& Polygon) {
    const auto& s = settings();
    const QString sign = s.strSKPformula.contains(QStringLiteral("\u00B7")) ? QStringLiteral("\u00B7")
                                                                               : QStringLiteral("*");
    const QString head = QStringLiteral("\u2206P=") + DopuskFormulaPattern(sign) + QStringLiteral("=");
    QString text;
    const bool multi =
        !s.blnFormulaMK1 &&
        (Polygon.isEZ() ||
         (Polygon.IsMK() && (Polygon.IsChast(true, false, false, true, false) || !Polygon.IsNameMK())));
    if (multi) {
        const auto parent = Polygon.ParentMK();
        tavPolygon& object = parent ? *parent : Polygon;
        QStringList terms;
        if (s.bytSKPtav != 0 || !s.blnMKdP) {
            if (object.VneshKonturs)
                for (const auto& c : *object.VneshKonturs) terms << DopuskFormulaValues(*c, sign, false);
            text = head + terms.join(QStringLiteral(" + "));
        } else {
            if (object.VneshKonturs)
                for (const auto& c : *object.VneshKonturs) terms << NumText(c->TAVtoFormula());
            const QString areas = terms.join(QStringLiteral(" + "));
            text = head;
            if (!areas.isEmpty()) text += DopuskFormulaValues(object, sign, true) + QStringLiteral("(") + areas + QStringLiteral(")");
        }
        text += QStringLiteral("=") + NumText(Polygon.DopuskMK());
    } else {
        text = head + DopuskFormulaValues(Polygon, sign, false) + QStringLiteral("=") + NumText(Polygon.dopusk(0));
    }
    return CommaToPoint(text);
}

}  // namespace Servis
