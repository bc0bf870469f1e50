// Document readiness, the counters over the parcels and the document selectors.

#include <gtest/gtest.h>

#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "model/documents/doc_readiness.h"
#include "model/documents/doc_selectors.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "platform/ui.h"
#include "../polygon_builders.h"
#include "support/scripted_ui.h"

using model_test::MakeContour;
using model_test::Rect;

namespace {

using Pol = std::shared_ptr<tavPolygon>;

Servis::Project& Pr() { return Servis::project(); }
testing_support::ScriptedUi& Script() { return dynamic_cast<testing_support::ScriptedUi&>(platform::ui()); }

Pol Add(qint32 kind, const QString& name, double x0, double y0 = 0, double size = 10) {
    auto p = MakeContour(Rect(x0, y0, size, size), kind, name);
    Pr().collPolygons.Add(p, name);
    return p;
}

const QString kNoContours = QStringLiteral("Данные для создания документа отсутствуют!\r\nВ списке нет ни одного контура");
const QString kNoParcels = QStringLiteral("В списке контуров отсутствуют либо отключены участки!");

}  // namespace

TEST(DocReadiness, MessagesByProjectType) {
    struct Case {
        const char* what;
        quint8 type;
        quint8 tipTP;
        qint32 contour;  // the kind of the one contour in the project, -1 none
        bool requireParcels;
        bool xml;
        QString message;  // empty: ready
    } cases[] = {
        {"boundary plan, no contour", 0, 0, -1, false, false, kNoContours},
        {"survey project, no contour", 2, 0, -1, false, false, kNoContours},
        {"map-plan, no contour", 3, 0, -1, false, false, kNoContours},
        {"technical plan of a building, no contour", 1, 0, -1, false, false, kNoContours},
        {"technical plan without a building", 1, 0, 80, false, false,
         QStringLiteral("В списке контуров отсутствуют либо отключены объекты недвижимости!")},
        {"technical plan of a building", 1, 0, 35, false, true, QString()},
        {"complex works, no contour", 4, 0, -1, true, true, QString()},
        {"technical plan of premises for XML", 1, 4, -1, false, true, QString()},
        {"boundary plan without a parcel, parcels required", 0, 0, 80, true, false, kNoParcels},
        {"boundary plan without a parcel, parcels not required", 0, 0, 80, false, false, QString()},
        {"map-plan without a parcel of the document", 3, 0, 80, false, false,
         QStringLiteral("В списке контуров отсутствуют либо отключены объекты для формирования карты (плана)!")},
    };
    for (const auto& c : cases) {
        Servis::ResetState();
        platform::setUi(std::make_unique<testing_support::ScriptedUi>());
        Pr().bytProjectType = c.type;
        Pr().bytTipTP = c.tipTP;
        if (c.contour >= 0) Add(c.contour, QStringLiteral("К1"), 0);
        Servis::PolygonsSort();
        // silent first: the same answer and no box
        EXPECT_EQ(Servis::NoDataForDoc(c.requireParcels, false, c.xml), !c.message.isEmpty()) << c.what;
        EXPECT_TRUE(Script().shown().isEmpty()) << c.what;
        if (!c.message.isEmpty()) Script().ExpectMessage(c.message);
        EXPECT_EQ(Servis::NoDataForDoc(c.requireParcels, true, c.xml), !c.message.isEmpty()) << c.what;
        ASSERT_EQ(Script().shown().size(), c.message.isEmpty() ? 0 : 1) << c.what;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(Script().shown().first().text, c.message) << c.what;
            EXPECT_EQ(Script().shown().first().buttons, platform::vbOKOnly | platform::vbCritical) << c.what;
        }
        EXPECT_EQ(Script().pending(), 0) << c.what;
    }
}

TEST(DocReadiness, InspectionActNeedsAParcelNumberAndKeepsItWithoutBlanks) {
    Pr().bytProjectType = 1;
    Pr().bytCodeTypeTP = 3;
    Pr().strVidRabot = QStringLiteral("50:12:0101010: 123");
    EXPECT_FALSE(Servis::NoDataForDoc(false, true, true));
    EXPECT_EQ(Pr().strVidRabot, QStringLiteral("50:12:0101010:123"));
    Pr().strVidRabot = QStringLiteral("50:12");
    Script().ExpectMessage(QStringLiteral("не указан кадастровый номер объекта недвижимости"));
    EXPECT_TRUE(Servis::NoDataForDoc(false, true, false));
}

TEST(DocCounters, PartsOfTheFirstParcelWithDocumentedParts) {
    // a ceasing parcel with parts is passed over; the first parcel whose parts count decides
    auto ceasing = Add(15, QStringLiteral("50:12:0101010:1"), 0, 0, 100);
    auto empty = Add(5, QStringLiteral("ЗУ1"), 200, 0, 100);
    auto parcel = Add(5, QStringLiteral("ЗУ2"), 400, 0, 100);
    Add(50, QStringLiteral("чзу0"), 10, 10);
    QList<Pol> parts;
    for (int i = 0; i < 5; ++i) parts << Add(50, QStringLiteral("чзу%1").arg(i + 1), 410 + 15 * i, 10);
    Servis::PolygonsSort();
    ASSERT_EQ(parcel->Chasti->Count(), 5);
    ASSERT_EQ(ceasing->Chasti->Count(), 1);
    EXPECT_EQ(Servis::CountChastiToDoc(), 2);
    for (int i = 0; i < 4; ++i) parts[i]->TipPod = 63;
    EXPECT_EQ(Servis::CountChastiToDoc(), 1);
    parts[4]->TipPod = 63;
    EXPECT_EQ(Servis::CountChastiToDoc(), 0);
    parts[4]->TipPod = 50;
    parts[4]->ToDoc = false;
    EXPECT_EQ(Servis::CountChastiToDoc(), 0);
    (void)empty;
}

TEST(DocCounters, ParcelCountsAndPositions) {
    Add(80, QStringLiteral("Л1"), 0);  // not a parcel: positions count parcels only
    auto off = Add(5, QStringLiteral("ЗУ1"), 100);
    off->ToDoc = false;
    auto changedOff = Add(10, QStringLiteral("50:12:0101010:2"), 200);
    changedOff->ToDoc = false;
    Add(12, QStringLiteral("50:12:0101010:3(1)"), 300);
    Add(0, QStringLiteral("50:12:0101010:4"), 400);
    Add(15, QStringLiteral("50:12:0101010:5"), 500);
    Servis::PolygonsSort();
    EXPECT_EQ(Servis::FirstUchToDoc(), 3);
    EXPECT_EQ(Servis::CountUchToDoc(), 2);  // the ceasing parcel is no parcel of the document
    EXPECT_EQ(Servis::CountByTipPod(5), 1);
    EXPECT_EQ(Servis::CountIzmenUch(false), 2);
    EXPECT_EQ(Servis::CountIzmenUch(true), 1);
    EXPECT_EQ(Servis::FindIzmenUch(), 3);
    EXPECT_FALSE(Servis::HasIzmenUch());  // until the main window installs the test
    Servis::SetChangedParcelTest([] { return Servis::FindIzmenUch() > 0; });
    EXPECT_TRUE(Servis::HasIzmenUch());
    Servis::SetChangedParcelTest(nullptr);
}

TEST(DocSelectors, FirstItemsBeforeAndAfterARun) {
    EXPECT_EQ(Servis::FirstDocPolygon(), nullptr);
    EXPECT_EQ(Servis::FirstObrPolygon(), nullptr);
    EXPECT_EQ(Servis::FirstUtrPolygon(), nullptr);
    EXPECT_EQ(Servis::FirstDocChast(), nullptr);
    auto specified = Add(0, QStringLiteral("50:12:0101010:4"), 0, 0, 100);
    auto formed = Add(5, QStringLiteral("ЗУ1"), 200, 0, 100);
    auto part = Add(50, QStringLiteral("чзу1"), 210, 10);
    auto ceasing = Add(15, QStringLiteral("50:12:0101010:5"), 400);
    Servis::PolygonsSort();
    const auto doc = Servis::GetDocPolygons();
    EXPECT_EQ(doc, Pr().collPolygonsDoc);
    EXPECT_EQ(Servis::FirstDocPolygon(), specified);
    EXPECT_EQ(Servis::FirstObrPolygon(), formed);
    EXPECT_EQ(Servis::FirstUtochnPolygon(), specified);
    EXPECT_EQ(Servis::FirstUtrPolygon(), ceasing);
    EXPECT_EQ(Servis::FirstDocChast(), part);
    EXPECT_EQ(Servis::CountObrUch(), 1);
    EXPECT_EQ(Servis::CountUtochnUch(), 1);
    // a technical plan answers a collection of its own and leaves the document's alone
    Pr().bytProjectType = 1;
    EXPECT_NE(Servis::GetDocPolygons(), doc);
    EXPECT_EQ(Pr().collPolygonsDoc, doc);
}

TEST(DocSelectors, ComplexWorksAppendTheObjectsToTheFreshDocumentEachTime) {
    Pr().bytProjectType = 4;
    Add(0, QStringLiteral("1"), 0);
    Add(35, QStringLiteral("А"), 100);
    Servis::PolygonsSort();
    auto names = [](const PolygonList& c) {
        QStringList n;
        for (const auto& p : c) n << p->Name;
        return n;
    };
    const auto first = Servis::GetDocPolygons();
    EXPECT_EQ(first, Pr().collPolygonsDoc);
    EXPECT_EQ(names(*first), (QStringList{QStringLiteral("1"), QStringLiteral("А")}));
    EXPECT_EQ(Servis::FirstOKSPolygon(false), Pr().collPolygons.Item(2));
    EXPECT_EQ(Servis::FirstOKSPolygon(true), nullptr);
    const auto second = Servis::GetDocPolygons();
    EXPECT_NE(second, first);
    EXPECT_EQ(names(*second), names(*first));
    EXPECT_EQ(first->Count(), 2);
}

TEST(DocSelectors, MapPlanContoursByPurpose) {
    Pr().bytProjectType = 3;
    auto unformed = Add(0, QStringLiteral("50:12:0101010:4"), 0);
    auto ceasing = Add(15, QStringLiteral("50:12:0101010:5"), 100);
    auto formed = Add(5, QStringLiteral("ЗУ1"), 200);
    auto line = Add(80, QStringLiteral("Л1"), 300);
    auto names = [](const PolygonList& c) {
        QStringList n;
        for (const auto& p : c) n << p->Name;
        return n;
    };
    Pr().bytVisitPurpose = 3;  // liquidation
    EXPECT_EQ(names(Servis::GetKPContours(false, false)), (QStringList{unformed->Name, ceasing->Name}));
    EXPECT_EQ(names(Servis::GetKPContours(true, false)), QStringList{ceasing->Name});
    Pr().bytVisitPurpose = 0;  // formation
    EXPECT_EQ(names(Servis::GetKPContours(false, false)), QStringList{formed->Name});
    EXPECT_TRUE(Servis::GetKPContours(false, true).isEmpty());
    EXPECT_EQ(Servis::GetFirstKPContour(), formed);
    Pr().bytVisitPurpose = 4;  // parts
    EXPECT_EQ(Servis::GetFirstKPContour(), line);
    line->ToDoc = false;
    EXPECT_EQ(Servis::GetFirstKPContour(), nullptr);
}

TEST(DocSelectors, ExistingObjectByManualDesignation) {
    struct Case {
        bool manual;
        QString text;
        bool exists;
        QString after;
    } cases[] = {
        {true, QStringLiteral("  12 "), true, QStringLiteral("12")},
        {true, QStringLiteral(" Ч1"), false, QStringLiteral("Ч1")},
        {true, QStringLiteral("чзу1"), false, QStringLiteral("чзу1")},
        {true, QStringLiteral(" - "), false, QStringLiteral(" - ")},
        {true, QStringLiteral("  "), false, QStringLiteral("  ")},
        {false, QStringLiteral(" 12"), false, QStringLiteral(" 12")},
    };
    for (const auto& c : cases) {
        QString t = c.text;
        EXPECT_EQ(Servis::IsExistByObozn2(c.manual, t), c.exists) << c.text.toStdString();
        EXPECT_EQ(t, c.after) << c.text.toStdString();
    }
}
