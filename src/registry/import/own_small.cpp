// Single-object documents read back: the program's own map-plan (a zone or boundary contour), its
// inspection act (the act's customer, object, documents and conclusion) and the registry's zone
// description (the zone contour, registered as a source document).

#include "common/project_state.h"
#include "common/registry_codes.h"
#include "registry/import/egrn_readers.h"
#include "registry/import/extract_objects.h"
#include "registry/import/extract_readers.h"
#include "registry/import/import_names.h"
#include "registry/import/own_readers.h"
#include "registry/import/source_document.h"
#include "settings/xsd_dictionaries.h"

namespace tavXML {

namespace {

// The classifier dictionaries of the new project type, and the main window adapted to it.
void SmallAdaptProjectType() {
    OwnStep([] { tavXSD::LoadDictionaries(255, 255, 255); });
    if (tavImportEGRN::SetProjectTypeHook()) OwnStep([] { tavImportEGRN::SetProjectTypeHook()(); });
}

}  // namespace

void ImportMapPlan(const platform::XmlDocument& dom, ImportContext& context) {
    context.blnOwnDocument = true;
    context.blnNamesWithoutUnderscore = true;
    const XmlNode root = OwnRoot(dom, context);
    if (root.isNull()) return;
    const bool territory = root.name() == QStringLiteral("TerritoryToGKN");
    bool boundary = false;
    XmlNode holder = root;
    if (!territory) {
        holder = ExtractNode(root, QStringLiteral("Object/Zone"));
        if (holder.isNull()) {
            holder = ExtractNode(root, QStringLiteral("Object/Bound"));
            boundary = true;
        }
    }
    if (holder.isNull()) return;
    auto& contours = Servis::project().collPolygons;
    const qsizetype c0 = contours.Count();
    std::shared_ptr<tavPolygon> contour;
    OwnObjectStep(context, [&] { contour = ReadEntitySpatial(context, holder); });
    if (!contour || contour->objTochki->Count() == 0) return;
    if (contour->IsTav()) contour->SetTipPod(20);
    contour->SetNameOrObozn(boundary ? QStringLiteral("Граница") : QStringLiteral("Зона"));
    if (c0 == 0 || c0 >= contours.Count()) contours.Add(contour, contour->Name);
    else contours.AddAfter(contour, c0, contour->Name);
    OwnStep([&] { SetInnerContours(context, c0, *contour, nullptr, QString()); });
}

void ImportInspectionAct(const platform::XmlDocument& dom, ImportContext& context) {
    context.blnOwnDocument = true;
    context.blnBuildingDocument = true;
    const bool replace = OwnOption(QStringLiteral("ImportXMLReplaceTP"));
    FindNamespacePrefixes(dom, context);
    context.blnNamesWithoutUnderscore = true;
    const XmlNode root = OwnRoot(dom, context);
    if (root.isNull()) return;
    auto& project = Servis::project();
    if (replace) {
        project.bytProjectType = 1;
        project.bytCodeTypeTP = 3;
    }
    OwnStep([&] { AddImportedClient(context, ExtractNode(root, QStringLiteral("Client")), true); });
    OwnStep([&] { project.strVidRabot = ExtractText(root, QStringLiteral("Object/CadastralNumber")); });
    OwnStep([&] { project.bytTipTP = Servis::FindOKSKindByCode(ExtractText(root, QStringLiteral("Object/ObjectType"))); });
    OwnStep([&] {
        const QString right = ExtractText(root, QStringLiteral("Object/RightRegisteredUnregistered"), QStringLiteral("0")).trimmed().toLower();
        project.blnRightInEGRN = right == QStringLiteral("1") || right == QStringLiteral("true");
    });
    OwnStep([&] { ReadInputDocuments(context, root); });
    OwnStep([&] { project.strPZ = ExtractText(root, QStringLiteral("Conclusion")); });
    if (replace) SmallAdaptProjectType();
}

void ImportKVZone(const platform::XmlDocument& dom, ImportContext& context) {
    const XmlNode root = OwnRoot(dom, context);
    context.blnVersionedExtract = true;
    context.blnNamesWithoutUnderscore = true;
    const XmlNode zone = ExtractNode(root, QStringLiteral("Zone"));
    const bool replace = OwnOption(QStringLiteral("ImportXMLReplace"));
    auto& project = Servis::project();
    auto& contours = project.collPolygons;
    const qsizetype c0 = contours.Count();
    std::shared_ptr<tavPolygon> contour;
    if (!zone.isNull()) OwnStep([&] { contour = ReadEntitySpatial(context, zone); });
    if (contour) {
        if (contours.Exists(contour->Name)) UniqueImportName(context, *contour, 1, true);
        if (c0 != 0 && c0 < contours.Count()) contours.AddAfter(contour, c0, contour->Name);
        else if (c0 == 0 && contours.Count() > 0) contours.AddBefore(contour, 1, contour->Name);
        else contours.Add(contour, contour->Name);
        tavPolygon& c = *contour;
        c.AccountNumber = ExtractText(zone, QStringLiteral("AccountNumber"));
        c.Kind = ExtractText(zone, QStringLiteral("ObjKind"));
        c.CodeZone = ExtractText(zone, QStringLiteral("CodeZone"));
        c.NameZone = ExtractText(zone, QStringLiteral("CodeZoneDoc"));
        c.NumberZone = ExtractText(zone, QStringLiteral("NumberZone"));
        c.Index = ExtractText(zone, QStringLiteral("Index"));
        if (replace) {
            project.bytProjectType = 3;
            project.bytObjectKP = Servis::ZoneKindByCode(c.Kind);
            project.bytVisitPurpose = 2;
            SmallAdaptProjectType();
        }
        const XmlNode territorial = ExtractNode(zone, QStringLiteral("TerritorialZone"));
        if (!territorial.isNull()) OwnStep([&] { ReadZonePermittedUses(territorial, c); });
        else c.ContentRestrictions = ExtractText(zone, QStringLiteral("SpecialZone/ContentRestrictions"));
    }
    OwnStep([&] { ReadSourceDocument(dom, context, QStringLiteral("558214030000"), false); });
}

}  // namespace tavXML
