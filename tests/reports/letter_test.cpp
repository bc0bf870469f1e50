// The cover letter, the disc label and the consent, read back from the documents they write into
// Reports/ from the shipped templates.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/engineers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/client.h"
#include "model/documents/doc_contours.h"
#include "model/records/document.h"
#include "model/buildings/flat.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "polygon_builders.h"
#include "reports/cover_letter.h"
#include "reports/office/office_layer.h"
#include "reports/template_sheets.h"
#include "settings/setting_file.h"
#include "support/mp_project.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"

namespace {

using Pol = std::shared_ptr<tavPolygon>;

struct Letters : ::testing::Test {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    void SetUp() override {
        for (const char* name : {"Templates/Text/Letter", "Label", "Templates/Text/Agreement"}) {
            const QString target = home.file(QString::fromLatin1(name) + QStringLiteral(".fods"));
            QDir().mkpath(QFileInfo(target).absolutePath());
            ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + QStringLiteral("/data/") + QString::fromLatin1(name) +
                                        QStringLiteral(".fods"),
                                    target));
        }
        registry_testing::FillBoundaryPlanParticulars([this](const QString& n) { return home.file(n); });
    }
    Pol Add(qint32 kind, const QString& name, bool neighbours) {
        static int slot = 0;
        auto p = model_test::MakeContour(model_test::Rect(100.0 * ++slot, 0, 10, 10), kind, name);
        if (neighbours) p->SmegnikiClip = QStringLiteral("1\t2\tИванов. 50:01:0010203:7");
        Servis::project().collPolygons.Add(p, name);
        return p;
    }
    static void Sort() { Servis::PolygonsSort(true); }
    // A technical plan of premises (kind of works codeTP) with one premises of the number.
    static void Premises(quint8 codeTP, const QString& number) {
        auto& p = Servis::project();
        p.bytProjectType = 1;
        p.bytTipTP = 4;
        p.bytCodeTypeTP = codeTP;
        tavFlat flat;
        flat.strKNflat = number;
        p.strFlatsProject = flat.Save();
    }
    // The texts of A1:J50 of a sheet, joined by "|".
    static QString SheetText(office::Sheet* sheet) {
        QStringList t;
        for (int c = 1; c <= 10; ++c)
            for (int r = 1; r <= 50; ++r) {
                const QString v = Servis::GetCellValue(sheet, r, c).toString();
                if (!v.isEmpty()) t << v;
            }
        return t.join(u'|');
    }
};

TEST_F(Letters, TheFourListsOfTheLetter) {
    tavDocument plan;
    plan.strName = QStringLiteral("Схема");
    plan.strNumber = QStringLiteral("12");
    plan.strListov = QStringLiteral("5");
    plan.Date1 = QDate();
    tavDocument act;
    act.strName = QStringLiteral("Акт");
    act.strNumber = QString();
    act.strListov = QStringLiteral("0");
    act.Date1 = QDate(2024, 2, 3);
    tavDocument outside = act;
    outside.strName = QStringLiteral("Справка");
    outside.blnToIsh = false;
    Servis::DocumentList list;
    for (const auto* d : {&plan, &act, &outside}) list.Add(std::make_shared<tavDocument>(*d));
    const Soprovod::LetterTexts t = Soprovod::BuildLetterTexts(list);
    EXPECT_EQ(t.documents, "1. Схема\n2. Акт");
    EXPECT_EQ(t.documentsNumberDate, "1. Схема, №12\n2. Акт, № от 03.02.2024");
    EXPECT_EQ(t.appendix, "1. Схема, на 5л.");
    EXPECT_EQ(t.appendixNumberDate, "1. Схема, №12, на 5л.");
}

TEST_F(Letters, OneLetterPerFormedContourWithNeighbours) {
    Servis::project().bytVidRabot = 0;
    const Pol a = Add(5, QStringLiteral(":ЗУ1"), true);
    Add(5, QStringLiteral(":ЗУ2"), false);
    const Pol b = Add(5, QStringLiteral(":ЗУ3"), true);
    const Pol c = Add(5, QStringLiteral(":ЗУ4"), true);
    Sort();
    const QString path = Soprovod::MakeLetter(QStringLiteral("Отдел"));
    ASSERT_FALSE(path.isEmpty());
    const auto book = office::readWorkbook(path);
    ASSERT_EQ(book->sheetCount(), 3);
    EXPECT_EQ(book->sheet(1)->name(), "Письмо");
    EXPECT_EQ(book->sheet(2)->name(), "Письмо (2)");
    EXPECT_EQ(book->sheet(3)->name(), "Письмо (3)");
    int i = 1;
    for (const Pol& p : {a, b, c}) {
        const QString text = SheetText(book->sheet(i++));
        EXPECT_TRUE(text.contains(QStringLiteral("Обозначение земельного участка: ") + p->OboznT(true) + u'.'))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Кадастровый номер: -."))) << text.toStdString();
        EXPECT_FALSE(text.contains(u'#')) << text.toStdString();
    }
    // An empty list of documents: a dash for each of the four lists.
    EXPECT_TRUE(SheetText(book->sheet(1)).contains(QStringLiteral("|-|"))) << "documents";
}

TEST_F(Letters, FormedContoursWithoutNeighboursStillGetTheirLetterFilled) {
    Servis::project().bytVidRabot = 0;
    Add(5, QStringLiteral(":ЗУ1"), false);
    Sort();
    const auto book = office::readWorkbook(Soprovod::MakeLetter(QStringLiteral("Отдел")));
    ASSERT_EQ(book->sheetCount(), 1);
    const QString text = SheetText(book->sheet(1));
    EXPECT_FALSE(text.contains(u'#')) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Руководителю\nОтдел"))) << text.toStdString();
}

TEST_F(Letters, RefinementOfOneParcelAndTheOfficeOnOneLine) {
    Servis::project().bytVidRabot = 7;
    Add(0, QStringLiteral("50:01:0010203:15"), true);
    Sort();
    tavDocument d;
    d.strName = QStringLiteral("Извещение");
    d.strListov = QStringLiteral("2");
    Servis::project().strDocumentsSoprovod = d.Save();
    const auto book = office::readWorkbook(Soprovod::MakeLetter(QStringLiteral("Отдел\nкадастрового учета")));
    ASSERT_EQ(book->sheetCount(), 1);
    const QString text = SheetText(book->sheet(1));
    EXPECT_TRUE(text.contains(QStringLiteral("Кадастровый номер: 50:01:0010203:15. Обозначение земельного участка: -.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Руководителю\nОтдел\nкадастрового учета"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1. Извещение, на 2л."))) << text.toStdString();
    EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("Soprovod"), QStringLiteral("OKU")), "Отдел кадастрового учета");
    EXPECT_EQ(Soprovod::StoredOffice(), "Отдел кадастрового учета");
}

TEST_F(Letters, ATemplateWithoutItsKeysIsNamedAndNothingIsWritten) {
    const QString letter = home.file(QStringLiteral("Templates/Text/Letter.fods"));
    QFile f(letter);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    bytes.replace("#OKU#", "OKU");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("нет #OKU#"));
    EXPECT_EQ(Soprovod::MakeLetter(QStringLiteral("Отдел")), QString());
    EXPECT_TRUE(ui->shown().value(0).text.contains(letter)) << ui->shown().value(0).text.toStdString();
    EXPECT_FALSE(QDir(home.file(QStringLiteral("Reports"))).exists() &&
                 !QDir(home.file(QStringLiteral("Reports"))).isEmpty());
}

TEST_F(Letters, AListThatDoesNotReadMakesNoLetter) {
    tavDocument d;
    d.strName = QStringLiteral("Акт");
    Servis::project().strDocumentsSoprovod = d.Save() + QChar(13) + QStringLiteral("не документ");
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("строка 2"));
    EXPECT_EQ(Soprovod::MakeLetter(QStringLiteral("Отдел")), QString());
    EXPECT_TRUE(QDir(home.file(QStringLiteral("Reports"))).entryList(QDir::Files).isEmpty());
}

TEST_F(Letters, TheLabelNamesTheObjectOfTheDocument) {
    Premises(0, QStringLiteral("50:01:0010203:400"));
    auto& p = Servis::project();
    QString number = QStringLiteral("x");
    Pol contour;
    TemplateSheets::LabelSubject(number, contour);
    EXPECT_EQ(number, "") << "a registration hands no number";
    p.bytCodeTypeTP = 1;
    TemplateSheets::LabelSubject(number, contour);
    EXPECT_EQ(number, "50:01:0010203:400");
    const auto book = office::readWorkbook(TemplateSheets::MakeLabel());
    EXPECT_TRUE(SheetText(book->sheet(1)).contains(QStringLiteral("Кадастровый номер: 50:01:0010203:400")));
}

TEST_F(Letters, TheLabelFillsOnlyItsRectangle) {
    auto book = office::newWorkbook();
    office::Sheet* s = book->sheet(1);
    for (auto [r, c] : {std::pair{1, 1}, std::pair{50, 10}, std::pair{1, 11}, std::pair{51, 1}})
        Servis::SetCellValue(s, r, c, QStringLiteral("#KN_ALL#"));
    Servis::SetCellValue(s, 2, 1, QStringLiteral("Без ключей"));
    QString reason;
    QFile::remove(home.file(QStringLiteral("Label.fods")));
    ASSERT_TRUE(office::saveOds(*book, home.file(QStringLiteral("Label.ods")), reason)) << reason.toStdString();
    // Changes of premises: the label is numbered by the premises.
    Premises(1, QStringLiteral("50:01:0010203:15"));
    const auto label = office::readWorkbook(TemplateSheets::MakeLabel());
    office::Sheet* l = label->sheet(1);
    const auto text = [l](int r, int c) { return Servis::GetCellValue(l, r, c).toString(); };
    EXPECT_EQ(text(1, 1), "50:01:0010203:15");
    EXPECT_EQ(text(50, 10), "50:01:0010203:15");
    EXPECT_EQ(text(1, 11), "#KN_ALL#");
    EXPECT_EQ(text(51, 1), "#KN_ALL#");
    EXPECT_EQ(text(2, 1), "Без ключей");
}

// The lines the letter and the consent compose from what is filled: the engineer's telephone and
// e-mail in the letter, the engineer's organisation and address and the customer's address in the
// consent; no stray separator is left on either page, and an empty field elsewhere leaves its line.
TEST_F(Letters, TheComposedLinesLeaveNoStraySeparator) {
    Servis::project().bytVidRabot = 0;
    Add(5, QStringLiteral(":ЗУ1"), true);
    Sort();
    const struct {
        const char* tel;
        const char* email;
        const char* organisation;
        const char* address;
        const char* letter;   // what the letter's first cell holds after the engineer's address
        const char* consent;  // what the consent holds after the engineer's name
    } cases[] = {
        {"+7 495", "a@b.ru", "ООО «Межа»", "Москва", "Москва\nтел. +7 495, a@b.ru", "Иванович (ООО «Межа», Москва) на обработку"},
        {"", "a@b.ru", "", "Москва", "Москва\na@b.ru", "Иванович (Москва) на обработку"},
        {"+7 495", "", "ООО «Межа»", "", "\nтел. +7 495", "Иванович (ООО «Межа») на обработку"},
        {"", "", "", "", "Иванович\n\n", "Иванович на обработку"},
    };
    for (const auto& c : cases) {
        QStringList card = Servis::engineers().Row(0);
        card[5] = QString::fromUtf8(c.tel);
        card[7] = QString::fromUtf8(c.email);
        card[3] = QString::fromUtf8(c.organisation);
        card[6] = QString::fromUtf8(c.address);
        card[8] = QStringLiteral("Иванов Иван Иванович");
        Servis::engineers().SetRow(0, card);
        const auto letter = office::readWorkbook(Soprovod::MakeLetter(QStringLiteral("Отдел")));
        const QString head = Servis::GetCellValue(letter->sheet(1), 1, 1).toString();
        EXPECT_TRUE(head.endsWith(QString::fromUtf8(c.letter))) << c.letter << " | " << head.toStdString();
        const auto consent = office::readWorkbook(TemplateSheets::MakeAgreement(Servis::GetClientsColl(false), 1));
        for (const QString& text : {SheetText(letter->sheet(1)), SheetText(consent->sheet(1))}) {
            for (const char* stray : {" ,", ", ,", "(,", ", )", "()", ": ,", "тел. ,", "адрес: \n", "адрес: ,"})
                EXPECT_FALSE(text.contains(QString::fromUtf8(stray))) << c.letter << " «" << stray << "»\n" << text.toStdString();
        }
        const QString agreement = SheetText(consent->sheet(1));
        EXPECT_TRUE(agreement.contains(QString::fromUtf8(c.consent))) << c.consent << "\n" << agreement.toStdString();
        EXPECT_FALSE(agreement.contains(QStringLiteral("адрес:"))) << "the customer has no address";
    }
}

TEST_F(Letters, TheConsentOfTheChosenCustomerFromTheWorkingCopy) {
    const QString stored = Servis::project().strClients;
    Servis::ClientList copy = Servis::GetClientsColl(false);
    auto second = std::make_shared<tavClient>();
    second->Surname = QStringLiteral("Сидорова");
    second->First = QStringLiteral("Анна");
    second->Telephone = QStringLiteral("+7 900");
    copy.Add(second);
    const auto book = office::readWorkbook(TemplateSheets::MakeAgreement(copy, 2));
    const QString text = SheetText(book->sheet(1));
    EXPECT_TRUE(text.contains(QStringLiteral("Я, Сидорова Анна"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Петров"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("- фамилия, имя;\n-  контактный телефон"))) << text.toStdString();
    EXPECT_FALSE(text.contains(u'#')) << text.toStdString();
    EXPECT_EQ(Servis::project().strClients, stored);
}

}  // namespace
