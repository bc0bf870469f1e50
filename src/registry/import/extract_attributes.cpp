// Land category, permitted use, natural objects, cost and state, and wall materials.

#include "common/dictionaries.h"
#include "common/project_state.h"
#include "model/land_use/land_use.h"
#include "registry/import/extract_readers.h"
#include "registry/import/import_names.h"
#include "registry/import/source_document.h"

namespace tavXML {

namespace {

// The text of a code in a dictionary; the code itself when the dictionary does not hold it.
QString AttributesCodeText(const Array2D& table, const QString& code) {
    return tavXSD::CodeToText(table, code, nullptr, nullptr, true);
}

}  // namespace

void ReadCategory(ImportContext& context, const XmlNode& element, tavPolygon* contour) {
    const XmlNode category = ExtractNode(element, QStringLiteral("Category"));
    if (category.isNull()) return;
    const QString code = context.blnNamesWithoutUnderscore ? category.text() : category.attribute(QStringLiteral("Category"));
    Servis::SetCategoryByCode(code, contour);
    const DocumentPtr doc = ReadDocument(context, ExtractNode(element, QStringLiteral("DocCategory")));
    if (doc && contour) contour->CategoryDocument = doc->Save();
}

void ReadPermittedUse(ImportContext& context, const XmlNode& element, tavPolygon* contour) {
    const bool ownNew = context.blnOwnDocument && context.blnNewDocumentSchema;
    const XmlNode base = ownNew ? ExtractNode(element, QStringLiteral("LandPermittedUses")) : element;
    if (base.isNull()) return;
    auto landUse = [&]() -> tavLandUse& {
        return contour->LandUse.Edit();
    };
    const XmlNode utilization = ExtractNode(base, QStringLiteral("Utilization"));
    if (!utilization.isNull()) {
        const QString code = utilization.attribute(
            context.blnNamesWithoutUnderscore || context.blnOwnDocument ? QStringLiteral("Utilization") : QStringLiteral("Kind"));
        Servis::SetUtilizationByCode(code, contour, true);
        const QString byDoc = utilization.attribute(QStringLiteral("ByDoc"));
        if (!byDoc.isEmpty()) {
            if (!contour) {
                auto& project = Servis::project();
                if (!project.objLandUse) project.objLandUse = std::make_shared<tavLandUse>();
                project.objLandUse->strIspolz = byDoc;
            } else {
                landUse().strIspolz = byDoc;
                contour->IsUtilization = true;
            }
        }
    } else if (contour) {
        const XmlNode land = ExtractNode(base, QStringLiteral("LandUse"));
        if (!land.isNull()) {
            const QString code = land.attribute(context.blnNewDocumentSchema ? QStringLiteral("AllowedUse") : QStringLiteral("LandUse"));
            if (!code.isEmpty()) {
                landUse().bytUtilizationAllowedUse = 1;
                landUse().strAllowedUse = code;
                contour->IsUtilization = true;
            }
        }
        const XmlNode grad = ownNew ? ExtractNode(base, QStringLiteral("PermittedUsesGradReg")) : XmlNode();
        if (!grad.isNull()) {
            contour->IsUtilization = true;
            landUse().bytUtilizationAllowedUse = 2;
            for (const XmlNode& c : grad.childElements()) {
                auto use = std::make_shared<tavLandUsePermitted>();
                use->strAllowedUse = c.attribute(QStringLiteral("AllowedUse"));
                use->strPermittedUseText = c.attribute(QStringLiteral("PermittedUseText"));
                landUse().collPermitUses.Add(use);
            }
        }
    }
    const XmlNode docNode = ExtractNode(
        base, context.blnNewDocumentSchema ? QStringLiteral("DocLandPermittedUses") : QStringLiteral("DocUtilization"));
    const DocumentPtr doc = ReadDocument(context, docNode);
    if (doc && contour) landUse().ImportDocument(doc->Save());
}

void ReadNaturalObject(ImportContext& context, const XmlNode& element, tavPolygon& contour) {
    const XmlNode natural = ExtractNode(element, QStringLiteral("NaturalObject"));
    if (natural.isNull()) return;
    if (!context.blnOwnDocument) {
        for (const XmlNode& c : natural.childElements()) {
            contour.ForestUse = ExtractText(c, QStringLiteral("ForestUse"));
            contour.Type_ProtectiveForest = ExtractText(c, QStringLiteral("ProtectiveForest"));
            if (!contour.ForestUse.isEmpty() || !contour.Type_ProtectiveForest.isEmpty()) {
                contour.IsForestName = true;
                continue;
            }
            contour.Type_ProtectiveForest = ExtractText(c, QStringLiteral("WaterObject"));
            if (!contour.Type_ProtectiveForest.isEmpty()) continue;
            contour.Type_ProtectiveForest = ExtractText(c, QStringLiteral("CharOther"));
        }
        return;
    }
    contour.IsForestName = true;
    contour.ForestUse = ExtractText(natural, QStringLiteral("ForestUse"));
    if (context.blnNewDocumentSchema) {
        contour.Forestry = ExtractText(natural, QStringLiteral("Forestry"), QStringLiteral("-"));
        contour.ForestCategoryProtective = ExtractText(natural, QStringLiteral("CodeProtectiveForest"), QStringLiteral("-"));
        contour.QuarterNumbers = tavImportEGRN::GetListValues(natural, QStringLiteral("QuarterNumbers"), QStringLiteral("-")).join(QChar(13));
        contour.TaxationSeparations =
            tavImportEGRN::GetListValues(natural, QStringLiteral("TaxationSeparations"), QStringLiteral("-")).join(QChar(13));
        const QStringList codes = tavImportEGRN::GetListValues(natural, QStringLiteral("ForestEncumbrances"), QStringLiteral("-"));
        if (!codes.isEmpty()) {
            QStringList texts;
            for (const QString& code : codes) texts << tavXSD::CodeToText(tavXSD::dicts().dicForestEncumbrances, code);
            contour.ForestEncumbrances = texts.join(QChar(13));
        }
    } else {
        contour.Type_ProtectiveForest = ExtractText(natural, QStringLiteral("Type_ProtectiveForest"));
    }
}

void ReadCostAndState(ImportContext& context, const XmlNode& element, tavPolygon& contour) {
    const XmlNode cost = ExtractNode(element, QStringLiteral("CadastralCost"));
    if (!cost.isNull())
        contour.ETCadd(QStringLiteral("Кадастровая стоимость: ") + cost.attribute(QStringLiteral("Value")) + QStringLiteral("р."));
    const QString state = element.attribute(QStringLiteral("State"));
    if (!state.isEmpty())
        contour.ETCadd(QStringLiteral("Статус участка: ") + AttributesCodeText(tavXSD::dicts().dicStates, state));
    const QString created = element.attribute(QStringLiteral("DateCreated"));
    // A text that is no date gives no line.
    const QDate date = ExtractDate(created);
    if (date.isValid()) contour.ETCadd(QStringLiteral("Дата постановки на учет: ") + date.toString(QStringLiteral("dd.MM.yyyy")));
    if (!contour.ETC.contains(QStringLiteral("Кадастровый инженер"))) {
        const QString engineers = ReadContractors(element.ownerDocument(), context);
        if (!engineers.isEmpty()) contour.ETCadd(QStringLiteral("Кадастровый инженер: ") + engineers);
    }
}

void ReadWalls(ImportContext& context, const XmlNode& element, tavPolygon& contour) {
    const XmlNode walls = ExtractNode(element, StripUnderscore(context, QStringLiteral("Elements_Construct")));
    if (walls.isNull()) return;
    QStringList texts;
    for (const XmlNode& c : walls.childElements()) {
        const QString code = c.attribute(QStringLiteral("Wall"));
        if (code.trimmed().isEmpty()) continue;
        texts << AttributesCodeText(tavXSD::dicts().dicWall, code);
    }
    contour.Wall = texts.join(QChar(13));
}

}  // namespace tavXML
