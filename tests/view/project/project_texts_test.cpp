// The project dialog's texts and small commands: the work-kind sentences as the dialog composes
// them, the templates, the conclusion sections, the map-plan area, the premises and parking
// places, the coordinate systems and the remembered defaults.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/validators.h"
#include "common/zip.h"
#include "controls/grid/grid_control.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "geometry/coords/coord_system.h"
#include "model/records/address.h"
#include "model/buildings/flat.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "project/undo.h"
#include "project_test_support.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"
#include "view/reflists/frm_grid.h"
#include "view/reflists/setting_lists.h"

using namespace project_testing;
using testing_support::ScopedScriptedUi;

namespace {

Servis::Project& TextsPr() { return Servis::project(); }

std::shared_ptr<tavPolygon> TextsContour(qint32 kind, const QString& name, double x0) {
    auto p = std::make_shared<tavPolygon>();
    p->TipPod = kind;
    p->Name = name;
    int i = 0;
    for (auto [x, y] : QList<std::pair<double, double>>{{x0, 0}, {x0 + 10, 0}, {x0 + 10, 10}, {x0, 10}})
        p->AddTochka(QString::number(++i), x, y);
    p->KalkMaxMin(true);
    TextsPr().collPolygons.Add(p, name);
    return p;
}

void TextsAddress() {
    TextsPr().objAddress = std::make_shared<tavAddress>();
    TextsPr().objAddress->CityType = S("г");
    TextsPr().objAddress->CityName = S("Химки");
}

QString TextsFlat() {
    tavFlat f;
    f.strMethodFlat = QStringLiteral("-");
    return f.Save();
}

}  // namespace

TEST(ProjectTexts, BoundaryPlanKindComposesButNotWhileLoadingOrUndoing) {
    TextsPr().bytProjectType = 0;
    TextsPr().bytVidRabot = 1;
    TextsPr().strVidRabot = S("прежний текст");
    TextsAddress();
    TextsContour(5, S("ЗУ1"), 0)->prev = S("50:20:0010101:15");
    TextsContour(5, S("ЗУ2"), 100)->prev = S("50:20:0010101:15");
    Servis::PolygonsSort();
    OpenProjectDialog([](frmProject& f) {
        EXPECT_EQ(f.txtVidRabot->toPlainText(), S("прежний текст"));  // the load composes nothing
        EXPECT_TRUE(f.cmdUpdateVidRabot->isEnabled());
        f.RememberUndoValue(f.cboVidRabot);
        f.cboVidRabot->setCurrentIndex(3);
        EXPECT_EQ(f.txtVidRabot->toPlainText(),
                  S("образованием 2 земельных участков путем раздела с сохранением в измененных границах исходного "
                    "земельного участка с кадастровым номером 50:20:0010101:15"));
        ASSERT_EQ(f.collUndo().Count(), 1);  // the kind and its sentence are one step
        f.cmdUndo->click();
        EXPECT_EQ(f.cboVidRabot->currentIndex(), 1);
        EXPECT_EQ(f.txtVidRabot->toPlainText(), S("прежний текст"));

        f.txtVidRabot->setPlainText(S("правка"));
        f.cmdUpdateVidRabot->click();  // the button discards a hand edit
        EXPECT_TRUE(f.txtVidRabot->toPlainText().startsWith(S("образованием 2 земельных участков путем раздела ")));
        f.cmdClose_Click();
    });
}

TEST(ProjectTexts, TechnicalPlanNamesTheKindTheDialogShows) {
    testing_support::TempHome home;
    TextsPr().bytProjectType = 1;
    TextsPr().bytTipTP = 0;  // a building stored
    TextsPr().strFlatsProject = TextsFlat();
    TextsAddress();
    Servis::StoreSettingList(S("TP"), S("strVidRabotTP"), S("изменением #OKS#\tq"));
    const int shown = OpenProjectDialog(
        [](frmProject& f) {
            f.cboTP->setCurrentIndex(4);
            ASSERT_TRUE(f.txtAdres->toPlainText().contains(S("Химки")));
            EXPECT_EQ(f.txtVidRabotTP->toPlainText(),
                      S("созданием помещения, расположенного по адресу: ") + f.txtAdres->toPlainText());
            f.cmdVidRabotTP->click();
            EXPECT_EQ(f.txtVidRabotTP->toPlainText(), S("изменением помещения"));
            f.cmdClose_Click();
        },
        [](QDialog& d) {
            auto& grid = static_cast<frmGrid&>(d);
            grid.tavFG->TextMatrix(1, 2, S("ю"));
            grid.cmdPrinat->click();
        });
    EXPECT_EQ(shown, QDialog::Rejected);
}

// With no object to describe yet (no contour, no premises), «Обновить» and a new object kind keep
// the sentence the engineer typed.
TEST(ProjectTexts, TechnicalPlanKeepsATypedSentenceWhileNoObjectExists) {
    TextsPr().bytProjectType = 1;
    TextsPr().bytTipTP = 0;
    TextsPr().bytCodeTypeTP = 0;
    TextsPr().strVidRabot = S("созданием здания на участке 50:20:0010101:15");
    OpenProjectDialog([](frmProject& f) {
        f.cmdUpdateVidRabotTP->click();
        EXPECT_EQ(f.txtVidRabotTP->toPlainText(), S("созданием здания на участке 50:20:0010101:15"));
        f.cboTP->setCurrentIndex(1);
        EXPECT_EQ(f.txtVidRabotTP->toPlainText(), S("созданием здания на участке 50:20:0010101:15"));
        f.cmdClose_Click();
    });
}

TEST(ProjectTexts, ConclusionSectionsAndLengthMark) {
    TextsPr().bytProjectType = 4;
    frmProject::bytPZMem() = 0;
    OpenProjectDialog([](frmProject& f) {
        for (int i = 0; i < 10; ++i) {
            f.cboPZ->setCurrentIndex(i);
            f.txtPZ->setPlainText(QStringLiteral("раздел %1").arg(i));
        }
        f.cboPZ->setCurrentIndex(2);
        EXPECT_EQ(f.txtPZ->toPlainText(), S("раздел 2"));
        f.RememberUndoValue(f.txtPZ);
        f.txtPZ->setPlainText(S("правка"));
        f.cmdUndo->click();  // the undone text is what OK stores
        EXPECT_EQ(f.txtPZ->toPlainText(), S("раздел 2"));

        f.txtVidRabotTP->setPlainText(QString(4001, u'а'));
        EXPECT_EQ(f.txtVidRabotTP->palette().color(QPalette::Text), Servis::MarkColor(false));
        f.txtVidRabotTP->setPlainText(QString(4000, u'а'));
        EXPECT_EQ(f.txtVidRabotTP->palette().color(QPalette::Text), Servis::MarkColor(true));
        f.cmdPrinat_Click();
    });
    for (int i = 0; i < 10; ++i) EXPECT_EQ(TextsPr().strPZKKR[i], QStringLiteral("раздел %1").arg(i)) << i;
}

TEST(ProjectTexts, NoteTemplatesIntoAnEmptyBoxLeaveNoLeadingBreak) {
    testing_support::TempHome home;
    Servis::StoreSettingList(S("PzPm"), S("str46"), S("заметка\tq"));
    const auto pick = [](QDialog& d) {
        auto& grid = static_cast<frmGrid&>(d);
        EXPECT_EQ(grid.windowTitle(), S("Шаблоны заметок"));
        grid.tavFG->TextMatrix(1, 2, S("ю"));
        grid.cmdPrinat->click();
    };
    OpenProjectDialog(
        [](frmProject& f) {
            f.cmdNotes->click();
            EXPECT_EQ(frmProject::BoxText(f.txtNotes), S("заметка"));
            f.cmdNotes->click();
            EXPECT_EQ(frmProject::BoxText(f.txtNotes), S("заметка\r\nзаметка"));
            f.cmdClose_Click();
        },
        pick);
}

TEST(ProjectTexts, MapPlanAreaAsksOnlyOverAValue) {
    TextsPr().bytProjectType = 3;
    TextsPr().bytVisitPurpose = 1;  // a change: the parcels of the document
    Servis::settings().bytOkruglType = 2;
    Servis::settings().blnMKdP = false;
    OpenProjectDialog([](frmProject& f) {
        f.cmdAreaKP->click();  // no parcel in the document: nothing
        EXPECT_EQ(f.txtAreaKP->TextDouble(), 0);
        f.cmdClose_Click();
    });
    TextsContour(0, S("50:20:0010101:1"), 0)->Area = 1234.9;
    Servis::PolygonsSort();
    OpenProjectDialog([](frmProject& f) {
        f.cmdAreaKP->click();  // both 0: no question
        EXPECT_EQ(f.txtAreaKP->TextDouble(), 1234);
        {
            ScopedScriptedUi ui;
            ui->ExpectMessage(S("Заменить значение площади и допуска?"), platform::vbNo);
            f.txtAreaKP->setTextDouble(5);
            f.cmdAreaKP->click();
            EXPECT_EQ(f.txtAreaKP->TextDouble(), 5);
        }
        f.cmdClose_Click();
    });
}

TEST(ProjectTexts, PremisesEditorChangesTheProjectAtOnce) {
    ProjectMain main;
    TextsPr().bytProjectType = 1;
    TextsPr().bytTipTP = 4;
    TextsAddress();
    QString answer;  // what the editor hands back; the input when null
    bool cancel = true;
    Servis::openers().flats = [&](Servis::FlatsCall& call) {
        EXPECT_FALSE(call.IsMM);
        if (!cancel) call.strFlatsCache = answer;
        return !cancel;
    };
    OpenProjectDialog([&](frmProject& f) {
        ASSERT_TRUE(f.cmdFlats->isEnabled());
        f.txtVidRabotTP->setPlainText(S("своё"));
        const qsizetype steps = f.collUndo().Count();
        f.cmdFlats->click();  // cancelled: nothing
        EXPECT_EQ(f.collUndo().Count(), steps);
        EXPECT_EQ(f.txtVidRabotTP->toPlainText(), S("своё"));
        EXPECT_FALSE(main.modified);

        cancel = false;
        answer = TextsFlat();
        f.cmdFlats->click();
        EXPECT_EQ(f.cmdFlats->text(), S("Изменить помещения..."));
        ASSERT_EQ(f.collUndo().Count(), steps + 2);  // the records, then the rebuilt sentence
        EXPECT_EQ(f.collUndo().Item(steps + 1)->ToolTip(), S("Изменение сведений о помещениях"));
        ASSERT_TRUE(f.txtAdres->toPlainText().contains(S("Химки")));
            EXPECT_EQ(f.txtVidRabotTP->toPlainText(),
                      S("созданием помещения, расположенного по адресу: ") + f.txtAdres->toPlainText());
        EXPECT_TRUE(main.modified);
        f.cmdClose_Click();
    });
    EXPECT_EQ(TextsPr().strFlatsProject, TextsFlat());  // Cancel keeps it
    answer.clear();
    OpenProjectDialog([](frmProject& f) {
        f.cmdFlats->click();
        EXPECT_EQ(f.cmdFlats->text(), S("Добавить помещения..."));
        f.cmdClose_Click();
    });
    EXPECT_TRUE(TextsPr().strFlatsProject.isEmpty());
    Servis::openers().flats = nullptr;
}

TEST(ProjectTexts, CoordinateSystemsListAsEditedAndRememberedDefaults) {
    testing_support::TempHome home;
    auto list = std::make_shared<CoordSystemList>();
    auto system = std::make_shared<tavCoordSystem>();
    system->Name = S("МСК-50");
    list->Add(system, system->Name);
    Servis::collCoordSystems() = list;
    TextsPr().strCoordSystemProject = system->NameToList();
    TextsPr().bytCoordZoneProject = 1;
    OpenProjectDialog(
        [&](frmProject& f) {
            const QString shown = f.cboCoordSystem->currentText();
            f.cmdEditCoordSystem->click();
            ASSERT_EQ(f.cboCoordSystem->count(), 1);
            EXPECT_EQ(f.cboCoordSystem->itemText(0), system->NameToList());
            EXPECT_EQ(f.cboCoordSystem->currentText(), shown);
            EXPECT_EQ(f.collUndo().Count(), 0);

            f.txtDateGeodesicBase->setTextDate(QDate(2024, 3, 5));
            f.cmdDateGeodesicSave->click();
            f.txtDateGeodesicBase->setTextDate(QDate(2025, 1, 1));
            f.cboNameDogovor->setEditText(S("Контракт"));
            f.cmdNameDogovorSave->click();
            f.cmdClose_Click();
        },
        [&](QDialog& editor) {
            system->Name = S("МСК-77");  // renamed in the editor
            editor.reject();
        });
    EXPECT_EQ(tavXML::GetSettingXML(S("Project"), S("dateGeodesicBase")), S("05.03.2024"));
    EXPECT_EQ(tavXML::GetSettingXML(S("Project"), S("strNameDogovor")), S("Контракт"));
}

// Each "to the word processor" button writes a text document of its title and its text.
TEST(ProjectTexts, TheTextButtonsWriteTextDocuments) {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    const auto content = [&](const QString& odt) {
        QString folder = home.file(S("unpacked/") + QFileInfo(odt).completeBaseName());
        QDir().mkpath(folder);
        EXPECT_EQ(tavZIP::UnZip(odt, folder), QString());
        return QString::fromUtf8(testing_support::ReadBytes(folder + S("/content.xml")));
    };
    const struct {
        quint8 type;
        const char* button;
        const char* title;
    } cases[] = {
        {0, "cmdPZtoWord", "Заключение кадастрового инженера"},
        {2, "cmdPZtoWord", "Пояснительная записка"},
        {4, "cmdPZtoWord", "7. Пояснения к разделам карты-плана территории"},
        {2, "cmdZakluchPMtoWord", "Заключение кадастрового инженера"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        viewer.opened.clear();
        TextsPr().bytProjectType = c.type;
        frmProject::bytPZMem() = 0;
        OpenProjectDialog([&](frmProject& f) {
            f.txtPZ->setPlainText(S("Текст SQR"));
            f.txtZakluchPM->setPlainText(S("Заключение по проекту"));
            f.findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
            f.cmdClose_Click();
        });
        ASSERT_EQ(viewer.opened.size(), 1);
        EXPECT_TRUE(QFileInfo(viewer.opened.first()).fileName().contains(S(c.title)));
        const QString xml = content(viewer.opened.first());
        EXPECT_TRUE(xml.contains(S(c.title)));
        if (c.type == 4) EXPECT_TRUE(xml.contains(S("1. Пояснительная записка:"))) << xml.toStdString();
        else if (QLatin1String(c.button) == QLatin1String("cmdZakluchPMtoWord")) EXPECT_TRUE(xml.contains(S("Заключение по проекту")));
        else EXPECT_TRUE(xml.contains(S("Текст √")));
    }
}
