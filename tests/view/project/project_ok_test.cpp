// The project dialog's load, OK and Cancel: what OK writes back (and what it leaves byte for
// byte), its rules for the section flags, the scale and the coordinate system, refused values,
// a failed load, and the instruments and engineers choosers.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "common/error.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/engineers.h"
#include "common/text.h"
#include "controls/grid/grid_control.h"
#include "controls/tav_text.h"
#include "geometry/coords/coord_system.h"
#include "model/records/address.h"
#include "platform/ui.h"
#include "model/records/ish_punkt.h"
#include "project/project_defaults.h"
#include "project/project_writer.h"
#include "project_test_support.h"
#include "support/scripted_ui.h"
#include "view/reflists/frm_grid.h"

using namespace project_testing;
using testing_support::ScopedScriptedUi;

namespace {

// The value lines that differ between two writings of the project, as (before, after) pairs.
QList<QPair<QString, QString>> ChangedLines(const QStringList& before, const QStringList& after) {
    QList<QPair<QString, QString>> out;
    EXPECT_EQ(before.size(), after.size());
    for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i)
        if (before[i] != after[i]) out.append({before[i], after[i]});
    return out;
}

QString Ones(int n) { return QStringList(n, QStringLiteral("1")).join(u'\r') + u'\r'; }

// A project with a value in most fields the dialog edits.
void FillProjectFixture(quint8 type) {
    SetDefaultLandCategories();
    Servis::SwapProject(ProjectFile::NewProject(Servis::project()));
    Servis::Project& p = Servis::project();
    p.bytProjectType = type;
    p.bytCodeTypeTP = type == 1 ? 3 : 0;
    p.bytTipTP = 0;
    p.strVidRabot = S("a\r\nb\tc");
    p.strPurpose = S("цель");
    p.strNotes = S("заметки");
    p.strSKPformulaProject = S(" x ");
    p.dblSKPproject = 0.07;
    p.bytZemli = 12;
    p.bytKIproject = 2;
    p.bytMetodProject = 3;
    p.strNameDogovor = S("Решение суда");
    p.strNomerDogovor = S("12/3");
    p.dateDogovor = QDate(2026, 3, 4);
    p.dateGeodesicBase = QDate(2026, 5, 6);
    p.strCoordSystemProject = S("МСК-50");
    p.bytCoordZoneProject = 2;
    p.strPZ = S("заключение");
    p.dblAreaKP = 1234;
    p.strSchemeGeodesicPlotting = S("\\схема.pdf");
    p.strKvartalKKR = S("50:20:0101010");
    p.objIshPunkty = std::make_shared<tavIshPunkty>();
    p.objIshPunkty->ClipFromFG(S("Пункт1\tГГС\t3\t100\t200\tсохранился\tсохранился\tсохранился"));
    p.strRazdelMP = Ones(12);
    p.strRazdelTP = Ones(10);
    p.strRazdelTP2 = Ones(8);
}

}  // namespace

TEST(ProjectOk, OpenAndOkLeaveTheStoredProjectAsItWas) {
    struct Case {
        quint8 type;
        QList<QPair<QString, QString>> changes;
        bool fresh = false;  // a new project as the program makes it
    };
    const Case cases[] = {
        {0, {{S(" x "), S("x")}, {S("12"), S("0")}}},
        {1, {{S("a\r\nb\tc"), S("a b c")}, {S(" x "), S("x")}, {S("12"), S("0")}}},
        {0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Servis::ResetState();
        if (c.fresh) {
            SetDefaultLandCategories();
            Servis::SwapProject(ProjectFile::NewProject(Servis::project()));
        } else {
            FillProjectFixture(c.type);
        }
        const QStringList before = ProjectFile::ProjectLines();
        ProjectMain main;
        EXPECT_EQ(OpenProjectDialog([](frmProject& f) { f.cmdPrinat_Click(); }), QDialog::Accepted);
        const QStringList after = ProjectFile::ProjectLines();
        QStringList changedTo, changedFrom, want, wantFrom;
        for (const auto& [b, a] : ChangedLines(before, after)) {
            changedFrom.append(b);
            changedTo.append(a);
        }
        for (const auto& [b, a] : c.changes) want.append(a);
        changedTo.sort();
        want.sort();
        EXPECT_EQ(changedTo, want);
        if (!c.fresh) {
            EXPECT_TRUE(changedFrom.contains(S(" x ")));
            EXPECT_TRUE(changedFrom.contains(S("12")));
        }
        EXPECT_TRUE(Servis::project().boolSaveZapros);
        EXPECT_EQ(main.projectTypeCalls, 1);
        EXPECT_EQ(main.konturCalls, 1);
    }
}

TEST(ProjectOk, CancelAfterAnotherTypeKeepsTheStoredOne) {
    Servis::project().bytProjectType = 2;
    Servis::project().strNotes = S("старые");
    EXPECT_EQ(OpenProjectDialog([](frmProject& f) {
                  f.cboProjectType->setCurrentIndex(1);
                  f.txtNotes->setPlainText(S("новые"));
                  f.cmdClose_Click();
              }),
              QDialog::Rejected);
    EXPECT_EQ(Servis::project().bytProjectType, 2);
    EXPECT_EQ(Servis::project().strNotes, S("старые"));
}

TEST(ProjectOk, SectionFlagsFollowTheWorksKindAndTheConclusion) {
    Servis::Project& p = Servis::project();
    p.bytProjectType = 0;
    p.bytVidRabot = 8;
    const QString handSet = Ones(12);
    struct Case {
        int kind;  // chosen in cboVidRabot
        const char* pz;
        QString razdelMP, razdelTP, razdelTP2;  // before
        QString wantMP, wantTP, wantTP2;
    };
    QString mpTwo = Ones(12);
    mpTwo = Servis::SetListLine(mpTwo, S("2"), 10);
    QString tpZero = Servis::SetListLine(Ones(10), S("0"), 9);
    const Case cases[] = {
        // the same kind keeps the hand-set flags; a conclusion "x" counts as empty
        {8, "x", handSet, Ones(10), Ones(8), Servis::SetListLine(handSet, S("0"), 10),
         Servis::SetListLine(Ones(10), S("0"), 9), Servis::SetListLine(Ones(8), S("0"), 6)},
        // "xy" turns a "0" on and keeps a "2"
        {8, "xy", mpTwo, tpZero, Ones(8), mpTwo, Ones(10), Ones(8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pz);
        p.strPZ.clear();
        p.strRazdelMP = c.razdelMP;
        p.strRazdelTP = c.razdelTP;
        p.strRazdelTP2 = c.razdelTP2;
        OpenProjectDialog([&](frmProject& f) {
            f.cboVidRabot->setCurrentIndex(c.kind);
            f.txtPZ->setPlainText(S(c.pz));
            f.cmdPrinat_Click();
        });
        EXPECT_EQ(p.strRazdelMP, c.wantMP);
        EXPECT_EQ(p.strRazdelTP, c.wantTP);
        EXPECT_EQ(p.strRazdelTP2, c.wantTP2);
    }
    // Another kind replaces the hand-set flags by the defaults of that kind.
    p.strRazdelMP = handSet;
    OpenProjectDialog([](frmProject& f) {
        f.cboVidRabot->setCurrentIndex(2);
        f.cmdPrinat_Click();
    });
    EXPECT_EQ(p.bytVidRabot, 2);
    EXPECT_EQ(p.strRazdelMP, Servis::DefaultRazdelMP());
    EXPECT_NE(p.strRazdelMP, handSet);
}

TEST(ProjectOk, ScaleIsCheckedBeforeAnythingIsWritten) {
    Servis::Project& p = Servis::project();
    p.bytProjectType = 2;
    p.lngAcadMashtabPM = 2000;
    struct Case {
        const char* text;
        const char* message;  // empty: stored
    };
    const Case cases[] = {{"abc", "Некорректное значение"}, {"", "Некорректное значение"},
                          {"3000000000", "Слишком большое значение"}, {"5000", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        p.strNomerDogovor = S("старый");
        ScopedScriptedUi ui;
        if (*c.message) ui->ExpectMessage(S(c.message));
        OpenProjectDialog([&](frmProject& f) {
            f.txtNomerDogovor->setText(S("новый"));  // written before the scale
            f.cboMashtabACadPM->setEditText(S(c.text));
            f.cmdPrinat_Click();
            if (*c.message) {
                EXPECT_EQ(f.result(), 0);  // still open
                f.cmdClose_Click();
            }
        });
        EXPECT_EQ(p.lngAcadMashtabPM, *c.message ? 2000 : 5000);
        EXPECT_EQ(p.strNomerDogovor, *c.message ? S("старый") : S("новый"));
    }
}

TEST(ProjectOk, CoordinateSystemIsRebuiltOnlyWhenItChanged) {
    int rebuilt = 0;
    Servis::startup().SetCoordSystemProjectHook = [&] { ++rebuilt; };
    Servis::project().strCoordSystemProject = S("МСК-50");
    Servis::project().bytCoordZoneProject = 2;
    OpenProjectDialog([](frmProject& f) {
        f.cboCoordSystem->setEditText(S(" МСК-50 "));
        f.cmdPrinat_Click();
    });
    EXPECT_EQ(rebuilt, 0);
    EXPECT_EQ(Servis::project().strCoordSystemProject, S("МСК-50"));
    OpenProjectDialog([](frmProject& f) {
        f.cboCoordZone->setCurrentIndex(3);
        f.cmdPrinat_Click();
    });
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(Servis::project().bytCoordZoneProject, 3);
    Servis::startup().SetCoordSystemProjectHook = nullptr;
}

// A system typed in that the user's list does not hold: OK says what the documents will carry
// (the name and the code of the address's region and the zone) and keeps it only when told to;
// a listed system, and the system the project had already, pass without a word.
TEST(ProjectOk, AnUnlistedCoordinateSystemIsKeptOnlyAfterSayingWhatIsWritten) {
    auto listed = std::make_shared<tavCoordSystem>();
    listed->Name = S("МСК-50");
    listed->Region = QStringLiteral("50");
    Servis::collCoordSystems()->Clear();
    Servis::collCoordSystems()->Add(listed);
    Servis::Project& p = Servis::project();
    p.objAddress = std::make_shared<tavAddress>();
    p.objAddress->Region = QStringLiteral("69");
    struct Case {
        const char* typed;
        int reply;           // 0: no question
        const char* stored;  // what the project holds afterwards
    };
    const Case cases[] = {
        {"МСК-69", platform::vbNo, "МСК-50"},
        {"МСК-69", platform::vbYes, "МСК-69"},
        {"МСК-69", 0, "МСК-69"},  // the project's own system is not asked about again
        {"МСК-50", 0, "МСК-50"},
    };
    p.strCoordSystemProject = S("МСК-50");
    p.bytCoordZoneProject = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.reply));
        ScopedScriptedUi ui;
        if (c.reply) ui->ExpectMessage(S("Системы координат «МСК-69» нет в списке"), c.reply);
        OpenProjectDialog([&](frmProject& f) {
            f.cboCoordSystem->setEditText(S(c.typed));
            f.cmdPrinat_Click();
            if (c.reply == platform::vbNo) {
                EXPECT_EQ(f.result(), 0);  // still open, on the box
                f.cmdClose_Click();
            }
        });
        EXPECT_EQ(ui->pending(), 0);
        if (c.reply) {
            ASSERT_FALSE(ui->shown().isEmpty());
            const QString said = ui->shown().first().text;
            EXPECT_TRUE(said.contains(S("наименование «МСК-69» и код «69.2»"))) << said.toStdString();
        }
        EXPECT_EQ(p.strCoordSystemProject, S(c.stored));
    }
    Servis::collCoordSystems()->Clear();
}

TEST(ProjectOk, TabShownAtOkIsShownAgainWhenTheTypeHasIt) {
    Servis::project().bytProjectType = 0;
    OpenProjectDialog([](frmProject& f) {
        f.sstProject->setCurrentIndex(5);
        f.cmdPrinat_Click();
    });
    OpenProjectDialog([](frmProject& f) {
        EXPECT_EQ(f.sstProject->currentIndex(), 5);
        f.cmdClose_Click();
    });
    Servis::project().bytProjectType = 1;
    OpenProjectDialog([](frmProject& f) {
        EXPECT_EQ(f.sstProject->currentIndex(), 0);
        f.cmdClose_Click();
    });
}

TEST(ProjectOk, FailedLoadLeavesOnlyCancel) {
    Servis::project().strNotes = S("старые");
    Servis::project().bytProjectType = 0;
    frmProject::LoadStepHookForTests() = [](int step) {
        if (step == 15) Servis::Raise(Err::OutOfRange);
    };
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("Ошибка: "));
    OpenProjectDialog([](frmProject& f) {
        EXPECT_TRUE(f.LoadFailed());
        EXPECT_FALSE(f.cmdPrinat->isEnabled());
        f.txtNotes->setPlainText(S("новые"));
        f.cboProjectType->setCurrentIndex(3);
        f.cmdPrinat_Click();
        EXPECT_EQ(f.result(), 0);
        f.cmdClose_Click();
    });
    frmProject::LoadStepHookForTests() = nullptr;
    EXPECT_EQ(Servis::project().strNotes, S("старые"));
    EXPECT_EQ(Servis::project().bytProjectType, 0);
    EXPECT_FALSE(Servis::project().boolSaveZapros);
}

TEST(ProjectInstruments, NewProjectCaptionsAndTheChooserKeptOnlyByOk) {
    const QString pribor = S("Тахеометр\t101\tСв-1\tю\t01.01.2027\t");
    Servis::settings().strKIpribors = pribor;
    Servis::project().strPriborProject = pribor;
    Servis::project().bytPribor = 0;
    OpenProjectDialog(
        [&](frmProject& f) {
            EXPECT_TRUE(f.optPribor[0]->isChecked());
            EXPECT_TRUE(f.optPribor[0]->text().startsWith(S("Из настроек программы:\n")));
            EXPECT_EQ(f.cmdKIadditional->text(), S("Добавить дополнительных КИ..."));
            f.optPribor[1]->setChecked(true);
            f.optPribor_MouseUp(1);  // nothing ticked in the chooser
            EXPECT_TRUE(f.strPriborServis.isEmpty());
            EXPECT_TRUE(f.optPribor[1]->isChecked());
            EXPECT_EQ(f.optPribor[1]->text(), S("Средства измерения для проекта отсутствуют.\n\nВыбрать..."));
            f.cmdClose_Click();
        },
        [](QDialog& d) {
            auto& grid = static_cast<frmGrid&>(d);
            for (int r = 1; r < grid.tavFG->Rows(); ++r) grid.tavFG->TextMatrix(r, 1, S("q"));
            grid.cmdPrinat->click();
        });
    EXPECT_EQ(Servis::project().strPriborProject, pribor);
    EXPECT_EQ(Servis::project().bytPribor, 0);

    Servis::settings().strKIpribors.clear();
    Servis::project().strPriborProject.clear();
    OpenProjectDialog([](frmProject& f) {
        EXPECT_EQ(f.optPribor[0]->text(), S("Из настроек программы"));
        f.cmdClose_Click();
    });
}

// «Выбрать...» and then Cancel, with no instruments of the project's own: the choice goes back to
// the program's settings instead of staying on an empty list.
TEST(ProjectInstruments, CancelledChooserLeavesNoEmptyChoice) {
    Servis::settings().strKIpribors = S("Тахеометр\t101\tСв-1\tю\t01.01.2027\t");
    Servis::project().strPriborProject.clear();
    Servis::project().bytPribor = 0;
    OpenProjectDialog(
        [&](frmProject& f) {
            f.optPribor[1]->setChecked(true);
            f.optPribor_MouseUp(1);
            EXPECT_TRUE(f.optPribor[0]->isChecked());
            EXPECT_FALSE(f.optPribor[1]->isChecked());
            EXPECT_EQ(f.optPribor[1]->text(), S("Средства измерения для проекта отсутствуют.\n\nВыбрать..."));
            f.cmdClose_Click();
        },
        [](QDialog& d) { d.reject(); });
    EXPECT_EQ(Servis::project().bytPribor, 0);
}

TEST(ProjectInstruments, EngineersChooserHidesTheMainOneAndItsChoiceSurvivesCancel) {
    Servis::engineers().strKIfam[2] = S("Петров");
    Servis::project().bytKIproject = 3;  // slot 2
    ProjectMain main;
    OpenProjectDialog(
        [](frmProject& f) {
            f.cmdKIadditional->setEnabled(true);
            f.cmdKIadditional_Click();
            EXPECT_EQ(f.cmdKIadditional->text(), S("Изменить дополнительных КИ..."));
            f.cmdClose_Click();
        },
        [](QDialog& d) {
            auto& grid = static_cast<frmGrid&>(d);
            EXPECT_EQ(grid.tavFG->RowHeight(3), 0);  // the project's own engineer
            grid.tavFG->TextMatrix(5, 2, S("ю"));
            grid.cmdPrinat->click();
        });
    EXPECT_EQ(Servis::project().strKIadditional.split(u'\t').value(4), S("ю"));
    EXPECT_TRUE(main.modified);
}
