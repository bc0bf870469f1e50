// The shared rules of the newer extract readers: contours, rings and points, the kind rules,
// addresses, key parameter codes, options and the project replacement.

#include <gtest/gtest.h>

#include "common/error.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "platform/xml.h"
#include "registry/import/egrn_readers.h"
#include "settings/setting_file.h"
#include "support/test_env.h"

namespace {

using tavImportEGRN::XmlNode;

// A ring of "ordinates" from (x, y) pairs; close repeats the first point.
QString EgrnRing(std::initializer_list<std::pair<double, double>> points, bool close = true) {
    QString s = QStringLiteral("<spatial_element><ordinates>");
    auto add = [&](const std::pair<double, double>& p) {
        s += QStringLiteral("<ordinate><x>%1</x><y>%2</y></ordinate>").arg(p.first, 0, 'f', 2).arg(p.second, 0, 'f', 2);
    };
    for (const auto& p : points) add(p);
    if (close) add(*points.begin());
    return s + QStringLiteral("</ordinates></spatial_element>");
}

QString EgrnSquare(double x, double y, double side) {
    return EgrnRing({{x, y}, {x, y + side}, {x - side, y + side}, {x - side, y}});
}

QString EgrnContour(const QString& rings, const QString& extra = QString()) {
    return QStringLiteral("<contour>") + extra + QStringLiteral("<entity_spatial><spatials_elements>") + rings +
           QStringLiteral("</spatials_elements></entity_spatial></contour>");
}

struct EgrnDoc {
    platform::XmlDocument dom;
    explicit EgrnDoc(const QString& xml) { EXPECT_TRUE(dom.loadXml(xml)) << xml.toStdString(); }
    XmlNode root() const { return dom.documentElement(); }
};

QStringList EgrnNames() {
    QStringList names;
    for (const auto& p : Servis::project().collPolygons) names << p->Name;
    return names;
}

}  // namespace

TEST(EgrnGeometry, RingKindsWithCirclesClosingRepeatAndRadius) {
    struct Case {
        const char* name;
        QString ring;
        qsizetype points;
        int kind;
    } cases[] = {
        {"one point", QStringLiteral("<spatial_element><ordinates><ordinate><x>10</x><y>20</y><r>2.75</r></ordinate>"
                                     "</ordinates></spatial_element>"), 1, 90},
        {"two points", EgrnRing({{10, 20}, {15, 25}}, false), 2, 80},
        {"open five", EgrnRing({{0, 0}, {0, 10}, {-5, 15}, {-10, 10}, {-10, 0}}, false), 5, 80},
        {"closed five", EgrnRing({{0, 0}, {0, 10}, {-5, 15}, {-10, 10}, {-10, 0}}, true), 5, 35},
    };
    for (const auto& c : cases) {
        Servis::ResetState();
        tavXML::ImportContext context;
        EgrnDoc doc(EgrnContour(c.ring));
        auto r = tavImportEGRN::ReadContour(context, doc.root(), QStringLiteral("1"), true, false, false, false);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->objTochki->Count(), c.points) << c.name;
        EXPECT_EQ(r->TipPod, c.kind) << c.name;
        if (c.points == 1) { EXPECT_DOUBLE_EQ(r->r, 2.75); }
    }
}

TEST(EgrnGeometry, NumberedContoursTakeMultiKindsBelowFifteen) {
    struct Case {
        quint8 uch;
        const char* pp;
        int kind;
    } cases[] = {{0, "1", 2}, {10, "2", 12}, {20, "1", 20}, {0, "a", 0}};
    for (const auto& c : cases) {
        Servis::ResetState();
        tavXML::ImportContext context;
        context.bytImportUchType = c.uch;
        const QString pp = QLatin1String(c.pp);
        QString list = QStringLiteral("<contours>");
        for (int i = 0; i < 3; ++i)
            list += EgrnContour(EgrnSquare(100 + 100 * i, 0, 10), QStringLiteral("<number_pp>") + pp + QString::number(i) +
                                                                     QStringLiteral("</number_pp>"));
        list += QStringLiteral("</contours>");
        EgrnDoc doc(list);
        auto first = tavImportEGRN::ReadContours(context, doc.root(), QStringLiteral("69:1:1:5"), nullptr, nullptr, false,
                                                 false, false);
        ASSERT_TRUE(first);
        const auto& project = Servis::project().collPolygons;
        ASSERT_EQ(project.Count(), 3);
        EXPECT_EQ(first->Name, QStringLiteral("69:1:1:5(") + pp + QStringLiteral("0)"));
        for (const auto& p : project) EXPECT_EQ(p->TipPod, c.kind) << int(c.uch) << c.pp;
    }
}

TEST(EgrnGeometry, LargerLaterRingBecomesOuterAndHolesFollowTheirOuter) {
    tavXML::ImportContext context;
    auto before = std::make_shared<tavPolygon>();
    before->Name = QStringLiteral("before");
    Servis::project().collPolygons.Add(before, before->Name);
    EgrnDoc doc(QStringLiteral("<contours>") + EgrnContour(EgrnSquare(50, 50, 10) + EgrnSquare(100, 0, 100)) +
                QStringLiteral("</contours>"));
    auto outer = tavImportEGRN::ReadContours(context, doc.root(), QStringLiteral("7"), nullptr, nullptr, false, false, false);
    ASSERT_TRUE(outer);
    EXPECT_EQ(EgrnNames(), (QStringList{QStringLiteral("before"), QStringLiteral("7"), QStringLiteral("внутренний контур 7")}));
    outer->KalkMaxMin(true);
    EXPECT_NEAR(outer->TAVrealAbs(), 10000, 1e-6);
    EXPECT_EQ(Servis::project().collPolygons(3)->TipPod, 30);
    EXPECT_EQ(Servis::project().collPolygons(3)->objTochki->Count(), 4);
    // An empty project too: the outer ring stands before its hole.
    Servis::ResetState();
    ASSERT_TRUE(tavImportEGRN::ReadContours(context, doc.root(), QStringLiteral("8"), nullptr, nullptr, false, false, false));
    EXPECT_EQ(EgrnNames(), (QStringList{QStringLiteral("8"), QStringLiteral("внутренний контур 8")}));
}

TEST(EgrnGeometry, PointNamesCoordinatesAndFallbacks) {
    tavXML::ImportContext context;
    EgrnDoc doc(QStringLiteral(
        "<contour><entity_spatial><spatials_elements><spatial_element><ordinates>"
        "<ordinate><x>100.5</x><y>200,25</y><num_geopoint>n1</num_geopoint><delta_geopoint>0.1</delta_geopoint>"
        "<geopoint_zacrep>металлический штырь</geopoint_zacrep></ordinate>"
        "<ordinate><x>110</x><_y>210</_y></ordinate>"
        "<ordinate><x>120</x><y>1</y><_y>230</_y></ordinate>"
        "</ordinates></spatial_element></spatials_elements></entity_spatial></contour>"));
    auto r = tavImportEGRN::ReadContour(context, doc.root(), QStringLiteral("1"), false, false, false, false);
    ASSERT_TRUE(r);
    const auto& p = *r->objTochki;
    ASSERT_EQ(p.Count(), 3);
    EXPECT_EQ(p.Item(1)->Name(), QStringLiteral("n1"));
    EXPECT_EQ(p.Item(2)->Name(), QStringLiteral("2"));  // by position
    EXPECT_DOUBLE_EQ(p.Item(1)->Y, 200.25);
    EXPECT_DOUBLE_EQ(p.Item(1)->SKP, 0.1);
    EXPECT_DOUBLE_EQ(p.Item(2)->SKP, -1);
    EXPECT_EQ(p.Item(1)->MZ(), QStringLiteral("металлический штырь"));
    EXPECT_DOUBLE_EQ(p.Item(2)->Y, 210);
    EXPECT_DOUBLE_EQ(p.Item(3)->Y, 230);
    EXPECT_FALSE(p.Item(1)->IsNew);

    // The swap setting serves every newer extract.
    Servis::settings().blnXtoYxmlKPT = true;
    EgrnDoc swapped(EgrnContour(EgrnRing({{100.5, 200.25}, {110, 210}, {120, 230}})));
    auto s = tavImportEGRN::ReadContour(context, swapped.root(), QStringLiteral("2"), false, false, false, false);
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->objTochki->Item(1)->X, 200.25);
    EXPECT_DOUBLE_EQ(s->objTochki->Item(1)->Y, 100.5);
}

TEST(EgrnGeometry, APointWithoutACoordinateOrARingOfTwoPointsFailsItsObjectAndLeavesNothing) {
    for (const char* point : {"<ordinate><y>5</y></ordinate>", "<ordinate><x>5</x></ordinate>",
                              "<ordinate><x>5</x><y>abc</y></ordinate>",
                              // closed on two distinct points: no area
                              "<ordinate><x>5</x><y>5</y></ordinate><ordinate><x>1</x><y>1</y></ordinate>"}) {
        Servis::ResetState();
        tavXML::ImportContext context;
        EgrnDoc doc(QStringLiteral("<contours>") + EgrnContour(EgrnSquare(50, 50, 10) + EgrnSquare(100, 0, 100)) +
                    EgrnContour(QStringLiteral("<spatial_element><ordinates><ordinate><x>1</x><y>1</y></ordinate>") +
                                QLatin1String(point) + QStringLiteral("</ordinates></spatial_element>")) +
                    QStringLiteral("</contours>"));
        EXPECT_THROW(tavImportEGRN::ReadContours(context, doc.root(), QStringLiteral("7"), nullptr, nullptr, false, false,
                                                 false),
                     AppError)
            << point;
        EXPECT_EQ(Servis::project().collPolygons.Count(), 0) << point;
    }
}

TEST(EgrnGeometry, VisibleFilterLetsTheNextRingBecomeOuter) {
    auto& v = Servis::view();
    v.ViewScale = 1;
    v.ViewWorldX0 = 1000;
    v.ViewWorldY0 = 0;
    v.ViewWidth = 100;
    v.ViewHeight = 100;
    tavXML::ImportContext context;
    context.blnImportXMLVisibleOnly = true;
    // First ring far outside the view, the second inside it.
    EgrnDoc doc(EgrnContour(EgrnSquare(5000, 5000, 10) + EgrnSquare(990, 10, 20)));
    auto r = tavImportEGRN::ReadContour(context, doc.root(), QStringLiteral("v"), false, false, false, false);
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->objTochki->Item(1)->X, 990);
    EXPECT_EQ(Servis::project().collPolygons.Count(), 0);
    EgrnDoc none(EgrnContour(EgrnSquare(5000, 5000, 10) + EgrnSquare(-5000, 10, 20)));
    EXPECT_FALSE(tavImportEGRN::ReadContour(context, none.root(), QStringLiteral("w"), false, false, false, false));
}

TEST(EgrnGeometry, HolesOutsideTheirRingAndIdenticalHoles) {
    const QString rings = EgrnSquare(100, 0, 100) + EgrnSquare(50, 50, 10) + EgrnSquare(50, 50, 10) + EgrnSquare(500, 500, 10);
    {
        // Without the setting a hole equal to one already there is dropped.
        tavXML::ImportContext context;
        EgrnDoc doc(EgrnContour(rings));
        auto r = tavImportEGRN::ReadContour(context, doc.root(), QStringLiteral("a"), false, false, false, false);
        ASSERT_TRUE(r);
        EXPECT_EQ(Servis::project().collPolygons.Count(), 2);
        for (const auto& p : Servis::project().collPolygons) EXPECT_EQ(p->TipPod, 30);
    }
    Servis::ResetState();
    Servis::settings().blnVnutrToVnesh = true;
    tavXML::ImportContext context;
    context.bytImportUchType = 10;
    EgrnDoc doc(EgrnContour(rings));
    auto r = tavImportEGRN::ReadContour(context, doc.root(), QStringLiteral("a"), false, false, false, false);
    ASSERT_TRUE(r);
    const auto& project = Servis::project().collPolygons;
    ASSERT_EQ(project.Count(), 3);
    EXPECT_EQ(project(1)->TipPod, 30);
    EXPECT_EQ(project(2)->TipPod, 30);
    EXPECT_EQ(project(3)->TipPod, 10);  // outside its ring: the outer's kind
}

TEST(EgrnGeometry, HolesOutsideABuildingTakeLevelOne) {
    // The outer square covers x 0..100, y 0..100; one hole inside, one square and one line of
    // two points outside it.
    const QString rings = EgrnSquare(100, 0, 100) + EgrnSquare(50, 50, 10) + EgrnSquare(500, 500, 10) +
                          EgrnRing({{600, 600}, {610, 610}}, false);
    struct Case {
        const char* name;
        bool withCircle;  // a building's rings: closed ones are kind 35
        bool setting;
        int outerKind, insideLevel, outsideKind, outsideLevel, lineLevel;
    } cases[] = {
        {"building", true, true, 35, 0, 35, 1, 0},
        {"building, setting off", true, false, 35, 0, 35, 0, 0},
        {"parcel", false, true, 20, 0, 20, 0, 0},
    };
    for (const auto& c : cases) {
        Servis::ResetState();
        Servis::settings().blnVnutrToVnesh = c.setting;
        tavXML::ImportContext context;
        context.bytImportUchType = 20;
        EgrnDoc doc(EgrnContour(rings));
        auto outer = tavImportEGRN::ReadContour(context, doc.root(), QStringLiteral("b"), c.withCircle, false, false, false);
        ASSERT_TRUE(outer) << c.name;
        EXPECT_EQ(outer->TipPod, c.outerKind) << c.name;
        const auto& project = Servis::project().collPolygons;
        ASSERT_EQ(project.Count(), 3) << c.name;
        EXPECT_EQ(project(1)->TreeLevel, c.insideLevel) << c.name;
        EXPECT_EQ(project(2)->TipPod, c.outsideKind) << c.name;
        EXPECT_EQ(project(2)->TreeLevel, c.outsideLevel) << c.name;
        // A line is never moved out.
        EXPECT_EQ(project(3)->TreeLevel, c.lineLevel) << c.name;
        if (c.withCircle) { EXPECT_EQ(project(3)->TipPod, 80) << c.name; }
    }
}

TEST(EgrnGeometry, AHoleIsADuplicateByItsPointsWhereverItsRingStarts) {
    tavXML::ImportContext context;
    // A hole of the first parcel, the same hole from its third corner in the second parcel, and
    // the same figure 30 m away in the third: the second is dropped, the third kept.
    EgrnDoc first(EgrnContour(EgrnSquare(100, 0, 100) + EgrnRing({{50, 50}, {50, 60}, {40, 60}, {40, 50}})));
    EgrnDoc second(EgrnContour(EgrnSquare(100, 0, 100) + EgrnRing({{40, 60}, {40, 50}, {50, 50}, {50, 60}})));
    EgrnDoc third(EgrnContour(EgrnSquare(100, 0, 100) + EgrnRing({{80, 50}, {80, 60}, {70, 60}, {70, 50}})));
    for (const EgrnDoc* d : {&first, &second, &third})
        ASSERT_TRUE(tavImportEGRN::ReadContour(context, d->root(), QStringLiteral("p"), false, false, false, false));
    const auto& project = Servis::project().collPolygons;
    ASSERT_EQ(project.Count(), 2) << EgrnNames().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(project(2)->objTochki->Item(1)->X, 80);
}

TEST(EgrnAddress, FieldsKeptOrEmptiedNotesKindAndLandmark) {
    const tavAddress fresh;
    {
        EgrnDoc doc(QStringLiteral(
            "<address_location><address_type><code>02</code></address_type><address><address_fias>"
            "<level_settlement><okato>123</okato><district><name_district>Калининский</name_district></district></level_settlement>"
            "<detailed_level><street><type_street>ул</type_street><name_street>Луговая</name_street></street></detailed_level>"
            "</address_fias><note>примечание</note><readable_address>читаемый</readable_address></address></address_location>"));
        const AddressPtr a = tavImportEGRN::ReadAddress(doc.root());
        EXPECT_EQ(a->Code_OKATO, QStringLiteral("123"));
        EXPECT_EQ(a->Region, fresh.Region);              // kept
        EXPECT_EQ(a->DistrictType, fresh.DistrictType);  // kept
        EXPECT_EQ(a->DistrictName, QStringLiteral("Калининский"));
        EXPECT_EQ(a->StreetType, QStringLiteral("ул"));
        EXPECT_EQ(a->Level1Type, fresh.Level1Type);  // kept
        EXPECT_TRUE(a->Level1Name.isEmpty());
        EXPECT_EQ(a->Note, QStringLiteral("примечание"));
        EXPECT_FALSE(a->IsAddress);
    }
    struct Case {
        const char* rel;
        bool elaboration;
        const char* note;
    } cases[] = {
        {"<in_boundaries_mark>true</in_boundaries_mark><ref_point_name>N</ref_point_name>", true,
         "Местоположение установлено относительно ориентира, расположенного в границах участка. Ориентир: N. "
         "Почтовый адрес ориентира: P"},
        {"<in_boundaries_mark>false</in_boundaries_mark><location_description>D</location_description>", true,
         "Местоположение установлено относительно ориентира, расположенного за пределами участка. D. "
         "Почтовый адрес ориентира: P"},
        {"", true, "Почтовый адрес ориентира: P"},
        {"<in_boundaries_mark>1</in_boundaries_mark>", false, "P"},
    };
    for (const auto& c : cases) {
        Servis::settings().blnAddElaborationXML = c.elaboration;
        EgrnDoc doc(QStringLiteral("<address_location><address><readable_address>P</readable_address></address><rel_position>") +
                    QLatin1String(c.rel) + QStringLiteral("</rel_position></address_location>"));
        const AddressPtr a = tavImportEGRN::ReadAddress(doc.root());
        EXPECT_EQ(a->Note, QString::fromUtf8(c.note)) << c.rel;
        EXPECT_TRUE(a->IsAddress);
    }
    EXPECT_EQ(tavImportEGRN::ReadAddress(XmlNode())->Region, fresh.Region);
}

TEST(EgrnRules, KeyParameterCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"extension", "01"}, {"depth", "02"}, {"volume", "03"}, {"height", "04"}, {"area", "05"},
        {"built_up_area", "06"}, {"occurence_depth", "07"}, {"occurrence_depth", ""}, {"Height", ""}};
    for (const auto& [name, code] : cases)
        EXPECT_EQ(tavImportEGRN::KeyParameterCode(QLatin1String(name)), QLatin1String(code)) << name;
}

TEST(EgrnRules, OptionsAndProjectReplacement) {
    testing_support::TempHome home;
    tavXML::ImportContext context;
    context.bytImportUchType = 7;
    context.blnImportXMLVisibleOnly = true;
    tavImportEGRN::LoadImportOptions(context);  // no section: the defaults
    EXPECT_EQ(context.bytImportUchType, 0);
    EXPECT_FALSE(context.blnImportReplace);
    EXPECT_FALSE(context.blnImportVirtualKonturs);
    EXPECT_FALSE(context.blnImportXMLVisibleOnly);

    int hooked = 0;
    tavImportEGRN::SetProjectTypeHook() = [&] { ++hooked; };
    auto& project = Servis::project();
    project.bytProjectType = 1;
    project.bytTipTP = 2;
    const AddressPtr before = project.objAddress;
    AddressPtr none;
    tavImportEGRN::ApplyToProject(context, 0, 0, none);
    EXPECT_EQ(project.bytProjectType, 1);
    EXPECT_EQ(project.objAddress, before);
    EXPECT_FALSE(none);
    EXPECT_EQ(hooked, 0);

    tavXML::SaveSettingXML(QStringLiteral("ImportXML"), QStringLiteral("ImportXMLReplace"), QStringLiteral("1"));
    tavXML::SaveSettingXML(QStringLiteral("ImportXML"), QStringLiteral("ImportUchType"), QStringLiteral("10"));
    tavImportEGRN::LoadImportOptions(context);
    EXPECT_TRUE(context.blnImportReplace);
    EXPECT_EQ(context.bytImportUchType, 10);
    tavImportEGRN::ApplyToProject(context, 0, 0, none);
    EXPECT_EQ(project.bytProjectType, 0);
    ASSERT_TRUE(none);
    EXPECT_EQ(project.objAddress, none);
    EXPECT_EQ(hooked, 1);
    tavImportEGRN::SetProjectTypeHook() = nullptr;
}
