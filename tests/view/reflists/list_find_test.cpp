// The searchable pick list on its own.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "../../controls/modal_runner.h"
#include "controls/grid/grid_control.h"
#include "support/test_env.h"
#include "view/reflists/frm_list_find.h"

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
