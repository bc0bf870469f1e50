// The area statement and the point and line statement of a boundary description, read back from
// the documents they write from the shipped templates; and both statements printed by LibreOffice.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

#include "common/engineers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "polygon_builders.h"
#include "reports_support.h"
#include "reports/boundary_plan/protocol.h"
#include "reports/boundary_plan/side_sheets.h"
#include "reports/office/fit.h"
#include "reports/office/office_layer.h"
#include "reports/statements/ved_excel.h"
#include "reports/statements/ved_og.h"
#include "reports/templates.h"
#include "reports_support.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"
#include "text_part_reading.h"

namespace statements_test {

using Pol = std::shared_ptr<tavPolygon>;
using text_part_test::CellText;
QString RS(const char* utf8) { return QString::fromUtf8(utf8); }

QString Border(const office::Sheet* s, int row, int column, const char* side) {
    return s->workbook()->styleProperty(QStringLiteral("table-cell"), office::effectiveCellStyle(*s, row, column),
                                        QStringLiteral("style:table-cell-properties"),
                                        QStringLiteral("fo:border-") + QLatin1String(side));
}
bool Framed(const office::Sheet* s, int row, int column, const char* side) {
    const QString b = Border(s, row, column, side);
    return !b.isEmpty() && b != u"none";
}
QString Row(const office::Sheet* s, int row, int last) {
    QStringList cells;
    for (int c = 1; c <= last; ++c) cells << CellText(s, row, c);
    return cells.join(u'|');
}

struct Statements : ::testing::Test {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    void SetUp() override {
        for (const char* name : {"Ved", "VedOG", "Protocol"})
            ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + RS("/data/") + QString::fromLatin1(name) + RS(".fods"),
                                    home.file(QString::fromLatin1(name) + RS(".fods"))));
        QStringList cells = Servis::engineers().Row(0);
        cells[0] = RS("Петров");
        cells[1] = RS("Пётр");
        cells[2] = RS("Петрович");
        Servis::engineers().SetRow(0, cells);
    }
    static Pol Add(const QList<std::pair<double, double>>& xy, qint32 kind, const QString& name) {
        auto p = model_test::MakeContour(xy, kind, name);
        Servis::project().collPolygons.Add(p, name);
        return p;
    }
};

TEST_F(Statements, TheTemplatesKeepTheirContracts) {
    for (const char* name : {"Ved", "VedOG"}) {
        const auto book = office::readWorkbook(reports::TemplatePath(QString::fromLatin1(name)));
        EXPECT_EQ(reports::TemplateShortcomings(*book, QString::fromLatin1(name)), QStringList()) << name;
    }
}

// The right triangle (0, 0), (30, 0), (0, 40): X north, so side 1 runs due north.
TEST_F(Statements, TheActiveContoursTable) {
    const Pol t = model_test::MakeContour({{0, 0}, {30, 0}, {0, 40}}, 5, RS("Т"));
    const auto book = text_part_test::ReadWritten(VedWord::MakeVedActive(*t));
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(1);
    const auto name = [&](int i) { return t->objTochki->Item(i)->NameFull(); };
    EXPECT_EQ(Row(s, 4, 5), name(1) + RS("|||0,00|0,00"));
    EXPECT_EQ(Row(s, 5, 5), RS("|0° 00' 00\"|30,00||"));
    EXPECT_EQ(Row(s, 6, 5), name(2) + RS("|||30,00|0,00"));
    EXPECT_EQ(Row(s, 8, 5), name(3) + RS("|||0,00|40,00"));
    EXPECT_EQ(CellText(s, 9, 3), "40,00");
    EXPECT_EQ(Row(s, 10, 5), name(1) + RS("|||0,00|0,00"));
    EXPECT_EQ(text_part_test::CellAt(s, "C7")->valueType, "float");
    EXPECT_EQ(CellText(s, "A11"), RS(" Площадь: 600 кв.м.        Периметр: 120 м."));
    EXPECT_EQ(reports_test::MergedArea(*s, 11, 1), "A11:E11");
    // The grid with its outline over A4:E10 and nothing below.
    EXPECT_TRUE(Framed(s, 4, 1, "top") && Framed(s, 4, 1, "left") && Framed(s, 10, 5, "bottom") && Framed(s, 10, 5, "right"));
    EXPECT_TRUE(Framed(s, 7, 3, "top") && Framed(s, 7, 3, "left"));
    EXPECT_NE(Border(s, 4, 1, "top"), Border(s, 7, 3, "top"));  // medium outline, thin inside
    EXPECT_FALSE(Framed(s, 11, 1, "bottom"));
    EXPECT_EQ(CellText(s, "A3"), "Точка");  // the template's head stays
    // The first point's row aligned as every other row of the table.
    for (int row = 4; row <= 10; ++row)
        for (int column = 1; column <= 5; ++column)
            EXPECT_EQ(s->workbook()->styleProperty(QStringLiteral("table-cell"), office::effectiveCellStyle(*s, row, column),
                                                   QStringLiteral("style:paragraph-properties"), QStringLiteral("fo:text-align")),
                      "center")
                << row << ":" << column;
}

// The hole leaves 1175.30065 m², written to the thousandth; the perimeter adds the sides as they
// are written, to the centimetre.
TEST_F(Statements, AHoleFollowsAfterAMergedRow) {
    const Pol p = Add(model_test::Rect(0, 0, 30, 40), 0, RS("50:01:0101001:1"));
    model_test::AddInner(*p, model_test::MakeContour({{10, 10}, {15, 10}, {15, 15.01}, {10.13, 15}}, 30, RS("дыра")));
    const auto book = text_part_test::ReadWritten(VedWord::MakeVedActive(*p));
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(1);
    // The outer contour closes on row 12; the separator 13; the hole's points 14 to 20, closing 22.
    EXPECT_EQ(CellText(s, "A12"), CellText(s, "A4"));
    EXPECT_EQ(reports_test::MergedArea(*s, 13, 1), "A13:E13");
    EXPECT_EQ(CellText(s, "A13"), "");
    EXPECT_EQ(CellText(s, "D14"), "10,00");
    EXPECT_EQ(CellText(s, "C15"), "5,00");
    EXPECT_EQ(CellText(s, "D22"), "10,00");
    EXPECT_EQ(CellText(s, "A23"), RS(" Площадь: 1175,301 кв.м.        Периметр: 159,88 м."));
    EXPECT_TRUE(Framed(s, 22, 5, "bottom"));
}

TEST_F(Statements, TheDocumentsParcelWithItsBuildingsAndParts) {
    const Pol parcel = Add(model_test::Rect(0, 0, 30, 40), 0, RS("50:01:0101001:1"));
    const Pol house = Add(model_test::Rect(2, 2, 10, 10), 35, RS("дом"));
    const Pol shed = Add({{20, 2}, {25, 2}, {25, 6.01}, {20.13, 6}}, 35, RS("сарай"));  // 19.76435 m²
    const Pol part = Add(model_test::Rect(2, 20, 5, 5), 45, RS("чзу1"));
    Add(model_test::Rect(10, 20, 3, 3), 50, RS("чзу2"));
    Servis::PolygonsSort(true);
    ASSERT_EQ(parcel->Chasti->Count(), 4);
    model_test::AddInner(*house, model_test::MakeContour(model_test::Rect(4, 4, 2, 2), 30, RS("двор")));
    const auto book = text_part_test::ReadWritten(VedExcel::MakeVed());
    ASSERT_TRUE(book);
    const QString signer = Servis::KIInitialsSurname();
    ASSERT_FALSE(signer.isEmpty());
    // Sheet 1: the parcel's table, the area line in row 13, the footer from row 14 with the engineer.
    const office::Sheet* one = book->sheet(1);
    EXPECT_EQ(CellText(one, "A13"), RS(" Площадь: 1200 кв.м.        Периметр: 140 м."));
    EXPECT_EQ(CellText(one, "A14"), "Кадастровый инженер");
    EXPECT_EQ(CellText(one, "C14"), signer);
    // Sheet 2: the house with its yard (rows 3 to 24), one empty row, the shed from row 26, the
    // total and the footer.
    const office::Sheet* two = book->sheet(2);
    EXPECT_EQ(CellText(two, "A3"), RS("дом"));
    EXPECT_EQ(CellText(two, "A4"), "Точка");
    EXPECT_EQ(CellText(two, "D5"), "2,00");
    EXPECT_EQ(reports_test::MergedArea(*two, 14, 1), "A14:E14");
    EXPECT_EQ(CellText(two, "D23"), "4,00");
    EXPECT_EQ(CellText(two, "A24"), RS(" Площадь: 96 кв.м.        Периметр: 48 м."));
    EXPECT_EQ(Row(two, 25, 5), "||||");
    EXPECT_EQ(CellText(two, "A26"), RS("сарай"));
    EXPECT_EQ(CellText(two, "A27"), "Точка");
    EXPECT_EQ(CellText(two, "A37"), RS(" Площадь: 19,764 кв.м.        Периметр: 17,88 м."));
    EXPECT_EQ(CellText(two, "A39"), RS(" Итого: 115,764 кв.м."));  // the areas as written, summed
    EXPECT_EQ(CellText(two, "C40"), signer);
    // Sheet 5: the parts of kinds 45 and 50.
    const office::Sheet* five = book->sheet(5);
    EXPECT_EQ(CellText(five, "A3"), RS("чзу1"));
    EXPECT_EQ(CellText(five, "A16"), RS("чзу2"));
    EXPECT_EQ(CellText(five, "A29"), RS(" Итого: 34 кв.м."));
}

TEST_F(Statements, WithoutAParcelSheetOneStaysAndAnEmptyKindSheetHasTheAddressAlone) {
    // A lower-case placeholder is not the engineer's.
    auto tmpl = office::readWorkbook(home.file(RS("Ved.fods")));
    Servis::SetCellValue(tmpl->sheet(6), 1, 3, RS("sotrudnik SOTRUDNIK"));
    QString reason;
    ASSERT_TRUE(office::saveOds(*tmpl, home.file(RS("Ved.ods")), reason));
    Add(model_test::Rect(2, 2, 10, 10), 35, RS("дом"));
    const Pol off = Add(model_test::Rect(50, 2, 10, 10), 35, RS("снесён"));
    off->ToDoc = false;
    Servis::project().objAddress = std::make_shared<tavAddress>();
    Servis::project().objAddress->Other = RS("урочище Липки");
    Servis::PolygonsSort(true);
    const auto book = text_part_test::ReadWritten(VedExcel::MakeVed());
    ASSERT_TRUE(book);
    EXPECT_EQ(CellText(book->sheet(1), "A4"), "");
    EXPECT_EQ(CellText(book->sheet(2), "A3"), RS("дом"));
    EXPECT_EQ(CellText(book->sheet(2), "A16"), RS(" Итого: 100 кв.м."));
    EXPECT_EQ(CellText(book->sheet(2), "C17"), RS("sotrudnik ") + Servis::KIInitialsSurname());
    EXPECT_EQ(CellText(book->sheet(2), "C19"), RS("(подпись)"));
    EXPECT_TRUE(CellText(book->sheet(5), "A2").contains(RS("урочище Липки")));
    for (int r : {3, 5, 6, 7, 16, 17}) EXPECT_EQ(CellText(book->sheet(5), r, 1), "") << r;
}

// The boundary description: the parcel's points and sides on sheet 1, parts and buildings on 2.
TEST_F(Statements, TheBoundaryDescriptionsPointsAndSides) {
    const Pol parcel = Add(model_test::Rect(0, 0, 30, 40), 0, RS("50:01:0101001:1"));
    const Pol part = Add({{2, 2}, {8, 2}, {2, 8}}, 45, RS("чзу1"));
    const Pol house = Add({{20, 20}, {26, 20}, {28, 24}, {24, 28}, {20, 26}}, 35, RS("дом"));
    const Pol off = Add(model_test::Rect(10, 30, 4, 4), 45, RS("чзу2"));
    off->ToDoc = false;
    Add(model_test::Rect(200, 200, 4, 4), 90, RS("точки"));
    Servis::PolygonsSort(true);
    const auto name = [](const Pol& c, int i) { return c->objTochki->Item(i)->NameFull(); };
    for (const auto& [zemli, mt, twice] : {std::tuple{0, "0,10", "0,20"}, std::tuple{1, "0,20", "0,40"}}) {
        Servis::project().bytZemli = quint8(zemli);
        const auto book = text_part_test::ReadWritten(VedOG::MakeVedOG());
        ASSERT_TRUE(book);
        const office::Sheet* s = book->sheet(1);
        EXPECT_EQ(Row(s, 7, 4), name(parcel, 1) + RS("|0,00|0,00|") + RS(mt));
        EXPECT_EQ(CellText(s, "A10"), name(parcel, 4));
        EXPECT_EQ(CellText(s, "A12"), RS("Обозначение части границы"));
        EXPECT_EQ(Row(s, 15, 4), name(parcel, 1) + u'-' + name(parcel, 2) + RS("|30,00|") + RS(twice) + RS("|0° 00,0'"));
        EXPECT_EQ(CellText(s, "A18"), name(parcel, 4) + u'-' + name(parcel, 1));
        EXPECT_EQ(CellText(s, "B18"), "40,00");
        EXPECT_EQ(text_part_test::CellAt(s, "D7")->valueType, "float");
        EXPECT_TRUE(Framed(s, 2, 1, "top") && Framed(s, 18, 6, "bottom") && Framed(s, 18, 6, "right"));
        EXPECT_FALSE(Framed(s, 19, 1, "top") && Framed(s, 19, 1, "bottom"));

        const office::Sheet* t = book->sheet(2);
        EXPECT_EQ(Row(t, 7, 5), name(part, 1) + RS("|2,00|2,00|") + RS(mt) + RS("|-"));
        EXPECT_EQ(CellText(t, "A9"), name(part, 3));
        EXPECT_EQ(reports_test::MergedArea(*t, 10, 1), "A10:F10");
        EXPECT_EQ(Row(t, 11, 5), name(house, 1) + RS("|20,00|20,00|") + RS(mt) + RS("|угол строения"));
        EXPECT_EQ(CellText(t, "A15"), name(house, 5));
        EXPECT_EQ(CellText(t, "A16"), "");
        EXPECT_TRUE(Framed(t, 15, 6, "bottom"));
        EXPECT_FALSE(Framed(t, 16, 1, "bottom"));
    }
}

// A parcel with a hole: the hole's points after the outer ones and its sides after the outer
// sides, each behind a caption row merged across the table (a hole switched off or without
// points none); a part's hole likewise on sheet 2.
TEST_F(Statements, TheBoundaryDescriptionListsTheInnerContoursAfterTheOuter) {
    Servis::project().bytZemli = 1;  // Mt 0,2
    const Pol parcel = Add(model_test::Rect(0, 0, 30, 40), 0, RS("50:01:0101001:1"));
    const Pol part = Add(model_test::Rect(20, 20, 8, 8), 45, RS("чзу1"));
    Servis::PolygonsSort(true);
    const Pol hole = model_test::MakeContour(model_test::Rect(10, 10, 5, 5), 30, RS("дыра"));
    model_test::AddInner(*parcel, hole);
    const Pol off = model_test::MakeContour(model_test::Rect(2, 2, 1, 1), 30, RS("выключена"));
    off->ToDoc = false;
    model_test::AddInner(*parcel, off);
    // A hole without points (its points deleted) has no rows: not even its caption.
    const auto pointless = std::make_shared<tavPolygon>();
    pointless->TipPod = 30;
    pointless->Name = RS("без точек");
    model_test::AddInner(*parcel, pointless);
    const Pol partHole = model_test::MakeContour(model_test::Rect(22, 22, 2, 2), 65, RS("дыра части"));
    model_test::AddInner(*part, partHole);
    const auto name = [](const Pol& c, int i) { return c->objTochki->Item(i)->NameFull(); };
    const auto book = text_part_test::ReadWritten(VedOG::MakeVedOG());
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(1);
    EXPECT_EQ(CellText(s, "A10"), name(parcel, 4));
    EXPECT_EQ(CellText(s, "A11"), RS("внутренний контур"));
    EXPECT_EQ(reports_test::MergedArea(*s, 11, 1), "A11:F11");
    EXPECT_EQ(Row(s, 12, 3), name(hole, 1) + RS("|10,00|10,00"));
    EXPECT_EQ(CellText(s, "A15"), name(hole, 4));
    EXPECT_EQ(CellText(s, "A17"), RS("Обозначение части границы"));  // the side table's head, rows 16 to 19
    EXPECT_EQ(CellText(s, "A20"), name(parcel, 1) + u'-' + name(parcel, 2));
    EXPECT_EQ(CellText(s, "A23"), name(parcel, 4) + u'-' + name(parcel, 1));
    EXPECT_EQ(CellText(s, "A24"), RS("внутренний контур"));
    EXPECT_EQ(Row(s, 25, 2), name(hole, 1) + u'-' + name(hole, 2) + RS("|5,00"));
    EXPECT_EQ(CellText(s, "A28"), name(hole, 4) + u'-' + name(hole, 1));
    EXPECT_EQ(CellText(s, "A29"), "");  // the hole switched off is not listed
    EXPECT_TRUE(Framed(s, 28, 6, "bottom"));

    const office::Sheet* t = book->sheet(2);
    EXPECT_EQ(CellText(t, "A10"), name(part, 4));
    EXPECT_EQ(CellText(t, "A11"), RS("внутренний контур"));
    EXPECT_EQ(Row(t, 12, 5), name(partHole, 1) + RS("|22,00|22,00|0,20|-"));
    EXPECT_TRUE(Framed(t, 15, 6, "bottom"));
}

TEST_F(Statements, WithoutAParcelTheBoundaryDescriptionListsTheProjectsPartsAndBuildings) {
    Add(model_test::Rect(20, 20, 5, 5), 35, RS("дом"));
    Servis::PolygonsSort(true);
    const auto book = text_part_test::ReadWritten(VedOG::MakeVedOG());
    ASSERT_TRUE(book);
    EXPECT_EQ(CellText(book->sheet(1), "A7"), "");
    EXPECT_EQ(CellText(book->sheet(2), "B7"), "20,00");
    EXPECT_EQ(CellText(book->sheet(2), "E7"), RS("угол строения"));
}

// Without its template every entry shows the engine's message and writes nothing.
TEST(StatementTemplates, AMissingTemplateWritesNothing) {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    const tavPolygon contour;
    const std::vector<std::pair<const char*, std::function<QString()>>> entries = {
        {"Ved", [&] { return VedWord::MakeVedActive(contour); }},
        {"Ved", [] { return VedExcel::MakeVed(); }},
        {"VedOG", [] { return VedOG::MakeVedOG(); }},
        {"Protocol", [] { return VedMP::MakeProtocol(); }},
        {"ShemaKPT", [] {
             std::unique_ptr<office::Workbook> book;
             const QString path = VedMP::MakeShemaKPT(book, false);
             EXPECT_FALSE(book);
             return path;
         }},
        {"SchemaParcels2", [] { return VedMP::MakeSchemaParcels(); }},
        {"MessageErrors", [] { return VedMP::MakeMessageErrors(); }},
    };
    for (const auto& [name, entry] : entries) {
        testing_support::ScopedScriptedUi ui;
        ui->ExpectMessage(RS("Не найден шаблон"));
        EXPECT_EQ(entry(), "") << name;
        ASSERT_EQ(ui->shown().size(), 1) << name;
        EXPECT_TRUE(ui->shown()[0].text.contains(QString::fromLatin1(name))) << name;
    }
    EXPECT_TRUE(viewer.opened.isEmpty());
}

// LibreOffice prints the area statement and the protocol with their designations: the documents
// converted to PDF in one run of it, the text of each.
QStringList PdfTexts(const QStringList& documents, const QString& dir) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    EXPECT_FALSE(soffice.isEmpty()) << "soffice not found: install libreoffice-calc-nogui (scripts/setup)";
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    EXPECT_FALSE(tool.isEmpty()) << "pdftotext not found: install poppler-utils (scripts/setup)";
    QStringList texts;
    if (soffice.isEmpty() || tool.isEmpty()) return texts;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice, QStringList{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                 QStringLiteral("-env:UserInstallation=") + reports_test::OfficeProfileUrl(),
                                 QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), dir} +
                         documents);
    EXPECT_TRUE(p.waitForFinished(300000));
    const QByteArray output = p.readAll();
    for (const QString& document : documents) {
        const QString pdf = dir + u'/' + QFileInfo(document).completeBaseName() + QStringLiteral(".pdf");
        EXPECT_TRUE(QFileInfo::exists(pdf)) << output.toStdString();
        QProcess t;
        t.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        t.waitForFinished(60000);
        texts << QString::fromUtf8(t.readAllStandardOutput());
    }
    return texts;
}

using OracleStatements = Statements;

TEST_F(OracleStatements, TheAreaStatementAndTheProtocolPrint) {
    const Pol parcel = Add(model_test::Rect(0, 0, 30, 40), 15, RS("50:01:0101001:10"));
    const Pol piece = Add(model_test::Rect(0, 0, 30, 20), 68, RS("1"));
    const Pol formed = Add(model_test::Rect(0, 0, 30, 20), 5, RS("ЗУ1"));
    Servis::PolygonsSort(true);
    QTemporaryDir dir;
    const QString ved = VedWord::MakeVedActive(*parcel);
    const QString protocol = VedMP::MakeProtocol();
    ASSERT_FALSE(ved.isEmpty());
    ASSERT_FALSE(protocol.isEmpty());
    ASSERT_NE(QFileInfo(ved).completeBaseName(), QFileInfo(protocol).completeBaseName());
    const QStringList texts = PdfTexts({ved, protocol}, dir.path());
    ASSERT_EQ(texts.size(), 2);
    const QString& vedText = texts[0];
    for (const QString& expected : {RS("Ведомость вычисления площади"), parcel->objTochki->Item(2)->NameFull(),
                                    RS("Площадь: 1200 кв.м.")})
        EXPECT_TRUE(vedText.contains(expected)) << expected.toStdString() << "\n" << vedText.toStdString();
    const QString& protocolText = texts[1];
    for (const QString& expected : {RS("Протокол образования"), parcel->OboznT(true, false, false),
                                    piece->OboznT(false, false, false), formed->OboznT(true, false, false)})
        EXPECT_TRUE(protocolText.contains(expected)) << expected.toStdString() << "\n" << protocolText.toStdString();
}

}  // namespace statements_test
