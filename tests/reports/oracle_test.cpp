// LibreOffice as the oracle: documents the program writes are converted by soffice to an
// OpenDocument spreadsheet (read back here) and to PDF (its text read by pdftotext). scripts/setup
// installs both; without them these tests fail naming the package, they never skip.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "model/polygon/polygon.h"
#include "model/neighbours/smeg_meeting.h"
#include "model/neighbours/smegnik.h"
#include "platform/environment.h"
#include "reports/office/fit.h"
#include "reports/office/office_layer.h"
#include "common/project_state.h"
#include "model/polygon/polygons_sort.h"
#include "polygon_builders.h"
#include "reports/boundary_plan/ved_mp.h"
#include "reports/complex_works/ved_kkr.h"
#include "reports/map_plan/ved_kp.h"
#include "reports/survey_project/ved_pm.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "model/point/point.h"
#include "reports/technical_plan/declaration.h"
#include "reports/technical_plan/ved_tp.h"
#include "reports/ved_podg.h"
#include "reports_support.h"
#include "support/mp_project.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"

using office::Sheet;

namespace {

// Runs soffice once over the files; the converted files land in outDir under the same base names.
void Convert(const QStringList& files, const QString& format, const QString& outDir) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ASSERT_FALSE(soffice.isEmpty()) << "soffice not found: install libreoffice-calc-nogui (scripts/setup)";
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args = {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                        QStringLiteral("-env:UserInstallation=") + reports_test::OfficeProfileUrl(), QStringLiteral("--convert-to"), format,
                        QStringLiteral("--outdir"), outDir};
    args += files;
    p.start(soffice, args);
    ASSERT_TRUE(p.waitForFinished(300000)) << "soffice did not finish";
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    for (const QString& f : files) {
        const QString out = outDir + u'/' + QFileInfo(f).completeBaseName() + u'.' + format.section(u':', 0, 0);
        ASSERT_TRUE(QFileInfo::exists(out)) << out.toStdString() << "\n" << p.readAll().toStdString();
    }
}

QString PdfText(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        ADD_FAILURE() << "pdftotext not found: install poppler-utils (scripts/setup)";
        return QString();
    }
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString OracleText(Sheet* s, int row, int column) { return Servis::GetCellValue(s, row, column).toString(); }

TEST(Oracle, LibreOfficeReadsWhatTheEngineWrites) {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in"));
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(in);
    QDir().mkpath(out);
    auto save = [&](const office::Workbook& book, const QString& name) {
        QString reason;
        const QString path = in + u'/' + name + QStringLiteral(".ods");
        EXPECT_TRUE(office::saveOds(book, path, reason)) << reason.toStdString();
        return path;
    };

    // Rows: an insert under a merge and a name, a merge crossed by it, deletes, texts.
    auto rows = office::newWorkbook();
    Sheet* s = rows->sheet(1);
    for (int r = 1; r <= 20; ++r) Servis::SetCellValue(s, r, 1, QStringLiteral("строка %1").arg(r));
    tavOffice::SetFontBold(s, QStringLiteral("A10"), QStringLiteral("C10"), 1);
    Servis::MergeCells(s, QStringLiteral("A15"), QStringLiteral("B15"));
    Servis::MergeCells(s, QStringLiteral("D9"), QStringLiteral("D11"));
    rows->names.push_back({QStringLiteral("KI_FIO"), s->name(), {14, 3, 14, 3}, QString()});
    Servis::InsertRows(s, 10, 3);
    Servis::DeleteRows(s, 2, 3);
    Servis::SetCellText(s, 30, 1, QStringLiteral("   "));
    Servis::SetCellTextLines(s, 31, 1, QStringLiteral("a\r\nb\rc"));
    tavOffice::SetCellTextSup(s, 32, 1, QStringLiteral("10^-3 м^2"));
    Servis::SetCellValue(s, 33, 2, 2.5);
    Servis::SetCellValue(s, 34, 2, QDate(2026, 12, 15));
    // Lengths and a coordinate with their decimals, the coordinate in a column narrower than the
    // general format needs for all its digits.
    tavOffice::SetCellNumber(s, 35, 2, 11.6, 2);
    tavOffice::SetCellNumber(s, 36, 2, 48.21, 2);
    tavOffice::SetColumnWidth(s, 4, 19);
    tavOffice::SetCellNumber(s, 37, 4, 451230.15, 2);
    tavOffice::SetColumnWidth(s, 2, 35);
    tavOffice::CopySheet(rows.get(), s, QStringLiteral("Копия"));
    const QString rowsPath = save(*rows, QStringLiteral("rows"));

    // A picture in a merged area 100 × 40 mm.
    auto pics = office::newWorkbook();
    s = pics->sheet(1);
    tavOffice::SetColumnWidth(s, 1, 50);
    tavOffice::SetColumnWidth(s, 2, 50);
    tavOffice::SetRowHeight(s, 1, 20 * 72 / 25.4);
    tavOffice::SetRowHeight(s, 2, 20 * 72 / 25.4);
    Servis::MergeCells(s, QStringLiteral("A1"), QStringLiteral("B2"));
    QImage img(300, 100, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString png = dir.filePath(QStringLiteral("wide.png"));
    img.save(png);
    tavOffice::InsertPicture(pics.get(), s, 1, 1, png, 300, 100);
    const QString picsPath = save(*pics, QStringLiteral("pictures"));

    // The statement of angles and distances, as the menu writes it.
    auto contour = std::make_shared<tavPolygon>();
    auto marks = std::make_shared<tavPolygon>();
    marks->AddTochka(QStringLiteral("Ст"), 0, 0, false);
    marks->AddTochka(QStringLiteral("Нав"), 10, 0, false);
    contour->AddTochka(QStringLiteral("1"), 0, 10, false);
    contour->AddTochka(QStringLiteral("2"), 10, 0, false);
    contour->AddTochka(QStringLiteral("3"), 10, -0.01, false);
    contour->AddTochka(QStringLiteral("4"), -5, -5, false);
    const QString ved = VedWord::MakeVedPodg(*marks->objTochki->Item(1), *marks->objTochki->Item(2), *contour);
    QFile::copy(ved, in + QStringLiteral("/ved.ods"));

    const QStringList files = {rowsPath, picsPath, in + QStringLiteral("/ved.ods")};
    Convert(files, QStringLiteral("ods"), out);
    Convert(files, QStringLiteral("pdf"), out);

    auto back = office::readWorkbook(out + QStringLiteral("/rows.ods"));
    s = back->sheet(1);
    EXPECT_EQ(OracleText(s, 11, 1), "строка 10");
    EXPECT_EQ(OracleText(s, 8, 1), "");
    EXPECT_EQ(s->mergedArea(16, 1).col2, 2);
    EXPECT_EQ(s->mergedArea(7, 4).row2, 12);
    ASSERT_NE(back->findName(QStringLiteral("KI_FIO")), nullptr);
    EXPECT_EQ(back->findName(QStringLiteral("KI_FIO"))->area.row1, 15);
    EXPECT_EQ(OracleText(s, 30, 1), "-");
    EXPECT_EQ(OracleText(s, 31, 1), "a\nb\nc");
    EXPECT_EQ(s->findCell(32, 1)->text, "10-3 м2");
    EXPECT_EQ(s->findCell(32, 1)->sup, (QVector<int>{2, 3, 6}));
    EXPECT_DOUBLE_EQ(Servis::GetCellValue(s, 33, 2).toDouble(), 2.5);
    EXPECT_EQ(Servis::GetCellValue(s, 34, 2).toDate(), QDate(2026, 12, 15));
    EXPECT_EQ(s->findCell(35, 2)->text, "11,60");
    EXPECT_EQ(s->findCell(37, 4)->text, "451230,15");
    EXPECT_NEAR(office::columnWidthMm(*s, 2), 35, 0.1);
    ASSERT_EQ(back->sheetCount(), 2);
    EXPECT_EQ(back->sheet(2)->name(), "Копия");
    EXPECT_EQ(OracleText(back->sheet(2), 11, 1), "строка 10");

    back = office::readWorkbook(out + QStringLiteral("/pictures.ods"));
    ASSERT_EQ(back->sheet(1)->pictures.size(), 1u);
    EXPECT_NEAR(back->sheet(1)->pictures[0].widthMm, 100, 0.5);
    EXPECT_NEAR(back->sheet(1)->pictures[0].heightMm, 100.0 / 3, 0.5);

    back = office::readWorkbook(out + QStringLiteral("/ved.ods"));
    s = back->sheet(1);
    EXPECT_EQ(OracleText(s, 5, 3), "Расстояние");
    EXPECT_DOUBLE_EQ(Servis::GetCellValue(s, 6, 3).toDouble(), 10);
    EXPECT_EQ(s->mergedArea(4, 1).col2, 3);

    // VEMORA_ORACLE_KEEP names a folder that receives the statement's PDF (for its picture).
    if (qEnvironmentVariableIsSet("VEMORA_ORACLE_KEEP"))
        QFile::copy(out + QStringLiteral("/ved.pdf"), qEnvironmentVariable("VEMORA_ORACLE_KEEP") + QStringLiteral("/ved-podg.pdf"));
    const QString pdf = PdfText(out + QStringLiteral("/ved.pdf"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Ведомость вычисленных углов и длин линий"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Точка наведения: Нав")));
    const QString rowsPdf = PdfText(out + QStringLiteral("/rows.pdf"));
    EXPECT_TRUE(rowsPdf.contains(QStringLiteral("строка 10")));
    for (const char* number : {"11,60", "48,21", "451230,15"})
        EXPECT_TRUE(rowsPdf.contains(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QLatin1String(number)))))
            << number << "\n" << rowsPdf.toStdString();
}

// The boundary plan's text part of two formed parcels prints with their designations and the
// neighbour in the act; the notice prints a sheet for each selected neighbour.
TEST(Oracle, TheBoundaryPlanTextPartPrints) {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    const QString target = home.file(QStringLiteral("Templates/Text/MP.fods"));
    QDir().mkpath(QFileInfo(target).absolutePath());
    ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + QStringLiteral("/data/Templates/Text/MP.fods"), target));
    registry_testing::FillBoundaryPlanParticulars([&home](const QString& n) { return home.file(n); });
    for (const char* name : {":ЗУ1", ":ЗУ2"}) {
        static double x = 0;
        auto p = model_test::MakeContour(model_test::Rect(x += 100, 0, 30, 40), 5, QString::fromUtf8(name));
        Servis::project().collPolygons.Add(p, p->Name);
    }
    SmegnikList neighbours;
    for (const char* name : {"Иванов Иван Иванович", "Сидорова Анна Петровна"}) {
        auto s = std::make_shared<tavSmegnik>();
        s->Name = QString::fromUtf8(name);
        s->KN = QStringLiteral("50:01:0101001:%1").arg(neighbours.Count() + 7);
        neighbours.Add(s);
        Servis::project().collSmegniki.Add(s);
    }
    Servis::project().collPolygons.Item(1)->SmegnikiClip =
        QStringLiteral("н1\tн2\t") + neighbours.Item(1)->NameToList() + QStringLiteral("\rн2\tн4\t") + neighbours.Item(2)->NameToList();
    Servis::PolygonsSort(true);
    const QString path = VedMP::MakeMP();
    ASSERT_FALSE(path.isEmpty());
    struct Editor final : SmegMeeting::Reader {
        SmegnikList selected;
        SmegnikList CollSmegSel() const override { return selected; }
        SmegMeeting::Values Meeting() const override { return {}; }
    } editor;
    editor.selected = neighbours;
    const SmegMeeting::OpenEditorScope reading(&editor);
    std::unique_ptr<office::Workbook> book;
    const QString notice = VedMP::FillMPSheet(12, false, book, QStringLiteral(":ЗУ1"));
    ASSERT_FALSE(notice.isEmpty());
    QTemporaryDir dir;
    Convert({path, notice}, QStringLiteral("pdf"), dir.path());
    const QString text = PdfText(dir.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".pdf")));
    for (const char* expected : {"МЕЖЕВОЙ ПЛАН", ":ЗУ1", ":ЗУ2", "Сведения о выполненных измерениях",
                                 "Акт согласования", "Иванов Иван Иванович", "Сидорова Анна Петровна"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    const QString letters = PdfText(dir.filePath(QFileInfo(notice).completeBaseName() + QStringLiteral(".pdf")));
    for (const char* expected : {"Извещение о проведении собрания", "Иванов Иван Иванович", "Сидорова Анна Петровна"})
        EXPECT_TRUE(letters.contains(QString::fromUtf8(expected))) << expected << "\n" << letters.toStdString();
}


// The survey project's and the map-plan's text parts print with their point names.
TEST(Oracle, TheSurveyProjectAndMapPlanTextPartsPrint) {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    for (const char* file : {"PM.fods", "KP.fods"})
        ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + QStringLiteral("/data/") + QString::fromLatin1(file),
                                home.file(QString::fromLatin1(file))));
    registry_testing::FillBoundaryPlanParticulars([&home](const QString& n) { return home.file(n); });
    // A formed parcel whose points are named from a first number.
    auto formed = [](const QString& name, int first) {
        auto c = model_test::MakeContour(model_test::Rect(100.0 * first, 0, 30, 40), 5, name);
        for (const auto& t : *c->objTochki) t->SetName(QString::number(first++));
        Servis::project().collPolygons.Add(c, c->Name);
    };
    auto* p = &Servis::project();
    p->bytProjectType = 2;
    p->strRazdelPM = Servis::DefaultRazdelPM();
    formed(QStringLiteral(":ЗУ1"), 101);
    Servis::PolygonsSort(true);
    const QString pm = vedPM::MakePM();
    ASSERT_FALSE(pm.isEmpty());
    Servis::ResetState();
    registry_testing::FillBoundaryPlanParticulars([&home](const QString& n) { return home.file(n); });
    p = &Servis::project();
    p->bytProjectType = 3;
    p->blnIsMapPlan = true;
    p->strNameKP = QStringLiteral("Охранная зона");
    p->strRazdelKP = Servis::DefaultRazdelKP();
    formed(QStringLiteral(":ЗУ1"), 201);
    Servis::PolygonsSort(true);
    const QString kp = VedKP::MakeKP();
    ASSERT_FALSE(kp.isEmpty());
    QTemporaryDir dir;
    Convert({pm, kp}, QStringLiteral("pdf"), dir.path());
    const QString pmText = PdfText(dir.filePath(QFileInfo(pm).completeBaseName() + QStringLiteral(".pdf")));
    for (const char* expected : {"ПРОЕКТ МЕЖЕВАНИЯ", ":ЗУ1", "101", "104"})
        EXPECT_TRUE(pmText.contains(QString::fromUtf8(expected))) << expected << "\n" << pmText.toStdString();
    const QString kpText = PdfText(dir.filePath(QFileInfo(kp).completeBaseName() + QStringLiteral(".pdf")));
    for (const char* expected : {"КАРТА (ПЛАН)", "Охранная зона", "201", "204"})
        EXPECT_TRUE(kpText.contains(QString::fromUtf8(expected))) << expected << "\n" << kpText.toStdString();
}

// A technical plan of a new building with the templates named copied into the program folder; the
// building, still without points, is the caller's to add.
std::shared_ptr<tavPolygon> TechnicalPlanBuilding(testing_support::TempHome& home, std::initializer_list<const char*> templates) {
    for (const char* name : templates) {
        const QString file = QStringLiteral("Templates/Text/%1.fods").arg(QLatin1String(name));
        QDir().mkpath(QFileInfo(home.file(file)).absolutePath());
        EXPECT_TRUE(QFile::copy(testing_support::SourceDir() + QStringLiteral("/data/") + file, home.file(file)));
    }
    registry_testing::FillBoundaryPlanParticulars([&home](const QString& n) { return home.file(n); });
    auto& p = Servis::project();
    p.bytProjectType = 1;
    p.bytTipTP = 0;
    p.bytCodeTypeTP = 0;
    auto building = std::make_shared<tavPolygon>();
    building->Name = QStringLiteral("1");
    building->SetTipPod(35);
    return building;
}

// The technical plan's text part of one building prints its title and its points.
TEST(Oracle, TheTechnicalPlanTextPartPrints) {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    auto building = TechnicalPlanBuilding(home, {"TP"});
    int n = 0;
    for (auto [x, y] : model_test::Rect(451230, 2201540, 10, 12))
        building->AddTochka(QStringLiteral("т%1").arg(++n + 10), x, y, false);
    Servis::project().collPolygons.Add(building, building->Name);
    const QStringList paths = VedTP::MakeTP(false);
    ASSERT_EQ(paths.size(), 1);
    QTemporaryDir dir;
    Convert(paths, QStringLiteral("pdf"), dir.path());
    const QString text = PdfText(dir.filePath(QFileInfo(paths.first()).completeBaseName() + QStringLiteral(".pdf")));
    for (const char* expected : {"ТЕХНИЧЕСКИЙ ПЛАН", "ЗДАНИЯ", "Описание местоположения", "т11", "т14", "451230"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

// The declaration of a building and the characteristics of its technical plan print their marks
// and values.
TEST(Oracle, TheDeclarationAndTheCharacteristicsPrint) {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    auto building = TechnicalPlanBuilding(home, {"TP", "Declaration"});
    building->Construction_Name = QStringLiteral("Гостевой дом");
    building->Wall = QStringLiteral("Кирпичные");
    building->Area = 45.67;
    building->floors = QStringLiteral("2");
    for (auto [x, y] : model_test::Rect(451230, 2201540, 10, 12)) building->AddTochka(QString::number(x), x, y, false);
    Servis::project().collPolygons.Add(building, building->Name);
    const QStringList plan = VedTP::MakeTP(false);
    const QStringList declaration = VedTP::MakeDeclaration(false, 0);
    ASSERT_EQ(plan.size(), 1);
    ASSERT_EQ(declaration.size(), 1);
    QTemporaryDir dir;
    Convert({plan.first(), declaration.first()}, QStringLiteral("pdf"), dir.path());
    auto text = [&dir](const QString& path) {
        return PdfText(dir.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".pdf")));
    };
    const QString planText = text(plan.first());
    for (const char* expected : {"Характеристики объекта недвижимости", "здание", "Гостевой дом", "45,7", "Кирпичные"})
        EXPECT_TRUE(planText.contains(QString::fromUtf8(expected))) << expected << "\n" << planText.toStdString();
    const QString declarationText = text(declaration.first());
    for (const char* expected : {"Декларация об объекте недвижимости", "Гостевой дом", "45,7", "Петров"})
        EXPECT_TRUE(declarationText.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                              << declarationText.toStdString();
    // The marks of a building with brick walls: "Здание V", "Стены: кирпичные V".
    EXPECT_TRUE(declarationText.contains(QRegularExpression(QStringLiteral("Здание\\s+V\\b"))))
        << declarationText.toStdString();
    EXPECT_TRUE(declarationText.contains(QRegularExpression(QStringLiteral("кирпичные\\s+V\\b"))))
        << declarationText.toStdString();
}

// The complex works' text part prints the designations of its parcels and building.
TEST(Oracle, TheComplexWorksTextPartPrints) {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    const QString target = home.file(QStringLiteral("Templates/Text/KKR.fods"));
    QDir().mkpath(QFileInfo(target).absolutePath());
    ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + QStringLiteral("/data/Templates/Text/KKR.fods"), target));
    registry_testing::FillBoundaryPlanParticulars([&home](const QString& n) { return home.file(n); });
    auto& p = Servis::project();
    p.bytProjectType = 4;
    p.strKvartalKKR = QStringLiteral("50:01:0101001");
    const struct {
        qint32 kind;
        const char* name;
        double x;
        quint8 level;
    } contours[] = {{0, "50:01:0101001:1", 0, 0}, {5, ":ЗУ1", 100, 0}, {35, "50:01:0101001:10", 5, 0}};
    for (const auto& c : contours) {
        auto contour = model_test::MakeContour(model_test::Rect(451200 + c.x, 2201500, 20, 30), c.kind, QString::fromUtf8(c.name));
        contour->TreeLevel = c.level;
        p.collPolygons.Add(contour, contour->Name);
    }
    Servis::PolygonsSort(true);
    const QString path = VedKKR::MakeKKR();
    ASSERT_FALSE(path.isEmpty());
    QTemporaryDir dir;
    Convert({path}, QStringLiteral("pdf"), dir.path());
    const QString text = PdfText(dir.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".pdf")));
    for (const char* expected : {"КАРТА-ПЛАН ТЕРРИТОРИИ", "50:01:0101001:1", ":ЗУ1", "50:01:0101001:10",
                                 "Сведения об образуемых земельных участках", "451200", "Акт согласования"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

}  // namespace

