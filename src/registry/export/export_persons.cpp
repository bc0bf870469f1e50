// Who did the works and for whom: the contractor from an engineer card of the settings, the
// customers from the project's list, and the three name elements of a person.
//
// A patronymic that is blank or a single "-" (what the forms take for "none") writes no element:
// the registry's name pattern refuses an empty one.

#include "registry/export/export_context.h"

#include "common/engineers.h"
#include "common/error.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/validators.h"
#include "model/records/address.h"
#include "model/records/client.h"
#include "model/records/document.h"
#include "model/model_support.h"
#include "platform/error.h"
#include "settings/date_texts.h"
#include "settings/xml_helpers.h"

namespace {

void PersonsPatronymic(const platform::XmlNode& parent, const QString& name, const QString& patronymic,
                       qint32 maxLength) {
    if (patronymic.trimmed() == QStringLiteral("-")) return;
    tavXML::SetChildText(parent, name, patronymic, 1, maxLength, nullptr, true);
}

}  // namespace

void ExportContext::AddContractor(const XmlNode& parent, qint32 slot) {
    const int s = slot < 0 ? Servis::CurrentKIIndex() : slot;
    if (s >= Servis::kKISlots) Servis::Raise(Err::OutOfRange);
    const QStringList card = Servis::engineers().Row(s);
    const auto field = [&](int n) { return n < card.size() ? card[n] : QString(); };
    const quint8 kind = Servis::engineers().bytKIfiz[s];
    if (kind != 3 && field(3).size() < 2 && field(0).isEmpty() && field(1).isEmpty()) {
        // Every document that names its contractor requires one.
        AddZamech(QStringLiteral("Не заполены данные ") + QStringLiteral("кадастрового инженера"), Remark::FailsSchema);
        return;
    }
    const bool plan = Servis::IsPlanDocument();
    const bool act = Servis::IsAktObsled();
    const bool mapPlan = Servis::IsKP();
    const bool newest = Servis::IsNewSchema() || Servis::IsKKR();
    const bool newNames = IsNewNames();
    const bool entrepreneur = IsEntrepreneurMapPlan();
    const XmlNode contractor = tavXML::SetChildText(parent, QStringLiteral("Contractor"));
    bool written = false;

    if (act || plan || kind == 0 || kind == 3) {
        XmlNode person = contractor;
        if (!plan && !act)
            person = tavXML::GetOrAddChild(contractor, mapPlan ? (kind == 3 ? QStringLiteral("PersonContractor")
                                                                            : QStringLiteral("CadastralEngineer"))
                                                               : QStringLiteral("Cadastral_Engineer"));
        tavXML::SetChildText(person, strNsTns + QStringLiteral("FamilyName"), field(0), 0, 100);
        if (field(0).isEmpty())
            AddZamech(QStringLiteral("Не установлена фамилия кадастрового инженера в настройках программы"), Remark::FailsSchema);
        tavXML::SetChildText(person, strNsTns + QStringLiteral("FirstName"), field(1), 0, 100);
        if (field(1).isEmpty())
            AddZamech(QStringLiteral("Не установлено имя кадастрового инженера в настройках программы"), Remark::FailsSchema);
        PersonsPatronymic(person, strNsTns + QStringLiteral("Patronymic"), field(2), 100);
        const auto innRow = [&] {
            tavXML::SetChildText(person, QStringLiteral("INN"), field(13), 11, 12, nullptr, true);
            // A shorter number writes no element, which the map-plan requires; a longer one is cut.
            if (field(13).size() != 12)
                AddZamech(QStringLiteral("ИНН кадастрового инженера '") + field(13) +
                              QStringLiteral("' не соотвествует формату (12 знаков)"),
                          field(13).size() < 12 ? Remark::FailsSchema : Remark::Note);
        };
        if (!entrepreneur && newest) {
            tavXML::SetChildText(person, strNsCadEng + QStringLiteral("SNILS"), Servis::SnilsToDigits(field(18)), 10,
                                 11, &written);
            if (!written)
                AddZamech(QStringLiteral("СНИЛС кадастрового инженера в настройках не соответствует формату"), Remark::FailsSchema);
            tavXML::SetChildText(person, strNsCadEng + QStringLiteral("CadastralEngineerRegistryNumber"), field(21), 0,
                                 50, &written);
            if (!written)
                AddZamech(QStringLiteral("Не указан реестровый номер кадастрового инженера в настройках программы"), Remark::FailsSchema);
        }
        if (!entrepreneur && !newest) {
            const QString certificate = field(4).trimmed();
            tavXML::SetChildText(person, strNsCadEng + QStringLiteral("NCertificate"), certificate, 0, 50);
            if (!Servis::IsAttestatFormat(certificate))
                AddZamech(QStringLiteral(
                              "Номер аттестата кадастрового инженера в настройках не соответствует формату XX-XX-XX"),
                          Remark::FailsSchema);
        }
        if (mapPlan && entrepreneur) innRow();
        const QString contactPrefix = entrepreneur ? QString() : strNsCadEng;
        tavXML::SetChildText(person, contactPrefix + QStringLiteral("Telephone"), field(5), 1, 50, &written);
        if (!written) AddZamech(QStringLiteral("Не указан телефон кадастрового инженера в настройках программы"), Remark::FailsSchema);
        tavXML::SetChildText(person, contactPrefix + QStringLiteral("Address"), field(6), 1, 4000, &written);
        if (!written)
            AddZamech(QStringLiteral("Не указан почтовый адрес кадастрового инженера в настройках программы"), Remark::FailsSchema);
        if (!entrepreneur) {
            tavXML::SetChildText(person, strNsCadEng + QStringLiteral("Email"), field(7), 1, 100, &written, true);
            if (!written && (plan || Servis::IsNewSchema()))
                AddZamech(QStringLiteral("Не указан E-mail кадастрового инженера в настройках программы"), Remark::FailsSchema);
            if (mapPlan) innRow();
            if (field(3).size() > 1) {
                const XmlNode organization = tavXML::GetOrAddChild(
                    person, (mapPlan ? QString() : strNsCadEng) + QStringLiteral("Organization"));
                tavXML::SetChildText(organization, strNsCadEng + QStringLiteral("Name"),
                                     field(8).size() < 2 || mapPlan ? field(3) : field(8), 0, 255);
                tavXML::SetChildText(organization, strNsCadEng + QStringLiteral("AddressOrganization"), field(19), 1,
                                     4000, &written);
                if (!written)
                    AddZamech(QStringLiteral("Не заполнен адрес организации, в настройках кадастрового инженера"));
                if (mapPlan) {
                    tavXML::SetChildText(organization, QStringLiteral("CodeOGRN"), field(20), 1, 13, &written, true);
                    if (!written)
                        AddZamech(QStringLiteral(
                            "ОГРН организации должен содержать 13 цифр, в настройках кадастрового инженера"));
                }
            }
            if (newest) {
                tavXML::SetChildText(person, strNsCadEng + QStringLiteral("SelfRegulatoryOrganization"), field(22), 0,
                                     255, &written, false, false, true);
                if (!written) AddZamech(QStringLiteral("Не указана СРО кадастрового инженера в настройках программы"), Remark::FailsSchema);
            }
        }
    } else {
        const XmlNode organization = tavXML::GetOrAddChild(
            contractor, newNames ? QStringLiteral("OrganisationContractor") : QStringLiteral("Cadastral_Organization"));
        tavXML::SetChildText(organization, QStringLiteral("Name"), field(3), 0, newNames ? 500 : 255);
        if (newNames && field(3).isEmpty())
            AddZamech(QStringLiteral("Не установлено наименование организации-исполнителя в настройках программы"));
        tavXML::SetChildText(organization, newNames ? QStringLiteral("CodeOGRN") : QStringLiteral("Code_OGRN"),
                             field(20), 12, 13, &written, true);
        if (newNames && !written)
            AddZamech(QStringLiteral("ОГРН организации-исполнителя должен содержать 13 цифр, в настройках программы"));
        tavXML::SetChildText(organization, QStringLiteral("Telephone"), field(5), 1, 50, nullptr, true);
        if (!newNames) tavXML::SetChildText(organization, QStringLiteral("E_mail"), field(7), 1, 100, nullptr, true);
        tavXML::SetChildText(organization, QStringLiteral("Address"), field(6), 1, newNames ? 4000 : 250, nullptr, true);
        if (newNames) {
            const XmlNode agent = tavXML::GetOrAddChild(organization, QStringLiteral("Agent"));
            tavXML::SetChildText(agent, strNsOfficial + QStringLiteral("Appointment"), field(11), 0, 255);
            if (field(11).isEmpty())
                AddZamech(QStringLiteral("Не установлена должность исполнителя работ в настройках программы"));
            tavXML::SetChildText(agent, strNsTns + QStringLiteral("FamilyName"), field(0), 0, 100);
            if (field(0).isEmpty())
                AddZamech(QStringLiteral("Не установлена фамилия исполнителя работ в настройках программы"));
            tavXML::SetChildText(agent, strNsTns + QStringLiteral("FirstName"), field(1), 0, 100);
            if (field(1).isEmpty()) AddZamech(QStringLiteral("Не установлено имя исполнителя в настройках программы"));
            PersonsPatronymic(agent, strNsTns + QStringLiteral("Patronymic"), field(2), 100);
            if (!field(15).isEmpty()) {
                tavDocument attorney;
                attorney.bytStatus = 7;
                attorney.Import(field(15));
                DocumentOptions o;
                o.elementName = QStringLiteral("AttorneyDocument");
                o.prefix = strNsDoc;
                o.addImage = o.addSeries = o.addDesc = true;
                Document(attorney, agent, o);
                if (!attorney.IsImage())
                    AddZamech(QStringLiteral("Не указан образ доверенности представителя в настройках программы"));
            }
        }
    }

    if (act) AddDateCadastral(contractor);
    if (Servis::IsNewSchema()) {
        const Servis::Project& project = Servis::project();
        const XmlNode agreement = tavXML::GetOrAddChild(contractor, strNsCadEng + QStringLiteral("AgreementCadWork"));
        tavXML::SetChildText(agreement, strNsCadEng + QStringLiteral("NumberAgreement"), project.strNomerDogovor, 0, 45,
                             &written);
        if (!written) AddZamech(QStringLiteral("Не указан номер договора в данных проекта"), Remark::FailsSchema);
        if (project.dateDogovor.isValid())
            tavXML::SetChildText(agreement, strNsCadEng + QStringLiteral("DateAgreement"),
                                 tavXSD::DateToXML(project.dateDogovor));
        else
            AddZamech(QStringLiteral("Не указана дата заключения договора в данных проекта"), Remark::FailsSchema);
    }
}

void ExportContext::AddFIO(const XmlNode& parent, const tavClient& client, bool isDeclarant) {
    const bool newNames = IsNewNames();
    const QString word = isDeclarant ? QStringLiteral("заявителя ") : QStringLiteral("заказчика ");
    tavXML::SetChildText(parent, newNames ? strNsTns + QStringLiteral("FamilyName") : QStringLiteral("Surname"),
                         client.Surname, 0, newNames ? 100 : 45);
    // An empty name element fails the name pattern of every schema.
    if (client.Surname.isEmpty())
        AddZamech(QStringLiteral("Не установлена фамилия ") + word + client.First, Remark::FailsSchema);
    tavXML::SetChildText(parent, newNames ? strNsTns + QStringLiteral("FirstName") : QStringLiteral("First"),
                         client.First, 0, newNames ? 100 : 255);
    if (client.First.isEmpty()) AddZamech(QStringLiteral("Не установлено имя ") + word + client.Surname, Remark::FailsSchema);
    PersonsPatronymic(parent, strNsTns + QStringLiteral("Patronymic"), client.Patronymic, newNames ? 100 : 45);
}

void ExportContext::AddClients(const XmlNode& parent) {
    const Servis::Project& project = Servis::project();
    const QStringList lines = project.strClients.isEmpty() ? QStringList() : project.strClients.split(u'\r');
    if (lines.isEmpty()) {
        AddZamech(QStringLiteral("Не заполнены данные заказчика"), Remark::FailsSchema);
        return;
    }
    const bool plan = Servis::IsPlanDocument();
    const bool act = Servis::IsAktObsled();
    const bool complex = Servis::IsKKR();
    const bool mapPlan = Servis::IsKP();
    const bool newest = Servis::IsNewSchema();
    const bool newNames = IsNewNames();
    const bool single = act || complex;
    const XmlNode container = single ? parent : tavXML::SetChildText(parent, QStringLiteral("Clients"));
    bool exported = false;
    bool snilsSeen = false;
    bool innSeen = false;
    QString exportedText;
    // The customers that do not read: said once the others are written, since a list left with no
    // customer at all does not pass the schema.
    QStringList unread;
    try {
        for (const QString& line : lines) {
            if (single && exported) {
                AddZamech(QStringLiteral("XML-схема допускает экспорт только одного заказчика. В файл экспортированы "
                                         "данные: ") +
                          exportedText);
                break;
            }
            if (line.trimmed().isEmpty()) continue;
            tavClient client;
            try {
                client.ImportFields(QString(line).remove(u'\n'));
            } catch (const AppError& e) {
                // A record the project keeps but that does not read: named with what is wrong and
                // where to mend it; the other customers are still written.
                QString shown = line.left(60);
                shown.replace(u'\t', u' ');
                unread << QStringLiteral("Заказчик «") + shown.simplified() +
                              QStringLiteral("» не прочитан и не записан (") + e.description() +
                              QStringLiteral("): введите его заново в окне «Заказчики...» свойств проекта");
                continue;
            }
            if (client.IsEmpty() || (client.IsDeclarant && Servis::IsTP() && !act)) continue;
            if (complex && client.ClientType != 2) continue;
            exported = true;
            exportedText = client.StringToList(true);
            const XmlNode element = tavXML::SetChildText(container, QStringLiteral("Client"));
            const QString description = client.StringToList(true);
            if (client.ClientType == 0) {
                const XmlNode person = tavXML::GetOrAddChild(element, QStringLiteral("Person"));
                AddFIO(newNames ? person : tavXML::GetOrAddChild(person, QStringLiteral("FIO")), client, false);
                if (!mapPlan && Servis::IsSnilsFormat(client.SNILS)) {
                    snilsSeen = true;
                    if (plan || act) {
                        bool written = false;
                        tavXML::SetChildText(person, QStringLiteral("SNILS"), Servis::SnilsToDigits(client.SNILS), 10,
                                             11, &written);
                        if (!written)
                            AddZamech(QStringLiteral("СНИЛС в данных заказчика \"") + description +
                                      QStringLiteral("\" не соответствует формату"));
                    }
                } else if (plan) {
                    tavAddress address = client.objAdresClient ? *client.objAdresClient : tavAddress();
                    address.Document = nullptr;
                    QString prefix;
                    Location(address, person, QStringLiteral("заказчика: ") + description +
                                                  QStringLiteral(". (Обязателен при отсутствии СНИЛС)."),
                             QStringLiteral("Address"), prefix, QString(), false, false, true, true);
                    const tavDocument identity = client.Document ? *client.Document : tavDocument();
                    DocumentOptions o;
                    o.noMapBlock = true;
                    o.addSeries = o.addDesc = true;
                    Document(identity, person, o);
                    // Written all the same, without the number the schema requires.
                    if (!identity.IsNameOrNumber())
                        AddZamech(QStringLiteral("Отсутствует документ, удостоверяющий личность заказчика: ") +
                                      description + QStringLiteral(". (Обязателен при отсутствии СНИЛС)."),
                                  Remark::FailsSchema);
                }
            } else {
                QString name = client.ClientType == 1   ? QStringLiteral("Organization")
                               : client.ClientType == 2 ? QStringLiteral("Governance")
                               : Servis::IsKPZoneVersion2()
                                   ? QStringLiteral("Organization")
                                   : (newNames ? QStringLiteral("ForeignOrganization")
                                               : QStringLiteral("Foreign_Organization"));
                const XmlNode org = tavXML::GetOrAddChild(element, name);
                const bool innFilled = model_detail::IsTextFilled(client.INN);
                const bool ogrnFilled = model_detail::IsTextFilled(client.Code_OGRN);
                if (innFilled || ogrnFilled) innSeen = true;
                tavXML::SetChildText(org, QStringLiteral("Name"), client.Name, 0, 500);
                // Written as it stands: a blank name fails the name pattern of every schema.
                if (client.Name.trimmed().isEmpty())
                    AddZamech(QStringLiteral("Не установлено наименование заказчика-юр.лица"), Remark::FailsSchema);
                const bool foreign = client.ClientType == 3;
                if (plan) {
                    // Both are written as they stand: of another length or form they fail the schema.
                    if (!(foreign && newest && !innFilled)) {
                        tavXML::SetChildText(org, QStringLiteral("INN"), client.INN);
                        if (client.INN.size() != 10)
                            AddZamech(QStringLiteral("ИНН заказчика-юр.лица должен состоять из 10 цифр"),
                                      Remark::FailsSchema);
                    }
                    if (!(foreign && newest && !ogrnFilled)) {
                        tavXML::SetChildText(org, QStringLiteral("OGRN"), client.Code_OGRN);
                        if (!Servis::IsOgrnFormat(client.Code_OGRN))
                            AddZamech(QStringLiteral("ОГРН заказчика-юр.лица не соответствует формату"),
                                      Remark::FailsSchema);
                    }
                }
                if (foreign && !mapPlan) {
                    tavXML::SetChildText(org, QStringLiteral("Country"), client.Country, 0, 255);
                    if (!model_detail::IsTextFilled(client.Country))
                        AddZamech(QStringLiteral("Не указана страна регистрации юр.лица в данных заказчика"));
                    if (newest && !act) {
                        tavXML::SetChildText(org, QStringLiteral("RegNumber"), client.RegNumber, 0, 50);
                        if (!model_detail::IsTextFilled(client.RegNumber))
                            AddZamech(QStringLiteral("Не указан номер регистрации юр.лица в данных заказчика"));
                        if (client.RegDate.isValid())
                            tavXML::SetChildText(org, QStringLiteral("RegDate"), tavXSD::DateToXML(client.RegDate));
                        else
                            AddZamech(QStringLiteral("Не указана дата регистрации юр.лица в данных заказчика"));
                        if (client.objAdresClientUr && !client.objAdresClientUr->IsEmpty())
                            tavXML::SetChildText(org, QStringLiteral("Address"), client.objAdresClientUr->StringToTxt(),
                                                 0, 4000);
                        else
                            AddZamech(QStringLiteral("Не указан адрес юр.лица в данных заказчика"));
                        tavXML::SetChildText(org, QStringLiteral("Email"), client.Email, 0, 100);
                        if (!Servis::IsEmailFormat(client.Email))
                            AddZamech(QStringLiteral("E-mail юр.лица в данных заказчика указан некорректно"));
                    }
                }
                if (!plan && !act) {
                    const XmlNode agent = tavXML::GetOrAddChild(org, QStringLiteral("Agent"));
                    if (newNames) {
                        tavXML::SetChildText(agent, QStringLiteral("Appointment"), client.Appointment, 0, 255);
                        // A "-" passes the schema; a blank position does not.
                        if (!model_detail::IsTextFilled(client.Appointment))
                            AddZamech(QStringLiteral("Не указана должность представителя заказчика"),
                                      client.Appointment.trimmed().isEmpty() ? Remark::FailsSchema : Remark::Note);
                    }
                    AddFIO(agent, client, false);
                    if (!newNames)
                        tavXML::SetChildText(agent, QStringLiteral("Appointment"), client.Appointment, 0, 255, nullptr,
                                             true);
                    if (mapPlan && client.DocumentDov && client.DocumentDov->IsNameOrNumber()) {
                        DocumentOptions o;
                        o.noMapBlock = true;
                        o.elementName = QStringLiteral("AttorneyDocument");
                        o.prefix = strNsDoc;
                        o.addImage = o.addSeries = o.addDesc = true;
                        Document(*client.DocumentDov, agent, o);
                        if (!client.DocumentDov->IsImage())
                            AddZamech(QStringLiteral(
                                "При указании доверенности представителя заказчика необходимо указать её образ"));
                    }
                    if (foreign && mapPlan) {
                        if (Servis::IsKPZoneVersion2())
                            AddZamech(QStringLiteral("Выбранная версия XML-схемы не допускает иностранное юр.лицо в "
                                                     "качестве заказчика кадастровых работ"));
                        else
                            tavXML::SetChildText(org, QStringLiteral("Country"), client.Country, 0, 255);
                    }
                }
            }
            if (!plan && !act) {
                if (project.dateAcceptance.isValid())
                    tavXML::SetAttr(element, QStringLiteral("Date"),
                                    tavXML::Value(tavXSD::DateToXML(project.dateAcceptance)));
                else  // the map-plans require it
                    AddZamech(QStringLiteral("Не установлена дата приёмки работ в данных заказчика"),
                              mapPlan ? Remark::FailsSchema : Remark::Note);
            }
        }
    } catch (const AppError&) {
        for (const QString& text : unread) AddZamech(text);
        AddZamech(QStringLiteral("Данные заказчика заполнены не корректно"));
        return;
    }
    // A list of customers with none written in it fails the schema. The documents of one customer
    // (the inspection act, the complex works) have no list: for them these stay notes.
    const Remark noCustomer = !exported && !single ? Remark::FailsSchema : Remark::Note;
    for (const QString& text : unread) AddZamech(text, noCustomer);
    if (newNames) {
        if (!exported) {
            if (Servis::IsTP())
                AddZamech(QStringLiteral(
                              "Отсутствуют заказчики (данные представителя для декларации в XML-файл не экспортируются)"),
                          noCustomer);
            else if (complex)
                AddZamech(QStringLiteral("Отсутствует заказчик с кодом 'Орган гос.власти, местного самоуправления'"));
        }
    } else {
        if (snilsSeen)
            AddZamech(QStringLiteral("СНИЛС заказчика не может быть экспортирован в файл, в связи с ограничением XML-схемы"));
        if (innSeen)
            AddZamech(QStringLiteral(
                "ИНН и ОГРН заказчика не могут быть экспортированы в файл, в связи с ограничением XML-схемы"));
        if (!project.dateAcceptance.isValid() && !mapPlan)
            AddZamech(QStringLiteral("Не установлена дата приемки работ в данных заказчика"));
    }
}
