#pragma once
// The technical plan tests' fixture: a temporary program folder holding the technical plan's
// templates, a boundary-plan project turned into a technical plan of a building, the engineer,
// and the contours, parking spaces and sheets the tests build from.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/dictionaries.h"
#include "common/engineers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/document.h"
#include "model/buildings/flat.h"
#include "model/buildings/level.h"
#include "model/buildings/oks.h"
#include "model/buildings/oks_blocks.h"
#include "model/buildings/old_number.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "platform/error.h"
#include "polygon_builders.h"
#include "reports/office/office_layer.h"
#include "reports/technical_plan/ved_tp.h"
#include "reports/templates.h"
#include "settings/xsd_dictionaries.h"
#include "support/mp_project.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"

namespace technical_plan_test {

using Pol = std::shared_ptr<tavPolygon>;
using Book = std::unique_ptr<office::Workbook>;
inline QString RS(const char* utf8) { return QString::fromUtf8(utf8); }

inline QStringList Names(std::initializer_list<const char*> names) {
    QStringList out;
    for (const char* n : names) out << RS(n);
    return out;
}

struct TechnicalPlan : ::testing::Test {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    void SetUp() override {
        for (const char* name : {"TP", "IA", "Declaration", "Notice", "NoticeAct"}) {
            const QString file = QStringLiteral("Templates/Text/%1.fods").arg(QLatin1String(name));
            const QString target = home.file(file);
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::remove(target);
            ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + QStringLiteral("/data/") + file, target));
        }
        registry_testing::FillBoundaryPlanParticulars([this](const QString& n) { return home.file(n); });
        auto& p = Servis::project();
        p.bytProjectType = 1;
        p.bytTipTP = 0;
        p.bytCodeTypeTP = 0;
        p.bytCoordZoneProject = 0;
        p.strVidRabot = RS("Создание здания");
        p.strPZ = RS("-");
        p.strNomerDogovor = RS("12");
        p.dateDogovor = QDate(2024, 3, 5);
        p.PolENK = std::make_shared<tavPolygon>();
        p.PolENK->TipPod = 33;
        // The engineer: no legal entity, member 0123 of a self-regulating organisation since 15.01.2020.
        QStringList cells = Servis::engineers().Row(0);
        cells[0] = RS("Петров");
        cells[1] = RS("Пётр");
        cells[2] = RS("Петрович");
        cells[8] = QString();
        cells[22] = RS("Ассоциация кадастровых инженеров");
        cells[23] = RS("0123");
        cells[24] = RS("15.01.2020");
        Servis::engineers().SetRow(0, cells);
    }
    // A building contour of 10 × 12 m at (x, y) with points 1..4, opening a block at level 0.
    static Pol Building(const QString& name, quint8 level = 0, double x = 0, qint32 kind = 35) {
        auto c = model_test::MakeContour(model_test::Rect(x, 0, 10, 12), kind, name);
        c->TreeLevel = level;
        Servis::project().collPolygons.Add(c, name);
        return c;
    }
    static Pol Contour(qint32 kind, const QString& name, const QList<std::pair<double, double>>& xy, quint8 level = 1) {
        auto c = model_test::MakeContour(xy, kind, name);
        c->TreeLevel = level;
        Servis::project().collPolygons.Add(c, name);
        return c;
    }
    // A parking space's record: its number on the plan, its marks and typed distances.
    static QString ParkingRecord(const QString& number, const QString& marks = QString(), const QString& dist = QString()) {
        tavFlat f;
        f.IsMM = true;
        tavLevel level;
        level.strNumberOnPlan = number;
        f.strLevelsFlat = level.Save();
        f.strMetki = marks;
        f.strDist = dist;
        return f.Save();
    }
    static QStringList SheetNames(const office::Workbook& book) {
        QStringList names;
        for (int i = 1; i <= book.sheetCount(); ++i) names << book.sheet(i)->name();
        return names;
    }
    static QString Text(const office::Sheet* sheet, const char* cell) { return Text(sheet, QString::fromLatin1(cell)); }
    static QString Text(const office::Sheet* sheet, const QString& cell) {
        int row = 0, column = 0;
        office::parseCellName(cell, row, column);
        const office::Cell* c = sheet->findCell(row, column);
        return c ? c->text : QString();
    }
    static QString Column(const office::Sheet* sheet, char column, int first, int last) {
        QStringList out;
        for (int r = first; r <= last; ++r) out << Text(sheet, QString(QChar(column)) + QString::number(r));
        return out.join(u'|');
    }
    static std::vector<Book> Whole(bool complex = false) {
        std::vector<Book> books;
        for (const QString& path : VedTP::MakeTP(complex)) books.push_back(office::readWorkbook(path));
        return books;
    }
    static Book Section(int section, bool complex = false) {
        VedTP::TPReport report;
        Book book;
        const QString path = VedTP::FillTPSheet(report, section, false, book, complex, 0);
        EXPECT_FALSE(book);
        EXPECT_FALSE(path.isEmpty());
        return path.isEmpty() ? nullptr : office::readWorkbook(path);
    }
    // A sheet of the template in memory, for the writers called alone.
    struct Open {
        Book book;
        office::Sheet* sheet = nullptr;
        explicit Open(const char* name) {
            book = Servis::OfficeOpenWorkbook(sheet, 0, QString::fromLatin1(VedTP::kTemplateTP), 0, RS(name));
        }
    };
    // The registry's dictionaries of a technical plan (purposes, governance, address kinds).
    void LoadDictionaries() { LinkDictionaries(home); }
    static void LinkDictionaries(const testing_support::TempHome& where) {
        QFile::link(testing_support::RegistryXsdDir(), where.file(QStringLiteral("XSD")));
        tavXSD::LoadDictionaries();
    }
    static tavOKS& Block(int b) { return *Servis::project().collOKS->Item(b); }
};

}  // namespace technical_plan_test
