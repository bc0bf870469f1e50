#include <gtest/gtest.h>

#include "common/project_state.h"
#include "model/polygon/polygon.h"
#include "registry/import/import_names.h"
#include "support/test_env.h"

namespace {

QString Names8(const char* utf8) { return QString::fromUtf8(utf8); }

platform::XmlDocument NamesDoc(const char* text) {
    platform::XmlDocument dom;
    EXPECT_TRUE(dom.loadXml(Names8(text)));
    return dom;
}

// A closed square with its south-west corner at (x, y), points clockwise on the map.
std::shared_ptr<tavPolygon> NamesSquare(double x, double y, double side, const QString& name) {
    auto c = std::make_shared<tavPolygon>();
    c->Name = name;
    c->SetTipPod(0);
    c->AddTochka(QStringLiteral("1"), x, y);
    c->AddTochka(QStringLiteral("2"), x + side, y);
    c->AddTochka(QStringLiteral("3"), x + side, y + side);
    c->AddTochka(QStringLiteral("4"), x, y + side);
    return c;
}

}  // namespace

TEST(ImportNames, NamespacePrefixesOnlyFromDeclarations) {
    tavXML::ImportContext context;
    context.strNsDocument = QStringLiteral("stale:");
    tavXML::FindNamespacePrefixes(
        NamesDoc("<KVZU xmlns=\"urn://x/address-output/4.0.1\" xmlns:ns3=\"urn://x/entity-spatial/2.0\""
                 " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                 " xsi:schemaLocation=\"urn://x/certification-doc/1.0 c.xsd\""
                 " xmlns:cert=\"urn://x/certification-doc/1.0\" xmlns:sup=\"urn://x/supplementary/1\"/>"),
        context);
    EXPECT_EQ(context.strNsSpatial, QStringLiteral("ns3:"));
    EXPECT_EQ(context.strNsAddress, QString());  // a default declaration: plain names
    EXPECT_EQ(context.strNsCertification, QStringLiteral("cert:"));  // not "schemaLocation:"
    EXPECT_EQ(context.strNsSupplementary, QStringLiteral("sup:"));
    EXPECT_EQ(context.strNsDocument, QString());  // cleared first

    // A comment after the root: the root's declarations are still the ones read.
    tavXML::FindNamespacePrefixes(NamesDoc("<KPT xmlns:s=\"urn://x/entity-spatial/2\"/><!-- end -->"), context);
    EXPECT_EQ(context.strNsSpatial, QStringLiteral("s:"));
}

TEST(ImportNames, StripUnderscoreAndMultiContourKind) {
    tavXML::ImportContext context;
    const QString path = QStringLiteral("KVZU/Certification_Doc");
    EXPECT_EQ(tavXML::StripUnderscore(context, path), path);
    context.blnNamesWithoutUnderscore = true;
    EXPECT_EQ(tavXML::StripUnderscore(context, QStringLiteral("Region_Cadastr/Certification_Doc")),
              QStringLiteral("RegionCadastr/CertificationDoc"));

    struct Case {
        quint8 uch;
        int kind;
    };
    for (const Case c : {Case{0, 2}, Case{10, 12}, Case{15, 15}, Case{20, 20}}) {
        context.bytImportUchType = c.uch;
        tavPolygon p;
        p.Name = QStringLiteral("50:01:0010101:12");
        tavXML::SetMultiContourKind(context, p);
        EXPECT_EQ(p.TipPod, c.kind) << int(c.uch);
        EXPECT_TRUE(p.IsObozn2);
        EXPECT_EQ(p.Obozn2, QStringLiteral("50:01:0010101:12"));
    }
    // A second designation already set stays.
    tavPolygon p;
    p.Name = QStringLiteral("a");
    p.IsObozn2 = true;
    p.Obozn2 = QStringLiteral("b");
    tavXML::SetMultiContourKind(context, p);
    EXPECT_EQ(p.Obozn2, QStringLiteral("b"));
}

TEST(ImportNames, PostPassSortsOuterAndInnerContours) {
    testing_support::TempHome home;
    const tavXML::ImportContext context;
    tavPolygon parent;
    parent.Name = Names8("Зона 5");

    // Three squares, the third inside the first, after one contour that was there before.
    PolygonList coll;
    coll.Add(NamesSquare(500, 500, 10, QStringLiteral("old")), QStringLiteral("old"));
    coll.Add(NamesSquare(0, 0, 100, QStringLiteral("t1")), QStringLiteral("t1"));
    coll.Add(NamesSquare(200, 0, 100, QStringLiteral("t2")), QStringLiteral("t2"));
    coll.Add(NamesSquare(10, 10, 20, QStringLiteral("t3")), QStringLiteral("t3"));
    tavXML::SetInnerContours(context, 1, parent, &coll, QString());
    ASSERT_EQ(coll.Count(), 4);
    EXPECT_EQ(coll(1)->Name, QStringLiteral("old"));
    EXPECT_EQ(coll.Key(2), Names8("Зона 5"));
    EXPECT_EQ(coll(2)->TipPod, 20);
    EXPECT_EQ(coll.Key(3), Names8("Зона 5_1"));
    EXPECT_EQ(coll(3)->Name, Names8("Зона 5_1"));
    EXPECT_EQ(coll(3)->TipPod, 20);
    EXPECT_EQ(coll.Key(4), Names8("Зона 5 внутренний контур_1"));
    EXPECT_EQ(coll(4)->TipPod, 30);

    // A contour beside another along a side, its first point on the other's side: the probe
    // looks inside the contour, never across the side into its neighbour, so both stay outer.
    PolygonList beside;
    beside.Add(NamesSquare(0, 0, 100, QStringLiteral("b1")), QStringLiteral("b1"));
    beside.Add(NamesSquare(50, 100, 100, QStringLiteral("b2")), QStringLiteral("b2"));
    tavXML::SetInnerContours(context, 0, parent, &beside, QString());
    EXPECT_EQ(beside(1)->TipPod, 20);
    EXPECT_EQ(beside(2)->TipPod, 20);
    EXPECT_EQ(beside.Key(2), Names8("Зона 5_1"));

    // One new contour keeps its name and kind.
    PolygonList one;
    one.Add(NamesSquare(0, 0, 100, QStringLiteral("t1")), QStringLiteral("t1"));
    tavXML::SetInnerContours(context, 0, parent, &one, QString());
    EXPECT_EQ(one(1)->Name, QStringLiteral("t1"));
    EXPECT_EQ(one(1)->TipPod, 0);

    // Two holes are numbered in position order; a contour named as it will be named keeps its
    // name (it never clashes with its own entry), here in the project's own contours.
    auto& project = Servis::project().collPolygons;
    project.Add(NamesSquare(0, 0, 100, Names8("Зона 5")), Names8("Зона 5"));
    project.Add(NamesSquare(60, 60, 20, QStringLiteral("h1")), QStringLiteral("h1"));
    project.Add(NamesSquare(10, 10, 20, QStringLiteral("h2")), QStringLiteral("h2"));
    tavXML::SetInnerContours(context, 0, parent, nullptr, QString());
    EXPECT_EQ(project.Key(1), Names8("Зона 5"));
    EXPECT_EQ(project(2)->Name, Names8("Зона 5 внутренний контур_1"));
    EXPECT_EQ(project(3)->Name, Names8("Зона 5 внутренний контур_2"));
}
