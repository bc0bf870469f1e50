// The preview document and the printer, on a fake printers service: the page-setup, print and
// printer-setup dialogs and what their choices change, the printer's orientation and printable
// area, the printed job's own paper and orientation, the job id and the byte and word helpers.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "preview_util.h"
#include "recording.h"
#include "support/errors.h"
#include "support/fake_printers.h"

using testing_support::ErrorOf;
using testing_support::FakePrinters;
using testing_support::FakeQueue;

namespace {

QList<platform::Paper> OfficePapers() {
    return {{QStringLiteral("A4"), 9, {2100, 2970}},
            {QStringLiteral("A3"), 8, {2970, 4200}},
            {QStringLiteral("Letter"), 1, {2159, 2794}},
            {QStringLiteral("Legal"), 5, {2159, 3556}}};
}

class PreviewPrinter : public ::testing::Test {
protected:
    void SetUp() override {
        fake = std::make_unique<FakePrinters>(dir.path());
        doc = preview_test::StartedDocument();
    }
    void TearDown() override {
        doc.reset();
        fake.reset();
    }
    QTemporaryDir dir;
    std::unique_ptr<FakePrinters> fake;
    std::unique_ptr<PrintPreviewDocument> doc;
};

TEST_F(PreviewPrinter, PageSetupTakesMarginsAndPaperFromTheControlsUnit) {
    struct Case {
        qint32 scaleMode;
        double margin;         // the left margin in that unit
        double offeredMm;      // what the dialog is offered
        double answeredMm;     // what it answers
        double taken;          // the margin afterwards
    };
    const Case cases[] = {
        {7, 2, 20, 25, 2.5},
        {6, 20, 20, 25, 25},          // millimetres stay millimetres
        {5, 1, 25.4, 50.8, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaleMode);
        doc->setScaleMode(c.scaleMode);
        doc->setMarginLeft(c.margin);
        platform::PageSetupChoice offered;
        fake->onPageSetup = [&](const platform::PageSetupChoice& start) {
            offered = start;
            platform::PageSetupChoice answer = start;
            answer.MarginsMillimetres.setLeft(c.answeredMm);
            return std::optional(answer);
        };
        EXPECT_TRUE(doc->DialogPrint(1));
        EXPECT_NEAR(offered.MarginsMillimetres.left(), c.offeredMm, 1e-3);
        EXPECT_NEAR(doc->MarginLeft(), c.taken, 1e-3);
    }
    doc->setScaleMode(7);

    // The paper's lie sets the orientation; a cancel changes nothing.
    struct Paper {
        QSizeF mm;
        qint16 orientation;
    };
    for (const Paper& p : {Paper{{420, 297}, 2}, Paper{{300, 300}, 1}, Paper{{210, 297}, 1}}) {
        fake->onPageSetup = [&](const platform::PageSetupChoice& start) {
            platform::PageSetupChoice answer = start;
            answer.PaperMillimetres = p.mm;
            return std::optional(answer);
        };
        EXPECT_TRUE(doc->DialogPrint(1));
        EXPECT_EQ(doc->Orientation(), p.orientation);
    }
    doc->setMarginTop(3);
    fake->onPageSetup = [](const platform::PageSetupChoice&) { return std::optional<platform::PageSetupChoice>(); };
    EXPECT_FALSE(doc->DialogPrint(1));
    EXPECT_FLOAT_EQ(doc->MarginTop(), 3);
    EXPECT_NEAR(doc->PageWidth(), 21, 1e-4);
}

TEST_F(PreviewPrinter, PrintDialogRangeAndSettings) {
    fake->Add(QStringLiteral("Office"), OfficePapers()).duplex = false;
    for (int i = 0; i < 4; ++i) doc->NewPage();
    ASSERT_EQ(doc->PageCount(), 5);
    platform::PrintChoice offered;
    fake->onPrint = [&](const platform::PrintChoice& start) {
        offered = start;
        platform::PrintChoice answer = start;
        answer.DeviceName = QStringLiteral("Office");
        answer.FromPage = 2;
        answer.ToPage = 3;
        answer.Copies = 2;
        answer.PaperSize = 8;
        answer.Orientation = 2;
        answer.Duplex = 2;  // the queue prints one side only
        answer.PrintQuality = -4;
        return std::optional(answer);
    };
    EXPECT_TRUE(doc->DialogPrint(2));
    EXPECT_FALSE(offered.SetupOnly);
    EXPECT_EQ(offered.FromPage, 1);
    EXPECT_EQ(offered.ToPage, 5);
    EXPECT_EQ(offered.MaxPage, 5);
    EXPECT_EQ(doc->FromPage(), 2);
    EXPECT_EQ(doc->ToPage(), 3);
    const auto& p = platform::printer();
    EXPECT_EQ(p.DeviceName, QStringLiteral("Office"));
    EXPECT_EQ(p.Copies, 2);
    EXPECT_EQ(p.Duplex, 1);  // refused, the rest applied
    EXPECT_EQ(p.PaperSize, 8);
    EXPECT_EQ(p.DotsPerInch, 600);  // the highest of 300 and 600
    EXPECT_EQ(doc->PaperSize(), 8);
    EXPECT_EQ(doc->Orientation(), 2);

    // The printer-setup dialog is the same without a page range; type 3 shows nothing.
    fake->calls.clear();
    EXPECT_TRUE(doc->DialogPrint(0));
    EXPECT_TRUE(offered.SetupOnly);
    EXPECT_FALSE(doc->DialogPrint(3));
    EXPECT_EQ(fake->calls.count(QStringLiteral("PrintDialog")), 1);
}

TEST_F(PreviewPrinter, APrinterOfALongNameIsFoundAgain) {
    const QString name = QStringLiteral("Бухгалтерия-второй-этаж-HP-LaserJet-M402");  // 40 characters
    ASSERT_EQ(name.size(), 40);
    fake->Add(name, OfficePapers());
    fake->Add(QStringLiteral("Other"), OfficePapers());
    ASSERT_TRUE(platform::SelectPrinter(QStringLiteral("Other")));
    fake->onPrint = [&](const platform::PrintChoice& start) {
        platform::PrintChoice answer = start;
        answer.DeviceName = name.toUpper();
        return std::optional(answer);
    };
    EXPECT_TRUE(doc->DialogPrint(0));
    EXPECT_EQ(platform::printer().DeviceName, name);
    // A name no printer has leaves the current one.
    fake->onPrint = [&](const platform::PrintChoice& start) {
        platform::PrintChoice answer = start;
        answer.DeviceName = name.left(31);
        return std::optional(answer);
    };
    EXPECT_TRUE(doc->DialogPrint(0));
    EXPECT_EQ(platform::printer().DeviceName, name);
}

TEST_F(PreviewPrinter, OrientationMarginsAndBorder) {
    FakeQueue& q = fake->Add(QStringLiteral("Office"), OfficePapers());
    q.offsets = QMarginsF(5, 5, 4, 6);
    q.defaultOrientation = 2;
    ASSERT_TRUE(platform::SelectPrinter(QStringLiteral("Office")));
    EXPECT_EQ(doc->GetPrinterOrientation(QStringLiteral("Office")), 2);
    EXPECT_EQ(doc->GetPrinterOrientation(QStringLiteral("Nowhere")), 1);
    EXPECT_TRUE(doc->SetPrinterOrientation(2));
    EXPECT_EQ(platform::printer().Orientation, 2);
    EXPECT_TRUE(doc->SetPrinterOrientation(1));

    doc->GetMarginsPrinter();
    EXPECT_FLOAT_EQ(doc->MarginLeftPrinter, 0.5f);
    EXPECT_FLOAT_EQ(doc->MarginTopPrinter, 0.5f);
    EXPECT_NEAR(doc->PageWidthPrinter, 20.1, 1e-4);
    EXPECT_NEAR(doc->MarginRightPrinter, 0.4, 1e-4);
    EXPECT_NEAR(doc->PageHeightPrinter, 28.6, 1e-4);
    EXPECT_NEAR(doc->MarginBottomPrinter, 0.6, 1e-4);

    // The border outlines the printable area, dashed and grey; the draw style is back.
    QList<preview_test::Primitive> log;
    preview_test::RecordInto(*doc, &log);
    doc->StartDoc();
    log.clear();
    doc->setDrawStyle(0);
    doc->DrawBorderPrinter(true);
    ASSERT_EQ(log.size(), 1);
    const QRectF box = log[0].path.boundingRect();
    EXPECT_NEAR(box.left() / preview_test::kDots, 0.5, 0.01);
    EXPECT_NEAR(box.top() / preview_test::kDots, 0.5, 0.01);
    EXPECT_NEAR(box.right() / preview_test::kDots, 20.6, 0.01);
    EXPECT_NEAR(box.bottom() / preview_test::kDots, 29.1, 0.01);
    EXPECT_EQ(log[0].pen.style(), Qt::DashLine);
    EXPECT_EQ(log[0].pen.color(), QColor(102, 102, 102));
    EXPECT_EQ(log[0].brush.style(), Qt::NoBrush);
    EXPECT_EQ(doc->DrawStyle(), 0);
    doc->EndDoc();
}

TEST_F(PreviewPrinter, AJobCarriesItsPaperAndOrientation) {
    fake->Add(QStringLiteral("Office"), OfficePapers());
    ASSERT_TRUE(platform::SelectPrinter(QStringLiteral("Office")));
    doc->setPaperSize(8);
    doc->setOrientation(2);
    doc->setDocName(QStringLiteral("Чертёж"));
    doc->setSendToPrinter(true);
    doc->setToPage(0);
    doc->StartDoc();
    EXPECT_EQ(platform::printer().PaperSize, 8);  // the program's record during the run
    doc->Paragraph(QStringLiteral("Первая"));
    doc->NewPage();
    doc->Paragraph(QStringLiteral("Вторая"));
    doc->EndDoc();
    ASSERT_EQ(fake->started.size(), 1);
    const platform::JobSettings& job = fake->started[0];
    EXPECT_EQ(job.DeviceName, QStringLiteral("Office"));
    EXPECT_EQ(job.PaperSize, 8);
    EXPECT_EQ(job.Orientation, 2);
    EXPECT_NEAR(job.PageMillimetres.width(), 420, 0.01);
    EXPECT_NEAR(job.PageMillimetres.height(), 297, 0.01);
    EXPECT_EQ(job.Title, QStringLiteral("Чертёж"));
    const QString info = preview_test::Run(QStringLiteral("pdfinfo"), {fake->JobPath(1)});
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           2"))) << info;
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size: +1191 x 842")))) << info;
    EXPECT_EQ(platform::printer().PaperSize, 9);  // the record's own values back
    EXPECT_EQ(platform::printer().Orientation, 1);
    // Nothing but reads and the job reached the service.
    for (const QString& call : fake->calls)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^(Installed|Papers|Area|FirstJobId|StartJob)")).match(call).hasMatch())
            << call;

    // A renamed job is titled "Document"; a queue that vanished ends the run with its error and
    // no file.
    doc->RenameJob();
    doc->setSendToPrinter(true);
    doc->StartDoc();
    doc->EndDoc();
    EXPECT_EQ(fake->started.last().Title, QStringLiteral("Document"));
    fake->queues.clear();
    doc->setSendToPrinter(true);
    doc->StartDoc();
    EXPECT_EQ(ErrorOf([&] { doc->EndDoc(); }), 91);
    EXPECT_FALSE(QFile::exists(fake->JobPath(3)));
}

TEST_F(PreviewPrinter, JobIdsAndWords) {
    FakeQueue& q = fake->Add(QStringLiteral("Office"), OfficePapers());
    EXPECT_FALSE(doc->GetJobID(QStringLiteral("Office")).isValid());
    q.jobs = {17, 18};
    EXPECT_EQ(doc->GetJobID(QStringLiteral("Office")).toInt(), 17);
    EXPECT_FALSE(doc->GetJobID(platform::kPdfPrinterName).isValid());

    EXPECT_EQ(PrintPreviewDocument::HiWord(196608), 3);
    EXPECT_EQ(PrintPreviewDocument::HiWord(131071), 1);
    EXPECT_EQ(PrintPreviewDocument::LoWord(65535), -1);
    EXPECT_EQ(PrintPreviewDocument::MakeInt(255, 255), -1);
    EXPECT_EQ(PrintPreviewDocument::MakeInt(0x34, 0x12), 0x1234);
    EXPECT_EQ(PrintPreviewDocument::MakeLong(-1, 1), 131071);
    EXPECT_EQ(PrintPreviewDocument::hiByte(0x1234), 0x12);
    EXPECT_EQ(PrintPreviewDocument::LoByte(qint16(0xFF80)), 0x80);
    for (qint32 x : {0, 1, 65535, 65536, 131071, 196608, -1, -65536, -131071, 2147483647, -2147483647 - 1}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(PrintPreviewDocument::MakeLong(PrintPreviewDocument::LoWord(x), PrintPreviewDocument::HiWord(x)), x);
    }
    const QByteArray bytes = PrintPreviewDocument::LPCSTR(QStringLiteral("Задание"));
    EXPECT_EQ(bytes.size(), 7);
    qint32 n = 99;
    EXPECT_EQ(PrintPreviewDocument::StringFromPointer(bytes.constData(), n), QStringLiteral("Задание"));
    EXPECT_EQ(n, 7);
    EXPECT_TRUE(PrintPreviewDocument::StringFromPointer("", n).isEmpty());
    EXPECT_EQ(n, 0);
    n = 5;
    EXPECT_TRUE(PrintPreviewDocument::StringFromPointer(nullptr, n).isEmpty());
    EXPECT_EQ(n, 5);
}

}  // namespace
