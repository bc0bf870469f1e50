// The spatial description of contours: one spatial element per contour and inner contour, one
// unit per characteristic point, the point's old and current ordinates inside it.
//
// Two forms of unit: the paired form (boundary plans, the scheme of parcel layout, parcels of
// complex works) holds an old and a current ordinate; the single form (technical plans,
// inspection acts, map-plans, buildings of complex works) holds one ordinate, the unit's number
// and, for a circle, its radius. In the paired form the units run over a working copy of the
// contour that shares its points and is turned to the registry's orientation on its own.

#include "registry/export/export_context.h"
#include "registry/export/export_spatial_texts.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "common/number_chars.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/services/old_data.h"
#include "model/polygon/polygon.h"
#include "registry/geopoint_methods.h"
#include "settings/xml_chars.h"
#include "settings/xml_helpers.h"

namespace {

using SpatialPolygon = std::shared_ptr<tavPolygon>;

QString SpatialTextOf(double value) { return Servis::CommaToPoint(Servis::NumText(value)); }

// A circle contour (removed circles counted, special marks not).
bool SpatialIsCircle(const tavPolygon& contour) { return contour.IsTochki(false, true); }

// A building of complex works: the outer contour decides for an inner one.
bool SpatialIsBuilding(const tavPolygon& contour, const SpatialPolygon& outer) {
    const tavPolygon& tested = outer ? *outer : contour;
    return tested.IsOKS(true, true, true, false);
}

bool SpatialIsRemoved(const tavPolygon& contour, const SpatialPolygon& outer) {
    SpatialPolygon tested = outer;
    return contour.IsDeleteKonturTP(&tested);
}

void SpatialAppend(QString& list, const QString& item, const QString& separator) {
    if (!list.isEmpty()) list += separator;
    list += item;
}

}  // namespace

int ExportCoordinateChars(double value, char* out) {
    // A coordinate from 1 to 1e13 whose shortest text has at most two decimals (every rounded
    // one): that text has at most 15 digits, so it is also the value's 15-digit rounding, from
    // which FormatChars takes its digits; two decimals it shows.
    const double size = std::fabs(value);
    if (size >= 1 && size < 1e13) {
        const auto r = std::to_chars(out, out + Servis::kFormatChars, value, std::chars_format::fixed);
        if (r.ec == std::errc()) {
            int length = int(r.ptr - out);
            const char* point = static_cast<const char*>(std::memchr(out, '.', size_t(length)));
            const int decimals = point ? int(r.ptr - point) - 1 : 0;
            if (decimals <= 2) {
                if (!point) out[length++] = '.';
                for (int d = decimals; d < 2; ++d) out[length++] = '0';
                return length;
            }
        }
    }
    return Servis::FormatChars(value, 1, 2, 2, out);
}

QString ExportAccuracyText(const tavTochka& point, const tavPolygon* contour, bool isOld) {
    // The value SKPtoDoc formats.
    const double v = isOld ? point.SKPold() : point.SKP;
    if (v < 0) return QStringLiteral("-");
    const double value = v != 0 ? v : (contour ? contour->SKP() : Servis::settings().dblSKPuch);
    struct Last {
        double value = 0;
        QString separator;
        QString text;
    };
    static thread_local std::optional<Last> last;
    const QString& separator = Servis::startup().DecimalSeparator;
    if (!last || std::memcmp(&last->value, &value, sizeof value) != 0 || last->separator != separator)
        last = Last{value, separator, Servis::CommaToPoint(Servis::Format(value, QStringLiteral("0.00")))};
    return last->text;
}

void ExportContext::AddEntitySpatial(const std::shared_ptr<tavPolygon>& contour, const XmlNode& parent,
                                     const PolygonList* contours, bool isRefined, bool mergeOld) {
    const bool removed = contour->IsDeleteKonturTP();
    const XmlNode container =
        removed ? parent : tavXML::GetOrAddChild(parent, TagName(QStringLiteral("Entity_Spatial")));

    PolygonList list;
    if (contours)
        for (const SpatialPolygon& c : *contours) list.Add(c);
    if (Servis::IsMPorKKR() && isRefined && mergeOld) {
        PolygonList merged;
        bool hasOld = false;
        SpatialPolygon matched;
        if (Servis::AddPolygonWithOldData(contour, merged, true, hasOld, matched, true) && !merged.isEmpty())
            list.Add(merged.Item(1));
    }
    if (list.isEmpty()) list.Add(contour);

    const bool newSchema = Servis::IsNewSchema();
    const bool kkr = Servis::IsKKR();
    const bool tp = Servis::IsTP();
    for (const SpatialPolygon& c : list) {
        QString number = c->TempNumberKontur.trimmed().isEmpty() ? QStringLiteral("-") : c->TempNumberKontur.str();
        if (!newSchema && list.Count() == 1 && tp && c->IsSub()) number = QStringLiteral("-");
        if (tp && c->NotIzmerValue() && !c->IsSub()) continue;
        if (c->IsDeleteKonturTP() && !newSchema && !kkr) continue;
        AddSpatialElement(c, container, number, isRefined, 100);
        if (!c->IsVnutrKonturs()) continue;
        for (const SpatialPolygon& inner : *c->VnutrKonturs)
            if (inner->ToDoc) AddSpatialElement(inner, container, number, isRefined, c->Underground, c);
    }

    const bool bordersWanted = !tp && !IsSchemaParcels() && (!Servis::IsMPorKKR() || contour->IsUch(false)) &&
                               !(Servis::IsMP() && contour->TipPod == 12);
    if (bordersWanted) {
        const XmlNode borders = tavXML::GetOrAddChild(container, strSpaPrefix + QStringLiteral("Borders"));
        qint32 counter = 0;
        for (const SpatialPolygon& c : list) {
            AddBorders(c, borders, ++counter);
            if (!c->IsVnutrKonturs()) continue;
            for (const SpatialPolygon& inner : *c->VnutrKonturs)
                if (inner->ToDoc) AddBorders(inner, borders, ++counter);
        }
    }

    if (!newSchema && !kkr)
        tavXML::SetAttr(container, TagName(QStringLiteral("Ent_Sys")), tavXML::Value(GetCsId()), 1, 255);
    else if (!removed)
        AddCsCode(container, *contour);
}

void ExportContext::AddSpatialElement(const std::shared_ptr<tavPolygon>& contour, const XmlNode& container,
                                      const QString& numberText, bool isRefined, quint8 underground,
                                      const std::shared_ptr<tavPolygon>& outer) {
    const bool kkr = Servis::IsKKR();
    const bool building = kkr && SpatialIsBuilding(*contour, outer);

    SpatialPolygon w = contour;
    if (Servis::IsMPorKKR() || IsSchemaParcels()) {
        w = WorkingCopy(*contour);
        if ((Servis::IsNewSchema() || kkr) && contour->IsVnutr()) {
            w->Parents = contour->Parents.Shared();
            if (building) {
                w->SetPolSmegNew(contour->PolSmegNew());
                w->SetPolSmegOld(contour->PolSmegOld());
            }
        }
        if (const SpatialPolygon paired = contour->PolSmegNew())
            w->TochkiPoChasovoy(contour->IsAntiClockWise(false), false, paired->TAVreal());
        else
            w->TochkiPoChasovoy(contour->IsAntiClockWise(IsSchemaParcels()), false, 0);
    }

    const bool removed = SpatialIsRemoved(*contour, outer);
    const XmlNode element = removed ? container
                                    : tavXML::SetChildText(container, strSpaPrefix + TagName(QStringLiteral("Spatial_Element")));
    const TochkaList& points = *w->objTochki;
    for (qsizetype i = 1; i <= points.Count(); ++i) AddSpelementUnit(w, *points.Item(i), element, i, isRefined, outer);
    if (w->IsLastAsFirstCoord(false))
        AddZamech(QStringLiteral("Контур '") + w->Name + QStringLiteral("' последняя точка дублирует первую"));
    if (w->IsTav() && !removed && !points.isEmpty()) AddSpelementUnit(w, *points.Item(1), element, 1, isRefined, outer);

    if (!Servis::IsTP() && !building) return;
    if (numberText != QStringLiteral("-") && !Servis::IsNewSchema() && !kkr)
        tavXML::SetAttr(element, QStringLiteral("Number"), tavXML::Value(numberText), 0, 255);
    AddUnderground(element, w, underground, outer);
    if (SpatialIsCircle(*w) && !(w->r > 0))
        AddZamech(QStringLiteral("Радиус контура '") + w->Name + QStringLiteral("' должен быть больше ноля"));
}

void ExportContext::AddSpelementUnit(const std::shared_ptr<tavPolygon>& contour, const tavTochka& point,
                                     const XmlNode& spatialElement, qsizetype index, bool isRefined,
                                     const std::shared_ptr<tavPolygon>& outer) {
    const bool building = SpatialIsBuilding(*contour, outer);
    const bool removed = SpatialIsRemoved(*contour, outer);
    const bool kkr = Servis::IsKKR();
    const bool ordinateBranch = Servis::IsMP() || IsSchemaParcels() || (kkr && !building);
    // A unit holds the point's old or new ordinate. A point with neither still gets its unit, empty,
    // so that the contour keeps its vertex count and the document fails its check (a contour short
    // of a vertex would pass it); the remark says which point.
    if (ordinateBranch && !(point.IsOldKoord() && !IsSchemaParcels()) && !point.IsNewKoord())
        AddZamechOnce(QStringLiteral("Точка '") + point.Name() + QStringLiteral("' контура '") + contour->Name +
                      QStringLiteral("' не имеет координат: укажите их в окне «Координаты контура» или удалите точку"), Remark::FailsSchema);
    const XmlNode unit =
        removed ? spatialElement : tavXML::SetChildText(spatialElement, strSpaPrefix + TagName(QStringLiteral("Spelement_Unit")));
    const QString typeUnit = TagName(QStringLiteral("Type_Unit"));

    if (ordinateBranch) {
        if (point.IsOldKoord() && !IsSchemaParcels()) {
            const XmlNode old = tavXML::SetChildText(unit, QStringLiteral("OldOrdinate"));
            AddOrdinate(contour, point, old, index, true, true, false, false, outer);
            tavXML::SetAttr(unit, typeUnit, tavXML::Value(QStringLiteral("Точка")));
        }
        if (point.IsNewKoord()) {
            const bool asNew = IsNewOrdinate(*contour, isRefined) &&
                               (!Servis::IsPlanDocument() || Servis::IsNewSchema() || isRefined);
            const XmlNode current =
                tavXML::SetChildText(unit, asNew ? QStringLiteral("NewOrdinate") : QStringLiteral("Ordinate"));
            AddOrdinate(contour, point, current, index, false, true);
            tavXML::SetAttr(unit, typeUnit, tavXML::Value(QStringLiteral("Точка")));
        }
        return;
    }

    if (removed) {
        const XmlNode old = tavXML::SetChildText(unit, QStringLiteral("OldOrdinate"));
        AddOrdinate(contour, point, old, index, false, true, false, false, outer);
        return;
    }
    if (kkr) {
        if (point.IsOldKoord())
            AddOrdinate(contour, point, tavXML::SetChildText(unit, QStringLiteral("OldOrdinate")), index, true, true);
        if (point.IsNewKoord())
            AddOrdinate(contour, point, tavXML::SetChildText(unit, QStringLiteral("NewOrdinate")), index, false, true);
    } else {
        AddOrdinate(contour, point, tavXML::SetChildText(unit, strSpaPrefix + QStringLiteral("Ordinate")), index,
                    false, true);
    }
    const bool circle = SpatialIsCircle(*contour);
    if (!kkr && circle) tavXML::SetChildText(unit, QStringLiteral("R"), SpatialTextOf(contour->r), 0, 38);
    tavXML::SetAttr(unit, typeUnit, tavXML::Value(circle ? QStringLiteral("Окружность") : QStringLiteral("Точка")), 0, 100);
    tavXML::SetAttr(unit, TagName(QStringLiteral("Su_Nmb")), tavXML::Value(QString::number(index)), 0, 22);
}

std::shared_ptr<tavPolygon> ExportContext::WorkingCopy(const tavPolygon& contour) {
    auto copy = std::make_shared<tavPolygon>(contour);
    copy->VnutrKonturs.reset();
    copy->Parents = std::make_shared<WeakPolygonList>();
    return copy;
}

bool ExportContext::IsNewOrdinate(const tavPolygon& contour, bool isRefined) const {
    std::shared_ptr<tavPolygon> parent = contour.IsVnutr() ? contour.Parent() : nullptr;
    const tavPolygon& tested = parent ? *parent : contour;
    if (Servis::IsNewSchema() || Servis::IsKKR()) return isRefined;
    if (Servis::IsPlanDocument() && (tested.IsObr() || tested.IsIzmen() || tested.IsChast(true, false, false, true, false)))
        return false;
    return true;
}

void ExportContext::AddOrdinate(const std::shared_ptr<tavPolygon>& contour, const tavTochka& point,
                                const XmlNode& element, qsizetype /*index*/, bool isOld, bool withDetails,
                                bool noContourAccuracy, bool asNumberMark, const std::shared_ptr<tavPolygon>& outer) {
    quint8 zone = contour->CoordZone();
    if (zone == Servis::project().bytCoordZoneProject || (zone != 0 && !contour->IsTochkiInZone(zone))) zone = 0;
    const bool removed = SpatialIsRemoved(*contour, outer);
    const QString numberName = TagName(QStringLiteral("Num_Geopoint"));

    auto checkName = [this](const QString& name) {
        double value = 0;
        if (!Servis::TryStrToDbl(name, value) || name == QStringLiteral("0"))
            AddZamech(QStringLiteral("Номер точки '") + name + QStringLiteral("' должен иметь числовое значение, больше ноля"));
    };

    const bool kkr = Servis::IsKKR();
    const bool kp = Servis::IsKP();
    const bool planDocument = Servis::IsPlanDocument();
    QString written;
    if (Servis::IsTP() || removed) {
        written = point.Name();
        tavXML::SetAttr(element, asNumberMark ? QStringLiteral("NumberMark") : numberName, tavXML::Value(written), 0, 22);
        checkName(written);
        tavXML::SetAttr(element, QStringLiteral("X"), tavXML::Value(Servis::CommaToPoint(point.X2_2str(zone))), 0, 38);
        tavXML::SetAttr(element, QStringLiteral("Y"), tavXML::Value(Servis::CommaToPoint(point.Y2_2str(zone))), 0, 38);
    } else {
        written = isOld ? point.NameOld() : point.Name();
        tavXML::SetAttr(element, numberName, tavXML::Value(written), 0, 22);
        checkName(written);
        if (!isOld && point.IsNew && !kp && !IsSchemaParcels() && withDetails)
            tavXML::SetAttr(element, TagName(QStringLiteral("Point_Pref")), tavXML::Value(QStringLiteral("н")), 0, 25);
        QString x, y;
        if (isOld) {
            x = point.Xold_2str();
            y = point.Yold_2str();
        } else if (IsRoundCoord()) {
            x = QString::number(static_cast<qint64>(point.X0()));
            y = QString::number(static_cast<qint64>(point.Y0()));
        }
        if (!isOld && !IsRoundCoord()) {
            // X2_2str and Y2_2str with "." as the separator, straight from the numbers.
            char text[Servis::kFormatChars];
            int length = ExportCoordinateChars(point.X2_2(zone), text);
            tavXML::SetAttrChars(element, QStringLiteral("X"), std::string_view(text, size_t(length)), 0, 38);
            length = ExportCoordinateChars(point.Y2_2(zone), text);
            tavXML::SetAttrChars(element, QStringLiteral("Y"), std::string_view(text, size_t(length)), 0, 38);
        } else {
            tavXML::SetAttr(element, QStringLiteral("X"), tavXML::Value(Servis::CommaToPoint(x)), 0, 38);
            tavXML::SetAttr(element, QStringLiteral("Y"), tavXML::Value(Servis::CommaToPoint(y)), 0, 38);
        }
        if (point.MZ() != QStringLiteral("-") && !kkr && !IsSchemaParcels() && withDetails && (!planDocument || !isOld)) {
            QString fixing = point.MZ();
            const QString code = ZakrepKod(fixing);
            tavXML::SetAttr(element, TagName(QStringLiteral("Geopoint_Zacrep")), tavXML::Value(code), 0,
                            Servis::IsMP() || kp ? 120 : 12);
        }
        if (kp || (kkr && !isOld && withDetails)) {
            const QString method = point.GeopointOpredToDoc(contour.get());
            const QString code = tavXML::GetGeopointOpredCode(method, method, strPointMethodsReplaced, written);
            tavXML::SetAttr(element, TagName(QStringLiteral("Geopoint_Opred")), tavXML::Value(code));
            if (kkr)
                tavXML::SetAttr(element, QStringLiteral("Formula"), tavXML::Value(point.FormulaToDoc(contour.get())), 0, 4000);
        }
    }

    if ((Servis::IsTP() || kkr) && SpatialIsCircle(*contour)) {
        if (kkr) {
            double radius = contour->r;
            if (isOld)
                if (const SpatialPolygon paired = contour->PolSmegNew())
                    if (const SpatialPolygon old = paired->PolSmegOld()) radius = old->r;
            tavXML::SetAttr(element, QStringLiteral("R"), tavXML::Value(SpatialTextOf(radius)), 0, 38);
        } else if (Servis::IsNewSchema() && contour->IsDeleteKontur()) {
            tavXML::SetChildText(element, QStringLiteral("R"), SpatialTextOf(contour->r), 0, 38);
        }
    }

    if (removed) return;
    const QString accuracy = ExportAccuracyText(point, contour.get(), isOld);
    const bool dash = accuracy == QStringLiteral("-");
    if (!dash && withDetails && !IsSchemaParcels() && (!planDocument || !isOld)) {
        tavXML::SetAttr(element, TagName(QStringLiteral("Delta_Geopoint")), tavXML::Value(accuracy), 0, 20);
        CheckPointSKP(accuracy, *contour, point);
    } else if (kp || ((Servis::IsMP() || kkr || Servis::IsTP()) && dash && !isOld && !noContourAccuracy &&
                      !IsSchemaParcels() && withDetails)) {
        // A closed ring meets its first point again at its end: each point is named once.
        const QString name = point.NameFull(false);
        if (!strPointsDashSKP.split(u',').contains(name)) SpatialAppend(strPointsDashSKP, name, QStringLiteral(","));
        const QString text = FormatNumber(contour->SKP(), 2);
        tavXML::SetAttr(element, QStringLiteral("DeltaGeopoint"), tavXML::Value(text), 0, 20);
        CheckPointSKP(text, *contour, point);
    }
}

void ExportContext::CheckPointSKP(const QString& deltaText, const tavPolygon& contour, const tavTochka& point) {
    // The points of a contour mostly share one accuracy text: the last one read is kept (with the
    // separator it was read under).
    struct Read {
        QString text;
        QString separator;
        bool ok = false;
        double value = 0;
    };
    static thread_local std::optional<Read> last;
    const QString& separator = Servis::startup().DecimalSeparator;
    if (!last || last->text != deltaText || last->separator != separator) {
        Read read{deltaText, separator};
        read.ok = Servis::TryStrToDbl(deltaText, read.value);
        last = read;
    }
    if (!last->ok) return;
    const double value = last->value;
    const std::shared_ptr<tavPolygon> parent = contour.IsVnutr() ? contour.Parent() : nullptr;
    const double standard = parent ? parent->mt() : contour.mt();
    if (value > standard) SpatialAppend(strPointsOverMt, point.NameFull(false), QStringLiteral(","));
}

void ExportContext::AddUnderground(const XmlNode& element, const std::shared_ptr<tavPolygon>& contour,
                                   quint8 underground, const std::shared_ptr<tavPolygon>& tested) {
    if (SpatialIsRemoved(*contour, tested)) return;
    const quint8 own = underground > 99 ? contour->Underground : underground;
    const int registry = own == 1 ? 2 : own == 2 ? 1 : 0;
    tavXML::SetAttr(element, QStringLiteral("Underground"), tavXML::Value(registry));
}
