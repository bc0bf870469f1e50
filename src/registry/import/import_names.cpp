#include "registry/import/import_names.h"

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/project_state.h"
#include "geometry/plane_geodesy.h"
#include "model/point/point.h"
#include "settings/xml_helpers.h"

namespace tavXML {

namespace {

// The probe of the post-pass: 4 mm from the first point against the outward direction there.
tavTochka InnerProbe(const tavPolygon& c) {
    tavTochka probe;
    if (c.objTochki->Count() == 0) return probe;
    const auto& first = c.objTochki->Item(1);
    double dirr = c.dirrVynos(1, false) + 180;
    const Zadachi::XY at = Zadachi::PolarTochka(Zadachi::XY{first->X, first->Y}, dirr, 0.004);
    probe.X = at.X;
    probe.Y = at.Y;
    return probe;
}

// Puts the contour back at position i under a name unique among the other entries.
void PutBackAt(PolygonList& coll, qsizetype i, const std::shared_ptr<tavPolygon>& item) {
    item->TestName(1, false, &coll);
    if (i > coll.Count()) coll.Add(item, item->Name);
    else coll.AddBefore(item, i, item->Name);
}

}  // namespace

bool IsImportOKS(const ImportContext& context) {
    return IsImportOKS(context.bytImportKind, context.blnBuildingDocument);
}

void SetInnerContours(const ImportContext& context, qsizetype firstIndex, const tavPolygon& contour,
                      PolygonList* contours, const QString& newName) {
    PolygonList& coll = contours ? *contours : Servis::project().collPolygons;
    const qsizetype n = coll.Count();
    const QString parentName = contour.Name;
    if (!context.blnImportXMLVisibleOnly)
        for (qsizetype i = firstIndex + 1; i <= n; ++i) coll(i)->KalkMaxMin(false);
    if (n <= firstIndex + 1) return;
    qint32 counter = 1;
    for (qsizetype i = firstIndex + 1; i <= n; ++i) {
        auto c = coll(i);
        const tavTochka probe = InnerProbe(*c);
        bool inner = false;
        for (qsizetype j = firstIndex + 1; j <= n && !inner; ++j)
            inner = j != i && coll(j)->IsPointInPolygonGeo(probe);
        // Out of the collection while it is named, so that it never clashes with its own entry.
        coll.Remove(i);
        if (inner) {
            c->Name = parentName + QStringLiteral(" внутренний контур_") + QString::number(counter++);
            c->SetTipPod(30);
        } else {
            if (!newName.isEmpty()) {
                c->Obozn2.clear();
                c->IsObozn2 = false;
                c->SetNameOrObozn(newName);
            } else {
                c->Name = parentName;
            }
            c->SetTipPod(20);
        }
        PutBackAt(coll, i, c);
    }
}

bool IsContourInView(const ImportContext& context, tavPolygon& contour) {
    return !context.blnImportXMLVisibleOnly || contour.isPolVisible(true);
}

bool IsOKSExtract(const ImportContext& context) {
    const quint8 k = context.bytImportKind;
    return k == 6 || k == 7 || k == 11 || k == 12;
}

bool IsRightsExtract(const ImportContext& context) { return context.bytImportKind == 13; }

QString StripUnderscore(const ImportContext& context, const QString& path) {
    if (!context.blnNamesWithoutUnderscore) return path;
    QString out = path;
    out.remove(u'_');
    return out;
}

void FindNamespacePrefixes(const platform::XmlDocument& dom, ImportContext& context) {
    QString* prefixes[] = {&context.strNsSpatial,        &context.strNsAddress,       &context.strNsDocument,
                           &context.strNsCertification,  &context.strNsSupplementary, &context.strNsParametersOKS,
                           &context.strNsAssignationFlat};
    for (QString* p : prefixes) p->clear();
    const platform::XmlNode root = dom.documentElement();
    if (root.isNull()) return;
    for (const auto& [name, value] : root.attributes()) {
        if (value.isEmpty() || !name.startsWith(QLatin1String("xmlns:"))) continue;
        const QString prefix = name.mid(6) + u':';
        const QString& uri = value;  // a structured binding cannot be captured under older compilers
        auto has = [&uri](const char* fragment) { return uri.contains(QLatin1String(fragment)); };
        if (has("address-output")) context.strNsAddress = prefix;
        if (has("entity-spatial")) context.strNsSpatial = prefix;
        if (has("document-output") || has("complex-types/document")) context.strNsDocument = prefix;
        if (has("certification-doc")) context.strNsCertification = prefix;
        if (has("supplementary")) context.strNsSupplementary = prefix;
        if (has("parameters-oks")) context.strNsParametersOKS = prefix;
        if (has("assignation-flat")) context.strNsAssignationFlat = prefix;
    }
}

QString GetGeopointOpredName(const QString& code) {
    const Array2D& table = tavXSD::dicts().dicGeopointOpred;
    for (qsizetype row = 0; row < table.Rows(); ++row)
        if (table.At(row, 1) == code) return table.At(row, 0);
    return QStringLiteral("Иное описание");
}

void SetMultiContourKind(const ImportContext& context, tavPolygon& contour) {
    if (!contour.IsObozn2) {
        contour.IsObozn2 = true;
        contour.Obozn2 = contour.Name;
    }
    const quint8 t = context.bytImportUchType;
    contour.SetTipPod(t >= 15 ? t : t + 2);
}

std::shared_ptr<tavPolygon> NewVirtualContour(bool fromLastPol) {
    auto c = std::make_shared<tavPolygon>();
    c->SetVirtualCoordinats(fromLastPol, false);
    c->NotIzmer = true;
    c->SetTipPod(35);
    return c;
}

void RaiseTwoPointRing(const QString& name) {
    Servis::Raise(Err::InvalidCall, QStringLiteral("Контур ") + (name.isEmpty() ? QString() : name + u' ') +
                                        QStringLiteral("из двух точек не имеет площади"));
}

}  // namespace tavXML
