// The neighbours editor's window: loading and accepting, the switches, the table's menu, the
// neighbour fields with their documents and frequent lists, and undo through the controls.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPointF>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "../../controls/modal_runner.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "common/validators.h"
#include "controls/frm_status.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "model/records/document.h"
#include "model/polygon/polygon.h"
#include "model/neighbours/smeg_meeting.h"
#include "platform/user_settings.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"
#include "reports/office/workbook.h"
#include "view/neighbours/frm_sosedi.h"
#include "view/reflists/frm_grid.h"

using testing_support::ScopedScriptedUi;

namespace {

SmegnikPtr FrmNeighbour(const QString& name, const QString& kn = QString()) {
    auto s = std::make_shared<tavSmegnik>();
    s->Name = name;
    s->KN = kn;
    return s;
}

QString StoredArchive() { return tavXML::GetSettingXML(QStringLiteral("Smeg"), QStringLiteral("Smegniki")); }

class SosediWindowMain : public controls::MainWindow {
public:
    SosediWindowMain() { controls::setMainWindow(this); }
    ~SosediWindowMain() override { controls::setMainWindow(nullptr); }
    void SetModified(bool m) override { modified = m; }
    bool modified = false;
};

class SosediWindow : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* key : {"chkSmegCurrent", "chkIzv"})
            platform::DeleteSetting(platform::userStoreAppName(), QStringLiteral("Settings"), QString::fromLatin1(key));
        pol = std::make_shared<tavPolygon>();
        pol->TipPod = 5;
        Servis::project().collSmegniki = {FrmNeighbour(QStringLiteral("Иванов"), QStringLiteral("50:01:1")),
                                          FrmNeighbour(QStringLiteral("Петров"), QStringLiteral("50:01:2"))};
    }
    void TearDown() override { Servis::openers().documents = nullptr; }

    // Shows the editor for pol; work runs while it is shown, other dialogs reach nested.
    int Open(const std::function<void(frmSosedi&)>& work, const std::function<void(QDialog&)>& nested = nullptr) {
        frmSosedi f;
        f.PolUch = pol;
        ScopedModalRunner run([&](QDialog& d) {
            if (&d == &f) work(f);
            else if (nested) nested(d);
        });
        return f.Show();
    }

    static QStringList SaveStrings() {
        QStringList out;
        for (const SmegnikPtr& s : Servis::project().collSmegniki) out.append(s->SaveString());
        return out;
    }

    static void SelectRow(frmSosedi& f, int row) { f.lstSmeg->setCurrentRow(row); }

    // The boundary plan's template in the user folder, and pol the formed triangle ":ЗУ1".
    bool BoundaryPlanTemplate() {
        const QString target = home.file(QStringLiteral("Templates/Text/MP.fods"));
        QDir().mkpath(QFileInfo(target).absolutePath());
        return QFile::copy(testing_support::SourceDir() + QStringLiteral("/data/Templates/Text/MP.fods"), target);
    }
    void FormedTriangle() {
        pol->Name = QStringLiteral(":ЗУ1");
        for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 10.0}, {10.0, 10.0}}) pol->AddTochka(QStringLiteral("т"), x, y, false);
    }

    testing_support::TempHome home;
    ScopedScriptedUi ui;
    SosediWindowMain main;
    std::shared_ptr<tavPolygon> pol;
};

}  // namespace

TEST_F(SosediWindow, CancelChangesNothingButAnEditedFrequentList) {
    pol->SmegnikiClip = QStringLiteral("н1\tн2\tИванов. 50:01:1");
    pol->IzvDateSobr = QDate(2024, 1, 15);
    pol->IzvMesto = QStringLiteral("контора");
    const QStringList before = SaveStrings();
    const int rc = Open(
        [&](frmSosedi& f) {
            ASSERT_EQ(f.lstSmeg->count(), 2);
            SelectRow(f, 0);
            f.txtName->setText(QStringLiteral("Сидоров"));
            f.chkOut->setChecked(true);
            f.tavFG->TextMatrix(1, 3, QStringLiteral("другой"));
            f.txtDateSobr->setTextDate(QDate(2024, 2, 1));
            f.cboMesto->setEditText(QStringLiteral("другое место"));
            f.cmdCboListEdit_Click(5);
            EXPECT_EQ(f.cboIzvSposob->count(), 2);
            f.cmdCancel->click();
        },
        [](QDialog& d) {
            auto& g = static_cast<frmGrid&>(d);
            g.tavFG->Clip(QStringLiteral("первый\rвторой"));
            g.cmdPrinat->click();
        });
    EXPECT_EQ(rc, QDialog::Rejected);
    EXPECT_EQ(SaveStrings(), before);
    EXPECT_EQ(pol->SmegnikiClip, QStringLiteral("н1\tн2\tИванов. 50:01:1"));
    EXPECT_EQ(pol->IzvDateSobr, QDate(2024, 1, 15));
    EXPECT_EQ(pol->IzvMesto, QStringLiteral("контора"));
    EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("Smeg"), QStringLiteral("List5")), QStringLiteral("первый¦второй"));
    EXPECT_EQ(StoredArchive(), QString());
    EXPECT_FALSE(main.modified);
}

TEST_F(SosediWindow, OkStoresTheProjectListEvenFromTheArchiveView) {
    Servis::project().collSmegniki.Item(1)->AllProject = true;
    pol->SmegnikiClip = QStringLiteral("1\t2\tx");
    Open([&](frmSosedi& f) {
        EXPECT_FALSE(f.state().collSmegProject.Item(1)->AllProject);
        SelectRow(f, 1);
        f.txtKN->setText(QStringLiteral("50:01:3"));
        f.chkSmegCurrent->setChecked(true);
        f.chkArj->click();
        ASSERT_TRUE(f.state().IsArj());
        f.txtDateSobr->setTextDate(QDate(2024, 3, 1));
        f.cmdOK->click();
    });
    ASSERT_EQ(Servis::project().collSmegniki.Count(), 2);
    EXPECT_FALSE(Servis::project().collSmegniki.Item(1)->AllProject);
    EXPECT_EQ(Servis::project().collSmegniki.Item(2)->KN, QStringLiteral("50:01:3"));
    EXPECT_EQ(pol->IzvDateSobr, QDate(2024, 3, 1));
    EXPECT_EQ(StoredArchive(), QStringLiteral("TAV_CB_SMEG¦\n0"));
    EXPECT_EQ(platform::GetSetting(platform::userStoreAppName(), QStringLiteral("Settings"), QStringLiteral("chkSmegCurrent")),
              QStringLiteral("1"));
    EXPECT_TRUE(main.modified);
}

TEST_F(SosediWindow, OkWritesBackTheArchiveItRead) {
    const QString stored = Servis::EncodeCR(Servis::SmegnikiToListText({FrmNeighbour(QStringLiteral("Архивный"))}));
    tavXML::SaveSettingXML(QStringLiteral("Smeg"), QStringLiteral("Smegniki"), stored);
    Open([&](frmSosedi& f) {
        EXPECT_EQ(f.state().collSmegArj.Count(), 1);
        f.cmdOK->click();
    });
    EXPECT_EQ(StoredArchive(), stored);
}

TEST_F(SosediWindow, AStretchInTheTableSwitchesOnTheRefinedParcelsSection) {
    struct Case {
        const char* what;
        QString table;
        QString before;
        QString after;
    };
    const QString off = QStringLiteral("1\r1\r1\r1\r1\r1\r1\r0\r1");
    const QString on = QStringLiteral("1\r1\r1\r1\r1\r1\r1\r1\r1");
    const QList<Case> cases{{"a stretch", QStringLiteral("1\t2\tx"), off, on},
                            {"an empty table", QString(), off, off},
                            {"short rows, names of no point", QStringLiteral("н9\t\tx\rн7"), off, on},
                            {"flags too short", QStringLiteral("1\t2\tx"), QStringLiteral("1\r1\r1\r1\r1\r1\r1\r0"),
                             QStringLiteral("1\r1\r1\r1\r1\r1\r1\r0")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pol->SmegnikiClip = c.table;
        Servis::project().strRazdelMP = c.before;
        Open([](frmSosedi& f) { f.cmdOK->click(); });
        EXPECT_EQ(Servis::project().strRazdelMP, c.after);
        EXPECT_EQ(pol->SmegnikiClip, c.table);
    }
}

TEST_F(SosediWindow, TheCustomerSwitchAndTheMeetingSwitchFollowTheProject) {
    struct Case {
        const char* what;
        quint8 type;
        QList<qint32> kinds;
        bool customer;
        bool meeting;
    };
    const QList<Case> cases{{"one formed", 0, {5}, false, true},
                            {"formed and refined", 0, {5, 0}, true, true},
                            {"complex works", 4, {5, 0}, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Servis::project().bytProjectType = c.type;
        Servis::project().collPolygonsUch.Clear();
        for (qint32 k : c.kinds) {
            auto p = std::make_shared<tavPolygon>();
            p->TipPod = k;
            Servis::project().collPolygonsUch.Add(p);
        }
        platform::SaveSetting(platform::userStoreAppName(), QStringLiteral("Settings"), QStringLiteral("chkIzv"),
                              QStringLiteral("1"));
        Open([&](frmSosedi& f) {
            EXPECT_EQ(f.chkNotClientToAct->isVisibleTo(&f), c.customer);
            EXPECT_EQ(f.chkIzv->isChecked(), c.meeting);
            EXPECT_EQ(f.fraIzv->isVisibleTo(&f), c.meeting);
            if (c.type == 4) {
                SelectRow(f, 0);
                EXPECT_FALSE(f.cboUdost->isEnabled());
                EXPECT_TRUE(f.cboVidPrava->isEnabled());
            }
            f.cmdCancel->click();
        });
    }
}

TEST_F(SosediWindow, TheObjectionPeriodFollowsTheMeetingDate) {
    struct Case {
        QDate meeting;
        QDate from;
        QDate to;
    };
    const QList<Case> cases{{QDate(2024, 1, 15), QDate(2023, 12, 29), QDate(2024, 1, 12)},
                            {QDate(2024, 1, 17), QDate(2024, 1, 2), QDate(2024, 1, 16)}};
    Open([&](frmSosedi& f) {
        for (const Case& c : cases) {
            f.txtDateSobr->setTextDate(c.meeting);
            EXPECT_EQ(f.txtDateVozrS->TextDate(), c.from);
            EXPECT_EQ(f.txtDateVozrPo->TextDate(), c.to);
        }
        f.txtDateSobr->txt->setText(QStringLiteral("завтра"));
        EXPECT_EQ(f.txtDateSobr->TextDate(), QDate(2024, 1, 17));
        f.txtDateSobr->txt->setText(QString());
        EXPECT_FALSE(f.txtDateSobr->TextDate().isValid());
        EXPECT_EQ(f.txtDateVozrS->TextDate(), QDate(2024, 1, 2));
        EXPECT_EQ(f.txtDateVozrPo->TextDate(), QDate(2024, 1, 16));
        f.cmdCancel->click();
    });
}

TEST_F(SosediWindow, TheArchiveViewComesBackAsItWas) {
    platform::SaveSetting(platform::userStoreAppName(), QStringLiteral("Settings"), QStringLiteral("chkSmegCurrent"),
                          QStringLiteral("1"));
    platform::SaveSetting(platform::userStoreAppName(), QStringLiteral("Settings"), QStringLiteral("chkIzv"),
                          QStringLiteral("1"));
    Open([&](frmSosedi& f) {
        f.show();
        const auto geometries = [&] {
            QList<QRect> out;
            for (QWidget* w : f.findChildren<QWidget*>()) out.append(w->isVisible() ? w->geometry() : QRect());
            out.append(f.geometry());
            return out;
        };
        const QList<QRect> before = geometries();
        f.chkArj->click();
        EXPECT_FALSE(f.tavFG->isVisible());
        EXPECT_FALSE(f.fraIzv->isVisible());
        EXPECT_FALSE(f.chkOut->isVisible());
        EXPECT_TRUE(f.cmdOK->isVisible());
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Данные часто используемых смежных земельных участков"));
        const QList<QRect> inArchive = geometries();
        f.state().SetArchive(true);
        EXPECT_EQ(geometries(), inArchive);
        f.chkArj->click();
        EXPECT_EQ(geometries(), before);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Данные о смежных земельных участках"));
        f.cmdCancel->click();
    });
}

TEST_F(SosediWindow, TheTableMenuOffersTwentyFiveNamesAndWritesTheTextExactly) {
    SmegnikList many;
    for (int i = 1; i <= 30; ++i) many.Add(FrmNeighbour(QStringLiteral("ООО Рога & Копыта %1").arg(i)));
    Servis::project().collSmegniki = many;
    pol->SmegnikiClip = QStringLiteral("1\t2\t");
    int offered = -1;
    const controls::MenuRunner previous = controls::SetMenuRunner([&](QMenu& m) -> QAction* {
        offered = 0;
        for (QAction* a : m.actions()) offered += a->isVisible() ? 1 : 0;
        return m.actions().value(2);
    });
    Open([&](frmSosedi& f) {
        f.tavFG->Row(1);
        f.tavFG_Click(3, 1, 2);
        EXPECT_EQ(offered, 25);
        EXPECT_EQ(f.tavFG->TextMatrix(1, 3), many.Item(3)->NameToList());
        f.cmdCancel->click();
    });
    Servis::project().collSmegniki.Clear();
    offered = -1;
    Open([&](frmSosedi& f) {
        f.tavFG_Click(3, 1, 2);
        f.cmdCancel->click();
    });
    EXPECT_EQ(offered, -1);
    controls::SetMenuRunner(previous);
}

TEST_F(SosediWindow, FieldsWriteIntoTheNeighbourAndItsRow) {
    Servis::refLists().arrSmegList[2] = QString();
    tavXML::SaveSettingXML(QStringLiteral("Smeg"), QStringLiteral("List2"), QStringLiteral("a¦b¦"));
    Open([&](frmSosedi& f) {
        EXPECT_FALSE(f.fraSmeg->isEnabled());
        SelectRow(f, 0);
        EXPECT_TRUE(f.fraSmeg->isEnabled());
        const SmegnikPtr n = f.state().collSmegProject.Item(1);
        f.txtName->setText(QString());
        EXPECT_EQ(n->Name, QStringLiteral("-"));
        EXPECT_EQ(f.lstSmeg->item(0)->text(), n->NameToList());
        f.txtKN->setText(QStringLiteral("5"));
        EXPECT_EQ(f.lstSmeg->item(0)->text(), n->NameToList());
        f.txtKN->insert(QStringLiteral("0"));
        EXPECT_EQ(n->KN, QStringLiteral("50"));
        EXPECT_EQ(f.lstSmeg->item(0)->text(), n->NameToList());
        f.cboEmail->setEditText(QStringLiteral("ivanov@mail"));
        EXPECT_EQ(n->Email, QStringLiteral("ivanov@mail"));
        EXPECT_EQ(f.cboEmail->lineEdit()->palette().color(QPalette::Text), Servis::MarkColor(false));
        f.cboEmail->setEditText(QStringLiteral("ivanov@mail.ru"));
        EXPECT_EQ(f.cboEmail->lineEdit()->palette().color(QPalette::Text), Servis::MarkColor(true));
        f.chkGZK->setChecked(true);
        EXPECT_TRUE(n->GZK);
        f.txtDateIzv->txt->setText(QStringLiteral("01.02.2024"));
        f.txtDateIzv->txt->setText(QStringLiteral("01.02.20x4"));
        EXPECT_EQ(n->IzvDate, QDate(2024, 2, 1));
        EXPECT_EQ(f.cboPropiska->count(), 3);
        EXPECT_EQ(f.cboPropiska->itemText(2), QString());
        EXPECT_EQ(f.CollSmegSel().Item(1), n);
        f.cmdCancel->click();
    });
}

TEST_F(SosediWindow, DocumentsOpenInTheNeighbourContext) {
    Open([&](frmSosedi& f) {
        SelectRow(f, 0);
        EXPECT_FALSE(f.cmdDocument->isEnabled());
        EXPECT_EQ(f.cmdDocument->text(), QStringLiteral("[Документы о правах отсутствуют]"));
        f.cmdCancel->click();
    });
    Servis::DocumentsCall seen;
    bool accept = false;
    Servis::openers().documents = [&](Servis::DocumentsCall& call) {
        seen = call;
        if (accept) {
            tavDocument d;
            d.strCode = QStringLiteral("558401000000");
            d.strName = QStringLiteral("Выписка");
            call.strDocumentsCurrent = d.Save() + u'\r' + d.Save();
        }
        return accept;
    };
    Open([&](frmSosedi& f) {
        SelectRow(f, 0);
        ASSERT_TRUE(f.cmdDocument->isEnabled());
        EXPECT_EQ(f.cmdDocument->toolTip(), QStringLiteral("Выбрать документ о правах на земельный участок"));
        const SmegnikPtr n = f.state().collSmegProject.Item(1);
        f.cmdDocument->click();
        EXPECT_EQ(seen.bytStatus, 2);
        tavDocument offered;
        offered.Import(seen.strDocumentsCurrent);
        EXPECT_EQ(offered.strCode, QStringLiteral("558401000000"));
        EXPECT_EQ(n->Documents.Count(), 0);
        accept = true;
        f.cmdDocument->click();
        EXPECT_EQ(n->Documents.Count(), 2);
        EXPECT_EQ(f.cmdDocument->text(), n->Documents.Item(1)->StringToList());
        // The documents go into the project's source documents at once, whatever the editor's end.
        f.mnuLstSmegToIshod_Click();
        f.cmdCancel->click();
    });
    EXPECT_EQ(Servis::project().strDocuments.count(u'\r'), 1);
    EXPECT_TRUE(main.modified);
}

TEST_F(SosediWindow, TheAbsencePhraseIsKeptUnlessAccepted) {
    int button = 1;
    Open(
        [&](frmSosedi& f) {
            SelectRow(f, 0);
            f.cmdCboListEdit_Click(21);
            button = 0;
            f.cmdCboListEdit_Click(21);
            f.cmdCancel->click();
        },
        [&](QDialog& d) {
            auto& s = static_cast<frmStatus&>(d);
            EXPECT_EQ(s.bytTip, 3);
            s.Activate();
            EXPECT_TRUE(s.txtStatus->toPlainText().startsWith(QStringLiteral("При согласовании")));
            s.txtStatus->setPlainText(button == 1 ? QStringLiteral("отменённая") : QStringLiteral("Не явился."));
            s.Command1_Click(button);
            if (button == 1) {
                EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("Smeg"), QStringLiteral("NotPresent")), QString());
            }
        });
    EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("Smeg"), QStringLiteral("NotPresent")), QStringLiteral("Не явился."));
}

TEST_F(SosediWindow, TypingIsOneStepThatUndoAndRedoTakeBackAndPutBack) {
    Open([&](frmSosedi& f) {
        SelectRow(f, 0);
        const SmegnikPtr n = f.state().collSmegProject.Item(1);
        const QString row = f.lstSmeg->item(0)->text();
        f.Field_GotFocus(QStringLiteral("txtName"));
        for (const char* c : {"а", "б", "в"}) f.txtName->insert(QString::fromUtf8(c));
        ASSERT_EQ(f.state().collUndo.Count(), 1);
        EXPECT_TRUE(f.cmdUndo->isEnabled());
        EXPECT_EQ(f.cmdUndo->toolTip(), QStringLiteral("Отменить: Изменение наименования смежника"));
        SelectRow(f, 1);
        f.cmdUndo->click();
        EXPECT_EQ(f.state().ListIndex(), 0);
        EXPECT_EQ(f.txtName->text(), QStringLiteral("Иванов"));
        EXPECT_EQ(n->Name, QStringLiteral("Иванов"));
        EXPECT_EQ(f.lstSmeg->item(0)->text(), row);
        EXPECT_TRUE(f.cmdRedo->isEnabled());
        f.cmdRedo->click();
        EXPECT_EQ(n->Name, QStringLiteral("Ивановабв"));
        f.cmdUndo->click();
        f.Field_GotFocus(QStringLiteral("chkOut"));
        f.chkOut->setChecked(true);
        EXPECT_FALSE(f.cmdRedo->isEnabled());
        f.cmdCancel->click();
    });
}

// The table names a neighbour by its list text: a neighbour renamed in the fields takes its rows
// along, key by key, back with undo; a co-owner still going by the old text keeps its rows and the
// renamed one gets a copy of each. OK brings the other contours' rows along too.
TEST_F(SosediWindow, ARenamedNeighbourTakesItsRowsAlong) {
    auto& list = Servis::project().collSmegniki;
    list.Add(FrmNeighbour(QStringLiteral("-"), QStringLiteral("50:01:3")));
    list.Add(FrmNeighbour(QStringLiteral("-"), QStringLiteral("50:01:3")));
    pol->SmegnikiClip = QStringLiteral("н1\tн2\t-. 50:01:3\rн2\tн3\tИванов. 50:01:1");
    auto other = std::make_shared<tavPolygon>();
    other->TipPod = 5;
    other->SmegnikiClip = QStringLiteral("1\t2\tИванов. 50:01:1\r2\t3\t-. 50:01:3\r3\t4\tПетров. 50:01:2");
    Servis::project().collPolygons = {pol, other};
    Open([&](frmSosedi& f) {
        SelectRow(f, 0);
        f.Field_GotFocus(QStringLiteral("txtName"));
        for (const char* c : {" ", "И", "."}) f.txtName->insert(QString::fromUtf8(c));
        EXPECT_EQ(f.tavFG->Clip2(), "н1\tн2\t-. 50:01:3\rн2\tн3\tИванов И.. 50:01:1");
        f.cmdUndo->click();
        EXPECT_EQ(f.tavFG->Clip2(), "н1\tн2\t-. 50:01:3\rн2\tн3\tИванов. 50:01:1");
        f.cmdRedo->click();
        EXPECT_EQ(f.tavFG->Clip2(), "н1\tн2\t-. 50:01:3\rн2\tн3\tИванов И.. 50:01:1");
        SelectRow(f, 2);
        f.Field_GotFocus(QStringLiteral("txtName"));
        f.txtName->setText(QStringLiteral("Сидоров"));
        EXPECT_EQ(f.tavFG->Clip2(), "н1\tн2\t-. 50:01:3\rн1\tн2\tСидоров. 50:01:3\rн2\tн3\tИванов И.. 50:01:1");
        // A table edit after the renaming is taken back to the renamed rows, not to stale ones.
        f.tavFG_GotFocus();
        f.state().TableBeforeChange();
        f.tavFG->TextMatrix(3, 1, QStringLiteral("н4"));
        f.tavFG_LostFocus();
        f.cmdUndo->click();
        EXPECT_EQ(f.tavFG->Clip2(), "н1\tн2\t-. 50:01:3\rн1\tн2\tСидоров. 50:01:3\rн2\tн3\tИванов И.. 50:01:1");
        f.cmdOK->click();
    });
    EXPECT_EQ(pol->SmegnikiClip, "н1\tн2\t-. 50:01:3\rн1\tн2\tСидоров. 50:01:3\rн2\tн3\tИванов И.. 50:01:1");
    EXPECT_EQ(other->SmegnikiClip,
              "1\t2\tИванов И.. 50:01:1\r2\t3\t-. 50:01:3\r2\t3\tСидоров. 50:01:3\r3\t4\tПетров. 50:01:2");
}

TEST_F(SosediWindow, UndoingTheMeetingDateRestoresTheObjectionPeriodAsItWas) {
    pol->IzvDateSobr = QDate(2024, 1, 15);
    pol->IzvVozrS = QDate(2023, 12, 20);
    pol->IzvVozrPo = QDate(2024, 1, 5);
    Open([&](frmSosedi& f) {
        f.Field_GotFocus(QStringLiteral("txtDateSobr"));
        f.txtDateSobr->setTextDate(QDate(2024, 1, 17));
        EXPECT_EQ(f.txtDateVozrPo->TextDate(), QDate(2024, 1, 16));
        ASSERT_EQ(f.state().collUndo.Count(), 1);
        f.cmdUndo->click();
        EXPECT_EQ(f.txtDateSobr->TextDate(), QDate(2024, 1, 15));
        EXPECT_EQ(f.txtDateVozrS->TextDate(), QDate(2023, 12, 20));
        EXPECT_EQ(f.txtDateVozrPo->TextDate(), QDate(2024, 1, 5));
        f.cmdCancel->click();
    });
}

TEST_F(SosediWindow, AListChoiceBeforeTheComboHadTheFocusIsItsOwnStep) {
    Open([&](frmSosedi& f) {
        SelectRow(f, 0);
        const SmegnikPtr n = f.state().collSmegProject.Item(1);
        f.cboVidPrava->setEditText(QStringLiteral("Аренда земельных участков"));
        ASSERT_TRUE(f.state().collUndo.isEmpty());
        f.Field_DropDown(QStringLiteral("cboVidPrava"));
        f.cboVidPrava->setCurrentIndex(0);
        emit f.cboVidPrava->activated(0);
        EXPECT_EQ(n->VidPrava, QStringLiteral("Собственность"));
        f.Field_GotFocus(QStringLiteral("cboVidPrava"));
        ASSERT_EQ(f.state().collUndo.Count(), 1);
        f.cmdUndo->click();
        EXPECT_EQ(n->VidPrava, QStringLiteral("Аренда земельных участков"));
        f.cmdCancel->click();
    });
}

TEST_F(SosediWindow, AFailedArchiveWriteLeavesTheDialogOpenAndTheProjectAsItWas) {
    pol->IzvMesto = QStringLiteral("контора");
    const QStringList before = SaveStrings();
    tavXML::SaveSettingXML(QStringLiteral("Smeg"), QStringLiteral("List0"), QString());
    int rc = Open([&](frmSosedi& f) {
        f.cmdAdd->click();
        f.cboMesto->setEditText(QStringLiteral("другое"));
        f.tavFG->Clip(QStringLiteral("1\t2\tx"), 0, 4);
        {
            testing_support::WriteLimit full(64);
            ui->ExpectMessage(QString());
            f.cmdOK->click();
        }
        EXPECT_EQ(f.result(), QDialog::Rejected);
        EXPECT_EQ(SaveStrings(), before);
        EXPECT_EQ(pol->IzvMesto, QStringLiteral("контора"));
        EXPECT_EQ(pol->SmegnikiClip, QString());
        EXPECT_FALSE(main.modified);
        f.cmdOK->click();
    });
    EXPECT_EQ(rc, QDialog::Accepted);
    EXPECT_EQ(Servis::project().collSmegniki.Count(), 3);
    EXPECT_EQ(pol->IzvMesto, QStringLiteral("другое"));
}

TEST_F(SosediWindow, ADamagedArchiveIsToldOnceAndNotWrittenOver) {
    const QString damaged = QStringLiteral("TAV_CB_SMEG¦\n0¦\n90¦\n999¦\n1¦\nобрывок");
    tavXML::SaveSettingXML(QStringLiteral("Smeg"), QStringLiteral("Smegniki"), damaged);
    ui->ExpectMessage(QStringLiteral("Архив часто используемых смежников не прочитан"));
    Open([&](frmSosedi& f) {
        EXPECT_TRUE(f.state().collSmegArj.isEmpty());
        f.cmdOK->click();
    });
    EXPECT_EQ(StoredArchive(), damaged);
    EXPECT_EQ(ui->pending(), 0);

    ui->ExpectMessage(QStringLiteral("Архив часто используемых смежников не прочитан"));
    Open([&](frmSosedi& f) {
        f.chkArj->click();
        f.cmdAdd->click();
        f.cmdOK->click();
    });
    EXPECT_EQ(Servis::SmegnikiFromListText(Servis::DecodeCR(StoredArchive())).Count(), 1);
}

TEST_F(SosediWindow, TheFinderAndTheClipboardWorkOnTheListRows) {
    Servis::project().collSmegniki = {FrmNeighbour(QStringLiteral("n0")), FrmNeighbour(QStringLiteral("n1")),
                                      FrmNeighbour(QStringLiteral("n2")), FrmNeighbour(QStringLiteral("n3")),
                                      FrmNeighbour(QStringLiteral("n4"))};
    Open(
        [&](frmSosedi& f) {
            f.lstSmeg->setCurrentRow(0);
            f.cmdFind->click();
            QList<int> rows;
            for (int r = 0; r < f.lstSmeg->count(); ++r)
                if (f.lstSmeg->item(r)->isSelected()) rows.append(r);
            EXPECT_EQ(rows, (QList<int>{1, 4}));
            EXPECT_EQ(f.state().SelectedRows(), rows);
            f.mnuLstSmegCopy_Click();
            f.mnuLstSmegPaste_Click();
            EXPECT_EQ(f.lstSmeg->count(), 7);
            EXPECT_EQ(f.state().SelectedRows(), (QList<int>{5, 6}));
            EXPECT_EQ(f.lstSmeg->item(6)->text(), f.lstSmeg->item(4)->text());
            EXPECT_TRUE(f.lstSmeg->item(6)->isSelected());
            f.cmdCancel->click();
        },
        [](QDialog& d) {
            auto& g = static_cast<frmGrid&>(d);
            EXPECT_EQ(g.windowTitle(), QStringLiteral("Поиск смежных землепользователей"));
            g.tavFG->TextMatrix(2, 2, QStringLiteral("ю"));
            g.tavFG->TextMatrix(5, 2, QStringLiteral("ю"));
            g.cmdPrinat->click();
        });
}

TEST_F(SosediWindow, MeetingDataTravelsThroughTheClipboardAsOneStep) {
    pol->IzvDateSobr = QDate(2024, 3, 15);
    pol->IzvTime = QStringLiteral("10:30");
    pol->IzvVozrS = QDate(2024, 2, 1);  // not what the rule would give
    pol->IzvVozrPo = QDate();           // no date: travels as the zero date
    pol->IzvMesto = QStringLiteral("г. Балашиха, ул. Ленина, 5");
    pol->IzvOpis = QStringLiteral("первая\rвторая\rтретья");
    QString copied;
    Open([&](frmSosedi& f) {
        f.cmdIzvCopy->click();
        copied = QApplication::clipboard()->text();
        f.cmdCancel->click();
    });
    EXPECT_EQ(copied, QStringLiteral("TAV_CB_IZV\r\n15.03.2024\r\n10:30\r\n01.02.2024\r\n0:00:00\r\n"
                                     "г. Балашиха, ул. Ленина, 5\r\nпервая¦вторая¦третья"));

    // Into another parcel's editor, whose meeting is empty; with LF line ends too (mail).
    for (const QString& text : {copied, QString(copied).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))}) {
        pol = std::make_shared<tavPolygon>();
        pol->TipPod = 5;
        pol->IzvVozrPo = QDate(2020, 1, 1);
        Open([&](frmSosedi& f) {
            QApplication::clipboard()->setText(text);
            f.cmdIzvPaste->click();
            EXPECT_EQ(f.txtDateSobr->TextDate(), QDate(2024, 3, 15));
            EXPECT_EQ(f.cboTime->currentText(), "10:30");
            EXPECT_EQ(f.txtDateVozrS->TextDate(), QDate(2024, 2, 1));
            EXPECT_FALSE(f.txtDateVozrPo->TextDate().isValid());
            EXPECT_EQ(f.cboMesto->currentText(), "г. Балашиха, ул. Ленина, 5");
            EXPECT_EQ(f.txtOpis->toPlainText(), "первая\nвторая\nтретья");
            ASSERT_EQ(f.state().collUndo.Count(), 1);
            f.cmdUndo->click();
            EXPECT_FALSE(f.txtDateSobr->TextDate().isValid());
            EXPECT_EQ(f.cboTime->currentText(), "");
            EXPECT_FALSE(f.txtDateVozrS->TextDate().isValid());
            EXPECT_EQ(f.txtDateVozrPo->TextDate(), QDate(2020, 1, 1));
            EXPECT_EQ(f.cboMesto->currentText(), "");
            EXPECT_EQ(f.txtOpis->toPlainText(), "");
            f.cmdCancel->click();
        });
    }
}

TEST_F(SosediWindow, AMeetingTextOfAnotherShapeChangesNothing) {
    const QString good = QStringLiteral("TAV_CB_IZV\r\n15.03.2024\r\n10:30\r\n01.02.2024\r\n02.03.2024\r\nместо\r\nописание");
    const QList<QString> bad = {
        QStringLiteral("TAV_CB_IZV\r\n15.03.2024\r\n10:30\r\n01.02.2024\r\n02.03.2024\r\nместо"),
        good + QStringLiteral("\r\nлишняя"),
        QString(good).replace(QStringLiteral("TAV_CB_IZV"), QStringLiteral("TAV_CB_SMEG")),
        QString(good).replace(QStringLiteral("02.03.2024"), QStringLiteral("32.13.2024")),  // the fifth line
    };
    pol->IzvDateSobr = QDate(2024, 1, 15);
    pol->IzvMesto = QStringLiteral("контора");
    Open([&](frmSosedi& f) {
        for (const QString& text : bad) {
            QApplication::clipboard()->setText(text);
            f.cmdIzvPaste->click();
            EXPECT_EQ(f.txtDateSobr->TextDate(), QDate(2024, 1, 15)) << text.toStdString();
            EXPECT_EQ(f.cboTime->currentText(), "") << text.toStdString();
            EXPECT_EQ(f.cboMesto->currentText(), "контора") << text.toStdString();
            EXPECT_EQ(f.state().collUndo.Count(), 0) << text.toStdString();
        }
        f.cmdCancel->click();
    });
}

TEST_F(SosediWindow, TheDescriptionNamesTheNeighboursOfTheTable) {
    auto& list = Servis::project().collSmegniki;
    list(1)->AdresUch = QStringLiteral("д. Купавна, 3");
    list(2)->KN = QStringLiteral("-");
    list.Add(FrmNeighbour(QStringLiteral("Сидоров"), QStringLiteral("50:01:3")));   // boundaries established
    list(3)->GZK = true;
    list.Add(FrmNeighbour(QStringLiteral("Козлов"), QStringLiteral("50:01:4")));    // not in the table
    pol->SmegnikiClip = QStringLiteral("1\t2\tПетров. -\r2\t3\tИванов. 50:01:1\r3\t4\tСидоров. 50:01:3");
    pol->IzvOpis = QStringLiteral("старое");
    Open([&](frmSosedi& f) {
        f.cmdUpdateOpis->click();
        EXPECT_EQ(f.txtOpis->toPlainText(), "KN 50:01:1, д. Купавна, 3; ");
        f.cmdUpdateOpis->click();
        ASSERT_EQ(f.state().collUndo.Count(), 1);
        EXPECT_EQ(f.state().UndoToolTip(), "Отменить: Изменение описания смежных земельных участков");
        // From the archive view the project's neighbours still make the text.
        f.txtOpis->setPlainText(QString());
        f.chkArj->click();
        f.cmdUpdateOpis->click();
        EXPECT_EQ(f.txtOpis->toPlainText(), "KN 50:01:1, д. Купавна, 3; ");
        f.cmdCancel->click();
    });
}

TEST_F(SosediWindow, TheAutomaticSearchFillsTheTableAndTheList) {
    const auto contour = [](const QString& name, qint32 kind, const QList<QPointF>& xy) {
        auto p = std::make_shared<tavPolygon>();
        p->Name = name;
        p->TipPod = kind;
        int i = 0;
        for (const QPointF& q : xy) p->AddTochka(QString::number(++i), q.x(), q.y(), false);
        p->KalkMaxMin(true);
        return p;
    };
    pol = contour(QStringLiteral(":ЗУ1"), 0, {{0, 0}, {0, 40}, {10, 40}, {50, 40}, {50, 0}});
    const auto above = contour(QStringLiteral("50:01:0010101:7"), 20, {{10, 40}, {10, 80}, {50, 80}, {50, 40}});
    const auto right = contour(QStringLiteral("50:01:0010101:1"), 20, {{50, 0}, {50, 40}, {90, 40}, {90, 0}});
    Servis::project().collPolygons = {pol, above, right};
    Servis::project().collSmegniki(1)->KN = QStringLiteral("50:01:0010101:1");
    Open([&](frmSosedi& f) {
        EXPECT_TRUE(f.cmdAutoFind->isEnabled());
        f.cmdAutoFind->click();
        EXPECT_EQ(f.state().collUndo.Count(), 0);
        EXPECT_EQ(f.tavFG->Clip2(), "3\t4\t-. 50:01:0010101:7\r4\t5\tИванов. 50:01:0010101:1");
        ASSERT_EQ(f.lstSmeg->count(), 3);
        EXPECT_EQ(f.lstSmeg->item(2)->text(), "-. 50:01:0010101:7");
        f.cmdAutoFind->click();
        EXPECT_EQ(f.lstSmeg->count(), 3);
        EXPECT_EQ(f.tavFG->Clip2(), "3\t4\t-. 50:01:0010101:7\r4\t5\tИванов. 50:01:0010101:1");
        f.chkArj->click();
        EXPECT_FALSE(f.cmdAutoFind->isVisible());
        f.chkArj->click();
        f.cmdOK->click();
    });
    ASSERT_EQ(Servis::project().collSmegniki.Count(), 3);
    EXPECT_EQ(pol->SmegnikiClip, "3\t4\t-. 50:01:0010101:7\r4\t5\tИванов. 50:01:0010101:1");
}

TEST_F(SosediWindow, NoticesReadTheOpenEditor) {
    EXPECT_EQ(SmegMeeting::OpenEditor(), nullptr);
    Open([&](frmSosedi& f) {
        const SmegMeeting::Reader* r = SmegMeeting::OpenEditor();
        ASSERT_NE(r, nullptr);
        f.cboMesto->setEditText(QStringLiteral("не сохранено"));
        f.txtDateSobr->setTextDate(QDate(2024, 5, 20));
        SelectRow(f, 1);
        EXPECT_EQ(r->Meeting().place, "не сохранено");
        EXPECT_EQ(r->Meeting().date, "20.05.2024");
        EXPECT_EQ(r->Meeting().objectionsTo, "17.05.2024");
        ASSERT_EQ(r->CollSmegSel().Count(), 1);
        EXPECT_EQ(r->CollSmegSel()(1)->Name, "Петров");
        f.cmdCancel->click();
    });
    EXPECT_EQ(SmegMeeting::OpenEditor(), nullptr);
}

// "Печать публикации": the publication sheet for this parcel with the meeting data as shown; a
// meeting place and an engineer's registry number not given leave every word of their sentences.
TEST_F(SosediWindow, ThePublicationIsWrittenForTheParcel) {
    ASSERT_TRUE(BoundaryPlanTemplate());
    testing_support::ViewerSpy viewer;
    FormedTriangle();
    Open([&](frmSosedi& f) {
        EXPECT_TRUE(f.cmdIzvPrint->isEnabled());
        f.cboMesto->setEditText(QString());
        f.txtDateSobr->setTextDate(QDate(2024, 5, 20));
        f.cmdIzvPrint->click();
        f.cmdCancel->click();
    });
    ASSERT_EQ(viewer.opened.size(), 1);
    const auto book = office::readWorkbook(viewer.opened.first());
    ASSERT_EQ(book->sheetCount(), 2);
    EXPECT_EQ(book->sheet(1)->name(), QStringLiteral("Содержание"));
    EXPECT_EQ(book->sheet(2)->name(), QStringLiteral("Публикация"));
    QString text;
    for (int r = 1; r <= 10; ++r)
        if (const office::Cell* c = book->sheet(2)->findCell(r, 1)) text += c->text + u'\n';
    EXPECT_TRUE(text.contains(QStringLiteral(":ЗУ1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("20.05.2024"))) << text.toStdString();
    for (const char* sentence :
         {"Собрание по поводу согласования местоположения границы состоится по адресу:  20.05.2024 в ",
          "номер регистрации в государственном реестре лиц, осуществляющих кадастровую деятельность: , выполняются "
          "кадастровые работы в отношении земельного участка"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(sentence))) << sentence << "\n" << text.toStdString();
}

// The notice for the two neighbours selected: a sheet each; nothing selected, the button is off.
TEST_F(SosediWindow, TheNoticeIsWrittenForTheSelectedNeighbours) {
    ASSERT_TRUE(BoundaryPlanTemplate());
    testing_support::ViewerSpy viewer;
    FormedTriangle();
    Open([&](frmSosedi& f) {
        EXPECT_FALSE(f.cmdPrint->isEnabled());
        f.lstSmeg->setCurrentRow(0);
        f.lstSmeg->item(1)->setSelected(true);
        EXPECT_EQ(f.state().SelectedRows(), (QList<int>{0, 1}));
        EXPECT_TRUE(f.cmdPrint->isEnabled());
        f.cmdPrint->click();
        f.cmdCancel->click();
    });
    ASSERT_EQ(viewer.opened.size(), 1);
    const auto book = office::readWorkbook(viewer.opened.first());
    ASSERT_EQ(book->sheetCount(), 3);
    EXPECT_EQ(book->sheet(2)->name(), QStringLiteral("Извещение"));
    EXPECT_EQ(book->sheet(3)->name(), QStringLiteral("Извещение (2)"));
    const office::NamedRange* komu = book->findName(QStringLiteral("KOMU"));
    ASSERT_TRUE(komu);
    EXPECT_EQ(book->sheet(2)->findCell(komu->area.row1, komu->area.col1)->text, QStringLiteral("Иванов"));
    EXPECT_EQ(book->sheet(3)->findCell(komu->area.row1, komu->area.col1)->text, QStringLiteral("Петров"));
}
