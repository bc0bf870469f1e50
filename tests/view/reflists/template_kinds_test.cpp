// Template and phrase lists: kept in Setting.xml, marked rows handed to the caller's field.

#include <gtest/gtest.h>

#include "common/state.h"
#include "settings/setting_file.h"
#include "support/test_env.h"
#include "view/reflists/setting_lists.h"
#include "reflists_test_support.h"

TEST(TemplateLists, ConclusionTemplatesAreOneListForTheProjectAndTheContour) {
    testing_support::TempHome home;
    frmGrid w;
    w.strTargetText = QStringLiteral("Старый текст");
    OpenKind(w, 27, [](frmGrid& f) {
        f.tavFG->Clip(QStringLiteral("Первый\tq\rВторой\tq\rТретий\tq"));
        f.tavFG->TextMatrix(1, 2, QStringLiteral("ю"));
        f.tavFG->TextMatrix(3, 2, QStringLiteral("ю"));
        f.cmdPrinat->click();
    });
    EXPECT_EQ(w.strTargetText, QStringLiteral("Старый текст\r\nПервый\r\nТретий"));
    EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("PzPm"), QStringLiteral("strPzPmTemplate")),
              QStringLiteral("Первый\tq¦Второй\tq¦Третий\tq"));
    w.strTargetText.clear();
    OpenKind(w, 44, [](frmGrid& f) {
        EXPECT_EQ(f.tavFG->Clip2(), QStringLiteral("Первый\tq\rВторой\tq\rТретий\tq"));
        f.tavFG->TextMatrix(2, 2, QStringLiteral("ю"));
        f.cmdPrinat->click();
    });
    EXPECT_EQ(w.strTargetText, QStringLiteral("Второй"));
}

TEST(TemplateLists, MarkedAuthoritiesBecomeRowsAndNotesComeBackAsNewText) {
    testing_support::TempHome home;
    Servis::StoreSettingList(QStringLiteral("SchemaParcels"), QStringLiteral("IssueOrgans"),
                             QStringLiteral("Администрация\tq\rКомитет\tq\rМинистерство\tq"));
    frmGrid w;
    w.strIssueOrgans = QStringLiteral("Росреестр");
    OpenKind(w, 36, [](frmGrid& f) {
        f.tavFG->TextMatrix(1, 2, QStringLiteral("ю"));
        f.tavFG->TextMatrix(3, 2, QStringLiteral("ю"));
        f.cmdPrinat->click();
    });
    EXPECT_EQ(w.strIssueOrgans, QStringLiteral("Росреестр\rАдминистрация\rМинистерство"));

    w.strCaption = QStringLiteral("Шаблоны заметок");
    Servis::StoreSettingList(QStringLiteral("PzPm"), QStringLiteral("str46"), QStringLiteral("заметка 1\tq\rзаметка 2\tq"));
    OpenKind(w, 46, [](frmGrid& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Шаблоны заметок"));
        f.tavFG->TextMatrix(1, 2, QStringLiteral("ю"));
        f.tavFG->TextMatrix(2, 2, QStringLiteral("ю"));
        f.cmdPrinat->click();
    });
    EXPECT_EQ(w.strNewText, QStringLiteral("заметка 1\r\nзаметка 2"));
    OpenKind(w, 46, [](frmGrid& f) { f.cmdClose->click(); });
    EXPECT_TRUE(w.strNewText.isEmpty());
}

TEST(TemplateLists, TheOlderZoneListGetsADashRegistryNumberBeforeEachMark) {
    testing_support::TempHome home;
    const QString old = QStringLiteral("Ж-1 q\tЖилая\tq\rq\tОбщественная\tq");
    Servis::StoreSettingList(QStringLiteral("SchemaParcels"), QStringLiteral("TerritorialZone"), old);
    frmGrid w;
    OpenKind(w, 37, [](frmGrid& f) {
        EXPECT_EQ(f.tavFG->Clip2(), QStringLiteral("Ж-1 q\tЖилая\t-\tq\rq\tОбщественная\t-\tq"));
        f.tavFG->TextMatrix(1, 4, QStringLiteral("ю"));
        f.cmdPrinat->click();
    });
    EXPECT_EQ(w.strZone, (std::array<QString, 3>{"Ж-1 q", "Жилая", "-"}));
    EXPECT_EQ(Servis::LoadSettingList(QStringLiteral("SchemaParcels"), QStringLiteral("TerritorialZone2")),
              QStringLiteral("Ж-1 q\tЖилая\t-\tq\rq\tОбщественная\t-\tq"));
    EXPECT_EQ(Servis::LoadSettingList(QStringLiteral("SchemaParcels"), QStringLiteral("TerritorialZone")), old);
}

TEST(TemplateLists, OkWithNothingMarkedLeavesTheCallersFieldsAlone) {
    testing_support::TempHome home;
    for (quint8 kind : {27, 35, 38, 42}) {
        frmGrid w;
        w.strTargetText = QStringLiteral("поле");
        w.strZone = {QStringLiteral("обозначение"), QStringLiteral("вид"), QStringLiteral("номер")};
        OpenKind(w, kind, [](frmGrid& f) { f.cmdPrinat->click(); });
        EXPECT_EQ(w.strTargetText, QStringLiteral("поле")) << int(kind);
        EXPECT_EQ(w.strZone[0], QStringLiteral("обозначение")) << int(kind);
    }
    // The last marked wording replaces the field, its object words filled in.
    frmGrid w;
    Servis::StoreSettingList(QStringLiteral("TP"), QStringLiteral("strVidRabotTP"),
                             QStringLiteral("первое\tq\rсозданием #OKS#\tq"));
    OpenKind(w, 35, [](frmGrid& f) {
        f.tavFG->TextMatrix(1, 2, QStringLiteral("ю"));
        f.tavFG->TextMatrix(2, 2, QStringLiteral("ю"));
        f.cmdPrinat->click();
    });
    EXPECT_EQ(w.strTargetText, QStringLiteral("созданием здания"));
}

TEST(TemplateLists, AnEmptyStoredListShowsTheBuiltInOneOnlyWhereItShould) {
    testing_support::TempHome home;
    struct Case {
        quint8 kind;
        const char* section;
        const char* key;
        bool builtIn;
    };
    const Case cases[] = {
        {27, "PzPm", "strPzPmTemplate", true},      {40, "PzPm", "strZakluchPmTemplate", false},
        {46, "PzPm", "str46", false},                {35, "TP", "strVidRabotTP", true},
        {36, "SchemaParcels", "IssueOrgans", false}, {42, "Names", "Building", true},
    };
    for (const Case& c : cases) {
        Servis::StoreSettingList(QString::fromLatin1(c.section), QString::fromLatin1(c.key), QString());
        frmGrid w;
        OpenKind(w, c.kind, [&c](frmGrid& f) {
            EXPECT_EQ(f.tavFG->Clip2().isEmpty(), !c.builtIn) << int(c.kind);
            if (!c.builtIn) {
                EXPECT_EQ(f.tavFG->Rows(), 2) << int(c.kind);  // the one entry row
            }
            f.cmdClose->click();
        });
    }
}
