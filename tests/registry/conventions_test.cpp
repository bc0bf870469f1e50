#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>

#include "common/collection.h"
#include "common/engineers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/buildings/oks.h"
#include "model/polygon/polygon.h"
#include "registry/export/export_context.h"

namespace {

struct NameCase {
    const char* document;
    quint8 projectType;
    quint8 status;      // the dialog's status: 10 the scheme of parcel layout
    quint8 worksKind;   // technical plan's kind of works
    bool req2014;
    bool statement;     // the request builder writes a statement
    bool removed;
};

void SetDocument(ExportContext& context, const NameCase& c) {
    Servis::project().bytProjectType = c.projectType;
    Servis::project().bytCodeTypeTP = c.worksKind;
    Servis::startup().bytStatusXML = c.status;
    context.IsReq2014 = c.req2014;
    context.blnReqBuilding = c.statement;
}

}  // namespace

TEST(ExportNames, UnderscoresByTheKindOfDocument) {
    const NameCase cases[] = {
        {"boundary plan", 0, 0, 0, false, false, true},
        {"boundary plan in a request statement", 0, 0, 0, false, true, true},
        {"scheme of parcel layout", 0, 10, 0, false, false, false},
        {"scheme of parcel layout, 2014 request", 0, 10, 0, true, false, true},
        {"technical plan", 1, 0, 0, false, false, true},
        {"inspection act", 1, 0, 3, false, false, true},
        {"inspection act in a request statement", 1, 0, 3, false, true, false},
        {"inspection act in a 2014 request statement", 1, 0, 3, true, true, true},
        {"map-plan", 3, 0, 0, false, false, true},
        {"map-plan in a request statement", 3, 0, 0, false, true, false},
        {"complex works", 4, 0, 0, false, false, true},
        {"survey project", 2, 0, 0, false, false, false},
        {"survey project, 2014 request", 2, 0, 0, true, false, true},
    };
    for (const NameCase& c : cases) {
        ExportContext context;
        SetDocument(context, c);
        EXPECT_EQ(context.TagName(QStringLiteral("Entity_Spatial")),
                  c.removed ? QStringLiteral("EntitySpatial") : QStringLiteral("Entity_Spatial"))
            << c.document;
        EXPECT_EQ(context.TagName(QStringLiteral("Name")), QStringLiteral("Name")) << c.document;
    }
    // Names asked for again and again, and a name changed in place after it was answered, each
    // get their own answer.
    ExportContext context;
    SetDocument(context, cases[0]);
    for (int i = 0; i < 2000; ++i) {
        const QString name = QStringLiteral("A_%1_b").arg(i % 300);
        ASSERT_EQ(context.TagName(name), QStringLiteral("A%1b").arg(i % 300)) << i;
    }
    EXPECT_EQ(context.TagName(QStringLiteral("X_1")), QStringLiteral("X1"));
    QString changed = QString::fromLatin1("X_1");  // characters of its own
    EXPECT_EQ(context.TagName(changed), QStringLiteral("X1"));
    changed[2] = u'3';
    EXPECT_EQ(context.TagName(changed), QStringLiteral("X3"));
}

TEST(ExportNames, ObjectTagByKind) {
    const char* tags[] = {"Building", "Construction", "Uncompleted", "Uncompleted", "Flat", "UnifiedComplex",
                          "CarParkingSpace"};
    ExportContext context;
    for (quint8 kind = 0; kind < 7; ++kind) {
        context.bytObjectType = kind;
        EXPECT_EQ(context.ObjectTag(), QString::fromUtf8(tags[kind])) << int(kind);
    }
}

TEST(ExportNumbers, FormatNumberHasAPointAndNoGroupingInAnyLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");  // where the machine has it
    Servis::startup().DecimalSeparator = QStringLiteral(",");
    Servis::settings().bytOkruglType = 0;
    EXPECT_EQ(ExportContext::FormatNumber(1234.5, 2), QStringLiteral("1234.50"));
    EXPECT_EQ(ExportContext::FormatNumber(-0.5, 0), QStringLiteral("-1"));
    EXPECT_EQ(ExportContext::FormatNumber(0.25, 1), QStringLiteral("0.3"));
    Servis::settings().bytOkruglType = 1;  // halves to even
    EXPECT_EQ(ExportContext::FormatNumber(1234567.891, 2), QStringLiteral("1234567.89"));
    EXPECT_EQ(ExportContext::FormatNumber(0.25, 1), QStringLiteral("0.2"));
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(before);
}

TEST(ExportNumbers, ScaleText) {
    for (const char* good : {"1:500", "1:0500", "1:1"}) EXPECT_TRUE(ExportContext::TestScale(QString::fromUtf8(good))) << good;
    for (const char* bad : {"1:", "1:500.5", "1:-5", "500", "1: 500", "1:+5", "2:500", ""})
        EXPECT_FALSE(ExportContext::TestScale(QString::fromUtf8(bad))) << bad;
}

TEST(ExportVersions, ListsAndSelection) {
    ExportContext context;
    context.cboVersionSchema = ExportContext::VersionEntries(VersionedDocument::BoundaryPlan);
    context.SetVersionSchema(4);
    EXPECT_EQ(context.cboVersionSchema[context.intVersionSchemaIndex].text, QStringLiteral("05 версия (не актуальна)"));
    context.SetVersionSchema(6);
    EXPECT_EQ(context.GetVersionSchema(), 6);
    EXPECT_EQ(context.cboVersionSchema[context.intVersionSchemaIndex].text, QStringLiteral("08 версия (не актуальна)"));
    context.SetVersionSchema(3);  // no entry carries it: the first one
    EXPECT_EQ(context.intVersionSchemaIndex, 0);
    EXPECT_EQ(context.GetVersionSchema(), 4);

    context.cboVersionSchema = ExportContext::VersionEntries(VersionedDocument::InspectionAct);
    context.SetVersionSchema(1);
    EXPECT_EQ(context.cboVersionSchema[context.intVersionSchemaIndex].text, QStringLiteral("02 версия (не актуальна)"));
    context.cboVersionSchema = ExportContext::VersionEntries(VersionedDocument::TechnicalPlan);
    context.SetVersionSchema(2);
    EXPECT_EQ(context.cboVersionSchema[context.intVersionSchemaIndex].text, QStringLiteral("06 версия"));
}

TEST(ExportAddressTypes, OnlyExactTypesOfThe2014Schemas) {
    ExportContext context;
    EXPECT_EQ(context.AddressTypeReq2014(QStringLiteral("корп")), QStringLiteral("корп"));
    context.IsReq2014 = true;
    const std::pair<const char*, const char*> cases[] = {
        {"корп", "к"},       {"Корп", "Корп"},    {"к", "ком"},        {"уч", "уч-к"},       {"вл", "влд"},
        {"сооружение", "срж"}, {"строение", "стр"}, {"строен", "стр"}, {"проселок", "просёлок"}, {"корп.", "корп."},
    };
    for (const auto& [type, written] : cases)
        EXPECT_EQ(context.AddressTypeReq2014(QString::fromUtf8(type)), QString::fromUtf8(written)) << type;
}

TEST(ExportRemarks, ShownOnlyWhenThereAreAndAnsweredByTheButton) {
    struct Shown {
        int calls = 0;
        quint8 kind = 0;
        QString text;
        quint8 answer = 0;
    } shown;
    ExportContext::remarksWindow() = [&shown](quint8 kind, const QString& text) {
        ++shown.calls;
        shown.kind = kind;
        shown.text = text;
        return shown.answer;
    };
    ExportContext context;
    EXPECT_TRUE(context.ShowZamech());
    EXPECT_EQ(shown.calls, 0);

    context.AddZamech(QStringLiteral("Первое"));
    context.AddZamech(QStringLiteral("Первое"));
    EXPECT_TRUE(context.ShowZamech());
    EXPECT_EQ(shown.kind, 3);
    EXPECT_EQ(shown.text, QStringLiteral("Первое\r\nПервое\r\n"));
    shown.answer = 1;  // the right-hand button, or Esc
    EXPECT_FALSE(context.ShowZamech());
    context.IsReq = true;
    EXPECT_FALSE(context.ShowZamech());
    EXPECT_EQ(shown.kind, 2);
    EXPECT_EQ(context.strZamech, QStringLiteral("Первое\r\nПервое\r\n"));  // left as it was

    context.StartDocument();
    EXPECT_TRUE(context.strZamech.isEmpty());

    // A remark said once a document: neither the first line nor a later one again, while a line
    // that only ends like one of them is another remark.
    for (const char* line : {"Первое", "Второе", "Первое", "Второе", "рое"})
        context.AddZamechOnce(QString::fromUtf8(line));
    EXPECT_EQ(context.strZamech, QStringLiteral("Первое\r\nВторое\r\nрое\r\n"));

    // A remark that says the document will fail: the sentence takes the place of whatever marks
    // its text closes with, so that the window shows no two marks in a row; brackets and quotes
    // stay, a note keeps its text as it is.
    const struct {
        const char* text;
        ExportContext::Remark kind;
        const char* shown;
    } lines[] = {
        {"Данные помещений не заполнены!", ExportContext::Remark::FailsSchema, "Данные помещений не заполнены"},
        {"Не указан номер.", ExportContext::Remark::FailsSchema, "Не указан номер"},
        {"Где образ?", ExportContext::Remark::FailsSchema, "Где образ"},
        {"Смотрите окно «Проект»...", ExportContext::Remark::FailsSchema, "Смотрите окно «Проект»"},
        {"Не указан код\u2026 ", ExportContext::Remark::FailsSchema, "Не указан код"},
        {"Не установлен адрес заказчика: Петров. (Обязателен при отсутствии СНИЛС).", ExportContext::Remark::FailsSchema,
         "Не установлен адрес заказчика: Петров. (Обязателен при отсутствии СНИЛС)"},
        {"Участок 'ЗУ1'", ExportContext::Remark::FailsSchema, "Участок 'ЗУ1'"},
        {"Данные не заполнены!", ExportContext::Remark::Note, nullptr},
    };
    const QString sentence = QStringLiteral(": документ не пройдёт проверку по XML-схеме");
    for (const auto& line : lines) {
        context.StartDocument();
        context.AddZamech(QString::fromUtf8(line.text), line.kind);
        shown.text.clear();
        context.ShowZamech();
        EXPECT_EQ(shown.text, (line.shown ? QString::fromUtf8(line.shown) + sentence : QString::fromUtf8(line.text)) +
                                  QStringLiteral("\r\n"))
            << line.text;
    }
    ExportContext::remarksWindow() = nullptr;
}

TEST(ExportObjects, BlocksWithoutContoursAndTheApartmentHouse) {
    Servis::Project& p = Servis::project();
    p.collOKS.reset();
    EXPECT_TRUE(ExportContext::IsNoKonturs());
    p.collOKS = std::make_shared<OrderedCollection<std::shared_ptr<tavOKS>>>();
    EXPECT_TRUE(ExportContext::IsNoKonturs());

    auto house = std::make_shared<tavPolygon>();
    house->Assignation_Code = QStringLiteral("204003000000");  // an apartment house
    house->NotIzmer = true;
    auto block = std::make_shared<tavOKS>();
    block->FirstPolygon = house;
    block->collPolygonsON.Add(house);
    p.collOKS->Add(nullptr);
    p.collOKS->Add(block);
    EXPECT_TRUE(ExportContext::IsNoKonturs());  // a null entry and an unmeasured contour are passed over
    house->NotIzmer = false;
    EXPECT_FALSE(ExportContext::IsNoKonturs());

    p.collOKS->Remove(1);
    p.bytProjectType = 1;
    p.bytTipTP = 0;
    ExportContext context;
    std::shared_ptr<tavPolygon> found;
    p.bytCodeTypeTP = 1;  // changes
    EXPECT_FALSE(context.GetApartHouse(found));
    EXPECT_EQ(found, nullptr);
    p.bytCodeTypeTP = 0;  // registration
    EXPECT_TRUE(context.GetApartHouse(found));
    EXPECT_EQ(found, house);
    house->Assignation_Code = QStringLiteral("204001000000");
    found.reset();
    EXPECT_FALSE(context.GetApartHouse(found));
}

TEST(ExportModes, PredicatesOfTheDocumentBeingWritten) {
    Servis::Project& p = Servis::project();
    ExportContext context;
    p.bytProjectType = 3;  // map-plan
    Servis::settings().bytZoneToGKN = 1;
    EXPECT_TRUE(context.IsMapPlanOnly());
    Servis::settings().bytZoneToGKN = 0;
    EXPECT_FALSE(context.IsMapPlanOnly());

    const quint8 slot = Servis::CurrentKIIndex();
    Servis::engineers().bytKIfiz[slot] = 3;  // an entrepreneur
    EXPECT_TRUE(context.IsEntrepreneurMapPlan());
    p.bytProjectType = 0;
    EXPECT_FALSE(context.IsEntrepreneurMapPlan());
    Servis::engineers().bytKIfiz[slot] = 0;

    EXPECT_FALSE(context.IsSchemaParcels());
    Servis::startup().bytStatusXML = 10;
    EXPECT_TRUE(context.IsSchemaParcels());
    Servis::settings().bytVersionSchemaKPT = 0;
    EXPECT_TRUE(context.IsRoundCoord());
    Servis::settings().bytVersionSchemaKPT = 1;
    EXPECT_FALSE(context.IsRoundCoord());
}
