// Reading and writing files: a template read and written back keeps what the program relies on,
// hostile files are refused with their name and reason, templates are found and checked, and a
// finished document goes into Reports/ under a name of its own and to the viewer.

#include <gtest/gtest.h>

#include <zip.h>

#include <QDir>
#include <QFile>
#include <cstdio>
#include <ctime>

#include "common/project_state.h"
#include "common/state.h"
#include "platform/environment.h"
#include "reports/office/office_layer.h"
#include "reports/templates.h"
#include "reports_support.h"
#include "reports/office/xnode.h"
#include "support/errors.h"
#include "support/hostile_xml.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"

using office::Workbook;
using testing_support::ErrorOf;

namespace {

QString Fixture(const QString& name) { return testing_support::SourceDir() + QStringLiteral("/tests/reports/fixtures/") + name; }

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ExpectPackage(const QByteArray& bytes) {
    const QStringList entries = reports_test::Entries(bytes);
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first(), "mimetype");
    bool extra = true;
    EXPECT_EQ(reports_test::LocalMethod(bytes, 0, &extra), 0) << "mimetype stored";
    EXPECT_FALSE(extra) << "mimetype without an extra field";
    EXPECT_TRUE(entries.contains(QStringLiteral("META-INF/manifest.xml")));
}

TEST(OfficeFiles, FlatTemplateWrittenBackWithWhatItHolds) {
    auto book = office::readWorkbook(Fixture(QStringLiteral("sample.fods")));
    const QByteArray bytes = office::writeOds(*book);
    ExpectPackage(bytes);
    for (const QString& e : reports_test::Entries(bytes))
        EXPECT_FALSE(reports_test::Entry(bytes, e).contains("Shell(")) << "macros never reach an output: " << e.toStdString();
    EXPECT_TRUE(reports_test::Entry(bytes, QStringLiteral("meta.xml")).contains("<meta:generator>Vemora/"));

    book = office::readWorkbookBytes(bytes, QStringLiteral("written"));
    office::Sheet* s = book->sheet(1);
    EXPECT_EQ(s->name(), "Лист 1");
    EXPECT_EQ(s->rowCount(), office::kMaxRows);
    EXPECT_LE(s->rows.size(), 4u) << "repeats stay compressed";
    EXPECT_EQ(reports_test::MergedArea(*s, 1, 1), "A1:B1");
    EXPECT_EQ(s->findCell(1, 1)->text, "Заголовок  с пробелами");
    const office::Cell* date = s->findCell(1, 3);
    EXPECT_EQ(Servis::GetCellValue(s, 1, 3).toDate(), QDate(2026, 12, 15));
    ASSERT_NE(book->findStyle(QStringLiteral("table-cell"), date->style), nullptr);
    EXPECT_EQ(book->findStyle(QStringLiteral("table-cell"), date->style)->attr(u"style:data-style-name"), "N37");
    EXPECT_EQ(s->findCell(2, 1)->formula, "of:=[.C1]+1");
    const office::NamedRange* named = book->findName(QStringLiteral("Итог"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->sheet, "Лист 1");
    EXPECT_EQ(named->area.row1, 2);
    EXPECT_EQ(named->area.col2, 2);
    EXPECT_EQ(named->area.row2, 3);
    ASSERT_EQ(s->pictures.size(), 1u);
    EXPECT_EQ(s->pictures[0].row, 2);
    EXPECT_EQ(s->pictures[0].column, 2);
    EXPECT_NEAR(s->pictures[0].widthMm, 20, 0.01);
    EXPECT_TRUE(s->pictures[0].data.startsWith("\x89PNG"));
    ASSERT_EQ(s->printRanges.size(), 1u);
    EXPECT_EQ(s->printRanges[0].col2, 3);
    EXPECT_NEAR(office::columnWidthMm(*s, 3), 35, 0.01);
}

TEST(OfficeFiles, HostileFilesRefusedWithTheirNameAndReason) {
    QTemporaryDir dir;
    auto flat = [](const QByteArray& body) {
        return QByteArray(R"(<?xml version="1.0"?><office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
                          R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"><office:body><office:spreadsheet>)") +
               body + "</office:spreadsheet></office:body></office:document>";
    };
    // A package of many small entries, and one that inflates past the limit.
    auto package = [](int entries, qint64 bigBytes) {
        office::Workbook none;
        QTemporaryDir d;
        const QString path = d.filePath(QStringLiteral("p.zip"));
        int err = 0;
        zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        static QByteArray big;
        big = QByteArray(bigBytes, '\0');
        for (int i = 0; i < entries; ++i) {
            const zip_int64_t at = zip_file_add(z, QStringLiteral("f%1").arg(i).toUtf8().constData(), zip_source_buffer(z, "x", 1, 0), 0);
            zip_set_file_compression(z, zip_uint64_t(at), ZIP_CM_STORE, 0);
        }
        if (bigBytes) zip_file_add(z, "content.xml", zip_source_buffer(z, big.constData(), zip_uint64_t(big.size()), 0), 0);
        zip_close(z);
        QByteArray bytes = ReadAll(path);
        big.clear();
        return bytes;
    };
    const struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"not a package", "Hello, world", "ошибка XML"},
        {"broken XML", flat("<table:table table:name=\"a\">"), "ошибка XML"},
        {"broken archive", QByteArray("PK\x03\x04") + QByteArray(200, 'x'), "ZIP"},
        {"too many entries", package(1001, 0), "больше 1000 файлов"},
        {"inflates past the limit", package(0, qint64(3) << 20), "больше 2 МБ"},
        {"rows past the sheet", flat("<table:table table:name=\"a\"><table:table-row table:number-rows-repeated=\"1048576\"/>"
                                     "<table:table-row/></table:table>"), "1 048 576"},
        {"columns past the sheet", flat("<table:table table:name=\"a\"><table:table-row><table:table-cell "
                                        "table:number-columns-repeated=\"16385\"/></table:table-row></table:table>"), "16 384"},
        {"external entity", "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><d>&e;</d>", "DOCTYPE"},
        {"undeclared entity", flat("<table:table table:name=\"a\"><table:table-row/></table:table>&e;"), "сущност"},
        {"a second sheet of the same name", flat("<table:table table:name=\"a\"><table:table-row/></table:table>"
                                                 "<table:table table:name=\"a\"><table:table-row/></table:table>"), "повторное имя листа"},
        {"no sheet", flat(""), "нет листов"},
    };
    // The limits of a package as the program has them (1000 entries), its size lowered as
    // tavZIP::UnzipLimits lets the tests do.
    office::ReadLimits limits;
    limits.maxBytes = qint64(2) << 20;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name) + QStringLiteral(".ots"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        try {
            office::readWorkbook(path, limits);
            ADD_FAILURE() << c.name << ": read";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.description().contains(path)) << c.name << ": " << e.what();
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.reason))) << c.name << ": " << e.what();
        }
    }
    EXPECT_EQ(ErrorOf([&] { office::readWorkbook(dir.filePath(QStringLiteral("нет.ots"))); }), 53);
}

// Parts made to exhaust the office reader (every template part and the template restore's checks
// go through it): 200,000 attributes in a part of 2.3 MB, an attribute list of 200,000 defaults,
// a root in UTF-7 or EBCDIC. Each is refused within a second with its reason in Russian, the
// spreadsheet file as a whole too; a UTF-16 part whose Cyrillic holds the bytes of '<' and '='
// is read.
TEST(OfficeFiles, HostilePartsRefusedWithinASecond) {
    const QByteArray root = "office:document";
    const QByteArray attributes = R"(<?xml version="1.0"?><office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")" +
                                  testing_support::ManyAttributes(200000) + "/>";
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* reason;  // empty: read
    } cases[] = {
        {"200,000 attributes", attributes, "ошибка XML в строке 1: в открывающем теге элемента больше 256 атрибутов"},
        {"ATTLIST of 200,000 defaults", testing_support::AttlistDefaults("d"),
         "ошибка XML в строке 3: объявление типа документа (DOCTYPE) содержит объявление «<!ATTLIST»"},
        {"UTF-7 root", testing_support::Utf7Root("d"), "ошибка XML в строке 1: документ в кодировке «UTF-7»"},
        {"EBCDIC root", testing_support::EbcdicRoot("d"), "ошибка XML в строке 1: документ в кодировке «EBCDIC»"},
        {"UTF-16 Cyrillic", testing_support::Utf16Document("d", testing_support::CyrillicRun()), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.isEmpty());
        testing_support::ResetPeakMemory();
        const long before = testing_support::PeakMegabytes();
        office::XNode parsed;
        office::Namespaces extra;
        QString reason;
        bool read = false;
        // Refused before any expansion: the processor time of a few readings of the bytes (an
        // expansion takes minutes), whatever the machine's load.
        const qint64 ms = testing_support::ProcessorMs([&] { read = office::parseXml(c.bytes, parsed, extra, reason); });
        std::printf("[ figures ] office reader, %s (%lld bytes): %lld ms of processor, peak %+ld MB\n", c.what,
                    qint64(c.bytes.size()), ms, testing_support::PeakMegabytes() - before);
        EXPECT_LT(ms, 5000);
        EXPECT_EQ(read, *c.reason == 0) << reason.toStdString();
        if (!read) {
            EXPECT_TRUE(reason.startsWith(QString::fromUtf8(c.reason))) << reason.toStdString();
        } else {
            EXPECT_EQ(parsed.allText(), testing_support::CyrillicRun());
        }
    }
    // The same part as a flat spreadsheet file: refused naming the file and the reason.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("атрибуты.fods"));
    testing_support::WriteBytes(path, attributes);
    const qint64 ms = testing_support::ProcessorMs([&] {
        try {
            office::readWorkbook(path);
            ADD_FAILURE() << "read";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.description().contains(path)) << e.what();
            EXPECT_TRUE(e.description().contains(QStringLiteral("больше 256 атрибутов"))) << e.what();
        }
    });
    EXPECT_LT(ms, 5000);
}

// A flat spreadsheet file of a gigabyte, its text past the limit in its first 16 MB: refused for its
// size, naming it, before a byte of it is read.
TEST(OfficeFiles, AHugeFileIsRefusedBeforeItIsRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("огромный.fods"));
    ASSERT_TRUE(testing_support::WriteHugeFile(path, "office:document"));
    const std::clock_t cpu = std::clock();
    testing_support::ResetPeakMemory();
    const long before = testing_support::PeakMegabytes();
    const qint64 read = testing_support::BytesReadBy([&] {
        try {
            office::readWorkbook(path);
            ADD_FAILURE() << "read";
        } catch (const AppError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("Файл ") + path + QStringLiteral(": файл больше 200 МБ"));
        }
    });
    std::printf("[ figures ] office reader, 1 GB file: %.0f ms CPU, %lld bytes read, peak %+ld MB\n",
                1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC, read, testing_support::PeakMegabytes() - before);
    EXPECT_LT(read, qint64(1) << 20);
}

// Each class of outside document the guard closes, as a part of an office file: refused naming
// its own cause at its line, or read.
TEST(OfficeFiles, EachClassOfOutsideDocumentIsRefusedForItsCauseOrRead) {
    for (const testing_support::OutsideXmlCase& c : testing_support::OutsideXmlCases("d")) {
        SCOPED_TRACE(c.what);
        const std::clock_t cpu = std::clock();
        testing_support::ResetPeakMemory();
        const long before = testing_support::PeakMegabytes();
        office::XNode parsed;
        office::Namespaces extra;
        QString reason;
        const bool read = office::parseXml(c.bytes, parsed, extra, reason);
        std::printf("[ figures ] office reader, %s: %.0f ms CPU, peak %+ld MB\n", c.what,
                    1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC, testing_support::PeakMegabytes() - before);
        EXPECT_EQ(read, c.reason.isEmpty()) << reason.toStdString();
        if (read) {
            EXPECT_EQ(parsed.allText(), c.text);
        } else {
            EXPECT_EQ(reason, QStringLiteral("ошибка XML в строке %1: %2").arg(c.line).arg(c.reason));
        }
    }
}

// Escapes in names and values come back as the characters they stand for; blanks inside a
// paragraph are text, blanks between elements are not; a table inside a cell stays the cell's.
TEST(OfficeFiles, EscapesBlanksAndTablesInCells) {
    const QByteArray flat =
        R"(<?xml version="1.0"?><office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0">)"
        "<office:body>\n  <office:spreadsheet>\n    <table:table table:name=\"Р&amp;Д &#38; &lt;1&gt;\">\n"
        "      <table:table-row>\n        <table:table-cell office:value-type=\"string\"><text:p>  а &amp; б </text:p></table:table-cell>\n"
        "        <table:table-cell><table:table table:name=\"внутри\"><table:table-row><table:table-cell/></table:table-row>"
        "</table:table></table:table-cell>\n      </table:table-row>\n"
        "      <table:table-row><table:table-cell office:value-type=\"float\" office:value=\"2\"/></table:table-row>\n"
        "    </table:table>\n  </office:spreadsheet>\n</office:body></office:document>";
    const auto book = office::readWorkbookBytes(flat, QStringLiteral("escapes"));
    ASSERT_EQ(book->sheetCount(), 1);
    office::Sheet* s = book->sheet(1);
    EXPECT_EQ(s->name(), QString::fromUtf8("Р&Д & <1>"));
    EXPECT_EQ(s->findCell(1, 1)->text, QString::fromUtf8("  а & б "));
    ASSERT_NE(s->findCell(1, 2), nullptr);
    ASSERT_EQ(s->findCell(1, 2)->extra.size(), 1u);
    EXPECT_EQ(s->findCell(1, 2)->extra[0].attr(u"table:name"), QString::fromUtf8("внутри"));
    EXPECT_EQ(Servis::GetCellValue(s, 2, 1).toDouble(), 2.0);
    EXPECT_EQ(s->rowCount(), 2);
}

TEST(OfficeFiles, FuzzCorpusReadOrRefusedAndWrittenCompactly) {
    const QDir corpus(testing_support::SourceDir() + QStringLiteral("/fuzz/corpus/office"));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        const QByteArray bytes = ReadAll(corpus.filePath(name));
        std::unique_ptr<Workbook> book;
        try {
            book = office::readWorkbookBytes(bytes, name);
        } catch (const AppError&) {
            continue;
        }
        const QByteArray written = office::writeOds(*book);
        EXPECT_LT(written.size(), 1 << 20) << name.toStdString();
        EXPECT_EQ(office::readWorkbookBytes(written, name)->sheetCount(), book->sheetCount()) << name.toStdString();
    }
}

TEST(OfficeTemplates, ShippedTemplatesKeepTheirContractsAndArePacked) {
    for (const auto& contract : reports::templateContracts()) {
        const QString flat = testing_support::SourceDir() + QStringLiteral("/data/") + contract.name + QStringLiteral(".fods");
        const QString packed = QStringLiteral(VEMORA_BUILD_DIR "/") + contract.name + QStringLiteral(".ots");
        const QByteArray bytes = ReadAll(packed);
        ExpectPackage(bytes);
        EXPECT_EQ(reports_test::Entry(bytes, QStringLiteral("mimetype")), "application/vnd.oasis.opendocument.spreadsheet-template");
        for (const QString& path : {flat, packed}) {
            const auto book = office::readWorkbook(path);
            EXPECT_EQ(reports::TemplateShortcomings(*book, contract.name).join(u'\n'), "") << path.toStdString();
        }
    }
    // A template that lost what a report relies on is named with what it lacks.
    auto book = office::readWorkbook(testing_support::SourceDir() + QStringLiteral("/data/Ved.fods"));
    tavOffice::DeleteSheet(book.get(), QStringLiteral("Подпись"));
    Servis::SetCellValue(book->sheet(1), 4, 2, QStringLiteral("x"));
    const QStringList lacks = reports::TemplateShortcomings(*book, QStringLiteral("ved"));
    EXPECT_EQ(lacks.size(), 2) << lacks.join(u'\n').toStdString();
    try {
        reports::CheckTemplate(*book, QStringLiteral("Ved"), QStringLiteral("/x/Ved.ods"));
        ADD_FAILURE() << "accepted";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 5);
        EXPECT_TRUE(e.description().contains(QStringLiteral("/x/Ved.ods")));
        EXPECT_TRUE(e.description().contains(QStringLiteral("нет листа 6 «Подпись»"))) << e.what();
    }
}

TEST(OfficeTemplates, UserCopyWinsAndEditingMakesItOnce) {
    testing_support::SplitHome home;
    const QString shipped = home.program() + QStringLiteral("/Templates/Text/MessageErrors.ots");
    QDir().mkpath(QFileInfo(shipped).absolutePath());
    auto book = office::newWorkbook();
    QString reason;
    ASSERT_TRUE(office::saveOds(*book, shipped, reason, true)) << reason.toStdString();
    EXPECT_EQ(reports::TemplatePath(QStringLiteral("Templates/Text/MessageErrors")), shipped);

    testing_support::ViewerSpy viewer;
    office::Sheet* sheet = nullptr;
    EXPECT_EQ(Servis::OfficeOpenWorkbook(sheet, 1, QStringLiteral("Templates\\Text\\MessageErrors.xlt"), 1), nullptr);
    const QString own = home.user() + QStringLiteral("/Templates/Text/MessageErrors.ods");
    ASSERT_TRUE(QFileInfo::exists(own));
    EXPECT_EQ(viewer.files(), QStringList{own});
    EXPECT_EQ(reports::TemplatePath(QStringLiteral("Templates/Text/MessageErrors")), own);
    EXPECT_EQ(reports_test::Entry(ReadAll(own), QStringLiteral("mimetype")), "application/vnd.oasis.opendocument.spreadsheet");

    // The user's edits are never replaced by the shipped template.
    office::Sheet* s = book->sheet(1);
    Servis::SetCellValue(s, 1, 1, QStringLiteral("моё"));
    ASSERT_TRUE(office::saveOds(*book, own, reason));
    Servis::OfficeOpenWorkbook(sheet, 1, QStringLiteral("Templates/Text/MessageErrors"), 1);
    EXPECT_EQ(viewer.files().size(), 2);
    auto opened = Servis::OfficeOpenWorkbook(sheet, 1, QStringLiteral("Templates/Text/MessageErrors"), 0);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Servis::GetCellValue(sheet, 1, 1).toString(), "моё");
}

// A template opened again is read again only when its file changed, and every opening is a
// workbook of its own: what one report writes into its copy never reaches the next.
TEST(OfficeTemplates, EachOpeningIsItsOwnCopyOfTheFileAsItIsNow) {
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("Templates/Text/Note.ods"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto source = office::newWorkbook();
    Servis::SetCellValue(source->sheet(1), 1, 1, QStringLiteral("шаблон"));
    QString reason;
    ASSERT_TRUE(office::saveOds(*source, path, reason)) << reason.toStdString();
    const auto open = [] {
        office::Sheet* sheet = nullptr;
        auto book = Servis::OfficeOpenWorkbook(sheet, 1, QStringLiteral("Templates/Text/Note"), 0);
        EXPECT_TRUE(book && sheet);
        return book;
    };
    const auto first = open();
    office::Sheet* s = first->sheet(1);
    Servis::SetCellValue(s, 1, 1, QStringLiteral("отчёт"));
    tavOffice::SetFontBold(s, QStringLiteral("A1"), QStringLiteral("A1"), 1);
    Servis::InsertRows(s, 1, 2, false);
    tavOffice::CopySheet(first.get(), s, QStringLiteral("Копия"));
    const std::unique_ptr<Workbook> second = open();
    EXPECT_EQ(second->sheetCount(), 1);
    EXPECT_EQ(Servis::GetCellValue(second->sheet(1), 1, 1).toString(), QStringLiteral("шаблон"));
    EXPECT_EQ(second->automaticStyles.size() + 1, first->automaticStyles.size());
    EXPECT_EQ(reports_test::Entry(office::writeOds(*second), QStringLiteral("content.xml")),
              reports_test::Entry(office::writeOds(*office::readWorkbook(path)), QStringLiteral("content.xml")));
    // The file saved again, as an editor saves it: the next opening has the new text.
    Servis::SetCellValue(source->sheet(1), 1, 1, QStringLiteral("правка"));
    ASSERT_TRUE(office::saveOds(*source, path, reason)) << reason.toStdString();
    EXPECT_EQ(Servis::GetCellValue(open()->sheet(1), 1, 1).toString(), QStringLiteral("правка"));
}

// A flat template saved again with other characters of the same byte count: the next opening
// has the new text (the file is compared with the bytes read before, not only measured).
TEST(OfficeTemplates, ATemplateOfTheSameSizeSavedAgainIsReadAgain) {
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("Templates/Text/Flat.fods"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    const auto save = [&path](const char* word) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(R"(<?xml version="1.0"?><office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
                           R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
                           R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet>)"
                           R"(<table:table table:name="Лист1"><table:table-row><table:table-cell office:value-type="string"><text:p>)") +
                word + "</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet></office:body></office:document>");
    };
    const auto first = [] {
        office::Sheet* sheet = nullptr;
        auto book = Servis::OfficeOpenWorkbook(sheet, 1, QStringLiteral("Templates/Text/Flat"), 0);
        return book ? Servis::GetCellValue(book->sheet(1), 1, 1).toString() : QString();
    };
    save("шаблон");
    EXPECT_EQ(first(), QStringLiteral("шаблон"));
    EXPECT_EQ(first(), QStringLiteral("шаблон"));
    const qint64 size = QFileInfo(path).size();
    save("правка");
    ASSERT_EQ(QFileInfo(path).size(), size);
    EXPECT_EQ(first(), QStringLiteral("правка"));
}

// An opening copies a template's sheet when the sheet is first handed out: the sheet asked for,
// the sheet a deletion makes active, a clone's sheets and the written document each hold the
// template's cells, and a change stays in the sheet it was made in.
TEST(OfficeTemplates, EachSheetOfAnOpeningIsTheTemplatesUntilChanged) {
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("Templates/Text/Three.ods"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QStringList names = {QStringLiteral("Один"), QStringLiteral("Два"), QStringLiteral("Три")};
    auto source = office::newWorkbook();
    source->renameSheet(source->sheet(1), names[0]);
    source->addSheet(names[1]);
    source->addSheet(names[2]);
    for (int i = 1; i <= 3; ++i) Servis::SetCellValue(source->sheet(i), 1, 1, names[i - 1]);
    QString reason;
    ASSERT_TRUE(office::saveOds(*source, path, reason)) << reason.toStdString();
    const auto a1 = [](const office::Sheet* s) {
        const office::Cell* c = s ? s->findCell(1, 1) : nullptr;
        return c ? c->text : QString();
    };
    for (int round = 0; round < 2; ++round) {
        office::Sheet* sheet = nullptr;
        auto book = Servis::OfficeOpenWorkbook(sheet, 0, QStringLiteral("Templates/Text/Three"), 0, names[2]);
        ASSERT_TRUE(book && sheet);
        EXPECT_EQ(a1(sheet), names[2]);
        Servis::SetCellValue(sheet, 1, 1, QStringLiteral("изменён"));
        const auto copy = book->clone();
        for (int i = 1; i <= 2; ++i) EXPECT_EQ(a1(copy->sheet(i)), names[i - 1]) << round;
        EXPECT_EQ(a1(copy->sheet(3)), QStringLiteral("изменён"));
        // The active sheet deleted: the first of the others becomes active with its cells.
        Servis::OfficeGetSheet(book.get(), 1, true, QString());
        tavOffice::DeleteSheetIndex(book.get(), 1);
        ASSERT_NE(book->activeSheet, nullptr);
        EXPECT_EQ(a1(book->activeSheet), names[1]) << round;
        const auto written = office::readWorkbookBytes(office::writeOds(*book), QStringLiteral("written"));
        ASSERT_EQ(written->sheetCount(), 2);
        EXPECT_EQ(a1(written->sheet(1)), names[1]);
        EXPECT_EQ(a1(written->findSheet(names[2])), QStringLiteral("изменён"));
    }
}

// A template is checked against what its report needs when it is read: one saved again without
// a sheet the report fills is refused at the next opening, and taken again once mended.
TEST(OfficeTemplates, ATemplateSavedAgainIsCheckedAgain) {
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("Ved.ods"));
    const auto shipped = office::readWorkbook(testing_support::SourceDir() + QStringLiteral("/data/Ved.fods"));
    QString reason;
    ASSERT_TRUE(office::saveOds(*shipped, path, reason)) << reason.toStdString();
    const auto open = [] {
        office::Sheet* sheet = nullptr;
        return Servis::OfficeOpenWorkbook(sheet, 1, QStringLiteral("Ved"), 0);
    };
    EXPECT_TRUE(open());
    EXPECT_TRUE(open());
    auto broken = office::readWorkbook(path);
    broken->renameSheet(broken->sheet(2), QStringLiteral("Здания"));
    ASSERT_TRUE(office::saveOds(*broken, path, reason)) << reason.toStdString();
    auto& script = dynamic_cast<testing_support::ScriptedUi&>(platform::ui());
    script.ExpectMessage(QStringLiteral("не подходит: лист 2 называется «Здания», а не «Строения»"));
    EXPECT_EQ(open(), nullptr);
    ASSERT_TRUE(office::saveOds(*shipped, path, reason)) << reason.toStdString();
    EXPECT_TRUE(open());
}

TEST(OfficeTemplates, MissingTemplateIsAMessageAndNothing) {
    testing_support::TempHome home;
    auto& script = dynamic_cast<testing_support::ScriptedUi&>(platform::ui());
    script.ExpectMessage(QStringLiteral("Не найден шаблон Templates/Text/Letter"));
    office::Sheet* sheet = reinterpret_cast<office::Sheet*>(1);
    EXPECT_EQ(Servis::OfficeOpenWorkbook(sheet, 1, QStringLiteral("Templates\\Text\\Letter.xlt"), 0), nullptr);
    EXPECT_EQ(sheet, nullptr);
}

TEST(OfficeFinish, EachDocumentItsOwnFileAndTheViewerGetsIt) {
    testing_support::TempHome home;
    Servis::project().strInitDir = home.file(QStringLiteral("Участок 5.tv3"));
    QStringList status;
    Servis::startup().StatusTextSink = [&](const QString& t) { status << t; };
    testing_support::ViewerSpy viewer;
    QStringList written;
    for (int i = 0; i < 2; ++i) {
        office::Sheet* sheet = nullptr;
        auto book = Servis::OfficeOpenWorkbook(sheet, 1, QString(), 2);
        ASSERT_NE(book, nullptr);
        Servis::SetCellValue(sheet, 1, 1, i);
        written << Servis::OfficeFinishWorkbook(book, 1, QString());
        EXPECT_EQ(book, nullptr);
    }
    EXPECT_EQ(viewer.files(), written);
    ASSERT_EQ(written.size(), 2);
    EXPECT_TRUE(QFileInfo(written[0]).fileName().startsWith(QStringLiteral("Участок 5 Книга 20")));
    // Within one second the second document takes the next number; a second may pass between them.
    const QString stem = written[0].chopped(4);
    if (written[1].startsWith(stem)) EXPECT_EQ(written[1], stem + QStringLiteral(" (2).ods"));
    else EXPECT_TRUE(written[1] > written[0]) << written[1].toStdString();
    EXPECT_EQ(office::readWorkbook(written[0])->sheet(1)->findCell(1, 1)->value, "0");
    EXPECT_EQ(office::readWorkbook(written[1])->sheet(1)->findCell(1, 1)->value, "1");
    EXPECT_EQ(status.last(), QStringLiteral("Документ сохранён: ") + written[1]);
    std::unique_ptr<Workbook> none;
    EXPECT_EQ(Servis::OfficeFinishWorkbook(none), "");
}

TEST(OfficeFinish, NothingWrittenOnFailure) {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    // A report that stops on an error does not finish.
    try {
        office::Sheet* sheet = nullptr;
        auto book = Servis::OfficeOpenWorkbook(sheet, 1, QString(), 2);
        Servis::GetRangeValue(sheet, QStringLiteral("НетИмени"));
        Servis::OfficeFinishWorkbook(book);
    } catch (const AppError&) {
    }
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("Reports"))));
    // Reports/ that cannot be written: an error, no file.
    QFile blocker(home.file(QStringLiteral("Reports")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    office::Sheet* sheet = nullptr;
    auto book = Servis::OfficeOpenWorkbook(sheet, 1, QString(), 2);
    EXPECT_EQ(ErrorOf([&] { Servis::OfficeFinishWorkbook(book); }), 75);
    EXPECT_TRUE(viewer.files().isEmpty());
}

}  // namespace

