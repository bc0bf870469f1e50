// Small writers of the technical plan, the boundary plan and the map-plan title: the points at
// which a building contour lies on the boundary of registered objects, the parts of source
// parcels that a parcel formed by redistribution takes in, the agreements obtained for a
// map-plan and where the map-plan was handed over to the state data fund.

#include "registry/export/export_context.h"

#include "common/cadastral_numbers.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "model/records/coordination.h"
#include "model/records/document.h"
#include "model/model_support.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "settings/date_texts.h"
#include "settings/xml_helpers.h"

void ExportContext::AddIntersection(const XmlNode& parent, const std::shared_ptr<tavPolygon>& contour,
                                    quint8 underground) {
    qsizetype firstMarked = 0;
    if (!contour->IsKNcross(true, false, firstMarked)) return;
    const XmlNode element = tavXML::SetChildText(parent, QStringLiteral("SpatialElementIntersection"));
    AddCsCode(parent, *contour);
    AddUnderground(element, contour, underground);
    const qsizetype count = contour->objTochki->Count();
    for (qsizetype i = firstMarked; i <= count; ++i) {
        const std::shared_ptr<tavTochka>& point = contour->objTochki->Item(i);
        if (!point->IsKNcross()) continue;
        const XmlNode unit = tavXML::SetChildText(element, QStringLiteral("SpelementUnitIntersection"));
        const XmlNode ordinate = tavXML::SetChildText(unit, QStringLiteral("OrdinateIntersection"));
        AddOrdinate(contour, *point, ordinate, i, false, true);
        // The heights' texts carry the program's decimal comma; the document wants a point.
        if (model_detail::IsTextFilled(point->H1str()))
            tavXML::SetAttr(ordinate, QStringLiteral("H1"), tavXML::Value(Servis::CommaToPoint(point->H1str().trimmed())));
        if (model_detail::IsTextFilled(point->H2str()))
            tavXML::SetAttr(ordinate, QStringLiteral("H2"), tavXML::Value(Servis::CommaToPoint(point->H2str().trimmed())));
        AddProvidingPass(point->KNcross(), unit, QStringLiteral("IntersectionCadastralNumbers"), true,
                         QStringLiteral(" точки пересечения в контуре '") + contour->Name + u'\'');
        tavXML::SetAttr(unit, QStringLiteral("TypeUnit"), tavXML::Value(QStringLiteral("Точка")), 0, 100);
        tavXML::SetAttr(unit, QStringLiteral("SuNmb"), tavXML::Value(QString::number(i)), 0, 22);
    }
}

void ExportContext::AddPrevWithRedistributed(const XmlNode& parent, const std::shared_ptr<tavPolygon>& contour) {
    const quint8 works = Servis::project().bytVidRabot;
    if (!Servis::IsNewSchema() || (works != 2 && works != 12)) return;
    OrderedCollection<QString> sources = contour->PrevColl();
    qint32 written = 0;
    if (contour->ChastiProtocol) {
        for (const std::shared_ptr<tavPolygon>& part : *contour->ChastiProtocol) {
            if (!part || !part->ToDoc) continue;
            ++written;
            const XmlNode list = tavXML::GetOrAddChild(parent, QStringLiteral("PrevWithRedistributed"));
            const XmlNode entry = tavXML::SetChildText(list, QStringLiteral("PrevWithRedistribute"));
            const std::shared_ptr<tavPolygon> owner = part->Parent();
            std::shared_ptr<tavPolygon> areaOf = part;
            if (!owner) {
                AddCadastralBlock(entry, *contour);
            } else {
                bool ok = false;
                const QString number = Servis::TestKNFormat(owner->OboznT(), Servis::KNParcel, ok);
                tavXML::SetChildText(entry, QStringLiteral("CadastralNumber"), number, 1, 40);
                if (!ok)
                    AddZamech(QStringLiteral("Некорректный номер кадастровый номер участка: '") + owner->Name + u'\'');
                areaOf = owner;
            }
            AddArea(areaOf, entry, true, false);
            const XmlNode included = tavXML::SetChildText(entry, QStringLiteral("IncludedPart"));
            tavXML::SetChildText(included, QStringLiteral("Definition"), part->OboznT(), 1, 50);
            AddArea(areaOf, included, true, false);
            if (part->Parents) {
                for (const std::weak_ptr<tavPolygon>& weak : *part->Parents) {
                    const std::shared_ptr<tavPolygon> p = weak.lock();
                    if (!p) continue;
                    const QString designation = p->OboznT();
                    for (qsizetype k = sources.Count(); k >= 1; --k)
                        if (sources.Item(k) == designation) sources.Remove(k);
                }
            }
        }
    }
    if (written > 0 && !sources.isEmpty())
        AddZamech(QStringLiteral("В данных контура: '") + contour->Name +
                  QStringLiteral("' указаны исходные участки, на которых не обнаружены части для перераспределения"));
    if (written == 0)
        AddZamech(QStringLiteral("В проекте не найдены контуры с типом: 'Часть исходного участка (перераспределение)'"));
}

void ExportContext::AddCoordinations(const XmlNode& parent) {
    CoordinationList records = Servis::GetCoordinationColl(Servis::project().strCoordinations);
    if (records.isEmpty() && Servis::IsKPZoneOrNP()) {
        auto placeholder = std::make_shared<tavCoordination>();
        placeholder->SetEmpty();
        records.Add(placeholder);
    }
    if (records.isEmpty()) {
        if (Servis::IsKPZoneV2Doc()) return;
        AddZamech(QStringLiteral("Отсутствуют сведения о согласованиях (в данных проекта)"), Remark::FailsSchema);
        return;
    }
    const XmlNode list = tavXML::GetOrAddChild(parent, QStringLiteral("Coordinations"));
    qsizetype i = 0;
    for (const CoordinationPtr& record : records) {
        ++i;
        const QString n = QStringLiteral(" (") + QString::number(i) + u')';
        const XmlNode coordination = tavXML::SetChildText(list, QStringLiteral("Coordination"));
        // The official's position and names are written as they stand, the letter only with its
        // particulars: an empty one, or none, fails the schema.
        if (record->bytCoordination == 0) {
            tavXML::SetChildText(coordination, QStringLiteral("Name"), record->strName(), 0, 500);
            const XmlNode official = tavXML::SetChildText(coordination, QStringLiteral("Official"));
            bool written = false;
            tavXML::SetChildText(official, QStringLiteral("Appointment"), record->strAppointment, 0, 255, &written);
            if (!written)
                AddZamech(QStringLiteral("Не установлена должность представителя в сведениях о согласованиях") + n,
                          Remark::FailsSchema);
            tavXML::SetChildText(official, strNsTns + QStringLiteral("FamilyName"), record->strFamilyName, 0, 100, &written);
            if (!written)
                AddZamech(QStringLiteral("Не установлена фамилия представителя в сведениях о согласованиях") + n,
                          Remark::FailsSchema);
            tavXML::SetChildText(official, strNsTns + QStringLiteral("FirstName"), record->strFirstName, 0, 100, &written);
            if (!written)
                AddZamech(QStringLiteral("Не установлено имя представителя в сведениях о согласованиях") + n,
                          Remark::FailsSchema);
            tavXML::SetChildText(official, strNsTns + QStringLiteral("Patronymic"), record->strPatronymic, 0, 100, nullptr,
                                 true);
        } else if (record->bytCoordination == 1) {
            if (record->Document && record->Document->IsNameOrNumber()) {
                DocumentOptions options;
                options.addImage = true;
                options.addSeries = true;
                options.addDesc = true;
                Document(*record->Document, coordination, options);
            } else {
                AddZamech(QStringLiteral("Не установлены реквизиты письма в сведениях о согласованиях") + n,
                          Remark::FailsSchema);
            }
        }
    }
}

void ExportContext::AddInformation(const XmlNode& parent) {
    const Servis::Project& project = Servis::project();
    const bool zone = Servis::IsKPZoneOrNP();
    const XmlNode information = tavXML::GetOrAddChild(parent, QStringLiteral("Information"));
    const QString number = project.strInformationNumberReg.trimmed();
    tavXML::SetChildText(information, QStringLiteral("NumberReg"), number.isEmpty() ? QStringLiteral("-") : number, 0, 45);
    if (number.isEmpty() && !zone)
        AddZamech(QStringLiteral("Не установлен регистрационный номер передачи в государственный фонд данных (в данных проекта)"));
    const bool dated = project.dateInformationReg.isValid();
    tavXML::SetChildText(information, QStringLiteral("DateReg"),
                         tavXSD::DateToXML(dated ? project.dateInformationReg : txtDateRabot));
    if (!dated && !zone)
        AddZamech(QStringLiteral("Не установлена дата передачи в государственный фонд данных (в данных проекта)"));
    const QString archive = project.strInformationNameArchive.trimmed();
    tavXML::SetChildText(information, QStringLiteral("NameArchive"), archive.isEmpty() ? QStringLiteral("-") : archive, 0,
                         500);
    if (archive.isEmpty() && !zone)
        AddZamech(QStringLiteral("Не установлено наименование органа в информации о передаче в государственный фонд данных (в данных проекта)"));
}
