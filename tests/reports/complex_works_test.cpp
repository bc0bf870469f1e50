// The complex works' text parts, read back from the documents they write into Reports/ from the
// shipped templates: the workbook of the objects with rights and the one without.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/engineers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_contours.h"
#include "model/records/document.h"
#include "model/buildings/oks.h"
#include "model/buildings/oks_blocks.h"
#include "model/buildings/old_number.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "model/neighbours/smegnik.h"
#include "polygon_builders.h"
#include "reports/complex_works/ved_kkr.h"
#include "reports/office/office_layer.h"
#include "reports/templates.h"
#include "support/mp_project.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"
#include "text_part_reading.h"

namespace complex_works_test {

using Pol = std::shared_ptr<tavPolygon>;
using Book = std::unique_ptr<office::Workbook>;
using text_part_test::CellText;
using text_part_test::SheetNames;
QString RS(const char* utf8) { return QString::fromUtf8(utf8); }

QStringList Names(std::initializer_list<const char*> names) {
    QStringList out;
    for (const char* n : names) out << RS(n);
    return out;
}

struct ComplexWorks : ::testing::Test {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    void SetUp() override {
        for (const char* name : {"KKR", "KKR_NO"}) {
            const QString relative = QStringLiteral("Templates/Text/%1.fods").arg(QString::fromLatin1(name));
            const QString target = home.file(relative);
            QDir().mkpath(QFileInfo(target).absolutePath());
            ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + QStringLiteral("/data/") + relative, target));
        }
        registry_testing::FillBoundaryPlanParticulars([this](const QString& n) { return home.file(n); });
        auto& p = Servis::project();
        p.bytProjectType = 4;
        p.bytCoordZoneProject = 0;
        p.bytKIproject = 1;  // the engineer of slot 0
        p.strKvartalKKR = RS("50:01:0101001\r50:01:0101002");
        p.dateCadastral = QDate(2024, 5, 6);
    }
    // A parcel of 20 × 20 m at x with points 1..4.
    static Pol Parcel(qint32 kind, const QString& name, double x = 0) {
        auto c = model_test::MakeContour(model_test::Rect(x, 0, 20, 20), kind, name);
        for (const auto& pt : *c->objTochki) pt->IsNew = false;
        Servis::project().collPolygons.Add(c, name);
        return c;
    }
    // A building of 5 × 5 m opening a block.
    static Pol Building(qint32 kind, const QString& name, double x = 0) {
        auto c = model_test::MakeContour(model_test::Rect(x + 2, 2, 5, 5), kind, name);
        for (const auto& pt : *c->objTochki) pt->IsNew = false;
        c->TreeLevel = 0;
        Servis::project().collPolygons.Add(c, name);
        return c;
    }
    static Book Whole() {
        Servis::PolygonsSort(true);
        return text_part_test::ReadWritten(VedKKR::MakeKKR());
    }
    static Book Section(int section) {
        Servis::PolygonsSort(true);
        return text_part_test::ReadSection([section](Book& b) { return VedKKR::FillKKRSheet(section, false, b); });
    }
    static Book WholeNO() {
        Servis::PolygonsSort(true);
        return text_part_test::ReadWritten(VedKKR_NO::MakeKKRNO());
    }
    static QString Text(const office::Sheet* sheet, const char* cell) { return CellText(sheet, cell); }
    static QString Text(const office::Sheet* sheet, int row, int column) { return CellText(sheet, row, column); }
    // The first row from `from` whose cell in the column holds the text; 0 when none.
    static int RowOf(const office::Sheet* sheet, int column, const QString& text, int from = 1) {
        for (int r = from; r <= 2000; ++r)
            if (CellText(sheet, r, column) == text) return r;
        return 0;
    }
    static void Engineer(int slot, const char* surname) {
        QStringList cells = Servis::engineers().Row(slot);
        cells[0] = RS(surname);
        cells[1] = RS("Иван");
        cells[2] = RS("Иванович");
        cells[18] = RS("111-222-333 0") + QString::number(slot);
        cells[21] = QString::number(100 + slot);
        cells[23] = QString::number(200 + slot);
        Servis::engineers().SetRow(slot, cells);
    }
    static QString Document(const char* name, const char* number, const char* sheets, bool source = true) {
        tavDocument d;
        d.strName = RS(name);
        d.strNumber = RS(number);
        d.strListov = RS(sheets);
        d.blnToIsh = source;
        return d.Save();
    }
};

TEST_F(ComplexWorks, TheTemplatesHoldTheirKeyedSectionsAndContracts) {
    for (bool withoutRights : {false, true}) {
        const QString name = QString::fromLatin1(withoutRights ? VedKKR_NO::kTemplateKKRNO : VedKKR::kTemplateKKR);
        const auto book = office::readWorkbook(reports::TemplatePath(name));
        QStringList keys;
        for (int i = 0; i < (withoutRights ? 3 : 7); ++i)
            keys << (withoutRights ? VedKKR_NO::KKRNOSheetName(i) : VedKKR::KKRSheetName(i));
        EXPECT_EQ(SheetNames(*book), keys);
        EXPECT_EQ(reports::TemplateShortcomings(*book, name), QStringList());
    }
    EXPECT_EQ(VedKKR::KKRSheetName(7), "");
    EXPECT_EQ(VedKKR_NO::KKRNOSheetName(3), "");
}

// Which sheets the whole text part keeps, in template order.
TEST_F(ComplexWorks, TheSheetsOfEmptyListsAreDeleted) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        QStringList sheets;
    };
    const std::vector<Case> cases = {
        {"a specified parcel", [] { Parcel(0, RS("50:01:0101001:1")); },
         Names({"Титул", "Уточняемые", "Согласования"})},
        {"every kind",
         [] {
             Parcel(0, RS("50:01:0101001:1"));
             Parcel(5, RS(":ЗУ1"), 30);
             Parcel(0, RS("50:01:0101001:2"), 60)->IsSpecifyParcelApproximal = true;
             Building(35, RS("50:01:0101001:10"));
             Building(35, RS("50:01:0101001:11"), 30)->IsSpecifyParcelApproximal = true;
         },
         Names({"Титул", "Уточняемые", "Образуемые", "Исправляемые", "ОКСы", "ОКСыИсправляемые", "Согласования"})},
        {"every block corrects an error",
         [] {
             Parcel(0, RS("50:01:0101001:1"));
             Building(35, RS("50:01:0101001:11"))->IsSpecifyParcelApproximal = true;
         },
         Names({"Титул", "Уточняемые", "ОКСыИсправляемые", "Согласования"})},
        {"a formed block is never an error block",
         [] {
             Parcel(5, RS(":ЗУ1"));
             Building(40, RS(":ОКС1"))->IsSpecifyParcelApproximal = true;
         },
         Names({"Титул", "Образуемые", "ОКСы", "Согласования"})},
        {"objects without rights count for nothing",
         [] {
             Parcel(0, RS("50:01:0101001:1"))->IsKKR_NO = true;
             Building(35, RS("50:01:0101001:10"))->IsKKR_NO = true;
             Building(35, RS("50:01:0101001:11"), 30)->IsKKR_NO = true;
         },
         Names({"Титул", "Согласования"})},
    };
    for (const auto& c : cases) {
        Servis::project().collPolygons.Clear();
        c.setup();
        const auto book = Whole();
        ASSERT_TRUE(book) << c.what;
        EXPECT_EQ(SheetNames(*book), c.sheets) << c.what;
    }
    EXPECT_TRUE(Servis::project().boolSaveZapros);
}

// A section alone keeps its sheet, filled even with an empty list, and deletes the other keyed ones.
TEST_F(ComplexWorks, ASingleSectionKeepsItsSheetEvenEmpty) {
    Parcel(0, RS("50:01:0101001:1"));
    Servis::project().boolSaveZapros = false;
    auto book = Section(2);
    ASSERT_TRUE(book);
    EXPECT_EQ(SheetNames(*book), Names({"Образуемые"}));
    // The template's first block, unfilled.
    EXPECT_EQ(Text(book->sheet(1), "A3"), RS("Сведения об образуемом земельном участке"));
    EXPECT_EQ(Text(book->sheet(1), "D4"), "");
    EXPECT_FALSE(Servis::project().boolSaveZapros);
    // The specified sheet without a specified parcel loses its block: rows 3 to 26.
    Servis::project().collPolygons.Clear();
    Parcel(5, RS(":ЗУ1"));
    book = Section(1);
    ASSERT_TRUE(book);
    EXPECT_EQ(Text(book->sheet(1), "A3"), "");
    EXPECT_EQ(RowOf(book->sheet(1), 1, RS("Сведения о характерных точках границы уточняемого земельного участка")), 0);
}

// The title in the template's own rows: quarters, date, customers, the approval and basis
// documents, the documents that have sheets, the coordinate system and the explanatory note.
TEST_F(ComplexWorks, TheTitleSheetInTheTemplatesRows) {
    auto& p = Servis::project();
    p.strDocumentMapPlan = Document("Постановление об утверждении", "15", "");
    p.strDocumentTitleKP = Document("Контракт", "7-К", "");
    p.strDocuments = Document("План", "1", "2") + u'\r' + Document("Схема", "2", "") + u'\r' +
                     Document("Выписка", "3", "0") + u'\r' + Document("Чертёж", "4", "5", false);
    p.strPZKKR[2] = RS("Образуемые участки\r\nвторая строка");
    Parcel(0, RS("50:01:0101001:1"));
    const auto book = Whole();
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(1);
    EXPECT_EQ(Text(s, "A3"), RS("50:01:0101001, 50:01:0101002"));
    EXPECT_EQ(Text(s, "E6"), RS("06.05.2024г."));
    EXPECT_TRUE(Text(s, "A9").contains(RS("Петров")));
    EXPECT_TRUE(Text(s, "A11").startsWith(RS("Постановление об утверждении")));
    EXPECT_EQ(Text(s, "D14"), RS("Иванов Иван Иванович"));
    EXPECT_EQ(Text(s, "D15"), RS("123-456-789 01"));
    EXPECT_EQ(Text(s, "A18"), RS("Москва, ул. Тверская, 1, ivanov@example.ru"));
    EXPECT_EQ(Text(s, "F21"), RS("4567"));
    EXPECT_EQ(Text(s, "A23"), "-");
    EXPECT_TRUE(Text(s, "A25").startsWith(RS("Контракт")));
    // One source document is marked for the sources and has sheets: the table's one row.
    EXPECT_EQ(Text(s, "A30"), "1");
    EXPECT_TRUE(Text(s, "B30").startsWith(RS("План")));
    EXPECT_EQ(Text(s, "E30"), "2");
    EXPECT_EQ(Text(s, "A31").left(2), RS("7."));
    EXPECT_EQ(Text(s, "E32"), RS("МСК-50"));
    EXPECT_TRUE(Text(s, "B36").contains(RS("Пункт 1")));
    EXPECT_TRUE(Text(s, "G33").contains(RS("2024")));
    EXPECT_EQ(Text(s, "B40"), RS("Тахеометр"));
    EXPECT_EQ(Text(s, "A42"), RS("1. Сведения об образуемых земельных участках:\nОбразуемые участки\nвторая строка"));
}

// Two additional engineers besides the one in force, which is ticked too: two copies of the
// engineer block; no date of works; no source document with sheets.
TEST_F(ComplexWorks, TheAdditionalEngineersTakeCopiesOfTheBlock) {
    auto& p = Servis::project();
    Engineer(3, "Сидоров");
    Engineer(5, "Кузнецов");
    p.strKIadditional = RS("ю\t\t\tю\t\tю");
    p.dateCadastral = QDate();
    p.strDocuments.clear();
    p.strDocumentTitleKP = Document("Контракт", "7-К", "");
    Parcel(0, RS("50:01:0101001:1"));
    const auto book = Whole();
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(1);
    EXPECT_EQ(Text(s, "E6"), "");
    for (int first : {13, 24, 35}) EXPECT_EQ(Text(s, first, 1), RS("Кадастровый инженер:")) << first;
    EXPECT_EQ(Text(s, "D14"), RS("Иванов Иван Иванович"));
    EXPECT_EQ(Text(s, "D25"), RS("Сидоров Иван Иванович"));
    EXPECT_EQ(Text(s, "D26"), RS("111-222-333 03"));
    EXPECT_EQ(Text(s, "F32"), RS("103"));
    EXPECT_EQ(Text(s, "D36"), RS("Кузнецов Иван Иванович"));
    EXPECT_EQ(Text(s, 46, 1).left(2), RS("5."));
    EXPECT_TRUE(Text(s, "A47").startsWith(RS("Контракт")));
    // No document listed: the table keeps its empty spare row.
    EXPECT_EQ(Text(s, 49, 1).left(2), RS("6."));
    EXPECT_EQ(Text(s, 52, 1), "");
    EXPECT_EQ(Text(s, 53, 1).left(2), RS("7."));
}

// A specified parcel goes on "Уточняемые", one refined with approximate boundaries on
// "Исправляемые" only: designation, zone, points, boundary parts and attributes in their rows.
TEST_F(ComplexWorks, TheSpecifiedAndCorrectedParcelSheets) {
    const Pol plain = Parcel(0, RS("50:01:0101001:1"));
    plain->AreaInGKN = 390;
    plain->Harakteristika = RS("x");
    const Pol corrected = Parcel(0, RS("50:01:0101001:2"), 60);
    corrected->IsSpecifyParcelApproximal = true;
    corrected->Harakteristika = RS("Исправление\r\nошибки");
    const auto book = Whole();
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(RS("Уточняемые"));
    ASSERT_TRUE(s);
    EXPECT_EQ(Text(s, "H3"), RS("50:01:0101001:1"));
    EXPECT_EQ(Text(s, "B4"), "-");
    // Four points and the closing one, then the boundary table's heading (its spare row deleted).
    EXPECT_EQ(Text(s, "A8"), "1");
    EXPECT_EQ(Text(s, "A12"), "1");
    EXPECT_EQ(Text(s, "H13"), RS("50:01:0101001:1"));
    EXPECT_EQ(Text(s, "A17"), "1");
    EXPECT_EQ(Text(s, "B20"), "1");
    // The attributes from the row after the four boundary rows.
    const int g = 21;
    EXPECT_EQ(Text(s, g, 7), RS("50:01:0101001:1"));
    EXPECT_EQ(Text(s, g + 6, 7).section(u'±', 0, 0), "400");
    EXPECT_EQ(Text(s, g + 8, 7), "390");
    EXPECT_EQ(Text(s, g + 9, 7), "10");
    EXPECT_EQ(Text(s, g + 12, 7), "-");
    // The next block was deleted with nothing after it.
    EXPECT_EQ(RowOf(s, 1, RS("Сведения о характерных точках границы уточняемого земельного участка")), 3);
    EXPECT_EQ(RowOf(s, 1, RS("Сведения о характерных точках границы уточняемого земельного участка"), 4), 0);
    EXPECT_EQ(RowOf(s, 8, RS("50:01:0101001:2")), 0);

    const office::Sheet* c = book->sheet(RS("Исправляемые"));
    ASSERT_TRUE(c);
    EXPECT_EQ(Text(c, "H3"), RS("50:01:0101001:2"));
    EXPECT_EQ(Text(c, g, 7), RS("50:01:0101001:2"));
    EXPECT_EQ(Text(c, g + 3, 7).section(u'±', 0, 0), "400");
    EXPECT_FALSE(Text(c, g + 4, 7).isEmpty());
    EXPECT_EQ(Text(c, g + 5, 7), RS("Исправление\nошибки"));
    EXPECT_EQ(Text(c, g + 6, 1), "");
}

// A formed parcel: the category's name, the land use with the special zone, the state-land
// remark of method "07", the access rows unless a special zone is set.
TEST_F(ComplexWorks, TheFormedParcelSheet) {
    const Pol first = Parcel(5, RS(":ЗУ1"));
    first->MethodKKR = RS("07");
    first->Providing = RS("земли общего пользования");
    const Pol second = Parcel(5, RS(":ЗУ2"), 30);
    second->ZOP = RS("50:01-6.1");
    second->MethodKKR = RS("7а");
    const auto book = Whole();
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(RS("Образуемые"));
    ASSERT_TRUE(s);
    const int a = RowOf(s, 1, RS("Сведения об образуемом земельном участке"));
    const int b = RowOf(s, 1, RS("Сведения об образуемом земельном участке"), a + 1);
    ASSERT_EQ(a, 3);
    // Five point rows and four boundary rows were added to the first block, one access row.
    ASSERT_EQ(b, 3 + 31 + 5 - 1 + 4 - 1 + 1 - 1);
    for (int block : {a, b}) {
        const QString name = (block == a ? first : second)->OboznT(true, false, false);
        EXPECT_EQ(Text(s, block + 1, 4), name);
        const int r = block + 21;  // the designation row of the general data
        EXPECT_EQ(Text(s, r, 4), name);
        EXPECT_EQ(Text(s, r + 4, 5), RS("Земли населённых пунктов"));
        EXPECT_EQ(Text(s, r + 6, 5).section(u'±', 0, 0), "400");
        EXPECT_EQ(Text(s, r + 12, 5), "-");
    }
    const int r1 = a + 21, r2 = b + 21;
    EXPECT_EQ(Text(s, r1 + 11, 5), RS("земли, находящиеся в государственной или муниципальной собственности"));
    EXPECT_EQ(Text(s, r2 + 11, 5), "");
    EXPECT_TRUE(Text(s, r2 + 5, 5).endsWith(RS("\n50:01-6.1")));
    EXPECT_FALSE(Text(s, r1 + 5, 5).contains(u'\n'));
    // The access rows: one for the first parcel; the second keeps the empty spare row.
    EXPECT_EQ(Text(s, r1 + 16, 1), "1");
    EXPECT_EQ(Text(s, r1 + 16, 2), first->OboznT(false, false, false));
    EXPECT_EQ(Text(s, r1 + 16, 4), RS("земли общего пользования"));
    EXPECT_EQ(Text(s, r2 + 16, 1), "");
    EXPECT_EQ(Text(s, r2 + 16, 2), "");
}

// A formed multi-contour parcel: the area cell with a line per contour, or for more than 20
// contours a row per contour that moves every later cell down.
TEST_F(ComplexWorks, TheAreaOfAMultiContourParcelMovesTheLaterRows) {
    for (int n : {3, 21}) {
        Servis::project().collPolygons.Clear();
        for (int i = 1; i <= n; ++i) Parcel(7, RS(":ЗУ1(%1)").arg(i), 30.0 * i)->MethodKKR = RS("7");
        const auto book = Whole();
        ASSERT_TRUE(book);
        const office::Sheet* s = book->sheet(RS("Образуемые"));
        const int area = RowOf(s, 2, RS("Площадь земельного участка ± величина погрешности определения площади (P ± ΔP), м²"));
        ASSERT_GT(area, 0);
        const QStringList lines = Text(s, area, 5).split(u'\n');
        EXPECT_EQ(lines.first().section(u'±', 0, 0), QString::number(400 * n)) << n;
        const int after = n > 20 ? area + n : area;
        if (n == 3) {
            EXPECT_EQ(lines.size(), 4);
            EXPECT_EQ(lines.value(3).section(u'±', 0, 0), RS("(3) 400"));
        } else {
            EXPECT_EQ(lines.size(), 1);
            EXPECT_EQ(Text(s, area + 21, 5).section(u'±', 0, 0), RS("(21) 400"));
        }
        EXPECT_EQ(Text(s, after + 5, 5), RS("земли, находящиеся в государственной или муниципальной собственности")) << n;
    }
}

// The building sheets: a formed block on "ОКСы" with its attributes, an error-correction block
// on "ОКСыИсправляемые".
TEST_F(ComplexWorks, TheBuildingSheets) {
    Parcel(5, RS(":ЗУ1"));
    const Pol formed = Building(40, RS(":ОКС1"));
    formed->IsSpecifyParcelApproximal = true;
    formed->Kvartal = RS("50:01:0101001\r50:01:0101002");
    formed->Parent_CadastralNumbers = RS("50:01:0101001:1");
    const Pol existing = Building(35, RS("50:01:0101001:10"), 30);
    existing->IsSpecifyParcelApproximal = true;
    existing->Harakteristika = RS("Ошибка");
    const auto book = Whole();
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(RS("ОКСы"));
    ASSERT_TRUE(s);
    QString designation;
    for (const auto& block : *Servis::project().collOKS)
        if (block->FirstPolygon == formed) designation = block->KNorObozn();
    EXPECT_FALSE(designation.isEmpty());
    EXPECT_EQ(Text(s, "J5"), designation);
    EXPECT_EQ(Text(s, "C6"), "-");
    EXPECT_FALSE(Text(s, "B11").isEmpty());
    // Five point rows; the spare row deleted.
    const int r = 10 + 5;
    EXPECT_EQ(Text(s, r + 1, 11), designation);
    EXPECT_EQ(Text(s, r + 4, 9), Text(s, "J4"));
    // Without earlier numbers the cell stays as the template has it.
    EXPECT_EQ(Text(s, r + 5, 9), "");
    EXPECT_EQ(Text(s, r + 6, 9), RS("50:01:0101001:1"));
    EXPECT_EQ(Text(s, r + 7, 9), RS("50:01:0101001, 50:01:0101002"));
    EXPECT_EQ(Text(s, r + 11, 9), "-");
    EXPECT_EQ(Text(s, r + 12, 1), "");

    const office::Sheet* c = book->sheet(RS("ОКСыИсправляемые"));
    ASSERT_TRUE(c);
    EXPECT_EQ(Text(c, "H4"), RS("50:01:0101001:10"));
    EXPECT_EQ(Text(c, "B10"), "1");
    EXPECT_EQ(Text(c, 10 + 4 + 2, 1), RS("Ошибка"));
}

// The stretch from one point to another of a six-point contour whose point 5 is disputed.
TEST_F(ComplexWorks, WhetherAStretchIsDisputed) {
    const Pol p = model_test::MakeContour({{0, 0}, {0, 10}, {5, 15}, {10, 10}, {10, 0}, {5, -5}}, 0, RS("1"));
    for (const auto& pt : *p->objTochki) pt->IsNew = false;
    p->objTochki->Item(5)->LandDispute = true;
    const struct {
        const char* from;
        const char* to;
        bool disputed;
    } cases[] = {{"5", "2", true}, {"2", "5", false}, {"4", "6", true}, {"3", "-", true},
                 {"6", "5", false}, {"9", "1", false}};
    for (const auto& c : cases) {
        tavSmegnik s;
        s.strFrom = RS(c.from);
        s.strTo = RS(c.to);
        EXPECT_EQ(VedKKR::IsDisputedStretch(*p, s), c.disputed) << c.from << "→" << c.to;
    }
}

// The agreement act: a disputed stretch with the neighbour's details, an agreed one with its
// number only, a neighbour missing from the list.
TEST_F(ComplexWorks, TheAgreementSheet) {
    auto& p = Servis::project();
    auto owner = std::make_shared<tavSmegnik>();
    owner->Name = RS("Иванов И.И.");
    owner->KN = RS("50:01:0101001:7");
    owner->VidPrava = RS("собственность");
    owner->Propiska = RS("г. Москва");
    owner->Email = RS("a@b.ru");
    auto extract = std::make_shared<tavDocument>();
    extract->strName = RS("Выписка");
    owner->Documents.Add(extract);
    p.collSmegniki.Add(owner);
    auto state = std::make_shared<tavSmegnik>();
    state->Name = RS("Администрация");
    state->KN.clear();
    p.collSmegniki.Add(state);
    const Pol parcel = Parcel(0, RS("50:01:0101001:1"));
    parcel->objTochki->Item(3)->LandDispute = true;
    parcel->SmegnikiClip = RS("3(угол)\t4\t") + owner->NameToList() + RS("\r1\t3\t") + state->NameToList() + RS("\r4\t\tНикто");
    const auto book = Whole();
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(RS("Согласования"));
    EXPECT_EQ(Text(s, "A2"), RS("50:01:0101001\n50:01:0101002"));
    EXPECT_EQ(Text(s, "A7"), "1");
    EXPECT_EQ(Text(s, "B7"), RS("3 - 4"));
    EXPECT_EQ(Text(s, "C7"), RS("спорное"));
    EXPECT_EQ(Text(s, "D7"), RS("50:01:0101001:1"));
    EXPECT_EQ(Text(s, "D8"), RS("50:01:0101001:7"));
    EXPECT_EQ(Text(s, "E8"), RS("Иванов И.И.\nВид права: собственность. Выписка\nАдрес: г. Москва\nE-mail: a@b.ru"));
    EXPECT_EQ(Text(s, "C9"), RS("согласовано"));
    EXPECT_EQ(Text(s, "D10"), "-");
    EXPECT_EQ(Text(s, "E10"), "");
    // A stretch without its last point: round the whole contour; the neighbour is not listed.
    EXPECT_EQ(Text(s, "B11"), "4");
    EXPECT_EQ(Text(s, "C11"), RS("спорное"));
    EXPECT_EQ(Text(s, "D12"), "");
    // The template's two entry rows deleted.
    EXPECT_EQ(Text(s, "A13"), "");
}

TEST_F(ComplexWorks, AnAgreementSheetWithoutNeighboursKeepsItsEntryRows) {
    Parcel(0, RS("50:01:0101001:1"));
    const auto book = Section(6);
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(1);
    EXPECT_EQ(Text(s, "A2"), RS("50:01:0101001\n50:01:0101002"));
    for (int row : {7, 8})
        for (int column = 1; column <= 5; ++column) EXPECT_EQ(Text(s, row, column), "") << row << " " << column;
    ASSERT_TRUE(s->findCell(8, 5));
    EXPECT_FALSE(s->findCell(8, 5)->style.isEmpty());
}

// A keyed sheet missing when it is filled: the error box, the document as far as it was filled.
TEST_F(ComplexWorks, AMissingSheetStopsTheRunWithTheDocumentAsFilled) {
    Parcel(0, RS("50:01:0101001:1"));
    Servis::PolygonsSort(true);
    office::Sheet* sheet = nullptr;
    Book book = Servis::OfficeOpenWorkbook(sheet, 1, QString::fromLatin1(VedKKR::kTemplateKKR), 0);
    ASSERT_TRUE(book);
    tavOffice::DeleteSheet(book.get(), RS("Уточняемые"));
    VedMP::CollectDocContours(true, false);
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(RS("Уточняемые"));
    EXPECT_EQ(VedKKR::FillKKRSheet(0, true, book), "");
    const QString path = VedKKR::FillKKRSheet(1, true, book);
    EXPECT_FALSE(book);
    EXPECT_EQ(ui->pending(), 0);
    const auto written = text_part_test::ReadWritten(path);
    ASSERT_TRUE(written);
    EXPECT_EQ(Text(written->sheet(1), "D14"), RS("Иванов Иван Иванович"));
    // The later sheets as the template has them.
    EXPECT_EQ(Text(written->sheet(RS("Согласования")), "A2"), "");
}

// ---- Objects without rights

TEST_F(ComplexWorks, WithoutRightsOnlyTheTitleWhenNothingIsMarked) {
    Parcel(0, RS("50:01:0101001:1"));
    Building(35, RS("50:01:0101001:10"));
    const auto book = WholeNO();
    ASSERT_TRUE(book);
    EXPECT_EQ(SheetNames(*book), Names({"Титул"}));
    const office::Sheet* s = book->sheet(1);
    EXPECT_EQ(Text(s, "A4"), RS("50:01:0101001, 50:01:0101002"));
    EXPECT_EQ(Text(s, "B7"), RS("06.05.2024г."));
    EXPECT_EQ(Text(s, "B14"), RS("Иванов Иван Иванович"));
}

// Three parcels: three blocks, the second and third each on a new page; a designation that is no
// cadastral number leaves its cell; one additional engineer on the title.
TEST_F(ComplexWorks, WithoutRightsABlockPerObjectEachOnItsPage) {
    auto& p = Servis::project();
    Engineer(3, "Сидоров");
    p.strKIadditional = RS("\t\t\tю");
    p.strDocumentTitleKP = Document("Контракт", "7-К", "");
    for (int i = 1; i <= 3; ++i) {
        const Pol parcel = Parcel(i == 2 ? 5 : 0, i == 2 ? RS(":ЗУ1") : RS("50:01:0101001:%1").arg(i), 30.0 * i);
        parcel->IsKKR_NO = true;
    }
    Building(35, RS("50:01:0101001:10"))->IsKKR_NO = true;
    Building(35, RS("50:01:0101001:11"), 30);
    const auto book = WholeNO();
    ASSERT_TRUE(book);
    EXPECT_EQ(SheetNames(*book), Names({"Титул", "Участок", "ОКС"}));
    const office::Sheet* t = book->sheet(1);
    EXPECT_EQ(Text(t, "A26"), RS("Кадастровый инженер:"));
    EXPECT_EQ(Text(t, "B28"), RS("Сидоров Иван Иванович"));
    EXPECT_EQ(Text(t, "B36"), RS("203"));
    EXPECT_TRUE(Text(t, "A41").startsWith(RS("Контракт")));

    const office::Sheet* s = book->sheet(2);
    const auto breaks = [&book](const office::Sheet* sheet, int row) {
        const office::Row* r = sheet->findRow(row);
        return r && book->styleProperty(RS("table-row"), r->style, RS("style:table-row-properties"),
                                        RS("fo:break-before")) == u"page";
    };
    QList<int> blocks;
    for (int r = RowOf(s, 1, RS("Сведения о земельном участке")); r > 0;
         r = RowOf(s, 1, RS("Сведения о земельном участке"), r + 1))
        blocks << r;
    // 17 rows each and four more point rows (five added, the spare row deleted).
    ASSERT_EQ(blocks, (QList<int>{2, 23, 44}));
    EXPECT_FALSE(breaks(s, 2));
    EXPECT_TRUE(breaks(s, 23));
    EXPECT_TRUE(breaks(s, 44));
    // In the order of the designations: the formed parcel last.
    EXPECT_EQ(Text(s, 2 + 9, 4), RS("50:01:0101001:1"));
    EXPECT_EQ(Text(s, 23 + 9, 4), RS("50:01:0101001:3"));
    EXPECT_EQ(Text(s, 44 + 9, 4), "");
    EXPECT_EQ(Text(s, 44 + 8, 4).section(u'±', 0, 0), "400");
    EXPECT_EQ(Text(s, 44 + 16, 1), "1");
    EXPECT_EQ(Text(s, 44 + 16, 4).isEmpty(), false);
    EXPECT_EQ(Text(s, 44 + 21, 1), "");

    const office::Sheet* o = book->sheet(3);
    EXPECT_EQ(Text(o, "D11"), RS("50:01:0101001:10"));
    EXPECT_EQ(Text(o, "A19"), "1");
    EXPECT_EQ(RowOf(o, 4, RS("50:01:0101001:11")), 0);
}

}  // namespace complex_works_test
