// Layers and line kinds of drawing entities.

#include "cad/drawings/layers.h"

#include "cad/drawings/drawing_state.h"
#include "cad/dxf/dxf_entities.h"
#include "common/cadastral_numbers.h"
#include "common/office_text.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"

namespace ChertegMPcad {

QString LineLayer(const tavPolygon& contour, qsizetype i) {
    const auto kind = [&](const char* newLayer, const char* oldLayer) {
        return QString::fromLatin1(contour.IsNewLine(i) ? newLayer : oldLayer);
    };
    if (Servis::IsTPPomeshenieOrMM()) {
        if (contour.IsMM()) return Servis::IsTPPostanovka() ? QStringLiteral("NewLineMM") : QStringLiteral("OldLineMM");
        if (contour.IsSub()) return kind("NewLineCh", "OldLineCh");
        return QStringLiteral("0");
    }
    if (contour.IsSub()) return contour.IsObozn2 ? QStringLiteral("OldLineSub") : QStringLiteral("NewLineSub");
    switch (contour.Underground) {
    case 0: return kind("NewLine", "OldLine");
    case 1: return kind("NewLineO", "OldLineO");
    case 2: return kind("NewLineU", "OldLineU");
    default: return QString();
    }
}

namespace {

// The name of a layer whose name differs from the one given only in letter case; empty when none.
QString LayerOtherCase(const dxf::Document& d, const QString& name) {
    const qsizetype table = d.Table("LAYER");
    if (table < 0) return {};
    const auto& records = d.records();
    for (qsizetype i = table + 1; i < qsizetype(records.size()) && !records[size_t(i)].is("ENDTAB"); ++i) {
        if (!records[size_t(i)].is("LAYER")) continue;
        const QString other = d.text(records[size_t(i)].raw(2)).trimmed();
        if (other.compare(name, Qt::CaseInsensitive) == 0) return other;
    }
    return {};
}

}  // namespace

void SetLayer(cad::CadDocument& doc, const QByteArray& entity, const QString& layer, qint32 colour) {
    dxf::Document& d = doc.dxf();
    QString name = layer;
    if (d.TableEntry("LAYER", layer) < 0) {
        // Looked for by the exact name in vain. Layer names are one whatever their letter case (a
        // drawing with two such layers does not open in AutoCAD): the other-case layer is taken.
        const QString other = LayerOtherCase(d, layer);
        if (!other.isEmpty()) name = other;
        else dxf::EnsureLayer(d, layer, colour);
    }
    doc.SetEntityLayer(entity, name);
}

QString KindLayer(const tavPolygon& contour, const QString& layer, qint32& colour) {
    colour = -1;
    if (!IsOboznFullKind()) return layer;
    QString designation = contour.OboznT(true);
    if (Servis::TestKN(designation, Servis::KNBlock)) {
        colour = 3;
        return QStringLiteral("Kvartal");
    }
    QString to = layer;
    const auto& pr = Servis::project();
    const bool tp = pr.bytProjectType == 1;
    if (pr.bytProjectType != 3 && (contour.IsUch(false) || contour.TipPod == 30)) {
        if (contour.Name.toLower().startsWith(QStringLiteral("зон"))) {
            to = contour.IsTerritorialZoneByName() ? QStringLiteral("ZoneToGKNTerritorial") : QStringLiteral("ZoneToGKN");
        } else if (tavOffice::IsTextFilled(contour.AccountNumber)) {
            to = QStringLiteral("BoundToGKN");
        }
    }
    if (pr.bytProjectType == 4) return to;
    if (!contour.IsOKS(true, true, true, true)) return to;
    if (tp && to == QStringLiteral("NewLine")) return to;
    QString kn = contour.ChKNValue();
    if (!Servis::TestKN(kn, Servis::KNParcelOrContour)) return to;
    return tp ? LineLayer(contour, 1) : QStringLiteral("OldOKS");
}

void SetKindLayer(cad::CadDocument& doc, const QByteArray& entity, const tavPolygon& contour) {
    if (!IsOboznFullKind()) return;
    qint32 colour = -1;
    const QString layer = doc.EntityLayer(entity);
    const QString to = KindLayer(contour, layer, colour);
    if (to != layer) SetLayer(doc, entity, to, colour);
}

bool IsPolylineContour(const tavPolygon& contour) {
    if (contour.IsSmegn()) return true;
    if (contour.IsTochki(true, true)) return false;
    const quint8 kind = state().bytChertegKind;
    if (kind == 3 || kind == 5) return true;
    if (Servis::IsTP() && kind == 4) return true;
    return (kind == 2 || kind == 6) && Servis::settings().blnPolyline;
}

}  // namespace ChertegMPcad
