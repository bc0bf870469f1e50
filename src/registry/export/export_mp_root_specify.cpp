// Refined parcels and refined unified land uses of a boundary plan and of complex works.

#include "registry/export/export_context.h"

#include "common/cadastral_numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "model/records/address.h"
#include "model/services/old_data.h"
#include "model/polygon/polygon.h"
#include "settings/xml_helpers.h"

namespace {

using XmlNode = platform::XmlNode;

bool SpecifyIsRefined(const tavPolygon& contour) {
    return contour.TipPod == 0 || contour.TipPod == 2 || contour.TipPod == 3;
}

QString SpecifyNumber(const QString& text, bool& ok) { return Servis::TestKNFormat(text, Servis::KNParcel, ok); }

// The attribute "CadastralNumber" of the designation without blanks, written also when invalid;
// an invalid one adds remark + the designation.
void SpecifyNumberAttribute(ExportContext& context, const XmlNode& element, const QString& designation,
                            const QString& remark) {
    bool ok = false;
    tavXML::SetAttr(element, QStringLiteral("CadastralNumber"), tavXML::Value(SpecifyNumber(designation, ok)), 0, 40);
    if (!ok) context.AddZamech(remark + designation);
}

// The contour's own address in complex works, when it has one.
void SpecifyAddress(ExportContext& context, const XmlNode& element, const tavPolygon& contour) {
    if (!contour.AddressObj || contour.AddressObj->StringToTxt().isEmpty()) return;
    QString prefix;
    if (const std::shared_ptr<tavAddress> address = contour.AddresOrProject())
        context.Location(*address, element, contour.Name, QStringLiteral("Address"), prefix, QString(), true, false,
                         false, true);
}

}  // namespace

void ExportContext::AddSpecifyParcels(XmlNode& parent, bool approximal, PolygonList& changedContours) {
    const bool mp = Servis::IsMP();
    const bool complex = Servis::IsKKR();
    XmlNode section = parent;
    if (mp) {
        section = tavXML::GetOrAddChild(
            parent, approximal ? QStringLiteral("SpecifyParcelsApproximal") : QStringLiteral("SpecifyParcel"));
        parent = section;
    }
    const std::shared_ptr<PolygonList> doc = Servis::project().collPolygonsDoc;
    qsizetype refined = 0;
    const qsizetype count = doc ? doc->Count() : 0;
    for (qsizetype index = 1; index <= count; ++index) {
        const std::shared_ptr<tavPolygon> contour = doc->Item(index);
        if (!contour || !SpecifyIsRefined(*contour)) continue;
        ++refined;
        const bool written = complex || approximal || refined == 1;
        const bool selected = !complex || contour->IsSpecifyParcelApproximal == approximal;
        if (written) {
            if (!selected) continue;
            if (contour->TipPod == 3) {
                AddSpecifyParcelEZ(section, contour, approximal);
            } else {
                const XmlNode target = mp && approximal
                                           ? tavXML::SetChildText(section, QStringLiteral("SpecifyParcelApproximal"))
                                           : section;
                AddSpecifyParcel(target, contour, false, true);
            }
            continue;
        }
        // A second or later refined parcel of a boundary plan: its old boundary goes with the
        // adjacent parcels when there is one.
        const qsizetype before = changedContours.Count();
        bool whole = false;
        Servis::CollectChangedPolygons(contour, changedContours, true, whole);
        const bool added = changedContours.Count() > before;
        if (added && whole)
            AddZamech(QStringLiteral("Допускается не более одного уточняемого участка. Участок ") + contour->Name +
                      QStringLiteral(" будет перемещен в раздел 'Уточнение границ смежных участков'"));
        if (!added) {
            AddZamech(QStringLiteral("Допускается не более одного уточняемого участка. Участок ") + contour->Name +
                      QStringLiteral(" не будет экспортирован в XML-файл"));
            contour->NotIzmerTemp = true;
        }
    }
    if (mp && refined == 0)
        AddZamech(
            QStringLiteral("При выбранном виде работ должен присутствовать контур с типом: 'Участок - Уточняемый'"), Remark::FailsSchema);
}

void ExportContext::AddSpecifyParcel(const XmlNode& list, const std::shared_ptr<tavPolygon>& contour, bool noSubParcels,
                                     bool spatialFlag) {
    const bool mp = Servis::IsMP();
    const bool complex = Servis::IsKKR();
    XmlNode wrapper = list;
    if (complex)
        wrapper = tavXML::SetChildText(list, contour->IsSpecifyParcelApproximal ? QStringLiteral("CadastralErrorParcel")
                                                                                : QStringLiteral("SpecifyParcel"));
    const bool error = contour->IsSpecifyParcelApproximal && complex;
    const XmlNode el = tavXML::SetChildText(
        wrapper, error ? QStringLiteral("CadastralErrorExistParcel") : QStringLiteral("ExistParcel"));

    SpecifyNumberAttribute(*this, el, contour->OboznT(),
                           QStringLiteral("Некорректный кадастровый номер уточняемого участка: "));

    AddCadastralBlock(el, *contour);
    if (!error) AddObjectsRealty(el, *contour, false, false);
    AddArea(contour, el, true, false);
    if (mp) {
        if (!noSubParcels && contour->ChastiCount(false) > 0) AddSubParcels(contour, el);
    } else if (complex && !error) {
        SpecifyAddress(*this, el, *contour);
    }
    if (contour->IsMK()) {
        bool isNew = false;
        AddContours(contour, el, false, false, isNew);
    } else {
        AddEntitySpatial(contour, el, nullptr, true, spatialFlag);
    }
    if (!error) {
        AddAreaInGKN(*contour, el);
        AddDeltaArea(*contour, el);
        AddMinMaxArea(*contour, el);
    }
    AddNote(*contour, el);
    if (mp) AddParcelNeighboursAll(contour, el);
}

void ExportContext::AddSpecifyParcelEZ(const XmlNode& list, const std::shared_ptr<tavPolygon>& contour,
                                       bool approximal) {
    const bool mp = Servis::IsMP();
    const bool complex = Servis::IsKKR();
    XmlNode wrapper = list;
    if (complex)
        wrapper = tavXML::SetChildText(
            list, approximal ? QStringLiteral("CadastralErrorParcel") : QStringLiteral("SpecifyParcel"));
    else if (approximal)
        wrapper = tavXML::SetChildText(list, QStringLiteral("SpecifyParcelApproximal"));
    const bool error = complex && approximal;
    const XmlNode ez =
        tavXML::SetChildText(wrapper, error ? QStringLiteral("CadastralErrorExistEZ") : QStringLiteral("ExistEZ"));
    const XmlNode el =
        tavXML::SetChildText(ez, error ? QStringLiteral("CadastralErrorEZ") : QStringLiteral("ExistEZParcels"));

    SpecifyNumberAttribute(*this, el, contour->OboznT(),
                           QStringLiteral("Некорректный кадастровый номер единого землепользования: "));

    AddCadastralBlock(el, *contour);
    if (!error) AddObjectsRealty(el, *contour, false, false);
    AddArea(contour, el, true, false);
    if (complex) {
        if (!error) SpecifyAddress(*this, el, *contour);
    } else if (contour->ChastiCount(false) > 0) {
        AddSubParcels(contour, el);
    }

    const XmlNode composition = tavXML::GetOrAddChild(el, TagName(QStringLiteral("Composition_EZ")));
    bool newEntryWritten = false;
    const std::shared_ptr<PolygonList> doc = Servis::project().collPolygonsDoc;
    if (contour->EZins.size() > 1) {
        const XmlNode inserted = tavXML::GetOrAddChild(composition, QStringLiteral("InsertEntryParcels"));
        for (const QString& line : contour->EZins.split(u'\r')) {
            bool lineOk = false;
            const QString number = SpecifyNumber(line, lineOk);
            const XmlNode entry = tavXML::SetChildText(inserted, QStringLiteral("InsertEntryParcel"));
            bool handled = false;
            if (number.contains(QStringLiteral("ЗУ")) && doc) {
                for (const std::shared_ptr<tavPolygon>& candidate : *doc) {
                    if (!candidate) continue;
                    if (candidate->IsMK()) {
                        if (Servis::RemoveSpaces(candidate->OboznT()) != number) continue;
                        AddZamech(QStringLiteral("Включаемый в ЕЗ участок ") + candidate->Name +
                                  QStringLiteral(" не может быть многоконтурным"));
                        handled = true;
                        break;
                    }
                    if (Servis::RemoveSpaces(candidate->Obozn(false, true, false, false)) != number &&
                        Servis::RemoveSpaces(candidate->OboznT()) != number)
                        continue;
                    const XmlNode newEntry = tavXML::GetOrAddChild(entry, QStringLiteral("NewEntryParcel"));
                    AddCadastralBlock(newEntry, *candidate);
                    AddArea(candidate, newEntry, false, false);
                    AddEntitySpatial(candidate, newEntry, nullptr, false, true);
                    if (candidate->KodUch != 3 && candidate->KodUch != 4) {
                        AddZamech(QStringLiteral("Код участка ") + candidate->Name +
                                  QStringLiteral(" изменен на '03 - Обособленный'"));
                        candidate->KodUch = 3;
                        // The export changed the project: closing it must ask to save.
                        Servis::project().boolSaveZapros = true;
                    }
                    tavXML::SetAttr(newEntry, QStringLiteral("Name"),
                                    tavXML::Value(QStringLiteral("%1").arg(candidate->KodUch, 2, 10, QLatin1Char('0'))),
                                    0, 2);
                    tavXML::SetAttr(newEntry, QStringLiteral("Definition"),
                                    tavXML::Value(candidate->Obozn(Servis::settings().blnDefinitionOboznT, true)), 0,
                                    50);
                    newEntryWritten = true;
                    handled = true;
                    break;
                }
            }
            if (handled) continue;
            const XmlNode existing = tavXML::GetOrAddChild(entry, QStringLiteral("ExistEntryParcel"));
            bool existingOk = false;
            const QString existingNumber = SpecifyNumber(number, existingOk);
            tavXML::SetAttr(existing, QStringLiteral("CadastralNumber"), tavXML::Value(existingNumber), 0, 40);
            if (!existingOk)
                AddZamech(QStringLiteral("Некорректный кадастровый номер включаемого в ЕЗ участка: ") + number);
        }
    }
    if (contour->EZdel.size() > 1) {
        const XmlNode deleted = tavXML::GetOrAddChild(composition, QStringLiteral("DeleteEntryParcels"));
        for (const QString& line : contour->EZdel.split(u'\r')) {
            bool lineOk = false;
            const QString number = SpecifyNumber(line, lineOk);
            const XmlNode entry = tavXML::SetChildText(deleted, QStringLiteral("DeleteEntryParcel"));
            tavXML::SetAttr(entry, QStringLiteral("CadastralNumber"), tavXML::Value(number), 0, 40);
            if (!lineOk)
                AddZamech(QStringLiteral("Некорректный кадастровый номер исключаемого из ЕЗ входящего участка: ") +
                          number);
        }
    }
    if (!error) {
        AddAreaInGKN(*contour, el);
        AddDeltaArea(*contour, el);
        AddMinMaxArea(*contour, el);
    }
    AddNote(*contour, el);

    const bool hasEntries = contour->VneshKonturs && !contour->VneshKonturs->isEmpty();
    if (hasEntries) {
        for (const std::shared_ptr<tavPolygon>& entry : *contour->VneshKonturs) {
            if (!entry) continue;
            const XmlNode entries = tavXML::GetOrAddChild(
                ez, error ? QStringLiteral("CadastralErrorEZEntryParcels") : QStringLiteral("ExistEZEntryParcels"));
            const XmlNode item = tavXML::SetChildText(entries, QStringLiteral("ExistEZEntryParcel"));
            AddArea(entry, item, false, false);
            AddEntitySpatial(entry, item, nullptr, true, true);
            SpecifyNumberAttribute(*this, item, entry->OboznT(),
                                   QStringLiteral("Некорректный кадастровый номер участка, входящего в ЕЗ: "));
            if (mp) AddParcelNeighboursAll(entry, el);
        }
    }
    if (!hasEntries && !newEntryWritten)
        AddZamech(QStringLiteral("В данных как минимум одного уточняемого контура участка '") + contour->Name +
                  QStringLiteral("' должно быть выбрано значение 'Обособленный участок' или 'Условный участок'"));
}
