// The drawing helpers: session start, spacing character, scales, centring, layout copies.

#include "cad/tav_cad.h"

#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "settings/setting_file.h"

namespace tavCAD {

namespace {

// The project scale and its program default that a drawing kind uses in the open project's type;
// both null when the kind has none.
struct ScaleSlot {
    qint32* project = nullptr;
    qint32* defaults = nullptr;
};

ScaleSlot Slot(quint8 kind) {
    Servis::Project& p = Servis::project();
    auto& s = Servis::settings();
    if (kind == 255) return {};
    const quint8 type = p.bytProjectType;
    if (type == 2 || type == 3) return {&p.lngAcadMashtabPM, &s.lngAcadMashtabPMDefault};
    if (type != 0 && type != 1 && type != 4) return {};
    const bool boundary = type == 0 || type == 4;
    switch (kind) {
    case 0:
    case 20:
    case 40:
    case 100:
        return boundary ? ScaleSlot{&p.lngAcadMashtab, &s.lngAcadMashtabDefault}
                        : ScaleSlot{&p.lngAcadMashtabTP, &s.lngAcadMashtabTPDefault};
    case 1:
    case 21:
        return boundary ? ScaleSlot{&p.lngAcadMashtabGP, &s.lngAcadMashtabGPDefault}
                        : ScaleSlot{&p.lngAcadMashtabGPTP, &s.lngAcadMashtabGPTPDefault};
    case 2:
    case 6:
        return type == 0 ? ScaleSlot{&p.lngAcadMashtabRasp, &s.lngAcadMashtabRaspDefault}
                         : ScaleSlot{&p.lngAcadMashtabRaspTP, &s.lngAcadMashtabRaspTPDefault};
    case 4:
        return {&p.lngAcadMashtabPlan, &s.lngAcadMashtabPlanDefault};
    default:
        return {};
    }
}

}  // namespace

QString& strCadQuoteChar() {
    static QString c;
    return c;
}

std::shared_ptr<cad::CadApplication> StartCAD(quint8& MajorVersion, bool& IsR14, bool& Is2010) {
    (void)IsR14;  // never R14
    Is2010 = false;
    MajorVersion = 24;
    strCadQuoteChar() = QString(QChar(Servis::project().bytProjectType == 1 ? 0x2006 : 0x2009));
    return std::make_shared<cad::CadApplication>();
}

bool IsAnnoSupported() { return true; }

void QuoteText(QString& Text) { Text = strCadQuoteChar() + Text + strCadQuoteChar(); }

const std::vector<qint32>& StandardScales() {
    static const std::vector<qint32> scales{10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 25000, 50000, 100000};
    return scales;
}

qint32 DefaultScale(quint8 DrawingKind, qint32 Fallback) {
    const ScaleSlot s = Slot(DrawingKind);
    return s.project ? *s.project : Fallback;
}

void SaveScale(qint32 Value, quint8 DrawingKind, bool ToDefaults) {
    const ScaleSlot s = Slot(DrawingKind);
    if (!s.project) return;
    *(ToDefaults ? s.defaults : s.project) = Value;
}

QString ScaleText(double Factor) { return QStringLiteral("1:") + Servis::NumText(Factor * 1000); }

void SetAnnoScale(cad::CadDocument& Document, double Factor) {
    Document.SetVariable(QStringLiteral("CANNOSCALE"), ScaleText(Factor));
}

qint16 GetAnnoAutoScale(const cad::CadDocument& Document) {
    return qint16(Document.GetVariable(QStringLiteral("ANNOAUTOSCALE")).toInt());
}

qint16 SetAnnoAutoScale(cad::CadDocument& Document, qint16 Value) {
    const qint16 before = GetAnnoAutoScale(Document);
    Document.SetVariable(QStringLiteral("ANNOAUTOSCALE"), Value);
    return before;
}

std::shared_ptr<tavPolygon> GetSelectedContour() {
    const auto& selected = Servis::startup().KonturRowSelected;
    if (!selected) return nullptr;
    const auto& all = Servis::project().collPolygons;
    for (qsizetype row = 0; row < all.Count(); ++row) {
        if (selected(row)) return all.Item(row + 1);
    }
    return nullptr;
}

bool IsRealCentreKind(quint8 DrawingKind) {
    switch (DrawingKind) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 20:
    case 40:
        return true;
    default:
        return false;
    }
}

bool IsScaledCentreKind(quint8 DrawingKind) {
    // The boundary description's drawing never takes callout sheets: it is drawn in paper millimetres.
    if (DrawingKind == 100) return false;
    return IsRealCentreKind(DrawingKind) || Servis::project().blnVynoska;
}

bool IsShemaGeoKind() {
    const quint8 k = Servis::project().bytDrawingKind;
    return k == 1 || k == 21;
}

std::shared_ptr<tavTochka> GetDrawingCentre(double MinX, double MinY, double MaxX, double MaxY, quint8 DrawingKind,
                                            qint32 CalloutNumber, double Factor) {
    // "1" (all contours) is what the drawing settings dialog shows before the key was ever stored.
    const int mode = DrawingKind == 40
                         ? 0
                         : tavXML::GetSettingXML(QStringLiteral("StartCAD"), QStringLiteral("CADcenter"), QStringLiteral("1"))
                               .trimmed()
                               .toInt();
    const bool real = IsScaledCentreKind(DrawingKind) && DrawingKind != 4;
    double halfX = (MaxX - MinX) / 2;
    double halfY = (MaxY - MinY) / 2;
    double baseX = MinX;
    double baseY = MinY;
    if (mode == 0 && CalloutNumber == 0) {
        if (const auto c = GetSelectedContour()) {
            if (real) {
                halfX = (c->maxX - c->minX) / 2;
                halfY = (c->maxY - c->minY) / 2;
                baseX = c->minX;
                baseY = c->minY;
            } else {
                halfX = c->minX + (c->maxX - c->minX) / 2 - MinX;
                halfY = c->minY + (c->maxY - c->minY) / 2 - MinY;
            }
        }
    }
    auto centre = std::make_shared<tavTochka>();
    if (real) {
        centre->X = baseX + halfX;
        centre->Y = baseY + halfY;
    } else {
        const double divisor = DrawingKind == 4 ? 1 : Factor;
        centre->X = halfX / divisor;
        centre->Y = halfY / divisor;
    }
    return centre;
}

void FrameViewport(cad::CadApplication& App, double MinX, double MinY, double MaxX, double MaxY, double Factor,
                   quint8 DrawingKind, bool IsR14, qint32 CalloutNumber) {
    (void)IsR14;
    cad::CadDocument* doc = App.ActiveDocument();
    if (!doc) return;
    const QByteArray vp = doc->ActivePViewport();
    if (vp.isEmpty()) return;
    const auto c = GetDrawingCentre(MinX, MinY, MaxX, MaxY, DrawingKind, CalloutNumber, Factor);
    const double zoom = IsScaledCentreKind(DrawingKind) ? Factor : 1;
    doc->ZoomCenter(vp, {c->Y, c->X}, zoom * doc->ViewportOf(vp).height);
    if (IsAnnoSupported() && Servis::project().blnVynoska) SetAnnoScale(*doc, Factor);
}

QString CopyLayout(cad::CadApplication& App, const QString& Source, QByteArray& Viewport, const QString& Suffix) {
    cad::CadDocument* doc = App.ActiveDocument();
    if (!doc) return {};
    const QString name = Source + Suffix;
    Viewport = doc->CopyLayout(Source, name);
    return name;
}

}  // namespace tavCAD
