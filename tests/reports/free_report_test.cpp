// The free-format statement: its stored layouts in the older program's coding, the template
// kinds, and the table it writes into a new workbook or at a template's "#TABLE#" cell.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "platform/error.h"
#include "polygon_builders.h"
#include "reports/free_report.h"
#include "reports/office/office_layer.h"
#include "reports_support.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"

namespace {

QString FreeS(const char* utf8) { return QString::fromUtf8(utf8); }

using reports::tavOtchetFree;

TEST(FreeReportLayouts, TheStoredCodingReadsBackAndIsWrittenByteForByte) {
    // Records by "|", fields by ¶, grid rows by ¦, the two cells of a row by TAB.
    const QString stored = FreeS("Номер-X-Y¶Номер точки\tНомера¦Координата X\tX¶|Мой¶Румбы\t-¶/home/me/Шаблон.ots");
    const QList<tavOtchetFree> layouts = reports::DecodeFreeLayouts(stored);
    ASSERT_EQ(layouts.size(), 2);
    EXPECT_EQ(layouts[0].Name, FreeS("Номер-X-Y"));
    EXPECT_EQ(layouts[0].Clip, FreeS("Номер точки\tНомера\rКоордината X\tX"));
    EXPECT_EQ(layouts[0].Template, QString());
    EXPECT_EQ(layouts[1].Name, FreeS("Мой"));
    EXPECT_EQ(layouts[1].Template, FreeS("/home/me/Шаблон.ots"));
    EXPECT_EQ(reports::EncodeFreeLayouts(layouts), stored);

    // An empty or unreadable value gives the two defaults.
    for (const QString& bad : {QString(), FreeS("без разделителей"), FreeS("a¶b|одно поле")}) {
        const QList<tavOtchetFree> d = reports::DecodeFreeLayouts(bad);
        ASSERT_EQ(d.size(), 2) << bad.toStdString();
        EXPECT_EQ(d[0].Name, FreeS("Номер-X-Y"));
        EXPECT_EQ(d[0].Clip, FreeS("Номер точки\tНомера характерных точек\rКоордината X\tX\rКоордината Y\tY"));
        EXPECT_EQ(d[1].Name, FreeS("Номер-Румб-Длина"));
        EXPECT_EQ(d[1].Clip, FreeS("Номер точки\tНомера характерных точек\rРумбы\tНаправление румбы (азимуты) линий, °\r"
                               "Длина линии\tДлина линий, метры"));
    }

    // Names with a separator are refused; titles lose theirs when stored.
    for (const char* name : {"a|b", "a¶b", "a¦b"}) EXPECT_EQ(reports::NameRefusal(FreeS(name)), FreeS("Имя шаблона не может содержать символы | ¶ ¦"));
    EXPECT_EQ(reports::NameRefusal(FreeS("Номер-X-Y (2)")), QString());
    EXPECT_EQ(reports::StoredClip(FreeS("Румбы\tА|Б¶В¦Г\rСКП\t")), FreeS("Румбы\tА Б В Г\rСКП\t"));

    // An empty or "-" title stands for its kind.
    const reports::FreeColumns c = reports::ColumnsFromClip(FreeS("Номер точки\t\rСКП\t-\rДлина линии\tДлина"));
    EXPECT_EQ(c.formats, (QStringList{FreeS("Номер точки"), FreeS("СКП"), FreeS("Длина линии")}));
    EXPECT_EQ(c.titles, (QStringList{FreeS("Номер точки"), FreeS("СКП"), FreeS("Длина")}));
}

TEST(FreeReportLayouts, TemplateKinds) {
    testing_support::TempHome home;
    const struct {
        const char* file;
        int kind;
    } cases[] = {{"a.ots", 1}, {"a.ods", 1}, {"a.FODS", 1}, {"a.xlt", 1}, {"a.xltx", 1}, {"a.ott", 2},
                 {"a.odt", 2}, {"a.dot", 2}, {"a.dotm", 2}, {"a.txt", 0}};
    for (const auto& c : cases) {
        const QString path = home.file(FreeS(c.file));
        testing_support::WriteBytes(path, "x");
        EXPECT_EQ(reports::TemplateKind(path), c.kind) << c.file;
    }
    EXPECT_EQ(reports::TemplateKind(QString()), 0);
    EXPECT_EQ(reports::TemplateKind(home.file(FreeS("missing.ots"))), 0);
}

// A project of a 4-point formed parcel and a 3-point line; the document written is read back.
struct FreeReport : ::testing::Test {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    std::shared_ptr<tavPolygon> parcel, line;
    void SetUp() override {
        parcel = model_test::MakeContour(model_test::Rect(0, 0, 10, 20), 5, FreeS(":ЗУ1"));
        line = model_test::MakeContour({{100, 0}, {100, 30}, {140, 30}}, 80, FreeS("Л1"));
        Servis::project().collPolygons.Add(parcel, parcel->Name);
        Servis::project().collPolygons.Add(line, line->Name);
        Servis::PolygonsSort(true);
    }
    std::unique_ptr<office::Workbook> Written() {
        if (viewer.opened.size() != 1) return nullptr;
        return office::readWorkbook(viewer.opened.first());
    }
    QString Cell(office::Sheet* s, int r, int c) { return Servis::GetCellValue(s, r, c).toString(); }
    // A template of one sheet with the given cells.
    QString Template(const QList<std::tuple<int, int, QString>>& cells, const QString& name = FreeS("Шаблон.ods")) {
        auto book = office::newWorkbook();
        for (const auto& [r, c, text] : cells) Servis::SetCellValue(book->sheet(1), r, c, text);
        const QString path = home.file(name);
        QString reason;
        EXPECT_TRUE(office::saveOds(*book, path, reason)) << reason.toStdString();
        return path;
    }
};

TEST_F(FreeReport, ANewWorkbookGetsABlockPerContourAtA1) {
    const reports::FreeColumns columns = reports::ColumnsFromClip(FreeS("Номер точки\tНомер\rКоордината X\tX\rОт точки до точки\t-"));
    ASSERT_FALSE(reports::MakeFreeReport(columns, QString()).isEmpty());
    const auto book = Written();
    ASSERT_TRUE(book);
    office::Sheet* s = book->sheet(1);
    EXPECT_EQ(Cell(s, 1, 1), parcel->OboznT(true));
    EXPECT_EQ(reports_test::MergedArea(*s, 1, 1), "A1:C1");
    EXPECT_EQ((QStringList{Cell(s, 2, 1), Cell(s, 2, 2), Cell(s, 2, 3)}), (QStringList{FreeS("Номер"), FreeS("X"), FreeS("От точки до точки")}));
    // Five rows for the four points, point 1 again; its side runs to point 2 once more.
    QStringList numbers;
    for (int r = 3; r <= 7; ++r) numbers << Cell(s, r, 1);
    EXPECT_EQ(numbers, (QStringList{FreeS("1"), FreeS("2"), FreeS("3"), FreeS("4"), FreeS("1")}));
    EXPECT_EQ(Cell(s, 3, 2), parcel->objTochki->Item(1)->X2_2str());
    EXPECT_EQ(Cell(s, 6, 3), parcel->objTochki->Item(4)->NameFull() + FreeS(" - ") + parcel->objTochki->Item(1)->NameFull());
    EXPECT_EQ(Cell(s, 7, 3), parcel->objTochki->Item(1)->NameFull() + FreeS(" - ") + parcel->objTochki->Item(2)->NameFull());
    // One empty row, then the line: its three points, the last one's side back to point 1.
    EXPECT_EQ(Cell(s, 8, 1), QString());
    EXPECT_EQ(Cell(s, 9, 1), line->OboznT(true));
    EXPECT_EQ(Cell(s, 10, 2), FreeS("X"));
    EXPECT_EQ((QStringList{Cell(s, 11, 1), Cell(s, 12, 1), Cell(s, 13, 1), Cell(s, 14, 1)}),
              (QStringList{FreeS("1"), FreeS("2"), FreeS("3"), QString()}));
    EXPECT_EQ(Cell(s, 13, 3), line->objTochki->Item(3)->NameFull() + FreeS(" - ") + line->objTochki->Item(1)->NameFull());
}

// A hole for the document follows its contour after an empty row merged across the table; a hole
// switched off is not written.
TEST_F(FreeReport, OnlyAHoleForTheDocumentFollowsItsContour) {
    const auto hole = model_test::MakeContour(model_test::Rect(2, 2, 2, 2), 30, FreeS("дыра"));
    const auto off = model_test::MakeContour(model_test::Rect(6, 2, 2, 2), 30, FreeS("выкл"));
    off->ToDoc = false;
    model_test::AddInner(*parcel, off);
    model_test::AddInner(*parcel, hole);
    const reports::FreeColumns columns = reports::ColumnsFromClip(FreeS("Номер точки\tНомер\rКоордината X\tX"));
    ASSERT_FALSE(reports::MakeFreeReport(columns, QString()).isEmpty());
    const auto book = Written();
    ASSERT_TRUE(book);
    office::Sheet* s = book->sheet(1);
    // The parcel's points in rows 3 to 7, the empty row 8, the hole's in rows 9 to 13.
    EXPECT_EQ(Cell(s, 8, 1) + Cell(s, 8, 2), QString());
    EXPECT_EQ(reports_test::MergedArea(*s, 8, 1), "A8:B8");
    EXPECT_EQ(Cell(s, 9, 2), hole->objTochki->Item(1)->X2_2str());
    EXPECT_EQ(Cell(s, 13, 1), Cell(s, 9, 1));
    EXPECT_EQ(Cell(s, 14, 1), QString());
    EXPECT_EQ(Cell(s, 15, 1), line->OboznT(true));
}

TEST_F(FreeReport, TheTableGoesAtTheTemplatesTableCellAfterItsPlaceholders) {
    Servis::project().strNameDogovor = FreeS("Договор 7");
    const QString path = Template({{1, 1, FreeS("По #DOGOVOR_NAME#")}, {10, 3, FreeS("#TABLE#")}, {11, 3, FreeS("Подпись")}});
    const reports::FreeColumns columns = reports::ColumnsFromClip(FreeS("Номер точки\tN\rКоордината X\tX\rКоордината Y\tY"));
    ASSERT_FALSE(reports::MakeFreeReport(columns, path).isEmpty());
    auto book = Written();
    ASSERT_TRUE(book);
    office::Sheet* s = book->sheet(1);
    EXPECT_EQ(Cell(s, 1, 1), FreeS("По Договор 7"));
    EXPECT_EQ(Cell(s, 10, 3), parcel->OboznT(true));
    EXPECT_EQ((QStringList{Cell(s, 11, 3), Cell(s, 11, 4), Cell(s, 11, 5)}), (QStringList{FreeS("N"), FreeS("X"), FreeS("Y")}));
    EXPECT_EQ(Cell(s, 12, 3), FreeS("1"));
    EXPECT_EQ(Cell(s, 12, 5), parcel->objTochki->Item(1)->Y2_2str());
    // The parcel's block (1 + 1 + 5 rows and one empty) and the line's (1 + 1 + 3) come before
    // the template's next row.
    EXPECT_EQ(Cell(s, 10 + 8 + 5 + 1, 3), FreeS("Подпись"));

    // Without "#TABLE#": the placeholders, no table.
    viewer.opened.clear();
    const QString plain = Template({{2, 2, FreeS("#DOGOVOR_NAME#")}}, FreeS("Без таблицы.ods"));
    ASSERT_FALSE(reports::MakeFreeReport(columns, plain).isEmpty());
    book = Written();
    ASSERT_TRUE(book);
    EXPECT_EQ(Cell(book->sheet(1), 2, 2), FreeS("Договор 7"));
    EXPECT_EQ(book->sheet(1)->usedRows(), 2);
}

TEST_F(FreeReport, WhatIsNotWrittenAndWhatStaysEmpty) {
    const reports::FreeColumns three = reports::ColumnsFromClip(FreeS("Номер точки\tN\rШирота\t\rДолгота (в градусах)\t"));
    {
        // A text-document template: told, nothing written.
        testing_support::ScopedScriptedUi ui;
        ui->ExpectMessage(FreeS("Шаблон отчета должен быть электронной таблицей OpenDocument (*.ots, *.ods)"));
        const QString ott = home.file(FreeS("Текст.ott"));
        testing_support::WriteBytes(ott, "x");
        EXPECT_EQ(reports::MakeFreeReport(three, ott), QString());
        EXPECT_TRUE(viewer.opened.isEmpty());
    }
    // A template that is gone: a new workbook with the table at A1. The coordinate system was not
    // chosen: the latitude and longitude columns stay empty.
    ASSERT_FALSE(reports::MakeFreeReport(three, home.file(FreeS("нет такого.ots"))).isEmpty());
    auto book = Written();
    ASSERT_TRUE(book);
    EXPECT_EQ(Cell(book->sheet(1), 1, 1), parcel->OboznT(true));
    EXPECT_EQ(Cell(book->sheet(1), 2, 2), FreeS("Широта"));
    EXPECT_EQ(Cell(book->sheet(1), 3, 1), FreeS("1"));
    EXPECT_EQ(Cell(book->sheet(1), 3, 2), QString());
    EXPECT_EQ(Cell(book->sheet(1), 3, 3), QString());

    // 27 columns reach past Z: error 5 before anything is written.
    viewer.opened.clear();
    QStringList rows;
    for (int i = 0; i < 27; ++i) rows << FreeS("Номер точки\t");
    try {
        reports::MakeFreeReport(reports::ColumnsFromClip(rows.join(u'\r')), QString());
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 5);
    }
    EXPECT_TRUE(viewer.opened.isEmpty());
}

}  // namespace
