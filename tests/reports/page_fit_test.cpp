// LibreOffice lays out every report kind made from the two test projects (a boundary plan with a
// hole in two zones, a technical plan of a building in three zones, both with the longest address
// and access lists): no sheet is split across the width of its page, no text of a page runs over
// another, no table rule strikes a line through and no line prints outside its row.

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "model/neighbours/smeg_meeting.h"
#include "oracle_projects.h"
#include "reports/boundary_plan/protocol.h"
#include "reports/boundary_plan/side_sheets.h"
#include "reports/boundary_plan/ved_mp.h"
#include "reports/complex_works/ved_kkr.h"
#include "reports/cover_letter.h"
#include "reports/free_report.h"
#include "reports/map_plan/ved_kp.h"
#include "reports/office/fit.h"
#include "reports/office/workbook.h"
#include "reports/statements/ved_excel.h"
#include "reports/statements/ved_og.h"
#include "reports/survey_project/ved_pm.h"
#include "reports/technical_plan/declaration.h"
#include "reports/technical_plan/ved_tp.h"
#include "reports/template_sheets.h"
#include "reports/ved_podg.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"

namespace page_fit_test {

// A report written: its kind for messages and its file.
struct Report {
    QString kind;
    QString path;
};

struct NoticeEditor final : SmegMeeting::Reader {
    SmegnikList selected;
    SmegnikList CollSmegSel() const override { return selected; }
    SmegMeeting::Values Meeting() const override { return {}; }
};

// Every report of a boundary plan, and of the same parcels as a survey project, a map-plan and
// complex works.
std::vector<Report> BoundaryPlanReports(testing_support::TempHome& home) {
    std::vector<Report> out;
    auto add = [&out](const char* kind, const QString& path) {
        EXPECT_FALSE(path.isEmpty()) << kind;
        if (!path.isEmpty()) out.push_back({QString::fromUtf8(kind), path});
    };
    oracle_projects::BoundaryPlanWithHole(home);
    auto& p = Servis::project();
    add("Межевой план", VedMP::MakeMP());
    {
        NoticeEditor editor;
        editor.selected = p.collSmegniki;
        const SmegMeeting::OpenEditorScope reading(&editor);
        std::unique_ptr<office::Workbook> book;
        add("Извещение", VedMP::FillMPSheet(12, false, book, QStringLiteral(":ЗУ1")));
    }
    add("Протокол образования", VedMP::MakeProtocol());
    {
        std::unique_ptr<office::Workbook> book;
        add("Схема на КПТ", VedMP::MakeShemaKPT(book, false));
    }
    add("Схема границ", VedMP::MakeSchemaParcels());
    add("Сопроводительное письмо", Soprovod::MakeLetter(QStringLiteral("Отдел кадастрового учета")));
    add("Этикетка", TemplateSheets::MakeLabel());
    add("Согласие", TemplateSheets::MakeAgreement(Servis::GetClientsColl(false), 1));
    const auto parcel = p.collPolygons.Item(QStringLiteral(":ЗУ1"));
    add("Ведомость площади", VedWord::MakeVedActive(*parcel));
    add("Ведомость площадей", VedExcel::MakeVed());
    add("Описание границ", VedOG::MakeVedOG());
    add("Ведомость углов", VedWord::MakeVedPodg(*parcel->objTochki->Item(1), *parcel->objTochki->Item(2), *parcel));
    add("Ведомость произвольная", reports::MakeFreeReport(reports::ColumnsFromClip(reports::DefaultFreeClip()), QString()));
    p.bytProjectType = 2;
    p.strRazdelPM = Servis::DefaultRazdelPM();
    Servis::PolygonsSort(true);
    add("Проект межевания", vedPM::MakePM());
    p.bytProjectType = 3;
    p.blnIsMapPlan = true;
    p.strNameKP = QStringLiteral("Охранная зона газопровода");
    p.strRazdelKP = Servis::DefaultRazdelKP();
    Servis::PolygonsSort(true);
    add("Карта-план", VedKP::MakeKP());
    p.bytProjectType = 4;
    p.blnIsMapPlan = false;
    p.strKvartalKKR = QStringLiteral("50:01:0101001");
    Servis::PolygonsSort(true);
    add("Комплексные работы", VedKKR::MakeKKR());
    add("Комплексные работы без прав", VedKKR_NO::MakeKKRNO());
    p.bytProjectType = 0;
    oracle_projects::AddSpecifiedParcel();
    Servis::PolygonsSort(true);
    add("Уведомление об ошибке", VedMP::MakeMessageErrors());
    return out;
}

// Every report of the technical plan: the text part, the declaration and the notices, and the
// inspection act.
std::vector<Report> TechnicalPlanReports(testing_support::TempHome& home) {
    std::vector<Report> out;
    auto add = [&out](const QString& kind, const QString& path) {
        EXPECT_FALSE(path.isEmpty()) << kind.toStdString();
        if (!path.isEmpty()) out.push_back({kind, path});
    };
    oracle_projects::TechnicalPlanInThreeZones(home);
    Servis::settings().strCacheDir = home.file(QStringLiteral("Cache/"));
    VedTP::MapPictureHook() = oracle_projects::MapPicture;
    for (const QString& path : VedTP::MakeTP(false)) add(QStringLiteral("Технический план"), path);
    for (int mode : {0, 1, 2, 3, 5, 6})
        for (const QString& path : VedTP::MakeDeclaration(false, mode)) add(QStringLiteral("Декларация %1").arg(mode), path);
    VedTP::MapPictureHook() = nullptr;
    Servis::project().strVidRabot = QStringLiteral("50:01:0101001:100");
    add(QStringLiteral("Акт обследования"), VedTP::MakeAI());
    return out;
}

// ---- LibreOffice and poppler

// A word of a printed page and its box (points).
struct Word {
    QRectF box;
    QString text;
};
using Page = std::vector<Word>;

// A tool of poppler-utils; empty, the test failing, when it is not installed.
QString PopplerTool(const QString& name) {
    const QString tool = QStandardPaths::findExecutable(name);
    if (tool.isEmpty()) ADD_FAILURE() << name.toStdString() << " not found: install poppler-utils (scripts/setup)";
    return tool;
}

// The pages of a PDF with their words, as pdftotext -bbox reads them.
std::vector<Page> PdfPages(const QString& pdf) {
    std::vector<Page> pages;
    const QString tool = PopplerTool(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return pages;
    QProcess p;
    p.start(tool, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(120000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">(.*?)</word>"));
    for (const QString& page : html.split(QStringLiteral("<page ")).mid(1)) {
        Page words;
        for (auto m = word.globalMatch(page); m.hasNext();) {
            const auto w = m.next();
            const QPointF a(w.captured(1).toDouble(), w.captured(2).toDouble()), b(w.captured(3).toDouble(), w.captured(4).toDouble());
            QString text = w.captured(5);
            text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            words.push_back({QRectF(a, b), text});
        }
        pages.push_back(std::move(words));
    }
    return pages;
}

// Pairs of words of one page whose boxes overlap: a text cut off by its row's bottom still prints
// under the next row's, a number wrapped in a narrow column runs into the row below. Boxes of one
// line touch; those of two lines of one cell overlap by their leading only.
QStringList Overlaps(const Page& page) {
    QStringList out;
    for (size_t i = 0; i < page.size(); ++i)
        for (size_t j = i + 1; j < page.size(); ++j) {
            const QRectF both = page[i].box.intersected(page[j].box);
            const double lower = std::min(page[i].box.height(), page[j].box.height());
            if (both.width() > 0.5 && both.height() > 0.25 * lower)
                out << QStringLiteral("«%1» и «%2»").arg(page[i].text, page[j].text);
        }
    return out;
}

// The workbook with every page twice as wide as written, each page style printing at the scale
// it has: rows break into pages as they do on the written pages, so that only a sheet split
// across the written width takes fewer pages. A style that shrinks its sheets to the width of a
// page already keeps them within it, and keeps its page (a wider one would shrink them less and
// break their rows elsewhere).
void SaveOnWidePages(const QString& from, const QString& to) {
    auto book = office::readWorkbook(from);
    for (auto* list : {&book->automaticStyles, &book->commonStyles})
        for (office::XNode& n : *list)
            if (n.name == u"style:page-layout")
                if (office::XNode* p = n.child(u"style:page-layout-properties")) {
                    if (p->findAttr(u"style:scale-to-X") || p->findAttr(u"style:scale-to-pages")) continue;
                    const QString* width = p->findAttr(u"fo:page-width");
                    const double mm = width ? office::lengthMm(*width) : 210;
                    p->setAttr(QStringLiteral("fo:page-width"), office::mmText(2 * mm));
                }
    QString reason;
    ASSERT_TRUE(office::saveOds(*book, to, reason)) << reason.toStdString();
}

// ---- Rows painted

// The marks the row check paints a sheet with: the cells of row n print their texts in a dark
// colour and their backgrounds in a light one, both naming n by a mark from 1 to 26. Mark 0 is
// black among the texts (a table's rules) and white among the backgrounds (no cell).
constexpr int kMarks = 26;
using Levels = std::array<int, 3>;
constexpr Levels kTextLevels = {0, 50, 100};
constexpr Levels kBackLevels = {255, 220, 185};

QColor MarkColour(int mark, const Levels& levels) { return QColor(levels[mark % 3], levels[mark / 3 % 3], levels[mark / 9]); }

int RowMark(int row) { return 1 + (row - 1) % kMarks; }

// The mark of a pixel painted in one of the levels; -1 for any other colour.
int MarkOf(QRgb pixel, const Levels& levels) {
    int mark = 0, scale = 1;
    for (const int v : {qRed(pixel), qGreen(pixel), qBlue(pixel)}) {
        int level = -1;
        for (int i = 0; i < 3; ++i)
            if (std::abs(v - levels[i]) <= 12) level = i;
        if (level < 0) return -1;
        mark += level * scale;
        scale *= 3;
    }
    return mark;
}

// A table's rule: a dark pixel that is no text's.
bool RulePixel(QRgb pixel) { return qGray(pixel) < 160 && MarkOf(pixel, kTextLevels) <= 0; }

// The workbook with every cell a viewer prints in its row's colours; nothing else changes, so
// the pages lay out as the report's own.
void SavePaintedByRows(const QString& from, const QString& to) {
    auto book = office::readWorkbook(from);
    for (int i = 1; i <= book->sheetCount(); ++i) {
        office::Sheet& s = *book->sheet(i);
        const int rows = s.usedRows(), columns = office::printedColumns(s);
        for (int r = 1; r <= rows; ++r) {
            const std::vector<office::StyleChange> paint = {
                {QStringLiteral("style:table-cell-properties"), QStringLiteral("fo:background-color"),
                 MarkColour(RowMark(r), kBackLevels).name()},
                {QStringLiteral("style:text-properties"), QStringLiteral("fo:color"), MarkColour(RowMark(r), kTextLevels).name()}};
            for (int c = 1; c <= columns; ++c) {
                const QString style = office::effectiveCellStyle(s, r, c);
                s.cell(r, c).style = book->deriveStyle(QStringLiteral("table-cell"), style, paint);
            }
        }
    }
    QString reason;
    ASSERT_TRUE(office::saveOds(*book, to, reason)) << reason.toStdString();
}

constexpr int kDpi = 100;

// The pages of a PDF as pictures of kDpi dots per inch, drawn without smoothing: every pixel is a
// colour the page paints.
std::vector<QImage> PdfPictures(const QString& pdf) {
    std::vector<QImage> out;
    const QString tool = PopplerTool(QStringLiteral("pdftoppm"));
    if (tool.isEmpty()) return out;
    QTemporaryDir dir;
    QProcess p;
    p.start(tool, {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-aa"), QStringLiteral("no"),
                   QStringLiteral("-aaVector"), QStringLiteral("no"), pdf, dir.filePath(QStringLiteral("p"))});
    p.waitForFinished(120000);
    for (const QString& f : QDir(dir.path()).entryList({QStringLiteral("p-*.ppm")}, QDir::Files, QDir::Name))
        out.push_back(QImage(dir.filePath(f)).convertToFormat(QImage::Format_RGB32));
    return out;
}

// The words of a page painted by rows that print wrong: a horizontal rule through the band of
// their small letters (from 42 % to 75 % of the word box's height: a rule at the very top or
// bottom of a tight row touches only the box's leading), or the centre of the box on another
// row's cells than the word's own (a line run out of its row, cut off or printed over the next).
void RowFaults(const Page& words, const QImage& picture, QStringList& crossed, QStringList& outside) {
    const double k = kDpi / 72.0;
    const int reach = 3;  // how far past the word a rule must run
    const auto at = [&picture](int x, int y) {
        return x >= 0 && y >= 0 && x < picture.width() && y < picture.height() ? picture.pixel(x, y) : qRgb(255, 255, 255);
    };
    for (const Word& w : words) {
        const int left = int(std::floor(w.box.left() * k)), right = int(std::ceil(w.box.right() * k)) - 1;
        const int top = int(std::floor(w.box.top() * k)), bottom = int(std::ceil(w.box.bottom() * k)) - 1;
        if (right < left || bottom < top) continue;
        // The row the word belongs to: the mark its ink is painted in (none: not a cell's text).
        std::array<int, kMarks + 1> ink{}, back{};
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (const int m = MarkOf(at(x, y), kTextLevels); m > 0) ++ink[m];
        const int own = int(std::max_element(ink.begin(), ink.end()) - ink.begin());
        if (ink[own] == 0) continue;
        // The row it prints on: the cells' colour along the box's middle.
        const int middle = (top + bottom) / 2;
        for (int x = left; x <= right; ++x)
            if (const int m = MarkOf(at(x, middle), kBackLevels); m >= 0) ++back[m];
        const int on = int(std::max_element(back.begin(), back.end()) - back.begin());
        if (back[on] > 0 && on != own) outside << QStringLiteral("«%1»").arg(w.text);
        const int h = bottom - top + 1;
        for (int y = top + int(0.42 * h); y <= top + int(0.75 * h); ++y) {
            bool rule = true;
            for (int x = left - reach; x <= right + reach && rule; ++x) {
                const QRgb p = at(x, y);
                rule = x < left || x > right ? RulePixel(p) : RulePixel(p) || MarkOf(p, kTextLevels) > 0;
            }
            if (rule) {
                crossed << QStringLiteral("«%1»").arg(w.text);
                break;
            }
        }
    }
}

// The words of a text for comparing what cells hold with what pages print: its runs of four
// letters or more, in lower case (a line wrapped after a hyphen or a slash prints its parts apart).
QStringList LetterRuns(const QString& text) {
    static const QRegularExpression run(QStringLiteral("\\p{L}{4,}"));
    QStringList out;
    for (auto m = run.globalMatch(text); m.hasNext();) out << m.next().captured().toLower();
    return out;
}

// The words the printed cells of a workbook hold more often than its pages print them: the rest
// of a text cut off at its cell's edge, whose lines a viewer leaves out. Printed: the cells of the
// sheets shown, in their print ranges, of rows and columns not hidden, not covered by a merge.
QStringList Unprinted(const office::Workbook& book, const std::vector<Page>& pages) {
    QHash<QString, int> printed, held;
    for (const Page& page : pages)
        for (const Word& w : page)
            for (const QString& l : LetterRuns(w.text)) ++printed[l];
    for (int i = 1; i <= book.sheetCount(); ++i) {
        const office::Sheet& s = *book.sheet(i);
        if (book.styleProperty(QStringLiteral("table"), s.tableStyle, QStringLiteral("style:table-properties"),
                               QStringLiteral("table:display")) == u"false")
            continue;
        QSet<std::pair<int, int>> covered;
        const auto inRange = [&s](int row, int column) {
            if (s.printRanges.empty()) return true;
            for (const office::Area& a : s.printRanges)
                if (row >= a.row1 && row <= a.row2 && column >= a.col1 && column <= a.col2) return true;
            return false;
        };
        int row = 1;
        for (const auto& run : s.rows) {
            int column = 1;
            for (const auto& cr : run.row.cells) {
                const office::Cell& cell = cr.cell;
                const office::Column* col = s.findColumn(column);
                const bool shown = run.repeat == 1 && cr.repeat == 1 && !run.row.hidden && !covered.contains({row, column}) &&
                                   (!col || col->visibility.isEmpty() || col->visibility == u"visible") && inRange(row, column);
                if (run.repeat == 1 && cr.repeat == 1)
                    for (int r = row; r < row + cell.rowSpan; ++r)
                        for (int c = column; c < column + cell.colSpan; ++c)
                            if (r != row || c != column) covered.insert({r, c});
                if (shown)
                    for (const QString& l : LetterRuns(cell.text)) ++held[l];
                column += cr.repeat;
            }
            row += run.repeat;
        }
    }
    QStringList out;
    for (auto it = held.constBegin(); it != held.constEnd(); ++it)
        if (it.value() > printed.value(it.key())) out << QStringLiteral("«%1» %2 из %3").arg(it.key()).arg(printed.value(it.key())).arg(it.value());
    out.sort();
    return out;
}

// ---- The reports converted

// Every report of the two projects, each as written, on pages twice as wide and painted by rows,
// converted by one run of LibreOffice; made once for the tests below.
struct Converted {
    std::vector<Report> reports;  // the copies converted
    QString out;                  // the folder of the PDFs
    QTemporaryDir dir;
};

const Converted& AllConverted() {
    static const std::unique_ptr<Converted> made = [] {
        auto c = std::make_unique<Converted>();
        const QString in = c->dir.filePath(QStringLiteral("in"));
        c->out = c->dir.filePath(QStringLiteral("out"));
        QDir().mkpath(in);
        QDir().mkpath(c->out);
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty()) {
            ADD_FAILURE() << "soffice not found: install libreoffice-calc-nogui (scripts/setup)";
            return c;
        }
        const auto take = [&](std::vector<Report> written) {
            for (Report& r : written) {
                const QString base = QStringLiteral("r%1").arg(c->reports.size() + 1, 2, 10, QLatin1Char('0'));
                const QString copy = in + u'/' + base + QStringLiteral(".ods");
                ASSERT_TRUE(QFile::copy(r.path, copy)) << r.path.toStdString();
                SaveOnWidePages(copy, in + u'/' + base + QStringLiteral("-wide.ods"));
                SavePaintedByRows(copy, in + u'/' + base + QStringLiteral("-rows.ods"));
                if (qEnvironmentVariableIsSet("VEMORA_ORACLE_KEEP"))
                    QFile::copy(r.path, qEnvironmentVariable("VEMORA_ORACLE_KEEP") + u'/' + base + u' ' + r.kind + QStringLiteral(".ods"));
                c->reports.push_back({r.kind, copy});
            }
        };
        {
            testing_support::TempHome home;
            testing_support::ViewerSpy viewer;
            take(BoundaryPlanReports(home));
        }
        Servis::ResetState();
        {
            testing_support::TempHome home;
            testing_support::ViewerSpy viewer;
            take(TechnicalPlanReports(home));
        }
        Servis::ResetState();
        QTemporaryDir profile;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(soffice, QStringList{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                     QStringLiteral("-env:UserInstallation=file://") + profile.path(), QStringLiteral("--convert-to"),
                                     QStringLiteral("pdf"), QStringLiteral("--outdir"), c->out} +
                             QDir(in).entryList({QStringLiteral("*.ods")}, QDir::Files, QDir::Name).replaceInStrings(QRegularExpression(QStringLiteral("^")), in + u'/'));
        if (!p.waitForFinished(480000)) ADD_FAILURE() << "soffice did not finish";
        else if (p.exitCode() != 0) ADD_FAILURE() << p.readAll().toStdString();
        return c;
    }();
    return *made;
}

// No report may take more pages as written than on pages twice as wide: rows break into pages
// alike on both, so equal totals mean that no sheet is split across its width. No two words of a
// page may overlap, and no number may print as "###".
TEST(OraclePages, EveryReportFitsItsPagesWithNothingOverlapping) {
    const Converted& all = AllConverted();
    ASSERT_GE(all.reports.size(), 25u);
    for (const Report& r : all.reports) {
        const QString base = all.out + u'/' + QFileInfo(r.path).completeBaseName();
        const std::vector<Page> pages = PdfPages(base + QStringLiteral(".pdf"));
        const std::vector<Page> onWide = PdfPages(base + QStringLiteral("-wide.pdf"));
        const std::string kind = r.kind.toStdString();
        ASSERT_FALSE(pages.empty()) << kind;
        // Which sheets are wider than their page, as the engine measures them, for the message.
        QStringList wide;
        const auto book = office::readWorkbook(r.path);
        for (int i = 1; i <= book->sheetCount(); ++i) {
            const office::Sheet& s = *book->sheet(i);
            if (office::printedWidthMm(s) > office::pageRoom(s).widthMm) wide << s.name();
        }
        EXPECT_EQ(pages.size(), onWide.size()) << kind << ": a sheet split across its width; wider than the page: "
                                               << wide.join(QStringLiteral(", ")).toStdString();
        for (size_t n = 0; n < pages.size(); ++n) {
            const QStringList overlaps = Overlaps(pages[n]);
            EXPECT_TRUE(overlaps.isEmpty()) << kind << ", page " << n + 1 << ": " << overlaps.join(QStringLiteral("; ")).toStdString();
            for (const Word& w : pages[n])
                EXPECT_FALSE(w.text.startsWith(QStringLiteral("###"))) << kind << ", page " << n + 1 << ": a number too wide for its column";
        }
    }
}

// With the longest address and access lists, every report's pages printed with each row's cells
// painted in a colour of the row's own: no line of text is struck through by a table's rule, and
// none prints outside its row (wrapped into a row too low for it, it runs over the next row or is
// cut off at its row's edge).
TEST(OraclePages, NoTextLineIsCrossedByARuleOrOutsideItsRow) {
    const Converted& all = AllConverted();
    ASSERT_GE(all.reports.size(), 25u);
    for (const Report& r : all.reports) {
        const QString pdf = all.out + u'/' + QFileInfo(r.path).completeBaseName() + QStringLiteral("-rows.pdf");
        if (qEnvironmentVariableIsSet("VEMORA_ORACLE_KEEP"))
            QFile::copy(pdf, qEnvironmentVariable("VEMORA_ORACLE_KEEP") + u'/' + QFileInfo(pdf).completeBaseName() + u' ' + r.kind + QStringLiteral(".pdf"));
        const std::vector<Page> pages = PdfPages(pdf);
        const std::vector<QImage> pictures = PdfPictures(pdf);
        const std::string kind = r.kind.toStdString();
        ASSERT_EQ(pages.size(), pictures.size()) << kind;
        const QStringList unprinted = Unprinted(*office::readWorkbook(r.path), pages);
        EXPECT_TRUE(unprinted.isEmpty()) << kind << ", words of the cells not printed: " << unprinted.join(QStringLiteral(", ")).toStdString();
        for (size_t n = 0; n < pages.size(); ++n) {
            QStringList crossed, outside;
            RowFaults(pages[n], pictures[n], crossed, outside);
            EXPECT_TRUE(crossed.isEmpty()) << kind << ", page " << n + 1 << ", struck through by a rule: "
                                           << crossed.join(QStringLiteral(", ")).toStdString();
            EXPECT_TRUE(outside.isEmpty()) << kind << ", page " << n + 1 << ", outside its row: "
                                           << outside.join(QStringLiteral(", ")).toStdString();
        }
    }
}

}  // namespace page_fit_test
