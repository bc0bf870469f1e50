#pragma once
// A boundary-plan project with every particular the boundary plan schema (version "08") asks for
// besides its parcels: the engineer of slot 0, the customer, the kind and purpose of works, the
// conclusion, an input document with its image, the drawing and the disposition scheme, the
// address with its KLADR code, land category row 0 (accuracy 0.10) and permitted use, the
// geodetic base and the instrument, coordinates in zone 2 of "МСК-50". Shared by the boundary
// plan tests and the export run benchmark; header only, so the benchmark needs no test library.

#include <QDate>
#include <QStringList>
#include <functional>
#include <memory>

#include "common/engineers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/records/client.h"
#include "model/records/document.h"
#include "model/records/ish_punkt.h"
#include "model/land_use/land_use.h"
#include "settings/xsd_dictionaries.h"
#include "support/msk50.h"

namespace registry_testing {

// image(name): the path of an image file of that name, made by the caller. A division
// (kind of works 1) of a boundary-plan project; the parcels are the caller's.
inline void FillBoundaryPlanParticulars(const std::function<QString(const QString&)>& image) {
    auto& p = Servis::project();
    auto& s = Servis::settings();
    p.bytProjectType = 0;
    p.bytVidRabot = 1;
    s.bytVersionSchema = 6;
    s.bytVersionSchemaKPT = 0;
    s.blnAddSurveyToMerge = false;
    s.bytClockWise = 0;
    tavXSD::LoadDictionaries();

    p.strCoordSystemProject = QStringLiteral("МСК-50");
    p.bytCoordZoneProject = 2;
    ListMsk50();
    Array2D& table = s.arrKatZemli;
    table.Dim(1, 5);
    table(0, 0) = QStringLiteral("Земли населённых пунктов");
    table(0, 2) = QStringLiteral("0,1");
    table(0, 4) = QStringLiteral("003002000000");
    p.bytZemli = 0;

    QStringList cells(Servis::kKIFields);
    cells[0] = QStringLiteral("Иванов");
    cells[1] = QStringLiteral("Иван");
    cells[2] = QStringLiteral("Иванович");
    cells[4] = QStringLiteral("77-11-123");
    cells[5] = QStringLiteral("+7 495 000-00-00");
    cells[6] = QStringLiteral("Москва, ул. Тверская, 1");
    cells[7] = QStringLiteral("ivanov@example.ru");
    cells[10] = QStringLiteral("0");
    cells[18] = QStringLiteral("123-456-789 01");
    cells[21] = QStringLiteral("4567");
    cells[22] = QStringLiteral("Ассоциация СРО «Кадастр»");
    Servis::engineers().SetRow(0, cells);
    p.bytKIproject = 1;
    p.strNomerDogovor = QStringLiteral("12/24");
    p.dateDogovor = QDate(2024, 1, 10);
    tavClient client;
    client.ClientType = 0;
    client.Surname = QStringLiteral("Петров");
    client.First = QStringLiteral("Пётр");
    client.SNILS = QStringLiteral("109-876-543 21");
    p.strClients = client.Save();
    p.strVidRabot = QStringLiteral("Раздел земельного участка");
    p.strPurpose = QStringLiteral("Образование двух участков");
    p.strPZ = QStringLiteral("Заключение кадастрового инженера");

    auto address = std::make_shared<tavAddress>();
    address->Code_OKATO = QStringLiteral("46000000000");
    address->Code_KLADR = QStringLiteral("5000000000000");
    address->Region = QStringLiteral("50");
    address->LocalityType = QStringLiteral("д");
    address->LocalityName = QStringLiteral("Ивановка");
    address->Note = QStringLiteral("Московская область, деревня Ивановка");
    p.objAddress = address;
    p.objLandUse = std::make_shared<tavLandUse>();
    p.objLandUse->bytUtilizationAllowedUse = 1;
    p.objLandUse->strAllowedUse = QStringLiteral("214001000000");
    p.objIshPunkty = std::make_shared<tavIshPunkty>();
    p.objIshPunkty->LoadFromOldFormat(
        QStringLiteral("Пункт 1\tГГС\t3 класс\t1234,5\t2000\tСохранился\tСохранился\tСохранился"));
    p.dateGeodesicBase = QDate(2024, 3, 15);
    p.bytPribor = 0;
    s.strKIpribors = QStringLiteral("Тахеометр\t123-45\tСвидетельство 7\tю\tдо 01.01.2026");

    tavDocument input;
    input.strCode = QStringLiteral("558101010000");
    input.strName = QStringLiteral("Выписка");
    input.strNumber = QStringLiteral("1");
    input.Date1 = QDate(2024, 1, 15);
    input.strImage = image(QStringLiteral("doc.pdf"));
    p.strDocuments = input.Save();
    p.strDiagramParcelsSubParcels = image(QStringLiteral("diagram.pdf"));
    p.strSchemeDispositionParcels = image(QStringLiteral("disposition.pdf"));
}

}  // namespace registry_testing
