// The real-estate objects standing on a parcel (cadastral numbers, addresses, previously
// assigned numbers, apartment house or property complex) and one previously assigned number.
// Both come from the contour's list of old-number records (OldNumbersOKS).

#include "registry/export/export_context.h"

#include "common/cadastral_numbers.h"
#include "common/predicates.h"
#include "model/buildings/old_number.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "platform/error.h"
#include "settings/xml_helpers.h"

namespace {

// Neither empty nor "-" once trimmed.
bool ObjectsRealtyFilled(const QString& text) {
    const QString t = text.trimmed();
    return !t.isEmpty() && t != QStringLiteral("-");
}

}  // namespace

void ExportContext::AddObjectsRealty(const XmlNode& parent, const tavPolygon& parcel, bool perParcel, bool withKind) {
    const bool newSchema = Servis::IsNewSchema();
    const bool complexWorks = Servis::IsKKR();
    // Inspection acts, the scheme of parcel layout and map-plans know only the list of numbers.
    if (!Servis::IsPlanDocument()) {
        AddProvidingPass(parcel.ObjectRealtyString(true, false, false, QStringLiteral("\r"), false, true), parent,
                         TagName(QStringLiteral("Inner_CadastralNumbers")), true, QString(), false, QString(),
                         QStringLiteral("CadastralNumber"));
        return;
    }
    if (!ObjectsRealtyFilled(parcel.OldNumbersOKS)) return;

    QString parcelNumber;
    XmlNode target;
    if (perParcel) {
        bool valid = false;
        parcelNumber = Servis::TestKNFormat(parcel.OboznT(), Servis::KNParcel, valid);
        if (!newSchema) {
            // An older schema keeps one entry per parcel: the last one of this number is reused.
            for (const XmlNode& child : parent.childElements())
                if (child.firstChildElement(QStringLiteral("CadastralNumberParcel")).text() == parcelNumber)
                    target = child;
        }
    }
    const bool olderOutsideComplex = !newSchema && !complexWorks;
    if (target.isNull()) {
        if (perParcel || !((complexWorks && withKind) || newSchema))
            target = parent;
        else
            target = tavXML::SetChildText(parent, QStringLiteral("ObjectsRealty"));
        if (olderOutsideComplex || (complexWorks && !withKind))
            target = tavXML::SetChildText(target, QStringLiteral("ObjectRealty"));
    }
    if (olderOutsideComplex) {
        AddProvidingPass(parcel.ObjectRealtyString(true, false, false, QStringLiteral("\r"), false, true), target,
                         QStringLiteral("InnerCadastralNumbers"), true, QString(), true, QString(),
                         QStringLiteral("CadastralNumber"), QStringLiteral("OldNumbers"));
    }
    AddObjectRealty(target, parcel.OldNumbersOKS, QString(), true, perParcel, withKind, parcelNumber);
    // The older schemas name the parcel after its objects, once per entry.
    if (olderOutsideComplex && perParcel && target.firstChildElement(QStringLiteral("CadastralNumberParcel")).isNull())
        tavXML::SetChildText(target, QStringLiteral("CadastralNumberParcel"), parcelNumber, 0, 40);
}

void ExportContext::AddObjectRealty(const XmlNode& parent, const QString& records, const QString& suffix, bool newForm,
                                    bool perParcel, bool withKind, const QString& parcelNumber) {
    if (records.size() <= 1) return;
    OldNumberList list;
    try {
        list = Servis::GetOldNumbersColl(records);
    } catch (const AppError& e) {
        // A damaged record line is told, not thrown: the rest of the document is still written.
        AddZamech(QStringLiteral("Сведения об объектах недвижимости на участке не прочитаны: ") + e.description());
        return;
    }
    if (list.isEmpty()) return;
    const bool complexWorks = Servis::IsKKR();
    const bool newSchema = Servis::IsNewSchema();
    const bool asObjects = newForm && (newSchema || complexWorks);

    for (const OldNumberPtr& record : list) {
        if (!record) continue;
        if (!asObjects) {
            if (!record->IsOldNumber()) continue;
            const XmlNode numbers = tavXML::GetOrAddChild(parent, TagName(QStringLiteral("Old_Numbers") + suffix));
            AddOldNumber(numbers, *record, suffix);
            continue;
        }
        // An address record without perParcel has nowhere to go: it writes nothing.
        XmlNode object;
        if (perParcel || !record->IsAddress()) {
            object = tavXML::SetChildText(parent, QStringLiteral("ObjectRealty"));
            if (perParcel) tavXML::SetChildText(object, QStringLiteral("CadastralNumberParcel"), parcelNumber, 0, 40);
        }
        switch (record->TypeKN) {
        case 0: {
            bool valid = false;
            const QString number = Servis::TestKNFormat(record->KN, Servis::KNParcel, valid);
            const XmlNode inner = tavXML::SetChildText(object, QStringLiteral("InnerCadastralNumbers"));
            tavXML::SetChildText(inner, QStringLiteral("CadastralNumber"), number, 0, 40);
            if (!valid)
                AddZamech(QStringLiteral("Некорректный кадастровый номер ОКС: '") + record->KN +
                          QStringLiteral("', расположенного на участке"));
            break;
        }
        case 1:
            if (complexWorks) {
                bool written = false;
                tavXML::SetChildText(object, QStringLiteral("Definition"), record->Definition, 0, 50, &written);
                if (!written) AddZamech(QStringLiteral("Отсутствует обозначение ОКС, расположенного на участке"));
            } else if (perParcel) {
                QString prefix;
                const tavAddress empty;
                Location(record->Address ? *record->Address : empty, object, QStringLiteral("ОКС, расположенного на участке"),
                         QStringLiteral("Address"), prefix, QString(), false, false, false, true);
            }
            break;
        case 2: {
            const XmlNode numbers = tavXML::GetOrAddChild(object, QStringLiteral("OldNumbers"));
            AddOldNumber(numbers, *record, QString());
            break;
        }
        default: break;
        }
        if (withKind && !object.isNull() && (complexWorks || record->TypeKN != 1)) {
            if (record->TypeOKS == 1)
                tavXML::SetChildText(object, QStringLiteral("ApartHouse"), QStringLiteral("true"));
            else if (record->TypeOKS == 2 && !complexWorks)
                tavXML::SetChildText(object, QStringLiteral("PropertyComplex"), QStringLiteral("true"));
        }
    }
}

void ExportContext::AddOldNumber(const XmlNode& list, const tavOldNumber& record, const QString& suffix) {
    const bool planDocument = Servis::IsPlanDocument();
    const XmlNode element =
        tavXML::SetChildText(list, TagName(QStringLiteral("Old_Number")) + (planDocument ? QString() : suffix));

    QString type = record.TypeN;
    if (!Servis::IsNewSchema() && !Servis::IsKKR()) {
        bool numeric = false;
        const int code = type.trimmed().toInt(&numeric);
        // The older schemas know the types up to 03 and 99 only.
        if (numeric && code >= 4 && code <= 98) type = QStringLiteral("99");
    }
    tavXML::SetAttr(element, QStringLiteral("Type"), type, 0, 2);
    tavXML::SetAttr(element, QStringLiteral("Number"), record.Number, 0, 500, true);
    if (record.Number.isEmpty()) AddZamech(QStringLiteral("Не установлен предыдущий ") + record.TypeText());
    if (Servis::IsMPorKKR()) return;
    if (record.DateN.isValid())
        tavXML::SetAttr(element, QStringLiteral("Date"), record.DateN.toString(QStringLiteral("yyyy-MM-dd")), 0, 500);
    tavXML::SetAttr(element, QStringLiteral("Organ"), record.Organ, 0, 255, false, true);
}
