// The program's own technical plan (TP, older STD_TP) read back: the object's contours with their
// registry attributes, premises, parking spaces, parts, intersection points and schemes; under
// "ImportXMLReplaceTP" the plan's project data as well.

#include "common/numbers.h"
#include "common/project_state.h"
#include "model/records/document.h"
#include "model/buildings/flat.h"
#include "model/point/point.h"
#include "registry/import/egrn_readers.h"
#include "registry/import/extract_objects.h"
#include "registry/import/extract_readers.h"
#include "registry/import/import_names.h"
#include "registry/import/own_readers.h"
#include "settings/xsd_dictionaries.h"

namespace tavXML {

namespace {

using Pol = std::shared_ptr<tavPolygon>;

quint8 TpObjectKind(const QString& name) {
    if (name == QStringLiteral("Construction")) return 1;
    if (name == QStringLiteral("Uncompleted")) return 2;
    if (name == QStringLiteral("Flat")) return 4;
    if (name == QStringLiteral("UnifiedComplex")) return 5;
    if (name == QStringLiteral("CarParkingSpace")) return 6;
    return 0;
}

// Adds the contour under a free name: before position `before` (1-based) when given, else at the end.
void TpAdd(ImportContext& context, const Pol& contour, qsizetype before) {
    auto& contours = Servis::project().collPolygons;
    if (contours.Exists(contour->Name)) UniqueImportName(context, *contour, 1, true);
    if (before >= 1 && before <= contours.Count()) contours.AddBefore(contour, before, contour->Name);
    else contours.Add(contour, contour->Name);
}

void TpReadKeyParameters(const XmlNode& element, tavPolygon& contour) {
    for (const XmlNode& p : ExtractNode(element, QStringLiteral("KeyParameters")).childElements()) {
        OwnStep([&] {
            const QString value = p.attribute(QStringLiteral("Value"));
            contour.KeyParameterAdd(p.attribute(QStringLiteral("Type")), value.trimmed().isEmpty() ? 0 : Servis::StrToDbl(value));
        });
    }
}

// Heights and crossing numbers of the intersection points onto the equal points of the contours
// at positions first to last.
void TpReadIntersectionPoints(ImportContext& context, const XmlNode& element, qsizetype first, qsizetype last) {
    auto& contours = Servis::project().collPolygons;
    for (const XmlNode& item : ExtractNode(element, QStringLiteral("IntersectionPoints")).childElements()) {
        const XmlNode spatial = ExtractNode(item, QStringLiteral("EntitySpatialIntersection"));
        for (const XmlNode& s : spatial.childElements(QStringLiteral("SpatialElementIntersection"))) {
            OwnStep([&] {
                const XmlNode ordinate = ExtractNode(s, QStringLiteral("OrdinateIntersection"));
                if (ordinate.isNull()) return;
                const auto point = ReadOrdinate(context, s, ordinate, 1, true);
                const QString number = ExtractText(s, QStringLiteral("IntersectionCadastralNumbers/CadastralNumber"));
                for (qsizetype i = std::max<qsizetype>(first, 1); i <= last && i <= contours.Count(); ++i) {
                    for (const auto& p : *contours.Item(i)->objTochki) {
                        if (!p->IsEqual(*point)) continue;
                        p->H1 = point->H1;
                        p->H2 = point->H2;
                        p->SetKNcross(number);
                    }
                }
            });
        }
    }
}

// The index-th applied file of the scheme element O/name ("" when none): the element itself when
// it names its file, else its index-th "AppliedFile" child. The layout decides, not the type of
// the project being read into.
QString TpScheme(ImportContext& context, const XmlNode& object, const QString& name, int index) {
    const XmlNode holder = ExtractNode(object, name);
    if (holder.isNull()) return {};
    XmlNode file;
    if (holder.hasAttribute(QStringLiteral("Name"))) {
        if (index == 1) file = holder;
    } else {
        const QList<XmlNode> files = holder.childElements(context.strNsDocument + QStringLiteral("AppliedFile"));
        if (index >= 1 && index <= files.size()) file = files.at(index - 1);
    }
    DocumentPtr record;
    if (file.isNull() || !ReadAppliedFile(context, file, record, QString(), 0, false)) return {};
    return record->strImage;
}

Pol ReadTPObject(ImportContext& context, const XmlNode& e, quint8 kind, const XmlNode& object, int index) {
    auto& contours = Servis::project().collPolygons;
    const qsizetype c0 = contours.Count();
    auto u = [&context](const char* name) { return StripUnderscore(context, QLatin1String(name)); };
    Pol main;
    const XmlNode list = ExtractNode(e, QStringLiteral("Contours"));
    if (list.isNull()) {
        OwnObjectStep(context, [&] { main = ReadEntitySpatial(context, e); });
    } else {
        for (const XmlNode& piece : list.childElements()) {
            OwnObjectStep(context, [&] {
                const qsizetype c = contours.Count();
                const Pol contour = ReadEntitySpatial(context, piece);
                if (!contour) return;
                if (!main) {
                    main = contour;
                    return;
                }
                contour->TreeLevel = quint8(contour->TreeLevel + 1);
                TpAdd(context, contour, contours.Count() > c ? c + 1 : 0);
            });
        }
    }
    if (!main) main = NewVirtualContour(false);
    TpAdd(context, main, contours.Count() > c0 ? c0 + 1 : 0);
    tavPolygon& c = *main;
    OwnStep([&] { c.Kvartal = ReadNumberList(context, e, QStringLiteral("CadastralBlocks")); });
    OwnStep([&] { c.OldNumbersOKS = ReadOldNumbers(context, e, QStringLiteral("Old_Numbers")); });
    OwnStep([&] { c.Parent_CadastralNumbers = ReadNumberList(context, e, QStringLiteral("ParentCadastralNumbers")); });
    OwnStep([&] {
        const XmlNode method = ExtractNode(e, QStringLiteral("Method"));
        if (!method.isNull()) c.Method = method.text();
    });
    OwnStep([&] { c.Cad_Number_Prev = ReadNumberList(context, e, QStringLiteral("PrevCadastralNumbers")); });
    if (kind == 0) {
        OwnStep([&] { c.Assignation_Code = ExtractText(e, QStringLiteral("AssignationBuilding"), QStringLiteral("-")); });
        OwnStep([&] { ReadWalls(context, e, c); });
        OwnStep([&] {
            const QString area = ExtractText(e, QStringLiteral("Area"));
            c.Area = area.trimmed().isEmpty() ? 0 : Servis::StrToDbl(area);
        });
        OwnStep([&] { ReadSubObjects(context, e, c, u("Sub_Buildings"), nullptr, false); });
    } else if (kind == 1 || kind == 2) {
        OwnStep([&] { c.Assignation_Name = ExtractText(e, QStringLiteral("AssignationName")); });
        OwnStep([&] { TpReadKeyParameters(e, c); });
        OwnStep([&] { ReadSubObjects(context, e, c, kind == 1 ? u("Sub_Constructions") : u("Sub_Uncompleted"), nullptr, false); });
    }
    OwnStep([&] { c.Construction_Name = ExtractText(e, QStringLiteral("Name")); });
    if (kind == 2) {
        OwnStep([&] {
            bool ok = false;
            const int degree = ExtractText(e, u("Degree_Readiness")).trimmed().toInt(&ok);
            if (ok && degree >= 0 && degree <= 255) c.Degree_Readiness = QString::number(degree);
        });
    } else {
        OwnStep([&] { ReadExploitationYear(context, e, c); });
        OwnStep([&] { ReadFloors(context, e, c); });
    }
    OwnStep([&] {
        c.UtilizationTP = tavImportEGRN::GetListValues(e, QStringLiteral("ObjectPermittedUses"), QStringLiteral("-")).join(QChar(13));
    });
    for (const XmlNode& flat : ExtractNode(e, QStringLiteral("Flats")).childElements()) {
        bool parking = false;
        OwnStep([&] { ImportFlats(context, flat, 0, parking, &c); });
    }
    for (const XmlNode& space : ExtractNode(e, QStringLiteral("CarParkingSpaces")).childElements()) {
        bool parking = true;
        OwnStep([&] { ImportFlats(context, space, 0, parking, &c); });
    }
    if ((kind == 1 || kind == 2 || kind == 3) && context.blnNewDocumentSchema) {
        // One address per contour of the structure; addresses past the last contour are not used.
        qsizetype i = 0;
        for (const XmlNode& location : ExtractNode(e, QStringLiteral("Locations")).childElements()) {
            ++i;
            if (c0 + i > contours.Count()) break;
            const Pol target = contours.Item(c0 + i);
            OwnStep([&] { target->AddressObj = ReadAddress(context, location, false, nullptr, true); });
        }
    } else {
        OwnStep([&] { c.AddressObj = ReadAddress(context, e, true); });
    }
    TpReadIntersectionPoints(context, e, c0 + 1, contours.Count());
    c.ChKN = e.attribute(QStringLiteral("CadastralNumber"));
    OwnStep([&] { c.SchemeGeodesicTP = TpScheme(context, object, QStringLiteral("SchemeGeodesicPlotting"), 1); });
    OwnStep([&] { c.SchemeDispositionTP = TpScheme(context, object, QStringLiteral("SchemeDisposition"), 1); });
    OwnStep([&] {
        const QString diagram = QStringLiteral("DiagramContour");
        if (context.blnNewDocumentSchema) {
            c.DiagramTP = TpScheme(context, object, diagram, index);
            return;
        }
        c.DiagramTP = TpScheme(context, object, diagram, 1);
        const XmlNode holder = ExtractNode(object, diagram);
        if (!c.DiagramTP.isEmpty() || holder.isNull()) return;
        QString files;
        const qsizetype n = holder.childNodes().size();
        for (qsizetype k = 1; k <= n; ++k) {
            const QString file = TpScheme(context, object, diagram, int(k));
            if (file.isEmpty()) continue;
            if (!files.isEmpty()) files += QChar(13);
            files += file;
        }
        c.DiagramTP = files;
    });
    OwnStep([&] { c.SubLevels = ReadPlans(context, e); });
    return main;
}

// One premises or parking-space record of the project.
void TpPremises(ImportContext& context, const XmlNode& element, quint8 kind) {
    bool parking = false;
    OwnStep([&] { ImportFlats(context, element, kind, parking, nullptr); });
}

}  // namespace

void ImportTechnicalPlan(const platform::XmlDocument& dom, ImportContext& context) {
    context.blnOwnDocument = true;
    context.blnBuildingDocument = true;
    const bool replace = OwnOption(QStringLiteral("ImportXMLReplaceTP"));
    const XmlNode root = OwnRoot(dom, context);
    if (root.isNull()) return;
    // The names without "_" come with the root "TP"; the older root is "STD_TP".
    if (root.name() == QStringLiteral("TP")) context.blnNamesWithoutUnderscore = true;
    const XmlNode object = root.firstChildElement();
    if (object.isNull()) return;
    const QString n = object.name();
    const quint8 kind = TpObjectKind(n);
    const XmlNode p = ExtractNode(object, QStringLiteral("Package")).firstChildElement();
    if (OwnVersion(root) >= 6) context.blnNewDocumentSchema = true;
    auto& project = Servis::project();
    if (replace) {
        project.bytProjectType = 1;
        project.bytTipTP = kind;
        OwnStep([&] { ReadGeneralCadastralWorks(context, object); });
        if (kind != 4 && !context.blnNewDocumentSchema) OwnStep([&] { ReadCoordSystem(context, object); });
        OwnStep([&] { ReadInputData(context, object); });
        OwnStep([&] { project.strPZ = ExtractText(object, QStringLiteral("Conclusion")); });
        OwnStep([&] { ReadAppendix(context, object); });
    }
    const bool premises = kind == 4 || kind == 6;
    const QString pn = p.name();
    if (p.isNull()) {
    } else if (pn == QStringLiteral("New") + n + QStringLiteral("s")) {
        if (replace) project.bytCodeTypeTP = 0;
        int i = 0;
        for (const XmlNode& e : p.childElements()) {
            ++i;
            if (premises) TpPremises(context, e, kind);
            else ReadTPObject(context, e, kind, object, i);
        }
    } else if (pn == QStringLiteral("NewApartHouse")) {
        if (replace) project.bytCodeTypeTP = 0;
        const XmlNode building = ExtractNode(p, QStringLiteral("NewBuilding"));
        if (!building.isNull()) {
            const Pol house = ReadTPObject(context, building, kind, object, 1);
            for (const XmlNode& flat : ExtractNode(p, QStringLiteral("Flats")).childElements()) {
                bool parking = false;
                OwnStep([&] { ImportFlats(context, flat, 0, parking, house.get()); });
            }
            for (const XmlNode& space : ExtractNode(p, QStringLiteral("CarParkingSpaces")).childElements()) {
                bool parking = true;
                OwnStep([&] { ImportFlats(context, space, 0, parking, house.get()); });
            }
        }
    } else if (pn == QStringLiteral("Exist") + n) {
        if (replace) project.bytCodeTypeTP = 1;
        if (premises) TpPremises(context, p, kind);
        else ReadTPObject(context, p, kind, object, 1);
    } else if (pn == QStringLiteral("Sub") + n + QStringLiteral("s")) {
        if (replace) project.bytCodeTypeTP = 2;
        const QString number = ExtractText(p, QStringLiteral("CadastralNumber"));
        tavFlat flat;
        Pol contour;
        if (premises) {
            flat.strKNflat = number;
            contour = std::make_shared<tavPolygon>();
        } else {
            contour = NewVirtualContour(true);
            contour->ChKN = number;
            contour->SetNameOrObozn(number);
            TpAdd(context, contour, 0);
        }
        OwnStep([&] { ReadSubObjects(context, p.parent(), *contour, pn, kind == 4 ? &flat : nullptr, kind == 4); });
        if (kind == 4) {
            // Without the replace option the record joins the project's premises.
            QString& list = project.strFlatsProject;
            if (replace || list.isEmpty()) list = flat.Save();
            else list += QChar(29) + flat.Save();
        }
    }
    if (replace) {
        OwnStep([] { tavXSD::LoadDictionaries(255, 255, 255); });
        if (tavImportEGRN::SetProjectTypeHook()) OwnStep([] { tavImportEGRN::SetProjectTypeHook()(); });
    }
}

}  // namespace tavXML
