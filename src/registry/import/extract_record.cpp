// The registry data of one contour: its name, block, address, codes, areas and notes.

#include <cmath>

#include "common/cadastral_numbers.h"
#include "common/dictionaries.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "model/land_use/land_use.h"
#include "registry/import/extract_readers.h"
#include "registry/import/import_names.h"

namespace tavXML {

namespace {

bool RecordFilled(const QString& text) {
    const QString t = text.trimmed();
    return !t.isEmpty() && t != QStringLiteral("-");
}

// A number text into value; a text that is no number leaves value as it was.
void RecordNumber(const QString& text, double& value) {
    double v = 0;
    if (Servis::TryStrToDbl(text.trimmed(), v)) value = v;
}

QString RecordNumberAttribute(ImportContext& context, const XmlNode& r, const QString& defaultValue) {
    const QString name = context.blnVersionedExtract ? StripUnderscore(context, QStringLiteral("Number_Record"))
                                                     : QStringLiteral("Number_PP");
    return r.attribute(name, defaultValue);
}

void RecordEncumbrance(const XmlNode& e, tavPolygon& contour) {
    const QString kind = ExtractText(e, QStringLiteral("Type"), QStringLiteral("022099000000"));
    if (kind.isEmpty()) return;
    const QString name = ExtractText(e, QStringLiteral("Name"));
    QString line = tavXSD::CodeToText(tavXSD::dicts().dicEncumbrances, kind);
    if (!name.isEmpty()) line += QStringLiteral(". ") + name;
    if (!contour.Harakteristika.isEmpty()) contour.Harakteristika += QChar(13);
    contour.Harakteristika += line;
}

}  // namespace

QString ReadNumberList(ImportContext&, const XmlNode& node, const QString& path) {
    const XmlNode list = ExtractNode(node, path);
    QStringList texts;
    for (const XmlNode& c : list.childElements())
        if (c.name() != QStringLiteral("Documents")) texts << c.text();
    return texts.join(QChar(13));
}

void ReadParcelRecord(ImportContext& context, const XmlNode& element, tavPolygon& contour, const RecordArgs& args) {
    const XmlNode r = args.namingElement.isNull() ? element : args.namingElement;
    const bool own = context.blnOwnDocument;
    const bool ownNew = own && context.blnNewDocumentSchema;
    if (args.part) {
        if (args.inner) {
            contour.SetTipPod(65);
            contour.Name = IsImportOKS(context)
                               ? QStringLiteral("контур ОКС")
                               : QStringLiteral("внутренний контур части ") + RecordNumberAttribute(context, r, QStringLiteral("1"));
        } else if (IsImportOKS(context)) {
            contour.Name = QStringLiteral("ОКС");
            contour.SetTipPod(35);
        } else {
            contour.Name = RecordNumberAttribute(context, r, QStringLiteral("1"));
            contour.SetTipPod(45);
        }
        const QString number = RecordNumberAttribute(context, r, QString());
        if (!number.isEmpty()) {
            contour.IsObozn2 = true;
            contour.Obozn2 = number;
        }
        RecordNumber(ExtractText(element, QStringLiteral("Area/Area"), QStringLiteral("0")), contour.Area);
    } else if (args.inner) {
        // A formed parcel of the program's own plans has no number yet: its designation names it.
        QString owner = r.attribute(QStringLiteral("CadastralNumber"));
        if (owner.isEmpty()) {
            owner = element.attribute(QStringLiteral("Definition"));
            owner = owner.mid(owner.lastIndexOf(u':') + 1);
        }
        // A contour of a multi-contour parcel carries neither: its hole is named after the
        // contour it lies in.
        if (owner.isEmpty()) owner = args.outerName;
        contour.Name = QStringLiteral("внутренний контур ") + owner + QStringLiteral(" ") +
                       RecordNumberAttribute(context, r, QStringLiteral("1"));
    } else {
        const QString number = r.attribute(QStringLiteral("CadastralNumber"));
        contour.Name = number;
        contour.ChKN = number;
        if (element.name() == QStringLiteral("ExistContour")) {
            contour.Name += QStringLiteral("(") + element.attribute(StripUnderscore(context, QStringLiteral("Number_Record"))) +
                           QStringLiteral(")");
        } else if (element.name() == QStringLiteral("NewContour")) {
            const QString definition = element.attribute(QStringLiteral("Definition"));
            if (!contour.Name.isEmpty()) contour.Name += QStringLiteral("(") + definition + QStringLiteral(")");
            else contour.Name = definition;
        }
        if (!args.ringNumber.isEmpty()) contour.Name += QStringLiteral("_") + args.ringNumber;
        contour.AddressObj = ReadAddress(context, r, args.realty);
        contour.Obozn2 = number;
        QString block = args.blockNumber ? *args.blockNumber : QString();
        const XmlNode ownBlock = ExtractNode(r, QStringLiteral("CadastralBlock"));
        if (!ownBlock.isNull()) block = ownBlock.text();
        if (args.blockNumber) *args.blockNumber = block;
        if (!block.isEmpty() || !contour.Name.isEmpty()) {
            if (!block.isEmpty()) {
                contour.Kvartal = block;
            } else {
                QString name = contour.Name;
                QString tail;
                contour.Kvartal = Servis::SplitKNTail(name, tail, 0);
            }
        }
        if (!block.isEmpty() && contour.Name.startsWith(QChar(u':'))) {
            contour.Name = block + contour.Name;
            contour.Kvartal = block;
        }
        if (args.realty) {
            contour.Wall.clear();
            contour.Assignation_Code = ExtractText(r, QStringLiteral("AssignationBuilding"));
            contour.Assignation_Name = ExtractText(r, QStringLiteral("AssignationName"));
            RecordNumber(ExtractText(r, QStringLiteral("Area"), QStringLiteral("0")), contour.Area);
            const XmlNode keys = ExtractNode(r, QStringLiteral("KeyParameters"));
            if (keys.isNull()) {
                contour.Key_Parameter_Type = QStringLiteral("05");
                contour.KeyParameterAdd(QStringLiteral("05"), 0);
            } else {
                const XmlNode key = ExtractNode(keys, context.strNsParametersOKS + QStringLiteral("KeyParameter"));
                contour.Key_Parameter_Type = key.attribute(QStringLiteral("Type"), QStringLiteral("05"));
                double value = 0;
                RecordNumber(key.attribute(QStringLiteral("Value"), QStringLiteral("0")), value);
                contour.Area = value;
                contour.KeyParameterAdd(contour.Key_Parameter_Type, value);
            }
        } else {
            const QString code = context.bytImportKind == 3 ? r.attribute(QStringLiteral("Name"), QStringLiteral("1"))
                                                             : ExtractText(r, QStringLiteral("Name"), QStringLiteral("1"));
            bool ok = false;
            const int kod = code.trimmed().toInt(&ok);
            // A code that is no number keeps the contour's code.
            if (ok && kod >= 0 && kod <= 255) {
                contour.KodUch = quint8(kod >= 6 ? 1 : kod);
                if (kod == 3 || kod == 4) contour.EZparent = ExtractText(r, QStringLiteral("ParentCadastralNumbers"));
            }
            contour.prev = ReadNumberList(context, r, own ? StripUnderscore(context, QStringLiteral("Prev_CadastralNumbers"))
                                                      : QStringLiteral("PrevCadastralNumbers"));
            if (own) contour.Providing = ReadNumberList(
                context, element, StripUnderscore(context, QStringLiteral("Providing_Pass_CadastralNumbers")));
            if (ownNew) {
                for (const XmlNode& o : ExtractNode(r, QStringLiteral("ObjectsRealty")).childElements()) {
                    contour.AddOldNumbersFromInners(ReadNumberList(context, o, QStringLiteral("InnerCadastralNumbers")));
                    const XmlNode old = ExtractNode(o, QStringLiteral("OldNumbers/OldNumber"));
                    if (!old.isNull()) ReadOldNumber(old, contour.OldNumbersOKS.edit());
                }
            } else {
                contour.AddOldNumbersFromInners(ReadNumberList(
                    context, r, own ? StripUnderscore(context, QStringLiteral("Inner_CadastralNumbers")) : QStringLiteral("InnerCadastralNumbers")));
            }
            for (const XmlNode& inner : ExtractNode(r, QStringLiteral("InnerObjectsRealty")).childElements()) {
                const auto building = ReadEntitySpatial(context, inner);
                if (!building) continue;
                building->SetTipPod(35);
                building->SetNameOrObozn(ExtractText(inner, QStringLiteral("CadastralNumber")));
                Servis::project().collPolygons.Add(building, building->Name);
            }
            if (own) {
                RecordNumber(ExtractText(element, QStringLiteral("Area/Area"), QStringLiteral("0")), contour.Area);
                RecordNumber(ExtractText(element, QStringLiteral("AreaInGKN"), QStringLiteral("0")), contour.AreaInGKN);
                tavLandUse& use = contour.LandUse.Edit();
                double minArea = 0, maxArea = 0;
                RecordNumber(ExtractText(r, StripUnderscore(context, QStringLiteral("Min_Area/Area")), QStringLiteral("0")), minArea);
                RecordNumber(ExtractText(r, StripUnderscore(context, QStringLiteral("Max_Area/Area")), QStringLiteral("0")), maxArea);
                if (std::abs(minArea) < 2147483647.0) use.lngMin_Area = qint32(minArea);
                if (std::abs(maxArea) < 2147483647.0) use.lngMax_Area = qint32(maxArea);
                if (use.lngMin_Area != 0 || use.lngMax_Area != 0) contour.IsUtilization = true;
                const QString note = ExtractText(r, QStringLiteral("Note"));
                if (RecordFilled(note)) contour.Harakteristika = note;
            } else {
                RecordNumber(ExtractText(element, QStringLiteral("Area/Area"), QStringLiteral("0")), contour.AreaInGKN);
            }
            ReadCategory(context, r, &contour);
            ReadPermittedUse(context, r, &contour);
            ReadNaturalObject(context, r, contour);
            for (const XmlNode& e : ExtractNode(r, QStringLiteral("Encumbrances")).childElements()) RecordEncumbrance(e, contour);
            const XmlNode single = ExtractNode(r, QStringLiteral("Encumbrance"));
            if (!single.isNull()) RecordEncumbrance(single, contour);
            if (contour.Harakteristika.isEmpty()) contour.Harakteristika = ExtractText(r, QStringLiteral("SpecialNote"));
            if (ownNew) {
                const XmlNode survey = ExtractNode(r, QStringLiteral("SurveyingProject"));
                if (!survey.isNull()) {
                    contour.ConditionalNumber = ExtractText(survey, QStringLiteral("NominalNumber"));
                    auto& project = Servis::project();
                    if (!RecordFilled(project.strProjectAccountNumber))
                        project.strProjectAccountNumber = ExtractText(survey, QStringLiteral("SurveyProjectNum"));
                }
                const XmlNode zones = ExtractNode(r, QStringLiteral("ZonesAndTerritories"));
                if (!zones.isNull()) {
                    contour.IsTerritorialZone = true;
                    contour.NameZoneSchemaParcels = ExtractText(zones, QStringLiteral("TerritorialZone"));
                    contour.RegisterNumberZone = ExtractText(zones, QStringLiteral("RegNumbBorder"));
                }
            }
        }
        ReadCostAndState(context, r, contour);
    }
    UniqueImportName(context, contour, args.index, false);
}

}  // namespace tavXML
