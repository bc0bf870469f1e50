// Small writers of a contour's texts: the note of a parcel or building, the encumbrance of a
// part, the permitted uses of a territorial zone in map-plan documents and the limit sizes of a
// permitted use.

#include "registry/export/export_context.h"

#include "common/cadastral_numbers.h"
#include "common/dictionaries.h"
#include "common/predicates.h"
#include "common/state.h"
#include "model/records/document.h"
#include "model/model_support.h"
#include "model/land_use/permited.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "platform/error.h"
#include "settings/xml_helpers.h"

namespace {

// A limit size as the registry's decimal: "." as separator, no grouping, no decimals for a
// whole number, whatever the locale.
QString NotesLimitText(double value) {
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}

}  // namespace

void ExportContext::AddNote(const tavPolygon& contour, const XmlNode& parent) {
    const QString description = contour.Harakteristika.size() > 1 ? contour.Harakteristika.str() : QString();
    QString note = description;
    if (!Servis::IsKKR() && model_detail::IsTextFilled(contour.ZOP))
        note = description.isEmpty() ? contour.ZOP.str() : contour.ZOP + QStringLiteral(". ") + description;
    tavXML::SetChildText(parent, QStringLiteral("Note"), note, 1, 0, nullptr, true);
}

void ExportContext::AddEncumbrance(const tavPolygon& contour, const XmlNode& parent, bool skip, bool leaveOut) {
    if (leaveOut && Servis::IsNewSchema()) return;
    const XmlNode encumbrance = tavXML::GetOrAddChild(parent, QStringLiteral("Encumbrance"));
    tavXML::SetChildText(encumbrance, QStringLiteral("Name"), contour.Harakteristika, 1, 4000, nullptr, skip);

    QString type = contour.EncumbranceType;
    bool notFound = false;
    tavXSD::CodeToText(tavXSD::dicts().dicEncumbrances, type, nullptr, &notFound);
    // The classifier as loaded leads with the placeholder "-", which is no code of the schema.
    if (notFound || !model_detail::IsTextFilled(type)) {
        type = QStringLiteral("022099000000");
        AddZamech(QStringLiteral("Код обременения части: '") + contour.Name +
                  QStringLiteral("' не найден в XML-схеме и заменен на 'Иные ограничения (обременения) прав'"));
    }
    tavXML::SetChildText(encumbrance, QStringLiteral("Type"), type, 0, 12);

    if (model_detail::IsTextFilled(contour.AccountNumber)) {
        QString number = contour.AccountNumber;
        if (Servis::TestKN(number, Servis::KNParcel)) {
            tavXML::SetChildText(encumbrance, QStringLiteral("CadastralNumberRestriction"), number, 1, 40);
        } else {
            tavXML::SetChildText(encumbrance,
                                 Servis::IsNewSchema() ? QStringLiteral("RegNumbBorder") : QStringLiteral("AccountNumber"),
                                 contour.AccountNumber, 1, 255, nullptr, skip);
        }
    }

    if (contour.IsStroenie(true) || contour.EncumbranceDocument.isEmpty()) return;
    const Servis::DocumentList documents = Servis::GetDocumentsColl(4, contour.EncumbranceDocument);
    if (documents.isEmpty()) return;
    const XmlNode list = tavXML::GetOrAddChild(encumbrance, QStringLiteral("Documents"));
    DocumentOptions options;
    options.noMapBlock = true;
    options.addImage = true;
    options.addSeries = true;
    options.addDesc = true;
    options.isAppliedFilePDF = true;
    for (const DocumentPtr& document : documents)
        if (document) Document(*document, list, options);
}

void ExportContext::AddLimitSize(const XmlNode& parent, double minimum, double maximum) {
    if (minimum == 0 && maximum == 0) return;
    const XmlNode limits = tavXML::SetChildText(parent, strNsZone + QStringLiteral("LimitSize"));
    if (maximum != 0) tavXML::SetChildText(limits, strNsZone + QStringLiteral("Max"), NotesLimitText(maximum), 0, 4000);
    if (minimum != 0) tavXML::SetChildText(limits, strNsZone + QStringLiteral("Min"), NotesLimitText(minimum), 0, 4000);
}

bool ExportContext::AddPermittedUses(const tavPolygon& contour, const XmlNode& parent, bool mapPlan) {
    if (contour.PermittedUses.size() <= 2) return false;
    PermitedList records;
    try {
        records = Servis::GetPermitedColl(contour.PermittedUses);
    } catch (const AppError& e) {
        AddZamech(QStringLiteral("Виды разрешенного использования зоны не прочитаны: ") + e.description());
        return false;
    }
    if (records.isEmpty()) return false;

    const QString ns = strNsZone;
    const bool version2 = Servis::IsKPVersion2();
    // Version 2 of the map-plan splits what goes where: the use texts into the MapPlan, the
    // classifier codes into the zone's own document.
    const bool writeUseText = !(version2 && !mapPlan);
    const bool writeLandUse = !(version2 && mapPlan);
    const bool grouping = mapPlan && Servis::settings().blnMapPlanGroupPermitted;

    XmlNode uses = tavXML::GetOrAddChild(parent, ns + QStringLiteral("PermittedUses"));
    XmlNode groupedPrimary;
    XmlNode groupedConditional;
    bool taken = false;
    for (const std::shared_ptr<tavPermited>& record : records) {
        if (!record) continue;
        XmlNode useElement;
        if (!grouping) {
            if (taken) uses = tavXML::SetChildText(parent, ns + QStringLiteral("PermittedUses"));
            useElement = tavXML::SetChildText(uses, ns + (record->bytPermitedPrimary == 0
                                                              ? QStringLiteral("PermitedPrimary")
                                                              : QStringLiteral("PermitedConditionally")));
            if (writeUseText)
                tavXML::SetChildText(useElement, ns + QStringLiteral("PermittedUse"), record->strPermittedUse());
            if (writeLandUse) {
                if (model_detail::IsTextFilled(record->strLandUse))
                    tavXML::SetChildText(useElement, ns + QStringLiteral("LandUse"), record->strLandUse);
                else if (version2)
                    AddZamech(QStringLiteral("Не указано разрешенное использование (по классификатору) для территориальной зоны"));
            }
        } else {
            if (!taken) {
                double minimum = 0;
                double maximum = 0;
                const QString primary = contour.PermitedAllUse(0, minimum, maximum);
                groupedPrimary = tavXML::SetChildText(uses, ns + QStringLiteral("PermitedPrimary"));
                tavXML::SetChildText(groupedPrimary, ns + QStringLiteral("PermittedUse"), primary);
                AddLimitSize(groupedPrimary, minimum, maximum);
                const QString conditional = contour.PermitedAllUse(1, minimum, maximum);
                if (!conditional.isEmpty()) {
                    const XmlNode more = tavXML::SetChildText(parent, ns + QStringLiteral("PermittedUses"));
                    groupedConditional = tavXML::SetChildText(more, ns + QStringLiteral("PermitedConditionally"));
                    tavXML::SetChildText(groupedConditional, ns + QStringLiteral("PermittedUse"), conditional);
                    AddLimitSize(groupedConditional, minimum, maximum);
                }
                AddZamech(QStringLiteral("В файл MapPlan экспортированы только первые по списку предельные размеры, "
                                         "из-за включенной в настройках опции группирования ВРИ"));
            }
            useElement = record->bytPermitedPrimary == 0 ? groupedPrimary : groupedConditional;
        }
        taken = true;

        if (record->strPermitedAncillary.size() > 2 && !useElement.isNull()) {
            for (const QString& row : record->strPermitedAncillary.split(u'\r')) {
                const QStringList fields = QString(row).remove(u'\n').split(u'\t');
                const XmlNode ancillary = tavXML::InsertChildBefore(useElement, ns + QStringLiteral("PermitedAncillary"),
                                                                    ns + QStringLiteral("LimitSize"), QString());
                if (fields.size() < 2) continue;
                if (writeUseText)
                    tavXML::SetChildText(ancillary, ns + QStringLiteral("PermittedUse"), fields[0], 0, 4000);
                if (writeLandUse && model_detail::IsTextFilled(fields[1]))
                    tavXML::SetChildText(ancillary, ns + QStringLiteral("LandUse"),
                                         tavXSD::TextToCode(tavXSD::dicts().dicUtilizations, fields[1]));
            }
        }
        if (!grouping) AddLimitSize(useElement, record->dblLimitSizeMin, record->dblLimitSizeMax);
    }
    if (version2 && mapPlan)
        AddZamech(QStringLiteral("В файл MapPlan не экспортированы виды разрешенного использования по справочнику, "
                                 "из-за несоответствия схем ZoneToGKN.XSD и MapPlan.XSD"));
    return taken;
}
