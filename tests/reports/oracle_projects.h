#pragma once
// The two projects every report kind is made from in the page tests: a boundary plan dividing a
// parcel into two, the first with a hole, coordinates in zones 1 and 2; and a technical plan of a
// building with premises and parking spaces, coordinates in zones 1, 2 and 3. Coordinates of the
// size an engineer's are (451230,15; 2201100,00), so that the tables hold numbers of full width.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "common/engineers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/buildings/flat.h"
#include "model/records/address.h"
#include "model/records/ish_punkt.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "model/neighbours/smegnik.h"
#include "platform/error.h"
#include "polygon_builders.h"
#include "support/mp_project.h"
#include "support/test_env.h"

namespace oracle_projects {

// Every template the program ships, copied into the temporary program folder.
inline void CopyShippedTemplates(const testing_support::TempHome& home) {
    const QString data = testing_support::SourceDir() + QStringLiteral("/data");
    for (const QString& folder : {QString(), QStringLiteral("/Templates/Text")}) {
        for (const QString& name : QDir(data + folder).entryList({QStringLiteral("*.fods")}, QDir::Files)) {
            const QString target = home.path() + folder + u'/' + name;
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::remove(target);
            QFile::copy(data + folder + u'/' + name, target);
        }
    }
}

// A contour of named points at the offsets from (x0, y0); zone z > 1 of each point lies at
// (x + 1000 (z − 1), y − 3000 (z − 1)) for every zone up to `zones`.
inline std::shared_ptr<tavPolygon> Contour(qint32 kind, const QString& name, double x0, double y0,
                                           const QList<std::pair<double, double>>& offsets, const QStringList& points,
                                           int zones) {
    auto c = std::make_shared<tavPolygon>();
    c->TipPod = kind;
    c->Name = name;
    for (qsizetype i = 0; i < offsets.size(); ++i) {
        const double x = x0 + offsets[i].first, y = y0 + offsets[i].second;
        c->AddTochka(points.value(i, QString::number(i + 1)), x, y);
        for (int z = 2; z <= zones; ++z) c->objTochki->Item(i + 1)->SetXYzone(quint8(z), x + 1000.0 * (z - 1), y - 3000.0 * (z - 1));
    }
    c->KalkMaxMin(true);
    return c;
}

// The geodetic point both projects are surveyed from.
inline void GeodeticBase() {
    auto& p = Servis::project();
    p.objIshPunkty = std::make_shared<tavIshPunkty>();
    p.objIshPunkty->LoadFromOldFormat(QStringLiteral(
        "Пункт триангуляции Шувое\tГГС\t3 класс\t451230,15\t2201540,37\tСохранился\tСохранился\tСохранился"));
}

// The longest address and access lists an engineer writes: a house number with a fraction, a
// settlement inside a district, a landmark; access through four neighbours, a servitude over
// undivided state land and common land, for each formed parcel.
inline void LongAddress() {
    auto a = std::make_shared<tavAddress>(*Servis::project().objAddress);
    a->DistrictType = QStringLiteral("г.о.");
    a->DistrictName = QStringLiteral("Подольск");
    a->Soviet_VillageType = QStringLiteral("с.п.");
    a->Soviet_VillageName = QStringLiteral("Шеметовское");
    a->LocalityType = QStringLiteral("д.");
    a->LocalityName = QStringLiteral("Селково");
    a->StreetType = QStringLiteral("ул.");
    a->StreetName = QStringLiteral("Центральная");
    a->Level1Type = QStringLiteral("д");
    a->Level1Name = QStringLiteral("15/3");
    a->Other = QStringLiteral("в 150 м по направлению на северо-восток от ориентира здание школы");
    a->Note = QStringLiteral("Российская Федерация, Московская область, городской округ Подольск, сельское поселение "
                             "Шеметовское, деревня Селково, улица Центральная, дом 15/3, в 150 м по направлению на "
                             "северо-восток от ориентира здание школы");
    Servis::project().objAddress = a;
}

inline const QString& LongAccess() {
    static const QString text = QStringLiteral(
        "земельный участок с кадастровым номером 50:01:0101001:15 (земли общего пользования, улица Центральная)\r"
        "земельный участок с кадастровым номером 50:01:0101001:16 (земли общего пользования, проезд Садовый)\r"
        "часть земельного участка с кадастровым номером 50:01:0101001:17 (сервитут для прохода и проезда)\r"
        "земельный участок с кадастровым номером 50:01:0101001:18 (земли общего пользования, проезд Лесной)\r"
        "посредством земель, государственная собственность на которые не разграничена, по сервитуту\r"
        "земли общего пользования");
    return text;
}

// The map picture of the notices, as the main window would make it: 400 × 250 pixels.
inline void MapPicture(const QString& path, int& width, int& height) {
    QImage image(400, 250, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawRect(100, 60, 200, 130);
    painter.end();
    if (!image.save(path, "JPG", 90)) throw AppError(75, path);
    width = image.width();
    height = image.height();
}

inline QStringList Names(int first, int count) {
    QStringList out;
    for (int i = 0; i < count; ++i) out << QString::number(first + i);
    return out;
}

// The boundary plan: the parcel 50:01:0101001:10 divided into :ЗУ1 (with a hole) and :ЗУ2, a part
// of :ЗУ1, two neighbours on :ЗУ1's boundary, the geodetic point at 451230,15; 2201540,37.
inline void BoundaryPlanWithHole(const testing_support::TempHome& home) {
    CopyShippedTemplates(home);
    registry_testing::FillBoundaryPlanParticulars([&home](const QString& n) { return home.file(n); });
    LongAddress();
    auto& p = Servis::project();
    p.bytCoordZoneProject = 1;
    GeodeticBase();
    const double x0 = 451230.15, y0 = 2201100.00;
    const QList<std::pair<double, double>> whole = {{0, 0}, {48.21, 0.4}, {47.9, 60.35}, {11.6, 61.02}, {0.12, 59.87}};
    auto source = Contour(15, QStringLiteral("50:01:0101001:10"), x0, y0, whole, Names(1, 5), 2);
    source->TochkiIsNew(false);
    const QList<std::pair<double, double>> first = {{0, 0}, {48.21, 0.4}, {48.05, 30.18}, {0.06, 29.94}};
    auto a = Contour(5, QStringLiteral(":ЗУ1"), x0, y0, first, Names(1, 4), 2);
    // The hole: an inner contour, found inside :ЗУ1 when the project's contours are sorted.
    auto hole = Contour(30, QStringLiteral(":ЗУ1 (внутренний)"), x0, y0, {{10.5, 10.25}, {20.75, 10.3}, {20.7, 18.44}, {10.45, 18.4}},
                        Names(5, 4), 2);
    const QList<std::pair<double, double>> second = {{0.06, 29.94}, {48.05, 30.18}, {47.9, 60.35}, {11.6, 61.02}, {0.12, 59.87}};
    auto b = Contour(5, QStringLiteral(":ЗУ2"), x0, y0, second, Names(9, 5), 2);
    a->Providing = LongAccess();
    b->Providing = LongAccess();
    auto part = Contour(45, QStringLiteral("чзу1"), x0, y0, {{0, 0}, {5.5, 0.04}, {5.48, 29.97}, {0.06, 29.94}},
                        Names(14, 4), 2);
    for (const auto& c : {source, a, hole, b, part}) p.collPolygons.Add(c, c->Name);
    for (const char* n : {"Иванов Иван Иванович", "Сидорова Анна Петровна"}) {
        auto s = std::make_shared<tavSmegnik>();
        s->Name = QString::fromUtf8(n);
        s->KN = QStringLiteral("50:01:0101001:%1").arg(p.collSmegniki.Count() + 7);
        p.collSmegniki.Add(s);
    }
    a->SmegnikiClip = QStringLiteral("н1\tн2\t") + p.collSmegniki.Item(1)->NameToList() + QStringLiteral("\rн2\tн3\t") +
                      p.collSmegniki.Item(2)->NameToList();
    Servis::PolygonsSort(true);
    EXPECT_TRUE(a->IsVnutrKontursToDoc()) << "the hole of :ЗУ1";
}

// A parcel whose boundary is specified, east of the others, with its registered contour (kind 15
// under the parcel's number) 0,12 m off: what the register-error notice lists.
inline void AddSpecifiedParcel() {
    auto& p = Servis::project();
    const QString number = QStringLiteral("50:01:0101001:12");
    const QList<std::pair<double, double>> ring = {{0, 0}, {25.4, 0.3}, {25.1, 40.15}, {0.2, 39.9}};
    auto specified = Contour(0, number, 451230.15, 2201200.00, ring, Names(21, 4), 1);
    specified->TochkiIsNew(false);
    specified->AreaInGKN = 1015;
    auto old = Contour(15, number + QStringLiteral("-old"), 451230.27, 2201200.00, ring, Names(21, 4), 1);
    old->IsObozn2 = true;
    old->Obozn2 = number;
    p.collPolygons.Add(specified, specified->Name);
    p.collPolygons.Add(old, old->Name);
}

// The technical plan: a new building "1" of 12,6 × 16,35 m with points in zones 1 to 3, two
// premises and a parking space.
inline void TechnicalPlanInThreeZones(const testing_support::TempHome& home) {
    CopyShippedTemplates(home);
    registry_testing::FillBoundaryPlanParticulars([&home](const QString& n) { return home.file(n); });
    LongAddress();
    auto& p = Servis::project();
    p.bytProjectType = 1;
    p.bytTipTP = 0;
    p.bytCodeTypeTP = 0;
    p.bytCoordZoneProject = 1;
    GeodeticBase();
    p.strVidRabot = QStringLiteral("Создание здания");
    p.PolENK = std::make_shared<tavPolygon>();
    p.PolENK->TipPod = 33;
    auto building = Contour(35, QStringLiteral("1"), 451262.5, 2201540.37, {{0, 0}, {12.6, 0.05}, {12.55, 16.35}, {0.04, 16.3}},
                            Names(1, 4), 3);
    building->Construction_Name = QStringLiteral("Жилой дом");
    building->Wall = QStringLiteral("Кирпичные");
    building->Area = 185.4;
    building->floors = QStringLiteral("2");
    tavFlat room;
    room.strName = QStringLiteral("Помещение 1");
    room.dblAreaFlat = 48.21;
    tavFlat second = room;
    second.strName = QStringLiteral("Помещение 2");
    second.dblAreaFlat = 11.6;
    building->Flats = QStringList{room.Save(), second.Save()}.join(QChar(29));
    tavFlat space;
    space.IsMM = true;
    space.strName = QStringLiteral("ММ1");
    space.dblAreaFlat = 13.25;
    building->MM = space.Save();
    p.collPolygons.Add(building, building->Name);
    Servis::PolygonsSort(true);
}

}  // namespace oracle_projects
