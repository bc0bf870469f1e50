// The zone and boundary sections of the map-plan documents and the reference from the outer
// ZoneToGKN / BoundToGKN document to its inner MapPlan or TerritoryToGKN file. The same zone
// and boundary writers fill the Object of the inner MapPlan, where no reference is written.

#include "registry/export/export_context.h"

#include "common/cadastral_numbers.h"
#include "common/dictionaries.h"
#include "common/engineers.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "common/validators.h"
#include "model/records/address.h"
#include "model/records/document.h"
#include "model/model_support.h"
#include "model/polygon/polygon.h"
#include "settings/date_texts.h"
#include "settings/xml_helpers.h"

namespace {

QString InnerMapPlanStem() {
    return Servis::IsKPZoneV2Doc() ? QStringLiteral("TerritoryToGKN_") : QStringLiteral("MapPlan_");
}

}  // namespace

void ExportContext::AddZone(const std::shared_ptr<tavPolygon>& contour, const XmlNode& parent, XmlNode& zoneElement,
                            bool withMapPlan, quint8 state) {
    using model_detail::IsTextFilled;
    const Servis::Project& project = Servis::project();
    const QString& z = strNsZone;
    const bool version2 = Servis::IsKPVersion2();
    const bool newStyle = version2 && withMapPlan;
    const bool economic = Servis::IsKPEconomicZone() && version2;

    if (state != 2) {
        zoneElement = tavXML::GetOrAddChild(parent, economic ? QStringLiteral("EconomicZone") : QStringLiteral("Zone"));
        bool ok = false;
        const QString district = Servis::TestKNFormat(contour->Cadastral_District, Servis::KNDistrict, ok);
        tavXML::SetChildText(zoneElement, z + QStringLiteral("CadastralDistrict"), district, 0, 10);
        if (!ok) AddZamech(QStringLiteral("Кадастровый район в данных контура не соответсвует формату (NN:NN)"), Remark::FailsSchema);
        tavXML::SetChildText(zoneElement, z + QStringLiteral("CodeZone"), contour->CodeZone);
        // An economic zone takes only the kinds of its list under 218040000000 «Особая
        // экономическая зона».
        if (economic && !(contour->CodeZone.startsWith(QStringLiteral("21804")) &&
                          SchemaListHolds(QStringLiteral("KP/XSDKP05/SchemaCommon"), QStringLiteral("dZoneInp_v02"),
                                          contour->CodeZone)))
            AddZamech(QStringLiteral("В данных контура, в списке 'Вид зоны по справочнику' не выбран вид особой "
                                     "экономической зоны"),
                      Remark::FailsSchema);
        if (contour->CodeZone.endsWith(QStringLiteral("0000000")) && contour->CodeZone != QStringLiteral("218010000000"))
            AddZamech(QStringLiteral("В данных контура, в списке 'Вид зоны по справочнику' не выбрана подзона"));
        bool written = false;
        tavXML::SetChildText(zoneElement, z + QStringLiteral("CodeZoneDoc"), contour->NameZone, 0, 255, &written);
        if (!written) AddZamech(QStringLiteral("Не указан вид зоны по документам в данных контура"), Remark::FailsSchema);

        XmlNode typeElement;
        if (economic) {
            AddProvidingPass(contour->EconomicCadastrals, zoneElement, z + QStringLiteral("CadastralNumbers"), true,
                             QString(), false, QString(), z + QStringLiteral("CadastralNumber"));
            typeElement = zoneElement;
        } else {
            tavXML::SetChildText(zoneElement, z + QStringLiteral("NumberZone"), contour->NumberZone, 0, 255, &written, true);
            // The package's MapPlan wants the number whichever document is written first (or alone).
            if (!written && !Servis::IsKPZoneV2Doc())
                AddZamechOnce(QStringLiteral("Не указан номер зоны в данных контура"), Remark::FailsSchema);
            if (!newStyle) AddObjectName(zoneElement, z);
            tavXML::SetChildText(zoneElement, z + QStringLiteral("Index"), contour->Index, 0, 255, nullptr, true);
            tavXML::SetChildText(zoneElement, z + QStringLiteral("Authority"), contour->Authority, 0, 255, nullptr, true);
            if (newStyle)
                tavXML::SetChildText(zoneElement, z + QStringLiteral("Other"), contour->AdditionalName, 0, 255, nullptr, true);
            const XmlNode locations = tavXML::GetOrAddChild(zoneElement, z + QStringLiteral("Locations"));
            const QString location = z + QStringLiteral("Location");
            QString prefix;
            Location(project.objAddress ? *project.objAddress : tavAddress(), locations, QString(), location, prefix,
                     QString(), false, true, false, true);
            if (contour->AddressCollDop)
                for (const std::shared_ptr<tavAddress>& address : *contour->AddressCollDop) {
                    QString more;
                    if (address) Location(*address, locations, QString(), location, more, QString(), false, true, false, true);
                }
            if (!newStyle)
                tavXML::SetChildText(zoneElement, z + QStringLiteral("Other"), contour->AdditionalName, 0, 255, nullptr, true);
            tavXML::SetChildText(zoneElement, z + QStringLiteral("Note"), contour->Harakteristika, 0, 255, nullptr, true);

            const QString typePrefix = newStyle ? QString() : z;
            if (project.bytObjectKP != 0) {
                typeElement = tavXML::GetOrAddChild(zoneElement, typePrefix + QStringLiteral("TerritorialZone"));
                if (!AddPermittedUses(*contour, typeElement, !withMapPlan))
                    AddZamech(QStringLiteral("Не заполнены виды разрешенного использования в данных контура"));
            } else {
                typeElement = tavXML::GetOrAddChild(zoneElement, typePrefix + QStringLiteral("SpecialZone"));
                tavXML::SetChildText(typeElement, z + QStringLiteral("ContentRestrictions"), contour->ContentRestrictions,
                                     0, 4000);
                if (contour->ContentRestrictions.isEmpty())
                    AddZamech(QStringLiteral("Не заполнено содержание ограничений зоны в данных контура"), Remark::FailsSchema);
                tavXML::SetChildText(typeElement, z + QStringLiteral("ProtectedObject"), contour->Type_ProtectiveForest, 0,
                                     4000, nullptr, true);
                if (contour->Culturals.size() > 3) {
                    if (newStyle)
                        AddCulturals(typeElement, contour->Culturals);
                    else
                        AddZamech(QStringLiteral("Объекты культурного наследия не предусмотрены выбранной версией XML-схемы"));
                }
            }
        }
        if (withMapPlan) AddMapPlanDocument(version2 ? typeElement : zoneElement, *contour);
    }

    if (state != 0) {
        bool written = false;
        tavXML::SetChildText(state == 2 ? parent : zoneElement, QStringLiteral("AccountNumber"), contour->AccountNumber, 0,
                             40, &written);
        if (!written) {
            AddZamech(QStringLiteral("Не указан учетный номер зоны в данных контура"));
        } else if (!Servis::IsAccountNumberFormat(contour->AccountNumber.left(40), true)) {
            const QString q = Servis::QuoteChar();
            AddZamech(QStringLiteral("Учетный номер зоны: ") + q + contour->AccountNumber + q +
                      QStringLiteral(" не соответствует формату: \\d{1,2}\\.\\d{1,2}\\.(([0-3])|([3][0-9]))\\.[0-9]+"));
        }
    }
}

void ExportContext::AddObjectName(const XmlNode& section, const QString& prefix) {
    bool written = false;
    tavXML::SetChildText(section, prefix + QStringLiteral("Description"), Servis::project().strNameKP, 0, 1000,
                         &written);
    if (!written)
        AddZamechOnce(QStringLiteral("Не указано наименование объекта землеустройства в данных проекта (страница "
                                     "'Карта (План)', поле 'Наименование')"), Remark::FailsSchema);
}

void ExportContext::AddCulturals(const XmlNode& specialZone, const QString& culturals) {
    using model_detail::IsTextFilled;
    const QString& z = strNsZone;
    const XmlNode list = tavXML::GetOrAddChild(specialZone, z + QStringLiteral("Culturals"));
    for (const QString& row : culturals.split(u'\r')) {
        const XmlNode cultural = tavXML::SetChildText(list, z + QStringLiteral("Cultural"));
        const QStringList cells = QString(row).remove(u'\n').split(u'\t');
        const QString name = cells.value(0);
        if (name.isEmpty()) continue;
        tavXML::SetChildText(cultural, z + QStringLiteral("Name"), name, 0, 255);
        QString number = cells.value(1);
        if (IsTextFilled(number)) {
            QString tested = number;
            if (Servis::TestKN(tested, Servis::KNParcel))
                tavXML::SetChildText(cultural, z + QStringLiteral("CadastralNumber"), number, 0, 40);
            else
                AddZamech(QStringLiteral("Кадастровый номер: '") + number +
                          QStringLiteral("' в составе объекта культурного наследия не соответствует формату"));
        }
        const QString category = cells.value(2);
        if (IsTextFilled(category))
            tavXML::SetChildText(cultural, z + QStringLiteral("Category"),
                                 tavXSD::TextToCode(tavXSD::dicts().dicCategoryOKN, category));
    }
}

void ExportContext::AddBound(const std::shared_ptr<tavPolygon>& contour, const XmlNode& parent, XmlNode& boundElement,
                             bool withMapPlan, quint8 state, const QString& elementName) {
    const Servis::Project& project = Servis::project();
    const QString& b = strPrefBound;
    bool written = false;
    if (state == 2) {
        tavXML::SetChildText(parent, QStringLiteral("AccountNumber"), contour->AccountNumber, 0, 40, &written);
        if (!written) AddZamech(QStringLiteral("Не указан учетный номер в данных контура"));
        return;
    }
    boundElement = tavXML::GetOrAddChild(parent, elementName);
    AddObjectName(boundElement, b);
    const tavAddress address = project.objAddress ? *project.objAddress : tavAddress();
    switch (project.bytObjectKP) {
    case 3:
    case 4: {
        QString prefix;
        Location(address, boundElement, QString(),
                 b + (project.bytObjectKP == 3 ? QStringLiteral("InhabitedLocalityBoundary")
                                               : QStringLiteral("MunicipalBoundary")),
                 prefix, QString(), false, true, false, true);
        break;
    }
    case 5: {
        const XmlNode subjects = tavXML::GetOrAddChild(boundElement, b + QStringLiteral("SubjectsBoundary"));
        int named = 0;
        for (const QString& row : contour->SubjectsBoundary.split(u'\r')) {
            const QString code = row.left(2);
            qint32 value = 0;
            if (code.size() == 2 && Servis::IsLongText(code, value)) {
                tavXML::SetChildText(subjects, b + QStringLiteral("NameNeighbours"), code);
                ++named;
            }
        }
        // The registry takes the boundary between exactly two subjects.
        if (named != 2)
            AddZamechOnce(QStringLiteral("Граница между субъектами Российской Федерации: в данных контура '") + contour->Name +
                      QStringLiteral("' должны быть указаны два смежных субъекта (строки с двузначным кодом субъекта, "
                                     "указано: ") +
                      QString::number(named) +
                      QStringLiteral(") в таблице «Наименование смежного субъекта Российской Федерации» вкладки "
                                     "«Граница» окна «Контур»"), Remark::FailsSchema);
        break;
    }
    case 6: AddZamech(QStringLiteral("Данный вид границы не предусмотрен выбранной XML-схемой")); break;
    default: break;
    }
    if (state == 1) {
        tavXML::SetChildText(boundElement, QStringLiteral("AccountNumber"), contour->AccountNumber, 0, 40, &written);
        if (!written) {
            AddZamech(QStringLiteral("Не указан учетный номер в данных контура"));
        } else if (!Servis::IsAccountNumberFormat(contour->AccountNumber.left(40), false)) {
            const QString q = Servis::QuoteChar();
            AddZamech(QStringLiteral("Учетный номер: ") + q + contour->AccountNumber + q +
                      QStringLiteral(" должен быть простым числом, до 40 цифр"));
        }
    }
    if (withMapPlan) AddMapPlanDocument(boundElement, *contour);
}

void ExportContext::AddMapPlanDocument(const XmlNode& parent, const tavPolygon&) {
    using model_detail::IsTextFilled;
    const Servis::Project& project = Servis::project();
    const QString& d = strNsDoc;
    QString element = QStringLiteral("MapPlan");
    QString code = QStringLiteral("558252000000");
    QString name = QStringLiteral("Карта (план) объекта землеустройства");
    if (Servis::IsKPZoneV2Doc()) {
        if (Servis::IsKPEconomicZone()) {
            element = QStringLiteral("Desc");
            code = QStringLiteral("558286000000");
            name = QStringLiteral("Описание местоположения границ особой экономической зоны");
        } else {
            element = QStringLiteral("Territory");
            code = QStringLiteral("558273000000");
            name = QStringLiteral("Текстовое и графическое описание местоположения границ территории объекта культурного "
                                  "наследия или зон его охраны с перечнем координат характерных точек этих границ");
        }
    }
    const XmlNode reference = tavXML::GetOrAddChild(parent, element);
    tavXML::SetChildText(reference, d + QStringLiteral("CodeDocument"), code);

    tavDocument approval;
    if (IsTextFilled(project.strDocumentMapPlan)) approval.Import(project.strDocumentMapPlan);
    if (IsTextFilled(project.strDocumentMapPlan) && approval.IsNameOrNumber()) {
        tavXML::SetChildText(reference, d + QStringLiteral("Name"), approval.NameStringToTxt(), 0, 500);
        tavXML::SetChildText(reference, d + QStringLiteral("Series"), approval.strSeries, 0, 45, nullptr, true);
        tavXML::SetChildText(reference, d + QStringLiteral("Number"), approval.strNumber, 0, 45, nullptr, true);
        tavXML::SetChildText(reference, d + QStringLiteral("Date"), tavXSD::DateToXML(approval.Date1));
        tavXML::SetChildText(reference, d + QStringLiteral("IssueOrgan"), approval.strIssueOrgan, 0, 500);
        // A blank one fails the schema, a "-" passes it.
        if (!IsTextFilled(approval.strIssueOrgan))
            AddZamech(QStringLiteral("Не указана организация, выдавшая документ, в сведениях об утверждении "
                                     "карты-плана территории в данных проекта"),
                      approval.strIssueOrgan.trimmed().isEmpty() ? Remark::FailsSchema : Remark::Note);
        tavXML::SetChildText(reference, d + QStringLiteral("Desc"), approval.strDesc, 0, 1000, nullptr, true);
    } else {
        tavXML::SetChildText(reference, d + QStringLiteral("Name"), name);
        tavXML::SetChildText(reference, d + QStringLiteral("Date"), tavXSD::DateToXML(txtDateRabot));
        tavXML::SetChildText(reference, d + QStringLiteral("IssueOrgan"), DefaultIssueOrgan(), 0, 500);
    }
    const XmlNode file = tavXML::SetChildText(reference, d + QStringLiteral("AppliedFile"));
    tavXML::SetAttr(file, QStringLiteral("Kind"), tavXML::Value(QStringLiteral("02")));
    tavXML::SetAttr(file, QStringLiteral("Name"), tavXML::Value(InnerMapPlanStem() + strGUID2 + QStringLiteral(".xml")));
    tavXML::SetAttr(file, QStringLiteral("GUID"), tavXML::Value(strGUID2));
}

QString ExportContext::DefaultIssueOrgan() {
    using model_detail::IsTextFilled;
    qint32 slot = -1;
    const QString fio = Servis::KIFio(slot);
    const Servis::KIArrays& ki = Servis::engineers();
    const quint8 kind = ki.bytKIfiz[slot];
    QString text;
    if (kind == 1 || kind == 2) text = ki.strKIdolj[slot] + QStringLiteral(". ");
    text += fio;
    if (kind != 3 && IsTextFilled(ki.strKIooo[slot])) text += QStringLiteral(". ") + ki.strKIooo[slot];
    return text;
}
