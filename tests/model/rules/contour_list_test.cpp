// The contour list's rules without a window: the data frame, the editor test, picture keys,
// rename checks, the kind of a handed-over contour and the zone replacement.

#include <gtest/gtest.h>

#include "common/project_state.h"
#include "model/rules/contour_list.h"
#include "model/polygon/polygon.h"
#include "../polygon_builders.h"

using model_test::MakeContour;
using model_test::Rect;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

std::shared_ptr<tavPolygon> Named(const char* name, qint32 kind, bool toDoc = true, bool visible = true) {
    auto c = MakeContour(Rect(0, 0, 10, 10), kind, S(name));
    c->ToDoc = toDoc;
    c->ToVisible = visible;
    return c;
}

}  // namespace

TEST(ContourList, FrameOfOneAndOfSeveralContours) {
    Servis::project().bytProjectType = 0;
    const auto one = Servis::KonturFrameOf({Named("ЗУ1", 5)});
    EXPECT_EQ(one.count, 1);
    EXPECT_EQ(one.name, S("ЗУ1"));
    EXPECT_EQ(one.label, Named("ЗУ1", 5)->OboznT(false, false, false) + " - " + Named("ЗУ1", 5)->TipPodStr());
    EXPECT_TRUE(one.sosedi);
    EXPECT_EQ(one.chkDoc, 1);

    const auto two = Servis::KonturFrameOf({Named("ЗУ1", 5), Named("ЗУ2", 5)});
    EXPECT_EQ(two.label, S("*разные*\r\nколичество: 2"));
    EXPECT_EQ(two.name, S("ЗУ2"));
    EXPECT_FALSE(two.sosedi);

    // One of three out of the documents: grey; all three on the map: ticked.
    const auto three = Servis::KonturFrameOf({Named("1", 5), Named("2", 5, false), Named("3", 40)});
    EXPECT_EQ(three.chkDoc, 2);
    EXPECT_EQ(three.chkVisible, 1);
    const auto none = Servis::KonturFrameOf({Named("1", 5, false, false), Named("2", 5, false, false)});
    EXPECT_EQ(none.chkDoc, 0);
    EXPECT_EQ(none.chkVisible, 0);
    EXPECT_EQ(Servis::KonturFrameOf({}).count, 0);
}

TEST(ContourList, EditorTestByProjectType) {
    struct Case {
        quint8 type, tipTP, codeTypeTP;
        qint32 kind;
        bool allowed;
        const char* what;
    };
    const Case cases[] = {
        {2, 0, 0, 0, false, "survey project, existing parcel"},
        {2, 0, 0, 5, true, "survey project, formed parcel"},
        {0, 0, 0, 0, true, "boundary plan, existing parcel"},
        {1, 0, 3, 40, false, "inspection act"},
        {1, 0, 0, 40, true, "technical plan, building contour"},
        {4, 0, 0, 92, true, "complex works allow anything"},
    };
    for (const Case& c : cases) {
        auto& p = Servis::project();
        p.bytProjectType = c.type;
        p.bytTipTP = c.tipTP;
        p.bytCodeTypeTP = c.codeTypeTP;
        EXPECT_EQ(Servis::KonturFrameOf({Named("1", c.kind)}).editor, c.allowed) << c.what;
    }
}

TEST(ContourList, PictureKeyCarriesKindAndFlags) {
    EXPECT_EQ(Servis::KonturPictureKey(*Named("1", 10, false, true)), S("pic_10_0_1"));
    EXPECT_EQ(Servis::KonturPictureKey(*Named("1", 40, true, false)), S("pic_40_1_0"));
}

TEST(ContourList, RenameChecks) {
    PolygonList coll;
    for (auto* n : {"ЗУ1", "ЗУ2"}) coll.Add(Named(n, 5), S(n));
    auto mk = Named("ЗУ3", 7);
    coll.Add(mk, mk->Name);
    struct Case {
        qsizetype at;
        const char* text;
        Servis::RenameCheck result;
        const char* trimmed;
    };
    const Case cases[] = {
        {1, " ЗУ5 ", Servis::RenameCheck::Ok, "ЗУ5"},
        {1, "зу1", Servis::RenameCheck::SameName, "зу1"},
        {1, "  ", Servis::RenameCheck::Empty, ""},
        {1, "зу2", Servis::RenameCheck::InUse, "зу2"},
        {1, "ЗУ1(2)", Servis::RenameCheck::NotMultiContour, "ЗУ1(2)"},
        {3, "ЗУ3(2)", Servis::RenameCheck::Ok, "ЗУ3(2)"},
    };
    for (const Case& c : cases) {
        QString text = S(c.text);
        EXPECT_EQ(Servis::CheckKonturRename(coll, c.at, text), c.result) << c.text;
        EXPECT_EQ(text, S(c.trimmed));
    }
}

TEST(ContourList, KindOfAHandedOverContour) {
    struct Case {
        quint8 type;
        qint32 parcels;
        qint32 kind;
    };
    // Work kind 8 of a boundary plan refines (0); other project types form (5).
    const Case cases[] = {{1, 0, 40}, {0, 0, 0}, {0, 1, 50}, {4, 0, 5}, {4, 2, 40}, {2, 3, 5}, {3, 3, 5}};
    for (const Case& c : cases) {
        Servis::project().bytProjectType = c.type;
        Servis::project().bytVidRabot = 8;
        tavPolygon p;
        Servis::SetHandOverKind(p, c.parcels);
        EXPECT_EQ(p.TipPod, c.kind) << int(c.type) << " " << c.parcels;
    }
}

TEST(ContourList, ZoneReplacementCopiesUpToTheShorterList) {
    auto source = MakeContour({{1, 2}, {3, 4}, {5, 6}});
    auto target = MakeContour({{10, 20}, {30, 40}});
    Servis::CopyPointsToZone(*source, *target, 3, 2);
    EXPECT_EQ(target->objTochki->Item(1)->X, 10);
    EXPECT_EQ(target->objTochki->Item(2)->Xzone(3), 3);
    EXPECT_EQ(target->objTochki->Item(2)->Yzone(3), 4);
    Servis::CopyPointsToZone(*source, *target, 2, 2);
    EXPECT_EQ(target->objTochki->Item(2)->X, 3);
    EXPECT_EQ(target->objTochki->Count(), 2);
}
