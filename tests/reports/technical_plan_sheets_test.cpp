// The technical plan's later sheets (characteristics, parts, premises, conclusion, appendix) and
// the inspection act, read back from the documents written from the shipped templates.

#include "common/dictionaries.h"
#include "model/buildings/sub.h"
#include "reports_support.h"
#include "technical_plan_fixture.h"
#include "text_part_reading.h"

namespace technical_plan_test {

namespace {

// The code of a dictionary's text (the registry's texts may end in a blank).
QString Code(const Array2D& table, const char* text) {
    for (qsizetype r = 0; r < table.Rows(); ++r)
        if (table(r, 0).trimmed().compare(RS(text), Qt::CaseInsensitive) == 0) return table(r, 1);
    ADD_FAILURE() << "no " << text;
    return QString();
}

QString Premises(const char* name, const char* kn = "", double area = 0) {
    tavFlat f;
    f.strName = RS(name);
    f.strKNflat = RS(kn);
    f.dblAreaFlat = area;
    return f.Save();
}

QString Level(const char* number, const char* description = "") {
    tavLevel level;
    level.strNumberOnPlan = RS(number);
    level.strDescription = RS(description);
    return level.Save();
}

QString Part(const char* designation, double area, const QString& levels = QString()) {
    tavSub s;
    s.Obozn2 = RS(designation);
    s.IsObozn2 = true;
    s.Area = area;
    s.Levels = levels;
    return s.Save();
}

// The template's own sheet, for "left as the template has it".
QStringList Texts(const office::Sheet* sheet, int lastRow, int lastColumn) {
    QStringList out;
    for (int r = 1; r <= lastRow; ++r)
        for (int c = 1; c <= lastColumn; ++c) {
            const office::Cell* cell = sheet->findCell(r, c);
            out << (cell ? cell->text : QString());
        }
    return out;
}

}  // namespace

TEST_F(TechnicalPlan, CharacteristicsOneBlockPerBuilding) {
    // The older schema's building purposes: "Жилой дом" reads "жилое".
    Servis::settings().bytVersionSchemaTP = 1;
    LoadDictionaries();
    auto& p = Servis::project();
    p.objAddress = std::make_shared<tavAddress>();
    p.objAddress->Other = RS("у реки");
    const Pol a = Building(RS("1")), b = Building(RS("2"), 0, 50), c = Building(RS("3"), 0, 100);
    a->Construction_Name = RS("Дом");
    a->Assignation_Code = Code(tavXSD::dicts().dicAssBuilding, "Жилой дом");
    b->Construction_Name = RS("Баня");
    b->Area = 45.67;
    c->Construction_Name = RS("Гараж");
    auto book = Section(5);
    const office::Sheet* s = book->sheet(1);
    // Blocks at rows 3, 38 and 73, each from the empty block.
    EXPECT_EQ(Text(s, "C6") + Text(s, "C41") + Text(s, "C76"), RS("зданиезданиездание"));
    EXPECT_EQ(Text(s, "C23") + Text(s, "C58") + Text(s, "C93"), RS("ДомБаняГараж"));
    EXPECT_EQ(Text(s, "B41"), Text(s, "B6"));
    EXPECT_EQ(Text(s, "C21"), RS("жилое"));
    // New registration: no cadastral number; area 0 leaves the row, 45.67 prints "45,7".
    EXPECT_EQ(Text(s, "C7"), "");
    EXPECT_EQ(Text(s, "C29"), "");
    EXPECT_EQ(Text(s, "C64"), RS("45,7"));
    // No address of its own: the project's, its other description in row 20.
    EXPECT_EQ(Text(s, "C20"), RS("у реки"));

    // The second block alone, at row 3; changes registration writes the number.
    p.bytCodeTypeTP = 1;
    b->ChKN = RS("50:01:0101001:7");
    Open open("Характеристики");
    VedTP::TPReport report;
    VedTP::InitTPReport(report);
    VedTP::FillCharacteristics(report, open.sheet, 2);
    EXPECT_EQ(Text(open.sheet, "C23"), RS("Баня"));
    EXPECT_EQ(Text(open.sheet, "C7"), RS("50:01:0101001:7"));
    EXPECT_EQ(Text(open.sheet, "C58"), "");
    EXPECT_EQ(Text(open.sheet, "B38"), "");
}

TEST_F(TechnicalPlan, CharacteristicsOfTheComplexStopAfterItsName) {
    auto& p = Servis::project();
    p.bytTipTP = 5;
    p.objAddress = std::make_shared<tavAddress>();
    p.objAddress->Other = RS("у реки");
    Building(RS("1"));
    p.PolENK->Construction_Name = RS("Комплекс");
    p.PolENK->Assignation_Name = RS("Производство");
    p.PolENK->UtilizationTP = RS("Склады");
    Open open("Характеристики");
    VedTP::TPReport report;
    report.blnTPENK = true;
    VedTP::InitTPReport(report);
    VedTP::FillCharacteristics(report, open.sheet, 0);
    EXPECT_EQ(Text(open.sheet, "C6"), RS("единый недвижимый комплекс"));
    EXPECT_EQ(Text(open.sheet, "C21"), RS("Производство"));
    EXPECT_EQ(Text(open.sheet, "C23"), RS("Комплекс"));
    for (int row : {16, 17, 18, 19, 20, 24, 29, 30, 38}) EXPECT_EQ(Text(open.sheet, RS("C%1").arg(row)), "") << row;
}

TEST_F(TechnicalPlan, ThePurposeOfPremises) {
    LoadDictionaries();
    const Array2D& d = tavXSD::dicts().dicAssFlat;
    struct Case {
        const char* purpose;
        bool ancillary, common;
        const char* text;
    };
    const Case cases[] = {
        {"Нежилое помещение", true, true,
         "нежилое\nпомещение вспомогательного использования\nобщее имущество в многоквартирном доме"},
        {"Нежилое помещение", false, true, "нежилое\nобщее имущество в многоквартирном доме"},
        {"Нежилое помещение", false, false, "нежилое"},
        {"Квартира", true, true, "жилое\nквартира"},
        {"Комната", false, false, "жилое\nкомната (в квартире)"},
        {"Жилое помещение", false, false, "жилое"},
    };
    Open open("Помещения");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purpose);
        tavFlat f;
        f.strAssignation_Code_Flat = Code(d, c.purpose);
        f.blnAncillary = c.ancillary;
        f.blnCommon = c.common;
        VedTP::FlatPurposeCell(open.sheet, f, 13);
        EXPECT_EQ(Text(open.sheet, "C13"), RS(c.text));
    }
}

TEST_F(TechnicalPlan, PremisesAndParkingSpaces) {
    const Pol b = Building(RS("1"));
    tavFlat located;
    located.strName = RS("П3");
    located.AddressObj = std::make_shared<tavAddress>();
    located.AddressObj->IsAddress = false;
    located.AddressObj->Note = RS("в подвале");
    b->Flats = QStringList{Premises("П1", "", 12.34), Premises("П2", "50:01:0101001:9"), located.Save()}.join(QChar(29));
    auto book = Section(7);
    const office::Sheet* s = book->sheet(1);
    EXPECT_EQ(SheetNames(*book), Names({"Помещения"}));
    // Blocks at rows 6, 17 and 28.
    EXPECT_EQ(Text(s, "C16"), RS("П1"));
    EXPECT_EQ(Text(s, "C15"), RS("12,3"));
    EXPECT_EQ(Text(s, "B17"), Text(s, "B6"));
    // A numbered premises: the number alone.
    EXPECT_EQ(Text(s, "C17"), RS("50:01:0101001:9"));
    EXPECT_EQ(Text(s, "C19") + Text(s, "C27"), "");
    // The compact form: a location description in row +1, which stays visible.
    EXPECT_EQ(Text(s, "C38"), RS("П3"));
    EXPECT_TRUE(Text(s, "C33").contains(RS("в подвале")));
    EXPECT_FALSE(s->findRow(33)->hidden);

    // Parking spaces only: "Помещения" goes, its copy holds them; rows 13, 14 and 16 untouched.
    b->Flats.clear();
    tavFlat space;
    space.IsMM = true;
    space.strName = RS("ММ");
    space.dblAreaFlat = 13;
    b->MM = space.Save();
    Open open("Помещения");
    VedTP::TPReport report;
    VedTP::InitTPReport(report);
    VedTP::FillPremises(report, open.book.get(), open.sheet);
    EXPECT_FALSE(open.book->findSheet(RS("Помещения")));
    const office::Sheet* mm = open.book->sheet(RS("Машино-места"));
    EXPECT_EQ(Text(mm, "C15"), RS("13,0"));
    EXPECT_EQ(Text(mm, "C13") + Text(mm, "C14") + Text(mm, "C16"), "");

    // Neither: neither sheet.
    b->MM.clear();
    Open none("Помещения");
    VedTP::InitTPReport(report);
    VedTP::FillPremises(report, none.book.get(), none.sheet);
    EXPECT_FALSE(none.book->findSheet(RS("Помещения")));
    EXPECT_FALSE(none.book->findSheet(RS("Машино-места")));
}

TEST_F(TechnicalPlan, PartsWithoutAnyPartLeaveTheSheet) {
    Building(RS("1"));
    Open open("Части");
    const QStringList before = Texts(open.sheet, 20, 6);
    VedTP::TPReport report;
    VedTP::InitTPReport(report);
    VedTP::FillParts(report, open.sheet, 0);
    EXPECT_EQ(Texts(open.sheet, 20, 6), before);
}

TEST_F(TechnicalPlan, PartsContoursAndRecords) {
    const Pol building = Building(RS("1"));
    // A part of two contours, then a part without contour on levels 1 and 2.
    const Pol part = Contour(58, RS("ч"), model_test::Rect(1, 1, 2, 2));
    const Pol second = Contour(58, RS("ч2"), model_test::Rect(3, 3, 2, 2), 2);
    building->Subs = Part("чз1", 12.5, Level("1") + u'\r' + Level("2", "кладовая"));
    part->Area = 48.75;
    auto book = Section(6);
    const office::Sheet* s = book->sheet(1);
    // The contour part: its number, zone "-", a caption row per contour with five points each.
    EXPECT_EQ(Text(s, "C4"), part->TempNumberKontur);
    EXPECT_EQ(Text(s, "B7"), "-");
    EXPECT_EQ(Text(s, "A11"), part->VneshKonturs->Item(1)->TempNumberKontur);
    EXPECT_EQ(Text(s, "A17"), second->TempNumberKontur);
    EXPECT_EQ(Column(s, 'A', 12, 13), "1|2");
    // Points 12..16 and 18..22; the description two rows on, the summary six.
    EXPECT_EQ(Text(s, "A24"), "-");
    EXPECT_EQ(Text(s, "B28"), part->TempNumberKontur);
    EXPECT_EQ(Text(s, "C28"), RS("48,75"));
    // The record part's block follows at row 29 (rows 29..42).
    EXPECT_EQ(Text(s, "C29"), RS("чз1"));
    // The designation's field reaches across the block: a number of a part ("…:155/1") on one line.
    for (int row : {4, 29}) EXPECT_EQ(reports_test::MergedArea(*s, row, 3), QStringLiteral("C%1:F%1").arg(row));
    EXPECT_EQ(Text(s, "A38"), RS("номер на плане: 1; номер на плане: 2, кладовая"));
    EXPECT_EQ(Text(s, "B42"), RS("чз1"));
    EXPECT_EQ(Text(s, "C42"), RS("12,50"));  // every part's area with the decimals of the finest
    // The spare block after the last is gone.
    EXPECT_EQ(Text(s, "A46") + Text(s, "A51"), "");
}

TEST_F(TechnicalPlan, PartsOfTheComplexRunOnAcrossBlocks) {
    Servis::project().bytTipTP = 5;
    const Pol a = Building(RS("1")), b = Building(RS("2"), 0, 50);
    a->ChKN = RS("50:01:0101001:1");
    b->ChKN = RS("50:01:0101001:2");
    a->Subs = Part("чз1", 3) + QChar(31) + Part("чз2", 4);
    b->Subs = Part("чз1", 5.25);
    Open open("Части");
    VedTP::TPReport report;
    report.blnTPENK = true;
    VedTP::InitTPReport(report);
    VedTP::FillParts(report, open.sheet, 0);
    EXPECT_EQ(Column(open.sheet, 'A', 17, 19), "1|2|3");
    EXPECT_EQ(Text(open.sheet, "B19"), RS("50:01:0101001:2\nчз1"));
    // One column of areas, one count of decimals: the finest area's.
    EXPECT_EQ(Column(open.sheet, 'C', 17, 19), RS("3,00|4,00|5,25"));
    EXPECT_EQ(Text(open.sheet, "D19"), "-");
    // The spare row went.
    EXPECT_EQ(Text(open.sheet, "A20"), "");
    EXPECT_FALSE(open.sheet->findCell(20, 1) && open.sheet->findCell(20, 1)->style == u"Frame");
}

TEST_F(TechnicalPlan, ConclusionPerObjectAndFormulaSymbols) {
    auto& p = Servis::project();
    Servis::settings().bytVersionSchemaTP = 2;
    p.strPZ = RS("Точность SQR(2)");
    Building(RS("1"));
    Building(RS("2"), 0, 50)->Conclusion = RS("Своё\r\nзаключение");
    Open open("Заключение");
    VedTP::TPReport report;
    VedTP::InitTPReport(report);
    ASSERT_TRUE(p.blnOKSConclusion);
    VedTP::FillConclusion(open.sheet, 0);
    EXPECT_EQ(Text(open.sheet, "A4"), RS("Точность √(2)"));
    EXPECT_EQ(Text(open.sheet, "A8"), RS("Своё\nзаключение"));
    EXPECT_EQ(Text(open.sheet, "A5"), Text(open.sheet, "A1"));
    // The older schema: one conclusion, the project's.
    Servis::settings().bytVersionSchemaTP = 1;
    Open older("Заключение");
    VedTP::FillConclusion(older.sheet, 0);
    EXPECT_EQ(Text(older.sheet, "A4"), RS("Точность √(2)"));
    EXPECT_EQ(Text(older.sheet, "A8"), "");
}

TEST_F(TechnicalPlan, TheAppendixListsDocumentsWithSheets) {
    auto& p = Servis::project();
    Building(RS("1"));
    QStringList lines;
    for (const char* sheets : {"0", "2", "3"}) {
        tavDocument d;
        d.strName = RS("Документ на %1 л.").arg(RS(sheets));
        d.strListov = RS(sheets);
        lines << d.Save();
    }
    Open untouched("Приложение");
    p.strDocuments = lines.first();
    VedTP::FillAppendix(untouched.sheet, 0);
    EXPECT_EQ(Text(untouched.sheet, "A6"), "");
    EXPECT_EQ(untouched.sheet->findCell(6, 1)->style, "Frame");

    p.strDocuments = lines.join(u'\r');
    Open open("Приложение");
    VedTP::FillAppendix(open.sheet, 0);
    EXPECT_EQ(Column(open.sheet, 'A', 6, 8), "1|2|");
    EXPECT_EQ(Column(open.sheet, 'B', 6, 7), RS("Документ на 2 л.|Документ на 3 л."));
    // The grid over A6:B7 replaces the template's frame; the spare row went.
    EXPECT_NE(open.sheet->findCell(7, 2)->style, "Frame");
    EXPECT_FALSE(open.sheet->findCell(8, 1) && open.sheet->findCell(8, 1)->style == u"Frame");
}

TEST_F(TechnicalPlan, TheInspectionAct) {
    auto& p = Servis::project();
    p.strVidRabot = RS("50:01:0101001:100");
    p.strClients.clear();
    p.strPZ = RS("Здание снесено");
    p.dateDogovor = QDate();
    const auto book = text_part_test::ReadWritten(VedTP::MakeAI());
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(RS("Титул"));
    EXPECT_EQ(Text(s, "A2"),
              RS("1. Акт обследования подготовлен в результате выполнения кадастровых работ в целях представления в "
                 "орган регистрации прав заявления о снятии с учета здания с кадастровым № 50:01:0101001:100, права "
                 "на который не зарегистрированы в Едином государственном реестре недвижимости"));
    EXPECT_EQ(Text(s, "A4"), "-");
    EXPECT_EQ(Text(s, "C7"), RS("Петров Пётр Петрович"));
    EXPECT_EQ(Text(s, "C8"), RS("№ 0123 от 15.01.2020"));
    EXPECT_EQ(Text(s, "A16"), "-");
    // A contract without date: no " от ".
    EXPECT_EQ(Text(s, "D17"), RS("Договор № 12"));
    EXPECT_EQ(Text(s, "A22"), RS("Здание снесено"));
    // Rights registered, an organisation, a dated contract.
    p.blnRightInEGRN = true;
    p.dateDogovor = QDate(2024, 3, 5);
    QStringList cells = Servis::engineers().Row(0);
    cells[3] = RS("ООО «Кадастр»");
    cells[19] = RS("г. Москва");
    Servis::engineers().SetRow(0, cells);
    const auto second = text_part_test::ReadWritten(VedTP::MakeAI());
    ASSERT_TRUE(second);
    s = second->sheet(1);
    EXPECT_TRUE(Text(s, "A2").endsWith(RS("права на который зарегистрированы в Едином государственном реестре недвижимости")));
    EXPECT_EQ(Text(s, "A16"), RS("ООО «Кадастр»\nг. Москва"));
    EXPECT_EQ(Text(s, "D17"), RS("Договор № 12 от 05.03.2024"));
}

TEST_F(TechnicalPlan, TheFormTemplatesKeepTheirContracts) {
    for (const char* name : {"Templates/Text/IA", "Templates/Text/Declaration", "Templates/Text/Notice",
                             "Templates/Text/NoticeAct"}) {
        SCOPED_TRACE(name);
        const auto book = office::readWorkbook(reports::TemplatePath(QString::fromLatin1(name)));
        EXPECT_EQ(reports::TemplateShortcomings(*book, QString::fromLatin1(name)), QStringList());
    }
}

}  // namespace technical_plan_test
