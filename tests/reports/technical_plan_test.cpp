// The technical plan's text part, read back from the documents it writes into Reports/ from the
// shipped template, and its coordinate rows written into the template's sheets.

#include "reports_support.h"
#include "technical_plan_fixture.h"

namespace technical_plan_test {

TEST_F(TechnicalPlan, TheTemplateHoldsTheKeyedSectionsInOrderAndItsContract) {
    const auto book = office::readWorkbook(reports::TemplatePath(VedTP::TPTemplatePath()));
    QStringList keys;
    for (int i = 0; i <= 9; ++i)
        if (i != 1) keys << VedTP::TPSheetName(i);
    EXPECT_EQ(SheetNames(*book), keys);
    EXPECT_EQ(VedTP::TPSheetName(1), "");
    EXPECT_EQ(VedTP::TPSheetName(10), "");
    EXPECT_EQ(reports::TemplateShortcomings(*book, VedTP::TPTemplatePath()), QStringList());
}

// Which sheets a document keeps, in template order.
TEST_F(TechnicalPlan, TheSheetsOfSectionsThatDoNotApplyAreDeleted) {
    const QString premises = tavFlat().Save();
    struct Case {
        const char* what;
        std::function<void()> setup;
        bool complex;
        QStringList sheets;
    };
    const QStringList plain = Names({"Титул", "Исходные", "Измерения", "Местоположение", "Характеристики", "Приложение"});
    const std::vector<Case> cases = {
        {"a building", [] { Building(RS("1")); }, false, plain},
        {"a building with a part",
         [] {
             Building(RS("1"));
             Contour(58, RS("ч"), model_test::Rect(1, 1, 2, 2));
         },
         false, Names({"Титул", "Исходные", "Измерения", "Местоположение", "Характеристики", "Части", "Приложение"})},
        {"premises",
         [&] {
             Servis::project().bytTipTP = 4;
             Servis::project().strFlatsProject = premises;
         },
         false, Names({"Титул", "Исходные", "Характеристики", "Приложение"})},
        {"an unfinished building with a part",
         [] {
             Servis::project().bytTipTP = 2;
             Building(RS("1"));
             Contour(58, RS("ч"), model_test::Rect(1, 1, 2, 2));
         },
         false, plain},
        {"a structure being finished", [] { Servis::project().bytTipTP = 3; Building(RS("1")); }, false, plain},
        {"a parking space plan with a building",
         [] {
             Servis::project().bytTipTP = 6;
             Building(RS("1"));
             Contour(58, RS("ч"), model_test::Rect(1, 1, 2, 2));
         },
         false, plain},
        {"parts works",
         [] {
             Servis::project().bytCodeTypeTP = 2;
             Building(RS("1"));
         },
         false, Names({"Титул", "Исходные", "Измерения", "Приложение"})},
        {"the complex's own report",
         [] {
             Servis::project().bytTipTP = 5;
             Servis::project().strPZ = RS("Заключение");
             Building(RS("1"));
             Contour(58, RS("ч"), model_test::Rect(1, 1, 2, 2));
             Building(RS("2"), 0, 50);
         },
         true,
         Names({"Титул", "Исходные", "Измерения", "Характеристики", "Части", "Заключение", "Приложение"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Servis::ResetState();
        SetUp();
        c.setup();
        const auto books = Whole(c.complex);
        ASSERT_EQ(books.size(), 1u);
        EXPECT_EQ(SheetNames(*books[0]), c.sheets);
        EXPECT_TRUE(Servis::project().boolSaveZapros);
    }
}

TEST_F(TechnicalPlan, AnEmptyBlockListWritesTheTemplateUnchanged) {
    Contour(95, RS("Метки"), {{1, 1}, {2, 2}}, 0);
    VedTP::TPReport report;
    VedTP::InitTPReport(report);
    ASSERT_TRUE(Servis::project().collOKS->isEmpty());
    const auto book = office::readWorkbook(VedTP::MakeTPWorkbook(report, 0));
    EXPECT_EQ(SheetNames(*book).size(), 9);
    EXPECT_EQ(Text(book->sheet(RS("Титул")), "A3"), "");
}

TEST_F(TechnicalPlan, AComplexReportedByBlocksWritesOneDocumentPerSelectedBlock) {
    auto& p = Servis::project();
    p.bytTipTP = 5;
    tavDocument d;
    d.strName = RS("Разрешение на ввод");
    d.strNumber = RS("77-1");
    Building(RS("1"))->Documents = d.Save();
    Building(RS("2"), 0, 50);
    Building(RS("3"), 0, 100);
    // The contour list's rows 0 and 2: blocks 1 and 3.
    Servis::startup().KonturRowSelected = [](qsizetype row) { return row == 0 || row == 2; };
    const auto books = Whole();
    ASSERT_EQ(books.size(), 2u);
    // Blocks without premises: the premises sheet goes.
    EXPECT_EQ(SheetNames(*books[0]), Names({"Исходные", "Измерения", "Местоположение", "Характеристики", "Приложение"}));
    EXPECT_EQ(SheetNames(*books[1]), Names({"Исходные", "Измерения", "Местоположение", "Характеристики"}));
    const office::Sheet* source = books[0]->sheet(RS("Исходные"));
    EXPECT_EQ(Text(source, "A3"), RS("Исходные данные (№1 здание)"));
    EXPECT_EQ(Text(source, "B7"), RS("Разрешение на ввод"));
    EXPECT_EQ(Text(books[1]->sheet(RS("Исходные")), "A3"), RS("Исходные данные (№3 здание)"));

    // None selected: a word, and nothing written.
    Servis::startup().KonturRowSelected = [](qsizetype) { return false; };
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(RS("В списке контуров не выбран ни один объект комплекса"));
    EXPECT_TRUE(VedTP::MakeTP(false).isEmpty());
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(viewer.opened.size(), 2);
}

TEST_F(TechnicalPlan, TheLocationSectionAloneGivesOneSheetPerBlock) {
    for (int i = 0; i < 3; ++i) Building(QString::number(i + 1), 0, 50.0 * i);
    const auto book = Section(4);
    EXPECT_EQ(SheetNames(*book), Names({"Местоположение", "Местоположение (2)", "Местоположение (3)"}));
    // Each sheet its own block: the first point's X of blocks 1 and 3.
    EXPECT_EQ(Text(book->sheet(1), "C10"), "0,00");
    EXPECT_EQ(Text(book->sheet(3), "C10"), "100,00");
}

// A section that fails: its box, the document as far as it was filled, the later sections untouched.
TEST_F(TechnicalPlan, ASectionThatFailsEndsTheDocument) {
    Building(RS("1"));
    Servis::project().strPZ = RS("Заключение");
    VedTP::LaterSections().characteristics = [](VedTP::TPReport&, office::Workbook* book, office::Sheet*, int) {
        Servis::OfficeGetSheet(book, 0, false, RS("Нет такого листа"));
    };
    VedTP::LaterSections().conclusion = [](VedTP::TPReport&, office::Workbook*, office::Sheet* sheet, int) {
        Servis::SetCellValue(sheet, 3, 1, RS("заполнено"));
    };
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(RS("Нет такого листа"));
    const auto books = Whole();
    VedTP::LaterSections() = {};
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(ui->pending(), 0);
    // Nothing deleted after the failure; the title and location were filled, the conclusion not.
    EXPECT_EQ(SheetNames(*books[0]).size(), 9);
    EXPECT_EQ(Text(books[0]->sheet(RS("Титул")), "A3"), RS("ЗДАНИЯ"));
    EXPECT_EQ(Text(books[0]->sheet(RS("Местоположение")), "B10"), "1");
    EXPECT_EQ(Text(books[0]->sheet(RS("Заключение")), "A3"), "");
}

TEST_F(TechnicalPlan, TheTitle) {
    Building(RS("1"));
    auto book = Section(0);
    const office::Sheet* s = book->sheet(RS("Титул"));
    EXPECT_EQ(SheetNames(*book), Names({"Титул"}));
    EXPECT_EQ(Text(s, "A3"), RS("ЗДАНИЯ"));
    EXPECT_EQ(Text(s, "A7"), RS("Создание здания"));
    EXPECT_EQ(Text(s, "C11"), RS("Петров Пётр Петрович"));
    EXPECT_EQ(Text(s, "C13"), RS("№ 0123 от 15.01.2020"));
    EXPECT_EQ(Text(s, "A18"), RS("Ассоциация кадастровых инженеров"));
    EXPECT_EQ(Text(s, "A20"), "-");
    EXPECT_EQ(Text(s, "D21"), RS("Договор № 12 от 05.03.2024"));
    // Without dates no " от ".
    Servis::project().dateDogovor = QDate();
    QStringList cells = Servis::engineers().Row(0);
    cells[24] = QString();
    cells[8] = RS("ООО «Кадастр»");
    cells[19] = RS("г. Москва");
    Servis::engineers().SetRow(0, cells);
    book = Section(0);
    s = book->sheet(1);
    EXPECT_EQ(Text(s, "D21"), RS("Договор № 12"));
    EXPECT_EQ(Text(s, "C13"), RS("№ 0123"));
    EXPECT_EQ(Text(s, "A20"), RS("ООО «Кадастр»\nг. Москва"));
}

TEST_F(TechnicalPlan, SourceDataTables) {
    const Pol b = Building(RS("1"));
    // Premises numbers: only object numbers are listed.
    QStringList flats;
    for (const char* kn : {"", "-", "50:01:0101001", "50:01:0101001:100"}) {
        tavFlat f;
        f.strKNflat = RS(kn);
        flats << f.Save();
    }
    b->Flats = flats.join(QChar(29));
    b->Cad_Number_Prev = RS("50:01:0101001:1\r50:01:0101001:2\r50:01:0101001:1");
    Servis::project().strDocuments.clear();
    auto book = Section(2);
    const office::Sheet* s = book->sheet(1);
    // No document: the spare row stays and every later table is one row lower.
    EXPECT_EQ(Text(s, "A7"), "");
    EXPECT_EQ(Text(s, "A8").left(2), "2.");
    EXPECT_EQ(Text(s, "C9"), RS("МСК-50"));
    // Earlier numbers a, b, a: two rows a, b from row 21.
    EXPECT_EQ(Column(s, 'B', 21, 22), RS("50:01:0101001:1|50:01:0101001:2"));
    EXPECT_EQ(Text(s, "A21"), "1");
    EXPECT_NE(s->findCell(21, 1)->style, "Frame");  // two rows get the grid
    EXPECT_EQ(Text(s, "A23").left(2), "5.");
    // Premises from row 27, one number; parking spaces keep their spare row.
    EXPECT_EQ(Text(s, "B27"), RS("50:01:0101001:100"));
    EXPECT_EQ(Text(s, "A28"), RS("Машино-места"));
    EXPECT_EQ(Text(s, "A32").left(2), "6.");

    // A single earlier number, a premises plan: no grid, nothing in the coordinate-system rows.
    Servis::project().bytTipTP = 4;
    tavFlat f;
    f.strCad_Number_Prev_Flat = RS("50:01:0101001:7");
    Servis::project().strFlatsProject = f.Save();
    book = Section(2);
    s = book->sheet(1);
    EXPECT_EQ(Text(s, "C9"), "");
    EXPECT_EQ(Text(s, "B21"), RS("50:01:0101001:7"));
    EXPECT_EQ(s->findCell(21, 1)->style, "Frame");  // a single row gets no grid
    // Premises plans list no premises numbers: the tables keep their spare rows.
    EXPECT_EQ(Text(s, "A31").left(2), "6.");
}

TEST_F(TechnicalPlan, TheComplexListsEveryBlockInTheSourceData) {
    Servis::project().bytTipTP = 5;
    Building(RS("1"))->ChKN = RS("50:01:0101001:5");
    Building(RS("2"), 0, 50, 40);  // being formed: no number
    const auto books = Whole(true);
    const office::Sheet* s = books.at(0)->sheet(RS("Исходные"));
    EXPECT_EQ(Text(s, "F33"), "3");
    EXPECT_EQ(Column(s, 'A', 34, 35), "1|2");
    EXPECT_EQ(Column(s, 'B', 34, 35), RS("здание|здание"));
    EXPECT_EQ(Column(s, 'F', 34, 35), RS("50:01:0101001:5|-"));
}

TEST_F(TechnicalPlan, Measurements) {
    const Pol first = Building(RS("1"));
    Building(RS("2"), 1, 20)->NotIzmer = true;
    // A part of two contours (the second one level deeper) and a part of twelve points.
    const Pol part = Contour(58, RS("ч"), model_test::Rect(1, 1, 2, 2));
    Contour(58, RS("ч2"), model_test::Rect(3, 3, 2, 2), 2);
    QList<std::pair<double, double>> twelve;
    for (int i = 0; i < 12; ++i) twelve << std::pair<double, double>(i, i * i);
    const Pol other = Contour(58, RS("ч3"), twelve);
    auto book = Section(3);
    const office::Sheet* s = book->sheet(1);
    const QString number = first->TempNumberKontur;
    const QString p = part->TempNumberKontur, q = other->TempNumberKontur;
    ASSERT_FALSE(number.isEmpty());
    // Method: the measured building, the part's two contours under its number, the other part.
    EXPECT_EQ(Column(s, 'A', 7, 10), RS("%1|%2 1/2|%2 2/2|%3").arg(number, p, q));
    EXPECT_EQ(Column(s, 'B', 7, 10), "1-4|1-4|1-4|1-12");
    // Accuracy: the measured building alone; parts: C holds the part number for both contours.
    EXPECT_EQ(Text(s, "A14"), number);
    EXPECT_EQ(Text(s, "A15").left(2), "3.");
    EXPECT_EQ(Column(s, 'A', 18, 20), RS("1/2|2/2|%1").arg(q));
    EXPECT_EQ(Column(s, 'C', 18, 20), RS("%1|%1|%2").arg(p, q));

    // Parts works: only the parts in the method table, only the mark set in the accuracy table.
    Servis::project().bytCodeTypeTP = 2;
    Contour(95, RS("М"), {{5, 5}, {6, 6}});
    book = Section(3);
    s = book->sheet(1);
    EXPECT_EQ(Column(s, 'A', 7, 9), RS("%1 1/2|%1 2/2|%2").arg(p, q));
    EXPECT_EQ(Column(s, 'A', 13, 14), "-|3. Точность положения характерных точек контуров частей");
    EXPECT_EQ(Text(s, "B13"), "1-2");
    // An unfinished building: no parts; the parts table keeps its spare row.
    Servis::project().bytCodeTypeTP = 0;
    Servis::project().bytTipTP = 2;
    book = Section(3);
    s = book->sheet(1);
    EXPECT_EQ(Text(s, "A7"), number);
    EXPECT_EQ(Text(s, "A8").left(2), "2.");
    EXPECT_EQ(Column(s, 'A', 11, 12), RS("%1|-").arg(number));
    EXPECT_EQ(Text(s, "A13").left(2), "3.");
    EXPECT_EQ(Text(s, "A16"), "");
    EXPECT_EQ(s->findCell(16, 1)->style, "Frame");
}

// The coordinate table of one block, written into the location sheet's table from row 9.
TEST_F(TechnicalPlan, CoordinateRows) {
    auto rows = [](bool knCross, bool shortTable = false, int zones = 1, int zone = 0) {
        auto open = std::make_unique<Open>("Местоположение");
        int row = knCross ? 18 : 9;
        VedTP::AddOksKoorRows(open->sheet, Block(1), row, row, zones, zone, knCross, shortTable);
        return std::make_pair(std::move(open), row);
    };
    {
        SCOPED_TRACE("one contour");
        Building(RS("1"));
        Servis::BuildOKSColl();
        auto [o, row] = rows(false);
        EXPECT_EQ(row, 14);
        EXPECT_EQ(Column(o->sheet, 'B', 10, 14), "1|2|3|4|1");
        EXPECT_EQ(Text(o->sheet, "A10"), "-");
        EXPECT_EQ(Text(o->sheet, "C6"), "-");
        EXPECT_EQ(Text(o->sheet, "H10"), Block(1).FirstPolygon->UndergroundText());
        EXPECT_EQ(Text(o->sheet, "A16"), RS("Наименьшая отметка (высота), м"));
    }
    {
        SCOPED_TRACE("two contours, the second with an inner contour; zones 1 and 2");
        Servis::ResetState();
        SetUp();
        const Pol a = Building(RS("1"));
        const Pol b = Building(RS("2"), 1, 20);
        model_test::AddInner(*b, model_test::MakeContour(model_test::Rect(22, 2, 2, 2), 30, RS("в")));
        Servis::BuildOKSColl();
        Servis::project().bytCoordZoneProject = 1;
        auto& zones = Block(1).FirstPolygon->Zones;
        zones->Add(1);
        zones->Add(2);
        auto [o, row] = rows(false, false, 2, 1);
        const office::Sheet* s = o->sheet;
        // Zone 1: heading, 5 rows; heading, 5 rows, caption, 5 rows of the inner contour.
        EXPECT_EQ(Text(s, "C6"), "1");
        EXPECT_EQ(Text(s, "A10"), a->TempNumberKontur);
        EXPECT_EQ(Text(s, "A11"), a->TempNumberKontur);
        EXPECT_EQ(Text(s, "A16"), b->TempNumberKontur);
        EXPECT_EQ(Text(s, "A22"), RS("внутренний контур"));
        EXPECT_EQ(Text(s, "A23"), b->TempNumberKontur);
        EXPECT_EQ(reports_test::MergedArea(*s, 10, 1), "A10:K10");
        // Zone 2: the header again with "2", then all contours again.
        EXPECT_EQ(Text(s, "C28"), "2");
        EXPECT_EQ(Text(s, "A32"), a->TempNumberKontur);
        EXPECT_EQ(row, 49);
        EXPECT_EQ(Text(s, "A51"), RS("Наименьшая отметка (высота), м"));
        // The short table: the first zone only, no zone cell.
        auto [shortOne, shortRow] = rows(false, true, 2, 1);
        EXPECT_EQ(Text(shortOne->sheet, "C6"), "");
        EXPECT_EQ(shortRow, 9 + 6 + 6 + 1 + 5);
    }
    {
        SCOPED_TRACE("points on other objects' boundaries");
        Servis::ResetState();
        SetUp();
        const Pol a = Building(RS("1"));
        Building(RS("2"), 1, 20);
        a->objTochki->Item(1)->SetKNcross(RS("50:01:0101001:9"));
        a->objTochki->Item(3)->SetKNcross(RS("50:01:0101001:9"));
        Servis::BuildOKSColl();
        auto [o, row] = rows(true);
        // A heading row and points 1 and 3, never the closing repeat; the second contour nothing.
        EXPECT_EQ(row, 21);
        EXPECT_EQ(Column(o->sheet, 'B', 20, 21), "1|3");
        EXPECT_EQ(Text(o->sheet, "J20"), RS("50:01:0101001:9"));
        EXPECT_EQ(Text(o->sheet, "G20"), a->UndergroundText());
        // Rows inserted for the two points alone: none left empty under the table.
        EXPECT_EQ(o->sheet->usedRows(), Open("Местоположение").sheet->usedRows() + 2);
    }
    {
        SCOPED_TRACE("every contour left out, and a contour without points");
        Servis::ResetState();
        SetUp();
        const Pol a = Building(RS("1"));
        a->NotIzmer = true;
        Servis::BuildOKSColl();
        auto [o, row] = rows(false);
        EXPECT_EQ(row, 10);
        EXPECT_EQ(Text(o->sheet, "A11"), RS("Сведения о наименьшей и наибольшей отметке (высоте) объекта недвижимости:"));
        // No points: the heading and caption rows stay, no point rows.
        const auto empty = std::make_shared<tavPolygon>();
        empty->TipPod = 35;
        model_test::AddInner(*empty, model_test::MakeContour(model_test::Rect(2, 2, 1, 1), 30, RS("в")));
        QString number;
        int r = 9;
        VedTP::AddKonturKoorRows(o->sheet, r, empty, 1, RS("K"), 0, false, number, false);
        EXPECT_EQ(r, 9 + 1 + 5);
        EXPECT_EQ(Text(o->sheet, "A10"), RS("внутренний контур"));
        r = 9;
        VedTP::AddKonturKoorRows(o->sheet, r, empty, 0, RS("F"), 0, false, number, false);
        EXPECT_EQ(r, 9 + 1 + 5);
    }
}

// A building in three zones, the project's zone 2: point 3 has no coordinates of zone 1, points 1,
// 3 and 4 none of zone 3. Their cells read "-" (never 0) and the run names them once.
TEST_F(TechnicalPlan, PointsWithoutCoordinatesInTheListedZone) {
    const Pol b = Building(RS("Здание"));
    Servis::project().bytCoordZoneProject = 2;
    for (int i = 1; i <= 4; ++i) {
        tavTochka& pt = *b->objTochki->Item(i);
        if (i != 3) pt.SetXYzone(1, 100 + i, 200 + i);
        if (i == 2) pt.SetXYzone(3, 300 + i, 400 + i);
    }
    Servis::BuildOKSColl();
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(RS("Зона 1, контур Здание: точки 3\r\nЗона 3, контур Здание: точки 1, 3, 4"));
    const Book book = Section(4);
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(1);
    // Zone 1 in rows 10 to 14, zone 2 (the project's own coordinates) in 19 to 23, zone 3 in 28 to 32.
    EXPECT_EQ(Text(s, "C6") + Text(s, "C15") + Text(s, "C24"), "123");
    EXPECT_EQ(Column(s, 'B', 28, 32), "1|2|3|4|1");
    EXPECT_EQ(Column(s, 'C', 10, 14), "101,00|102,00|-|104,00|101,00");
    EXPECT_EQ(Column(s, 'D', 10, 14), "201,00|202,00|-|204,00|201,00");
    EXPECT_EQ(Column(s, 'C', 19, 23), "0,00|10,00|10,00|0,00|0,00");
    EXPECT_EQ(Column(s, 'C', 28, 32), "-|302,00|-|-|-");
    EXPECT_EQ(Column(s, 'D', 28, 32), "-|402,00|-|-|-");
    EXPECT_EQ(ui->pending(), 0);
}

TEST_F(TechnicalPlan, CoordinateRowsOfComplexWorks) {
    Servis::project().bytProjectType = 4;
    // Block 1: a removed building alone; block 2: an existing one with its removed shape.
    const Pol removed = Building(RS("А"), 0, 20, 63);
    Building(RS("Б"), 0, 40);
    const Pol paired = Building(RS("В"), 1, 60, 63);
    Servis::BuildOKSColl();
    ASSERT_EQ(Servis::project().collOKS->Count(), 2);
    Open o("Местоположение");
    int row = 10;
    VedTP::AddOksKoorRows(o.sheet, Block(1), row, 10, 1, 0, false, false);
    const office::Sheet* s = o.sheet;
    // Its coordinates as the existing ones, "-" for a zero coordinate and for the new ones.
    EXPECT_EQ(row, 15);
    EXPECT_EQ(Column(s, 'C', 11, 12), RS("20,00|30,00"));
    EXPECT_EQ(Column(s, 'D', 11, 12), RS("-|-"));
    EXPECT_EQ(Column(s, 'F', 11, 11) + Text(s, "G11") + Text(s, "H11"), "---");
    ASSERT_TRUE(paired->PolSmegNew());
    row = 20;
    Open o2("Местоположение");
    VedTP::AddOksKoorRows(o2.sheet, Block(2), row, 10, 1, 0, false, false);
    // The removed shape with its new contour is left out: one heading and five rows.
    EXPECT_EQ(row, 26);
    EXPECT_EQ(Text(o2.sheet, "C22"), RS("60,00"));  // the old coordinates from the removed shape
    EXPECT_EQ(Text(o2.sheet, "F22"), RS("40,00"));
    (void)removed;
}

TEST_F(TechnicalPlan, Location) {
    Building(RS("1"));
    auto book = Section(4);
    const office::Sheet* s = book->sheet(1);
    EXPECT_EQ(Column(s, 'B', 10, 14), "1|2|3|4|1");
    EXPECT_EQ(Text(s, "I16"), "-");
    EXPECT_EQ(Text(s, "I17"), "-");
    // Without parking spaces the parking-space block is untouched.
    EXPECT_EQ(Text(s, "E25"), "");
    EXPECT_EQ(Text(s, "A24").left(2), "3.");
}

TEST_F(TechnicalPlan, ParkingSpacesByMarks) {
    auto& p = Servis::project();
    p.bytTipTP = 6;
    Building(RS("1"));
    // A mark set with points 1, 2, and a parking space of its own contour.
    Contour(95, RS("М"), {{100, 100}, {100, 110}});
    const Pol space = Contour(34, RS("мм"), model_test::Rect(0, 0, 2, 5));
    space->MM = ParkingRecord(RS("7"), RS("М/1\rМ/1\rМ/9"));
    // Three records of the project without contours: the first with typed distances.
    p.strMMProject = QStringList({ParkingRecord(RS("1"), {}, RS("1\t2\t2,5")), ParkingRecord(RS("2"), RS("М")),
                                  ParkingRecord(RS("3"))})
                         .join(QChar(29));
    auto book = Section(4);
    const office::Sheet* s = book->sheet(1);
    // A parking-space plan writes nothing above the parking-space blocks.
    EXPECT_EQ(Text(s, "C6"), "");
    EXPECT_EQ(Text(s, "B10"), "");
    // Record 1: no contour; the typed distance in the side-lengths table, the marks table kept.
    EXPECT_EQ(Text(s, "E21"), RS("Машино-место1"));
    EXPECT_EQ(Text(s, "A26"), "");
    EXPECT_EQ(Text(s, "A30"), "1");
    EXPECT_EQ(Text(s, "D30"), "2");
    EXPECT_EQ(Text(s, "H30"), RS("2,5"));
    // Records 2 and 3 in blocks of 21 rows: a mark text of one character is no mark.
    EXPECT_EQ(Text(s, "E42"), RS("Машино-место2"));
    EXPECT_EQ(Text(s, "A47"), "");
    EXPECT_EQ(Text(s, "E63"), RS("Машино-место3"));
    // The parking space with its contour: M/1 twice gives its rows twice, M/9 is no mark.
    EXPECT_EQ(Text(s, "E84"), RS("Машино-место7"));
    EXPECT_EQ(Column(s, 'A', 89, 97), RS("1|1|1|1|1|1|1|1|Расстояния между характерными точками контура машино-места"));
    EXPECT_EQ(Column(s, 'D', 89, 92), "1|2|3|4");
    EXPECT_EQ(Text(s, "H89"), RS("141,42"));
    // Side lengths: four rows, the last back to point 1.
    EXPECT_EQ(Column(s, 'D', 100, 103), "2|3|4|1");
    EXPECT_EQ(Text(s, "H100"), "2,00");
    // The mark's coordinates once, as text of two decimals; the row below the table merged A:K;
    // the other points' table keeps its spare row.
    EXPECT_EQ(Text(s, "A108"), "1");
    EXPECT_EQ(Text(s, "C108"), RS("100,00"));
    EXPECT_EQ(reports_test::MergedArea(*s, 109, 1), "A109:K109");
    EXPECT_EQ(Text(s, "A113"), "");
    EXPECT_EQ(s->findCell(113, 1)->style, "Frame");
    // No fifth block.
    EXPECT_EQ(Text(s, "A114"), "");
}

TEST_F(TechnicalPlan, EarlierNumbersText) {
    auto record = [](const char* number, QDate date, const char* organ, const char* type = nullptr) {
        tavOldNumber n;
        if (type) n.TypeN = RS(type);
        n.Number = RS(number);
        n.DateN = date;
        n.Organ = RS(organ);
        return n;
    };
    const tavOldNumber a = record("123", QDate(2020, 5, 12), "БТИ");
    const tavOldNumber b = record("45", QDate(), "-");
    const tavOldNumber c = record("6", QDate(2020, 5, 12), "-");
    const tavOldNumber d = record("7", QDate(), "БТИ");
    const tavOldNumber e = record("8", QDate(), "", "нет такого кода");
    struct Case {
        QString stored;
        QString expected;
    };
    const std::vector<Case> cases = {
        {RS("-"), RS("шаблон")},
        {RS("-\r-"), RS("шаблон")},
        {a.Save() + u'\r' + b.Save(), a.TypeText() + RS(": 123 (12.05.2020, БТИ)\n") + b.TypeText() + RS(": 45")},
        {c.Save(), c.TypeText() + RS(": 6 (12.05.2020)")},
        {d.Save(), d.TypeText() + RS(": 7 (БТИ)")},
        {e.Save(), tavXSD::CodeToText(tavXSD::dicts().dicOldNumber, RS("нет такого кода")) + RS(": 8")},
    };
    Open o("Характеристики");
    for (const Case& x : cases) {
        Servis::SetCellValue(o.sheet, 10, 3, RS("шаблон"));
        VedTP::OldNumbersText(o.sheet, x.stored, 2);
        EXPECT_EQ(Text(o.sheet, "C10"), x.expected) << x.stored.toStdString();
    }
    // Complex works: column I.
    Servis::project().bytProjectType = 4;
    VedTP::OldNumbersText(o.sheet, d.Save(), 2);
    EXPECT_EQ(Text(o.sheet, "I10"), d.TypeText() + RS(": 7 (БТИ)"));
}

}  // namespace technical_plan_test
