// Every kind of registry document, written from a project with all its data and then again with
// one piece of that data taken away at a time: each file validates against its schema, or every
// error xmllint finds in it is named by a remark of the same run, so that the engineer reads why
// before he sends it. schema_error_remarks.tsv beside this test says which remark names which
// error.
//
// Each project is built once (a removal puts back what it took) and each schema is parsed once:
// xmllint checks all the files of a schema in one run. The inspection act and the map-plan of
// territory of complex works are not here: their schemas are not among those data/XSD holds.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "common/engineers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coord_system.h"
#include "model/records/address.h"
#include "model/records/document.h"
#include "model/records/client.h"
#include "model/records/coordination.h"
#include "model/documents/schema_parcels.h"
#include "common/settings_globals.h"
#include "model/records/ish_punkt.h"
#include "model/buildings/flat.h"
#include "model/land_use/land_use.h"
#include "model/buildings/level.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "registry/export/export_context.h"
#include "registry/export/export_run.h"
#include "settings/xsd_validation.h"
#include "support/complete_projects.h"
#include "support/skeleton.h"
#include "support/test_env.h"

namespace {

using registry_testing::ImageMaker;
using registry_testing::ProjectContour;
using Pol = std::shared_ptr<tavPolygon>;
using Restore = std::function<void()>;

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// Sets the field to value (its empty value by default); the answer puts back what it held.
template <class T, class V = T>
Restore Take(T& field, V value = V()) {
    T kept = field;
    field = std::move(value);
    return [&field, kept] { field = kept; };
}

Restore Both(Restore first, Restore second) {
    return [first, second] {
        second();
        first();
    };
}

// The field of every contour of the project for which pick answers true.
template <class T, class V = T>
Restore TakeOfContours(T tavPolygon::*field, const std::function<bool(const tavPolygon&)>& pick, V value = V()) {
    Restore all = [] {};
    for (const Pol& c : Servis::project().collPolygons)
        if (c && pick(*c)) all = Both(all, Take((*c).*field, value));
    return all;
}

// Takes the contours pick answers true for out of the project.
Restore TakeContours(const std::function<bool(const tavPolygon&)>& pick) {
    auto& contours = Servis::project().collPolygons;
    const auto kept = contours;
    for (qsizetype i = contours.Count(); i >= 1; --i)
        if (pick(*contours.Item(i))) contours.Remove(i);
    return [kept] { Servis::project().collPolygons = kept; };
}

// Each document line of the text with its images taken out.
QString WithoutImages(const QString& documents) {
    QStringList lines;
    for (const QString& line : documents.split(u'\r')) {
        tavDocument d;
        d.Import(line);
        d.strImage.clear();
        lines << d.Save();
    }
    return lines.join(u'\r');
}

// A copy of the file beside it, its name ending with the extension as well (".jpg").
QString CopyAs(const QString& path, const char* extension) {
    const QString copy = path + QString::fromLatin1(extension);
    if (!QFileInfo::exists(copy)) {
        EXPECT_TRUE(QFile::copy(path, copy)) << path.toStdString();
    }
    return copy;
}

// Each document line of the text with its images as copies of them of another extension.
QString WithImagesAs(const QString& documents, const char* extension) {
    QStringList lines;
    for (const QString& line : documents.split(u'\r')) {
        tavDocument d;
        d.Import(line);
        QStringList images;
        for (const QString& image : d.strImage.split(u'\r', Qt::SkipEmptyParts)) images << CopyAs(image, extension);
        d.strImage = images.join(u'\r');
        lines << d.Save();
    }
    return lines.join(u'\r');
}

bool Any(const tavPolygon&) { return true; }
bool IsPart(const tavPolygon& c) { return c.IsChast(true, true, true, true, true); }

// The coordinates of the second point of the first contour whose points have new coordinates only
// (when there is one): a point without coordinates.
Restore TakePointCoordinates() {
    for (const Pol& c : Servis::project().collPolygons) {
        if (!c || !c->objTochki || c->objTochki->Count() < 3) continue;
        const std::shared_ptr<tavTochka> point = c->objTochki->Item(2);
        if (point->IsOldKoord() || !point->IsNewKoord()) continue;
        return Both(Take(point->X), Take(point->Y));
    }
    return [] {};  // every point has old coordinates: its unit keeps them
}

Servis::Project& P() { return Servis::project(); }

// The date of works the export dialog hands the writers.
QDate& DateOfWorks() {
    static QDate date(2024, 3, 1);
    return date;
}

// The neighbours «Смежники» → «A» finds on a plan of territory loaded into the project: numbers
// without a kind of right or a holder.
Restore NeighboursFromPlanOfTerritory() {
    const auto contours = P().collPolygons;
    const auto neighbours = P().collSmegniki;
    QList<std::pair<Pol, QString>> tables;
    for (const Pol& c : contours) tables.append({c, c->SmegnikiClip});
    registry_testing::NeighboursFromPlanOfTerritory();
    return [contours, neighbours, tables] {
        P().collPolygons = contours;
        P().collSmegniki = neighbours;
        for (const auto& [contour, table] : tables) contour->SmegnikiClip = table;
    };
}

struct Removal {
    const char* label;
    std::function<Restore()> take;
};

// A cell of the engineer card in force (slot 0).
Restore EngineerField(Servis::KIArrays::Slots<QString> Servis::KIArrays::*field) {
    return Take((Servis::engineers().*field)[0]);
}

// The engineer card in force emptied whole.
Restore EngineerCardEmptied() {
    QStringList empty(Servis::kKIFields);
    empty[10] = QStringLiteral("0");
    const QStringList kept = Servis::engineers().Row(0);
    Servis::engineers().SetRow(0, empty);
    return [kept] { Servis::engineers().SetRow(0, kept); };
}

// A record of a list kept in a project text, read, edited and put back whole (the first line of
// the list; nothing when the list is empty).
template <class Record>
Restore EditFirstRecord(QString& text, const std::function<void(Record&)>& edit) {
    if (text.isEmpty()) return [] {};
    QStringList lines = text.split(u'\r');
    Record record;
    record.Import(lines[0]);
    edit(record);
    lines[0] = record.Save();
    return Take(text, lines.join(u'\r'));
}

Restore EditCustomer(const std::function<void(tavClient&)>& edit) {
    return EditFirstRecord<tavClient>(P().strClients, edit);
}

// The customer as an organisation with what one carries, the edit then taking a piece away.
Restore EditOrganisationCustomer(const std::function<void(tavClient&)>& edit) {
    return EditCustomer([edit](tavClient& c) {
        c.ClientType = 1;
        c.Name = S("ООО «Ромашка»");
        c.INN = QStringLiteral("5017000000");
        c.Code_OGRN = QStringLiteral("1025001000000");
        c.Appointment = S("Директор");
        edit(c);
    });
}

// Each document of the project's list edited.
Restore EditDocuments(const std::function<void(tavDocument&)>& edit) {
    QStringList lines;
    for (const QString& line : P().strDocuments.split(u'\r')) {
        tavDocument d;
        d.Import(line);
        edit(d);
        lines << d.Save();
    }
    return Take(P().strDocuments, lines.join(u'\r'));
}

// The customer's record as the project may keep one that no longer reads (its kind not a number).
QString UnreadableCustomer() {
    return QStringLiteral("x\t") + P().strClients.section(u'\r', 0, 0).section(u'\t', 1);
}

// What every document has: the engineer, the customer, the documents.
QList<Removal> PersonRemovals() {
    using K = Servis::KIArrays;
    return {
        {"карточки кадастрового инженера", EngineerCardEmptied},
        {"фамилия кадастрового инженера", [] { return EngineerField(&K::strKIfam); }},
        {"имя кадастрового инженера", [] { return EngineerField(&K::strKIimya); }},
        {"номер аттестата", [] { return EngineerField(&K::strKIattestat); }},
        {"телефон кадастрового инженера", [] { return EngineerField(&K::strKItelefon); }},
        {"почтовый адрес кадастрового инженера", [] { return EngineerField(&K::strKIadresa); }},
        {"e-mail кадастрового инженера", [] { return EngineerField(&K::strKIemail); }},
        {"СНИЛС кадастрового инженера", [] { return EngineerField(&K::strKIsnils); }},
        {"номер в реестре СРО", [] { return EngineerField(&K::strKIreestr); }},
        {"наименование СРО", [] { return EngineerField(&K::strKIsro); }},
        {"заказчик", [] { return Take(Servis::project().strClients); }},
        {"читаемой записи заказчика", [] { return Take(P().strClients, UnreadableCustomer()); }},
        // The other customer is written: the document passes, the remark stays a note.
        {"читаемой записи второго заказчика",
         [] { return Take(P().strClients, P().strClients + u'\r' + UnreadableCustomer()); }},
        {"фамилия заказчика", [] { return EditCustomer([](tavClient& c) { c.Surname.clear(); }); }},
        {"имя заказчика", [] { return EditCustomer([](tavClient& c) { c.First.clear(); }); }},
        {"СНИЛС и документа заказчика",
         [] { return EditCustomer([](tavClient& c) { c.SNILS.clear(); c.Document = std::make_shared<tavDocument>(); }); }},
        {"ИНН заказчика-организации", [] { return EditOrganisationCustomer([](tavClient& c) { c.INN.clear(); }); }},
        {"ОГРН заказчика-организации", [] { return EditOrganisationCustomer([](tavClient& c) { c.Code_OGRN.clear(); }); }},
        {"наименования заказчика-организации",
         [] { return EditOrganisationCustomer([](tavClient& c) { c.Name.clear(); }); }},
        {"должности представителя заказчика-организации",
         [] { return EditOrganisationCustomer([](tavClient& c) { c.Appointment.clear(); }); }},
        {"фамилии представителя заказчика-организации",
         [] { return EditOrganisationCustomer([](tavClient& c) { c.Surname.clear(); }); }},
        // Read only by the map-plans, which require it.
        {"дата приёмки работ", [] { return Take(P().dateAcceptance); }},
        {"номер договора", [] { return Take(P().strNomerDogovor); }},
        {"дата договора", [] { return Take(P().dateDogovor); }},
        {"кода документов", [] { return EditDocuments([](tavDocument& d) { d.strCode.clear(); }); }},
        {"кода документов по классификатору (десять цифр)",
         [] { return EditDocuments([](tavDocument& d) { d.strCode = QStringLiteral("5581010100"); }); }},
        {"номера документов", [] { return EditDocuments([](tavDocument& d) { d.strNumber.clear(); }); }},
        {"даты документов", [] { return EditDocuments([](tavDocument& d) { d.Date1 = QDate(); }); }},
        {"организации, выдавшей документы", [] { return EditDocuments([](tavDocument& d) { d.strIssueOrgan.clear(); }); }},
        {"файла образа документа",
         [] {
             return EditDocuments([](tavDocument& d) {
                 if (!d.strImage.isEmpty()) d.strImage = QStringLiteral("/nonexistent/scan.pdf");
             });
         }},
        {"образов документов в PDF",
         [] { return Take(Servis::project().strDocuments, WithImagesAs(Servis::project().strDocuments, ".jpg")); }},
        // The newest plans take a ZIP file too, the map-plans do not.
        {"образов документов в PDF (в ZIP)",
         [] { return Take(Servis::project().strDocuments, WithImagesAs(Servis::project().strDocuments, ".zip")); }},
        {"исходные документы", [] { return Take(Servis::project().strDocuments); }},
        {"образы исходных документов",
         [] { return Take(Servis::project().strDocuments, WithoutImages(Servis::project().strDocuments)); }},
    };
}

// What a document with a survey has: the coordinate system, the geodetic base and instruments.
QList<Removal> SurveyRemovals() {
    return {
        {"система координат проекта", [] { return Take(Servis::project().strCoordSystemProject); }},
        {"зона системы координат", [] { return Take(Servis::project().bytCoordZoneProject); }},
        {"регион системы координат",
         [] { return Take(Servis::collCoordSystems()->Item(1)->Region); }},
        {"метод определения координат", [] { return TakeOfContours(&tavPolygon::Geopoint_Opred, Any); }},
        {"исходные пункты", [] { return Take(Servis::project().objIshPunkty); }},
        {"средства измерений", [] { return Take(Servis::settings().strKIpribors); }},
        // The instrument of the template shipped with the program: the document validates, the
        // remarks name its blanks and its lapsed approval.
        {"сведений о средстве измерений (шаблон программы)",
         [] {
             return Take(Servis::settings().strKIpribors,
                         S("SOKKIA SET630RK\t№ в государственном реестре средств измерений 39435-08\tСвидетельство о "
                           "поверке № ___, выдано ___.___.______г., действительно до ___.___.____г.\tю\tот 30.12.2008г. "
                           "действительно до 01.01.2014г."));
         }},
        // States of the signs left empty or not in the classifier: no code is stated for them.
        {"состояний знаков исходного пункта",
         [] {
             auto points = std::make_shared<tavIshPunkty>();
             points->LoadFromOldFormat(S("Пункт 1\tГГС\t3 класс\t1234,5\t2000\t\tРазрушен\t"));
             return Take(Servis::project().objIshPunkty, points);
         }},
        {"адрес проекта", [] { return Take(Servis::project().objAddress); }},
        {"код КЛАДР адреса проекта",
         []() -> Restore {
             if (!Servis::project().objAddress) return [] {};
             return Take(Servis::project().objAddress->Code_KLADR);
         }},
    };
}

// A further document of the appendix alone, or of the input data alone, its image the drawing's
// file as a copy of the extension.
QString FurtherDocument(bool appendix, const char* extension) {
    tavDocument d;
    d.strCode = QStringLiteral("558101010000");
    d.strName = S("Справка");
    d.strNumber = QStringLiteral("2");
    d.Date1 = QDate(2024, 1, 20);
    d.strIssueOrgan = S("Администрация");
    d.strImage = CopyAs(P().strDiagramParcelsSubParcels, extension);
    d.strListov = appendix ? QStringLiteral("1") : QString();
    d.blnToIsh = !appendix;
    return d.Save();
}

QList<Removal> BoundaryPlanRemovals() {
    return {
        {"вид работ", [] { return Take(P().strVidRabot); }},
        {"дата работ", [] { return Take(DateOfWorks()); }},
        {"вида права смежников из плана территории", NeighboursFromPlanOfTerritory},
        {"цель работ", [] { return Take(P().strPurpose); }},
        {"заключение", [] { return Take(P().strPZ); }},
        {"чертеж", [] { return Take(P().strDiagramParcelsSubParcels); }},
        {"чертежа в PDF",
         [] { return Take(P().strDiagramParcelsSubParcels, CopyAs(P().strDiagramParcelsSubParcels, ".jpg")); }},
        {"схема расположения", [] { return Take(P().strSchemeDispositionParcels); }},
        {"акт согласования", [] { return Take(P().strAgreementDocument); }},
        {"схема геодезических построений", [] { return Take(P().strSchemeGeodesicPlotting); }},
        {"вид разрешенного использования", [] { return Take(P().objLandUse->strAllowedUse); }},
        {"кадастровый квартал", [] { return TakeOfContours(&tavPolygon::Kvartal, Any); }},
        // Of a refined parcel, whose section the newest schema gives it.
        {"площадь по сведениям ЕГРН", [] { return TakeOfContours(&tavPolygon::AreaInGKN, Any); }},
        {"участки", [] { return TakeContours(Any); }},
        {"координаты точки", TakePointCoordinates},
        {"документа приложения в PDF",
         [] { return Take(P().strDocuments, P().strDocuments + u'\r' + FurtherDocument(true, ".jpg")); }},
        {"документа исходных данных в PDF",
         [] { return Take(P().strDocuments, P().strDocuments + u'\r' + FurtherDocument(false, ".jpg")); }},
        {"абриса узловых точек в PDF",
         [] {
             return Take(P().strNodalPointSchemes,
                         CopyAs(P().strDiagramParcelsSubParcels, ".jpg") + QStringLiteral("\t1-4"));
         }},
        {"учетный номер проекта межевания по формату", [] { return Take(P().strProjectAccountNumber, S("ПМТ-12")); }},
    };
}

// The floor of the building "А", edited.
Restore EditBuildingFloor(const std::function<void(tavLevel&)>& edit) {
    const Pol building = ProjectContour(QStringLiteral("А"));
    tavLevel floor;
    floor.Import(building->SubLevels);
    edit(floor);
    return Take(building->SubLevels, floor.Save());
}

// The level's plan image with the scale text.
QString PlanWithScale(const tavLevel& level, const char* scale) {
    return level.strPlans.section(u'\t', 0, 0) + u'\t' + S(scale);
}

QList<Removal> TechnicalPlanRemovals() {
    const auto building = [](const tavPolygon& c) { return c.IsOKS(true, true, true, true); };
    return {
        {"вид работ", [] { return Take(P().strVidRabot); }},
        {"дата работ", [] { return Take(DateOfWorks()); }},
        {"заключение", [] { return Take(P().strPZ); }},
        {"кадастровый квартал", [=] { return TakeOfContours(&tavPolygon::Kvartal, building); }},
        {"назначение (пустой код)", [=] { return TakeOfContours(&tavPolygon::Assignation_Code, building); }},
        {"способ образования (пустой код)", [=] { return TakeOfContours(&tavPolygon::Method, building); }},
        {"материал стен", [=] { return TakeOfContours(&tavPolygon::Wall, building); }},
        {"год постройки", [=] { return TakeOfContours(&tavPolygon::YearTP, building); }},
        {"этажность", [=] { return TakeOfContours(&tavPolygon::floors, building); }},
        {"площадь", [=] { return TakeOfContours(&tavPolygon::Area, building); }},
        {"поэтажные планы", [=] { return TakeOfContours(&tavPolygon::SubLevels, building); }},
        {"образа поэтажного плана", [] { return EditBuildingFloor([](tavLevel& l) { l.strPlans = S("\t1:100"); }); }},
        {"масштаба поэтажного плана", [] { return EditBuildingFloor([](tavLevel& l) { l.strPlans = PlanWithScale(l, "1-100"); }); }},
        {"чертеж", [=] { return TakeOfContours(&tavPolygon::DiagramTP, building); }},
        {"схема геодезических построений", [=] { return TakeOfContours(&tavPolygon::SchemeGeodesicTP, building); }},
        {"схема расположения", [=] { return TakeOfContours(&tavPolygon::SchemeDispositionTP, building); }},
        {"формула СКП", [=] { return TakeOfContours(&tavPolygon::FormulaTP, building); }},
        {"контуры объекта", [=] { return TakeContours(building); }},
        // JPG documents go into the package without a reference: no empty appendix.
        {"документы приложения в PDF",
         [] { return Take(Servis::project().strDocuments, WithImagesAs(Servis::project().strDocuments, ".jpg")); }},
        // The project of a boundary plan exported as a technical plan: parcels, no building.
        {"контуры участков вместо здания", [=] { return TakeOfContours(&tavPolygon::TipPod, building, qint32(5)); }},
    };
}

QList<Removal> ComplexRemovals() {
    return {
        {"назначение ЕНК", [] { return Take(P().PolENK->Assignation_Name); }},
        {"кадастровый квартал ЕНК", [] { return Take(P().PolENK->Kvartal); }},
        {"схема расположения ЕНК", [] { return Take(P().strSchemeDispositionTP); }},
        {"документы ЕНК", [] { return Take(P().PolENK->Documents); }},
        // An existing object of the complex without a valid number.
        {"номер существующего объекта ЕНК",
         [] {
             const Pol building = ProjectContour(QStringLiteral("А"));
             return Both(Take(building->TipPod, qint32(35)), Take(building->ChKN, QStringLiteral("50:12:01")));
         }},
    };
}

// The premises record of the project, edited and put back whole.
Restore EditFlat(const std::function<void(tavFlat&)>& edit) {
    QString& text = Servis::project().strFlatsProject;
    tavFlat flat;
    flat.Import(text);
    edit(flat);
    return Take(text, flat.Save());
}

// The premises record's level, edited.
Restore EditFlatLevel(const std::function<void(tavLevel&)>& edit) {
    return EditFlat([edit](tavFlat& f) {
        tavLevel level;
        level.Import(f.strLevelsFlat);
        edit(level);
        f.strLevelsFlat = level.Save();
    });
}

QList<Removal> PremisesRemovals() {
    return {
        {"вид работ", [] { return Take(P().strVidRabot); }},
        {"помещения", [] { return Take(P().strFlatsProject); }},
        {"назначение помещения", [] { return EditFlat([](tavFlat& f) { f.strAssignation_Code_Flat.clear(); }); }},
        {"площадь помещения", [] { return EditFlat([](tavFlat& f) { f.dblAreaFlat = 0; }); }},
        {"этажи помещения", [] { return EditFlat([](tavFlat& f) { f.strLevelsFlat.clear(); }); }},
        {"номера помещения на плане", [] { return EditFlatLevel([](tavLevel& l) { l.strNumberOnPlan.clear(); }); }},
        {"плана этажа помещения", [] { return EditFlatLevel([](tavLevel& l) { l.strPlans.clear(); }); }},
        {"образа плана этажа помещения", [] { return EditFlatLevel([](tavLevel& l) { l.strPlans = S("\t1:100"); }); }},
        // A second entry without its image beside the plan: the document passes.
        {"образа второго плана этажа помещения",
         [] { return EditFlatLevel([](tavLevel& l) { l.strPlans += S("\r\t1:100"); }); }},
        {"масштаба плана этажа помещения", [] { return EditFlatLevel([](tavLevel& l) { l.strPlans = PlanWithScale(l, "1-100"); }); }},
        // Past what the program reads as a number, yet digits the schema takes.
        {"масштаба плана этажа помещения (11 цифр)",
         [] { return EditFlatLevel([](tavLevel& l) { l.strPlans = PlanWithScale(l, "1:99999999999"); }); }},
        {"квартал помещения", [] { return EditFlat([](tavFlat& f) { f.strKvartal.clear(); }); }},
        {"номер здания помещения", [] { return EditFlat([](tavFlat& f) { f.strKNflatOKS.clear(); }); }},
        {"адрес помещения", [] { return EditFlat([](tavFlat& f) { f.AddressObj = std::make_shared<tavAddress>(); }); }},
        {"способ образования помещения (пусто)", [] { return EditFlat([](tavFlat& f) { f.strMethodFlat.clear(); }); }},
    };
}

// The record of the document that approved the map-plan, issued by organ.
QString MapPlanApproval(const QString& organ) {
    tavDocument approval;
    approval.strCode = QStringLiteral("558101010000");
    approval.strName = S("Постановление");
    approval.strNumber = QStringLiteral("12");
    approval.Date1 = QDate(2024, 1, 10);
    approval.strIssueOrgan = organ;
    return approval.Save();
}

QList<Removal> MapPlanRemovals() {
    const auto zone = [] { return ProjectContour(S("Зона")); };
    return {
        {"наименование объекта", [] { return Take(P().strNameKP); }},
        {"номер зоны", [=] { return Take(zone()->NumberZone); }},
        {"вид зоны по документу", [=] { return Take(zone()->NameZone); }},
        {"содержание ограничений", [=] { return Take(zone()->ContentRestrictions); }},
        {"кадастровый район", [=] { return Take(zone()->Cadastral_District); }},
        {"номера участков экономической зоны", [=] { return Take(zone()->EconomicCadastrals); }},
        {"заявитель", [] { return Take(P().strDeclarant); }},
        {"план границ объекта", [] { return Take(P().strDiagramParcelsSubParcels); }},
        {"ИНН кадастрового инженера", [] { return EngineerField(&Servis::KIArrays::strKIINN); }},
        // The map-plan's approval entered without its issuing body, and with a "-" for it.
        {"органа, утвердившего карту-план", [] { return Take(P().strDocumentMapPlan, MapPlanApproval(QString())); }},
        {"органа, утвердившего карту-план (прочерк)", [] { return Take(P().strDocumentMapPlan, MapPlanApproval(S("-"))); }},
        {"площадь", [] { return Take(P().dblAreaKP); }},
        {"погрешность площади", [] { return Take(P().dblDopuskKP); }},
        {"адрес проекта", [] { return Take(P().objAddress); }},
        {"система координат проекта", [] { return Take(P().strCoordSystemProject); }},
        {"контур", [] { return TakeContours(Any); }},
    };
}

Restore EditDeclarant(const std::function<void(tavClient&)>& edit) {
    tavClient declarant;
    declarant.Import(P().strDeclarant);
    edit(declarant);
    return Take(P().strDeclarant, declarant.Save());
}

// The declarant of a map-plan and its representative.
QList<Removal> DeclarantRemovals() {
    return {
        {"наименования заявителя", [] { return EditDeclarant([](tavClient& c) { c.Name.clear(); }); }},
        {"ИНН заявителя", [] { return EditDeclarant([](tavClient& c) { c.INN.clear(); }); }},
        {"ОГРН заявителя", [] { return EditDeclarant([](tavClient& c) { c.Code_OGRN.clear(); }); }},
        // A public authority gives its code in place of the organisation's numbers.
        {"ИНН и ОГРН заявителя (орган власти)", [] { return EditDeclarant([](tavClient& c) { c.ClientType = 2; }); }},
        {"кода органа власти заявителя",
         [] {
             return EditDeclarant([](tavClient& c) {
                 c.ClientType = 2;
                 c.Governance_Code.clear();
             });
         }},
        {"кода органа власти заявителя по классификатору",
         [] {
             return EditDeclarant([](tavClient& c) {
                 c.ClientType = 2;
                 c.Governance_Code = QStringLiteral("007009000000");
             });
         }},
        {"должности представителя заявителя", [] { return EditDeclarant([](tavClient& c) { c.Appointment.clear(); }); }},
        {"фамилии представителя заявителя", [] { return EditDeclarant([](tavClient& c) { c.Surname.clear(); }); }},
        {"СНИЛС представителя заявителя (три цифры)",
         [] { return EditDeclarant([](tavClient& c) { c.SNILS = QStringLiteral("123"); }); }},
        {"документа представителя заявителя",
         [] { return EditDeclarant([](tavClient& c) { c.Document = std::make_shared<tavDocument>(); }); }},
        {"удостоверения личности представителя заявителя (устав)",
         [] { return EditDeclarant([](tavClient& c) { c.Document->strCode = QStringLiteral("008002004000"); }); }},
    };
}

// The agreement of a boundary between subjects, given by an official or by a letter.
QList<Removal> AgreementRemovals() {
    const auto agreement = [](const std::function<void(tavCoordination&)>& edit) {
        return EditFirstRecord<tavCoordination>(P().strCoordinations, edit);
    };
    return {
        {"должности согласовавшего", [=] { return agreement([](tavCoordination& c) { c.strAppointment.clear(); }); }},
        {"фамилии согласовавшего", [=] { return agreement([](tavCoordination& c) { c.strFamilyName.clear(); }); }},
        {"имени согласовавшего", [=] { return agreement([](tavCoordination& c) { c.strFirstName.clear(); }); }},
        {"реквизитов письма о согласовании", [=] { return agreement([](tavCoordination& c) { c.bytCoordination = 1; }); }},
    };
}

// The approval of a scheme of parcel layout, its graphic part and the land category.
QList<Removal> SchemeRemovals() {
    const auto approval = [](const std::function<void(tavSchemaParcels&)>& edit) {
        tavSchemaParcels scheme;
        scheme.Import(P().strSchemaParcels);
        edit(scheme);
        return Take(P().strSchemaParcels, scheme.Save());
    };
    return {
        {"даты документа об утверждении", [=] { return approval([](tavSchemaParcels& s) { s.strDate = QDate(); }); }},
        {"образа графической части",
         [=] { return approval([](tavSchemaParcels& s) { s.strParcelSchema_In_Block.clear(); }); }},
        {"файла образа графической части",
         [=] {
             return approval([](tavSchemaParcels& s) { s.strParcelSchema_In_Block = QStringLiteral("/nonexistent/s.pdf"); });
         }},
        {"образа графической части в PDF",
         [=] {
             return approval(
                 [](tavSchemaParcels& s) { s.strParcelSchema_In_Block = CopyAs(s.strParcelSchema_In_Block, ".jpg"); });
         }},
        // The category the parcel is in has no code in the settings' table.
        {"кода категории земель контура",
         [] { return Take(Servis::settings().arrKatZemli(ProjectContour(S("ЗУ1"))->ZemliValue(), 4)); }},
    };
}

struct DocumentKind {
    const char* label;
    void (*build)(const ImageMaker&);
    QList<QList<Removal>> removals;
};

// One file written, with what judges it.
struct Written {
    QString label;   // the document kind and the removal
    QString file;
    QString schema;  // relative to the XSD folder
    QString remarks;
    QString completeRemarks;  // those of the same document written from the project with all its data
    bool complete = false;    // this is that document
};

// One row of the rule table: an error (a pattern over xmllint's message with the namespaces taken
// out) and the remark that names it.
struct Rule {
    QRegularExpression error;
    QString remark;
};

QList<Rule> ReadRules() {
    QList<Rule> rules;
    QFile file(testing_support::SourceDir() + QStringLiteral("/tests/registry/schema_error_remarks.tsv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
        const QStringList cells = line.split(u'\t');
        EXPECT_EQ(cells.size(), 2) << line.toStdString();
        if (cells.size() != 2) continue;
        Rule rule{QRegularExpression(cells[0]), cells[1]};
        EXPECT_TRUE(rule.error.isValid()) << cells[0].toStdString();
        // A rule names the element xmllint names (the message's start), not words found anywhere
        // in the message.
        static const QRegularExpression namesTheElement(QStringLiteral("^\\^Element '[^']+'"));
        EXPECT_TRUE(namesTheElement.match(cells[0]).hasMatch()) << "the rule names no element: " << cells[0].toStdString();
        EXPECT_FALSE(cells[1].trimmed().isEmpty()) << cells[0].toStdString();
        rules << rule;
    }
    return rules;
}

// xmllint over the files of one schema: each file's errors, the namespaces taken out.
QMap<QString, QStringList> XmllintErrors(const QString& schema, const QStringList& files) {
    QProcess p;
    p.start(QStringLiteral("xmllint"), QStringList{QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                                   QStringLiteral("--schema"),
                                                   testing_support::RegistryXsdDir() + u'/' + schema} +
                                           files);
    EXPECT_TRUE(p.waitForFinished(300000));
    const QString output = QString::fromUtf8(p.readAllStandardError());
    static const QRegularExpression namespaces(QStringLiteral("\\{[^}]*\\}"));
    QMap<QString, QStringList> errors;
    for (const QString& line : output.split(u'\n')) {
        for (const QString& file : files) {
            if (!line.startsWith(file + u':')) continue;
            QString message = line.mid(line.indexOf(QStringLiteral(" : "), file.size()) + 3);
            if (!line.contains(QStringLiteral(" : "))) message = line.mid(file.size() + 1);
            errors[file] << message.remove(namespaces).trimmed();
            break;
        }
    }
    for (const QString& file : files) {
        const bool fails = output.contains(file + QStringLiteral(" fails to validate"));
        // A schema that does not compile judges no file: that is no verdict.
        EXPECT_TRUE(fails || output.contains(file + QStringLiteral(" validates"))) << schema.toStdString() << ": "
                                                                                   << output.left(2000).toStdString();
        if (fails && errors.value(file).isEmpty()) errors[file] << QStringLiteral("fails to validate: ") + output;
    }
    return errors;
}

// The remark lines of a run that the run of the complete project did not have.
QStringList NewRemarks(const Written& w) {
    const QStringList before = w.completeRemarks.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QStringList lines;
    for (const QString& line : w.remarks.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (!before.contains(line)) lines << line;
    return lines;
}

class EveryDocument : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home_.linked()); }
    void TearDown() override {
        Servis::ResetState();
        QStringList empty(Servis::kKIFields);
        empty[10] = QStringLiteral("0");
        Servis::engineers().SetRow(0, empty);
        Servis::collCoordSystems()->Clear();
    }

    QString Image(const QString& name) {
        const QString path = dir_.filePath(QStringLiteral("images/") + name);
        QDir().mkpath(dir_.filePath(QStringLiteral("images")));
        testing_support::WriteBytes(path, name.endsWith(QStringLiteral(".jpg")) ? QByteArray("\xFF\xD8\xFF\xE0 image")
                                                                                : QByteArray("%PDF-1.4 image"));
        return path;
    }

    // Writes the project's document into a folder of its own and keeps its files.
    void Export(const QString& label, bool complete = false) {
        ExportContext context;
        context.strGUID = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        context.strGUID2 = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8");
        context.txtDateRabot = DateOfWorks();
        context.StartExport();
        const ExportName name = OutputName(context);
        ASSERT_NE(name.root, ExportRoot::None) << label.toStdString();
        const QString folder = dir_.filePath(QStringLiteral("out/%1").arg(++runs_));
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/App")));
        context.strDirXMLfull = folder;
        const QString path = folder + u'/' + name.stem + QStringLiteral(".xml");
        bool saved = false;
        try {
            saved = WriteRoot(context, name.root, path);
        } catch (const std::exception& e) {
            ADD_FAILURE() << label.toStdString() << ": " << e.what();
            return;
        }
        const bool scheme = context.IsSchemaParcels();
        QStringList files;
        if (saved && QFileInfo::exists(path)) files << path;
        const QString inner = InnerMapPlanPath(context);
        if (name.root == ExportRoot::MapPlan && !context.IsMapPlanOnly() && QFileInfo::exists(inner)) files << inner;
        if (files.isEmpty()) {
            // Nothing written: the remarks must say why.
            EXPECT_FALSE(context.strZamech.isEmpty()) << label.toStdString() << ": no file and no remark";
            return;
        }
        if (complete) completeRemarks_ = context.strZamech;
        for (const QString& file : files)
            written_ << Written{label, file, tavXSD::WrittenDocumentSchema(file, scheme), context.strZamech,
                                completeRemarks_, complete};
    }

    void Run(const QList<DocumentKind>& kinds) {
        for (const DocumentKind& kind : kinds) {
            kind.build([this](const QString& name) { return Image(name); });
            Export(QString::fromUtf8(kind.label) + QStringLiteral(": все данные"), true);
            for (const QList<Removal>& group : kind.removals)
                for (const Removal& removal : group) {
                    const Restore restore = removal.take();
                    Export(QString::fromUtf8(kind.label) + QStringLiteral(": без ") +
                           QString::fromUtf8(removal.label));
                    restore();
                }
        }
        Judge();
    }

    void Judge() {
        QMap<QString, QStringList> bySchema;
        for (const Written& w : written_) {
            EXPECT_FALSE(w.schema.isEmpty()) << w.label.toStdString();
            bySchema[w.schema] << w.file;
        }
        QMap<QString, QStringList> errors;
        for (auto it = bySchema.cbegin(); it != bySchema.cend(); ++it) {
            const QMap<QString, QStringList> found = XmllintErrors(it.key(), it.value());
            for (auto e = found.cbegin(); e != found.cend(); ++e) errors[e.key()] = e.value();
        }
        const QList<Rule> rules = ReadRules();
        // A run fails when any file it wrote (the outer or the inner document of a package) fails.
        QSet<QString> failingRuns;
        for (const Written& w : written_)
            if (!errors.value(w.file).isEmpty()) failingRuns.insert(w.label);
        for (const Written& w : written_) {
            const QStringList& fileErrors = errors.value(w.file);
            if (w.complete) {
                EXPECT_FALSE(w.remarks.contains(ExportContext::SchemaFailureSentence())) << w.label.toStdString();
                EXPECT_TRUE(fileErrors.isEmpty())
                    << w.label.toStdString() << ": " << fileErrors.join(u'\n').toStdString();
                continue;
            }
            QStringList unnamed;
            for (const QString& error : fileErrors) {
                bool matched = false;
                bool named = false;
                for (const Rule& rule : rules) {
                    if (!rule.error.match(error).hasMatch()) continue;
                    matched = true;
                    if (w.remarks.contains(rule.remark)) named = true;
                }
                if (!named) unnamed << (matched ? QStringLiteral("(its rule's remark missing) ") : QString()) + error;
            }
            const QString indent = QStringLiteral("\n    ");
            // The remarks say the document will not pass its check exactly when it does not:
            // every cause of a failure says so, and no remark says it of a document that passes.
            const bool fails = failingRuns.contains(w.label);
            const bool says = w.remarks.contains(ExportContext::SchemaFailureSentence() + QStringLiteral("\r\n"));
            EXPECT_EQ(says, fails) << w.label.toStdString() << (fails ? ": fails its schema, and no remark says so"
                                                                      : ": passes its schema, and a remark says it will not")
                                   << "\n  its remarks beyond those of the document with all data:"
                                   << (indent + NewRemarks(w).join(indent)).toStdString();
            EXPECT_TRUE(unnamed.isEmpty())
                << w.label.toStdString() << " (" << QFileInfo(w.file).fileName().toStdString()
                << ")\n  errors no remark names:" << (indent + unnamed.join(indent)).toStdString()
                << "\n  its remarks beyond those of the document with all data:"
                << (indent + NewRemarks(w).join(indent)).toStdString();
        }
    }

    registry_testing::RegistryXsdHome home_;
    QTemporaryDir dir_;
    QList<Written> written_;
    QString completeRemarks_;
    int runs_ = 0;
};

}  // namespace

TEST_F(EveryDocument, BoundaryPlansAndTheSchemeOfParcelLayout) {
    Run({
        {"межевой план (раздел)", registry_testing::BoundaryPlanDivision,
         {PersonRemovals(), SurveyRemovals(), BoundaryPlanRemovals()}},
        {"межевой план (уточнение)", registry_testing::BoundaryPlanRefinement, {BoundaryPlanRemovals()}},
        {"межевой план (части)", registry_testing::BoundaryPlanParts,
         {BoundaryPlanRemovals(),
          // Works 11 write formed and refined parts in the same section: none of either.
          {{"участки (уточнение частей)", [] { return Both(Take(P().bytVidRabot, quint8(11)), TakeContours(Any)); }},
           // A part the section does not write is no part of it: the one part switched off.
           {"частей (часть выключена)", [] { return TakeOfContours(&tavPolygon::ToDoc, IsPart, false); }}}}},
        {"схема расположения", registry_testing::SchemeOfParcelLayout,
         {PersonRemovals(), SchemeRemovals(), {{"координаты точки", TakePointCoordinates}}}},
    });
}

TEST_F(EveryDocument, TechnicalPlans) {
    Run({
        {"технический план здания", registry_testing::TechnicalPlanBuilding,
         {PersonRemovals(), SurveyRemovals(), TechnicalPlanRemovals()}},
        {"технический план ЕНК", registry_testing::TechnicalPlanComplex, {ComplexRemovals(), TechnicalPlanRemovals()}},
        {"технический план помещения", registry_testing::TechnicalPlanPremises, {PremisesRemovals()}},
        // Outside works 0 a new part still needs its main characteristic.
        {"технический план части сооружения", registry_testing::TechnicalPlanConstructionPart,
         {{{"характеристики части", [] { return Take(ProjectContour(S("Часть"))->Key_Parameter_Type); }}}}},
    });
}

TEST_F(EveryDocument, MapPlans) {
    Run({
        {"карта-план зоны", registry_testing::MapPlanSpecialZone,
         {PersonRemovals(), MapPlanRemovals(), DeclarantRemovals(),
          // Outside the MapPlan's list of zones (the package's outer document refuses it too).
          {{"кода зоны по справочнику", [] { return Take(ProjectContour(S("Зона"))->CodeZone); }}}}},
        {"карта-план зоны отдельно", registry_testing::MapPlanAlone, {MapPlanRemovals()}},
        {"карта-план границы", registry_testing::MapPlanSettlementBoundary, {MapPlanRemovals(), DeclarantRemovals()}},
        {"карта-план экономической зоны", registry_testing::MapPlanEconomicZone,
         {PersonRemovals(), MapPlanRemovals(),
          {{"кода зоны по справочнику", [] { return Take(ProjectContour(S("Зона"))->CodeZone); }},
           // The kind of a special-use zone, not of an economic one.
           {"кода экономической зоны по справочнику",
            [] { return Take(ProjectContour(S("Зона"))->CodeZone, QStringLiteral("218020010001")); }}}}},
        {"карта-план границы субъектов", registry_testing::MapPlanSubjectsBoundary,
         {MapPlanRemovals(),
          {// No row of the contour's subjects starts with a two-digit code: no neighbour to name.
           {"смежных субъектов с кодом", [] { return Take(ProjectContour(S("Зона"))->SubjectsBoundary, S("Москва\rОбласть")); }},
           {"согласований", [] { return Take(P().strCoordinations); }}},
          AgreementRemovals()}},
    });
}


// Each file of a package is signed where its writer signs it: an attached file as it is copied,
// the map-plan's documents as they are saved, both before the remarks; the root of any other
// document once the engineer kept it after them. A signature that fails is said in the remarks
// window before the package is kept: the one of the writing, or the one shown after the root's
// own signing, where the engineer may still drop the document.
TEST_F(EveryDocument, AFailedSignatureIsInTheRemarksTheWindowShows) {
    struct Case {
        const char* what;
        void (*build)(const ImageMaker&);
        const char* failing;  // the start of the name of the file whose signing fails
        const char* source;   // an attached file's source (in images/); nullptr for a written document
        bool second;          // the file has a signature already, to which a co-signature fails
        void (*spoil)();      // a gap in the project, for a remark before any signing failure
        int window;           // the showing of the remarks window that says so (1 the first)
        quint8 answer;        // the answer to that showing: 0 keep, 1 drop
    };
    const Case cases[] = {
        {"межевой план: приложенный файл", registry_testing::BoundaryPlanDivision, "diagram", "diagram.pdf", false,
         nullptr, 1, 0},
        {"межевой план: подпись к подписи", registry_testing::BoundaryPlanDivision, "diagram", "diagram.pdf", true,
         nullptr, 1, 0},
        {"карта-план: MapPlan", registry_testing::MapPlanSpecialZone, "MapPlan_", nullptr, false, nullptr, 1, 0},
        // Its first remarks say nothing of signing: the document is kept, then signed, and the
        // window comes again with what its signing met.
        {"технический план: сам документ", registry_testing::TechnicalPlanBuilding, "GKUOKS_", nullptr, false,
         [] { Servis::settings().strKIpribors.clear(); }, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.build([this](const QString& name) { return Image(name); });
        if (c.spoil) c.spoil();
        QStringList steps;
        QStringList shown;
        ExportContext::remarksWindow() = [&](quint8, const QString& text) {
            steps << QStringLiteral("remarks");
            shown << text;
            return shown.size() == c.window ? c.answer : quint8(0);
        };
        ExportContext context;
        context.strGUID = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        context.strGUID2 = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8");
        context.txtDateRabot = DateOfWorks();
        context.StartExport();
        context.blnSigningAsked = true;
        QString failed;  // the file given to the signer when it failed
        context.signer = [&](const QString& path, tavSignature::CertificateRef&, bool& nameMissing, const QString&,
                             const QString&, bool& second, bool, QString& error) {
            nameMissing = false;  // the engineer's name is in the certificate
            const QString name = QFileInfo(path).fileName();
            steps << QStringLiteral("sign ") + name;
            if (!name.startsWith(QString::fromUtf8(c.failing))) return true;
            failed = path;
            second = c.second;
            error = QStringLiteral("Неверный пароль");
            return false;
        };
        const ExportName name = OutputName(context);
        const QString folder = dir_.filePath(QStringLiteral("signed/%1").arg(++runs_));
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/App")));
        context.strDirXMLfull = folder;
        const bool kept = WriteRoot(context, name.root, folder + u'/' + name.stem + QStringLiteral(".xml"));
        ExportContext::remarksWindow() = nullptr;
        const QString trace = steps.join(u',');
        ASSERT_FALSE(failed.isEmpty()) << trace.toStdString();
        ASSERT_GE(shown.size(), c.window) << trace.toStdString();

        // The window named the file (an attached one by its source) and why; the engineer's answer
        // there decided whether the document was kept.
        const QString file = c.source ? dir_.filePath(QStringLiteral("images/") + S(c.source)) : failed;
        const QString remark = c.second ? S("Не удалось добавить подпись к файлу: \"") + file +
                                              S("\", из-за ошибки проверки существующей подписи: Неверный пароль")
                                        : S("Файл '") + file + S("' и следующие файлы не подписаны ЭЦП: Неверный пароль");
        EXPECT_TRUE(shown[c.window - 1].contains(remark + QStringLiteral("\r\n"))) << shown[c.window - 1].toStdString();
        EXPECT_EQ(kept, c.answer == 0);

        // Every attached file, and the map-plan's documents, are signed before the remarks are shown;
        // the root of another document after them, once kept.
        const qsizetype remarks = steps.indexOf(QStringLiteral("remarks"));
        const QString root = QStringLiteral("sign ") + name.stem + QStringLiteral(".xml");
        for (qsizetype i = 0; i < steps.size(); ++i) {
            if (!steps[i].startsWith(QStringLiteral("sign "))) continue;
            if (steps[i] == root && name.root != ExportRoot::MapPlan)
                EXPECT_GT(i, remarks) << trace.toStdString();
            else
                EXPECT_LT(i, remarks) << trace.toStdString();
        }
        // A new signature that fails stops the signing of the files after it; a co-signature does not.
        const qsizetype at = steps.indexOf(QStringLiteral("sign ") + QFileInfo(failed).fileName());
        const bool signedLater = steps.mid(at + 1).filter(QStringLiteral("sign ")).size() > 0;
        EXPECT_EQ(signedLater, c.second) << trace.toStdString();
    }
}
