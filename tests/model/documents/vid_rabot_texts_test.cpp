// The work-kind sentences of boundary plans and technical plans over small projects.

#include <gtest/gtest.h>

#include "common/array2d.h"
#include "common/lists.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/buildings/flat.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "model/buildings/sub.h"
#include "model/documents/vid_rabot_texts.h"
#include "../polygon_builders.h"
#include "common/dictionaries.h"

using model_test::MakeContour;
using model_test::Rect;

namespace {

using Pol = std::shared_ptr<tavPolygon>;
const QString kAddress = QStringLiteral("обл. Московская, г. Химки");

Servis::Project& VidPr() { return Servis::project(); }

Pol VidAdd(qint32 kind, const QString& name, double x0, double y0 = 0, double size = 10) {
    auto p = MakeContour(Rect(x0, y0, size, size), kind, name);
    VidPr().collPolygons.Add(p, name);
    return p;
}

QString MP(quint8 kind) {
    Servis::PolygonsSort();
    return Servis::VidRabotMPText(kind, kAddress);
}

QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(VidRabotMP, SentencesByKindOverFormedParcelsAndSources) {
    VidPr().bytProjectType = 0;
    VidAdd(5, QStringLiteral("ЗУ1"), 0)->prev = QStringLiteral("50:20:0010101:15");
    VidAdd(5, QStringLiteral("ЗУ2"), 100)->prev = QStringLiteral("50:20:0010101:15");
    EXPECT_EQ(MP(1), S("образованием 2 земельных участков путем раздела земельного участка с кадастровым номером "
                       "50:20:0010101:15"));
    EXPECT_TRUE(MP(3).startsWith(S("образованием 2 земельных участков путем раздела с сохранением")));
    EXPECT_EQ(MP(12), S("образованием одного земельного участка путем перераспределения земель, находящихся в "
                        "государственной или муниципальной собственности и земельного участка с кадастровым  номером  "
                        "50:20:0010101:15"));
    EXPECT_EQ(MP(6), S("образованием земельного участка из земель, находящихся в государственной или муниципальной "
                       "собственности, расположенного: ") + kAddress);
    EXPECT_TRUE(MP(13).isEmpty());

    // One formed parcel: the words, not the number; three: the number.
    VidPr().collPolygons.Remove(2);
    EXPECT_TRUE(MP(3).startsWith(S("образованием земельного участка путем раздела с сохранением")));
    EXPECT_TRUE(MP(1).startsWith(S("образованием 1 земельных участков")));  // kinds 1 and 2 always count
    VidAdd(5, QStringLiteral("ЗУ2"), 100);
    VidAdd(5, QStringLiteral("ЗУ3"), 200);
    EXPECT_TRUE(MP(4).startsWith(S("образованием 3 земельных участков путем выдела")));
}

TEST(VidRabotMP, UnionListsEachSourceOnce) {
    VidPr().bytProjectType = 0;
    VidAdd(5, QStringLiteral("ЗУ1"), 0)->prev = QStringLiteral("50:20:0010101:1\r50:20:0010101:2");
    VidAdd(5, QStringLiteral("ЗУ2"), 100)->prev = QStringLiteral("50:20:0010101:2");
    EXPECT_EQ(MP(0), S("образованием земельного участка путем объединения земельных участков с кадастровыми номерами "
                       "50:20:0010101:1, 50:20:0010101:2"));
}

TEST(VidRabotMP, PartsOfTheParcel) {
    VidPr().bytProjectType = 0;
    VidAdd(0, QStringLiteral("50:20:0010101:15"), 400, 0, 100);
    VidAdd(50, QStringLiteral("чзу1"), 410, 10);
    EXPECT_EQ(MP(7), S("образованием части земельного участка с кадастровым номером 50:20:0010101:15, "
                       "расположенного: ") + kAddress);
    VidAdd(50, QStringLiteral("чзу2"), 430, 10);
    EXPECT_TRUE(MP(7).startsWith(S("образованием частей земельного участка")));

    // Kind 11 lists the registered parts in list order; none leaves two blanks.
    EXPECT_TRUE(MP(11).startsWith(S("уточнением части с учетным номером  земельного участка с кадастровым номером ")));
    VidAdd(45, QStringLiteral("1"), 450, 10);
    VidAdd(45, QStringLiteral("2"), 470, 10);
    EXPECT_TRUE(MP(11).startsWith(S("уточнением частей с учетным номером 1; 2 земельного участка с кадастровым номером ")));
}

TEST(VidRabotMP, NoSourcesOutsideBoundaryPlansNorAnyContour) {
    VidPr().bytProjectType = 1;
    VidAdd(0, QStringLiteral("50:20:0010101:15"), 0);
    EXPECT_EQ(MP(8), S("уточнением местоположения границы и площади земельного участка с кадастровым номером "));
    VidPr().collPolygons = PolygonList();
    VidPr().bytProjectType = 0;
    EXPECT_EQ(MP(7), S("образованием части земельного участка с кадастровым номером , расположенного: ") + kAddress);
}

// ---- technical plans ---------------------------------------------------------------------------------

namespace {

QString TP(int O, int C, const QString& address = kAddress) {
    VidPr().bytProjectType = 1;
    VidPr().bytTipTP = static_cast<quint8>(O);
    return Servis::VidRabotTPText(O, C, address);
}

// A building block: one contour of an existing building, not formed from anything.
Pol VidBuilding(qint32 kind = 35) {
    auto p = VidAdd(kind, QStringLiteral("1"), 0);
    p->TreeLevel = 0;
    p->Method = QStringLiteral("-");
    p->ChKN = QStringLiteral("50:20:0010101:100");
    return p;
}

QString VidFlats(int residential, int other, const QString& method = QStringLiteral("-"),
                 const QString& previous = QString()) {
    QStringList lines;
    for (int i = 0; i < residential + other; ++i) {
        tavFlat f;
        f.strAssignation_Code_Flat = i < residential ? QStringLiteral("206002000000") : QStringLiteral("206001000000");
        f.strMethodFlat = method;
        f.strCad_Number_Prev_Flat = previous;
        f.strKNflat = QStringLiteral("50:20:0010101:200");
        lines << f.Save();
    }
    return lines.join(QChar(29));
}

}  // namespace

TEST(VidRabotTP, NewBuildingsByPremisesAndParkingPlaces) {
    const Pol b = VidBuilding();
    EXPECT_EQ(TP(0, 0), S("созданием здания, расположенного по адресу: ") + kAddress);
    b->Flats = VidFlats(20, 1);
    EXPECT_EQ(TP(0, 0), S("созданием здания, расположенного по адресу: ") + kAddress +
                            S(" и 21 помещения в нем, в том числе 20 жилых и 1 нежилого"));
    b->Flats.clear();
    b->MM = VidFlats(2, 0);
    EXPECT_TRUE(TP(0, 0).endsWith(kAddress + S(" и 2 машино-мест в нем")));
    b->MM = VidFlats(1, 0);
    EXPECT_TRUE(TP(0, 0).endsWith(kAddress + S(" и 1 машино-места в нем")));
    b->Assignation_Code = QStringLiteral("204003000000");
    EXPECT_TRUE(TP(0, 0).startsWith(S("созданием многоквартирного дома, расположенного")));
    EXPECT_TRUE(TP(1, 0).startsWith(S("созданием сооружения, расположенного")));
}

TEST(VidRabotTP, PremisesFormedFromOthers) {
    VidPr().strFlatsProject = VidFlats(1, 0, QStringLiteral("1"), QStringLiteral("50:20:0010101:5\r50:20:0010101:6"));
    EXPECT_EQ(TP(4, 0), S("образованием 1 помещения, расположенного: A, в результате раздела помещения с кадастровыми "
                          "номерами: 50:20:0010101:5, 50:20:0010101:6")
                            .replace(S("A"), kAddress));
    // A count of 11 takes the plural forms, 21 the singular.
    VidPr().strFlatsProject = VidFlats(11, 0, QStringLiteral("2"), QStringLiteral("50:20:0010101:5"));
    EXPECT_EQ(TP(4, 0), S("образованием 11 помещений, расположенных: ") + kAddress +
                            S(", в результате выдела помещений с кадастровым номером: 50:20:0010101:5"));
    VidPr().strFlatsProject = VidFlats(21, 0, QStringLiteral("2"), QStringLiteral("50:20:0010101:5"));
    EXPECT_TRUE(TP(4, 0).startsWith(S("образованием 21 помещения, расположенного: ")));
}

TEST(VidRabotTP, ChangeSentences) {
    tavXSD::dicts().dicTypeParameter = Servis::StringToArray2D(S("-\t-\rПротяженность\t01\rПлощадь\t05"),
                                                               QStringLiteral("\r"), QStringLiteral("\t"));
    const Pol b = VidBuilding(37);
    b->KeyParameters = S("Протяженность\t120");
    b->AddressObj = std::make_shared<tavAddress>();
    b->AddressObj.Edit().CityType = S("г");
    b->AddressObj.Edit().CityName = S("Химки");
    EXPECT_EQ(TP(1, 1), S("изменением сведений об основных характеристиках, адресе сооружения с кадастровым номером "
                          "50:20:0010101:100"));
    // Nothing applies: neither its own address nor the project's.
    b->KeyParameters.clear();
    b->AddressObj = nullptr;
    VidPr().objAddress.reset();
    EXPECT_EQ(TP(0, 1), S("изменением сведений о __ (указывается характеристика) здания с кадастровым номером "
                          "50:20:0010101:100"));
    EXPECT_EQ(TP(2, 1), S("изменением сведений о степени готовности объекта незавершенного строительства с "
                          "кадастровым номером 50:20:0010101:100"));
}

TEST(VidRabotTP, EmptyOrRefusedCases) {
    EXPECT_TRUE(TP(0, 0).isEmpty());  // no object block
    EXPECT_TRUE(TP(4, 0).isEmpty());  // no premises record
    EXPECT_TRUE(TP(6, 1).isEmpty());  // no parking place
    VidBuilding();
    EXPECT_TRUE(TP(0, 3).isEmpty());
    VidPr().strMMProject = VidFlats(1, 0);
    EXPECT_EQ(TP(6, 2), S("Недопустимое значение! Части машино-мест не предусмотрены действующим законодательством"));
}

TEST(VidRabotTP, AppendWithSeparator) {
    QString t;
    Servis::AppendWithSeparator(t, S("площади"), S(", "));
    Servis::AppendWithSeparator(t, S("адресе"), S(", "));
    EXPECT_EQ(t, S("площади, адресе"));
}
