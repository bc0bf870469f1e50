#include "model/documents/map_plan_area.h"

#include <cmath>

#include "common/array2d.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "common/lists.h"
#include "model/documents/doc_selectors.h"
#include "model/model_support.h"

namespace VedKP {

double SumAreaShares(const QList<ContourAreaShare>& shares, bool quadratic, double& tolerance) {
    double area = 0;
    tolerance = 0;
    for (const ContourAreaShare& s : shares) {
        area += s.area;
        tolerance += quadratic ? s.tolerance2 * s.tolerance2 : s.tolerance;
    }
    if (quadratic) tolerance = Servis::RoundBySetting(std::sqrt(tolerance), 0);
    return area;
}

double SumContourAreas(double& tolerance) {
    const bool quadratic = Servis::settings().blnMKdP;
    QList<ContourAreaShare> shares;
    for (const auto& c : Servis::GetKPContours(false, false)) {
        if (!c) continue;
        ContourAreaShare s;
        s.area = c->TAVtoDoc();
        if (quadratic) s.tolerance2 = c->dopusk(2);
        else s.tolerance = c->dopusk();
        shares.append(s);
    }
    return SumAreaShares(shares, quadratic, tolerance);
}

double ObjectArea(double& tolerance) {
    const Servis::Project& p = Servis::project();
    if (p.dblAreaKP != 0 || !Servis::settings().blnAutoAreaKP) {
        tolerance = p.dblDopuskKP;
        return p.dblAreaKP;
    }
    double computed = 0;
    const double area = SumContourAreas(computed);
    tolerance = p.dblDopuskKP != 0 ? p.dblDopuskKP : computed;
    return area;
}

}  // namespace VedKP

namespace VedKKR {

QString PZText(const std::array<QString, 10>& items) {
    const Array2D sections = Servis::StringToArray2D(Servis::ContentsKKR(), QStringLiteral("\r"), QStringLiteral("\t"));
    QString t;
    int n = 0;
    for (int i = 0; i < 10; ++i) {
        if (!model_detail::IsTextFilled(items[i])) continue;
        ++n;
        if (!t.isEmpty()) t += u'\n';
        t += QString::number(n) + QStringLiteral(". ") + (sections.Has(i, 1) ? sections(i, 1) : QString()) +
             QStringLiteral(":\n") + items[i];
    }
    return t;
}

}  // namespace VedKKR
