// The boundary plan's side documents: the protocol of formation of parcels (its two texts and its
// workbook), the scheme on the cadastral plan, the boundary scheme's catalogue and the
// register-error notice, read back from the documents they write from the shipped templates.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_contours.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "polygon_builders.h"
#include "reports/boundary_plan/protocol.h"
#include "reports/boundary_plan/side_sheets.h"
#include "reports/office/fit.h"
#include "reports/office/office_layer.h"
#include "reports/templates.h"
#include "reports_support.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"
#include "text_part_reading.h"

namespace side_documents_test {

using Pol = std::shared_ptr<tavPolygon>;
using text_part_test::CellText;
QString RS(const char* utf8) { return QString::fromUtf8(utf8); }

struct SideDocuments : ::testing::Test {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    void SetUp() override {
        for (const char* name : {"Protocol", "ShemaKPT", "SchemaParcels2", "Templates/Text/MessageErrors"}) {
            const QString target = home.file(QString::fromLatin1(name) + RS(".fods"));
            QDir().mkpath(QFileInfo(target).absolutePath());
            ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + RS("/data/") + QString::fromLatin1(name) + RS(".fods"),
                                    target));
        }
    }
    // A contour of the kind over the rectangle, added to the project.
    static Pol Add(qint32 kind, const QString& name, double x, double y, double dx, double dy) {
        auto p = model_test::MakeContour(model_test::Rect(x, y, dx, dy), kind, name);
        Servis::project().collPolygons.Add(p, name);
        return p;
    }
    static void Sort() {
        Servis::PolygonsSort(true);
        VedMP::CollectDocContours(false);
    }
    // A template of the shipped one changed by edit, saved as the user's .ods (found first).
    template <class Edit>
    void ChangeTemplate(const char* name, Edit edit) {
        auto book = office::readWorkbook(home.file(QString::fromLatin1(name) + RS(".fods")));
        edit(*book->sheet(1));
        QString reason;
        ASSERT_TRUE(office::saveOds(*book, home.file(QString::fromLatin1(name) + RS(".ods")), reason)) << reason.toStdString();
    }
    static QString Full(const Pol& c) { return c->OboznT(false, false, false); }
    static QString Ob(const Pol& c) { return c->OboznT(true, false, false); }
};

TEST_F(SideDocuments, TheTemplatesKeepTheirContracts) {
    for (const char* name : {"Protocol", "ShemaKPT", "SchemaParcels2", "Templates/Text/MessageErrors"}) {
        const auto book = office::readWorkbook(reports::TemplatePath(QString::fromLatin1(name)));
        EXPECT_EQ(reports::TemplateShortcomings(*book, QString::fromLatin1(name)), QStringList()) << name;
    }
}

// The ceasing parcel C of 1234 m² (20 × 61.7) with pieces p1 of 399.6 and p2 of 834.4 cut from
// it: 400 and 834 in whole square metres.
struct Ceasing {
    Pol C, p1, p2;
    Ceasing(const QString& name = RS("50:01:0101001:10"), double x = 0) {
        C = SideDocuments::Add(15, name, x, 0, 20, 61.7);
        p1 = SideDocuments::Add(68, RS("1"), x, 0, 20, 19.98);
        p2 = SideDocuments::Add(68, RS("2"), x, 19.98, 20, 41.72);
    }
};

TEST_F(SideDocuments, TheOldParcelsText) {
    // No ceasing parcel in the document.
    EXPECT_EQ(VedMP::ProtocolOldText(), "");

    // Without pieces: the designation again, and the area alone, 1234.6 m² in whole square metres.
    const Pol C = Add(15, RS("50:01:0101001:10"), 0, 0, 20, 61.73);
    Sort();
    EXPECT_EQ(VedMP::ProtocolOldText(), Ob(C) + RS(" = ") + Ob(C) + u'\n' + Ob(C) + RS(" = 1235кв.м."));

    // One piece: its designation, the parcel's area alone.
    const Pol p1 = Add(68, RS("1"), 0, 0, 20, 20);
    Sort();
    ASSERT_EQ(p1->Parent(), C);
    EXPECT_EQ(VedMP::ProtocolOldText(), Ob(C) + RS(" = ") + Full(p1) + u'\n' + Ob(C) + RS(" = 1235кв.м."));

    // Two pieces (400 and 834.6 m²): their areas and the parcel's; a piece inside C cut from
    // another parcel is not C's.
    const Pol p2 = Add(68, RS("2"), 0, 20, 20, 41.73);
    const Pol foreign = Add(68, RS("3"), 5, 5, 2, 2);
    Sort();
    const Pol other = Add(0, RS("50:01:0101001:99"), 500, 500, 10, 10);
    foreign->SetParentObject(other);
    EXPECT_EQ(VedMP::ProtocolOldText(), Ob(C) + RS(" = ") + Full(p1) + RS(" + ") + Full(p2) + u'\n' + Ob(C) +
                                            RS(" = 400кв.м. + 835кв.м. = 1235кв.м."));

    // Switched off for documents: no entry.
    C->ToDoc = false;
    EXPECT_EQ(VedMP::ProtocolOldText(), "");
}

// Contours of 400.3 and 610.4 m²: the total is their sum in whole square metres, not the sum of
// the whole square metres.
TEST_F(SideDocuments, AMultiContourCeasingParcelIsOneEntry) {
    const Pol c1 = Add(15, RS("50:01:0101001:10(1)"), 0, 0, 20, 20.015);
    const Pol c2 = Add(15, RS("50:01:0101001:10(2)"), 100, 0, 20, 30.52);
    const Pol p1 = Add(68, RS("1"), 0, 0, 20, 20.015);
    const Pol p2 = Add(68, RS("2"), 100, 0, 20, 30.52);
    Sort();
    ASSERT_EQ(c2->MKnomer(true), "2");
    const QString text = VedMP::ProtocolOldText();
    EXPECT_EQ(text, Ob(c1) + RS(" = ") + Full(p1) + RS(" + ") + Full(p2) + u'\n' + Ob(c1) +
                        RS(" = 400кв.м. + 610кв.м. = 1011кв.м."));
    EXPECT_FALSE(text.contains(u'\n' + Ob(c2) + RS(" = ") + Full(p2)));
}

TEST_F(SideDocuments, TheFormedParcelsText) {
    const Ceasing c;
    Pol F = Add(5, RS("ЗУ1"), 0, 0, 20, 20);
    Sort();
    // Made of one piece: no total.
    EXPECT_EQ(VedMP::ProtocolText(false), Ob(F) + RS(" = ") + Full(c.p1) + u'\n' + Ob(F) + RS(" = 400кв.м."));
    EXPECT_EQ(VedMP::ProtocolText(true), Ob(F) + RS(" = ") + Full(c.p1) + RS(" = 400кв.м."));

    // A piece and an old parcel U of 599.6 m² taken over whole (its inward test point lies in F,
    // 1000.4 m²): the total, every area in whole square metres; U once it has a piece of its own
    // is never whole.
    const Pol U = Add(15, RS("50:01:0101001:20"), 0, -30, 20, 29.98);
    Servis::project().collPolygons.Remove(RS("ЗУ1"));
    F = Add(5, RS("ЗУ1"), 0, -30, 20, 50.02);
    Sort();
    const QString two = Ob(F) + RS(" = ") + Full(c.p1) + RS(" + ") + Full(U) + u'\n' + Ob(F) +
                        RS(" = 400кв.м. + 600кв.м. = 1000кв.м.");
    EXPECT_EQ(VedMP::ProtocolText(false), two);
    const Pol q = Add(68, RS("4"), 0, -30, 20, 10);
    Sort();
    EXPECT_FALSE(VedMP::ProtocolText(false).contains(RS(" + ") + Full(U))) << VedMP::ProtocolText(false).toStdString();
    Servis::project().collPolygons.Remove(RS("4"));
    Sort();
    EXPECT_EQ(VedMP::ProtocolText(false), two);

    // A second formed parcel without a source; inline the entries are joined by "; ".
    const Pol G = Add(5, RS("ЗУ2"), 300, 300, 10, 10);
    Sort();
    EXPECT_EQ(VedMP::ProtocolText(false), two + u'\n' + Ob(G) + RS(" = \n") + Ob(G) + RS(" = "));
    EXPECT_EQ(VedMP::ProtocolText(true), Ob(F) + RS(" = ") + Full(c.p1) + RS(" + ") + Full(U) +
                                             RS(" = 400кв.м. + 600кв.м. = 1000кв.м.; ") + Ob(G) + RS(" =  = "));
}

TEST_F(SideDocuments, TheProtocolWorkbook) {
    // A placeholder in row 51 or in column K is not looked at.
    ChangeTemplate("Protocol", [](office::Sheet& s) {
        Servis::SetCellValue(&s, 51, 1, RS("#PROTOCOL_NEW_PARCELS#"));
        Servis::SetCellValue(&s, 1, 11, RS("#PROTOCOL_OLD_PARCELS#"));
        Servis::SetCellValue(&s, 20, 3, 12.5);
    });
    const Ceasing c;
    const Pol F = Add(5, RS("ЗУ1"), 0, 0, 20, 20);
    Sort();
    const auto book = text_part_test::ReadWritten(VedMP::MakeProtocol());
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(1);
    EXPECT_EQ(CellText(s, "A5"), Ob(c.C) + RS(" = ") + Full(c.p1) + RS(" + ") + Full(c.p2) + u'\n' + Ob(c.C) +
                                     RS(" = 400кв.м. + 834кв.м. = 1234кв.м."));
    EXPECT_EQ(CellText(s, "B5"), Ob(F) + RS(" = ") + Full(c.p1) + u'\n' + Ob(F) + RS(" = 400кв.м."));
    EXPECT_EQ(CellText(s, "A51"), "#PROTOCOL_NEW_PARCELS#");
    EXPECT_EQ(CellText(s, "K1"), "#PROTOCOL_OLD_PARCELS#");
    EXPECT_EQ(text_part_test::CellAt(s, "C20")->valueType, "float");
    EXPECT_FALSE(CellText(s, "A7").contains(u'#'));
}

// The row holding both texts is fitted once both are written: as tall as the longer one.
TEST_F(SideDocuments, TheProtocolRowFitsItsLongerText) {
    const Ceasing c;
    for (int i = 1; i <= 4; ++i) Add(5, RS("ЗУ") + QString::number(i), 300, 300 + 50 * i, 10, 10);
    Sort();
    const auto book = text_part_test::ReadWritten(VedMP::MakeProtocol());
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(1);
    ASSERT_GT(CellText(s, "B5").count(u'\n'), CellText(s, "A5").count(u'\n') + 4);
    EXPECT_NEAR(office::rowHeightPt(*s, 5), office::fittedRowHeightPt(*s, 5), 0.01);
}

// Formed parcels beside each other in either direction each take the old parcel inside them, and
// only that one.
TEST_F(SideDocuments, EachFormedParcelTakesTheOldParcelInsideIt) {
    QString expected;
    int n = 0;
    for (const auto& [x, y] : {std::pair{0, 0}, {0, 500}, {500, 0}}) {
        ++n;
        const Pol F = Add(5, RS("ЗУ") + QString::number(n), x, y, 40, 40);
        const Pol U = Add(15, RS("50:01:0101001:") + QString::number(20 + n), x + 10, y + 10, 20, 20);
        if (!expected.isEmpty()) expected += u'\n';
        expected += Ob(F) + RS(" = ") + Full(U) + u'\n' + Ob(F) + RS(" = 400кв.м.");
    }
    Sort();
    EXPECT_EQ(VedMP::ProtocolText(false), expected);
}

TEST_F(SideDocuments, AProtocolWithoutParcelsHasEmptyTexts) {
    const auto book = text_part_test::ReadWritten(VedMP::MakeProtocol());
    ASSERT_TRUE(book);
    EXPECT_EQ(CellText(book->sheet(1), "A5"), "");
    EXPECT_EQ(CellText(book->sheet(1), "B5"), "");
}

// The scheme on the cadastral plan: one block per formed parcel from row 14, points below each.
TEST_F(SideDocuments, TheSchemeOnTheCadastralPlan) {
    ChangeTemplate("ShemaKPT", [](office::Sheet& s) { Servis::SetCellValue(&s, 13, 1, RS("#KAD_ING_NAME_FULL#")); });
    const Pol F = Add(5, RS("ЗУ1"), 0, 0, 30, 40);
    Sort();
    auto book = text_part_test::ReadWritten([] {
        std::unique_ptr<office::Workbook> b;
        const QString path = VedMP::MakeShemaKPT(b, false);
        EXPECT_FALSE(b);
        return path;
    }());
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(1);
    const auto point = [&](int i) { return F->objTochki->Item(i); };
    EXPECT_EQ(CellText(s, "C14"), RS(":ЗУ1"));  // one parcel: the template's designation stays
    EXPECT_EQ(CellText(s, "C15"), RS("1200м2"));
    EXPECT_EQ(text_part_test::CellAt(s, "C15")->sup, QVector<int>{5});
    EXPECT_EQ(CellText(s, "A19") + u'|' + CellText(s, "B19") + u'|' + CellText(s, "C19"),
              point(1)->NameFullUch() + u'|' + point(1)->X2_2str() + u'|' + point(1)->Y2_2str());
    EXPECT_EQ(CellText(s, "C21"), point(3)->Y2_2str());
    EXPECT_EQ(CellText(s, "A23"), CellText(s, "A19"));
    // The spare row is gone: the closing text follows, its placeholders filled; row 13 is not looked at.
    EXPECT_EQ(CellText(s, "A25"), RS("Масштаб 1:_____"));
    EXPECT_EQ(CellText(s, "A28"), RS("Кадастровый инженер"));
    EXPECT_FALSE(CellText(s, "B28").contains(u'#'));
    EXPECT_EQ(CellText(s, "A13"), RS("#KAD_ING_NAME_FULL#"));

    // Three parcels: the second and third blocks copied below, one grid from A14 to the last point.
    Add(5, RS("ЗУ2"), 100, 0, 30, 40);
    Add(5, RS("ЗУ3"), 200, 0, 30, 40);
    Sort();
    std::unique_ptr<office::Workbook> cad;
    int last = 0;
    EXPECT_EQ(VedMP::MakeShemaKPT(cad, true, &last), "");
    ASSERT_TRUE(cad);
    EXPECT_EQ(last, 43);
    const office::Sheet* t = cad->sheet(1);
    const auto& formed = *Servis::project().collPolygonsObr;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(CellText(t, 14 + 10 * k, 3), formed.Item(k + 1)->OboznT(true, true)) << k;
        EXPECT_EQ(CellText(t, 15 + 10 * k, 1), RS("Площадь земельного участка")) << k;
        EXPECT_EQ(CellText(t, 23 + 10 * k, 1), CellText(t, 19 + 10 * k, 1)) << k;
    }
    EXPECT_EQ(CellText(t, "A45"), RS("Масштаб 1:_____"));
    // The grid: below the last point row nothing is framed.
    for (const auto& [row, framed] : {std::pair{14, true}, std::pair{43, true}, std::pair{44, false}}) {
        const QString b = cad->styleProperty(QStringLiteral("table-cell"), office::effectiveCellStyle(*t, row, 3),
                                             QStringLiteral("style:table-cell-properties"), QStringLiteral("fo:border-bottom"));
        EXPECT_EQ(!b.isEmpty() && b != u"none", framed) << row;
    }
    // Nothing was written; the caller releases the workbook.
    EXPECT_EQ(viewer.opened.size(), 1);
    tavOffice::CloseWorkbook(cad);
    EXPECT_FALSE(cad);
}

// A parcel in two zones has a block a zone; the second zone's block shows the parcel's own area,
// not that of the first parcel whose block it was copied from.
TEST_F(SideDocuments, TheSchemesSecondZoneBlockHasItsParcelsArea) {
    Add(5, RS("ЗУ1"), 0, 0, 30, 40);
    const Pol second = Add(5, RS("ЗУ2"), 100, 0, 10, 10);
    Servis::project().bytCoordZoneProject = 1;
    for (const auto& pt : *second->objTochki) pt->SetXYzone(2, pt->X + 1000, pt->Y + 2000);
    Sort();
    std::unique_ptr<office::Workbook> book;
    int last = 0;
    EXPECT_EQ(VedMP::MakeShemaKPT(book, true, &last), "");
    Servis::project().bytCoordZoneProject = 0;
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(1);
    QStringList areas;
    for (int row = 14; row <= last; ++row)
        if (CellText(s, row, 1) == RS("Площадь земельного участка")) areas << CellText(s, row, 3);
    EXPECT_EQ(areas.join(u'|'), RS("1200м2|100м2|100м2"));
    tavOffice::CloseWorkbook(book);
}

TEST_F(SideDocuments, WithoutFormedParcelsTheSchemeKeepsItsFramedBlock) {
    const auto book = text_part_test::ReadWritten([] {
        std::unique_ptr<office::Workbook> b;
        return VedMP::MakeShemaKPT(b, false);
    }());
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(1);
    EXPECT_EQ(CellText(s, "A16"), RS("Обозначение характерных точек границ"));
    EXPECT_EQ(CellText(s, "A19"), "");
    EXPECT_EQ(CellText(s, "A20"), RS("Масштаб 1:_____"));
    EXPECT_EQ(text_part_test::CellText(s, "B23").trimmed(), "");  // no engineer set: his name is empty, not the key
}

// A project without a formed parcel: neither the scheme on the cadastral plan nor the boundary
// scheme is handed out with a key of the template left in it; an empty value takes its place.
TEST_F(SideDocuments, WithoutFormedParcelsNoKeyIsLeftInTheSchemes) {
    const auto keysLeft = [](const office::Sheet* s) {
        QStringList keys;
        for (int row = 1; row <= 60; ++row)
            for (char column = 'A'; column <= 'J'; ++column) {
                const QString cell = QString(QChar(column)) + QString::number(row);
                if (CellText(s, cell.toLatin1().constData()).contains(u'#')) keys << cell + u'=' + CellText(s, cell.toLatin1().constData());
            }
        return keys;
    };
    std::unique_ptr<office::Workbook> b;
    const auto scheme = text_part_test::ReadWritten(VedMP::MakeShemaKPT(b, false));
    ASSERT_TRUE(scheme);
    EXPECT_EQ(keysLeft(scheme->sheet(1)), QStringList());
    const auto parcels = text_part_test::ReadWritten(VedMP::MakeSchemaParcels());
    ASSERT_TRUE(parcels);
    EXPECT_EQ(keysLeft(parcels->sheet(1)), QStringList());
    EXPECT_EQ(CellText(parcels->sheet(1), "A3"), RS("Площадь земельного участка: "));
}

// The boundary scheme's catalogue of the first formed parcel at "#COORDINATES_LINES#" (A5).
TEST_F(SideDocuments, TheCoordinateCatalogue) {
    const Pol F = Add(5, RS("ЗУ1"), 0, 0, 30, 40);
    Add(5, RS("ЗУ2"), 100, 0, 10, 10);
    Sort();
    const auto book = text_part_test::ReadWritten(VedMP::MakeSchemaParcels());
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(1);
    const auto name = [&](int i) { return F->objTochki->Item(i)->NameFull(false); };
    EXPECT_EQ(CellText(s, "A5"), RS("Каталог координат"));
    EXPECT_EQ(CellText(s, "A6") + u'|' + CellText(s, "B6") + u'|' + CellText(s, "C6") + u'|' + CellText(s, "D6"),
              RS("№ точки|Длина линии (м)|X|Y"));
    EXPECT_EQ(CellText(s, "A7") + u'|' + CellText(s, "C7") + u'|' + CellText(s, "D7"), name(1) + RS("|0,00|0,00"));
    EXPECT_EQ(CellText(s, "B8"), "30,00");
    EXPECT_EQ(CellText(s, "A9"), name(2));
    EXPECT_EQ(CellText(s, "B14"), "40,00");
    EXPECT_EQ(CellText(s, "A15"), name(1));
    EXPECT_EQ(text_part_test::CellAt(s, "B8")->valueType, "float");
    EXPECT_EQ(CellText(s, "A16"), RS("Кадастровый инженер"));  // the template's row 6
    EXPECT_FALSE(CellText(s, "B16").contains(u'#'));
    EXPECT_EQ(CellText(s, "A3"), RS("Площадь земельного участка: 1200 м²"));  // the first formed parcel's, its unit once
    const auto prop = [&](int row, int column, const char* element, const char* attribute) {
        return book->styleProperty(QStringLiteral("table-cell"), office::effectiveCellStyle(*s, row, column),
                                   QString::fromLatin1(element), QString::fromLatin1(attribute));
    };
    for (int column = 1; column <= 4; ++column) {
        EXPECT_EQ(prop(15, column, "style:paragraph-properties", "fo:text-align"), "center") << column;
        EXPECT_NE(prop(15, column, "style:table-cell-properties", "fo:border-bottom"), "") << column;
        EXPECT_EQ(prop(6, column, "style:text-properties", "fo:font-weight"), "bold") << column;
    }
    EXPECT_NE(prop(7, 1, "style:text-properties", "fo:font-weight"), "bold");
}

// The first contour holds a hole for the document, after an empty merged row, and one switched off.
TEST_F(SideDocuments, AMultiContourParcelsCatalogueHasATitleRowPerContour) {
    const Pol a = Add(7, RS("ЗУ1(1)"), 0, 0, 30, 40);
    const Pol b = Add(7, RS("ЗУ1(2)"), 100, 0, 30, 40);
    const Pol hole = Add(30, RS("д1"), 5, 5, 5, 5);
    Add(30, RS("д2"), 15, 5, 5, 5)->ToDoc = false;
    Sort();
    const auto book = text_part_test::ReadWritten(VedMP::MakeSchemaParcels());
    ASSERT_TRUE(book);
    const office::Sheet* s = book->sheet(1);
    EXPECT_EQ(CellText(s, "A7"), a->OboznT(false, false, false));
    EXPECT_TRUE(CellText(s, "A7").endsWith(RS("(1)")));
    EXPECT_EQ(reports_test::MergedArea(*s, 7, 1), "A7:D7");
    EXPECT_EQ(CellText(s, "A8"), a->objTochki->Item(1)->NameFull(false));
    EXPECT_EQ(CellText(s, "A17"), "");
    EXPECT_EQ(reports_test::MergedArea(*s, 17, 1), "A17:D17");
    EXPECT_EQ(CellText(s, "A18"), hole->objTochki->Item(1)->NameFull(false));
    EXPECT_EQ(CellText(s, "A27"), b->OboznT(false, false, false));
    EXPECT_TRUE(CellText(s, "A27").endsWith(RS("(2)")));
    EXPECT_EQ(CellText(s, "A36"), b->objTochki->Item(1)->NameFull(false));
    EXPECT_EQ(CellText(s, "A37"), RS("Кадастровый инженер"));
}

// The register-error notice: a sheet per specified parcel with old boundary data.
TEST_F(SideDocuments, TheRegisterErrorNotice) {
    // Specified parcels whose old contours (kind 15, the parcel's number) lie 0.1 m off.
    const auto specified = [](const QString& number, double x, bool old) {
        const Pol p = Add(0, number, 1000 + x, 1000, 30, 40);
        p->TochkiIsNew(false);
        if (old) {
            const Pol o = Add(15, number + RS("-old"), 1000.1 + x, 1000, 30, 40);
            o->IsObozn2 = true;
            o->Obozn2 = number;
        }
        return p;
    };
    const Pol first = specified(RS("50:12:0101010:10"), 0, true);
    specified(RS("50:12:0101010:20"), 100, false);
    const Pol third = specified(RS("50:12:0101010:30"), 200, true);
    first->AreaInGKN = 1250;
    Sort();
    const auto book = text_part_test::ReadWritten(VedMP::MakeMessageErrors());
    ASSERT_TRUE(book);
    EXPECT_EQ(text_part_test::SheetNames(*book), QStringList({RS("Уведомление2"), RS("Уведомление1")}));
    const office::Sheet* s1 = book->sheet(RS("Уведомление1"));
    const office::Sheet* s2 = book->sheet(RS("Уведомление2"));
    EXPECT_FALSE(CellText(s1, "A3").contains(u'#'));
    // The table from the placeholder's row 8: existing and specified coordinates, the areas merged.
    const office::Area f = s1->mergedArea(8, 6);
    EXPECT_GE(f.row2, 12);
    EXPECT_EQ(s1->mergedArea(8, 7).row2, f.row2);
    EXPECT_EQ(CellText(s1, f.row2, 1), CellText(s1, "A8"));
    EXPECT_NE(CellText(s1, "A8"), RS("#TABLE_MESSAGE_ERRORS#"));
    EXPECT_EQ(CellText(s1, "B8") + u'|' + CellText(s1, "D8"), RS("1000,10|1000,00"));
    EXPECT_EQ(text_part_test::CellAt(s1, "F8")->valueType, "float");
    EXPECT_EQ(CellText(s1, "F8"), "1250");
    EXPECT_EQ(CellText(s1, "G8"), "1200");
    EXPECT_EQ(CellText(s1, f.row2 + 2, 1), RS("Кадастровый инженер"));
    EXPECT_EQ(CellText(s2, "F8"), "0");
    EXPECT_EQ(CellText(s2, "A8"), third->objTochki->Item(1)->NameFullUch());
}

TEST_F(SideDocuments, ANoticeWithoutOldBoundaryDataIsNotMade) {
    Add(0, RS("50:12:0101010:10"), 0, 0, 30, 40);
    Sort();
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(RS("Нет уточняемых участков со сведениями о прежних границах"));
    EXPECT_EQ(VedMP::MakeMessageErrors(), "");
    EXPECT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(viewer.opened.isEmpty());
    EXPECT_FALSE(QDir(home.file(RS("Reports"))).exists() && !QDir(home.file(RS("Reports"))).isEmpty());
}

}  // namespace side_documents_test
