// Parts of buildings, constructions and premises; the key parameter of a part; the permitted uses
// of a territorial zone.

#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "registry/import/extract_objects.h"
#include "registry/import/extract_readers.h"
#include "registry/import/import_names.h"

namespace tavXML {

namespace {

// The number of a part's "Area": 0 when absent or empty; a text that is no number fails the part.
double ObjectsPartArea(const XmlNode& part) {
    const QString text = ExtractText(part, QStringLiteral("Area")).trimmed();
    if (text.isEmpty()) return 0;
    double value = 0;
    if (!Servis::TryStrToDbl(text, value))
        Servis::Raise(Err::TypeMismatch, QStringLiteral("Площадь части не число: ") + text);
    return value;
}

template <typename Part>
void ObjectsKeyParameterSub(const XmlNode& element, Part& part) {
    const XmlNode key = ExtractNode(element, QStringLiteral("KeyParameterSubObject"));
    if (key.isNull()) return;
    part.Key_Parameter_Type = key.attribute(QStringLiteral("Type"));
    double value = 0;
    if (!Servis::TryStrToDbl(key.attribute(QStringLiteral("Value")).trimmed(), value)) value = 0;
    part.Area = value;
}

// The designation of a part: an own building document keeps it in an attribute (Definition for a
// new part, Number_Record for an existing one), an extract in the child Number_Record or its
// attribute; "1" when there is none.
QString ObjectsPartDesignation(ImportContext& context, const XmlNode& part, bool isNew) {
    const QString numberRecord = StripUnderscore(context, QStringLiteral("Number_Record"));
    if (context.blnBuildingDocument) {
        const QString name = isNew ? StripUnderscore(context, QStringLiteral("Definition")) : numberRecord;
        return part.attribute(name, QStringLiteral("1"));
    }
    const XmlNode child = ExtractNode(part, numberRecord);
    if (!child.isNull()) return child.text();
    return part.attribute(numberRecord, QStringLiteral("1"));
}

SpatialFlags ObjectsPartFlags() {
    SpatialFlags flags;
    flags.partMode = true;
    flags.lineMode = true;
    return flags;
}

// Reads one part; its contours go into the project, its record (when it has no contour) is
// answered, else "".
QString ObjectsReadPart(ImportContext& context, const XmlNode& part, bool forPremises) {
    PolygonList& polygons = Servis::project().collPolygons;
    const bool isNew = part.name().contains(QStringLiteral("New"));
    const qsizetype n0 = polygons.Count();
    std::shared_ptr<tavPolygon> main;
    if (!forPremises) {
        const XmlNode contours = ExtractNode(part, QStringLiteral("Contours"));
        if (contours.isNull()) {
            main = ReadEntitySpatial(context, part, ObjectsPartFlags());
        } else {
            for (const XmlNode& k : contours.childElements()) {
                const qsizetype n1 = polygons.Count();
                auto a = ReadEntitySpatial(context, k, ObjectsPartFlags());
                if (!a) continue;
                if (!main) {
                    main = a;
                    continue;
                }
                a->TreeLevel = 2;
                // In front of its own rings when reading it added them.
                if (polygons.Count() > n1) polygons.AddBefore(a, n1 + 1, a->Name);
                else polygons.Add(a, a->Name);
            }
        }
    }
    const QString designation = ObjectsPartDesignation(context, part, isNew);
    const double area = ObjectsPartArea(part);
    const QString encumbrance = ExtractText(part, QStringLiteral("Encumbrance"));
    const QString description = ExtractText(part, QStringLiteral("Description"));
    const QString levels = ReadPositionsAndLevels(context, part);
    if (!main) {
        tavSub record;
        record.Area = area;
        if (area == 0) ObjectsKeyParameterSub(part, record);
        record.Encumbrance = encumbrance;
        record.Description = description;
        record.Levels = levels;
        record.IsObozn2 = !isNew;
        if (!isNew) record.Obozn2 = designation;
        return record.Save();
    }
    if (main->IsTav()) main->SetTipPod(58);
    else if (main->IsLine(true, true)) main->SetTipPod(85);
    main->Area = area;
    if (area == 0) ObjectsKeyParameterSub(part, *main);
    main->Harakteristika = encumbrance;
    main->SubDescription = description;
    main->SubLevels = levels;
    main->SetNameOrObozn(designation);
    // A new part's designation is made later; a renamed one does not become typed.
    main->IsObozn2 = !isNew;
    if (!isNew) main->Obozn2 = designation;
    main->TreeLevel = 1;
    if (n0 == 0 || n0 >= polygons.Count()) polygons.Add(main, main->Name);
    else polygons.AddBefore(main, n0 + 1, main->Name);
    return {};
}

}  // namespace

void ReadKeyParameterSub(const XmlNode& element, tavSub& part) { ObjectsKeyParameterSub(element, part); }
void ReadKeyParameterSub(const XmlNode& element, tavPolygon& part) { ObjectsKeyParameterSub(element, part); }

void ReadSubObjects(ImportContext& context, const XmlNode& element, tavPolygon& contour, const QString& listName,
                    tavFlat* premises, bool forPremises) {
    const XmlNode list = ExtractNode(element, listName);
    if (list.isNull()) return;
    PolygonList& polygons = Servis::project().collPolygons;
    QString records;
    for (const XmlNode& part : list.childElements()) {
        if (part.name() == QStringLiteral("CadastralNumber")) continue;
        const qsizetype before = polygons.Count();
        try {
            ImportStep();
            const QString record = ObjectsReadPart(context, part, forPremises);
            if (record.isEmpty()) continue;
            if (!records.isEmpty()) records += QChar(31);
            records += record;
        } catch (const AppError&) {
            // The part is dropped with every contour it added; they all stand past "before".
            while (polygons.Count() > before) polygons.Remove(before + 1);
            ++context.lngSkippedObjects;
        }
    }
    if (records.isEmpty() || (forPremises && !premises)) return;
    QString& target = forPremises ? premises->strSubsFlat : contour.Subs.edit();
    if (!target.isEmpty()) target += QChar(31);
    target += records;
}

void ReadZonePermittedUses(const XmlNode& zone, tavPolygon& contour) {
    const XmlNode uses = ExtractNode(zone, QStringLiteral("PermittedUses"));
    if (uses.isNull()) return;
    auto addRow = [&contour](const XmlNode& use) {
        const QString row = ExtractText(use, QStringLiteral("TypePermittedUse")) + QChar(9) +
                            ExtractText(use, QStringLiteral("LandUse")) + QChar(9) +
                            ExtractText(use, QStringLiteral("PermittedUse"));
        if (!contour.PermittedUses.isEmpty()) contour.PermittedUses += QChar(13);
        contour.PermittedUses += row;
    };
    for (const XmlNode& use : uses.childElements()) {
        addRow(use);
        for (const XmlNode& ancillary : use.childElements())
            if (ancillary.name() == QStringLiteral("PermitedAncillary")) addRow(ancillary);
    }
    contour.PermitedUsedToNew();
}

}  // namespace tavXML
