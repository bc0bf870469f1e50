// The older extracts and passports of buildings, constructions, unfinished objects and premises
// (kinds 6 KV_OKS, 7 KP_OKS, 11 KVOKS, 12 KPOKS), premises records and their levels.

#include <functional>

#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "model/buildings/level.h"
#include "model/buildings/old_number.h"
#include "platform/ui.h"
#include "registry/import/extract_objects.h"
#include "registry/import/extract_readers.h"
#include "registry/import/import_names.h"
#include "registry/import/source_document.h"
#include "settings/setting_file.h"

namespace tavXML {

namespace {

// Runs one step of a reader; a step that fails leaves what it would have set as it was.
void OksStep(const std::function<void()>& step) {
    try {
        step();
    } catch (const AppError&) {
    }
}

// The text of the element at path, when there is one.
bool OksText(const XmlNode& node, const QString& path, QString& value) {
    const XmlNode n = ExtractNode(node, path);
    if (n.isNull()) return false;
    value = n.text();
    return true;
}

// The number of the element at path: absent gives 0, a text that is no number leaves value.
void OksNumber(const XmlNode& node, const QString& path, double& value) {
    const XmlNode n = ExtractNode(node, path);
    if (n.isNull()) {
        value = 0;
        return;
    }
    double v = 0;
    if (Servis::TryStrToDbl(n.text().trimmed(), v)) value = v;
}

bool OksFlag(const QString& text) {
    const QString t = text.trimmed().toLower();
    return t == QStringLiteral("true") || t == QStringLiteral("1");
}

// The key parameter element (Type, Value) into the contour: its value is the area.
void OksKeyParameter(const XmlNode& key, tavPolygon& contour) {
    if (key.isNull()) return;
    contour.Key_Parameter_Type = key.attribute(QStringLiteral("Type"));
    double value = 0;
    if (!Servis::TryStrToDbl(key.attribute(QStringLiteral("Value")).trimmed(), value)) value = 0;
    contour.Area = value;
    contour.KeyParameterAdd(contour.Key_Parameter_Type, value);
}

// The building's own previous numbers: one record per child, Type and Number as they stand.
QString OksOldNumbers(const XmlNode& holder) {
    QStringList lines;
    for (const XmlNode& child : holder.childElements()) {
        tavOldNumber entry;
        entry.TypeN = child.attribute(QStringLiteral("Type"));
        entry.Number = child.attribute(QStringLiteral("Number"));
        lines << entry.Save();
    }
    return lines.join(QChar(13));
}

void OksFillContour(ImportContext& context, const XmlNode& object, quint8 type, tavPolygon& c) {
    const bool plain = context.blnNamesWithoutUnderscore;
    auto u = [&context](const char* name) { return StripUnderscore(context, QLatin1String(name)); };
    OksStep([&] {
        if (plain) c.Kvartal = ReadNumberList(context, object, QStringLiteral("CadastralBlocks"));
        else OksText(object, QStringLiteral("CadastralBlock"), c.Kvartal.edit());
    });
    OksStep([&] { c.Parent_CadastralNumbers = ReadNumberList(context, object, u("Parent_CadastralNumbers")); });
    OksStep([&] {
        c.Cad_Number_Prev =
            ReadNumberList(context, object, plain ? QStringLiteral("PrevCadastralNumbers") : QStringLiteral("Cad_Number_Prev"));
    });
    OksStep([&] {
        const XmlNode old = ExtractNode(object, u("Old_Numbers"));
        if (!old.isNull()) c.OldNumbersOKS = OksOldNumbers(old);
    });
    OksStep([&] {
        if (plain) OksText(object, QStringLiteral("Name"), c.Construction_Name.edit());
        OksText(object, plain && type == 0 ? QStringLiteral("AssignationBuilding") : u("Assignation_Code"), c.Assignation_Code.edit());
    });
    OksStep([&] { OksText(object, u("Assignation_Name"), c.Assignation_Name.edit()); });
    OksStep([&] {
        const QString text = ExtractText(object, u("Degree_Readiness"), QStringLiteral("0")).trimmed();
        bool ok = false;
        const int degree = text.toInt(&ok);
        if (ok && degree >= 0 && degree <= 255) c.Degree_Readiness = QString::number(degree);
    });
    if (!plain) {
        const XmlNode feature = ExtractNode(object, u("Feature_Building"));
        if (!feature.isNull()) {
            OksStep([&] { ReadWalls(context, feature, c); });
            OksStep([&] { OksNumber(feature, QStringLiteral("Area"), c.Area); });
            OksStep([&] { ReadSubObjects(context, feature, c, u("Sub_Uncompleted_Buildings"), nullptr, false); });
        } else {
            const XmlNode construction = ExtractNode(object, u("Feature_Construction"));
            OksStep([&] { OksText(construction, u("Assignation_Name"), c.Assignation_Name.edit()); });
            OksStep([&] { OksKeyParameter(ExtractNode(construction, u("Key_Parameter")), c); });
        }
    }
    OksStep([&] { ReadExploitationYear(context, object, c); });
    OksStep([&] { ReadFloors(context, object, c); });
    OksStep([&] { OksNumber(object, QStringLiteral("Area"), c.Area); });
    OksStep([&] {
        const XmlNode holder = plain ? ExtractNode(object, QStringLiteral("KeyParameters")) : object;
        OksKeyParameter(ExtractNode(holder, context.strNsParametersOKS + u("Key_Parameter")), c);
    });
    OksStep([&] { c.AddressObj = ReadAddress(context, object, plain); });
    OksStep([&] { ReadWalls(context, object, c); });
    OksStep([&] { ReadSubObjects(context, object, c, u("Sub_Buildings"), nullptr, false); });
    OksStep([&] { ReadSubObjects(context, object, c, u("Sub_Constructions"), nullptr, false); });
    for (const XmlNode& flat : ExtractNode(object, QStringLiteral("Flats")).childElements()) {
        bool parking = false;
        OksStep([&] { ImportFlats(context, flat, 4, parking, nullptr); });
    }
}

}  // namespace

void ReadExploitationYear(ImportContext& context, const XmlNode& element, tavPolygon& contour) {
    const XmlNode e = ExtractNode(element, StripUnderscore(context, QStringLiteral("Exploitation_Char")));
    if (e.isNull()) return;
    contour.YearTP = e.attribute(StripUnderscore(context, QStringLiteral("Year_Used")));
    if (contour.YearTP.isEmpty()) {
        contour.YearTP = e.attribute(StripUnderscore(context, QStringLiteral("Year_Built")));
        contour.YearTPtype = 1;
    }
}

void ReadFloors(ImportContext& context, const XmlNode& element, tavPolygon& contour) {
    const XmlNode f = ExtractNode(element, QStringLiteral("Floors"));
    if (f.isNull()) return;
    contour.floors = f.attribute(QStringLiteral("Floors"));
    contour.Underground_Floors = f.attribute(StripUnderscore(context, QStringLiteral("Underground_Floors")));
}

QString ReadPositionsAndLevels(ImportContext& context, const XmlNode& element) {
    const XmlNode position =
        context.blnNamesWithoutUnderscore ? ExtractNode(element, QStringLiteral("PositionInObject")) : element;
    if (position.isNull()) return {};
    const QString onPlan = StripUnderscore(context, QStringLiteral("Number_OnPlan"));
    const XmlNode direct = ExtractNode(position, QStringLiteral("Position"));
    if (!direct.isNull()) {
        tavLevel level;
        level.strNumberOnPlan = direct.attribute(onPlan);
        return level.Save();
    }
    const XmlNode levels = ExtractNode(position, QStringLiteral("Levels"));
    QStringList lines;
    for (const XmlNode& l : levels.childElements()) {
        tavLevel level;
        const XmlNode pos = ExtractNode(l, QStringLiteral("Position"));
        if (!pos.isNull()) level.strNumberOnPlan = pos.attribute(onPlan);
        const XmlNode plans = ExtractNode(l, QStringLiteral("Plans"));
        const QList<XmlNode> children = plans.childElements();
        QStringList entries;
        for (int i = 1; i <= children.size(); ++i) {
            DocumentPtr document = std::make_shared<tavDocument>();
            if (!ReadAppliedFile(context, plans, document, QStringLiteral("Plan"), i, true)) continue;
            entries << document->strImage + QChar(9) + children.at(i - 1).attribute(QStringLiteral("Scale"));
        }
        level.strPlans = entries.join(QChar(13));
        level.strNumber = l.attribute(QStringLiteral("Number"));
        level.strType = l.attribute(QStringLiteral("Type"));
        lines << level.Save();
    }
    return lines.join(QChar(13));
}

void ImportFlats(ImportContext& context, const XmlNode& element, quint8 destination, bool& isParkingSpace,
                 tavPolygon* contour) {
    auto u = [&context](const char* name) { return StripUnderscore(context, QLatin1String(name)); };
    const bool plain = context.blnNamesWithoutUnderscore;
    tavFlat f;
    if (destination == 6) isParkingSpace = true;
    f.IsMM = isParkingSpace;
    OksStep([&] {
        const XmlNode area = ExtractNode(element, QStringLiteral("Area"));
        double value = 0;
        if (!area.isNull() && Servis::TryStrToDbl(area.text().trimmed(), value)) f.dblAreaFlat = value;
    });
    OksStep([&] {
        if (destination != 0) f.strKNflat = element.attribute(QStringLiteral("CadastralNumber"));
        else OksText(element, QStringLiteral("CadastralNumber"), f.strKNflat);
    });
    OksStep([&] { OksText(element, QStringLiteral("CadastralBlock"), f.strKvartal); });
    OksStep([&] { OksText(element, QStringLiteral("Method"), f.strMethodFlat); });
    OksStep([&] { f.AddressObj = ReadAddress(context, element, plain, &f.strNumberRoom); });
    OksStep([&] {
        const XmlNode parent = ExtractNode(
            element, context.blnBuildingDocument ? u("Parent_CadastralNumber") : u("Parent_CadastralNumbers"));
        if (parent.isNull()) return;
        f.strKNflatOKS = ExtractText(parent, QStringLiteral("CadastralNumberOKS"));
        if (f.strKNflatOKS.isEmpty()) {
            f.strOldNumbersFlatOKS = ReadOldNumbers(context, parent, QStringLiteral("OldNumbersOKS"));
            if (!f.strOldNumbersFlatOKS.isEmpty()) {
                f.bytFlatOKS = 1;
            } else {
                f.AddressOKSObj = ReadAddress(context, parent, true);
                f.bytFlatOKS = 2;
            }
        }
        f.strKNroomFlat = ExtractText(parent, QStringLiteral("CadastralNumberFlat"));
    });
    OksStep([&] {
        f.strCad_Number_Prev_Flat =
            ReadNumberList(context, element, plain ? QStringLiteral("PrevCadastralNumbers") : QStringLiteral("Cad_Number_Prev"));
    });
    OksStep([&] { f.strOldNumbersFlat = ReadOldNumbers(context, element, QStringLiteral("Old_Numbers")); });
    const QString& ns = context.strNsAssignationFlat;
    const XmlNode assignation = plain ? ExtractNode(element, QStringLiteral("Assignation")) : element;
    OksStep([&] {
        const QString type = ExtractText(assignation, ns + u("Assignation_Type"));
        if (!type.isEmpty()) {
            f.strAssignation_Code_Flat = type;
            return;
        }
        OksText(assignation, ns + u("Assignation_Code"), f.strAssignation_Code_Flat);
        f.blnCommon = OksFlag(ExtractText(assignation, ns + QStringLiteral("TotalAssets")));
        f.blnAncillary = OksFlag(ExtractText(assignation, ns + QStringLiteral("AuxiliaryFlat")));
    });
    OksStep([&] { f.strSpecialTypeFlat = ExtractText(assignation, ns + QStringLiteral("SpecialType"), QStringLiteral("-")); });
    OksStep([&] { OksText(element, ns + QStringLiteral("Name"), f.strName); });
    OksStep([&] { f.strLevelsFlat = ReadPositionsAndLevels(context, element); });
    OksStep([&] {
        f.strUtilization = tavImportEGRN::GetListValues(element, QStringLiteral("ObjectPermittedUses"), QStringLiteral("-"))
                               .join(QChar(13));
    });
    tavPolygon scratch;
    OksStep([&] { ReadSubObjects(context, element, scratch, u("Sub_Flats"), &f, true); });
    auto& project = Servis::project();
    QString* target = nullptr;
    if (destination == 4) target = &project.strFlatsProject;
    else if (destination == 6) target = &project.strMMProject;
    else if (contour) target = f.IsMM ? &contour->MM.edit() : &contour->Flats.edit();
    if (!target) return;
    if (!target->isEmpty()) *target += QChar(29);
    *target += f.Save();
}

void ImportRealtyExtract(const platform::XmlDocument& dom, ImportContext& context) {
    const quint8 kind = context.bytImportKind;
    if (kind == 11 || kind == 12) {
        context.blnVersionedExtract = true;
        context.blnNamesWithoutUnderscore = true;
    }
    const XmlNode root = ExtractNode(dom.asNode(), context.strRootName);
    QString version = root.attribute(QStringLiteral("Version")).trimmed();
    if (version.isEmpty()) version = QStringLiteral("3");
    double number = 0;
    // A version that is no number is not tested.
    if (kind != 6 && Servis::TryStrToDbl(version, number) && number < 2) {
        platform::MsgBox(QStringLiteral("Неподдерживаемая версия файла"), platform::vbOKOnly);
        return;
    }
    struct Candidate {
        QString path;
        quint8 type;
    };
    const QList<Candidate> candidates = {
        {QStringLiteral("Realty/Building"), 0},
        {QStringLiteral("Realty/Construction"), 1},
        {QStringLiteral("Realty/") + StripUnderscore(context, QStringLiteral("Uncompleted_Construction")), 2},
        {QStringLiteral("Realty/Uncompleted"), 2},
        {QStringLiteral("Flat"), 4},
        {QStringLiteral("Realty/Flat"), 4},
    };
    XmlNode object;
    quint8 type = 0;
    for (const Candidate& c : candidates) {
        object = ExtractNode(root, c.path);
        if (!object.isNull()) {
            type = c.type;
            break;
        }
    }
    auto& project = Servis::project();
    if (!object.isNull()) {
        if (GetSettingXML(QStringLiteral("ImportXML"), QStringLiteral("ImportXMLReplace"), QStringLiteral("0")).trimmed() ==
            QStringLiteral("1")) {
            OksStep([&] { project.objAddress = ReadAddress(context, object, context.blnNamesWithoutUnderscore); });
            OksStep([&] { project.strClients = ReadOwnersAsClients(context, object); });
        }
        if (type == 4) {
            bool parking = false;
            OksStep([&] { ImportFlats(context, object, 4, parking, nullptr); });
        } else {
            PolygonList& polygons = project.collPolygons;
            const qsizetype before = polygons.Count();
            std::shared_ptr<tavPolygon> contour;
            try {
                SpatialFlags flags;
                flags.partMode = true;
                contour = ReadEntitySpatial(context, object, flags);
            } catch (const AppError&) {
                // The description does not read: the object stands as a placeholder.
                ++context.lngSkippedObjects;
            }
            if (!contour) {
                contour = std::make_shared<tavPolygon>();
                contour->SetVirtualCoordinats(false, false);
                contour->NotIzmer = true;
            }
            OksFillContour(context, object, type, *contour);
            contour->ChKN = object.attribute(QStringLiteral("CadastralNumber"));
            contour->SetNameOrObozn(contour->ChKN);
            if (polygons.Count() > before) polygons.AddBefore(contour, before + 1, contour->Name);
            else polygons.Add(contour, contour->Name);
        }
    }
    const QString code = kind == 6 || kind == 11 ? QStringLiteral("558214000000") : QStringLiteral("558213000000");
    ReadSourceDocument(dom, context, code, false);
}

}  // namespace tavXML
