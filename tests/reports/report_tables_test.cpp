// The shared report tables, read back from the sheet they grow on.

#include <gtest/gtest.h>

#include "common/project_state.h"
#include "common/state.h"
#include "model/records/ish_punkt.h"
#include "model/point/point.h"
#include "polygon_builders.h"
#include "reports/office/fit.h"
#include "reports/office/office_layer.h"
#include "reports/report_tables.h"
#include "support/test_env.h"

namespace {

struct Tables : ::testing::Test {
    testing_support::TempHome home;
    office::Sheet* sheet = nullptr;
    std::unique_ptr<office::Workbook> book;
    void SetUp() override {
        book = Servis::OfficeOpenWorkbook(sheet, 1, QString(), 2);
        ASSERT_TRUE(book);
        // A header at row 3, the template's sample row at 4, a footer at 5.
        Servis::SetCellValue(sheet, 3, 1, QStringLiteral("Заголовок"));
        Servis::SetCellValue(sheet, 4, 1, QStringLiteral("образец"));
        Servis::SetCellValue(sheet, 5, 1, QStringLiteral("подвал"));
    }
    QString Text(int row, int column) const { return Servis::GetCellValue(sheet, row, column).toString(); }
    QString RowText(int row, int lastColumn = 8) const {
        QStringList cells;
        for (int c = 1; c <= lastColumn; ++c) cells << Text(row, c);
        return cells.join(u'|');
    }
    // The row's text with the points' names for documents in place of the first two numbers.
    static QString Named(const char* row, const tavPolygon& p) {
        QStringList cells = QString::fromUtf8(row).split(u'|');
        for (int i = 0; i < 2; ++i) cells[i] = p.objTochki->Item(cells[i].toInt())->NameFullUch();
        return cells.join(u'|');
    }
    static std::shared_ptr<tavPolygon> Square(qint32 kind = 5) {
        auto p = model_test::MakeContour(model_test::Rect(0, 0, 3, 4), kind);
        for (int i = 1; i <= 4; ++i) p->objTochki->Item(i)->SetGran(QStringLiteral("граница %1").arg(i));
        return p;
    }
};

TEST_F(Tables, BoundarySegmentsOfAnAreaAndOfALine) {
    auto area = Square();
    int row = 3;
    tavOffice::AddGranRows(sheet, row, *area, false);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(RowText(4, 4), Named("1|2|3|граница 1", *area));
    EXPECT_EQ(RowText(7, 4), Named("4|1|4|граница 4", *area));
    EXPECT_EQ(Text(8, 1), "образец");
    auto line = Square(80);
    row = 8;
    tavOffice::AddGranRows(sheet, row, *line, false);
    EXPECT_EQ(row, 11);
    EXPECT_EQ(RowText(11, 2), Named("3|4", *line));
}

TEST_F(Tables, MapPlanMergesARunOfOneDescription) {
    auto& p = Servis::project();
    p.bytProjectType = 3;
    p.blnIsMapPlan = true;
    Servis::settings().blnKPmergeEdge = true;
    auto contour = model_test::MakeContour({{0, 0}, {5, 0}, {5, 5}}, 5);
    for (int i = 1; i <= 3; ++i) contour->objTochki->Item(i)->SetGran(QString::fromLatin1(i < 3 ? "x" : "y"));
    int row = 3;
    tavOffice::AddGranRows(sheet, row, *contour, false);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(RowText(4, 3), "1|3|x");
    EXPECT_EQ(RowText(5, 3), "3|1|y");
    EXPECT_EQ(Text(6, 1), "образец");
}

// Each layout: where the description, the length, the dispute text and the merges go.
TEST_F(Tables, TheSevenLayouts) {
    struct Case {
        quint8 type;
        bool mapPlanMode;  // blnIsMapPlan: a map-plan that is not a boundary description
        bool wide;
        const char* row;   // columns A to H of the first row
        const char* merged;
    } cases[] = {
        {4, false, false, "1|2|3|граница 1|-|||", "E:F"},
        {3, false, false, "1|2|граница 1|||||", ""},
        {3, true, false, "1|2|граница 1|||||", "C:E"},
        {0, false, false, "1|2|3|граница 1||||", "D:E"},
        {4, false, true, "1|2|3|граница 1|||-|", "D:F G:H"},
        {3, true, true, "1|2|старая 1|||граница 1||", "C:E F:G"},
        {1, false, true, "1|2|3|||граница 1||", "C:E F:G"},
    };
    for (const auto& c : cases) {
        SetUp();
        Servis::project().bytProjectType = c.type;
        Servis::project().blnIsMapPlan = c.mapPlanMode;
        auto contour = Square();
        contour->objTochki->Item(1)->SetGranOld(QStringLiteral("старая 1"));
        int row = 3;
        tavOffice::AddGranRows(sheet, row, *contour, c.wide);
        const QString name = QString::fromLatin1(tavOffice::GranLayoutFor(c.wide).name);
        EXPECT_EQ(RowText(4), Named(c.row, *contour)) << name.toStdString();
        QStringList merged;
        for (int col = 1; col <= 8; ++col) {
            const office::Area a = sheet->mergedArea(4, col);
            if (a.col2 > col) merged << tavOffice::LetterOfColumn(col) + u':' + tavOffice::LetterOfColumn(a.col2);
        }
        EXPECT_EQ(merged.join(u' '), QString::fromLatin1(c.merged)) << name.toStdString();
    }
}

TEST_F(Tables, Instruments) {
    auto& s = Servis::settings();
    Servis::project().bytPribor = 0;
    s.strKIpribors = QStringLiteral("Тахеометр\t123-45\tСвидетельство 7\tq\tдо 01.01.2026");
    int row = 3;
    tavOffice::AddPriborRows(sheet, row);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(Text(4, 1), "образец");

    s.strKIpribors = QStringLiteral("Тахеометр\t123-45\tСвидетельство 7\tю\tдо 01.01.2026\rНивелир\t9\tСв. 8\tq\r"
                                    "GNSS\t77\tСв. 9\tю\t2027");
    row = 3;
    tavOffice::AddPriborRows(sheet, row);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(RowText(4), "1|Тахеометр||123-45. до 01.01.2026||Свидетельство 7||");
    EXPECT_EQ(Text(5, 1), "2");
    EXPECT_EQ(Text(5, 2), "GNSS");
    EXPECT_EQ(Text(6, 1), "подвал") << "the sample row deleted";
    EXPECT_EQ(sheet->mergedArea(5, 6).col2, 8);
    const auto border = [&](int r, int c) {
        return book->styleProperty(QStringLiteral("table-cell"), office::effectiveCellStyle(*sheet, r, c),
                                   QStringLiteral("style:table-cell-properties"), QStringLiteral("fo:border-bottom"));
    };
    EXPECT_FALSE(border(3, 1).isEmpty()) << "the grid starts at the header";
    EXPECT_FALSE(border(5, 8).isEmpty());
    EXPECT_TRUE(border(2, 1).isEmpty());
}

TEST_F(Tables, GeodeticPointsWithoutANameTakeNoRow) {
    auto& p = Servis::project();
    p.dateGeodesicBase = QDate(2024, 3, 15);
    p.objIshPunkty = std::make_shared<tavIshPunkty>();
    p.objIshPunkty->LoadFromOldFormat(QStringLiteral(
        "1\tГГС\t3 класс\t100\t200\tЦел\t\tЦел\r-\tГГС\t3 класс\t0\t0\t\t\t\r3\tОМС\t\t300\t400\t\t\t"));
    ASSERT_EQ(p.objIshPunkty->collIshPunkty.Count(), 3);
    int row = 3;
    tavOffice::AddIshPunktRows(sheet, row);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(Text(1, 7), "15 марта 2024г.");
    EXPECT_EQ(Text(4, 1) + u'|' + Text(4, 2) + u'|' + Text(4, 4) + u'|' + Text(4, 7), "1|ГГС 1|100|-");
    EXPECT_EQ(Text(5, 1) + u'|' + Text(5, 2) + u'|' + Text(5, 8), "2|ОМС 3|-");
    EXPECT_EQ(Text(6, 1), "подвал") << "the template's row took the last point";
}

}  // namespace
