#include "support/complete_projects.h"

#include <QDate>
#include <QStringList>

#include "common/engineers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/records/client.h"
#include "model/records/coordination.h"
#include "model/records/document.h"
#include "model/buildings/flat.h"
#include "model/records/ish_punkt.h"
#include "model/land_use/land_use.h"
#include "model/buildings/level.h"
#include "model/neighbours/smeg_search.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/documents/schema_parcels.h"
#include "settings/xsd_dictionaries.h"
#include "support/mp_project.h"
#include "support/msk50.h"

namespace registry_testing {

namespace {

using Pol = std::shared_ptr<tavPolygon>;

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

Pol Add(const Pol& contour) {
    Servis::project().collPolygons.Add(contour, contour->Name);
    return contour;
}

// A width by height rectangle at (x0, y0) of the kind in block 50:01:0010101, accuracy 0.10, its
// points numbered from first: new points, or old ones equal to them.
Pol Box(const QString& name, qint32 kind, double x0, double y0, double width, double height, bool old = false,
        int first = 1) {
    auto c = std::make_shared<tavPolygon>();
    c->Name = name;
    c->TipPod = kind;
    c->ToDoc = true;
    c->Kvartal = QStringLiteral("50:01:0010101");
    c->Geopoint_Opred = S("Геодезический метод");
    const double xy[4][2] = {{x0, y0}, {x0 + width, y0}, {x0 + width, y0 + height}, {x0, y0 + height}};
    for (int i = 0; i < 4; ++i) {
        const auto point = c->AddTochka(QString::number(first + i), xy[i][0], xy[i][1], !old, QStringLiteral("-"),
                                        QStringLiteral("-"), 0.1);
        if (old) point->SetOldData(*point);
    }
    c->KalkMaxMin(true);
    return c;
}

QString Customer() {
    tavClient client;
    client.ClientType = 0;
    client.Surname = S("Петров");
    client.First = S("Пётр");
    client.SNILS = QStringLiteral("109-876-543 21");
    return client.Save();
}

std::shared_ptr<tavAddress> Address(const char* other) {
    auto a = std::make_shared<tavAddress>();
    a->Code_OKATO = QStringLiteral("46000000000");
    a->Code_KLADR = QStringLiteral("5000000000000");
    a->Region = QStringLiteral("50");
    a->Other = S(other);
    return a;
}

QString Document(const char* code, const char* name, const QString& image) {
    tavDocument d;
    d.strCode = S(code);
    d.strName = S(name);
    d.strNumber = QStringLiteral("1");
    d.Date1 = QDate(2024, 1, 15);
    d.strIssueOrgan = S("Администрация");
    d.strImage = image;
    d.strListov = image.isEmpty() ? QString() : QStringLiteral("1");
    d.blnToIsh = true;
    return d.Save();
}

// What every technical plan has: the project, the engineer, the customer, the address, the
// documents, the conclusion, the geodetic base, the instruments and the coordinate system.
void TechnicalPlanParticulars(quint8 kind, quint8 works, const ImageMaker& image) {
    Servis::ResetState();
    Servis::Project& p = Servis::project();
    p.bytProjectType = 1;
    p.bytTipTP = kind;
    p.bytCodeTypeTP = works;
    p.strCoordSystemProject = QStringLiteral("МСК-50");
    p.bytCoordZoneProject = 2;
    p.strVidRabot = S("Постановка на учет здания");
    p.strNomerDogovor = QStringLiteral("7");
    p.dateDogovor = QDate(2024, 2, 1);
    p.objAddress = Address("г. Москва, ул. Тверская, д. 1");
    p.PolENK = std::make_shared<tavPolygon>();
    p.PolENK->TipPod = 33;
    p.strClients = Customer();
    p.strDocuments = Document("558101010000", "Разрешение", QString()) + u'\r' +
                     Document("558401010000", "Декларация", image(QStringLiteral("decl.pdf")));
    p.strPZ = S("Заключение кадастрового инженера");
    p.objIshPunkty = std::make_shared<tavIshPunkty>();
    p.objIshPunkty->LoadFromOldFormat(
        S("Пункт 1\tГГС\t3 класс\t1234,5\t2000\tСохранился\tСохранился\tСохранился"));
    p.dateGeodesicBase = QDate(2024, 3, 15);
    p.bytPribor = 0;
    auto& s = Servis::settings();
    s.strKIpribors = S("Тахеометр\t123-45\tСвидетельство 7\tю\tдо 01.01.2026");
    s.bytVersionSchemaTP = 2;
    s.bytVersionSchemaIA = 1;
    tavXSD::LoadDictionaries();
    EngineerCard();
    ListMsk50();
}

// What every map-plan has, and its formed contour "Зона" of a zone of the object kind.
void MapPlanParticulars(quint8 objectKind, const ImageMaker& image) {
    Servis::ResetState();
    Servis::Project& p = Servis::project();
    auto& s = Servis::settings();
    p.bytProjectType = 3;
    p.bytObjectKP = objectKind;
    p.bytVisitPurpose = 0;
    p.blnIsMapPlan = true;
    p.strNameKP = S("Охранная зона ЛЭП");
    p.strCoordSystemProject = QStringLiteral("МСК-50");
    p.bytCoordZoneProject = 2;
    p.dblAreaKP = 60000;
    p.dblDopuskKP = 25;
    s.blnAutoAreaKP = false;
    s.bytVersionSchemaKP2 = 1;
    s.bytZoneToGKN = 0;
    p.objAddress = Address("Московская область, Истринский район");
    EngineerCard();
    p.strClients = Customer();
    p.dateAcceptance = QDate(2024, 2, 20);

    p.strDeclarant = MapPlanDeclarant(1).Save();
    p.strDocuments = Document("558101010000", "Постановление", image(QStringLiteral("decree.pdf")));
    p.strDiagramParcelsSubParcels = image(QStringLiteral("plan.pdf"));
    tavXSD::LoadDictionaries();
    ListMsk50();

    const Pol zone = MapPlanContour();
    if (objectKind == 2) {
        zone->CodeZone = QStringLiteral("218040040000");
        zone->EconomicCadastrals = QStringLiteral("50:08:0010101:5");
    }
}

}  // namespace

void SubjectsAgreement() {
    Servis::Project& p = Servis::project();
    tavCoordination agreed;
    agreed.SetName(S("Администрация Московской области"));
    agreed.strAppointment = S("Глава");
    agreed.strFamilyName = S("Сидоров");
    agreed.strFirstName = S("Семён");
    p.strCoordinations = agreed.Save();
    p.strInformationNumberReg = QStringLiteral("77-123");
    p.dateInformationReg = QDate(2024, 2, 1);
    p.strInformationNameArchive = S("Государственный фонд данных");
}

Pol ProjectContour(const QString& name) {
    auto& contours = Servis::project().collPolygons;
    return contours.Exists(name) ? contours.Item(name) : nullptr;
}

// ---- The shared pieces

void EngineerCard(quint8 kind, const QString& position, const QString& organisation) {
    QStringList cells(Servis::kKIFields);
    cells[0] = S("Иванов");
    cells[1] = S("Иван");
    cells[2] = S("Иванович");
    cells[3] = position;
    cells[4] = QStringLiteral("77-11-123");
    cells[5] = QStringLiteral("+7 495 000-00-00");
    cells[6] = S("Москва, ул. Тверская, 1");
    cells[7] = QStringLiteral("ivanov@example.ru");
    cells[8] = organisation;
    cells[10] = QString::number(kind);
    cells[13] = QStringLiteral("500100732259");
    cells[18] = QStringLiteral("123-456-789 01");
    cells[21] = QStringLiteral("4567");
    cells[22] = S("Ассоциация СРО «Кадастр»");
    Servis::engineers().SetRow(0, cells);
    Servis::project().bytKIproject = 1;
}

Pol TechnicalPlanObject(qint32 kind, const QString& name, double shift, int first, const ImageMaker& image) {
    auto c = std::make_shared<tavPolygon>();
    c->Name = name;
    c->TipPod = kind;
    c->ToDoc = true;
    c->Geopoint_Opred = S("Геодезический метод");
    c->FormulaTP = S("Mt = √(m0² + m1²)");
    const double corners[4][2] = {{100, 100}, {110, 100}, {110, 112}, {100, 112}};
    int n = first;
    for (const auto& corner : corners)
        c->AddTochka(QString::number(n++), corner[0] + shift, corner[1], true, QStringLiteral("-"), QStringLiteral("-"),
                     0.1);
    c->KalkMaxMin(true);
    c->Kvartal = QStringLiteral("50:12:0101010");
    c->Assignation_Code = QStringLiteral("204001000000");
    c->Method = QStringLiteral("-");
    c->Cad_Number_Prev = QStringLiteral("-");
    c->Wall = tavXSD::dicts().dicWall(1, 0);
    c->YearTP = QStringLiteral("2015");
    c->floors = QStringLiteral("2");
    c->Area = 100;
    tavLevel floor;
    floor.strType = QStringLiteral("01");
    floor.strNumber = QStringLiteral("1");
    floor.strPlans = image(name + QStringLiteral("-plan.jpg")) + QStringLiteral("\t1:100");
    c->SubLevels = floor.Save();
    c->DiagramTP = image(name + QStringLiteral("-dia.pdf"));
    c->SchemeGeodesicTP = image(name + QStringLiteral("-geo.pdf"));
    return Add(c);
}

Pol MapPlanContour(qint32 kind) {
    auto c = std::make_shared<tavPolygon>();
    c->Name = S("Зона");
    c->TipPod = kind;
    c->ToDoc = true;
    c->Geopoint_Opred = S("Геодезический метод");
    const double corners[4][2] = {{1000, 2000}, {1200, 2000}, {1200, 2300}, {1000, 2300}};
    int n = 0;
    for (const auto& corner : corners)
        c->AddTochka(QString::number(++n), corner[0], corner[1], true, QStringLiteral("-"), QStringLiteral("-"), 0.1);
    c->KalkMaxMin(true);
    c->Cadastral_District = QStringLiteral("50:08");
    c->CodeZone = QStringLiteral("218020010001");
    c->NameZone = S("Охранная зона");
    c->NumberZone = QStringLiteral("1");
    c->ContentRestrictions = S("Запрещено строительство");
    c->AccountNumber = QStringLiteral("50.08.2.17");
    c->SubjectsBoundary = S("77 Москва\rМосква\r");
    return Add(c);
}

tavClient MapPlanDeclarant(quint8 type) {
    tavClient d;
    d.ClientType = type;
    d.Name = S("Администрация Истринского района");
    d.INN = QStringLiteral("5017000000");
    d.Code_OGRN = QStringLiteral("1025001000000");
    d.RegDate = QDate(2002, 11, 5);
    d.Governance_Code = QStringLiteral("007001000000");
    d.Surname = S("Сидоров");
    d.First = S("Семён");
    d.Appointment = S("Глава");
    d.SNILS = QStringLiteral("123-456-789 01");
    auto passport = std::make_shared<tavDocument>();
    passport->strCode = QStringLiteral("008001001000");
    passport->strSeries = QStringLiteral("4500");
    passport->strNumber = QStringLiteral("123456");
    passport->Date1 = QDate(2010, 5, 5);
    passport->strIssueOrgan = S("ОВД");
    d.Document = passport;
    return d;
}

tavFlat PremisesRecord(const ImageMaker& image) {
    tavFlat flat;
    flat.strAssignation_Code_Flat = QStringLiteral("205001000000");
    flat.dblAreaFlat = 12.5;
    tavLevel level;
    level.strType = QStringLiteral("01");
    level.strNumber = QStringLiteral("1");
    level.strPlans = image(QStringLiteral("flat-plan.jpg")) + QStringLiteral("\t1:100");
    level.strNumberOnPlan = QStringLiteral("1");
    flat.strLevelsFlat = level.Save();
    flat.strKvartal = QStringLiteral("50:12:0101010");
    flat.strKNflatOKS = QStringLiteral("50:12:0101010:10");
    flat.AddressObj = Address("г. Москва, ул. Тверская, д. 1");
    return flat;
}

QString SchemeApproval(const ImageMaker& image) {
    tavSchemaParcels scheme;
    scheme.strName = S("Постановление");
    scheme.strNumber = QStringLiteral("1");
    scheme.strDate = QDate(2024, 1, 15);
    scheme.strIssueOrgans = S("Администрация");
    scheme.strParcelSchema_In_Block = image(QStringLiteral("scheme.pdf"));
    return scheme.Save();
}

// ---- Boundary plans and the scheme of parcel layout

namespace {

void BoundaryPlanProject(quint8 works, const ImageMaker& image) {
    Servis::ResetState();
    FillBoundaryPlanParticulars(image);
    Servis::Project& p = Servis::project();
    p.bytVidRabot = works;
    p.strSchemeGeodesicPlotting = image(QStringLiteral("geodesic.pdf"));
    p.strAgreementDocument = image(QStringLiteral("agreement.pdf"));
}

Pol Registered(const QString& number, double x0 = 1000) {
    const Pol parcel = Add(Box(number, 0, x0, 2000, 30, 40, true));
    parcel->AreaInGKN = 1200;
    return parcel;
}

}  // namespace

void BoundaryPlanDivision(const ImageMaker& image) {
    BoundaryPlanProject(1, image);
    for (int i = 1; i <= 2; ++i) {
        const Pol parcel = Add(Box(S("ЗУ%1").arg(i), 5, 1000 + 40.0 * i, 2000, 30, 40));
        parcel->prev = QStringLiteral("50:01:0010101:10");
        parcel->Providing = QStringLiteral("50:01:0010101:7");
    }
}

void BoundaryPlanRefinement(const ImageMaker& image) {
    BoundaryPlanProject(8, image);
    Registered(QStringLiteral("50:01:0010101:10"));
}

void BoundaryPlanParts(const ImageMaker& image) {
    BoundaryPlanProject(7, image);
    Registered(QStringLiteral("50:01:0010101:10"));
    const Pol part = Add(Box(S("чзу1"), 50, 1005, 2005, 10, 10, false, 5));
    part->EncumbranceType = QStringLiteral("022001000000");
}

void SchemeOfParcelLayout(const ImageMaker& image) {
    BoundaryPlanProject(9, image);
    Servis::startup().bytStatusXML = 10;
    Servis::settings().bytVersionSchemaKPT = 0;
    Servis::Project& p = Servis::project();
    p.strSchemaParcels = SchemeApproval(image);
    p.objLandUse->strIspolz = S("Для жилья");
    Add(Box(S("ЗУ1"), 5, 1000, 2000, 30, 40))->prev = QStringLiteral("50:01:0010101:10");
}

// ---- Technical plans

void TechnicalPlanBuilding(const ImageMaker& image) {
    TechnicalPlanParticulars(0, 0, image);
    TechnicalPlanObject(40, QStringLiteral("А"), 0, 1, image)->SchemeDispositionTP = image(QStringLiteral("А-dis.pdf"));
}

void TechnicalPlanComplex(const ImageMaker& image) {
    TechnicalPlanParticulars(5, 0, image);
    Servis::Project& p = Servis::project();
    p.strVidRabot = S("Постановка на учет единого недвижимого комплекса");
    p.strSchemeDispositionTP = image(QStringLiteral("complex-dis.pdf"));
    tavPolygon& complex = *p.PolENK;
    complex.Kvartal = QStringLiteral("50:12:0101010");
    complex.Method = QStringLiteral("-");
    complex.Cad_Number_Prev = QStringLiteral("-");
    complex.Assignation_Name = S("Производственный комплекс");
    complex.Documents = Document("558101010000", "Разрешение", QString());
    const Pol building = TechnicalPlanObject(40, QStringLiteral("А"), 0, 1, image);
    building->SchemeDispositionTP = image(QStringLiteral("А-dis.pdf"));
    building->Documents = complex.Documents;
    building->Assignation_Name = S("Склад");
}

void TechnicalPlanConstructionPart(const ImageMaker& image) {
    TechnicalPlanParticulars(1, 2, image);
    Servis::project().strVidRabot = S("Образование части сооружения");
    const Pol construction = TechnicalPlanObject(35, QStringLiteral("А"), 0, 1, image);
    construction->ChKN = QStringLiteral("50:12:0101010:11");
    construction->KeyParameters.clear();
    construction->KeyParameterAdd(QStringLiteral("05"), 100);
    const Pol part = TechnicalPlanObject(58, S("Часть"), 1, 5, image);
    part->TreeLevel = 1;
    part->Obozn2 = S("чп1");
    part->Harakteristika = S("Аренда");
    part->Key_Parameter_Type = QStringLiteral("05");
    part->Area = 8;
}

void TechnicalPlanPremises(const ImageMaker& image) {
    TechnicalPlanParticulars(4, 0, image);
    Servis::Project& p = Servis::project();
    p.strVidRabot = S("Постановка на учет помещения");
    p.strFlatsProject = PremisesRecord(image).Save();
}

// ---- Map-plans

void MapPlanSpecialZone(const ImageMaker& image) { MapPlanParticulars(0, image); }

void MapPlanAlone(const ImageMaker& image) {
    MapPlanParticulars(0, image);
    Servis::settings().bytZoneToGKN = 1;
}

void MapPlanSettlementBoundary(const ImageMaker& image) {
    MapPlanParticulars(3, image);
    Servis::project().strNameKP = S("Граница деревни Ивановка");
}

void MapPlanSubjectsBoundary(const ImageMaker& image) {
    MapPlanParticulars(5, image);
    Servis::Project& p = Servis::project();
    p.strNameKP = S("Граница между Москвой и Московской областью");
    ProjectContour(S("Зона"))->SubjectsBoundary = S("77 Москва\r50 Московская область");
    // A boundary of subjects is agreed by the engineer's entries: no placeholder stands for them.
    SubjectsAgreement();
}

void MapPlanEconomicZone(const ImageMaker& image) {
    MapPlanParticulars(2, image);
    Servis::project().strNameKP = S("Особая экономическая зона");
}

void NeighboursFromPlanOfTerritory() {
    Servis::Project& p = Servis::project();
    Pol first;
    for (const Pol& c : p.collPolygons)
        if (c && c->ToDoc && c->IsUch(false) && c->TipPod != 20) {
            first = c;
            break;
        }
    if (!first) return;
    // Its side from the last point to the first is the neighbour's side from its second point to
    // its third.
    const tavTochka& corner = *first->objTochki->Item(1);
    const double height = first->objTochki->Item(first->objTochki->Count())->Y - corner.Y;
    Add(Box(QStringLiteral("50:01:0010101:15"), 20, corner.X - 30, corner.Y, 30, height, true));
    for (const Pol& c : p.collPolygons) {
        if (!c || !c->ToDoc || !c->IsUch(false) || c->TipPod == 20) continue;
        const SmegSearch::Result found = SmegSearch::AutoFindSmeg(*c, p.collPolygons, c->SmegnikiClip, p.collSmegniki);
        c->SmegnikiClip = found.table;
        for (const auto& n : found.added) p.collSmegniki.Add(n);
    }
}

}  // namespace registry_testing
