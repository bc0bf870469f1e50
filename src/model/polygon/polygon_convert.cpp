// A contour's points as text for the point grids, the conversion of all of its points, and the
// contour in WGS-84 degrees as a fragment of a query to the public cadastral map.

#include "common/numbers.h"
#include "common/project_state.h"
#include "common/text.h"
#include "model/polygon/polygon.h"

QString tavPolygon::Clip(quint8 bytZone, bool blnOnlyKoor) const {
    const bool other = bytZone != 0 && bytZone != Servis::project().bytCoordZoneProject;
    QStringList lines;
    const QString tab = QStringLiteral("\t");
    for (const auto& p : *objTochki) {
        const double X = other ? p->Xzone(bytZone) : p->X;
        const double Y = other ? p->Yzone(bytZone) : p->Y;
        if (blnOnlyKoor) {
            lines << Servis::NumText(X) + tab + Servis::NumText(Y);
            continue;
        }
        lines << p->Name() + tab + Servis::NumText(X) + tab + Servis::NumText(Y) + tab +
                     (p->IsNew ? QStringLiteral("ю") : QStringLiteral("q")) + tab + Servis::NumText(p->SKP) + tab +
                     p->MZ() + tab + p->Gran() + tab + p->GeopointOpred();
    }
    return lines.join(QLatin1Char('\r'));
}

void tavPolygon::ConvertCoord(qint16 Index) {
    for (const auto& p : *objTochki) p->ConvertCoord(Index);
}

QString tavPolygon::ConvertCoordToPKK(quint8 bytOkrugl, bool IsBbox) const {
    const QString Q = Servis::QuoteChar();
    auto c = Clone(false, false);
    c->ConvertCoord(23);
    if (IsBbox) {
        c->KalkMaxMin(false);
        auto text = [](double v) { return Servis::CommaToPoint(Servis::NumText(v)); };
        return Q + QStringLiteral("bbox") + Q + QStringLiteral(":[") + text(c->minY) + QStringLiteral(",") +
               text(c->minX) + QStringLiteral(",") + text(c->maxY) + QStringLiteral(",") + text(c->maxX) +
               QStringLiteral("]");
    }
    QString s = QStringLiteral("Polygon") + Q + QStringLiteral(",") + Q + QStringLiteral("coordinates") + Q +
                QStringLiteral(":[[");
    auto pair = [bytOkrugl](const tavTochka& p) {
        return QStringLiteral("[") + p.Y_PKK(bytOkrugl) + QStringLiteral(",") + p.X_PKK(bytOkrugl) + QStringLiteral("]");
    };
    bool first = true;
    for (const auto& p : *c->objTochki) {
        if (!first) s += QStringLiteral(",");
        first = false;
        s += pair(*p);
    }
    if (IsTav() && !c->objTochki->isEmpty()) s += QStringLiteral(",") + pair(*c->objTochki->Item(1));
    return s + QStringLiteral("]]");
}

quint8 tavCoordinatesConvert::GetProjectCoordZone() {
    const auto& project = Servis::project();
    std::shared_ptr<tavPolygon> contour = project.collPolygons.isEmpty() ? project.PolAll : project.collPolygons.Item(1);
    if (!contour || contour->objTochki->isEmpty()) contour = project.PolAc;
    return contour ? contour->GetPolCoordZoneByCoord() : 0;
}
