// The input data of a boundary plan or a technical plan: the documents, the geodetic bases and
// the instruments, then by project type the source parcels' objects and registered parts, the
// entries of a unified complex, or the existing premises and parking spaces named in the document.

#include "registry/export/export_context.h"

#include "common/cadastral_numbers.h"
#include "common/engineers.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "model/services/contour_naming.h"
#include "model/records/ish_punkt.h"
#include "model/buildings/oks.h"
#include "model/polygon/polygon.h"
#include "model/records/pribor.h"
#include "model/records/record_lists.h"
#include "platform/error.h"
#include "settings/xml_helpers.h"

#include <QSet>
#include <optional>

namespace {

// Some instrument of the list text is marked for the documents. A list that does not read
// counts as none marked.
bool InputDataInstrumentMarked(const QString& text) {
    try {
        for (const auto& instrument : Servis::GetPriborColl(text))
            if (instrument && instrument->blnDefault) return true;
    } catch (const AppError&) {
    }
    return false;
}

// The cadastral numbers of a working list joined by CR.
QString InputDataJoined(const OrderedCollection<QString>& numbers) {
    QStringList list;
    for (const QString& n : numbers) list << n;
    return list.join(u'\r');
}

}  // namespace

bool ExportContext::IsPairWritten(const XmlNode& list, const QString& name1, const QString& value1,
                                  const QString& name2, const QString& value2) const {
    for (const XmlNode& child : list.childElements()) {
        if (child.firstChildElement(name1).text() != value1) continue;
        if (child.firstChildElement(name2).text() == value2) return true;
    }
    return false;
}

void ExportContext::Input_Data(const XmlNode& parent, bool noKontur, bool isText, const QString& documentsText,
                               bool mainENK) {
    Q_UNUSED(noKontur);
    auto& project = Servis::project();
    const bool planDocument = Servis::IsPlanDocument();
    const bool noPoints = !project.objIshPunkty || project.objIshPunkty->IsEmpty();
    // Only a marked instrument counts: a "ю" in a name or a certificate ("до 15 июня") does not.
    if (!InputDataInstrumentMarked(Servis::CurrentPriborsText()) && documentsText.isEmpty() && noPoints &&
        (!Servis::IsMP() || planDocument)) {
        if (planDocument) AddZamech(QStringLiteral("Отсутствуют исходные данные в данных проекта"));
        return;
    }
    const XmlNode section = tavXML::GetOrAddChild(parent, TagName(QStringLiteral("Input_Data")));
    if (!isText) AddDocuments(section, documentsText, false, QString(), false, mainENK, false);
    AddGeodesicBases(section, isText);
    AddMeansSurvey(section, isText);

    if (!Servis::IsMP()) {
        if (!Servis::IsTP() || !Servis::IsNewSchema() || Servis::IsTPONS()) return;
        if (mainENK) {
            const XmlNode objects = tavXML::GetOrAddChild(section, QStringLiteral("ObjectsENK"));
            if (!project.collOKS) return;
            for (const std::shared_ptr<tavOKS>& block : *project.collOKS) {
                const std::shared_ptr<tavPolygon> first = block ? block->FirstPolygon : nullptr;
                if (!first) continue;
                const XmlNode object = tavXML::SetChildText(objects, TagName(QStringLiteral("ObjectENK")));
                tavXML::SetChildText(object, QStringLiteral("ObjectType"), first->EntryENKcode());
                if (!first->IsObr()) {
                    // An existing object is named by its number, written as it is typed (spaces
                    // taken out); one that is no cadastral number is remarked.
                    bool valid = false;
                    const QString number = Servis::TestKNFormat(first->ChKN, Servis::KNParcel, valid);
                    tavXML::SetChildText(object, QStringLiteral("CadastralNumber"), number, 0, 40);
                    if (!valid)
                        AddZamech(QStringLiteral("Некорректный кадастровый номер объекта недвижимости, входящего в "
                                                 "состав единого недвижимого комплекса: '") +
                                  first->Name + QStringLiteral("' (номер: '") + first->ChKN +
                                  QStringLiteral("'), вкладка «Объект недвижимости» окна «Контур»"), Remark::FailsSchema);
                }
            }
            return;
        }
        // The lists are the premises writer's; each call lists what it gathered since the last.
        if (!collDocFlats.isEmpty()) {
            AddProvidingPass(InputDataJoined(collDocFlats), section, QStringLiteral("FlatsEGRN"), false, QString(), true);
            collDocFlats = OrderedCollection<QString>();
        }
        if (!collDocMM.isEmpty()) {
            AddProvidingPass(InputDataJoined(collDocMM), section, QStringLiteral("CarParkingSpaces"), false, QString(),
                             true);
            collDocMM = OrderedCollection<QString>();
        }
        return;
    }

    QSet<QString> handled;  // parcels whose objects are written, by Name
    // The pairs already listed under "Realty" and "SubParcels" (IsPairWritten over an index),
    // read from the section once, so that a long list is not walked for every new entry.
    std::optional<QSet<QString>> realtyPairs;
    std::optional<QSet<QString>> partPairs;
    const auto pairWritten = [](std::optional<QSet<QString>>& index, const XmlNode& list, const QString& name1,
                                const QString& value1, const QString& name2, const QString& value2) {
        if (!index) {
            index.emplace();
            for (const XmlNode& child : list.childElements())
                index->insert(child.firstChildElement(name1).text() + QChar(31) + child.firstChildElement(name2).text());
        }
        const QString key = value1 + QChar(31) + value2;
        if (index->contains(key)) return true;
        index->insert(key);
        return false;
    };
    for (const std::shared_ptr<tavPolygon>& contour : project.collPolygons) {
        if (!contour || !contour->IsUchIshodToDoc()) continue;
        const QString designation = contour->OboznT(true, false, false);
        bool valid = false;
        const QString number = Servis::TestKNFormat(designation, Servis::KNParcel, valid);
        if (!valid) {
            if (!designation.contains(QStringLiteral("внутренний")))
                AddZamech(QStringLiteral("Некорректный кадастровый номер исходного участка: ") + designation);
            continue;
        }
        if (planDocument) {
            const std::shared_ptr<tavPolygon> parcel = contour->IsMK() ? Servis::FindDocMKByFirstContour(*contour) : contour;
            if (parcel && !handled.contains(parcel->Name)) {
                if (parcel->IsOldNumbers()) {
                    const XmlNode objects = tavXML::GetOrInsertChild(section, QStringLiteral("ObjectsRealty"),
                                                                     QStringLiteral("SubParcels"), QString());
                    AddObjectsRealty(objects, *parcel, true, false);
                }
                handled.insert(parcel->Name);
            }
        } else {
            for (const auto& record : contour->ObjectRealty(true, false, false)) {
                const XmlNode realty =
                    tavXML::GetOrInsertChild(section, QStringLiteral("Realty"), QStringLiteral("SubParcels"), QString());
                if (pairWritten(realtyPairs, realty, QStringLiteral("CadastralNumber"), number,
                                QStringLiteral("CadastralNumber_OtherNumber"), record->KN))
                    continue;
                const XmlNode oks = tavXML::SetChildText(realty, QStringLiteral("OKS"));
                tavXML::SetChildText(oks, QStringLiteral("CadastralNumber"), number, 0, 40);
                tavXML::SetChildText(oks, QStringLiteral("CadastralNumber_OtherNumber"), record->KN);
            }
        }
        if (!contour->Chasti || contour->KodUch == 3 || contour->KodUch == 4) continue;
        const QString numberName = planDocument ? QStringLiteral("CadastralNumberParcel") : QStringLiteral("CadastralNumber");
        const QString recordName = TagName(QStringLiteral("Number_Record"));
        for (const std::shared_ptr<tavPolygon>& part : *contour->Chasti) {
            if (!part || !part->ToDocMK() || !part->IsChastUcht(true)) continue;
            const XmlNode subParcels = tavXML::GetOrAddChild(section, QStringLiteral("SubParcels"));
            const QString partNumber = part->NameMK();
            if (pairWritten(partPairs, subParcels, numberName, number, recordName, partNumber)) continue;
            const XmlNode sub = tavXML::SetChildText(subParcels, QStringLiteral("SubParcel"));
            tavXML::SetChildText(sub, numberName, number, 0, 40);
            tavXML::SetChildText(sub, recordName, partNumber, 0, 40);
            double value = 0;
            if (partNumber.isEmpty() || !Servis::TryStrToDbl(partNumber, value))
                AddZamech(QStringLiteral("Учетный номер части земельного участка'") + partNumber +
                          QStringLiteral("' на участке '") + designation + QStringLiteral("' - должен быть числом"));
        }
    }
}
