// The statement of angles and line lengths, read back from the document it writes.

#include <gtest/gtest.h>

#include <QFile>
#include <cmath>

#include "common/state.h"
#include "geometry/angle_texts.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "platform/environment.h"
#include "reports/office/fit.h"
#include "reports/office/office_layer.h"
#include "reports/ved_podg.h"
#include "reports_support.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"

namespace {

struct Station {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    std::shared_ptr<tavPolygon> contour = std::make_shared<tavPolygon>();
    std::shared_ptr<tavPolygon> marks = std::make_shared<tavPolygon>();
    Station() {
        // X is north, Y east: the orientation point due north of the station.
        marks->AddTochka(QStringLiteral("Ст"), 0, 0, false);
        marks->AddTochka(QStringLiteral("Нав"), 10, 0, false);
        contour->AddTochka(QStringLiteral("1"), 0, 10.12345, false);      // due east: 90°
        contour->AddTochka(QStringLiteral("2"), 10, 0, false);            // the orientation point: 0°
        contour->AddTochka(QStringLiteral("3"), 20, -0.0001, false);      // just anticlockwise of it
        contour->AddTochka(QStringLiteral("4"), -7.0004449, -3, false);
    }
    const tavTochka& station() const { return *marks->objTochki->Item(1); }
    const tavTochka& orientation() const { return *marks->objTochki->Item(2); }
};

QString CellText(office::Sheet* s, int row, int column) { return Servis::GetCellValue(s, row, column).toString(); }

QString Prop(office::Sheet* s, int row, int column, const char* element, const char* attribute) {
    return s->workbook()->styleProperty(QStringLiteral("table-cell"), office::effectiveCellStyle(*s, row, column),
                                        QString::fromLatin1(element), QString::fromLatin1(attribute));
}

TEST(VedPodg, TableTextsAnglesDistancesAndFormats) {
    Station st;
    const QString path = VedWord::MakeVedPodg(st.station(), st.orientation(), *st.contour);
    ASSERT_FALSE(path.isEmpty());
    const auto book = office::readWorkbook(path);
    office::Sheet* s = book->sheet(1);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(s->mergedArea(r, 1).col2, 3) << r;
    EXPECT_EQ(CellText(s, 1, 1), "Ведомость вычисленных углов и длин линий");
    EXPECT_EQ(CellText(s, 3, 1), "Точка стояния: Ст");
    EXPECT_EQ(CellText(s, 4, 1), "Точка наведения: Нав");
    EXPECT_EQ(CellText(s, 5, 1) + u'|' + CellText(s, 5, 2) + u'|' + CellText(s, 5, 3), "Точка|Угол|Расстояние");
    EXPECT_EQ(CellText(s, 6, 1), "1");
    EXPECT_EQ(CellText(s, 6, 2), Zadachi::DegToDMS(90, 0));
    EXPECT_EQ(CellText(s, 7, 2), Zadachi::DegToDMS(0, 0));
    EXPECT_TRUE(CellText(s, 8, 2).startsWith(QStringLiteral("359"))) << CellText(s, 8, 2).toStdString();
    EXPECT_EQ(Servis::GetCellValue(s, 6, 3).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(Servis::GetCellValue(s, 6, 3).toDouble(), 10.123);
    EXPECT_DOUBLE_EQ(Servis::GetCellValue(s, 7, 3).toDouble(), 10);
    EXPECT_EQ(s->findCell(10, 1), nullptr);

    for (int c = 1; c <= 3; ++c) {
        EXPECT_NEAR(office::columnWidthMm(*s, c), 35, 0.01);
        EXPECT_EQ(Prop(s, 5, c, "style:text-properties", "fo:font-weight"), "bold");
        EXPECT_EQ(Prop(s, 5, c, "style:text-properties", "fo:color"), "#ffffff");
        EXPECT_EQ(Prop(s, 5, c, "style:table-cell-properties", "fo:background-color"), "#000000");
        EXPECT_EQ(Prop(s, 9, c, "style:text-properties", "fo:font-size"), "9pt");
        EXPECT_EQ(Prop(s, 9, c, "style:paragraph-properties", "fo:text-align"), "end");
    }
    EXPECT_EQ(Prop(s, 2, 1, "style:paragraph-properties", "fo:text-align"), "center");
    EXPECT_NE(Prop(s, 2, 1, "style:text-properties", "fo:font-size"), "9pt");
    // A grid inside, a medium outline around A5:C9.
    EXPECT_EQ(Prop(s, 5, 1, "style:table-cell-properties", "fo:border-top"), "0.88mm solid #000000");
    EXPECT_EQ(Prop(s, 9, 3, "style:table-cell-properties", "fo:border-right"), "0.88mm solid #000000");
    EXPECT_EQ(Prop(s, 7, 2, "style:table-cell-properties", "fo:border-left"), "0.35mm solid #000000");
    EXPECT_EQ(Prop(s, 7, 2, "style:table-cell-properties", "fo:border-bottom"), "0.35mm solid #000000");
    EXPECT_GT(office::rowHeightPt(*s, 2), office::kDefaultRowHeightPt * 1.19);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(reports_test::Entry(written.readAll(), QStringLiteral("settings.xml"))
                    .contains("\"CursorPositionY\" config:type=\"int\">1<"))
        << "A2 selected";
}

TEST(VedPodg, DistancesHaveAtMostThreeDecimalsUnderEveryRounding) {
    for (quint8 mode : {quint8(0), quint8(1), quint8(2)}) {
        Servis::settings().bytOkruglType = mode;
        Station st;
        const auto book = office::readWorkbook(VedWord::MakeVedPodg(st.station(), st.orientation(), *st.contour));
        for (int r = 6; r <= 9; ++r) {
            const double d = Servis::GetCellValue(book->sheet(1), r, 3).toDouble();
            EXPECT_NEAR(d * 1000, std::round(d * 1000), 1e-6) << int(mode) << " row " << r << " " << d;
        }
    }
}

}  // namespace

