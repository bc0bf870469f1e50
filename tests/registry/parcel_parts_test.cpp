#include <gtest/gtest.h>

#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"

using platform::XmlNode;

namespace {

using Pol = std::shared_ptr<tavPolygon>;

// A triangle of existing points; offset moves it east.
Pol PartsContour(const QString& name, qint32 kind, double offset = 0) {
    auto contour = std::make_shared<tavPolygon>();
    contour->Name = name;
    contour->TipPod = kind;
    contour->AddTochka(QStringLiteral("1"), 100, 100 + offset, false);
    contour->AddTochka(QStringLiteral("2"), 130, 100 + offset, false);
    contour->AddTochka(QStringLiteral("3"), 130, 140 + offset, false);
    contour->KalkMaxMin(true);
    return contour;
}

QStringList PartsChildNames(const XmlNode& element) {
    QStringList names;
    for (const XmlNode& child : element.childElements()) names.append(child.name());
    return names;
}

class ParcelParts : public testing::Test {
protected:
    void SetUp() override {
        Servis::project().bytProjectType = 0;
        Servis::settings().bytVersionSchema = 6;
        Servis::settings().bytClockWise = 0;
        root_ = doc_.setDocumentElement(doc_.createElement(QStringLiteral("Parcel")));
    }
    // Hangs the members under the multi-contour object.
    static void Members(const Pol& object, const QList<Pol>& members) {
        object->VneshKonturs = std::make_shared<PolygonList>();
        for (const Pol& m : members) {
            m->SetParentMK(object);
            object->VneshKonturs->Add(m, m->Name);
        }
    }
    ExportContext context_;
    platform::XmlDocument doc_;
    XmlNode root_;
};

}  // namespace

TEST_F(ParcelParts, SubParcelsOfAnExistingParcelInOrder) {
    const Pol parcel = PartsContour(QStringLiteral("50:12:0101010:15"), 0);
    const Pol unchanged = PartsContour(QStringLiteral("3"), 45);
    const Pol refined = PartsContour(QStringLiteral("2"), 45);
    refined->ChUtochn = true;
    const Pol formed = PartsContour(QStringLiteral("чзу1"), 50);
    parcel->Chasti = std::make_shared<PolygonList>();
    for (const Pol& part : {unchanged, refined, formed}) {
        part->SetParentObject(parcel);
        parcel->Chasti->Add(part, part->Name);
    }
    context_.AddSubParcels(parcel, root_);
    const XmlNode sub = root_.firstChildElement(QStringLiteral("SubParcels"));
    EXPECT_EQ(PartsChildNames(sub).join(u','), QStringLiteral("NewSubParcel,ExistSubParcel,InvariableSubParcel"));
    EXPECT_EQ(sub.selectNodes(QStringLiteral("*/EntitySpatial")).size(), 2);
    EXPECT_EQ(sub.selectNodes(QStringLiteral("InvariableSubParcel/EntitySpatial")).size(), 0);
    EXPECT_EQ(sub.selectNodes(QStringLiteral("*/Encumbrance/Type")).size(), 2);
    EXPECT_EQ(sub.selectNodes(QStringLiteral("InvariableSubParcel/Encumbrance")).size(), 0);
    EXPECT_EQ(sub.selectSingleNode(QStringLiteral("ExistSubParcel/@NumberRecord")).text(), QStringLiteral("2"));
    EXPECT_EQ(sub.selectSingleNode(QStringLiteral("InvariableSubParcel/@NumberRecord")).text(), QStringLiteral("3"));
    EXPECT_FALSE(sub.selectSingleNode(QStringLiteral("NewSubParcel/@Definition")).text().isEmpty());
    // The refined part's units carry new ordinates, the formed part's plain ones.
    EXPECT_GT(sub.selectNodes(QStringLiteral("ExistSubParcel/EntitySpatial/SpatialElement/SpelementUnit/NewOrdinate")).size(), 0);
    EXPECT_EQ(sub.selectNodes(QStringLiteral("NewSubParcel/EntitySpatial/SpatialElement/SpelementUnit/NewOrdinate")).size(), 0);
    EXPECT_EQ(sub.selectNodes(QStringLiteral("*/Area/Inaccuracy")).size(), 2);  // not on the unchanged part
    // The encumbrance of each part is written too (the unchanged part's is left out in the newest
    // schema); no dictionary is loaded here, so each code is reported.
    EXPECT_EQ(context_.strZamech,
              QStringLiteral("Код обременения части: 'чзу1' не найден в XML-схеме и заменен на 'Иные ограничения (обременения) прав'\r\n"
                             "Код обременения части: '2' не найден в XML-схеме и заменен на 'Иные ограничения (обременения) прав'\r\n"
                             "Если обозначение части '2' не будет найдено в базе ГКН - вероятность отказа в кадастровом учете\r\n"
                             "Если обозначение части '3' не будет найдено в базе ГКН - вероятность отказа в кадастровом учете\r\n"));

    // Only the refined registered part is listed among the existing sub-parcels.
    const XmlNode other = doc_.createElement(QStringLiteral("ExistParcel"));
    context_.AddExistSubParcels(parcel, other);
    EXPECT_EQ(other.selectNodes(QStringLiteral("ExistSubParcels/ExistSubParcel")).size(), 1);
    EXPECT_EQ(other.selectSingleNode(QStringLiteral("ExistSubParcels/ExistSubParcel/@NumberRecord")).text(), QStringLiteral("2"));
}

TEST_F(ParcelParts, FormedMultiContourParcelOfOneContour) {
    const Pol parcel = PartsContour(QStringLiteral(":ЗУ1"), 7);
    Members(parcel, {PartsContour(QStringLiteral(":ЗУ1(1)"), 7)});
    bool isNew = false;
    context_.AddContours(parcel, root_, false, false, isNew);
    EXPECT_EQ(PartsChildNames(root_.firstChildElement(QStringLiteral("Contours"))).join(u','), QStringLiteral("NewContour"));
    EXPECT_TRUE(context_.strZamech.startsWith(
        QStringLiteral("Участок ':ЗУ1' многоконтурный, но количество контуров в нём менее двух\r\n")))
        << context_.strZamech.toStdString();
    EXPECT_FALSE(isNew);
}

TEST_F(ParcelParts, ExistingContoursAfterTheNewOne) {
    const QString number = QStringLiteral("50:12:0101010:15");
    const Pol parcel = PartsContour(number, 2);
    QList<Pol> members;
    for (int i = 1; i <= 3; ++i) members.append(PartsContour(number + QStringLiteral("(%1)").arg(i), 2, 100.0 * i));
    Members(parcel, members);
    for (int i : {1, 3}) {  // the registry holds contours 1 and 3
        const Pol old = PartsContour(QStringLiteral("старый %1").arg(i), 15, 100.0 * i);
        old->IsObozn2 = true;
        old->Obozn2 = number + QStringLiteral("(%1)").arg(i);
        Servis::project().collPolygonsUtr->Add(old, old->Name);
    }
    bool isNew = false;
    context_.AddContours(parcel, root_, false, false, isNew);
    const XmlNode contours = root_.firstChildElement(QStringLiteral("Contours"));
    EXPECT_EQ(PartsChildNames(contours).join(u','), QStringLiteral("NewContour,ExistContour,ExistContour"));
    EXPECT_TRUE(isNew);
    EXPECT_EQ(contours.selectSingleNode(QStringLiteral("ExistContour[1]/@NumberRecord")).text(), QStringLiteral("1"));
    EXPECT_EQ(contours.selectSingleNode(QStringLiteral("ExistContour[2]/@NumberRecord")).text(), QStringLiteral("3"));
    EXPECT_GT(contours.selectNodes(QStringLiteral("ExistContour[1]/EntitySpatial/SpatialElement/SpelementUnit/OldOrdinate")).size(), 0);
}

TEST_F(ParcelParts, CeasingContourWithoutCounterpartIsRemoved) {
    const QString number = QStringLiteral("50:12:0101010:15");
    const Pol parcel = PartsContour(number, 2);
    Members(parcel, {PartsContour(number + QStringLiteral("(1)"), 2), PartsContour(number + QStringLiteral("(2)"), 2, 100)});
    const Pol ceasing = PartsContour(number + QStringLiteral("(3)"), 15, 300);
    Servis::project().collPolygons.Add(ceasing, ceasing->Name);
    bool isNew = false;
    context_.AddContours(parcel, root_, false, false, isNew);
    const XmlNode contours = root_.firstChildElement(QStringLiteral("Contours"));
    ASSERT_EQ(contours.selectNodes(QStringLiteral("DeleteAllBorder")).size(), 1);
    EXPECT_EQ(contours.selectSingleNode(QStringLiteral("DeleteAllBorder/@NumberRecord")).text(), QStringLiteral("3"));
    EXPECT_EQ(contours.selectNodes(QStringLiteral("DeleteAllBorder/OldOrdinate")).size(), 3);
}

TEST_F(ParcelParts, HolesOfSeveralCeasingContoursStayWithTheirOwn) {
    const QString number = QStringLiteral("50:12:0101010:15");
    const Pol parcel = PartsContour(number, 2);
    Members(parcel, {PartsContour(number + QStringLiteral("(1)"), 2)});
    const Pol second = PartsContour(number + QStringLiteral("(2)"), 15, 100);
    const Pol third = PartsContour(number + QStringLiteral("(3)"), 15, 300);
    const Pol hole = PartsContour(number + QStringLiteral("(3) внутренний"), 30, 300);
    hole->SetParentObject(third);
    third->VnutrKonturs = std::make_shared<PolygonList>();
    third->VnutrKonturs->Add(hole, hole->Name);
    Servis::project().collPolygons.Add(second, second->Name);
    Servis::project().collPolygons.Add(third, third->Name);
    bool isNew = false;
    context_.AddContours(parcel, root_, false, false, isNew);
    const auto removed = root_.selectNodes(QStringLiteral("Contours/DeleteAllBorder"));
    ASSERT_EQ(removed.size(), 2);
    EXPECT_EQ(removed[0].attribute(QStringLiteral("NumberRecord")), QStringLiteral("2"));
    EXPECT_EQ(removed[0].selectNodes(QStringLiteral("OldOrdinate")).size(), 3);
    EXPECT_EQ(removed[1].attribute(QStringLiteral("NumberRecord")), QStringLiteral("3"));
    EXPECT_EQ(removed[1].selectNodes(QStringLiteral("OldOrdinate")).size(), 6);  // its ring and its hole
}
