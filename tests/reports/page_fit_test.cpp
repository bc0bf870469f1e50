// LibreOffice lays out every report kind made from the two test projects (a boundary plan with a
// hole in two zones, a technical plan of a building in three zones): no sheet is split across the
// width of its page, and no text of a page runs over another.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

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

// The pages of a PDF with their words, as pdftotext -bbox reads them.
std::vector<Page> PdfPages(const QString& pdf) {
    std::vector<Page> pages;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        ADD_FAILURE() << "pdftotext not found: install poppler-utils (scripts/setup)";
        return pages;
    }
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

// The workbook with every page style shrinking its sheets to the width of one page.
void SaveFittedToWidth(const QString& from, const QString& to) {
    auto book = office::readWorkbook(from);
    for (auto* list : {&book->automaticStyles, &book->commonStyles})
        for (office::XNode& n : *list)
            if (n.name == u"style:page-layout")
                if (office::XNode* p = n.child(u"style:page-layout-properties")) {
                    p->removeAttr(u"style:scale-to");
                    p->removeAttr(u"style:scale-to-pages");
                    p->setAttr(QStringLiteral("style:scale-to-X"), QStringLiteral("1"));
                    p->setAttr(QStringLiteral("style:scale-to-Y"), QStringLiteral("0"));
                }
    QString reason;
    ASSERT_TRUE(office::saveOds(*book, to, reason)) << reason.toStdString();
}

// Every report of the two projects, each once as written and once shrunk to the page's width,
// converted by one run of LibreOffice. No sheet may take more pages as written than shrunk: as
// shrinking never adds pages to a sheet, equal totals mean that no sheet is split across its
// width. No two words of a page may overlap, and no number may print as "###".
TEST(OraclePages, EveryReportFitsItsPagesWithNothingOverlapping) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ASSERT_FALSE(soffice.isEmpty()) << "soffice not found: install libreoffice-calc-nogui (scripts/setup)";
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in")), out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(in);
    QDir().mkpath(out);
    std::vector<Report> reports;
    const auto take = [&](std::vector<Report> made) {
        for (Report& r : made) {
            const QString base = QStringLiteral("r%1").arg(reports.size() + 1, 2, 10, QLatin1Char('0'));
            const QString copy = in + u'/' + base + QStringLiteral(".ods");
            ASSERT_TRUE(QFile::copy(r.path, copy)) << r.path.toStdString();
            SaveFittedToWidth(copy, in + u'/' + base + QStringLiteral("-fit.ods"));
            if (qEnvironmentVariableIsSet("VEMORA_ORACLE_KEEP"))
                QFile::copy(r.path, qEnvironmentVariable("VEMORA_ORACLE_KEEP") + u'/' + base + u' ' + r.kind + QStringLiteral(".ods"));
            reports.push_back({r.kind, copy});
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
    ASSERT_GE(reports.size(), 25u);

    QTemporaryDir profile;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice, QStringList{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                 QStringLiteral("-env:UserInstallation=file://") + profile.path(), QStringLiteral("--convert-to"),
                                 QStringLiteral("pdf"), QStringLiteral("--outdir"), out} +
                         QDir(in).entryList({QStringLiteral("*.ods")}, QDir::Files, QDir::Name).replaceInStrings(QRegularExpression(QStringLiteral("^")), in + u'/'));
    ASSERT_TRUE(p.waitForFinished(480000)) << "soffice did not finish";
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();

    for (const Report& r : reports) {
        const QString base = out + u'/' + QFileInfo(r.path).completeBaseName();
        const std::vector<Page> pages = PdfPages(base + QStringLiteral(".pdf"));
        const std::vector<Page> fitted = PdfPages(base + QStringLiteral("-fit.pdf"));
        const std::string kind = r.kind.toStdString();
        ASSERT_FALSE(pages.empty()) << kind;
        // Which sheets are wider than their page, as the engine measures them, for the message.
        QStringList wide;
        const auto book = office::readWorkbook(r.path);
        for (int i = 1; i <= book->sheetCount(); ++i) {
            const office::Sheet& s = *book->sheet(i);
            if (office::printedWidthMm(s) > office::pageRoom(s).widthMm) wide << s.name();
        }
        EXPECT_EQ(pages.size(), fitted.size()) << kind << ": a sheet split across its width; wider than the page: "
                                               << wide.join(QStringLiteral(", ")).toStdString();
        for (size_t n = 0; n < pages.size(); ++n) {
            const QStringList overlaps = Overlaps(pages[n]);
            EXPECT_TRUE(overlaps.isEmpty()) << kind << ", page " << n + 1 << ": " << overlaps.join(QStringLiteral("; ")).toStdString();
            for (const Word& w : pages[n])
                EXPECT_FALSE(w.text.startsWith(QStringLiteral("###"))) << kind << ", page " << n + 1 << ": a number too wide for its column";
        }
    }
}

}  // namespace page_fit_test
