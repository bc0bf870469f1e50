// The contour properties editor's frame: page states and tabs, the header, the quarter list,
// locks for several contours and unlocking by a release of the mouse, help topics, captions,
// and OK and Cancel with the write rule and the all-or-nothing OK.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/validators.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "controls/tav_text.h"
#include "model/records/address.h"
#include "model/buildings/old_number.h"
#include "model/polygon/polygon.h"
#include "support/scripted_ui.h"
#include "support/viewer_spy.h"
#include "view/contour/frm_kontur.h"

using testing_support::ScopedScriptedUi;
using namespace KonturEditor;

namespace {

// A main window that counts what the editor asks of it.
class EditorMainWindow : public controls::MainWindow {
public:
    EditorMainWindow() { controls::setMainWindow(this); }
    ~EditorMainWindow() override { controls::setMainWindow(nullptr); }
    void AddUndo(quint8 scope, quint8 kind) override { undos.append({scope, kind}); }
    void SetModified(bool modified) override {
        if (modified) ++modifiedCalls;
    }
    void fgKontur_Click() override { ++listClicks; }
    QList<std::pair<int, int>> undos;
    int modifiedCalls = 0;
    int listClicks = 0;
};

std::shared_ptr<tavPolygon> ContourOfEditor(const QString& name, qint32 kind) {
    auto c = std::make_shared<tavPolygon>();
    c->Name = name;
    c->SetTipPod(kind);
    return c;
}

void SetProjectOfEditor(quint8 type, quint8 tipTP = 0) {
    Servis::project().bytProjectType = type;
    Servis::project().bytTipTP = tipTP;
}

// Opens the editor on the contours and shows it (layouts place the controls when shown).
void OpenEditor(frmKontur& w, const QList<std::shared_ptr<tavPolygon>>& contours) {
    for (const auto& c : contours) w.polygonsKontur.Add(c);
    ASSERT_TRUE(w.Load());
    w.show();
    QApplication::processEvents();
}

void ShowTab(frmKontur& w, int tab) {
    w.ssUchData->setTabVisible(tab, true);
    w.ssUchData->setCurrentIndex(tab);
    QApplication::processEvents();
}

// A release of the left button at the centre of the widget (or at a point in its coordinates).
void ReleaseOver(QWidget* widget, QPoint at = QPoint(-1, -1)) {
    if (at.x() < 0) at = widget->rect().center();
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// Types the text into the box as keys do (any letters, Cyrillic included).
void TypeInto(QWidget* box, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
}

QList<int> VisibleTabs(const frmKontur& w) {
    QList<int> out;
    for (int i = 0; i < TabCount; ++i)
        if (w.ssUchData->isTabVisible(i)) out.append(i);
    return out;
}

// A parcel page for the tests: fills two check boxes and a combo from the first contour and
// writes them back by the write rule, as the parcel page does.
void RegisterTestParcelPage(frmKontur& w) {
    w.RegisterPage(frmKontur::PageStep::Parcel,
                   {[&w] {
                        const tavPolygon& first = *w.polygonsKontur.Item(1);
                        auto* forest = w.Ctl<QCheckBox>(QStringLiteral("chkIsForestName"));
                        forest->setCheckState(first.IsForestName ? Qt::Checked : Qt::Unchecked);
                        w.MarkFilled(forest);
                        auto* method = w.Ctl<QComboBox>(QStringLiteral("cboMethod(1)"));
                        method->clear();
                        method->addItems({QStringLiteral("образование"), QStringLiteral("раздел")});
                        const int row = first.Method == QStringLiteral("раздел") ? 1 : 0;
                        method->setCurrentIndex(row);
                        w.MarkFilled(method);
                    },
                    [&w](tavPolygon& c) {
                        if (w.Writes(QStringLiteral("chkIsForestName")))
                            c.IsForestName = w.Ctl<QCheckBox>(QStringLiteral("chkIsForestName"))->checkState() == Qt::Checked;
                        if (w.Writes(QStringLiteral("cboMethod(1)")))
                            c.Method = w.Ctl<QComboBox>(QStringLiteral("cboMethod(1)"))->currentText();
                    }});
}

}  // namespace

// The pages add their controls to one window: a name given twice would leave the registry
// answering for one control while the other is filled, written and unlocked by nobody.
TEST(ContourEditor, EveryNamedControlOnce) {
    frmKontur w;
    QHash<QString, int> seen;
    for (QWidget* control : w.Controls())
        if (!control->objectName().isEmpty()) ++seen[control->objectName()];
    QStringList twice;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        if (it.value() > 1) twice << it.key();
    EXPECT_TRUE(twice.isEmpty()) << twice.join(u' ').toStdString();
}

TEST(ContourEditor, PageStatesAndTabs) {
    struct Case {
        quint8 type;
        quint8 tipTP;
        qint32 kind;
        PageState state;
        QList<int> tabs;
        const char* what;
    };
    const Case cases[] = {
        {0, 0, 0, PageParcel, {0, 1, 8}, "boundary plan, parcel"},
        {4, 0, 0, PageParcel, {0, 1, 8}, "complex works, parcel"},
        {2, 0, 5, PageSurveyParcel, {6}, "survey project, formed parcel"},
        {3, 0, 80, PageZone, {5, 8}, "map-plan, line"},
        {0, 0, 50, PageParcelPart, {2, 8}, "boundary plan, part"},
        {1, 0, 35, PageBuilding, {3, 8}, "technical plan, building"},
        {1, 0, 58, PageObjectPart, {4, 8}, "technical plan, part of an object"},
        {1, 0, 95, PageMarks, {4, 8}, "technical plan, special marks"},
        {0, 0, 30, PageInnerContour, {2, 8}, "boundary plan, inner contour"},
        {3, 0, 30, PageInnerContour, {2, 8}, "map-plan, inner contour"},
        {0, 0, 68, PageSourcePart, {2}, "part of a source parcel: tab 8 is neither filled nor written"},
        {1, 0, 0, PageNone, {8}, "technical plan, parcel: no page of its own"},
        {2, 0, 35, PageNone, {8}, "survey project, building: no page of its own"},
    };
    for (const Case& c : cases) {
        SetProjectOfEditor(c.type, c.tipTP);
        frmKontur w;
        OpenEditor(w, {ContourOfEditor(QStringLiteral("К1"), c.kind)});
        EXPECT_EQ(w.pageState(), c.state) << c.what;
        EXPECT_EQ(VisibleTabs(w), c.tabs) << c.what;
        if (c.state == PageMarks) {
            EXPECT_EQ(w.ssUchData->tabText(4), QStringLiteral("Специальные метки"));
            EXPECT_TRUE(w.Control(QStringLiteral("fraMetki"))->isVisibleTo(&w));
            EXPECT_FALSE(w.Control(QStringLiteral("fraSub"))->isVisibleTo(&w));
        }
        if (c.state == PageSourcePart) {
            EXPECT_FALSE(w.Control(QStringLiteral("fraChData"))->isVisibleTo(&w));
            EXPECT_TRUE(w.Control(QStringLiteral("txtAreaProtokol"))->isVisibleTo(&w));
        }
    }
}

TEST(ContourEditor, TheComplexOpenedByItsCommand) {
    EditorMainWindow main;
    SetProjectOfEditor(1, 5);
    auto complex = ContourOfEditor(QStringLiteral("ЕНК"), 33);
    frmKontur w;
    OpenEditor(w, {complex});
    EXPECT_EQ(w.pageState(), PageComplex);
    EXPECT_EQ(VisibleTabs(w), QList<int>{3});
    EXPECT_EQ(w.ssUchData->tabText(3), QStringLiteral("Единый недвижимый комплекс"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Данные единого недвижимого комплекса"));
    // OK records the complex's one undo step, before writing.
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(main.undos, (QList<std::pair<int, int>>{{9, 42}}));
}

TEST(ContourEditor, HeaderOfOneContour) {
    EditorMainWindow main;
    SetProjectOfEditor(0);
    auto c = ContourOfEditor(QStringLiteral("ЗУ1"), 5);
    frmKontur w;
    OpenEditor(w, {c});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Данные контуров: ЗУ1"));
    EXPECT_EQ(w.txtName->text(), QStringLiteral("ЗУ1"));
    EXPECT_FALSE(w.txtName->isEnabled());
    // Without a designation of its own the box shows the name, locked.
    EXPECT_EQ(w.txtObozn2->text(), QStringLiteral("ЗУ1"));
    EXPECT_FALSE(w.txtObozn2->isEnabled());
    QTest::mouseClick(w.chkObozn2, Qt::LeftButton);
    ASSERT_TRUE(w.txtObozn2->isEnabled());
    w.txtObozn2->selectAll();
    TypeInto(w.txtObozn2, QStringLiteral(" ЗУ:1 "));
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(c->Obozn2, QStringLiteral("ЗУ:1"));
    EXPECT_TRUE(c->IsObozn2);
}

TEST(ContourEditor, SeveralContoursAreShownLockedAndKeepTheirOwnValues) {
    EditorMainWindow main;
    SetProjectOfEditor(0);
    auto a = ContourOfEditor(QStringLiteral("A"), 5);
    auto b = ContourOfEditor(QStringLiteral("B"), 5);
    auto c = ContourOfEditor(QStringLiteral("C"), 5);
    b->IsForestName = true;
    a->Method = QStringLiteral("образование");
    b->Method = QStringLiteral("раздел");
    c->Obozn2 = QStringLiteral("ЗУ:3");
    c->IsObozn2 = true;
    const QString before[3] = {a->SaveString(true), b->SaveString(true), c->SaveString(true)};
    frmKontur w;
    RegisterTestParcelPage(w);
    OpenEditor(w, {a, b, c});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Данные контуров: A; B; C"));
    EXPECT_EQ(w.txtName->text(), QStringLiteral("{несколько}"));
    EXPECT_EQ(w.txtObozn2->text(), QStringLiteral("{несколько}"));
    for (const char* name : {"txtObozn2", "chkObozn2", "cmdAddress(0)", "cboKvartal", "tavFGprev", "txtAreaUchDoc",
                             "chkIsUtilization", "chkIsTerritorialZone", "cboZOP", "txtAreaUchDocCh", "tavFGchVnutr",
                             "txtAreaPM", "cboGeopoint_Opred", "txtSKPkontur", "chkIsForestName", "tavFGezIns", "cboKodUch"})
        EXPECT_FALSE(frmKontur::IsControlEnabled(w.Control(QString::fromLatin1(name)))) << name;
    EXPECT_EQ(w.Ctl<QCheckBox>(QStringLiteral("chkIsForestName"))->checkState(), Qt::PartiallyChecked);
    // cboMethod(1) stays enabled for several contours, but untouched it writes nothing.
    EXPECT_TRUE(frmKontur::IsControlEnabled(w.Control(QStringLiteral("cboMethod(1)"))));
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(a->SaveString(true), before[0]);
    EXPECT_EQ(b->SaveString(true), before[1]);
    EXPECT_EQ(c->SaveString(true), before[2]);
}

TEST(ContourEditor, AChangedFieldWritesIntoEveryContour) {
    EditorMainWindow main;
    SetProjectOfEditor(0);
    // The grey forest box unlocked by a click: set by the user it writes the same value into
    // both; left grey it writes nothing and each contour keeps its own.
    const struct Case {
        bool set;
        bool a, b;
    } cases[] = {{true, false, false}, {false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        auto a = ContourOfEditor(QStringLiteral("A"), 5);
        auto b = ContourOfEditor(QStringLiteral("B"), 5);
        b->IsForestName = true;
        frmKontur w;
        RegisterTestParcelPage(w);
        OpenEditor(w, {a, b});
        auto* method = w.Ctl<QComboBox>(QStringLiteral("cboMethod(1)"));
        method->setCurrentIndex(1);
        emit method->activated(1);
        ShowTab(w, 9);
        auto* forest = w.Ctl<QCheckBox>(QStringLiteral("chkIsForestName"));
        ReleaseOver(forest);
        ASSERT_TRUE(frmKontur::IsControlEnabled(forest));
        if (c.set) {
            forest->setCheckState(Qt::Unchecked);
            emit forest->clicked(false);
        } else {
            ASSERT_EQ(forest->checkState(), Qt::PartiallyChecked);
        }
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(a->Method, QStringLiteral("раздел"));
        EXPECT_EQ(b->Method, QStringLiteral("раздел"));
        EXPECT_EQ(a->IsForestName, c.a);
        EXPECT_EQ(b->IsForestName, c.b);
    }
}

TEST(ContourEditor, QuartersOfTheProjectsParcels) {
    SetProjectOfEditor(0);
    auto p1 = ContourOfEditor(QStringLiteral("50:20:0010101:5"), 20);
    auto p2 = ContourOfEditor(QStringLiteral("50:20:0010102:7"), 20);
    auto p3 = ContourOfEditor(QStringLiteral("50:20:0010101:9"), 20);
    for (const auto& p : {p1, p2, p3}) Servis::project().collPolygonsUch.Add(p);
    frmKontur w;
    OpenEditor(w, {ContourOfEditor(QStringLiteral("ЗУ1"), 5)});
    auto* kvartal = w.Ctl<QComboBox>(QStringLiteral("cboKvartal"));
    QStringList items;
    for (int i = 0; i < kvartal->count(); ++i) items << kvartal->itemText(i);
    EXPECT_EQ(items, (QStringList{QStringLiteral("50:20:0010101"), QStringLiteral("50:20:0010102"),
                                  QStringLiteral("50:20:0000000")}));
    EXPECT_EQ(w.Lists.QuarterList, items);
}

TEST(ContourEditor, UnlockingByARelease) {
    EditorMainWindow main;
    SetProjectOfEditor(0);
    {
        // A typed field unlocks with the enabled look.
        frmKontur w;
        OpenEditor(w, {ContourOfEditor(QStringLiteral("A"), 5), ContourOfEditor(QStringLiteral("B"), 5)});
        auto* area = w.Ctl<tavText>(QStringLiteral("txtAreaUchDoc"));
        ASSERT_FALSE(area->Enabled());
        EXPECT_EQ(area->BackColor(), w.DisabledBackColor());
        ReleaseOver(area->txt);
        EXPECT_TRUE(area->Enabled());
        EXPECT_EQ(area->BackColor(), w.EnabledBackColor());
        EXPECT_TRUE(w.Marks(area).unlocked);
    }
    {
        // Kinds 3 and 5: the unified-land-use lists and the name code stay locked.
        frmKontur w;
        OpenEditor(w, {ContourOfEditor(QStringLiteral("A"), 3), ContourOfEditor(QStringLiteral("B"), 5)});
        ShowTab(w, 1);
        for (const char* name : {"tavFGezIns", "tavFGezDel", "cboKodUch"}) {
            ReleaseOver(w.Control(QString::fromLatin1(name)));
            EXPECT_FALSE(frmKontur::IsControlEnabled(w.Control(QString::fromLatin1(name)))) << name;
        }
        QWidget* parent = w.Control(QStringLiteral("cboEZparent"));
        ASSERT_FALSE(frmKontur::IsControlEnabled(parent));
        ReleaseOver(parent);
        EXPECT_TRUE(frmKontur::IsControlEnabled(parent));
    }
    {
        // The edges count; of two overlapping locked controls only the first in order unlocks.
        frmKontur w;
        OpenEditor(w, {ContourOfEditor(QStringLiteral("A"), 5), ContourOfEditor(QStringLiteral("B"), 5)});
        ShowTab(w, 1);
        QWidget* frame = w.Control(QStringLiteral("fraAdditional"));
        QWidget* zop = w.Control(QStringLiteral("cboZOP"));
        QWidget* number = w.Control(QStringLiteral("txtConditionalNumber"));
        number->setGeometry(zop->geometry());
        const QPoint corner = zop->mapTo(frame, QPoint(zop->width(), zop->height()));
        w.ContainerMouseUp(frame, corner.x(), corner.y());
        EXPECT_TRUE(frmKontur::IsControlEnabled(zop));
        EXPECT_FALSE(frmKontur::IsControlEnabled(number));
        w.ContainerMouseUp(frame, corner.x() + 1, corner.y());
        EXPECT_FALSE(frmKontur::IsControlEnabled(number)) << "a point past the edge is outside";
    }
    {
        // One contour: a frame unlocks nothing.
        frmKontur w;
        OpenEditor(w, {ContourOfEditor(QStringLiteral("A"), 3)});
        ShowTab(w, 1);
        QWidget* kodUch = w.Control(QStringLiteral("cboKodUch"));
        ASSERT_FALSE(frmKontur::IsControlEnabled(kodUch));
        w.KodUchEditable = true;
        ReleaseOver(kodUch);
        EXPECT_FALSE(frmKontur::IsControlEnabled(kodUch));
    }
    {
        // The coordinate system frame under an older boundary-plan schema does nothing.
        Servis::settings().bytVersionSchema = 5;
        frmKontur w;
        OpenEditor(w, {ContourOfEditor(QStringLiteral("A"), 5), ContourOfEditor(QStringLiteral("B"), 5)});
        ShowTab(w, 8);
        QWidget* frame = w.Control(QStringLiteral("fraCoordSystem"));
        QWidget* zone = w.Control(QStringLiteral("cboCoordZone"));
        ReleaseOver(zone);  // the locked frame passes it to fraMethodSKP, which unlocks the frame
        ASSERT_TRUE(frmKontur::IsControlEnabled(frame));
        ReleaseOver(zone);
        EXPECT_FALSE(frmKontur::IsControlEnabled(zone));
    }
    {
        // A locked forest box unlocks from its frame, and the frame's fields follow it.
        frmKontur w;
        auto a = ContourOfEditor(QStringLiteral("A"), 5);
        auto b = ContourOfEditor(QStringLiteral("B"), 5);
        RegisterTestParcelPage(w);
        a->IsForestName = true;
        b->IsForestName = true;
        OpenEditor(w, {a, b});
        ShowTab(w, 9);
        auto* box = w.Ctl<QCheckBox>(QStringLiteral("chkIsForestName"));
        QWidget* frame = w.Control(QStringLiteral("fraForest"));
        QWidget* field = w.Control(QStringLiteral("txtType_ProtectiveForest"));
        ASSERT_FALSE(frmKontur::IsControlEnabled(box));
        ASSERT_FALSE(frmKontur::IsControlEnabled(field));
        ReleaseOver(frame, frame->mapFrom(box->parentWidget(), box->pos() + QPoint(4, 4)));
        EXPECT_TRUE(frmKontur::IsControlEnabled(box));
        EXPECT_TRUE(frmKontur::IsControlEnabled(field)) << "the box is checked: the frame's fields follow it";
    }
}

TEST(ContourEditor, HelpTopics) {
    EditorMainWindow main;
    SetProjectOfEditor(3);
    Servis::project().bytObjectKP = 0;  // a zone
    frmKontur w;
    OpenEditor(w, {ContourOfEditor(QStringLiteral("З1"), 0)});
    const qint32 topics[TabCount] = {16, 36, 34, 37, 37, 38, 35, 40, 60, 61};
    for (int i = 0; i < TabCount; ++i) {
        ShowTab(w, i);
        EXPECT_EQ(w.HelpContextID(), topics[i]) << "tab " << i;
    }
    Servis::project().bytObjectKP = 5;  // a boundary
    ShowTab(w, 5);
    w.SetHelpContext();
    EXPECT_EQ(w.HelpContextID(), 39);
    ASSERT_TRUE(testing_support::LinkShippedHelp());
    testing_support::ViewerSpy viewer;
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_EQ(viewer.opened.size(), 1);
    EXPECT_TRUE(viewer.opened[0].endsWith(QStringLiteral("/Help/kontur.html#t39"))) << viewer.opened[0].toStdString();

    for (qint32 kind : {30, 68}) {
        SetProjectOfEditor(0);
        frmKontur inner;
        OpenEditor(inner, {ContourOfEditor(QStringLiteral("В1"), kind)});
        EXPECT_EQ(inner.HelpContextID(), 41) << kind;
    }
}

TEST(ContourEditor, FieldMarks) {
    frmKontur w;
    auto* account = w.Ctl<QLineEdit>(QStringLiteral("txtAccountNumber"));
    auto* bound = w.Ctl<QLineEdit>(QStringLiteral("txtAccountNumberBound"));
    auto* forest = w.Ctl<QLineEdit>(QStringLiteral("txtType_ProtectiveForest"));
    const QColor red(255, 0, 0);
    account->setText(QStringLiteral("1.2.3.45"));
    bound->setText(QStringLiteral("1.2.3.45"));
    EXPECT_NE(account->palette().color(QPalette::Text), red);
    EXPECT_EQ(bound->palette().color(QPalette::Text), red);
    forest->setText(QString(255, QLatin1Char('x')));
    EXPECT_NE(forest->palette().color(QPalette::Text), red);
    forest->setText(QString(256, QLatin1Char('x')));
    EXPECT_EQ(forest->palette().color(QPalette::Text), red);
}

TEST(ContourEditor, Captions) {
    auto projectAddress = std::make_shared<tavAddress>();
    projectAddress->Other = QStringLiteral("г. Тула");
    const QString tula = projectAddress->StringToTxt(true, true, true, false, true);
    ASSERT_TRUE(tula.contains(QStringLiteral("г. Тула")));
    struct Case {
        quint8 type;
        qint32 kind;
        bool projectHasAddress;
        QString caption;
    };
    const Case cases[] = {
        {0, 5, true, tula},
        {4, 0, true, QStringLiteral("Адрес не установлен")},
        {4, 5, true, tula},  // a formed parcel in complex works shows the project's address
        {3, 80, false, QStringLiteral("Местоположение не установлено")},
        {0, 5, false, QStringLiteral("Адрес не установлен")},
    };
    for (const Case& c : cases) {
        SetProjectOfEditor(c.type);
        Servis::project().objAddress = c.projectHasAddress ? projectAddress : std::make_shared<tavAddress>();
        frmKontur w;
        w.polygonsKontur.Add(ContourOfEditor(QStringLiteral("ЗУ1"), c.kind));
        ASSERT_TRUE(w.Load());
        w.SetAddressCaptions();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(w.Ctl<QPushButton>(QStringLiteral("cmdAddress(%1)").arg(i))->text(), c.caption)
                << "type " << int(c.type) << " kind " << c.kind << " button " << i;
    }

    frmKontur w;
    auto* levels = w.Ctl<QPushButton>(QStringLiteral("cmdPosition(1)"));
    w.strSubLevels = QString(13, QLatin1Char('x'));
    w.SetLevelsCaption();
    EXPECT_EQ(levels->text(), QStringLiteral("Добавить планы этажей (план объекта недвижимости)..."));
    w.strSubLevels = QString(14, QLatin1Char('x'));
    w.SetLevelsCaption();
    EXPECT_EQ(levels->text(), QStringLiteral("Изменить планы этажей (план объекта недвижимости)..."));
    w.strFlats = QStringLiteral(" - ");
    w.strMM = QStringLiteral("1");
    w.SetFlatsCaptions();
    EXPECT_EQ(w.Ctl<QPushButton>(QStringLiteral("cmdFlats"))->text(), QStringLiteral("Добавить помещения..."));
    EXPECT_EQ(w.Ctl<QPushButton>(QStringLiteral("cmdMM"))->text(), QStringLiteral("Изменить машино-места..."));

    SetProjectOfEditor(1);
    tavOldNumber number;
    number.Number = QStringLiteral("15");
    w.strOldNumbersOKS = number.Save();
    w.SetOldNumbersCaption();
    EXPECT_EQ(w.Ctl<QPushButton>(QStringLiteral("cmdOldNumbersOKS"))->text(),
              QStringLiteral("Ранее присвоенные номера:\r") + number.TypeText() + QStringLiteral(": 15"));
}

TEST(ContourEditor, OkOnAnUntouchedContour) {
    EditorMainWindow main;
    SetProjectOfEditor(0);
    for (bool own : {false, true}) {
        auto c = ContourOfEditor(QStringLiteral("ЗУ1"), 5);
        c->Obozn2 = QStringLiteral("ЗУ:1");
        c->IsObozn2 = own;
        Servis::project().boolSaveZapros = false;
        frmKontur w;
        OpenEditor(w, {c});
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_TRUE(Servis::project().boolSaveZapros);
        EXPECT_EQ(c->Obozn2, QStringLiteral("ЗУ:1"));
        EXPECT_EQ(c->IsObozn2, own);
    }
    EXPECT_EQ(main.modifiedCalls, 2);
    EXPECT_EQ(main.listClicks, 2);
    EXPECT_TRUE(main.undos.isEmpty()) << "only the complex records an undo step";
}

TEST(ContourEditor, AFailureInsideOkChangesNothing) {
    EditorMainWindow main;
    ScopedScriptedUi ui;
    SetProjectOfEditor(0);
    QList<std::shared_ptr<tavPolygon>> contours;
    QStringList before;
    for (const char* name : {"A", "B", "C"}) {
        contours.append(ContourOfEditor(QString::fromLatin1(name), 5));
        contours.last()->AddressObj.Edit().Other = QStringLiteral("улица");
        before << contours.last()->SaveString(true);
    }
    Servis::project().boolSaveZapros = false;
    frmKontur w;
    int written = 0;
    w.RegisterPage(frmKontur::PageStep::Parcel, {nullptr, [&](tavPolygon& c) {
                                                     c.Harakteristika = QStringLiteral("changed");
                                                     c.AddressObj.Edit().Other = QStringLiteral("другая");
                                                     if (++written == 2) Servis::Raise(9, QStringLiteral("no item"));
                                                 }});
    OpenEditor(w, contours);
    ui->ExpectMessage(QStringLiteral("Введите значение"));
    EXPECT_FALSE(w.cmdPrinat_Click());
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_TRUE(w.isVisible());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(contours[i]->SaveString(true), before[i]) << i;
    EXPECT_FALSE(Servis::project().boolSaveZapros);
    EXPECT_EQ(main.modifiedCalls, 0);
}

TEST(ContourEditor, CancelAndAFailedOpening) {
    EditorMainWindow main;
    SetProjectOfEditor(0);
    auto c = ContourOfEditor(QStringLiteral("ЗУ1"), 5);
    const QString before = c->SaveString(true);
    Servis::project().boolSaveZapros = false;
    {
        frmKontur w;
        OpenEditor(w, {c});
        QTest::mouseClick(w.chkObozn2, Qt::LeftButton);
        QTest::keyClicks(w.txtObozn2, QStringLiteral("X"));
        QTest::mouseClick(w.cmdClose, Qt::LeftButton);
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    EXPECT_EQ(c->SaveString(true), before);
    EXPECT_FALSE(Servis::project().boolSaveZapros);

    // An opening that fails leaves OK disabled: it would write fields never filled.
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Ошибка"));
    frmKontur w;
    w.RegisterPage(frmKontur::PageStep::Parcel, {[] { Servis::Raise(5, QStringLiteral("broken")); }, nullptr});
    w.polygonsKontur.Add(c);
    EXPECT_FALSE(w.Load());
    EXPECT_FALSE(w.cmdPrinat->isEnabled());
    EXPECT_FALSE(w.cmdPrinat_Click());
    EXPECT_EQ(main.modifiedCalls, 0);

    frmKontur empty;
    EXPECT_FALSE(empty.Load()) << "an empty collection opens nothing";
}

TEST(ContourEditor, ObjectPredicates) {
    struct Case {
        quint8 type;
        quint8 tipTP;
        quint8 codeTypeTP;
        qint32 kind;
        bool mainObject;
        bool newObject;
        const char* what;
    };
    const Case cases[] = {
        {1, 5, 0, 35, true, false, "an existing building of a complex"},
        {1, 5, 0, 40, true, true, "a formed building of a complex"},
        {1, 5, 0, 33, false, true, "the complex's own contour"},
        {1, 5, 0, 58, false, true, "a part of an object in a complex"},
        {1, 0, 0, 35, false, true, "a technical plan registering a new object"},
        {1, 0, 1, 35, false, false, "a technical plan of changes"},
        {4, 0, 0, 40, false, true, "complex works, formed building"},
        {4, 0, 0, 35, false, false, "complex works, existing building"},
    };
    for (const Case& c : cases) {
        SetProjectOfEditor(c.type, c.tipTP);
        Servis::project().bytCodeTypeTP = c.codeTypeTP;
        frmKontur w;
        w.polygonsKontur.Add(ContourOfEditor(QStringLiteral("К"), c.kind));
        EXPECT_EQ(w.IsENKMainObject(), c.mainObject) << c.what;
        EXPECT_EQ(w.IsNewObjectKontur(), c.newObject) << c.what;
    }
    SetProjectOfEditor(4);
    frmKontur works;
    works.ShowObjectTypeCombo();
    works.ShowObjectTypeCombo();
    EXPECT_EQ(works.cboTP->count(), 3) << "complex works offer unfinished construction once";
    EXPECT_EQ(works.lblName->text(), QStringLiteral("Тип:"));
    EXPECT_FALSE(works.txtName->isVisibleTo(&works));
}

TEST(ContourEditor, OkWritesTheValueShownInAFocusedBox) {
    EditorMainWindow main;
    SetProjectOfEditor(0);
    auto c = ContourOfEditor(QStringLiteral("ЗУ1"), 5);
    frmKontur w;
    auto* area = w.Ctl<tavText>(QStringLiteral("txtAreaUchDoc"));
    double written = -1;
    w.RegisterPage(frmKontur::PageStep::Parcel,
                   {[&] {
                        area->intOkrugl = 0;
                        area->setText(QStringLiteral("10"));
                        w.MarkFilled(area);
                    },
                    [&](tavPolygon&) { written = area->txt->text().toDouble(); }});
    OpenEditor(w, {c});
    w.activateWindow();
    area->txt->setFocus();
    area->txt->selectAll();
    TypeInto(area->txt, QStringLiteral("12,6"));
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(written, 13) << "the box's leave handler rounds before the page writes";
}
