#include <gtest/gtest.h>

#include <QDate>

#include "common/engineers.h"
#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/records/client.h"
#include "model/records/document.h"
#include "platform/error.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"
#include "settings/xsd_dictionaries.h"
#include "support/scripted_ui.h"
#include "support/skeleton.h"

using platform::XmlNode;
using registry_testing::Skeleton;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// The engineer card of slot 0 of a kind: a cadastral engineer with every field filled.
void PersonsCard(quint8 kind, const char* patronymic = "Иванович") {
    QStringList cells(Servis::kKIFields);
    cells[0] = S("Иванов");
    cells[1] = S("Иван");
    cells[2] = S(patronymic);
    cells[3] = S("ООО \"Кадастр\"");
    cells[4] = S("77-11-123");
    cells[5] = S("+7 495 000-00-00");
    cells[6] = S("Москва, ул. Тверская, 1");
    cells[7] = S("ivanov@example.ru");
    cells[10] = QString::number(kind);
    cells[11] = S("Директор");
    cells[13] = S("770000000001");
    cells[18] = S("123-456-789 01");
    cells[19] = S("Москва, ул. Тверская, 2");
    cells[20] = S("1027700000000");
    cells[21] = S("4567");
    cells[22] = S("Ассоциация СРО «Кадастр»");
    Servis::engineers().SetRow(0, cells);
}

QStringList PersonsEmptyCard() {
    QStringList cells(Servis::kKIFields);
    cells[10] = QStringLiteral("0");
    return cells;
}

tavClient PersonsPerson(const char* surname, const char* snils, const char* patronymic = "Петрович") {
    tavClient c;
    c.ClientType = 0;
    c.Surname = S(surname);
    c.First = S("Пётр");
    c.Patronymic = S(patronymic);
    c.SNILS = S(snils);
    return c;
}

tavClient PersonsOrganization(quint8 kind, const char* name) {
    tavClient c;
    c.ClientType = kind;
    c.Name = S(name);
    c.INN = S("7700000000");
    c.Code_OGRN = S("1027700000000");
    c.Surname = S("Сидоров");
    c.First = S("Сидор");
    c.Appointment = S("Глава");
    return c;
}

class Persons : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.linked());
        Use(0);
        Servis::project().bytKIproject = 1;  // slot 0
        Servis::project().strNomerDogovor = S("12/24");
        Servis::project().dateDogovor = QDate(2024, 1, 10);
        Servis::project().dateAcceptance = QDate(2024, 3, 1);
        Servis::project().strClients.clear();
        tavXSD::LoadDictionaries();
        PersonsCard(0);
        root_ = doc_.setDocumentElement(doc_.createElement(QStringLiteral("Root")));
    }
    void TearDown() override {
        Use(0);
        Servis::project().bytKIproject = 0;
        Servis::project().strClients.clear();
        Servis::engineers().SetRow(0, PersonsEmptyCard());
    }
    // 0 boundary plan, 1 technical plan, 2 inspection act, 3 map-plan of a territory, 4 complex works.
    static void Use(int kind) {
        Servis::Project& p = Servis::project();
        p.bytProjectType = kind == 2 ? 1 : static_cast<quint8>(kind);
        p.bytCodeTypeTP = kind == 2 ? 3 : 0;
        p.bytObjectKP = kind == 3 ? 5 : 0;
        p.blnIsMapPlan = true;
        Servis::startup().bytStatusXML = 0;
        Servis::settings().bytVersionSchema = 6;
        Servis::settings().bytVersionSchemaTP = 2;
        Servis::settings().bytVersionSchemaIA = 1;
    }
    static void Clients(const QList<tavClient>& clients) {
        QStringList lines;
        for (const tavClient& c : clients) lines << c.Save();
        Servis::project().strClients = lines.join(u'\r');
    }
    QStringList Remarks() const { return context_.strZamech.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }
    bool Remarked(const char* text) const { return context_.strZamech.contains(S(text)); }

    registry_testing::RegistryXsdHome home_;
    ExportContext context_;
    platform::XmlDocument doc_;
    XmlNode root_;
};

}  // namespace

TEST_F(Persons, BoundaryPlanContractorAndClientsValidate) {
    for (const char* patronymic : {"Иванович", "-"}) {
        PersonsCard(0, patronymic);
        tavClient withSnils = PersonsPerson("Петров", "109-876-543 21", patronymic);
        tavClient withoutSnils = PersonsPerson("Смирнов", "");
        withoutSnils.objAdresClient = std::make_shared<tavAddress>();
        withoutSnils.objAdresClient->Code_OKATO = S("46000000000");
        withoutSnils.objAdresClient->Code_KLADR = S("5000000000000");
        withoutSnils.objAdresClient->Region = S("50");
        withoutSnils.objAdresClient->Other = S("деревня Ивановка, дом 5");
        withoutSnils.NewDocument();
        withoutSnils.Document->strCode = S("008001001000");
        withoutSnils.Document->strName = S("Паспорт гражданина Российской Федерации");
        withoutSnils.Document->strSeries = S("4500");
        withoutSnils.Document->strNumber = S("123456");
        withoutSnils.Document->Date1 = QDate(2010, 5, 1);
        withoutSnils.Document->strIssueOrgan = S("ОВД района");
        Clients({withSnils, withoutSnils, PersonsOrganization(1, "ООО \"Заказчик\"")});
        context_.strZamech.clear();

        Skeleton mp(QStringLiteral("mp08-formed"));
        mp.Write(QStringLiteral("GeneralCadastralWorks/Contractor"),
                 [&](const XmlNode& works) { context_.AddContractor(works, -1); });
        mp.Write(QStringLiteral("GeneralCadastralWorks/Clients"), [&](const XmlNode& works) { context_.AddClients(works); });
        QString reason;
        EXPECT_TRUE(mp.Valid(registry_testing::kMp08, &reason)) << patronymic << reason.toStdString();
        const QString c = QStringLiteral("GeneralCadastralWorks/Contractor");
        EXPECT_EQ(mp.Value(c + QStringLiteral("/SNILS")), S("12345678901"));
        EXPECT_EQ(mp.Value(c + QStringLiteral("/CadastralEngineerRegistryNumber")), S("4567"));
        EXPECT_EQ(mp.Value(c + QStringLiteral("/SelfRegulatoryOrganization")), S("Ассоциация СРО «Кадастр»"));
        EXPECT_EQ(mp.Value(c + QStringLiteral("/AgreementCadWork/NumberAgreement")), S("12/24"));
        EXPECT_EQ(mp.Value(c + QStringLiteral("/AgreementCadWork/DateAgreement")), S("2024-01-10"));
        EXPECT_EQ(mp.Count(c + QStringLiteral("/Patronymic")), patronymic == QStringLiteral("-") ? 0 : 1);
        const QString clients = QStringLiteral("GeneralCadastralWorks/Clients/Client");
        EXPECT_EQ(mp.Count(clients), 3);
        EXPECT_EQ(mp.Value(clients + QStringLiteral("[1]/Person/SNILS")), S("10987654321"));
        EXPECT_EQ(mp.Value(clients + QStringLiteral("[2]/Person/Document/Series")), S("4500"));
        EXPECT_EQ(mp.Value(clients + QStringLiteral("[3]/Organization/INN")), S("7700000000"));
        EXPECT_TRUE(context_.strZamech.isEmpty()) << patronymic << context_.strZamech.toStdString();
    }
}

TEST_F(Persons, ContractorRemarksAndBranches) {
    // An empty engineer card writes nothing but its remark.
    Servis::engineers().SetRow(0, PersonsEmptyCard());
    context_.AddContractor(root_, -1);
    EXPECT_TRUE(root_.firstChildElement(QStringLiteral("Contractor")).isNull());
    EXPECT_EQ(Remarks(), QStringList{S("Не заполены данные кадастрового инженера: документ не пройдёт проверку по XML-схеме")});
    EXPECT_THROW(context_.AddContractor(root_, 12), AppError);

    // In a map-plan the card's kind chooses the branch.
    Use(3);
    struct Case {
        quint8 kind;
        const char* child;
    } cases[] = {{0, "CadastralEngineer"}, {1, "OrganisationContractor"}, {2, "OrganisationContractor"},
                 {3, "PersonContractor"}};
    for (const Case& c : cases) {
        PersonsCard(c.kind);
        const XmlNode parent = root_.appendElement(QStringLiteral("Title"));
        context_.AddContractor(parent, 0);
        const XmlNode contractor = parent.firstChildElement(QStringLiteral("Contractor"));
        EXPECT_EQ(contractor.firstChildElement().name(), S(c.child)) << int(c.kind);
    }

    // Map-plan: a certificate of the wrong form and a short INN are written and reported.
    PersonsCard(0);
    QStringList cells = Servis::engineers().Row(0);
    cells[4] = S("1-22-333");
    cells[13] = S("7700000000");
    Servis::engineers().SetRow(0, cells);
    context_.strZamech.clear();
    XmlNode parent = root_.appendElement(QStringLiteral("Title"));
    context_.AddContractor(parent, 0);
    const XmlNode engineer = parent.firstChildElement().firstChildElement(QStringLiteral("CadastralEngineer"));
    EXPECT_EQ(engineer.firstChildElement(QStringLiteral("NCertificate")).text(), S("1-22-333"));
    EXPECT_EQ(engineer.firstChildElement(QStringLiteral("INN")).text(), QString());
    EXPECT_TRUE(Remarked("Номер аттестата кадастрового инженера в настройках не соответствует формату XX-XX-XX"));
    EXPECT_TRUE(Remarked("ИНН кадастрового инженера '7700000000' не соотвествует формату (12 знаков)"));

    // An entrepreneur engineer: INN, telephone and address without prefix, no e-mail or organisation.
    PersonsCard(3);
    context_.strNsCadEng = S("CadEng4:");
    parent = root_.appendElement(QStringLiteral("Title"));
    context_.AddContractor(parent, 0);
    QStringList names;
    for (const XmlNode& e : parent.firstChildElement().firstChildElement().childElements()) names << e.name();
    EXPECT_EQ(names, (QStringList{S("FamilyName"), S("FirstName"), S("Patronymic"), S("INN"), S("Telephone"),
                                  S("Address")}));
}

TEST_F(Persons, TerritoryContractorAndCustomerValidate) {
    Use(3);
    context_.strNsTns = S("tns:");
    context_.strNsCadEng = S("CadEng4:");
    context_.strNsDoc = S("DocI5:");
    PersonsCard(1);
    Clients({PersonsOrganization(1, "Администрация")});
    Skeleton territory(QStringLiteral("territorytogkn01"));
    territory.Write(QStringLiteral("Title/Clients"), [&](const XmlNode& title) { context_.AddClients(title); });
    territory.Write(QStringLiteral("Title/Contractor"), [&](const XmlNode& title) { context_.AddContractor(title, -1); });
    QString reason;
    EXPECT_TRUE(territory.Valid(registry_testing::kTerritory01, &reason)) << reason.toStdString();
    EXPECT_EQ(territory.Value(QStringLiteral("Title/Clients/Client/@Date")), S("2024-03-01"));
    EXPECT_EQ(territory.Value(QStringLiteral("Title/Contractor/OrganisationContractor/Agent/Appointment")), S("Директор"));

    PersonsCard(0);
    Skeleton second(QStringLiteral("territorytogkn01"));
    second.Write(QStringLiteral("Title/Contractor"), [&](const XmlNode& title) { context_.AddContractor(title, -1); });
    EXPECT_TRUE(second.Valid(registry_testing::kTerritory01, &reason)) << reason.toStdString();
}

TEST_F(Persons, WhichCustomersAreWritten) {
    // None: no Clients at all.
    context_.AddClients(root_);
    EXPECT_TRUE(root_.firstChildElement(QStringLiteral("Clients")).isNull());
    EXPECT_EQ(Remarks(), QStringList{S("Не заполнены данные заказчика: документ не пройдёт проверку по XML-схеме")});

    // The inspection act takes one customer, named in the remark about the second line.
    Use(2);
    const tavClient first = PersonsPerson("Петров", "109-876-543 21");
    Servis::project().strClients = first.Save() + u'\r';
    context_.strZamech.clear();
    XmlNode act = root_.appendElement(QStringLiteral("Act"));
    context_.AddClients(act);
    EXPECT_EQ(act.childElements(QStringLiteral("Client")).size(), 1);
    EXPECT_EQ(Remarks(), QStringList{S("XML-схема допускает экспорт только одного заказчика. В файл экспортированы "
                                       "данные: ") +
                                     first.StringToList(true)});

    // Complex works: governance bodies only, straight under the parent.
    Use(4);
    Clients({PersonsOrganization(1, "ООО"), PersonsOrganization(2, "Администрация")});
    XmlNode complex = root_.appendElement(QStringLiteral("Complex"));
    context_.AddClients(complex);
    ASSERT_EQ(complex.childElements(QStringLiteral("Client")).size(), 1);
    EXPECT_FALSE(complex.firstChildElement(QStringLiteral("Client")).firstChildElement(QStringLiteral("Governance")).isNull());

    // A declarant is left out of a technical plan only.
    tavClient declarant = PersonsPerson("Заявитель", "109-876-543 21");
    declarant.IsDeclarant = true;
    Clients({declarant});
    for (int kind : {1, 0, 2}) {
        Use(kind);
        XmlNode parent = root_.appendElement(QStringLiteral("Works"));
        context_.AddClients(parent);
        EXPECT_EQ(parent.selectNodes(QStringLiteral(".//Client")).size(), kind == 1 ? 0 : 1) << kind;
    }

    // A line that does not read is named in the remarks with what is wrong and where to enter it
    // again, without a message box; the other customers are still written.
    Use(0);
    Servis::project().strClients = S("a\tb\r") + PersonsPerson("Петров", "109-876-543 21").Save();
    context_.strZamech.clear();
    testing_support::ScopedScriptedUi ui;
    XmlNode parent = root_.appendElement(QStringLiteral("Unread"));
    context_.AddClients(parent);
    EXPECT_TRUE(Remarked("Заказчик «a b» не прочитан и не записан (Заказчик, поле 0: Несоответствие типа): введите его "
                         "заново в окне «Заказчики...» свойств проекта"))
        << context_.strZamech.toStdString();
    EXPECT_EQ(parent.selectNodes(QStringLiteral(".//Client")).size(), 1);
}
