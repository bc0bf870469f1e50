// The boundary plan's text part, read back from the documents it writes into Reports/ from the
// shipped template, and its point tables written into the template's sheets.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>
#include <tuple>

#include "common/engineers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/document.h"
#include "model/documents/doc_contours.h"
#include "model/records/address.h"
#include "model/land_use/land_use.h"
#include "model/buildings/old_number.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "model/neighbours/smeg_meeting.h"
#include "model/neighbours/smegnik.h"
#include "model/records/client.h"
#include "platform/error.h"
#include "polygon_builders.h"
#include "reports/boundary_plan/ved_mp.h"
#include "reports/complex_works/area_rows.h"
#include "reports/office/fit.h"
#include "reports/office/office_layer.h"
#include "reports_support.h"
#include "reports/templates.h"
#include "reports/text_part_frame.h"
#include "support/mp_project.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"
#include "text_part_reading.h"

namespace {

using Pol = std::shared_ptr<tavPolygon>;
QString RS(const char* utf8) { return QString::fromUtf8(utf8); }

struct BoundaryPlan : ::testing::Test {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    void SetUp() override {
        const QString target = home.file(QStringLiteral("Templates/Text/MP.fods"));
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + QStringLiteral("/data/Templates/Text/MP.fods"), target));
        Particulars();
    }
    void Particulars() {
        registry_testing::FillBoundaryPlanParticulars([this](const QString& n) { return home.file(n); });
        // The engineer of slot 0: no e-mail, no legal entity.
        QStringList cells = Servis::engineers().Row(0);
        cells[0] = RS("Петров");
        cells[1] = RS("Пётр");
        cells[2] = RS("Петрович");
        cells[3] = QString();
        cells[6] = RS("г. Москва, ул. Ленина, 1");
        cells[7] = QString();
        cells[19] = RS("г. Москва, ул. Тверская, 2");
        Servis::engineers().SetRow(0, cells);
        Servis::project().strPZ = RS("-");
    }
    // A parcel of 30 × 40 m (or as long as given) at (x, y), switched on for documents, in the project.
    static Pol Parcel(qint32 kind, const QString& name, double x = 0, double y = 0, double length = 40) {
        auto p = model_test::MakeContour(model_test::Rect(x, y, 30, length), kind, name);
        Servis::project().collPolygons.Add(p, name);
        return p;
    }
    static Pol Part(qint32 kind, const QString& name, double x, double y) {
        auto p = model_test::MakeContour(model_test::Rect(x, y, 5, 5), kind, name);
        Servis::project().collPolygons.Add(p, name);
        return p;
    }
    static void Sort() { Servis::PolygonsSort(true); }
    static QStringList SheetNames(const office::Workbook& book) {
        QStringList names;
        for (int i = 1; i <= book.sheetCount(); ++i) names << book.sheet(i)->name();
        return names;
    }
    static QString Text(const office::Sheet* sheet, const char* cell) {
        int row = 0, column = 0;
        office::parseCellName(QString::fromLatin1(cell), row, column);
        const office::Cell* c = sheet->findCell(row, column);
        return c ? c->text : QString();
    }
    static QString Type(const office::Sheet* sheet, const char* cell) {
        int row = 0, column = 0;
        office::parseCellName(QString::fromLatin1(cell), row, column);
        const office::Cell* c = sheet->findCell(row, column);
        return c ? c->valueType : QString();
    }
    // The whole text part, read back.
    static std::unique_ptr<office::Workbook> Whole() {
        const QString path = VedMP::MakeMP();
        EXPECT_FALSE(path.isEmpty());
        return path.isEmpty() ? nullptr : office::readWorkbook(path);
    }
    static std::unique_ptr<office::Workbook> Section(int section, const QString& object = QString()) {
        std::unique_ptr<office::Workbook> book;
        const QString path = VedMP::FillMPSheet(section, false, book, object);
        EXPECT_FALSE(book);
        EXPECT_FALSE(path.isEmpty());
        return path.isEmpty() ? nullptr : office::readWorkbook(path);
    }
    // The plain table of the first contour of a parts sheet's first block; the last row written.
    static int Plain(office::Sheet* sheet, const Pol& contour) {
        int row = 10, tmpl = 6, blocks = 0;
        VedMP::AddKoorTable(sheet, contour, row, tmpl, 1, blocks, RS("E"), 5, {});
        return row;
    }
    // A sheet of the template in memory, for the writers called alone.
    struct Open {
        std::unique_ptr<office::Workbook> book;
        office::Sheet* sheet = nullptr;
        explicit Open(const QString& name) {
            book = Servis::OfficeOpenWorkbook(sheet, 0, QString::fromLatin1(VedMP::kTemplateMP), 0, name);
        }
    };
};

TEST_F(BoundaryPlan, TheTemplateHoldsTheSectionsInOrderAndItsContract) {
    const auto book = office::readWorkbook(reports::TemplatePath(QString::fromLatin1(VedMP::kTemplateMP)));
    QStringList keys;
    for (int i = 0; i <= 13; ++i) keys << VedMP::MPSheetKey(i);
    EXPECT_EQ(SheetNames(*book), keys);
    EXPECT_EQ(VedMP::MPSheetKey(14), "");
    EXPECT_EQ(reports::TemplateShortcomings(*book, QString::fromLatin1(VedMP::kTemplateMP)), QStringList());
}

// Which sheets a job keeps, in template order.
TEST_F(BoundaryPlan, TheSheetsOfEmptySectionsAreDeleted) {
    struct Case {
        const char* name;
        quint8 kind;
        bool neighbours;
        bool parts;
        const char* conclusion;
        const char* sheets;
    } cases[] = {
        {"division", 1, false, false, "-", "Титул Содержание Исходные Измерения Образуемые Доступ"},
        {"with neighbours", 1, true, false, "-",
         "Титул Содержание Исходные Измерения Образуемые Доступ Согласования Согласования (2)"},
        {"union", 0, false, false, "", "Титул Содержание Исходные Образуемые Доступ"},
        {"parts", 7, false, true, "Текст", "Титул Содержание Исходные Измерения Части Заключение"},
    };
    for (const auto& c : cases) {
        Servis::ResetState();
        Particulars();
        auto& p = Servis::project();
        p.bytVidRabot = c.kind;
        p.strPZ = RS(c.conclusion);
        if (c.parts) {
            Parcel(0, RS("50:01:0010203:15"));
            Part(40, RS("чзу1"), 2, 2);
            Part(40, RS("чзу2"), 12, 12);
        } else {
            const Pol first = Parcel(5, RS(":ЗУ1"));
            Parcel(5, RS(":ЗУ2"), 100);
            if (c.neighbours) first->SmegnikiClip = RS("1\t2\tИванов");
        }
        Sort();
        const auto book = Whole();
        ASSERT_TRUE(book) << c.name;
        EXPECT_EQ(SheetNames(*book).join(u' '), RS(c.sheets)) << c.name;
        EXPECT_TRUE(p.boolSaveZapros) << c.name;
    }
}

TEST_F(BoundaryPlan, OnePartsSheetPerParcelWithParts) {
    Servis::project().bytVidRabot = 7;
    const Pol a = Parcel(0, RS("50:01:0010203:15"));
    const Pol b = Parcel(0, RS("50:01:0010203:16"), 100);
    Part(40, RS("чзу1"), 2, 2);
    Part(40, RS("чзу2"), 102, 2);
    Sort();
    const auto book = Section(8);
    ASSERT_TRUE(book);
    EXPECT_EQ(SheetNames(*book), QStringList({RS("Содержание"), RS("Части"), RS("Части (2)")}));
    EXPECT_EQ(Text(book->sheet(2), "F5"), a->OboznT(true, false, false));
    EXPECT_EQ(Text(book->sheet(3), "F5"), b->OboznT(true, false, false));
    // The formed part's points in the first table: four corners and the closing row.
    EXPECT_EQ(Text(book->sheet(2), "A11"), a->Chasti->Item(1)->objTochki->Item(1)->NameFullUch());
    EXPECT_EQ(Text(book->sheet(2), "A15"), Text(book->sheet(2), "A11"));
}

TEST_F(BoundaryPlan, APartsSectionWithoutPartsLeavesTheContentsAlone) {
    Parcel(5, RS(":ЗУ1"));
    Sort();
    const auto book = Section(8);
    ASSERT_TRUE(book);
    EXPECT_EQ(SheetNames(*book), QStringList({RS("Содержание")}));
}

TEST_F(BoundaryPlan, TheTitle) {
    auto& p = Servis::project();
    p.strVidRabot = QString();
    p.strPurpose = QString();
    p.strNomerDogovor = QString();
    p.dateDogovor = QDate(2024, 3, 5);
    Parcel(5, RS(":ЗУ1"));
    Sort();
    auto book = Section(0);
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(RS("Титул"));
    EXPECT_EQ(Text(s, "A5"), "");
    EXPECT_EQ(Text(s, "A7"), "-");
    EXPECT_EQ(Text(s, "C12"), RS("Петров Пётр Петрович"));
    EXPECT_EQ(Text(s, "C13"), "4567");
    EXPECT_EQ(Text(s, "A17"), RS("г. Москва, ул. Ленина, 1"));
    // A legal entity's address without its name: no entity.
    EXPECT_EQ(Text(s, "B19"), "-");
    EXPECT_EQ(Text(s, "C20"), "05.03.2024");
    EXPECT_EQ(Text(s, "D20"), RS("№ "));
    EXPECT_EQ(Text(s, "A22"), RS("Ассоциация СРО «Кадастр»"));
    p.dateDogovor = QDate();
    book = Section(0);
    EXPECT_EQ(Text(book->sheet(RS("Титул")), "C20"), "");

    // A reason typed on two lines (stored with a bare CR) keeps its line break; an engineer with
    // neither address nor e-mail gets "-", not a lone comma.
    p.strVidRabot = RS("Уточнение местоположения границ\rи площади участка");
    QStringList cells = Servis::engineers().Row(0);
    cells[6] = QString();
    cells[7] = RS(" ");
    Servis::engineers().SetRow(0, cells);
    book = Section(0);
    s = book->sheet(RS("Титул"));
    EXPECT_EQ(Text(s, "A5"), RS("Уточнение местоположения границ\nи площади участка"));
    EXPECT_EQ(Text(s, "A17"), "-");
    cells[7] = RS("petrov@example.ru");
    Servis::engineers().SetRow(0, cells);
    EXPECT_EQ(Text(Section(0)->sheet(RS("Титул")), "A17"), RS("petrov@example.ru"));
}

TEST_F(BoundaryPlan, SourceDataTablesFollowTheDocuments) {
    auto& p = Servis::project();
    Parcel(5, RS(":ЗУ1"));
    Sort();
    p.strDocuments.clear();
    auto book = Section(2);
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(RS("Исходные"));
    EXPECT_EQ(Text(s, "A7"), "");
    EXPECT_EQ(Text(s, "A8"), RS("2. Сведения о геодезической основе, использованной при подготовке межевого плана"));
    EXPECT_EQ(Text(s, "E9"), RS("МСК-50"));
    // Three documents and one whose details are "0".
    QStringList lines;
    for (const char* number : {"1", "2", "0", "3"}) {
        tavDocument d;
        d.strName = RS("Выписка ") + QString::fromLatin1(number);
        d.strNumber = QString::fromLatin1(number);
        lines << d.Save();
    }
    p.strDocuments = lines.join(u'\r');
    book = Section(2);
    s = book->sheet(RS("Исходные"));
    for (const char* cell : {"A7", "A8", "A9"}) EXPECT_EQ(Type(s, cell), "float") << cell;
    EXPECT_EQ(Text(s, "A9"), "3");
    EXPECT_EQ(Text(s, "B9"), RS("Выписка 3"));
    EXPECT_EQ(Text(s, "A10").left(2), "2.");
    EXPECT_EQ(Text(s, "E11"), RS("МСК-50"));
}

// Buildings on the source parcels: a record reached through both contours of one multi-contour
// parcel is listed once; a ceasing parcel lists its buildings only under a cadastral number.
TEST_F(BoundaryPlan, SourceDataBuildingsOncePerParcel) {
    auto& p = Servis::project();
    p.bytVidRabot = 8;
    p.strDocuments.clear();
    const auto building = [](const char* kn) {
        tavOldNumber n;
        n.TypeKN = 0;
        n.KN = QString::fromLatin1(kn);
        return n.Save();
    };
    Parcel(2, RS("50:01:0010203:15(1)"))->OldNumbersOKS = building("50:01:0010203:100");
    Parcel(2, RS("50:01:0010203:15(2)"), 100)->OldNumbersOKS = building("50:01:0010203:100");
    Parcel(15, RS("С1"), 200)->OldNumbersOKS = building("50:01:0010203:200");
    Parcel(15, RS("50:01:0010203:17"), 300)->OldNumbersOKS = building("50:01:0010203:300");
    Sort();
    const auto book = Section(2);
    ASSERT_TRUE(book);
    office::Sheet* s = book->sheet(RS("Исходные"));
    QStringList listed;
    for (int r = 1; r <= 60; ++r) {
        const QString d = Servis::GetCellValue(s, r, 4).toString();
        if (d.startsWith(u"50:01:0010203:")) listed << Servis::GetCellValue(s, r, 1).toString() + u' ' + d;
    }
    EXPECT_EQ(listed, QStringList({RS("1 50:01:0010203:100"), RS("2 50:01:0010203:300")}));
}

TEST_F(BoundaryPlan, MeasurementsOfOneParcel) {
    const Pol parcel = Parcel(5, RS(":ЗУ1"));
    parcel->FormulaTP = RS("Mt=7*10^-2");
    Sort();
    auto book = Section(3);
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(RS("Измерения"));
    EXPECT_EQ(Text(s, "A7"), "1");
    EXPECT_EQ(Text(s, "B7"), parcel->OboznT(true, false, false));
    EXPECT_EQ(Text(s, "C7"), parcel->Geopoint_Metod(nullptr));
    EXPECT_EQ(Text(s, "A11"), "1");
    const office::Cell* formula = s->findCell(11, 3);
    ASSERT_TRUE(formula);
    EXPECT_TRUE(formula->text.startsWith(RS("Mt=7*10-2="))) << formula->text.toStdString();
    EXPECT_EQ(formula->sup, QVector<int>({7, 8})) << formula->text.toStdString();
    EXPECT_EQ(Text(s, "A19"), "1");
    EXPECT_EQ(Type(s, "C19"), "float");
    EXPECT_EQ(Text(s, "C19"), "1200");
    EXPECT_FALSE(Text(s, "D19").isEmpty());
    // The formula's and the tolerance's rows are twice their fitted height.
    for (int row : {11, 19})
        EXPECT_NEAR(office::rowHeightPt(*s, row), 2 * office::fittedRowHeightPt(*s, row), 0.01) << row;
    // The parts' tables keep their spare rows.
    EXPECT_EQ(Text(s, "A15"), "");
    EXPECT_EQ(Text(s, "A14"), "1");
    EXPECT_EQ(Text(s, "A23"), "");
    // Nothing measured: a dash in the method cell.
    parcel->NotIzmer = true;
    book = Section(3);
    s = book->sheet(RS("Измерения"));
    EXPECT_EQ(Text(s, "C7"), "-");
    EXPECT_EQ(Text(s, "A7"), "");
}

// A formed parcel of two contours: with blnMKtoIzmer the parcel and each contour, numbered 1 to 3
// in tables A, B and D; without it the parcel alone. A contour's area in table D has the two
// decimals the settings ask of a multi-contour parcel's contours, and of the entries of a single
// land use counted as one.
TEST_F(BoundaryPlan, MeasurementsOfAMultiContourParcel) {
    // The texts of column C: table D's areas among them.
    const auto Areas = [](const office::Sheet* s) {
        QStringList texts;
        for (int row = 1; row <= s->usedRows(); ++row) texts << Text(s, qPrintable(QStringLiteral("C%1").arg(row)));
        return texts;
    };
    Parcel(7, RS(":ЗУ1(1)"));
    Parcel(7, RS(":ЗУ1(2)"), 100, 0, 40.01);  // 1200,30 m²
    Sort();
    for (bool contours : {true, false}) {
        Servis::settings().blnMKtoIzmer = contours;
        const auto book = Section(3);
        ASSERT_TRUE(book);
        const office::Sheet* s = book->sheet(RS("Измерения"));
        const int n = contours ? 3 : 1;
        // A from row 7, B from row 7 + n + 3, D from row 7 + 2 (n + 3) + 4.
        for (int first : {7, 10 + n, 17 + 2 * n})
            for (int i = 1; i <= n; ++i)
                EXPECT_EQ(Servis::GetCellValue(const_cast<office::Sheet*>(s), first + i - 1, 1).toString(), QString::number(i))
                    << contours << " row " << first + i - 1;
        EXPECT_EQ(Text(s, contours ? "B8" : "B7").isEmpty(), false);
        EXPECT_EQ(Text(s, contours ? "A10" : "A8").left(2), "2.") << contours;
        EXPECT_EQ(Areas(s).contains(RS("1200,30")), contours) << Areas(s).join(u'|').toStdString();
    }
    // A single land use of two entries counted as one: its entries likewise.
    Servis::project().collPolygons.Clear();
    Servis::settings().blnEZasMK = true;
    Servis::settings().blnMKtoIzmer = true;
    Parcel(3, RS("50:01:0010203:100"), 0, 0, 80);
    Parcel(0, RS("50:01:0010203:101"))->KodUch = 3;
    Parcel(0, RS("50:01:0010203:102"), 0, 40, 40.01)->KodUch = 3;
    Sort();
    const auto book = Section(3);
    ASSERT_TRUE(book);
    EXPECT_TRUE(Areas(book->sheet(RS("Измерения"))).contains(RS("1200,30")))
        << Areas(book->sheet(RS("Измерения"))).join(u'|').toStdString();
}

// Parts works: the parcel itself gets no row; its formed part is in table A, a ceasing part none,
// and B's and D's spare rows show "-".
TEST_F(BoundaryPlan, MeasurementsOfPartsWorks) {
    Servis::project().bytVidRabot = 7;
    Parcel(0, RS("50:01:0010203:15"));
    const Pol part = Part(40, RS("чзу1"), 2, 2);
    Part(63, RS("чзу2"), 10, 10);
    Sort();
    const auto book = Section(3);
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(RS("Измерения"));
    EXPECT_EQ(Text(s, "A7"), "1");
    EXPECT_EQ(Text(s, "B7"), part->OboznT(true));
    EXPECT_EQ(Text(s, "A8").left(2), "2.");
    EXPECT_EQ(Text(s, "A11"), "");
    EXPECT_EQ(Text(s, "B11"), "-");
    EXPECT_EQ(Text(s, "B19"), "-");
    EXPECT_EQ(Text(s, "C7"), part->Geopoint_Metod(nullptr));
}

TEST_F(BoundaryPlan, ChangedParcelsAndAccess) {
    Servis::project().bytVidRabot = 3;
    const Pol a = Parcel(10, RS("50:01:0010203:15"));
    const Pol b = Parcel(10, RS("50:01:0010203:16"), 100);
    Sort();
    auto book = Section(5);
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(RS("Измененные"));
    EXPECT_EQ(Text(s, "C4"), a->OboznT(true));
    EXPECT_EQ(Text(s, "C8"), b->OboznT(true));
    for (const char* cell : {"C7", "C9", "C10"}) EXPECT_EQ(Text(s, cell), "-") << cell;

    // Access: a plain parcel, a parcel with its providers, a parcel inside a zone.
    a->Providing = RS("50:01:0010203:1\r50:01:0010203:2");
    b->ZOP = RS("ЗОП1");
    Parcel(5, RS(":ЗУ1"), 200);
    Sort();
    book = Section(6);
    s = book->sheet(RS("Доступ"));
    EXPECT_EQ(Text(s, "A6"), "1");
    EXPECT_EQ(Text(s, "C6"), RS("50:01:0010203:1; 50:01:0010203:2"));
    EXPECT_EQ(Text(s, "A7"), "2");
    EXPECT_EQ(Text(s, "B7"), RS(":ЗУ1"));
    EXPECT_EQ(Text(s, "C7"), RS("земли общего пользования"));
    EXPECT_EQ(Text(s, "A8"), "");
}

// The access sheet by kind of parcel: a formed or changed parcel gets its row, a multi-contour one
// a row for itself and one per contour; a refined parcel none, and then the first source number
// stands alone in B6. The changed-parcel sheet names a changed parcel, single or multi-contour, and
// else the first source number; row 8 lists the changed contours.
TEST_F(BoundaryPlan, AccessAndChangedSheetsByKindOfParcel) {
    struct Case {
        qint32 kind;
        quint8 works;
        std::vector<const char*> contours;
        const char* rows;   // column B of the numbered rows from row 6, "|" between rows
        const char* alone;    // B6 when no row is numbered
        const char* changed;  // C4 of the changed-parcel sheet
        const char* others;   // C8 of the changed-parcel sheet, "|" between lines
    } cases[] = {
        {5, 1, {":ЗУ1"}, ":ЗУ1", "", "", ""},
        {7, 1, {":ЗУ1(1)", ":ЗУ1(2)"}, ":ЗУ1|:ЗУ1(1)|:ЗУ1(2)", "", "", ""},
        {10, 3, {"50:01:0010203:15"}, "50:01:0010203:15", "", "50:01:0010203:15", ""},
        {12, 3, {"50:01:0010203:15(1)", "50:01:0010203:15(2)"},
         "50:01:0010203:15|50:01:0010203:15(1)|50:01:0010203:15(2)", "", "50:01:0010203:15",
         "50:01:0010203:15(1)|50:01:0010203:15(2)"},
        {0, 8, {"50:01:0010203:15"}, "", "50:01:0010203:15", "50:01:0010203:15", ""},
        {2, 8, {"50:01:0010203:15(1)", "50:01:0010203:15(2)"}, "", "50:01:0010203:15", "50:01:0010203:15", ""},
    };
    for (const auto& c : cases) {
        Servis::ResetState();
        Particulars();
        Servis::project().bytVidRabot = c.works;
        double x = 0;
        for (const char* name : c.contours) Parcel(c.kind, RS(name), x += 100);
        Sort();
        const auto book = Section(6);
        ASSERT_TRUE(book) << c.kind;
        const office::Sheet* s = book->sheet(RS("Доступ"));
        QStringList rows;
        for (int r = 6; !text_part_test::CellText(s, r, 1).isEmpty(); ++r) {
            EXPECT_EQ(text_part_test::CellText(s, r, 1), QString::number(r - 5)) << c.kind;
            rows << text_part_test::CellText(s, r, 2);
        }
        EXPECT_EQ(rows.join(u'|'), RS(c.rows)) << c.kind;
        if (rows.isEmpty()) {
            EXPECT_EQ(Text(s, "B6"), RS(c.alone)) << c.kind;
        }
        const auto changed = Section(5);
        ASSERT_TRUE(changed) << c.kind;
        EXPECT_EQ(Text(changed->sheet(RS("Измененные")), "C4"), RS(c.changed)) << c.kind;
        EXPECT_EQ(Text(changed->sheet(RS("Измененные")), "C8").replace(u'\n', u'|'), RS(c.others)) << c.kind;
    }
}

TEST_F(BoundaryPlan, ARegisteredPartOnlyInTheGeneralTable) {
    Servis::project().bytVidRabot = 7;
    const Pol parcel = Parcel(0, RS("50:01:0010203:15"));
    const Pol part = Part(45, RS("50:01:0010203:15/1"), 2, 2);
    Part(40, RS("чзу9"), 12, 12)->ToDoc = false;
    Sort();
    const auto book = Section(8);
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(RS("Части"));
    // Both point tables keep their spare rows.
    EXPECT_EQ(Text(s, "A11"), "");
    EXPECT_EQ(Text(s, "A20"), "");
    EXPECT_EQ(Text(s, "F13"), "");
    EXPECT_EQ(Text(s, "A25"), "1");
    EXPECT_EQ(Text(s, "B25"), part->OboznT(true));
    EXPECT_EQ(Text(s, "E25"), "-");
    EXPECT_EQ(Text(s, "A26"), "");
    EXPECT_EQ(Text(s, "F22"), parcel->OboznT(true, false, false));
}

TEST_F(BoundaryPlan, TheConclusionKeepsItsLines) {
    auto& p = Servis::project();
    p.strPZ = RS("a\r\nb\rc");
    Parcel(5, RS(":ЗУ1"));
    Sort();
    const auto book = Section(9);
    ASSERT_TRUE(book);
    EXPECT_EQ(Text(book->sheet(RS("Заключение")), "A4"), "a\nb\nc");
}

TEST_F(BoundaryPlan, ThePublicationFillsItsTenColumnsAndFiftyRows) {
    Open t(VedMP::MPSheetKey(13));
    ASSERT_TRUE(t.sheet);
    Servis::SetCellValue(t.sheet, 50, 10, RS("#KN_ALL#"));
    Servis::SetCellValue(t.sheet, 1, 11, RS("#KN_ALL#"));
    Servis::SetCellValue(t.sheet, 51, 1, RS("#KN_ALL#"));
    struct Fake final : SmegMeeting::Reader {
        SmegnikList CollSmegSel() const override { return {}; }
        SmegMeeting::Values Meeting() const override {
            SmegMeeting::Values v;
            v.date = QStringLiteral("15.04.2024");
            v.place = RS("г. Москва");
            return v;
        }
    } fake;
    const SmegMeeting::OpenEditorScope reading(&fake);
    VedMP::FillPublikaciya(t.sheet, RS("50:01:0010203:15"));
    EXPECT_EQ(Text(t.sheet, "J50"), RS("50:01:0010203:15"));
    EXPECT_EQ(Text(t.sheet, "K1"), RS("#KN_ALL#"));
    EXPECT_EQ(Text(t.sheet, "A51"), RS("#KN_ALL#"));
    EXPECT_TRUE(Text(t.sheet, "A4").contains(RS("г. Москва"))) << Text(t.sheet, "A4").toStdString();
    EXPECT_FALSE(Text(t.sheet, "A4").contains(u'#')) << Text(t.sheet, "A4").toStdString();
}

// The point tables: the rows a contour gets, by layout.
TEST_F(BoundaryPlan, PointTables) {
    Open t(VedMP::MPSheetKey(8));
    ASSERT_TRUE(t.sheet);
    office::Sheet* s = t.sheet;
    const auto triangle = model_test::MakeContour({{451234.5, 2200000}, {451240, 2200010}, {451250, 2200000}}, 5, RS(":ЗУ1"));
    // A triangle, plain: 4 rows, the last repeating point 1.
    int row = 10, tmpl = 6, blocks = 0;
    VedMP::AddKoorTable(s, triangle, row, tmpl, 1, blocks, RS("E"), 5, {});
    EXPECT_EQ(row, 14);
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(Text(s, "A11"), triangle->objTochki->Item(1)->NameFullUch());
    EXPECT_EQ(Text(s, "B11"), RS("451234,50"));
    EXPECT_EQ(Text(s, "A14"), Text(s, "A11"));
    EXPECT_EQ(Text(s, "D6"), RS(":ЗУ1"));
    EXPECT_EQ(Text(s, "B7"), "2");
    // Coordinates in zones 1 and 2 with project zone 1: a second table without its title row,
    // "2" in its zone cell, the points' zone-2 coordinates; no zone in force: one table, zone "-".
    Servis::project().bytCoordZoneProject = 1;
    for (const auto& pt : *triangle->objTochki) pt->SetXYzone(2, pt->X + 1000, pt->Y + 2000);
    {
        Open z(VedMP::MPSheetKey(8));
        row = Plain(z.sheet, triangle);
        EXPECT_EQ(Text(z.sheet, "B7"), "1");
        EXPECT_EQ(Text(z.sheet, "B11"), RS("451234,50"));
        EXPECT_EQ(row, 14 + 4 + 4);
        EXPECT_EQ(Text(z.sheet, "B15"), "2");
        EXPECT_EQ(Text(z.sheet, "A16"), Text(z.sheet, "A8"));
        EXPECT_EQ(Text(z.sheet, "B19"), RS("452234,50"));
    }
    {
        // Point 2 without zone-2 coordinates: "-" in its row of the second table, never 0,00, and
        // a remark of the run.
        triangle->objTochki->Item(2)->SetXYzone(2, 0, 0);
        Open z(VedMP::MPSheetKey(8));
        testing_support::ScopedScriptedUi ui;
        ui->ExpectMessage(RS("Зона 2, контур :ЗУ1"));  // shown as the run's scope ends
        reports::ZoneGapRemarks gaps;
        row = Plain(z.sheet, triangle);
        EXPECT_EQ(Text(z.sheet, "A20"), triangle->objTochki->Item(2)->NameFullUch());
        EXPECT_EQ(Text(z.sheet, "B20") + Text(z.sheet, "C20"), "--");
        EXPECT_EQ(Text(z.sheet, "B21"), RS("452250,00"));
        EXPECT_EQ(gaps.Lines(), QStringList{RS("Зона 2, контур :ЗУ1: точки ") + Text(z.sheet, "A20")});
        // A second contour in the zone, in the existing-and-new layout (no old points: both
        // pairs of cells from the zone's coordinates), its point 3 without zone-2 coordinates:
        // "-" in its new cells too, and a line of its own in the remark.
        const auto second = model_test::MakeContour({{451334.5, 2200000}, {451340, 2200010}, {451350, 2200000}}, 5, RS(":ЗУ2"));
        for (const auto& pt : *second->objTochki) pt->SetXYzone(2, pt->X + 1000, pt->Y + 2000);
        second->objTochki->Item(3)->SetXYzone(2, 0, 0);
        Open w(VedMP::MPSheetKey(7));
        int r = 20, wt = 14, wb = 0;
        VedMP::KoorFlags both;
        both.oldNew = true;
        VedMP::AddKoorTable(w.sheet, second, r, wt, 1, wb, RS("G"), 7, both);
        const QString third = second->objTochki->Item(3)->NameFullUch();
        int zone2 = 0;  // its row in the zone-2 table, the later of its two
        for (int i = 1; i <= r; ++i)
            if (Servis::GetCellValue(w.sheet, i, 1).toString() == third) zone2 = i;
        ASSERT_GT(zone2, 0);
        QStringList cells;
        for (int c = 2; c <= 5; ++c) cells << Servis::GetCellValue(w.sheet, zone2, c).toString();
        EXPECT_EQ(cells.join(u'|'), "-|-|-|-");
        EXPECT_EQ(gaps.Lines(), (QStringList{RS("Зона 2, контур :ЗУ1: точки ") + Text(z.sheet, "A20"),
                                             RS("Зона 2, контур :ЗУ2: точки ") + third}));
    }
    Servis::project().bytCoordZoneProject = 0;
    {
        Open z(VedMP::MPSheetKey(8));
        row = Plain(z.sheet, triangle);
        EXPECT_EQ(Text(z.sheet, "B7"), "-");
        EXPECT_EQ(row, 14);
    }
    // A contour without points gets no point rows (and does not read past its list).
    const auto empty = std::make_shared<tavPolygon>();
    empty->TipPod = 5;
    int before = row = 30;
    tmpl = 6;
    blocks = 0;
    VedMP::AddKoorTable(s, empty, row, tmpl, 1, blocks, RS("E"), 5, {});
    EXPECT_EQ(row, before);
    // An inner contour switched on: one empty merged row before its points; switched off: none.
    auto outer = model_test::MakeContour(model_test::Rect(0, 0, 30, 40), 5, RS(":ЗУ2"));
    auto hole = model_test::MakeContour(model_test::Rect(5, 5, 5, 5), 65, RS(":ЗУ2(1)"));
    model_test::AddInner(*outer, hole);
    for (bool on : {true, false}) {
        hole->ToDoc = on;
        Open u(VedMP::MPSheetKey(8));
        row = 10;
        tmpl = 6;
        blocks = 0;
        VedMP::AddKoorTable(u.sheet, outer, row, tmpl, 1, blocks, RS("G"), 5, {});
        EXPECT_EQ(row, on ? 10 + 5 + 1 + 5 : 10 + 5) << on;
        if (on) {
            EXPECT_EQ(Text(u.sheet, "A16"), "");
            EXPECT_EQ(reports_test::MergedArea(*u.sheet, 16, 1), "A16:G16");
        }
    }
    // No marker, no accuracy.
    Servis::settings().blnNoMZnoSKP = true;
    Open v(VedMP::MPSheetKey(8));
    row = 10;
    tmpl = 6;
    blocks = 0;
    triangle->objTochki->Item(2)->SetMZ(RS("-"));
    VedMP::AddKoorTable(v.sheet, triangle, row, tmpl, 1, blocks, RS("E"), 5, {});
    EXPECT_EQ(Text(v.sheet, "D12"), "-");
    EXPECT_EQ(Text(v.sheet, "E12"), "-");
}

// Complex works: method, accuracy and formula after the coordinates (D, E, F; with existing and
// new coordinates F, G, H), the designation in D (H) of the block's first row.
TEST_F(BoundaryPlan, PointTablesOfComplexWorks) {
    Servis::project().bytProjectType = 4;
    const auto triangle = model_test::MakeContour({{451234.5, 2200000}, {451240, 2200010}, {451250, 2200000}}, 5, RS(":ЗУ1"));
    triangle->FormulaTP = RS("Mt=7*10^-2");
    const tavTochka& first = *triangle->objTochki->Item(1);
    for (bool both : {false, true}) {
        Open t(VedMP::MPSheetKey(7));
        int row = 20, tmpl = 14, blocks = 0;
        VedMP::KoorFlags f;
        f.oldNew = both;
        VedMP::AddKoorTable(t.sheet, triangle, row, tmpl, 1, blocks, RS("H"), 7, f);
        const int method = both ? 6 : 4;
        EXPECT_EQ(Servis::GetCellValue(t.sheet, 14, both ? 8 : 4).toString(), RS(":ЗУ1")) << both;
        EXPECT_EQ(Servis::GetCellValue(t.sheet, 21, method).toString(), first.GeopointOpredToDoc(triangle.get())) << both;
        EXPECT_EQ(Servis::GetCellValue(t.sheet, 21, method + 1).toString(), first.SKPtoDoc(triangle.get(), false)) << both;
        const office::Cell* formula = t.sheet->findCell(21, method + 2);
        ASSERT_TRUE(formula) << both;
        EXPECT_FALSE(formula->text.isEmpty()) << both;
        EXPECT_EQ(formula->text.contains(u'^'), false) << both;
        EXPECT_FALSE(formula->sup.isEmpty()) << both;
        EXPECT_EQ(row, 24) << both;
    }
}

TEST_F(BoundaryPlan, PointTablesOfWrappersAndAreaHeaders) {
    // A multi-contour wrapper of two outer contours: a merged designation row before each.
    auto wrapper = std::make_shared<tavPolygon>();
    wrapper->Name = RS(":ЗУ1");
    wrapper->TipPod = 7;
    wrapper->VneshKonturs = std::make_shared<PolygonList>();
    for (int i = 1; i <= 2; ++i) {
        const Pol c = model_test::MakeContour(model_test::Rect(100.0 * i, 0, 30, 40), 7, RS(":ЗУ1(%1)").arg(i));
        c->SetParentMK(wrapper);
        wrapper->VneshKonturs->Add(c);
    }
    Open t(VedMP::MPSheetKey(8));
    int row = 10, tmpl = 6, blocks = 0;
    VedMP::AddKoorTable(t.sheet, wrapper, row, tmpl, 1, blocks, RS("E"), 5, {});
    EXPECT_EQ(row, 10 + 2 * (1 + 5));
    EXPECT_EQ(Text(t.sheet, "A11"), wrapper->VneshKonturs->Item(1)->OboznT(false, false, false));
    EXPECT_EQ(reports_test::MergedArea(*t.sheet, 11, 1), "A11:E11");
    EXPECT_EQ(Text(t.sheet, "A17"), wrapper->VneshKonturs->Item(2)->OboznT(false, false, false));
    EXPECT_EQ(reports_test::MergedArea(*t.sheet, 17, 1), "A17:E17");

    // The area header of the scheme: with one formed parcel the designation cell stays.
    const Pol parcel = Parcel(5, RS(":ЗУ2"));
    Sort();
    VedMP::CollectDocContours();
    Open u(VedMP::MPSheetKey(8));
    Servis::SetCellValue(u.sheet, 6, 3, RS("обозначение"));
    row = 10;
    tmpl = 6;
    blocks = 0;
    VedMP::KoorFlags area;
    area.areaHeader = true;
    VedMP::AddKoorTable(u.sheet, parcel, row, tmpl, 1, blocks, RS("C"), 5, area);
    EXPECT_EQ(Text(u.sheet, "C6"), RS("обозначение"));
    EXPECT_EQ(Text(u.sheet, "C7"), RS("1200м2"));
    EXPECT_EQ(u.sheet->findCell(7, 3)->sup, QVector<int>({5}));
    EXPECT_EQ(Text(u.sheet, "D11"), "");
}

// A point paired with an old point of another name takes two rows in the existing-and-new table.
TEST_F(BoundaryPlan, PointTablesOfExistingAndNewCoordinates) {
    const auto ring = text_part_test::Ring;
    const Pol P = ring(0, RS("50:12:0101010:10"), {RS("6"), RS("н7"), RS("н8")}, 0);
    const Pol O = ring(15, RS("С1"), {RS("1"), RS("2"), RS("3"), RS("4")}, 0.1);
    O->IsObozn2 = true;
    O->Obozn2 = RS("50:12:0101010:10");
    Sort();
    VedMP::CollectDocContours();
    Open t(VedMP::MPSheetKey(7));
    int row = 20, tmpl = 14, blocks = 0;
    VedMP::KoorFlags both;
    both.oldNew = true;
    VedMP::AddKoorTable(t.sheet, P, row, tmpl, 1, blocks, RS("G"), 7, both);
    const auto rowText = [&](int r) {
        QStringList cells;
        for (int c = 1; c <= 5; ++c) cells << Servis::GetCellValue(t.sheet, r, c).toString();
        return cells.join(u'|');
    };
    // "6" on old "1": the new point's row, then the old point's.
    const QString x6 = P->objTochki->Item(1)->X2_2str(), y6 = P->objTochki->Item(1)->Y2_2str();
    EXPECT_EQ(rowText(21), RS("6|-|-|") + x6 + u'|' + y6);
    EXPECT_EQ(rowText(22).section(u'|', 0, 0), "1");
    EXPECT_EQ(rowText(22).section(u'|', 3), "-|-");
    EXPECT_NE(rowText(22).section(u'|', 1, 1), "-");
    EXPECT_EQ(Text(t.sheet, "F22"), "-");
    EXPECT_EQ(rowText(23).section(u'|', 0, 0), RS("н7"));
}

TEST_F(BoundaryPlan, CatalogueRowsAndLandTexts) {
    Open t(VedMP::MPSheetKey(8));
    ASSERT_TRUE(t.sheet);
    const auto square = model_test::MakeContour(model_test::Rect(0, 0, 30, 40), 5);
    int row = 0;
    VedMP::AddCatalogRows(t.sheet, row, *square, 30);
    EXPECT_EQ(row, 9);
    EXPECT_EQ(Text(t.sheet, "A31"), square->objTochki->Item(1)->NameFull(false));
    EXPECT_EQ(Type(t.sheet, "B32"), "float");
    EXPECT_EQ(Text(t.sheet, "B32"), "30,00");
    EXPECT_EQ(Text(t.sheet, "A39"), Text(t.sheet, "A31"));
    EXPECT_EQ(Text(t.sheet, "B40"), "");
    row = 0;
    VedMP::AddCatalogRows(t.sheet, row, tavPolygon(), 50);
    EXPECT_EQ(row, 0);

    auto& p = Servis::project();
    p.objLandUse->lngMin_Area = 600;
    p.objLandUse->lngMax_Area = 0;
    EXPECT_EQ(VedMP::LandUseSizesText(*square), "600\n-");
    p.objLandUse->lngMin_Area = 0;
    EXPECT_EQ(VedMP::LandUseSizesText(*square), "-");
    EXPECT_EQ(VedMP::KatZemliText(1, 0), VedMP::KatZemliText(0, 0));
    EXPECT_EQ(VedMP::KatZemliText(0, 0), RS("Земли населённых пунктов"));
}

}  // namespace

// ---- The agreement of the boundary

namespace {

// The six-point contour н1 (0;0), н2 (0;10), н3 (0;30), н4 (30;30), н5 (30;0), н6 (10;0), scaled
// and shifted by dx, in the project.
Pol Six(qint32 kind, const QString& name, double dx = 0, double scale = 1) {
    auto p = std::make_shared<tavPolygon>();
    p->TipPod = kind;
    p->Name = name;
    const double xy[6][2] = {{0, 0}, {0, 10}, {0, 30}, {30, 30}, {30, 0}, {10, 0}};
    for (int i = 0; i < 6; ++i) p->AddTochka(QString::number(i + 1), scale * xy[i][0] + dx, scale * xy[i][1], true);
    p->KalkMaxMin(true);
    Servis::project().collPolygons.Add(p, name);
    return p;
}

SmegnikPtr Neighbour(const char* name, const char* kn) {
    auto s = std::make_shared<tavSmegnik>();
    s->Name = QString::fromUtf8(name);
    s->KN = QString::fromLatin1(kn);
    Servis::project().collSmegniki.Add(s);
    return s;
}

QString RowText(office::Sheet* s, int row, int last = 9) {
    QStringList cells;
    for (int c = 1; c <= last; ++c) cells << Servis::GetCellValue(s, row, c).toString();
    return cells.join(u'|');
}

}  // namespace

TEST_F(BoundaryPlan, Stretches) {
    const Pol six = Six(5, RS(":ЗУ1"));
    struct Case {
        const char* from;
        const char* to;
        qint32 most;
        const char* text;
        const char* items;
    } cases[] = {
        {"н2", "н4", 0, "20,00; 30,00", "н2-н3 н3-н4"},
        {"н5", "н2", 0, "20,00; 10,00; 10,00", "н5-н6 н6-н1 н1-н2"},
        {"н3", "н3", 0, "30,00; 30,00; 20,00; 10,00; 10,00; 20,00", "н3-н4 н4-н5 н5-н6 н6-н1 н1-н2 н2-н3"},
        {"н2", "н9", 0, "", ""},
        {"н9", "н2", 0, "", ""},
        {"н2", "н5", 2, "80", "н2-н5"},
    };
    for (const auto& c : cases) {
        Servis::settings().lngActAgreementSumma = c.most;
        tavSmegnik record;
        record.strFrom = RS(c.from);
        record.strTo = RS(c.to);
        EXPECT_EQ(VedMP::StretchLengths(*six, record), RS(c.text)) << c.from << c.to;
        QStringList items;
        for (const auto& item : record.collGP) items << item->TochkaFrom + u'-' + item->TochkaTo;
        EXPECT_EQ(items.join(u' '), RS(c.items)) << c.from << c.to;
    }
    tavSmegnikGP item;
    EXPECT_EQ(item.RasstStr(), "-");
    item.Rasst = 12.5;
    EXPECT_EQ(item.RasstStr(), "12,50");
}

// A name two points carry: the stretch starts at the first of them.
TEST_F(BoundaryPlan, AStretchStartsAtTheFirstPointOfItsName) {
    const Pol six = Six(5, RS(":ЗУ1"));
    six->objTochki->Item(5)->SetName(QStringLiteral("2"));
    tavSmegnik record;
    record.strFrom = RS("н2");
    record.strTo = RS("н4");
    EXPECT_EQ(VedMP::StretchLengths(*six, record), RS("20,00; 30,00"));
}

// One refined parcel, one customer, two neighbours each on a stretch of their own.
TEST_F(BoundaryPlan, TheActOfAgreement) {
    Servis::project().bytVidRabot = 8;
    const Pol parcel = Six(0, RS("50:01:0101001:15"));
    parcel->SmegnikiClip = RS("н1\tн3\tИванов И.И.. 50:01:0101001:7\rн3\tн5\tСидоров С.С.. 50:01:0101001:8\r");
    const SmegnikPtr ivanov = Neighbour("Иванов И.И.", "50:01:0101001:7");
    ivanov->VidPrava = RS("собственность");
    ivanov->IzvSposob = RS("Почтовым отправлением");
    ivanov->IzvDate = QDate(2024, 5, 20);
    const SmegnikPtr sidorov = Neighbour("Сидоров С.С.", "50:01:0101001:8");
    sidorov->Out = true;
    parcel->IzvDateSobr = QDate(2024, 6, 1);
    Sort();
    const auto book = Section(10);
    ASSERT_TRUE(book);
    EXPECT_EQ(SheetNames(*book), QStringList({RS("Содержание"), RS("Согласования")}));
    office::Sheet* s = book->sheet(RS("Согласования"));
    EXPECT_EQ(Text(s, "G2"), parcel->OboznT(false, false, false));
    EXPECT_EQ(Text(s, "G3"), RS("900 кв.м."));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(RowText(s, 9, 4), RS("н1|н1|-|-"));
    EXPECT_EQ(Type(s, "H9"), "date");
    EXPECT_EQ(Text(s, "I9"), RS("Согласовано в индивидуальном порядке\n") + today);
    EXPECT_EQ(RowText(s, 10), RS("н1|н3|10,00; 20,00|50:01:0101001:7|Иванов И.И.|-|-||Почтовым отправлением\n20.05.2024"));
    EXPECT_EQ(Text(s, "H11"), RS("При согласовании границ не присутствовал.\n01.06.2024"));
    EXPECT_EQ(Text(s, "C11"), RS("30,00; 30,00"));
    // The spare row is gone: the note follows the last row.
    EXPECT_EQ(Text(s, "A12").left(14), RS("Местоположение"));
    const office::NamedRange* fio = book->findName(QStringLiteral("KI_FIO"));
    ASSERT_TRUE(fio);
    EXPECT_EQ(Servis::GetCellValue(s, fio->area.row1, fio->area.col1).toString(), RS("Петров П.П."));
}

// The person cells: two customers, a neighbour with established boundaries, one neighbour on
// three lines merged, a line naming nobody, and the lengths by side or all round.
TEST_F(BoundaryPlan, TheActsRowsByTheSettings) {
    auto& p = Servis::project();
    auto& st = Servis::settings();
    p.bytVidRabot = 8;
    const Pol parcel = Six(0, RS("50:01:0101001:15"));
    Neighbour("Иванов И.И.", "50:01:0101001:7")->GZK = true;
    Neighbour("Сидоров С.С.", "");
    const QString oneCustomer = p.strClients;
    tavClient second;
    second.Surname = RS("Кузнецов");
    p.strClients += u'\r' + second.Save();
    Sort();
    const auto act = [&](const char* lines) {
        parcel->SmegnikiClip = RS(lines);
        auto book = Section(10);
        return book;
    };
    {
        // Two customers over rows 9 and 10, A to D merged; GZK: G, H, I "-"; no KN: D "-".
        const auto book = act("н1\tн2\tИванов И.И.. 50:01:0101001:7\rн2\tн3\tСидоров С.С..");
        office::Sheet* s = book->sheet(RS("Согласования"));
        for (int c = 1; c <= 4; ++c) EXPECT_EQ(s->findCell(9, c)->rowSpan, 2) << c;
        EXPECT_EQ(Text(s, "E10").left(8), RS("Кузнецов"));
        EXPECT_EQ(RowText(s, 11).section(u'|', 6), RS("-|-|-"));
        EXPECT_EQ(Text(s, "D12"), "-");
        EXPECT_EQ(Text(s, "E12"), RS("Сидоров С.С."));
    }
    p.strClients.clear();
    st.blnMergeSmegn = true;
    {
        // One neighbour on three lines: three rows, D to I merged; then a line naming nobody keeps
        // its stretch with dashes, and the rows go on below it.
        const auto book = act("н1\tн2\tИванов И.И.. 50:01:0101001:7\rн2\tн3\tНикто\rн3\tн4\tИванов И.И.. 50:01:0101001:7\r"
                              "н4\tн5\tИванов И.И.. 50:01:0101001:7\rн5\tн6\tСидоров С.С..");
        office::Sheet* s = book->sheet(RS("Согласования"));
        EXPECT_EQ(RowText(s, 9, 4), RS("н1|н1|-|-"));
        EXPECT_EQ(RowText(s, 10, 3), RS("н1|н2|10,00"));
        EXPECT_EQ(RowText(s, 12, 3), RS("н4|н5|30,00"));
        for (int c = 4; c <= 9; ++c) EXPECT_EQ(s->findCell(10, c)->rowSpan, 3) << c;
        EXPECT_EQ(RowText(s, 13), RS("н2|н3|20,00|-|-|-|-|-|-"));
        EXPECT_EQ(Text(s, "E14"), RS("Сидоров С.С."));
    }
    p.strClients = oneCustomer;
    st.blnMergeSmegn = false;
    st.blnActAgreementManyRows = true;
    st.bytActAgreementPerimetr = 1;
    {
        // Four sides: four rows with a side each; all round with the perimeter: one row.
        const auto book = act("н2\tн6\tИванов И.И.. 50:01:0101001:7\rн3\tн3\tСидоров С.С..");
        office::Sheet* s = book->sheet(RS("Согласования"));
        EXPECT_EQ(Text(s, "C9"), RS("120,00"));
        QStringList sides;
        for (int r = 10; r <= 13; ++r) sides << RowText(s, r, 3);
        EXPECT_EQ(sides, QStringList({RS("н2|н3|20,00"), RS("н3|н4|30,00"), RS("н4|н5|30,00"), RS("н5|н6|20,00")}));
        EXPECT_EQ(s->findCell(10, 5)->rowSpan, 4);
        EXPECT_EQ(RowText(s, 14, 5), RS("н3|н3|120,00|-|Сидоров С.С."));
    }
    {
        // More sides than lngActAgreementSumma: one row with their sum.
        const qint32 most = st.lngActAgreementSumma;
        st.lngActAgreementSumma = 2;
        const auto book = act("н2\tн6\tИванов И.И.. 50:01:0101001:7\rн6\tн1\tСидоров С.С..");
        office::Sheet* s = book->sheet(RS("Согласования"));
        EXPECT_EQ(RowText(s, 10, 3), RS("н2|н6|100"));
        EXPECT_EQ(RowText(s, 11, 5), RS("н6|н1|10,00|-|Сидоров С.С."));
        st.lngActAgreementSumma = most;
    }
    // All round with the sides, and a hole: the outer ring's sides, "; ", a line feed, the hole's.
    st.blnActAgreementManyRows = false;
    st.bytActAgreementPerimetr = 2;
    auto hole = model_test::MakeContour(model_test::Rect(5, 5, 5, 5), 30, RS("дыра"));
    for (const auto& pt : *hole->objTochki) pt->SetName(QStringLiteral("1") + pt->Name());
    model_test::AddInner(*parcel, hole);
    {
        const auto book = act("");
        office::Sheet* s = book->sheet(RS("Согласования"));
        EXPECT_EQ(Text(s, "A9"), RS("н1\nн11"));
        EXPECT_EQ(Text(s, "C9"), RS("10,00; 20,00; 30,00; 30,00; 20,00; 10,00; \n5,00; 5,00; 5,00; 5,00"));
    }
}

// Each line's first row fits as fitting it alone does: a stretch split into a row per side (the
// person merged down the rows, which fitting leaves out) and a line of one row whose person's long
// name wraps into a tall row, written fixed at that height (a viewer fitting it anew would end a
// little short of its lines).
TEST_F(BoundaryPlan, TheActsLinesFitTheirFirstRows) {
    Servis::project().bytVidRabot = 8;
    Servis::settings().blnActAgreementManyRows = true;
    const Pol parcel = Six(0, RS("50:01:0101001:15"));
    const SmegnikPtr who = Neighbour("Иванова-Петровская Александра Константиновна, законный представитель собственника", "50:01:0101001:7");
    parcel->SmegnikiClip = RS("н2\tн6\t") + who->NameToList() + RS("\rн6\tн1\t") + who->NameToList();
    Sort();
    const auto book = Section(10);
    ASSERT_TRUE(book);
    office::Sheet* s = book->sheet(RS("Согласования"));
    ASSERT_EQ(s->findCell(10, 5)->rowSpan, 4);
    ASSERT_EQ(Text(s, "A14"), RS("н6"));
    const auto alone = reports_test::RoundTrip(*book);
    office::Sheet* fitted = alone->sheet(RS("Согласования"));
    for (int r : {10, 14}) {
        tavOffice::AutoFitRow(fitted, r);
        EXPECT_EQ(office::rowFitted(*s, r), r == 10) << r;
        EXPECT_NEAR(office::rowHeightPt(*s, r), office::rowHeightPt(*fitted, r), 0.01) << r;
    }
    EXPECT_GT(office::rowHeightPt(*s, 14), office::rowHeightPt(*s, 10) + 5);
}

// A stretch split into a row per side writes each side's length as the stretch's text has it,
// and a side of no length (two points in one place) as a dash.
TEST_F(BoundaryPlan, ASplitStretchsSideOfNoLengthIsADash) {
    Servis::project().bytVidRabot = 8;
    Servis::settings().blnActAgreementManyRows = true;
    auto parcel = std::make_shared<tavPolygon>();
    parcel->TipPod = 0;
    parcel->Name = RS("50:01:0101001:15");
    const double xy[5][2] = {{0, 0}, {0, 10}, {0, 10}, {10, 10}, {10, 0}};
    for (int i = 0; i < 5; ++i) parcel->AddTochka(QString::number(i + 1), xy[i][0], xy[i][1], true);
    parcel->KalkMaxMin(true);
    Servis::project().collPolygons.Add(parcel, parcel->Name);
    Neighbour("Сидоров С.С.", "");
    parcel->SmegnikiClip = RS("н1\tн4\tСидоров С.С..");
    Sort();
    std::unique_ptr<office::Workbook> written;
    const QString path = VedMP::FillMPSheet(10, false, written, QString());
    ASSERT_FALSE(path.isEmpty());
    const auto book = office::readWorkbook(path);
    office::Sheet* s = book->sheet(RS("Согласования"));
    QStringList sides;
    for (int r = 10; r <= 12; ++r) sides << RowText(s, r, 3);
    EXPECT_EQ(sides, QStringList({RS("н1|н2|10,00"), RS("н2|н3|-"), RS("н3|н4|10,00")}));
    // The rows after the first keep the person's columns under the merge as the template's spare
    // row has them: four cells of one style in one run, on each of the two.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = reports_test::Entry(file.readAll(), QStringLiteral("content.xml"));
    EXPECT_EQ(content.count(R"(<table:covered-table-cell table:style-name="Frame" table:number-columns-repeated="4"/>)"), 2);
}

// A parcel of three contours: one sheet with a heading row per contour under
// blnActAgreementMK1, else a sheet per contour; A10 of every copy as the template has it.
TEST_F(BoundaryPlan, TheActOfAMultiContourParcel) {
    Servis::project().bytVidRabot = 8;
    for (int i = 1; i <= 3; ++i) Six(2, RS("50:01:0101001:15(%1)").arg(i), 100.0 * i);
    Sort();
    const QString note = Text(Open(VedMP::MPSheetKey(10)).sheet, "A10");
    for (bool one : {true, false}) {
        Servis::settings().blnActAgreementMK1 = one;
        const auto book = Section(10);
        ASSERT_TRUE(book);
        const QStringList names = SheetNames(*book);
        EXPECT_EQ(names.size(), one ? 2 : 4) << one;
        office::Sheet* s = book->sheet(RS("Согласования"));
        if (one) {
            EXPECT_EQ(Text(s, "G3"), RS("2700 кв.м."));
            for (int r : {9, 11, 13}) {
                EXPECT_EQ(reports_test::MergedArea(*s, r, 1), QStringLiteral("A%1:I%1").arg(r));
                EXPECT_EQ(Text(s, ("A" + std::to_string(r)).c_str()).isEmpty(), false) << r;
            }
            EXPECT_EQ(Text(s, "A10"), RS("н1"));
        } else {
            EXPECT_EQ(names.last(), RS("Согласования (3)"));
            for (int k = 2; k <= 4; ++k) {
                EXPECT_EQ(Text(book->sheet(k), "G3"), RS("900 кв.м.")) << k;
                EXPECT_EQ(Text(book->sheet(k), "A10"), note) << k;
            }
        }
    }
}

// What an act looks up once for all lines of a contour stays that contour's: two contours of one
// parcel on one sheet, the second twice the size, both with the stretch н2 → н4; neighbours of one
// name told apart by their numbers, the first of a name and number taken.
TEST_F(BoundaryPlan, TheActLooksUpEachContoursOwnRingAndEachLinesNeighbour) {
    Servis::project().bytVidRabot = 8;
    Servis::settings().blnActAgreementMK1 = true;
    const Pol small = Six(2, RS("50:01:0101001:15(1)"));
    const Pol large = Six(2, RS("50:01:0101001:15(2)"), 100, 2);
    Neighbour("Двое", "50:01:0101001:9")->IzvSposob = RS("Лично");
    Neighbour("Двое", "50:01:0101001:10")->IzvSposob = RS("Почтой");
    Neighbour("Двое", "50:01:0101001:9")->IzvSposob = RS("Курьером");
    small->SmegnikiClip = RS("н2\tн4\tДвое. 50:01:0101001:10");
    large->SmegnikiClip = RS("н2\tн4\tДвое. 50:01:0101001:9");
    Sort();
    const auto book = Section(10);
    ASSERT_TRUE(book);
    office::Sheet* s = book->sheet(RS("Согласования"));
    QStringList stretches;
    for (int r = 9; r <= s->usedRows(); ++r)
        if (Text(s, ("A" + std::to_string(r)).c_str()) == RS("н2")) stretches << RowText(s, r).section(u'|', 0, 3) + u'|' + RowText(s, r).section(u'|', 8);
    // The first of two neighbours of one list name.
    EXPECT_EQ(stretches, QStringList({RS("н2|н4|20,00; 30,00|50:01:0101001:10|Почтой"), RS("н2|н4|40,00; 60,00|50:01:0101001:9|Лично")}));
}

TEST_F(BoundaryPlan, TheActsFormWithDisagreements) {
    Servis::project().bytVidRabot = 8;
    Six(2, RS("50:01:0101001:15(1)"));
    Parcel(2, RS("50:01:0101001:15(2)"), 100);
    Six(10, RS("50:01:0101001:16"), 200);
    Sort();
    auto book = Section(11);
    ASSERT_TRUE(book);
    EXPECT_EQ(SheetNames(*book), QStringList({RS("Содержание"), RS("Разногласия"), RS("Разногласия (2)")}));
    EXPECT_EQ(Text(book->sheet(2), "D3"), RS("900 кв.м."));
    EXPECT_EQ(Text(book->sheet(3), "D3"), RS("1200 кв.м."));
    EXPECT_EQ(Text(book->sheet(2), "D2"), Servis::project().collPolygonsUch.Item(1)->OboznT(false, false, false));
    const office::NamedRange* fio = book->findName(QStringLiteral("KI_FIO_R"));
    ASSERT_TRUE(fio);
    EXPECT_EQ(Servis::GetCellValue(book->sheet(2), fio->area.row1, fio->area.col1).toString(), RS("Петров П.П."));
    // Three formed parcels: three sheets and no fourth.
    Servis::ResetState();
    Particulars();
    for (int i = 0; i < 3; ++i) Six(5, RS(":ЗУ%1").arg(i + 1), 100.0 * i);
    Sort();
    book = Section(11);
    EXPECT_EQ(SheetNames(*book).join(u' '), RS("Содержание Разногласия Разногласия (2) Разногласия (3)"));
}

namespace {

struct NoticeEditor final : SmegMeeting::Reader {
    SmegnikList selected;
    SmegnikList CollSmegSel() const override { return selected; }
    SmegMeeting::Values Meeting() const override {
        SmegMeeting::Values v;
        v.place = QStringLiteral("г. Москва, ул. Ленина, 1");
        v.date = QStringLiteral("15.06.2024");
        v.time = QStringLiteral("10:00");
        v.objectionsFrom = QStringLiteral("16.05.2024");
        v.objectionsTo = QStringLiteral("14.06.2024");
        return v;
    }
};

}  // namespace

TEST_F(BoundaryPlan, TheNoticeOneSheetPerSelectedNeighbour) {
    Six(0, RS("50:01:0101001:15"));
    Sort();
    NoticeEditor editor;
    const SmegMeeting::OpenEditorScope reading(&editor);
    struct Case {
        int neighbours;
        const char* object;
        const char* sheets;
    } cases[] = {
        {0, "50:01:0101001:15", "Содержание Извещение"},
        {1, "", "Содержание Извещение"},
        {3, "50:01:0101001:15", "Содержание Извещение Извещение (2) Извещение (3)"},
    };
    for (const auto& c : cases) {
        editor.selected = SmegnikList();
        for (int i = 1; i <= c.neighbours; ++i) {
            auto s = std::make_shared<tavSmegnik>();
            s->Name = RS("Сосед %1").arg(i);
            editor.selected.Add(s);
        }
        const auto book = Section(12, RS(c.object));
        ASSERT_TRUE(book);
        EXPECT_EQ(SheetNames(*book).join(u' '), RS(c.sheets)) << c.neighbours;
        const auto cell = [&](const office::Sheet* s, const char* key) {
            const office::NamedRange* n = book->findName(QString::fromLatin1(key));
            return n ? s->findCell(n->area.row1, n->area.col1) : nullptr;
        };
        const office::Sheet* first = book->sheet(2);
        const office::Cell* komu = cell(first, "KOMU");
        if (c.neighbours == 0) {
            EXPECT_TRUE(!komu || komu->text.isEmpty());
            continue;
        }
        for (int i = 1; i <= c.neighbours; ++i) EXPECT_EQ(cell(book->sheet(i + 1), "KOMU")->text, RS("Сосед %1").arg(i));
        EXPECT_EQ(cell(first, "KN_ALL") ? cell(first, "KN_ALL")->text : QString(), RS(c.object));
        EXPECT_EQ(cell(first, "KN_BLOCK") ? cell(first, "KN_BLOCK")->text : QString(),
                  c.neighbours == 3 ? RS("50:01:0101001") : QString());
        EXPECT_EQ(cell(first, "KAD_ING_FIO")->text, RS("Петров Пётр Петрович"));
        EXPECT_EQ(cell(first, "KAD_ING_ADRES_OZN")->text, cell(first, "KAD_ING_ADRES_VOZR")->text);
        for (const char* key : {"IZV_DATE_START", "IZV_DATE_START_2", "IZV_DATE_SOBR"}) EXPECT_EQ(cell(first, key)->valueType, "date") << key;
        EXPECT_EQ(cell(first, "IZV_DATE_START")->value.left(10), "2024-05-16");
        EXPECT_EQ(cell(first, "IZV_DATE_START")->value, cell(first, "IZV_DATE_START_2")->value);
        // The neighbour's notice date is not set: its cell stays empty.
        EXPECT_TRUE(cell(first, "IZV_DATE_NOW")->text.isEmpty());
    }
}

// A named cell the template lacks is passed over; a copy that fails stops the notice before the
// next neighbour's values land on a sheet not theirs.
TEST_F(BoundaryPlan, TheNoticeWithoutANamedCellAndAFailingCopy) {
    Six(0, RS("50:01:0101001:15"));
    Sort();
    NoticeEditor editor;
    for (int i = 1; i <= 2; ++i) {
        auto s = std::make_shared<tavSmegnik>();
        s->Name = RS("Сосед %1").arg(i);
        editor.selected.Add(s);
    }
    const SmegMeeting::OpenEditorScope reading(&editor);
    Open t(VedMP::MPSheetKey(12));
    ASSERT_TRUE(t.sheet);
    std::erase_if(t.book->names, [](const office::NamedRange& n) { return n.name == u"KAD_ING_SNILS"; });
    // The place of the second sheet is taken.
    t.book->addSheet(RS("Извещение (2)"));
    testing_support::ScopedScriptedUi ui;
    office::Sheet* sheet = t.sheet;
    try {
        VedMP::FillIzveshchenie(t.book.get(), sheet, RS("50:01:0101001:15"));
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().startsWith(RS("Ошибка: "))) << e.description().toStdString();
        EXPECT_TRUE(e.description().endsWith(u"(5)")) << e.description().toStdString();
    }
    // The first neighbour's sheet is filled only when its copy could be made: nothing landed.
    const office::NamedRange* komu = t.book->findName(QStringLiteral("KOMU"));
    ASSERT_TRUE(komu);
    EXPECT_EQ(Servis::GetCellValue(t.sheet, komu->area.row1, komu->area.col1).toString(), "");
    // One neighbour, no copy needed: every other cell written, no message.
    editor.selected = SmegnikList();
    auto one = std::make_shared<tavSmegnik>();
    one->Name = RS("Сосед");
    editor.selected.Add(one);
    VedMP::FillIzveshchenie(t.book.get(), sheet, RS("50:01:0101001:15"));
    EXPECT_EQ(Servis::GetCellValue(t.sheet, komu->area.row1, komu->area.col1).toString(), RS("Сосед"));
    EXPECT_EQ(ui->shown().size(), 0);
}

// ---- The formed parcels

namespace {

// The first row from `from` whose column A starts with text; 0 when none.
int RowOf(office::Sheet* s, const QString& text, int from = 1) {
    for (int r = from; r <= s->usedRows(); ++r)
        if (Servis::GetCellValue(s, r, 1).toString().startsWith(text)) return r;
    return 0;
}

}  // namespace

// One parcel of six points: the row arithmetic of the five tables.
TEST_F(BoundaryPlan, TheFormedParcelsTables) {
    const Pol parcel = Six(5, RS(":ЗУ1"));
    auto address = std::make_shared<tavAddress>(*Servis::project().objAddress);
    address->IsAddress = true;
    address->IsAddressDate = QDate(2020, 5, 12);
    parcel->AddressObj = address;
    Sort();
    const auto book = Section(4);
    ASSERT_TRUE(book);
    office::Sheet* s = book->sheet(RS("Образуемые"));
    EXPECT_EQ(Text(s, "D5"), RS(":ЗУ1"));
    EXPECT_EQ(Text(s, "A10"), RS("н1"));
    EXPECT_EQ(Text(s, "A16"), RS("н1"));
    EXPECT_EQ(Text(s, "A18").left(2), "2.");
    EXPECT_EQ(Text(s, "D18"), RS(":ЗУ1"));
    EXPECT_EQ(RowText(s, 22, 3), RS("н1|н2|10"));
    EXPECT_EQ(RowText(s, 27, 3), RS("н6|н1|10"));
    // Kind of works 1: the redistribution block as the template has it.
    EXPECT_EQ(Text(s, "A29").left(2), "3.");
    EXPECT_EQ(Text(s, "D29"), "");
    EXPECT_EQ(RowText(s, 33, 5), "||||");
    // The general data from row 35.
    EXPECT_EQ(Text(s, "D35"), RS(":ЗУ1"));
    EXPECT_EQ(Text(s, "D38"), address->StringToTxt(true, true, true, false));
    EXPECT_EQ(Text(s, "D40"), RS("12 мая 2020г."));
    EXPECT_EQ(Text(s, "D41"), "");
    EXPECT_EQ(Text(s, "D45").section(u'±', 0, 0), "900");
    EXPECT_EQ(Text(s, "D48"), "-");
    // The adjacent parcels: the heading with the parcel, no neighbour rows.
    EXPECT_EQ(Text(s, "A52").left(2), "5.");
    EXPECT_EQ(Text(s, "C53"), RS(":ЗУ1"));
    EXPECT_EQ(RowText(s, 56, 5), "||||");
}

// Two parcels on one sheet, and the second alone on a sheet of its own; neighbour rows.
TEST_F(BoundaryPlan, TheFormedParcelsBlocksAndNeighbours) {
    const Pol first = Six(5, RS(":ЗУ1"));
    const Pol second = Six(5, RS(":ЗУ2"), 100);
    second->SmegnikiClip = RS("н1\tн3\tИванов И.И.. 50:01:0101001:7\rн3\tн4\tА.\rн4\tн5\tДвое. 50:01:0101001:9");
    const SmegnikPtr ivanov = Neighbour("Иванов И.И.", "50:01:0101001:7");
    ivanov->VidPrava = RS("собственность");
    ivanov->Propiska = RS("г. Москва");
    Neighbour("А", "");
    Neighbour("Двое", "50:01:0101001:9");
    Neighbour("Двое", "50:01:0101001:9");
    auto address = std::make_shared<tavAddress>(*Servis::project().objAddress);
    first->AddressObj = address;
    address->IsAddress = false;
    address->Other = RS("у реки");
    Sort();
    auto book = Section(4);
    ASSERT_TRUE(book);
    office::Sheet* s = book->sheet(RS("Образуемые"));
    // Table 1: the second block right after the first parcel's rows.
    EXPECT_EQ(Text(s, "D5"), RS(":ЗУ1"));
    EXPECT_EQ(Text(s, "D17"), RS(":ЗУ2"));
    const int parts = RowOf(s, RS("2."));
    EXPECT_EQ(Servis::GetCellValue(s, parts, 4).toString(), RS(":ЗУ1"));
    EXPECT_EQ(Servis::GetCellValue(s, parts + 10, 4).toString(), RS(":ЗУ2"));
    // The general data: two blocks, the first with its location description.
    const int general = RowOf(s, RS("4."));
    EXPECT_EQ(Servis::GetCellValue(s, general + 6, 4).toString(), address->StringToTxt(true, true, true, false));
    EXPECT_EQ(Servis::GetCellValue(s, general + 3, 4).toString(), "");
    EXPECT_EQ(Servis::GetCellValue(s, general + 7, 4).toString(), RS("у реки"));
    EXPECT_EQ(Servis::GetCellValue(s, general + 17, 4).toString(), RS(":ЗУ2"));
    // The adjacent parcels of the second: Иванов, "-" for a one-character name, two rows for a
    // name two records carry.
    const int adjacent = RowOf(s, RS("5."));
    EXPECT_EQ(Servis::GetCellValue(s, adjacent + 1, 3).toString(), RS(":ЗУ2"));
    EXPECT_EQ(RowText(s, adjacent + 4, 4),
              RS("н1 - н3|50:01:0101001:7||Иванов И.И.. Вид права: собственность. Адрес для связи: г. Москва."));
    EXPECT_EQ(RowText(s, adjacent + 5, 4), RS("н3 - н4|-||-"));
    EXPECT_EQ(Servis::GetCellValue(s, adjacent + 6, 1).toString(), RS("н4 - н5"));
    EXPECT_EQ(Servis::GetCellValue(s, adjacent + 7, 1).toString(), RS("н4 - н5"));
    EXPECT_EQ(Servis::GetCellValue(s, adjacent + 8, 1).toString(), "");

    // A sheet per parcel: the second alone, its designation in every table.
    Servis::settings().blnObraz2 = true;
    book = Section(4);
    EXPECT_EQ(SheetNames(*book).join(u' '), RS("Содержание Образуемые Образуемые (2)"));
    s = book->sheet(RS("Образуемые (2)"));
    EXPECT_EQ(Text(s, "D5"), RS(":ЗУ2"));
    EXPECT_EQ(Servis::GetCellValue(s, RowOf(s, RS("2.")), 4).toString(), RS(":ЗУ2"));
    EXPECT_EQ(Servis::GetCellValue(s, RowOf(s, RS("4.")), 4).toString(), RS(":ЗУ2"));
    EXPECT_EQ(Servis::GetCellValue(s, RowOf(s, RS("5.")) + 1, 3).toString(), RS(":ЗУ2"));
}

// A line names the neighbours whose list name (name and number) it carries, each in the project's
// order, never one with established boundaries.
TEST_F(BoundaryPlan, TheFormedParcelsNeighboursByTheirListNames) {
    const Pol parcel = Six(5, RS(":ЗУ1"));
    parcel->SmegnikiClip = RS("н1\tн2\tДвое. 50:01:0101001:10\rн2\tн3\tДвое. 50:01:0101001:9");
    Neighbour("Двое", "50:01:0101001:9")->VidPrava = RS("аренда");
    Neighbour("Двое", "50:01:0101001:10")->GZK = true;
    Neighbour("Двое", "50:01:0101001:10")->VidPrava = RS("собственность");
    Neighbour("Двое", "50:01:0101001:9")->VidPrava = RS("сервитут");
    Sort();
    const auto book = Section(4);
    ASSERT_TRUE(book);
    office::Sheet* s = book->sheet(RS("Образуемые"));
    const int adjacent = RowOf(s, RS("5."));
    ASSERT_GT(adjacent, 0);
    QStringList rows;
    for (int r = adjacent + 4; r <= adjacent + 6; ++r) rows << RowText(s, r, 4);
    EXPECT_EQ(rows, QStringList({RS("н1 - н2|50:01:0101001:10||Двое. Вид права: собственность. "),
                                 RS("н2 - н3|50:01:0101001:9||Двое. Вид права: аренда. "),
                                 RS("н2 - н3|50:01:0101001:9||Двое. Вид права: сервитут. ")}));
    EXPECT_EQ(RowText(s, adjacent + 7, 4), "|||");
}

// The area row: the total and a line per contour up to 20 contours, a merged row per contour above.
TEST_F(BoundaryPlan, TheAreaRowOfAMultiContourParcel) {
    for (int n : {3, 21}) {
        Servis::ResetState();
        Particulars();
        for (int i = 1; i <= n; ++i) Parcel(7, RS(":ЗУ1(%1)").arg(i), 100.0 * i);
        Sort();
        VedMP::CollectDocContours();
        tavPolygon& P = *Servis::project().collPolygonsObr->Item(1);
        Open t(VedMP::MPSheetKey(4));
        int R = 22;
        VedKKR::AddAreaRows(t.sheet, P, R, 12, 4, RS("B"), RS("C"), RS("D"), RS("E"));
        const QStringList lines = Text(t.sheet, "D34").split(u'\n');
        EXPECT_EQ(lines.first().section(u'±', 0, 0), QString::number(1200 * n)) << n;
        if (n == 3) {
            EXPECT_EQ(R, 22);
            EXPECT_EQ(lines.size(), 4);
            EXPECT_EQ(lines.value(2).section(u'±', 0, 0), RS("(2) 1200"));
        } else {
            EXPECT_EQ(R, 22 + 21);
            EXPECT_EQ(lines.size(), 1);
            EXPECT_EQ(Text(t.sheet, "D35").section(u'±', 0, 0), RS("(1) 1200"));
            EXPECT_EQ(Text(t.sheet, "D55").section(u'±', 0, 0), RS("(21) 1200"));
            EXPECT_EQ(reports_test::MergedArea(*t.sheet, 35, 4), "D35:E35");
        }
    }
}

// Redistribution: a protocol part without a parent gives its block; a previous designation the
// parts' parents do not cover gets a row of its own.
TEST_F(BoundaryPlan, TheRedistributionRows) {
    Servis::project().bytVidRabot = 2;
    const Pol parcel = Six(5, RS(":ЗУ1"));
    parcel->prev = RS("50:01:0101001:3");
    auto part = model_test::MakeContour(model_test::Rect(0, 0, 5, 5), 5, RS(":ЗУ1/чзп1"));
    part->Kvartal = RS("50:01:0101001");
    Sort();
    parcel->ChastiProtocol = std::make_shared<PolygonList>();
    parcel->ChastiProtocol->Add(part);
    const auto book = Section(4);
    ASSERT_TRUE(book);
    office::Sheet* s = book->sheet(RS("Образуемые"));
    const int r = RowOf(s, RS("3."));
    EXPECT_EQ(Servis::GetCellValue(s, r, 4).toString(), RS(":ЗУ1"));
    EXPECT_EQ(RowText(s, r + 4, 5), RS("1|50:01:0101001|-|") + part->OboznT(true) + RS("|25"));
    EXPECT_EQ(RowText(s, r + 5, 5), RS("2|50:01:0101001:3|-|-|-"));
    EXPECT_EQ(Servis::GetCellValue(s, r + 6, 1).toString(), "");

    // A part whose parent is the previous parcel: the parent's designation and area, and no
    // further row for the designation it covers.
    const Pol source = Parcel(0, RS("50:01:0101001:3"), 200);
    part->SetParentObject(source);
    part->Parents = std::make_shared<WeakPolygonList>();
    part->Parents->Add(source);
    const auto again = Section(4);
    ASSERT_TRUE(again);
    s = again->sheet(RS("Образуемые"));
    const int q = RowOf(s, RS("3."));
    EXPECT_EQ(RowText(s, q + 4, 5), RS("1|") + source->OboznT(true) + RS("|1200|") + part->OboznT(true) + RS("|25"));
    EXPECT_EQ(Servis::GetCellValue(s, q + 5, 1).toString(), "");
}

// The parts of the boundary of a two-contour parcel: a merged heading row per contour, and an
// empty merged row before the sides of a hole that goes into documents.
TEST_F(BoundaryPlan, TheFormedParcelsBoundaryOfContoursAndHoles) {
    const Pol one = Six(7, RS(":ЗУ1(1)"));
    Six(7, RS(":ЗУ1(2)"), 100);
    Sort();
    model_test::AddInner(*one, model_test::MakeContour(model_test::Rect(5, 5, 5, 5), 30, RS("дыра")));
    const auto book = Section(4);
    ASSERT_TRUE(book);
    office::Sheet* s = book->sheet(RS("Образуемые"));
    const int parts = RowOf(s, RS("2."));
    // The block's head rows, then contour 1: its heading, six sides, the hole's separator and four
    // sides; contour 2: its heading and six sides.
    const int h1 = parts + 4, sep = h1 + 7, h2 = sep + 5;
    EXPECT_EQ(Servis::GetCellValue(s, h1, 1).toString(), one->OboznT(false, false, false));
    EXPECT_EQ(reports_test::MergedArea(*s, h1, 1), QStringLiteral("A%1:E%1").arg(h1));
    EXPECT_EQ(RowText(s, h1 + 1, 2), RS("н1|н2"));
    EXPECT_EQ(Servis::GetCellValue(s, sep, 1).toString(), "");
    EXPECT_EQ(reports_test::MergedArea(*s, sep, 1), QStringLiteral("A%1:E%1").arg(sep));
    EXPECT_EQ(RowText(s, sep + 1, 2), RS("н1|н2"));
    EXPECT_EQ(reports_test::MergedArea(*s, h2, 1), QStringLiteral("A%1:E%1").arg(h2));
    EXPECT_FALSE(Servis::GetCellValue(s, h2, 1).toString().isEmpty());
    EXPECT_EQ(RowText(s, h2 + 6, 2), RS("н6|н1"));
    EXPECT_EQ(Servis::GetCellValue(s, h2 + 8, 1).toString().left(2), "3.");
}

// ---- The specified parcels

// One refined parcel of four points: the rows of the four tables, the registry area and its
// difference as numbers, or the template's cells without one.
TEST_F(BoundaryPlan, TheSpecifiedParcelsTables) {
    Servis::project().bytVidRabot = 8;
    const Pol parcel = Parcel(0, RS("50:01:0101001:15"));
    parcel->SmegnikiClip = RS("н1\tн2\tИванов И.И.. 50:01:0101001:7\rн2\t\tГЗК. 50:01:0101001:8");
    Neighbour("Иванов И.И.", "50:01:0101001:7");
    Neighbour("ГЗК", "50:01:0101001:8")->GZK = true;
    parcel->AreaInGKN = 1250;
    Sort();
    auto book = Section(7);
    ASSERT_TRUE(book);
    office::Sheet* s = book->sheet(RS("Уточняемые"));
    const QString designation = parcel->OboznT(true, false, false);
    EXPECT_EQ(Text(s, "H5"), "");
    EXPECT_EQ(Text(s, "D5"), designation);
    EXPECT_EQ(Text(s, "A11"), RS("н1"));
    EXPECT_EQ(Text(s, "A15"), RS("н1"));
    EXPECT_EQ(Text(s, "A16").left(2), "2.");
    EXPECT_EQ(Text(s, "D17"), designation);
    EXPECT_EQ(RowText(s, 21, 3), RS("н1|н2|30"));
    EXPECT_EQ(Text(s, "A25").left(2), "3.");
    EXPECT_EQ(Text(s, "D26"), designation);
    EXPECT_EQ(Text(s, "F29").section(u'±', 0, 0), "1200");
    EXPECT_EQ(Type(s, "F30"), "float");
    EXPECT_EQ(Text(s, "F30"), "1250");
    EXPECT_EQ(Text(s, "F31"), "50");
    EXPECT_EQ(Text(s, "F33"), "-");
    EXPECT_EQ(Text(s, "A35").left(2), "4.");
    EXPECT_EQ(Text(s, "D36"), designation);
    // Иванов listed; the neighbour with established boundaries never.
    EXPECT_EQ(RowText(s, 39, 5), RS("н1 - н2|50:01:0101001:7|||Иванов И.И.. "));
    EXPECT_EQ(Text(s, "A40"), "");

    // Without a registry area the template's cells stay; with the address rows, nine numbered rows.
    parcel->AreaInGKN = 0;
    Servis::settings().blnAddAdresToUtochn = true;
    book = Section(7);
    s = book->sheet(RS("Уточняемые"));
    EXPECT_EQ(RowText(s, 29, 2), RS("1|Адрес земельного участка или его местоположение"));
    EXPECT_EQ(RowText(s, 31, 2), RS("3|Вид разрешенного использования"));
    EXPECT_EQ(Text(s, "F30"), RS("Земли населённых пунктов"));
    EXPECT_EQ(Text(s, "A37"), "9");
    EXPECT_EQ(Text(s, "F33"), "-");
    EXPECT_EQ(Text(s, "F34"), "-");
}

// A parcel without a category of its own (stored -1, or one not in use) takes the project's, as the
// tolerance and the registry document do; the formed sheet's row 9 and the specified sheet's
// address rows print its name.
TEST_F(BoundaryPlan, AParcelWithoutACategoryOfItsOwnShowsTheProjects) {
    reports_test::TwoLandCategories();
    const Pol formed = Six(5, RS(":ЗУ1"));
    Sort();
    auto book = Section(4);
    ASSERT_TRUE(book);
    EXPECT_EQ(Text(book->sheet(RS("Образуемые")), "D43"), RS("Земли сельскохозяйственного назначения"));
    // Its own category in use wins.
    formed->Zemli = 0;
    formed->IsUtilization = true;
    book = Section(4);
    EXPECT_EQ(Text(book->sheet(RS("Образуемые")), "D43"), RS("Земли населённых пунктов"));

    Servis::ResetState();
    Particulars();
    reports_test::TwoLandCategories();
    Servis::project().bytVidRabot = 8;
    Servis::settings().blnAddAdresToUtochn = true;
    Parcel(0, RS("50:01:0101001:15"));
    Sort();
    book = Section(7);
    ASSERT_TRUE(book);
    EXPECT_EQ(Text(book->sheet(RS("Уточняемые")), "F30"), RS("Земли сельскохозяйственного назначения"));
}

// Entry 3 alone on its sheet: the first three tables hold it only; the adjacent parcels' head first
// takes entry 1.
TEST_F(BoundaryPlan, TheSpecifiedParcelOnASheetOfItsOwn) {
    Servis::project().bytVidRabot = 8;
    for (int i = 1; i <= 3; ++i) Parcel(0, RS("50:01:0101001:%1").arg(i), 100.0 * i);
    Sort();
    VedMP::CollectDocContours();
    Open t(VedMP::MPSheetKey(7));
    VedMP::FillUtochnyaemye(t.sheet, 3);
    const QString third = Servis::project().collPolygonsDoc->Item(3)->OboznT(true, false, false);
    EXPECT_EQ(Text(t.sheet, "D5"), third);
    EXPECT_EQ(Text(t.sheet, "D17"), third);
    EXPECT_EQ(Text(t.sheet, "D26"), third);
    EXPECT_EQ(Text(t.sheet, "D36"), third);
    EXPECT_EQ(Text(t.sheet, "A16").left(2), "2.");
    EXPECT_EQ(Text(t.sheet, "A35").left(2), "4.");
}

// A user's template without the engineer's cell of the act: the message names it, and the workbook
// is written as far as it was filled.
TEST_F(BoundaryPlan, AnActTemplateWithoutTheEngineersCell) {
    const QString path = home.file(QStringLiteral("Templates/Text/MP.fods"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    const qsizetype at = text.indexOf(QStringLiteral("<table:named-range table:name=\"KI_FIO\""));
    ASSERT_GE(at, 0);
    text.remove(at, text.indexOf(u'>', at) - at + 1);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    Six(0, RS("50:01:0101001:15"));
    Sort();
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("KI_FIO"));
    const auto book = Section(10);
    ASSERT_TRUE(book);
    EXPECT_TRUE(book->findSheet(RS("Согласования")));
}

namespace {

// One parcel of two six-point contours "<name>(1)" and "<name>(2)", one of them with a neighbour
// line to Иванов: both contours, then the one with the line.
std::tuple<Pol, Pol, Pol> TwoContours(qint32 kind, const QString& name, bool firstHasLines) {
    if (kind == 2) Servis::project().bytVidRabot = 8;
    const Pol one = Six(kind, name + RS("(1)"));
    const Pol two = Six(kind, name + RS("(2)"), 100);
    const Pol with = firstHasLines ? one : two;
    with->SmegnikiClip = RS("н1\tн3\tИванов И.И.. 50:01:0101001:7");
    Neighbour("Иванов И.И.", "50:01:0101001:7");
    Servis::PolygonsSort(true);
    return {one, two, with};
}

}  // namespace

// A multi-contour formed parcel in the adjacent parcels' table: a contour with neighbour lines
// gets its merged heading, a contour without any loses its heading, whichever of the two it is.
TEST_F(BoundaryPlan, TheFormedParcelsNeighboursOfContoursWithoutLines) {
    for (const bool firstHasLines : {true, false}) {
        SCOPED_TRACE(firstHasLines);
        Servis::ResetState();
        Particulars();
        const auto [one, two, with] = TwoContours(7, RS(":ЗУ1"), firstHasLines);
        const auto book = Section(4);
        ASSERT_TRUE(book);
        office::Sheet* s = book->sheet(RS("Образуемые"));
        const int adjacent = RowOf(s, RS("5."));
        ASSERT_GT(adjacent, 0);
        EXPECT_EQ(Servis::GetCellValue(s, adjacent + 4, 1).toString(), with->OboznT(false, false, false));
        EXPECT_EQ(reports_test::MergedArea(*s, adjacent + 4, 1), QStringLiteral("A%1:E%1").arg(adjacent + 4));
        EXPECT_EQ(RowText(s, adjacent + 5, 2), RS("н1 - н3|50:01:0101001:7"));
        EXPECT_EQ(Servis::GetCellValue(s, adjacent + 6, 1).toString(), "");
        EXPECT_EQ(Servis::GetCellValue(s, adjacent + 6, 4).toString(), "");
    }
}

// A specified parcel of two contours: in the parts of the boundary a merged heading row per
// contour above its sides; in the adjacent parcels only the contour with neighbour lines is headed.
TEST_F(BoundaryPlan, TheSpecifiedParcelsHeadingsOfAMultiContourParcel) {
    for (const bool firstHasLines : {true, false}) {
        SCOPED_TRACE(firstHasLines);
        Servis::ResetState();
        Particulars();
        const auto [one, two, with] = TwoContours(2, RS("50:01:0101001:15"), firstHasLines);
        const auto book = Section(7);
        ASSERT_TRUE(book);
        office::Sheet* s = book->sheet(RS("Уточняемые"));
        const int parts = RowOf(s, RS("2."));
        ASSERT_GT(parts, 0);
        for (const auto& [row, contour] : {std::pair{parts + 5, one}, std::pair{parts + 12, two}}) {
            EXPECT_EQ(Servis::GetCellValue(s, row, 1).toString(), contour->OboznT(false, false, false)) << row;
            EXPECT_EQ(reports_test::MergedArea(*s, row, 1), QStringLiteral("A%1:G%1").arg(row));
            EXPECT_EQ(RowText(s, row + 1, 3), RS("н1|н2|10")) << row;
        }
        EXPECT_EQ(Servis::GetCellValue(s, parts + 19, 1).toString().left(2), "3.");
        const int adjacent = RowOf(s, RS("4."));
        ASSERT_GT(adjacent, 0);
        EXPECT_EQ(Servis::GetCellValue(s, adjacent + 4, 1).toString(), with->OboznT(false, false, false));
        EXPECT_EQ(reports_test::MergedArea(*s, adjacent + 4, 1), QStringLiteral("A%1:G%1").arg(adjacent + 4));
        EXPECT_EQ(RowText(s, adjacent + 5, 2), RS("н1 - н3|50:01:0101001:7"));
        EXPECT_EQ(RowText(s, adjacent + 6, 7), RS("||||||"));
    }
}
