// The searchable pick list and the zone-replacement dialog on their own.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "../../controls/modal_runner.h"
#include "common/project_state.h"
#include "controls/grid/grid_control.h"
#include "support/test_env.h"
#include "view/lists/frm_list_find.h"
#include "view/lists/frm_replace_coord_zone.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// The filter ignores Cyrillic letter case and hides rows without text; a ticked row hidden by
// the filter still counts on OK; Cancel hands back nothing; the text given is used once.
TEST(ListFind, FilterTicksAndResults) {
    testing_support::TempHome home;
    frmListFind f;
    f.strToFG = S("ЗУ1\tq\rдом\tq\r\tq\rзу2\tq\rСарай\tq");
    ScopedModalRunner run([](QDialog& d) {
        auto& f = static_cast<frmListFind&>(d);
        tavGrid& g = *f.tavFGfind;
        const auto hidden = [&] {
            QList<int> rows;
            for (int r = 1; r < g.Rows(); ++r)
                if (g.RowHeight(r) == 0) rows << r;
            return rows;
        };
        f.txtFind_Change();
        EXPECT_EQ(hidden(), QList<int>{3});
        f.txtFind->setText(S("зУ"));
        EXPECT_EQ(hidden(), (QList<int>{2, 3, 5}));
        f.txtFind->setText(S("САР"));
        EXPECT_EQ(hidden(), (QList<int>{1, 2, 3, 4}));
        g.TextMatrix(2, 2, S("ю"));
        g.TextMatrix(5, 2, S("ю"));
        f.txtFind->setText(S("сарай"));
        f.cmdPrinat_Click();
    });
    f.Show();
    EXPECT_TRUE(f.blnOk);
    EXPECT_EQ(f.lngFind, 2);
    EXPECT_EQ(f.strFind, S("дом"));
    EXPECT_EQ(f.collFind.values(), (QList<qint32>{2, 5}));
    EXPECT_TRUE(f.strToFG.isEmpty());

    ScopedModalRunner cancel([](QDialog& d) {
        auto& f = static_cast<frmListFind&>(d);
        f.tavFGfind->TextMatrix(1, 2, S("ю"));
        f.cmdClose_Click();
    });
    f.arrToFG = QStringList{S("А"), S("Б")};
    f.Show();
    EXPECT_FALSE(f.blnOk);
    EXPECT_EQ(f.lngFind, 0);
    EXPECT_EQ(f.collFind.Count(), 0);
}

TEST(ReplaceCoordZone, ItemsWarningAndAnswer) {
    testing_support::TempHome home;
    Servis::project().bytCoordZoneProject = 3;
    frmReplaceCoordZone f;
    f.strTitle = S("Заменить полигон 'ЗУ1' активным полигоном?");
    f.blnDelta = true;
    std::function<void(frmReplaceCoordZone&)> work;
    ScopedModalRunner run([&](QDialog& d) { work(static_cast<frmReplaceCoordZone&>(d)); });
    const auto choose = [](frmReplaceCoordZone& f, int i) {
        f.cboCoordZone->setCurrentIndex(i);
        f.cboCoordZone_Click();
        return !f.lblDelta->isHidden();
    };
    work = [&](frmReplaceCoordZone& f) {
        EXPECT_EQ(f.windowTitle(), f.strTitle);
        ASSERT_EQ(f.cboCoordZone->count(), 11);
        EXPECT_EQ(f.cboCoordZone->itemText(0), S("Заменить координаты всех зон"));
        EXPECT_EQ(f.cboCoordZone->itemText(3), S("Зона № 3 (основная зона проекта)"));
        EXPECT_EQ(f.cboCoordZone->itemText(4), S("Зона № 4"));
        EXPECT_TRUE(f.lblDelta->isHidden());
        EXPECT_TRUE(choose(f, 3));
        EXPECT_FALSE(choose(f, 0));
        EXPECT_TRUE(choose(f, 10));
        choose(f, 3);
        f.cmdPrinat_Click();
    };
    EXPECT_EQ(f.Show(), 3);

    // Equal point counts never warn; Cancel after a choice answers -1.
    f.blnDelta = false;
    work = [&](frmReplaceCoordZone& f) {
        EXPECT_FALSE(choose(f, 5));
        f.cmdClose_Click();
    };
    EXPECT_EQ(f.Show(), -1);
}
