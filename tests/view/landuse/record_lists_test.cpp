// The record lists of the agreement, permitted-use and instrument editors, one table of cases
// over the three: loading, moving, deleting, copying, pasting, a text that does not read, OK and
// Cancel.

#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

#include "controls/record_list_frame.h"
#include "landuse_test_support.h"
#include "model/records/coordination.h"
#include "model/land_use/permited.h"
#include "model/records/pribor.h"
#include "support/scripted_ui.h"
#include "view/landuse/frm_coordination.h"
#include "view/landuse/frm_permited.h"
#include "view/settings/frm_servis_pribors.h"

using namespace landuse_testing;
using testing_support::ScopedScriptedUi;

namespace {

template <class D>
struct ListTraits;

template <>
struct ListTraits<frmCoordination> {
    static QString& Cache(frmCoordination& d) { return d.strCoordinationsCache; }
    static controls::RecordListFrame* Frame(frmCoordination& d) { return d.fraChanges; }
    static QWidget* Fields(frmCoordination& d) { return d.fraCoordination; }
    static QString Line(int i) {
        tavCoordination c;
        c.SetName(U("Орган ") + QString::number(i));
        return c.Save();
    }
    static QString Separator() { return QString(QChar(29)); }
    static QString Header() { return QStringLiteral("TAV_CB_COORDINATIONS"); }
};

template <>
struct ListTraits<frmPermited> {
    static QString& Cache(frmPermited& d) { return d.strPermitedsCache; }
    static controls::RecordListFrame* Frame(frmPermited& d) { return d.fraPermiteds; }
    static QWidget* Fields(frmPermited& d) { return d.fraPermited; }
    static QString Line(int i) {
        tavPermited p;
        p.SetPermittedUse(U("Вид ") + QString::number(i));
        return p.Save();
    }
    static QString Separator() { return QString(QChar(29)); }
    static QString Header() { return QStringLiteral("TAV_CB_PERMITEDS"); }
};

template <>
struct ListTraits<frmServisPribors> {
    static QString& Cache(frmServisPribors& d) { return d.strPriborsCache; }
    static controls::RecordListFrame* Frame(frmServisPribors& d) { return d.fraPribors; }
    static QWidget* Fields(frmServisPribors& d) { return d.fraPribor; }
    static QString Line(int i) {
        tavPribor p;
        p.Name = U("Прибор ") + QString::number(i);
        p.Number = QString::number(i);
        return p.Save();
    }
    static QString Separator() { return QStringLiteral("\r"); }
    static QString Header() { return QStringLiteral("TAV_CB_PRIBORS"); }
};

template <class D>
class RecordLists : public ::testing::Test {
protected:
    using T = ListTraits<D>;
    static std::unique_ptr<D> Open(const QString& text) {
        auto d = std::make_unique<D>();
        T::Cache(*d) = text;
        d->Form_Load();
        return d;
    }
    static QString Lines(std::initializer_list<int> numbers) {
        QStringList out;
        for (int i : numbers) out.append(T::Line(i));
        return out.join(T::Separator());
    }
    static QString Ok(D& d) {
        d.cmdPrinat_Click();
        return T::Cache(d);
    }
    static QList<int> Selected(const controls::RecordListFrame* f) {
        QList<int> rows;
        for (int i = 0; i < f->lst->count(); ++i)
            if (f->lst->item(i)->isSelected()) rows.append(i);
        return rows;
    }
    static void Select(const controls::RecordListFrame* f, std::initializer_list<int> rows) {
        f->lst->clearSelection();
        for (int i : rows) f->lst->item(i)->setSelected(true);
        f->lst->setCurrentRow(*rows.begin(), QItemSelectionModel::NoUpdate);
    }
};

using ListDialogs = ::testing::Types<frmCoordination, frmPermited, frmServisPribors>;
TYPED_TEST_SUITE(RecordLists, ListDialogs);

TYPED_TEST(RecordLists, EmptyTextOpensAnEmptyListAndGivesTheEmptyTextBack) {
    auto d = this->Open(QString());
    auto* f = TestFixture::T::Frame(*d);
    EXPECT_EQ(f->lst->count(), 0);
    EXPECT_FALSE(TestFixture::T::Fields(*d)->isEnabled());
    EXPECT_FALSE(f->cmdDel->isEnabled());
    EXPECT_EQ(this->Ok(*d), QString());
}

TYPED_TEST(RecordLists, UpAndDownMoveEverySelectedLineOnePlaceAndKeepTheSelection) {
    const QString five = this->Lines({0, 1, 2, 3, 4});
    struct Case {
        bool up;
        std::initializer_list<int> selected;
        std::initializer_list<int> order;
        std::initializer_list<int> selectedAfter;
    };
    const Case cases[] = {
        {true, {1, 3}, {1, 0, 3, 2, 4}, {0, 2}},
        {false, {1, 3}, {0, 2, 1, 4, 3}, {2, 4}},
        {true, {0, 2}, {0, 1, 2, 3, 4}, {0, 2}},   // the first line selected: nothing moves
        {false, {2, 4}, {0, 1, 2, 3, 4}, {2, 4}},  // the last line selected: nothing moves
    };
    for (const Case& c : cases) {
        auto d = this->Open(five);
        auto* f = TestFixture::T::Frame(*d);
        this->Select(f, c.selected);
        c.up ? f->cmdUp_Click() : f->cmdDown_Click();
        EXPECT_EQ(this->Selected(f), QList<int>(c.selectedAfter)) << c.up;
        const QString expected = this->Lines(c.order);
        EXPECT_EQ(this->Ok(*d), expected) << c.up;
        // The list shows the records in their new order.
        auto again = this->Open(expected);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(f->lst->item(i)->text(), TestFixture::T::Frame(*again)->lst->item(i)->text());
    }
}

TYPED_TEST(RecordLists, OneMovedLineStaysShownInTheFields) {
    auto d = this->Open(this->Lines({0, 1, 2}));
    auto* f = TestFixture::T::Frame(*d);
    this->Select(f, {1});
    f->cmdDown_Click();
    EXPECT_EQ(f->CurrentIndex(), 2);
    EXPECT_TRUE(f->IsSingle());
    EXPECT_TRUE(TestFixture::T::Fields(*d)->isEnabled());
}

TYPED_TEST(RecordLists, DeleteAsksAndRemovesTheSelectedLines) {
    ScopedScriptedUi ui;
    ui->ExpectMessage(U("Удалить выбранные строки?"), platform::vbNo)
        .ExpectMessage(U("Удалить выбранные строки?"), platform::vbYes);
    auto d = this->Open(this->Lines({0, 1, 2, 3}));
    auto* f = TestFixture::T::Frame(*d);
    this->Select(f, {1, 3});
    f->cmdDel_Click();
    EXPECT_EQ(f->lst->count(), 4);
    f->cmdDel_Click();
    EXPECT_EQ(this->Ok(*d), this->Lines({0, 2}));
    EXPECT_EQ(ui->pending(), 0);
}

TYPED_TEST(RecordLists, CopiedLinesPasteIntoAnotherListAppendedAndSelected) {
    using T = typename TestFixture::T;
    auto source = this->Open(this->Lines({0, 1, 2, 3}));
    auto* f = T::Frame(*source);
    this->Select(f, {1, 3});
    f->mnuLstCopy_Click();
    EXPECT_EQ(Clipboard(), T::Header() + QStringLiteral("\r\n") + T::Line(1) + QStringLiteral("\r\n") + T::Line(3));

    auto target = this->Open(this->Lines({7, 8}));
    auto* g = T::Frame(*target);
    {
        ScopedNoMenu menu;
        g->ShowListMenu();
    }
    EXPECT_TRUE(g->mnuLstPaste->isEnabled());
    g->mnuLstPaste_Click();
    EXPECT_EQ(this->Selected(g), QList<int>({2, 3}));
    EXPECT_EQ(this->Ok(*target), this->Lines({7, 8, 1, 3}));
}

TYPED_TEST(RecordLists, PasteTakesAllLinesOrNone) {
    using T = typename TestFixture::T;
    const QString h = T::Header();
    struct Case {
        QString text;
        int added;
    };
    const Case cases[] = {
        {h + QStringLiteral("\r\n") + T::Line(5) + QStringLiteral("\r\n") + QStringLiteral("x\ty"), 0},  // a bad line
        {h + QStringLiteral("\n") + T::Line(5) + QStringLiteral("\n") + T::Line(6) + QStringLiteral("\n"), 2},  // LF
        {h + QStringLiteral("\r") + T::Line(5) + QStringLiteral("\r\n\r\n"), 1},  // CR, empty lines at the end
        {h, 0},                                                                   // the header alone
        {QStringLiteral("TAV_CB_OTHER\r\n") + T::Line(5), 0},
        {h + QStringLiteral("X\r\n") + T::Line(5), 0},  // the first line is not the header exactly
        {h + QStringLiteral("\r\n\r\n") + T::Line(5), 0},  // an empty line inside does not read
    };
    for (const Case& c : cases) {
        auto d = this->Open(this->Lines({0}));
        auto* f = T::Frame(*d);
        SetClipboard(c.text);
        f->mnuLstPaste_Click();
        EXPECT_EQ(f->lst->count(), 1 + c.added) << c.text.toStdString();
        EXPECT_EQ(this->Ok(*d).count(T::Separator()) + 1, 1 + c.added) << c.text.toStdString();
    }
}

TYPED_TEST(RecordLists, AnotherDialogsHeaderLeavesPasteDisabled) {
    using T = typename TestFixture::T;
    const QString other = T::Header() == QStringLiteral("TAV_CB_PRIBORS") ? QStringLiteral("TAV_CB_PERMITEDS")
                                                                          : QStringLiteral("TAV_CB_PRIBORS");
    SetClipboard(other + QStringLiteral("\r\n") + T::Line(1));
    auto d = this->Open(this->Lines({0}));
    auto* f = T::Frame(*d);
    ScopedNoMenu menu;
    f->ShowListMenu();
    EXPECT_FALSE(f->mnuLstPaste->isEnabled());
    EXPECT_TRUE(f->mnuLstCopy->isEnabled());
}

TYPED_TEST(RecordLists, ATextWithALineThatDoesNotReadLeavesOkDisabledAndTheTextUnchanged) {
    using T = typename TestFixture::T;
    ScopedScriptedUi ui;
    ui->ExpectMessage(U("Ошибка"));
    // A record that reads, then one of too few fields.
    const QString text = T::Line(0) + T::Separator() + QStringLiteral("x");
    auto d = this->Open(text);
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(T::Frame(*d)->lst->count(), 0);
    EXPECT_FALSE(d->cmdPrinat->isEnabled());
    d->cmdClose_Click();
    EXPECT_EQ(T::Cache(*d), text);
}

TYPED_TEST(RecordLists, CancelAfterEditsGivesTheTextBackUnchanged) {
    using T = typename TestFixture::T;
    ScopedScriptedUi ui;
    ui->ExpectMessage(U("Удалить выбранные строки?"), platform::vbYes);
    const QString text = this->Lines({0, 1, 2});
    auto d = this->Open(text);
    auto* f = T::Frame(*d);
    f->cmdAdd_Click();
    EXPECT_EQ(f->lst->count(), 4);
    EXPECT_EQ(this->Selected(f), QList<int>({3}));
    this->Select(f, {0});
    f->cmdDel_Click();
    this->Select(f, {1});
    f->cmdUp_Click();
    d->cmdClose_Click();
    EXPECT_EQ(T::Cache(*d), text);
    EXPECT_FALSE(d->blnOk);
}

}  // namespace
