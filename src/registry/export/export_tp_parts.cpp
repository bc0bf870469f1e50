// Parts of buildings, constructions, uncompleted constructions, premises and the entries of a
// unified real-estate complex in a technical plan: parts drawn as contours (with their spatial
// description) and parts recorded only by their data, each a new-part or existing-part element
// in the container of the object's kind. New parts always precede existing ones.

#include "registry/export/export_context.h"

#include "common/cadastral_numbers.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/buildings/flat.h"
#include "model/model_support.h"
#include "model/buildings/oks.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "model/buildings/sub.h"
#include "settings/xml_helpers.h"

namespace {

// A part's number is numeric as the registry wants it ("2", not "2а").
bool PartsIsNumber(const QString& text) {
    double value = 0;
    return !text.trimmed().isEmpty() && Servis::TryStrToDbl(text.trimmed(), value);
}

}  // namespace

ExportContext::XmlNode ExportContext::AddSubElement(const XmlNode& container, bool isExisting) {
    const QString tag = ObjectTag();
    if (isExisting) {
        if (bytVidRabot != 0) return tavXML::SetChildText(container, QStringLiteral("ExistSub") + tag);
        AddZamech(QStringLiteral("При образовании объекта недвижимости не допускаются изменяемые части"));
        return {};
    }
    return tavXML::InsertChildBefore(container, QStringLiteral("NewSub") + tag, QStringLiteral("ExistSub") + tag,
                                     QString());
}

void ExportContext::AddSubs(const XmlNode& parent, std::shared_ptr<tavOKS>& block, const tavFlat* flat,
                            bool isComplexEntry) {
    if (!block) {
        const auto& blocks = Servis::project().collOKS;
        if (blocks && !blocks->isEmpty()) block = blocks->Item(1);
    }
    const quint8 kind = bytObjectType;
    const bool newSchema = Servis::IsNewSchema();
    const QString tag = ObjectTag();
    const std::shared_ptr<tavPolygon> first = block ? block->FirstPolygon : nullptr;

    // The container is made by the first pass that has a part to write, and named by that pass.
    XmlNode container;
    auto containerOf = [&](bool contourPass) -> XmlNode {
        if (!container.isNull()) return container;
        if (bytVidRabot == 2) {
            container = parent;
        } else if (contourPass || newSchema) {
            const bool single = isComplexEntry || (contourPass && kind > 1);
            const QString name = TagName(QStringLiteral("Sub_") + tag + (single ? QString() : QStringLiteral("s")));
            container = tavXML::GetOrInsertChild(parent, name, QStringLiteral("CompositionENK"), QString());
        } else {
            container = tavXML::GetOrAddChild(parent, TagName(QStringLiteral("Sub_")) + tag + QStringLiteral("s"));
        }
        return container;
    };
    // The cadastral number of the complex's entry whose parts these are.
    auto writeEntryNumber = [&](const XmlNode& element) {
        if (!first) return;
        QString number = first->ChKN;
        if (Servis::TestKN(number, Servis::KNParcel) && !first->IsObr())
            tavXML::SetChildText(element, QStringLiteral("CadastralNumber"), number, 0, 40);
    };
    qint32 counted = 0;

    // Parts drawn as contours.
    if (kind != 4 && block) {
        for (const std::shared_ptr<tavPolygon>& part : block->collPolygonsSubs) {
            blnSubsWritten = true;
            const bool existing = part->IsExist();
            const XmlNode element = AddSubElement(containerOf(true), existing);
            if (element.isNull()) continue;
            ++counted;
            if (isComplexEntry) {
                writeEntryNumber(element);
            } else {
                if (kind == 0) {
                    tavXML::SetChildText(element, QStringLiteral("Area"), FormatNumber(part->Area, 1), 0, 20);
                    if (newSchema && part->Area == 0)
                        AddZamech(QStringLiteral("Площадь части: '") + part->Name +
                                  QStringLiteral("' должна отличаться от ноля"));
                } else {
                    AddKeyParameters(*part, element, false);
                }
                if (!part->VneshKonturs || part->VneshKonturs->isEmpty()) {
                    AddEntitySpatial(part, element, nullptr, false, true);
                } else if (newSchema) {
                    const XmlNode contours = tavXML::GetOrAddChild(element, QStringLiteral("Contours"));
                    for (const std::shared_ptr<tavPolygon>& member : *part->VneshKonturs) {
                        const XmlNode contour = tavXML::SetChildText(contours, QStringLiteral("Contour"));
                        AddEntitySpatial(member, contour, nullptr, false, true);
                        tavXML::SetAttr(contour, QStringLiteral("Number"), tavXML::Value(member->TempNumberKontur), 0, 10);
                    }
                } else {
                    AddEntitySpatial(part, element, part->VneshKonturs.get(), false, true);
                }
                if (!newSchema && kind == 0 && model_detail::IsTextFilled(part->SubLevels)) {
                    const XmlNode position = tavXML::GetOrAddChild(element, QStringLiteral("PositionInObject"));
                    AddLevels(part->SubLevels, position, QString(), false, QString());
                }
                if (model_detail::IsTextFilled(part->Harakteristika))
                    tavXML::SetChildText(element, QStringLiteral("Encumbrance"), part->Harakteristika, 0,
                                         newSchema ? 0 : 4000);
                else
                    AddZamech(QStringLiteral("Не указано содержание ограничения для части: ") + part->Name);
                if (model_detail::IsTextFilled(part->SubDescription))
                    tavXML::SetChildText(element, QStringLiteral("Description"), part->SubDescription, 0, 4000);
            }
            if (existing) {
                tavXML::SetAttr(element, QStringLiteral("NumberRecord"), tavXML::Value(part->TempNumberKontur), 0, 10);
                if (!PartsIsNumber(part->TempNumberKontur))
                    AddZamech(QStringLiteral("Обозначение существующей части '") + part->Obozn2 +
                              QStringLiteral("' должно быть числом"));
            } else {
                tavXML::SetAttr(element, QStringLiteral("Definition"), tavXML::Value(part->TempNumberKontur), 0, 50);
            }
        }
    }

    // Parts recorded by their data.
    Servis::SubList records;
    if (kind == 4) {
        if (flat) records = Servis::GetSubsColl(flat->strSubsFlat);
    } else if (first) {
        records = Servis::GetSubsColl(first->Subs);
    }
    const bool olderBuilding = !newSchema && kind == 0;
    if (Servis::IsTPONS() || records.isEmpty() || olderBuilding) {
        if (olderBuilding && !records.isEmpty() && Servis::settings().bytVersionSchemaTP == 1)
            AddZamech(QStringLiteral("Части здания без координат не предусмотрены выбранной XML-схемой"));
        else
            counted += static_cast<qint32>(records.Count());
    } else {
        for (const std::shared_ptr<tavSub>& record : records) {
            const bool existing = record->IsExist();
            const XmlNode element = AddSubElement(containerOf(false), existing);
            if (element.isNull()) continue;
            ++counted;
            if (isComplexEntry) {
                writeEntryNumber(element);
            } else {
                if (kind == 0 || kind == 4) {
                    tavXML::SetChildText(element, QStringLiteral("Area"), FormatNumber(record->Area, 1), 0, 20);
                    if (newSchema && record->Area == 0)
                        AddZamech(QStringLiteral("Площадь части: '") + record->StringToList() +
                                  QStringLiteral("' должна отличаться от ноля"));
                } else {
                    AddKeyParameters(*record, element, existing);
                }
                if ((newSchema && (kind == 0 || kind == 1)) || !record->Levels.isEmpty() || kind == 4) {
                    const XmlNode position =
                        tavXML::GetOrAddChild(element, TagName(QStringLiteral("Position_In_")) + QStringLiteral("Object"));
                    AddLevels(record->Levels, position, QStringLiteral("части ") + record->Obozn2, false, QString());
                }
                if (model_detail::IsTextFilled(record->Encumbrance))
                    tavXML::SetChildText(element, QStringLiteral("Encumbrance"), record->Encumbrance, 0,
                                         newSchema ? 0 : 4000);
                else
                    AddZamech(QStringLiteral("Не указано содержание ограничения для части: ") + record->StringToList());
                if (model_detail::IsTextFilled(record->Description))
                    tavXML::SetChildText(element, QStringLiteral("Description"), record->Description, 0, 4000);
            }
            if (existing) {
                tavXML::SetAttr(element, QStringLiteral("NumberRecord"), tavXML::Value(record->Obozn2), 0, 10);
                if (!PartsIsNumber(record->Obozn2))
                    AddZamech(QStringLiteral("Обозначение существующей части '") + record->StringToList() +
                              QStringLiteral("' должно быть числом"));
            } else {
                tavXML::SetAttr(element, QStringLiteral("Definition"), tavXML::Value(record->Obozn2), 0, 50);
            }
        }
    }

    if (bytVidRabot == 2 && counted == 0)
        AddZamech(Servis::IsTPONS() ? QStringLiteral("Технический план объекта незавершенного строительства не предусматривает частей")
                                    : QStringLiteral("В проекте отсутствуют данные частей объекта недвижимости"));
}
