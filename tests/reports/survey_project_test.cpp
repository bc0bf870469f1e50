// The survey project's text part, read back from the documents it writes into Reports/ from the
// shipped template, and its sheets filled in memory.

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>

#include "common/cadastral_numbers.h"
#include "common/engineers.h"
#include "common/setting_defaults.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/document.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "polygon_builders.h"
#include "reports/office/office_layer.h"
#include "reports/survey_project/ved_pm.h"
#include "reports/templates.h"
#include "support/mp_project.h"
#include "support/scripted_ui.h"
#include "text_part_reading.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"

namespace survey_project_test {

using Pol = std::shared_ptr<tavPolygon>;
QString RS(const char* utf8) { return QString::fromUtf8(utf8); }
const char* const kChanged = "50:01:0101001:10";

struct SurveyProject : ::testing::Test {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    void SetUp() override {
        ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + QStringLiteral("/data/PM.fods"),
                                home.file(QStringLiteral("PM.fods"))));
        Particulars();
    }
    void Particulars() {
        registry_testing::FillBoundaryPlanParticulars([this](const QString& n) { return home.file(n); });
        auto& p = Servis::project();
        p.bytProjectType = 2;
        p.strRazdelPM = Servis::DefaultRazdelPM();
        Servis::settings().blnNoTitulInSoderg = false;
    }
    // A contour of 30 × 40 m at (x, y) in the project; area overrides the computed one.
    static Pol Parcel(qint32 kind, const QString& name, double x = 0, double y = 0, double area = 0) {
        auto p = model_test::MakeContour(model_test::Rect(x, y, 30, 40), kind, name);
        p->Area = area;
        Servis::project().collPolygons.Add(p, name);
        return p;
    }
    static Pol Formed(const QString& name, double x, const QString& source, double area = 0) {
        Pol p = Parcel(5, name, x, 0, area);
        p->prev = source;
        return p;
    }
    static void Sort() { Servis::PolygonsSort(true); }
    static void SetCounts(const char* list) { Servis::project().strRazdelPM = RS(list); }
    static QString Text(const office::Sheet* sheet, int row, int column) { return text_part_test::CellText(sheet, row, column); }
    static QString Text(const office::Sheet* sheet, const char* cell) { return text_part_test::CellText(sheet, cell); }
    static const office::Cell* At(const office::Sheet* sheet, const char* cell) { return text_part_test::CellAt(sheet, cell); }
    static QStringList SheetNames(const office::Workbook& book) { return text_part_test::SheetNames(book); }
    static std::unique_ptr<office::Workbook> Whole() { return text_part_test::ReadWritten(vedPM::MakePM()); }
    static std::unique_ptr<office::Workbook> Section(int section) {
        return text_part_test::ReadSection([section](auto& book) { return vedPM::FillPMSheet(section, false, book); });
    }
    // A sheet of the template in memory, the report's state prepared, for a filler called alone.
    struct Open {
        std::unique_ptr<office::Workbook> book;
        office::Sheet* sheet = nullptr;
        explicit Open(int section) {
            book = Servis::OfficeOpenWorkbook(sheet, 0, QString::fromLatin1(vedPM::kTemplatePM), 0,
                                              vedPM::PMSheetName(section));
            vedPM::PreparePM();
        }
    };
    static QString Document(const char* name, const char* number, const char* sheets) {
        tavDocument d;
        d.strName = RS(name);
        d.strNumber = RS(number);
        d.strListov = RS(sheets);
        return d.Save();
    }
};

TEST_F(SurveyProject, TheTemplateHoldsTheSectionsInOrderAndItsContract) {
    const QString name = QString::fromLatin1(vedPM::kTemplatePM);
    const auto book = office::readWorkbook(reports::TemplatePath(name));
    QStringList sheets;
    for (int i = 0; i <= 7; ++i) sheets << vedPM::PMSheetName(i);
    EXPECT_EQ(SheetNames(*book), sheets);
    EXPECT_EQ(vedPM::PMSheetName(8), "");
    EXPECT_EQ(reports::TemplateShortcomings(*book, name), QStringList());
}

TEST_F(SurveyProject, TheContentsListTheSectionsWithTheirFirstPages) {
    Formed(RS(":ЗУ1"), 0, RS(kChanged));
    Sort();
    Servis::settings().blnNoTitulInSoderg = true;
    SetCounts("1\r2\r3\r1\r1\r1\r1\r1\r1");
    auto& p = Servis::project();
    p.strDocuments = Document("Постановление", "15", "2") + u'\r' + Document("Схема", "7", "два");
    const QStringList titles = Servis::ContentsPM().split(u'\r');
    auto book = Section(1);
    ASSERT_TRUE(book);
    EXPECT_EQ(SheetNames(*book), QStringList{RS("Содержание")});
    const office::Sheet* s = book->sheet(1);
    const int pages[] = {4, 7, 8, 9, 10, 11};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Text(s, 6 + i, 1), QString::number(i + 1)) << i;
        EXPECT_TRUE(Text(s, 6 + i, 2).startsWith(titles[i + 2])) << i;
        EXPECT_EQ(Text(s, 6 + i, 3), i < 6 ? QString::number(pages[i]) : QString()) << i;
    }
    // The documents go to the last listed row; a sheet count that is no number is left out.
    EXPECT_EQ(Text(s, "B12"), titles[8] + RS("\n  Постановление - 2 листа"));

    // The default list: sections 0 to 7 on pages 1 to 8, the appendix (an empty value) not listed;
    // the contents made alone give the same rows.
    Servis::settings().blnNoTitulInSoderg = false;
    p.strRazdelPM = Servis::DefaultRazdelPM();
    p.strDocuments.clear();
    auto whole = Whole();
    ASSERT_TRUE(whole);
    EXPECT_EQ(SheetNames(*whole).join(u' '),
              RS("Титул Содержание Пояснительная Исходные Образуемые Измененные Доступ"));
    auto alone = Section(1);
    ASSERT_TRUE(alone);
    for (const office::Sheet* c : {whole->sheet(RS("Содержание")), alone->sheet(1)}) {
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(Text(c, 6 + i, 2), titles[i]) << i;
            EXPECT_EQ(Text(c, 6 + i, 3), QString::number(i + 1)) << i;
        }
        EXPECT_EQ(Text(c, 14, 2), "");
    }
}

TEST_F(SurveyProject, TheTitleAndTheAccessSheet) {
    Parcel(10, RS(kChanged), 0, 0, 10000);
    const Pol first = Formed(RS(":ЗУ1"), 100, RS(kChanged));
    first->Providing = RS(":ЗУ2\r50:01:0101001:5");
    Formed(RS(":ЗУ2"), 200, RS(kChanged));
    Parcel(7, RS(":ЗУ3(1)"), 300);
    Parcel(7, RS(":ЗУ3(2)"), 400);
    // Not for documents: not counted.
    Formed(RS(":ЗУ4"), 500, RS(kChanged))->ToDoc = false;
    Sort();
    auto book = Whole();
    ASSERT_TRUE(book);
    const office::Sheet* t = book->sheet(RS("Титул"));
    EXPECT_EQ(Text(t, "A5"), RS(kChanged));
    // Two formed parcels and a formed two-contour parcel.
    EXPECT_EQ(Text(t, "A7"), "3");
    const QString year = QDate::currentDate().toString(QStringLiteral("yyyy"));
    EXPECT_TRUE(Text(t, "A22").contains(year)) << Text(t, "A22").toStdString();
    EXPECT_FALSE(Text(t, "A22").contains(RS("#YEAR#")));
    EXPECT_TRUE(Text(t, "C2").contains(year));
    EXPECT_TRUE(Text(t, "A11").startsWith(RS("Подпись заказчика:\n")));
    EXPECT_EQ(Text(t, "C14"), RS("Иванов Иван Иванович"));

    const office::Sheet* d = book->sheet(RS("Доступ"));
    QStringList designations;
    for (int row = 6; !Text(d, row, 2).isEmpty(); ++row) {
        designations << Text(d, row, 2);
        EXPECT_EQ(Text(d, row, 1), QString::number(row - 5));
        if (Text(d, row, 2) != first->OboznT(true, false, false)) {
            EXPECT_EQ(Text(d, row, 3), RS("земли (земельные участки) общего пользования")) << row;
        }
    }
    EXPECT_EQ(designations.count(RS(kChanged)), 1);
    EXPECT_EQ(designations.size(), 4);
    EXPECT_EQ(Text(d, 6 + designations.indexOf(first->OboznT(true, false, false)), 3), RS(":ЗУ2; 50:01:0101001:5"));
}

TEST_F(SurveyProject, TheFormedParcelsSheet) {
    const Pol a = Formed(RS(":ЗУ1"), 0, RS(kChanged));
    a->Sobstvenniki = RS("Иванов И.И.\tчастная\rПетров П.П.\tчастная\rМуниципальное образование\tмуниципальная");
    const Pol b = Formed(RS(":ЗУ2"), 100, RS(kChanged));
    auto hole = model_test::MakeContour({{105, 5}, {110, 5}, {112, 8}, {110, 11}, {105, 11}}, 65, RS(":ЗУ2(1)"));
    Parcel(7, RS(":ЗУ3(1)"), 300);
    Parcel(7, RS(":ЗУ3(2)"), 400);
    auto part = model_test::MakeContour(model_test::Rect(2, 2, 5, 5), 41, RS("чзу1"));
    Servis::project().collPolygons.Add(part, part->Name);
    auto ceasing = model_test::MakeContour(model_test::Rect(12, 12, 5, 5), 63, RS("чзу2"));
    Servis::project().collPolygons.Add(ceasing, ceasing->Name);
    Sort();
    model_test::AddInner(*b, hole);
    Open o(4);
    vedPM::FillObr(o.sheet);
    const office::Sheet* s = o.sheet;
    // 1. Three owners: three rows, A to C merged over them.
    auto name = [](const Pol& c) { return c->OboznT(true, false, false); };
    EXPECT_EQ(Text(s, "B7"), name(a));
    for (int row = 7; row <= 9; ++row) EXPECT_FALSE(Text(s, row, 4).isEmpty()) << row;
    EXPECT_EQ(Text(s, "E9"), RS("муниципальная"));
    for (const char* c : {"A7", "B7", "C7"}) EXPECT_EQ(At(s, c)->rowSpan, 3) << c;
    EXPECT_EQ(Text(s, "B10"), name(b));
    EXPECT_EQ(Text(s, "C11"), "2400");
    EXPECT_EQ(Text(s, "A12"), "");
    // 2. Boundary blocks from row 13: :ЗУ1 four segments, :ЗУ2 four, an empty merged row and
    // five for the hole, :ЗУ3 a merged heading before each contour's four.
    int r = 13;
    EXPECT_EQ(Text(s, r, 3), name(a));
    EXPECT_EQ(Text(s, r + 5, 1) + u'|' + Text(s, r + 5, 2), RS("н1|н2"));
    EXPECT_EQ(Text(s, r + 8, 2), RS("н1"));
    r += 9;
    EXPECT_EQ(Text(s, r, 3), name(b));
    EXPECT_EQ(Text(s, r + 9, 1), "");
    EXPECT_EQ(s->findCell(r + 9, 1)->colSpan, 5);
    EXPECT_EQ(Text(s, r + 10, 1), RS("н1"));
    EXPECT_EQ(Text(s, r + 14, 2), RS("н1"));
    r += 15;
    EXPECT_EQ(Text(s, r + 5, 1), RS("::ЗУ3(1)"));
    EXPECT_EQ(s->findCell(r + 5, 1)->colSpan, 5);
    EXPECT_EQ(Text(s, r + 10, 1), RS("::ЗУ3(2)"));
    EXPECT_EQ(Text(s, r + 14, 2), RS("н1"));
    EXPECT_EQ(Text(s, r + 15, 1), "");
    // 3. Parts: the formed part listed, the ceasing one not.
    r += 16;
    EXPECT_EQ(Text(s, r, 3), name(a));
    EXPECT_EQ(Text(s, r + 4, 1), "1");
    EXPECT_EQ(Text(s, r + 4, 2), part->OboznT(true, false, false));
    EXPECT_EQ(Text(s, r + 5, 1), "");
}

TEST_F(SurveyProject, AFormedParcelsSheetWithoutFormedParcels) {
    Parcel(10, RS(kChanged), 0, 0, 10000);
    Sort();
    Open o(4);
    vedPM::FillObr(o.sheet);
    // The spare rows stay, the parts block's C "-".
    for (int row : {7, 14, 20}) EXPECT_FALSE(o.sheet->findCell(row, 1) && o.sheet->findCell(row, 1)->hasContent()) << row;
    EXPECT_EQ(Text(o.sheet, "C17"), "-");
    EXPECT_EQ(Text(o.sheet, "A18"), RS("№ п/п"));
}

TEST_F(SurveyProject, TheChangedParcelsSheet) {
    // A changed two-contour parcel, a formed parcel cut from each contour.
    Parcel(12, RS("50:01:0101001:10(1)"), 0, 0, 6000);
    Parcel(12, RS("50:01:0101001:10(2)"), 100, 0, 4000);
    const Pol first = Formed(RS(":ЗУ1"), 200, RS("50:01:0101001:10(1)"), 1000);
    const Pol second = Formed(RS(":ЗУ2"), 300, RS("50:01:0101001:10(2)"), 1500);
    Sort();
    Open o(5);
    // The source numbers as a gathering left them.
    Servis::project().collKNIsh.Clear();
    Servis::project().collKNIsh.Add(RS("50:01:0101001:3"), RS("50:01:0101001:3"));
    vedPM::FillIzm(o.sheet);
    const office::Sheet* s = o.sheet;
    EXPECT_EQ(Text(s, "B7"), RS(kChanged));
    EXPECT_EQ(Text(s, "C7"), RS("50:01:0101001:10(1)\n50:01:0101001:10(2)"));
    EXPECT_EQ(Text(s, "D7"), RS("5000\n2500"));
    EXPECT_EQ(Text(s, "E7"), first->OboznT(false) + u'\n' + second->OboznT(false));
    EXPECT_EQ(Text(s, "A8"), "");
    // No changed parcel with parts: the first source number in the parts block.
    EXPECT_EQ(Text(s, "C9"), RS("50:01:0101001:3"));
}

// The changed parcel and what the formed parcels take from it.
TEST_F(SurveyProject, TheChangedParcelData) {
    struct Case {
        const char* name;
        bool contours;
        const char* source;
        double main, first, second;
        bool takenFromMain;
    } cases[] = {
        {"one parcel", false, kChanged, 5000, 0, 0, true},
        {"the second contour", true, "50:01:0101001:10(2)", 10000, 6000, -1000, false},
        {"an extra space", false, "50:01:0101001:10 ", 10000, 0, 0, false},
    };
    for (const auto& c : cases) {
        Servis::ResetState();
        Particulars();
        if (c.contours) {
            Parcel(12, RS("50:01:0101001:10(1)"), 0, 0, 6000);
            Parcel(12, RS("50:01:0101001:10(2)"), 100, 0, 4000);
        } else {
            Parcel(10, RS(kChanged), 0, 0, 10000);
        }
        const Pol f1 = Formed(RS(":ЗУ1"), 200, RS(c.source), 2000);
        const Pol f2 = Formed(RS(":ЗУ2"), 300, RS(c.source), 3000);
        const QString both = f1->OboznT(false) + u'\n' + f2->OboznT(false);
        Sort();
        vedPM::PreparePM();
        const auto& list = vedPM::collIzmPM();
        ASSERT_EQ(list.Count(), 1) << c.name;
        const auto& v = *list.Item(1);
        EXPECT_EQ(v.KonturMain->KN, RS(kChanged)) << c.name;
        EXPECT_EQ(v.KonturMain->TAV, c.main) << c.name;
        EXPECT_EQ(v.KonturMain->ObrToStr(), c.takenFromMain ? both : QString()) << c.name;
        ASSERT_EQ(v.Konturs.Count(), c.contours ? 2 : 0) << c.name;
        if (c.contours) {
            EXPECT_EQ(v.Konturs.Item(1)->TAV, c.first) << c.name;
            EXPECT_EQ(v.Konturs.Item(2)->TAV, c.second) << c.name;
            EXPECT_EQ(v.Konturs.Item(2)->ObrToStr(), both) << c.name;
        }
    }
    // No changed parcel for documents: nothing.
    Servis::ResetState();
    Particulars();
    Parcel(10, RS(kChanged), 0, 0, 10000)->ToDoc = false;
    Sort();
    vedPM::PreparePM();
    EXPECT_EQ(vedPM::collIzmPM().Count(), 0);
}

// A user's template that lost a sheet is refused before anything is written.
TEST_F(SurveyProject, ATemplateWithoutASectionSheetIsRefused) {
    Formed(RS(":ЗУ1"), 0, RS(kChanged));
    Sort();
    auto book = office::readWorkbook(home.file(QStringLiteral("PM.fods")));
    book->deleteSheet(book->findSheet(vedPM::PMSheetName(6)));
    QString reason;
    ASSERT_TRUE(office::saveOds(*book, home.file(QStringLiteral("PM.ods")), reason)) << reason.toStdString();
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(RS("Доступ"));
    EXPECT_EQ(vedPM::MakePM(), "");
    EXPECT_TRUE(viewer.opened.isEmpty());
}

}  // namespace survey_project_test
