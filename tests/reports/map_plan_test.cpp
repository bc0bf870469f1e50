// The map-plan's text part and the boundary description, read back from the documents they write
// into Reports/ from the shipped templates, and their sheets filled in memory.

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <cmath>

#include "common/engineers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/records/coordination.h"
#include "model/documents/doc_contours.h"
#include "model/records/document.h"
#include "model/land_use/permited.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "polygon_builders.h"
#include "reports/map_plan/ved_kp.h"
#include "reports/office/office_layer.h"
#include "reports/templates.h"
#include "support/mp_project.h"
#include "support/scripted_ui.h"
#include "text_part_reading.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"

namespace map_plan_test {

using Pol = std::shared_ptr<tavPolygon>;
QString RS(const char* utf8) { return QString::fromUtf8(utf8); }

struct MapPlan : ::testing::Test {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    void SetUp() override {
        QDir().mkpath(home.file(QStringLiteral("Templates/Text")));
        ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + QStringLiteral("/data/KP.fods"),
                                home.file(QStringLiteral("KP.fods"))));
        ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + QStringLiteral("/data/Templates/Text/OG.fods"),
                                home.file(QStringLiteral("Templates/Text/OG.fods"))));
        Particulars();
    }
    // A map-plan of a special-use zone being formed; the boundary description with zone.
    void Particulars(bool description = false) {
        registry_testing::FillBoundaryPlanParticulars([this](const QString& n) { return home.file(n); });
        auto& p = Servis::project();
        p.bytProjectType = 3;
        p.blnIsMapPlan = !description;
        p.bytObjectKP = 0;
        p.bytVisitPurpose = 0;
        p.strNameKP = RS("Охранная зона");
        p.strRazdelKP = Servis::DefaultRazdelKP();
        p.strDocuments.clear();
        p.strCoordinations.clear();
        auto& s = Servis::settings();
        s.blnNoTitulInSoderg = false;
        s.blnNoMZnoSKP = false;
        s.blnKPmergeEdge = false;
        s.blnAutoAreaKP = false;
    }
    // A contour of 30 × 40 m at (x, y) in the project.
    static Pol Contour(qint32 kind, const QString& name, double x = 0, double y = 0) {
        auto p = model_test::MakeContour(model_test::Rect(x, y, 30, 40), kind, name);
        Servis::project().collPolygons.Add(p, name);
        return p;
    }
    static Pol Line(const QString& name, double x) {
        auto p = model_test::MakeContour({{x, 0}, {x + 10, 0}, {x + 20, 5}}, 80, name);
        Servis::project().collPolygons.Add(p, name);
        return p;
    }
    static void Sort() { Servis::PolygonsSort(true); }
    static QString Text(const office::Sheet* sheet, int row, int column) { return text_part_test::CellText(sheet, row, column); }
    static QString Text(const office::Sheet* sheet, const char* cell) { return text_part_test::CellText(sheet, cell); }
    static QString RowText(const office::Sheet* sheet, int row, int columns) {
        QStringList cells;
        for (int c = 1; c <= columns; ++c) cells << Text(sheet, row, c);
        return cells.join(u'|');
    }
    static QStringList SheetNames(const office::Workbook& book) { return text_part_test::SheetNames(book); }
    static std::unique_ptr<office::Workbook> Whole() { return text_part_test::ReadWritten(VedKP::MakeKP()); }
    static std::unique_ptr<office::Workbook> Section(int section) {
        return text_part_test::ReadSection([section](auto& book) { return VedKP::FillKPSheet(section, false, book); });
    }
    // A sheet of the form's template in memory, the report's state prepared.
    struct Open {
        std::unique_ptr<office::Workbook> book;
        office::Sheet* sheet = nullptr;
        explicit Open(const QString& name) {
            const char* file = Servis::IsOpisanieZone() ? VedKP::kTemplateOG : VedKP::kTemplateKP;
            book = Servis::OfficeOpenWorkbook(sheet, 0, QString::fromLatin1(file), 0, name);
            VedMP::CollectDocContours(false, false);
            VedKP::PrepareSections();
        }
    };
    static QString Documents() {
        tavDocument a, b;
        a.strName = RS("Постановление");
        a.strNumber = RS("15");
        a.strListov = RS("2");
        b.strName = RS("Схема");
        b.strListov = RS("нет");
        return a.Save() + u'\r' + b.Save();
    }
};

TEST_F(MapPlan, TheTemplatesHoldTheirSectionsAndContracts) {
    const auto kp = office::readWorkbook(reports::TemplatePath(QString::fromLatin1(VedKP::kTemplateKP)));
    EXPECT_EQ(SheetNames(*kp).join(u' '), RS("Титул Титул2 Титул3 Содержание Исходные Характеристики Местоположение "
                                            "МестоположениеУточнение"));
    EXPECT_TRUE(kp->findName(QStringLiteral("KAD_ING_DATE")));
    const auto og = office::readWorkbook(reports::TemplatePath(QString::fromLatin1(VedKP::kTemplateOG)));
    QStringList sections;
    for (int i = 3; i <= 6; ++i) sections << VedKP::SheetKey(i);
    EXPECT_EQ(SheetNames(*og), sections);
    EXPECT_EQ(VedKP::SheetKey(7), "");
    for (const char* name : {VedKP::kTemplateKP, VedKP::kTemplateOG}) {
        const auto book = office::readWorkbook(reports::TemplatePath(QString::fromLatin1(name)));
        EXPECT_EQ(reports::TemplateShortcomings(*book, QString::fromLatin1(name)), QStringList()) << name;
    }
}

// Which sheets a job keeps, and the contents' rows.
TEST_F(MapPlan, TheSectionsAndTheContents) {
    Contour(5, RS(":ЗУ1"));
    Sort();
    auto& p = Servis::project();
    p.strDocuments = Documents();
    p.strRazdelKP = RS("3\r1\r1\r1\r1\r1\r1\r0");
    auto book = Whole();
    ASSERT_TRUE(book);
    EXPECT_EQ(SheetNames(*book).join(u' '), RS("Титул Титул2 Титул3 Содержание Исходные Характеристики Местоположение "
                                               "МестоположениеУточнение"));
    const QStringList titles = Servis::ContentsKP().split(u'\r');
    const office::Sheet* c = book->sheet(RS("Содержание"));
    const int sheets[] = {1, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Text(c, 7 + i, 1), QString::number(i + 1)) << i;
        EXPECT_TRUE(Text(c, 7 + i, 2).startsWith(titles[i])) << i;
        EXPECT_EQ(Text(c, 7 + i, 3), QString::number(sheets[i])) << i;
    }
    EXPECT_EQ(Text(c, "B13"), titles[6] + RS("\n  Постановление - 2 листа"));
    EXPECT_EQ(Text(c, "A14"), "");
    EXPECT_EQ(Text(book->sheet(RS("Исходные")), "A6"), RS("Перечень документов"));
    EXPECT_TRUE(Text(book->sheet(RS("Исходные")), "B9").startsWith(RS("Постановление. 15")));

    struct Case {
        const char* name;
        const char* counts;
        bool noTitle;
        int section;  // -1 the whole report
        const char* sheets;
        const char* first;  // A, C of the contents' first row
    } cases[] = {
        {"no title", "0\r1\r1\r1\r1\r1\r1\r0", false, -1,
         "Содержание Исходные Характеристики Местоположение МестоположениеУточнение", "1|1"},
        {"no title rows", "3\r1\r1\r0\r1\r1\r1\r0", true, -1,
         "Титул Титул2 Титул3 Содержание Исходные Местоположение МестоположениеУточнение", "1|5"},
        {"the title alone", "0\r0\r0\r0\r0\r0\r0\r0", false, 0, "Титул Титул2 Титул3", ""},
        {"the contents alone", "", false, 1, "Содержание", ""},
    };
    for (const auto& k : cases) {
        p.strRazdelKP = RS(k.counts);
        p.strDocuments.clear();
        Servis::settings().blnNoTitulInSoderg = k.noTitle;
        auto b = k.section < 0 ? Whole() : Section(k.section);
        ASSERT_TRUE(b) << k.name;
        EXPECT_EQ(SheetNames(*b).join(u' '), RS(k.sheets)) << k.name;
        if (*k.first) {
            const office::Sheet* contents = b->sheet(RS("Содержание"));
            EXPECT_EQ(Text(contents, "A7") + u'|' + Text(contents, "C7"), RS(k.first)) << k.name;
        }
    }
    // The contents made alone from an empty list: no row, no error.
    EXPECT_EQ(Text(Section(1)->sheet(1), "B7"), "");
}

TEST_F(MapPlan, TheBoundaryDescriptionMakesTheCharacteristicsAndOneLocationSheet) {
    for (quint8 purpose : {0, 2}) {
        Servis::ResetState();
        Particulars(true);
        Servis::project().bytVisitPurpose = purpose;
        Contour(purpose == 0 ? 5 : 0, purpose == 0 ? RS(":ЗУ1") : RS("50:01:0101001:7"));
        Sort();
        auto book = Whole();
        ASSERT_TRUE(book);
        EXPECT_EQ(SheetNames(*book).join(u' '),
                  purpose == 0 ? RS("Характеристики Местоположение") : RS("Характеристики МестоположениеУточнение"));
    }
    // The text description is made alone.
    auto alone = Section(6);
    ASSERT_TRUE(alone);
    EXPECT_EQ(SheetNames(*alone), QStringList{RS("ТекстовоеОписание")});
    EXPECT_FALSE(Text(alone->sheet(1), "A5").isEmpty());
}

TEST_F(MapPlan, TheTitleSheets) {
    Contour(5, RS(":ЗУ1"));
    Sort();
    auto& p = Servis::project();
    tavCoordination organ, second, letter;
    organ.SetName(RS("Администрация района"));
    organ.strFamilyName = RS("Сидоров");
    organ.strFirstName = RS("Семён");
    second.SetName(RS("Лесничество"));
    letter.bytCoordination = 1;
    letter.Document->strName = RS("Письмо");
    letter.Document->strNumber = RS("12-3");
    p.strCoordinations = organ.Save() + QChar(29) + second.Save() + QChar(29) + letter.Save();
    p.strInformationNumberReg = RS("Р-17");
    QStringList cells = Servis::engineers().Row(0);
    cells[5] = RS("+7 900 000-00-00");
    cells[6] = RS("г. Москва, ул. Ленина, 1");
    cells[13] = RS("771234567890");
    cells[3] = RS("ООО «Меридиан»");
    cells[20] = RS("1027700000000");
    cells[11] = RS("Директор");
    cells[12] = RS("12");
    cells[10] = RS("3");
    Servis::engineers().SetRow(0, cells);
    auto book = Section(0);
    ASSERT_TRUE(book);
    const office::Sheet* t = book->sheet(RS("Титул"));
    EXPECT_EQ(Text(t, "A3"), RS("Охранная зона"));
    EXPECT_TRUE(Text(t, "A9").startsWith(RS("Петров Пётр")));
    EXPECT_EQ(Text(t, "A12"), "-");
    const office::Sheet* t2 = book->sheet(RS("Титул2"));
    EXPECT_EQ(Text(t2, "A5"), RS("Иванов Иван Иванович"));
    EXPECT_EQ(Text(t2, "C6"), RS("771234567890"));
    EXPECT_EQ(Text(t2, "A8"), RS("т.+7 900 000-00-00. г. Москва, ул. Ленина, 1"));
    EXPECT_EQ(Text(t2, "C10"), RS("77-11-123"));
    EXPECT_EQ(Text(t2, "A13"), "");
    EXPECT_TRUE(Text(t2, "A20").contains(QDate::currentDate().toString(QStringLiteral("yyyy"))));
    // Three agreements: a block of six rows each, every further block copied while still empty.
    EXPECT_EQ(Text(t2, "A25"), organ.NameAndFIO());
    EXPECT_EQ(Text(t2, "A27"), "");
    EXPECT_EQ(Text(t2, "A31"), second.NameAndFIO());
    EXPECT_EQ(Text(t2, "A37"), "");
    EXPECT_EQ(Text(t2, "A39"), letter.Document->StringToTxt(false, true, false));
    EXPECT_TRUE(Text(t2, "A42").isEmpty() && Text(t2, "A45").isEmpty());
    EXPECT_EQ(Text(book->sheet(RS("Титул3")), "B3"), RS("Р-17"));
    EXPECT_EQ(Text(book->sheet(RS("Титул3")), "A5"), "-");

    // A legal entity: the organisation block; a position of one character is left out.
    for (const char* position : {"Директор", "Д"}) {
        cells[10] = RS("1");
        cells[11] = RS(position);
        Servis::engineers().SetRow(0, cells);
        book = Section(0);
        ASSERT_TRUE(book);
        t2 = book->sheet(RS("Титул2"));
        EXPECT_EQ(Text(t2, "A5"), "");
        EXPECT_EQ(Text(t2, "A13"), RS("ООО «Меридиан»"));
        EXPECT_EQ(Text(t2, "C14"), RS("1027700000000"));
        EXPECT_EQ(Text(t2, "A16"), RS("т.+7 900 000-00-00. г. Москва, ул. Ленина, 1"));
        EXPECT_EQ(Text(t2, "A18"), QString::fromUtf8(position).size() > 1
                                       ? RS("Иванов Иван Иванович. Директор. Доверенность 12")
                                       : RS("Иванов Иван Иванович. Доверенность 12"));
    }
}

// A user's template without the further title sheets and the date name: the title is still made.
TEST_F(MapPlan, ATemplateWithoutTheFurtherTitleSheets) {
    Contour(5, RS(":ЗУ1"));
    Sort();
    auto book = office::readWorkbook(home.file(QStringLiteral("KP.fods")));
    book->deleteSheet(book->findSheet(RS("Титул2")));
    book->deleteSheet(book->findSheet(RS("Титул3")));
    QString reason;
    ASSERT_TRUE(office::saveOds(*book, home.file(QStringLiteral("KP.ods")), reason)) << reason.toStdString();
    auto whole = Whole();
    ASSERT_TRUE(whole);
    EXPECT_EQ(SheetNames(*whole).join(u' '), RS("Титул Содержание Исходные Характеристики Местоположение "
                                                "МестоположениеУточнение"));
    EXPECT_EQ(Text(whole->sheet(1), "A3"), RS("Охранная зона"));
}

// The point rows of the location sheets.
TEST_F(MapPlan, TheLocationSheets) {
    // One areal contour of four points, formation: five rows from row 11, the fifth closing.
    const Pol a = Contour(5, RS(":ЗУ1"));
    Sort();
    {
        Open o(VedKP::SheetKey(4));
        VedKP::FillLocation(o.sheet, false);
        const office::Sheet* s = o.sheet;
        EXPECT_EQ(Text(s, "A3"), RS("Охранная зона"));
        EXPECT_FALSE(Text(s, "C6").isEmpty());
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(s, 11 + i, 1), QString::number(i < 4 ? i + 1 : 1)) << i;
        EXPECT_EQ(Text(s, "B15"), Text(s, "B11"));
        EXPECT_EQ(Text(s, "A16"), "");
        EXPECT_FALSE(s->findCell(15, 5) == nullptr);
        // The boundary segments below: four rows.
        EXPECT_EQ(RowText(s, 24, 2), "1|2");
        EXPECT_EQ(RowText(s, 27, 2), "4|1");
        EXPECT_EQ(Text(s, "A28"), "");
    }
    // Two contours: a merged heading row with the designation before each.
    Contour(5, RS(":ЗУ2"), 100);
    Sort();
    {
        Open o(VedKP::SheetKey(4));
        VedKP::FillLocation(o.sheet, false);
        EXPECT_EQ(Text(o.sheet, "A11"), RS(":ЗУ1"));
        EXPECT_EQ(o.sheet->findCell(11, 1)->colSpan, 5);
        EXPECT_EQ(Text(o.sheet, "A17"), RS(":ЗУ2"));
        EXPECT_EQ(Text(o.sheet, "A18"), "1");
    }
    // No marker: "<method>. Mt=-".
    Servis::settings().blnNoMZnoSKP = true;
    for (const auto& t : *a->objTochki) t->SetMZ(RS("-"));
    {
        Open o(VedKP::SheetKey(4));
        VedKP::FillLocation(o.sheet, false);
        EXPECT_TRUE(Text(o.sheet, "D12").endsWith(RS(". Mt=-"))) << Text(o.sheet, "D12").toStdString();
    }
    // A contour without points gets no rows.
    auto empty = std::make_shared<tavPolygon>();
    empty->TipPod = 5;
    Open o(VedKP::SheetKey(4));
    int row = 10;
    EXPECT_EQ(VedKP::AddPointRows(o.sheet, row, empty, false), 0);
    EXPECT_EQ(row, 10);
    EXPECT_EQ(Text(o.sheet, "A11"), "");
}

TEST_F(MapPlan, TheRefinedLocationSheet) {
    Servis::project().bytVisitPurpose = 2;
    const auto ring = text_part_test::Ring;
    // Without a registry contour: existing "-" for new points, the new coordinates for the others.
    const Pol P = ring(0, RS("50:12:0101010:10"), {RS("5"), RS("н7"), RS("н8")}, 0);
    Sort();
    {
        Open o(VedKP::SheetKey(5));
        VedKP::FillLocation(o.sheet, true);
        const QString x5 = Text(o.sheet, "D11");
        EXPECT_EQ(Text(o.sheet, "B11"), x5);
        EXPECT_EQ(RowText(o.sheet, 12, 3), RS("7|-|-"));
        EXPECT_NE(Text(o.sheet, "D12"), "-");
    }
    // Point 5 paired with the old point 3: its row, then the old point's.
    const Pol O = ring(15, RS("С1"), {RS("3"), RS("2"), RS("1"), RS("4")}, 0.1);
    O->IsObozn2 = true;
    O->Obozn2 = RS("50:12:0101010:10");
    Sort();
    Open o(VedKP::SheetKey(5));
    VedKP::FillLocation(o.sheet, true);
    const office::Sheet* s = o.sheet;
    EXPECT_EQ(RowText(s, 11, 3), RS("5|-|-"));
    EXPECT_NE(Text(s, "D11"), "-");
    EXPECT_EQ(Text(s, "A12"), "3");
    EXPECT_NE(Text(s, "B12"), "-");
    EXPECT_EQ(RowText(s, 12, 7).section(u'|', 3), RS("-|-|-|-"));
}

TEST_F(MapPlan, LinearPartsAndTheTextDescription) {
    auto& p = Servis::project();
    p.bytVisitPurpose = 4;
    const Pol one = Line(RS("Л1"), 0);
    const Pol two = Line(RS("Л2"), 100);
    Sort();
    {
        Open o(VedKP::SheetKey(4));
        VedKP::FillLocation(o.sheet, false);
        const office::Sheet* s = o.sheet;
        // The object table stays empty; each line a block with its number in C.
        EXPECT_EQ(Text(s, "A11"), "");
        EXPECT_EQ(Text(s, "C13"), "1");
        EXPECT_EQ(RowText(s, 15, 1), "1");
        EXPECT_EQ(RowText(s, 17, 1), "3");
        EXPECT_EQ(Text(s, "C18"), "2");
        EXPECT_EQ(RowText(s, 20, 1), "1");
        EXPECT_EQ(RowText(s, 22, 1), "3");
        EXPECT_TRUE(Text(s, "A23").startsWith(RS("3.")));
    }
    // The text description: a heading per line part.
    Servis::ResetState();
    Particulars(true);
    Servis::project().bytVisitPurpose = 4;
    Line(RS("Л1"), 0);
    Line(RS("Л2"), 100);
    Sort();
    {
        Open o(VedKP::SheetKey(6));
        VedKP::FillTextDescription(o.sheet);
        EXPECT_EQ(Text(o.sheet, "A5"), RS("Часть № 1"));
        EXPECT_EQ(RowText(o.sheet, 6, 2), "1|2");
        EXPECT_EQ(RowText(o.sheet, 7, 2), "2|3");
        EXPECT_EQ(Text(o.sheet, "A8"), RS("Часть № 2"));
    }
    // One description for a run of segments with the setting.
    for (bool merge : {false, true}) {
        Servis::ResetState();
        Particulars(true);
        Servis::settings().blnKPmergeEdge = merge;
        auto c = model_test::MakeContour({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, 80, RS("Л1"));
        for (const auto& t : *c->objTochki) t->SetGran(RS("по забору"));
        Servis::project().collPolygons.Add(c, c->Name);
        Servis::project().bytVisitPurpose = 4;
        Sort();
        Open o(VedKP::SheetKey(6));
        VedKP::FillTextDescription(o.sheet);
        EXPECT_EQ(RowText(o.sheet, 5, 3), merge ? RS("1|4|по забору") : RS("1|2|по забору")) << merge;
        EXPECT_EQ(Text(o.sheet, "A7"), merge ? "" : "3") << merge;
    }
}

TEST_F(MapPlan, TheCharacteristicsSheet) {
    const Pol a = Contour(5, RS(":ЗУ1"));
    Sort();
    auto& p = Servis::project();
    // Areas: square metres, hectares from a million, in the boundary description always m².
    struct Area {
        double area, tolerance;
        bool description;
        const char* text;
    } areas[] = {
        {12540, 35, false, "12540кв.м. ± 35кв.м."},
        {1254000, 3500, false, "125,40га ± 0,35га"},
        {1254000, 3500, true, "1254000кв.м. ± 3500кв.м."},
        {999999.9, 3, false, "1000000кв.м. ± 3кв.м."},
        {0, 5, false, ""},
    };
    for (const auto& c : areas) {
        p.blnIsMapPlan = !c.description;
        p.dblAreaKP = c.area;
        p.dblDopuskKP = c.tolerance;
        Open o(VedKP::SheetKey(3));
        VedKP::FillCharacteristics(o.sheet);
        EXPECT_EQ(Text(o.sheet, c.description ? "C11" : "D9"), RS(c.text)) << c.area;
    }
    // A settlement boundary with an address: "граница", a line feed and the address; in the
    // boundary description the address alone, and the conclusion as the further information.
    p.bytObjectKP = 3;
    p.strPZ = RS("Граница установлена по генеральному плану");
    const QString address = p.objAddress->StringToTxt(true, true, true, false, true);
    for (bool description : {false, true}) {
        p.blnIsMapPlan = !description;
        Open o(VedKP::SheetKey(3));
        VedKP::FillCharacteristics(o.sheet);
        if (description) {
            EXPECT_EQ(Text(o.sheet, "C10"), address);
            EXPECT_EQ(Text(o.sheet, "C12"), p.strPZ);
        } else {
            EXPECT_TRUE(Text(o.sheet, "D8").startsWith(RS("граница\n") + address));
            EXPECT_EQ(Text(o.sheet, "D10"), "-");
        }
    }
    p.blnIsMapPlan = true;
    // A territorial zone with permitted uses: the heading and its lines only.
    p.bytObjectKP = 1;
    a->NameZone = RS("Ж-1");
    a->NumberZone = RS("7");
    tavPermited use;
    use.SetPermittedUse(RS("Для индивидуального жилищного строительства"));
    a->PermittedUses = use.Save();
    {
        Open o(VedKP::SheetKey(3));
        VedKP::FillCharacteristics(o.sheet);
        const QString e = Text(o.sheet, "D10");
        EXPECT_TRUE(e.startsWith(RS("Виды разрешенного использования земельных участков:\n"))) << e.toStdString();
        EXPECT_FALSE(e.contains(RS("Номер зоны")));
    }
    // A special-use zone without a name: its number and restrictions; one character is left out.
    p.bytObjectKP = 0;
    a->NameZone.clear();
    for (const char* restrictions : {"ab", "a"}) {
        a->ContentRestrictions = RS(restrictions);
        Open o(VedKP::SheetKey(3));
        VedKP::FillCharacteristics(o.sheet);
        EXPECT_EQ(Text(o.sheet, "D10"), restrictions[1] ? RS("Номер зоны: 7\nСодержание ограничений: ab")
                                                        : RS("Номер зоны: 7"));
    }
    // 1201 characters in three lines: a row each, A and B:C merged over them.
    const QString head = RS("Номер зоны: 7\nСодержание ограничений: ");
    a->ContentRestrictions = QString(600, u'x') + u'\n' + QString(1201 - head.size() - 601, u'y');
    {
        Open o(VedKP::SheetKey(3));
        VedKP::FillCharacteristics(o.sheet);
        EXPECT_EQ(Text(o.sheet, "D10"), RS("Номер зоны: 7"));
        EXPECT_EQ(Text(o.sheet, "D12"), QString(1201 - head.size() - 601, u'y'));
        EXPECT_EQ(o.sheet->findCell(10, 1)->rowSpan, 3);
        EXPECT_EQ(o.sheet->findCell(10, 2)->rowSpan, 3);
        EXPECT_EQ(o.sheet->findCell(10, 2)->colSpan, 2);
    }
}

// A section sheet missing at run time: its error shown, the document written as far as it was
// filled, the later sections as the template has them.
TEST_F(MapPlan, ASheetMissingAtRunTimeStopsTheRunWithItsName) {
    Contour(5, RS(":ЗУ1"));
    Sort();
    auto book = office::readWorkbook(home.file(QStringLiteral("KP.fods")));
    book->deleteSheet(book->findSheet(VedKP::SheetKey(2)));
    QString reason;
    ASSERT_TRUE(office::saveOds(*book, home.file(QStringLiteral("KP.ods")), reason)) << reason.toStdString();
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(VedKP::SheetKey(2));
    auto whole = Whole();
    ASSERT_TRUE(whole);
    EXPECT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(Text(whole->sheet(RS("Содержание")), "A3"), RS("Охранная зона"));
    EXPECT_EQ(Text(whole->sheet(RS("Характеристики")), "A3"), "");
    EXPECT_TRUE(whole->findSheet(RS("МестоположениеУточнение")));
}

}  // namespace map_plan_test
