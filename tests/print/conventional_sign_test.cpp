// Conventional signs of a sheet's legend: type, colours, sizes, style, sample and text by kind
// code and project type.

#include <gtest/gtest.h>

#include "common/state.h"
#include "print/conventional_sign.h"
#include "common/project_state.h"

namespace {

struct SignCase {
    const char* name;
    quint8 projectType;  // 0 boundary plan, 1 technical plan, 4 complex works
    qint32 kind;
    qint32 type;
    qint32 outside;
    qint32 inside;
    qint32 style;
    const char16_t* text;  // the legend text as the sheet shows it
};

TEST(ConventionalSigns, ByKindAndProjectType) {
    const SignCase cases[] = {
        {"point of a technical plan", 1, 2000, 1, 0, 0, 0,
         u"- характерная точка контура здания, сооружения, объекта незавершенного строительства"},
        {"existing side, insufficient data", 0, 6, 2, 0, 0, 1,
         u"- существующая часть границы, имеющиеся в ЕГРН сведения о которой недостаточны для определения её "
         u"местоположения"},
        {"existing side in complex works", 4, 6, 2, 0, 0, 0, u"- существующая часть границы земельного участка"},
        {"overground part, boundary plan", 0, 2600, 2, 16711680, 0, 3, nullptr},
        {"overground part, complex works", 4, 2600, 2, 0, 0, 3, nullptr},
        {"directions of a technical plan", 1, 10100, 10, 0, 0, 0,
         u"- направления геодезических построений при определении координат характерных точек"},
        {"directions elsewhere", 3, 10100, 10, 0, 0, 0,
         u"- направления геодезических построений при определении координат характерных точек границ земельного "
         u"участка"},
        {"formed parcel, none in the document", 0, 600, 4, 0, 0, 0, u"- обозначение земельного участка"},
        {"zone", 0, 5100, 3, 92 + 155 * 256 + 55 * 65536, 150 + 214 * 256 + 127 * 65536, 0,
         u"- зона с особыми условиями использования территорий"},
        {"unknown code", 0, 5, 10, 0, 0, 0, u"- "},
        {"uncertain point, complex works", 4, 2, 1, 0, 16777215, 0,
         u"- характерная точка границы, сведения о которой не позволяют однозначно определить её положение на "
         u"местности"},
    };
    for (const SignCase& c : cases) {
        SCOPED_TRACE(c.name);
        Servis::project().bytProjectType = c.projectType;
        tavUZ sign;
        sign.SetUZ(c.kind);
        EXPECT_EQ(sign.intKind, c.kind);
        EXPECT_EQ(sign.bytType, c.type);
        EXPECT_EQ(sign.lngOutsideColor, c.outside);
        EXPECT_EQ(sign.lngInsideColor, c.inside);
        EXPECT_EQ(sign.lineDrawStyle, c.style);
        if (c.text) {
            EXPECT_EQ(sign.TextToCherteg(), QString::fromUtf16(c.text));
        }
        EXPECT_TRUE(sign.strTitleText.isEmpty());
        EXPECT_FLOAT_EQ(sign.LineWidthSM(), 0.02f);
    }
}

TEST(ConventionalSigns, SizesSamplesAndCeasingDesignations) {
    Servis::project().bytProjectType = 1;
    tavUZ point;
    point.SetUZ(2000);
    EXPECT_FLOAT_EQ(point.PointRadiusSM(), 0.05f);
    tavUZ basis;
    basis.SetUZ(10000);
    EXPECT_FLOAT_EQ(basis.LineWidthSM(), 0.05f);
    tavUZ ceasing;
    ceasing.SetUZ(800);
    EXPECT_TRUE(ceasing.IsTextOld);
    tavUZ fixed;
    fixed.SetUZ(3000);
    EXPECT_EQ(fixed.strTitleText, QStringLiteral(":ОН1"));
    EXPECT_FALSE(fixed.IsTextOld);
}

}  // namespace
