// The premises editor's buttons open the installed parts and previous numbers editors with their
// captions; a cancelled editor changes none of the selected premises.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include "../../controls/modal_runner.h"
#include "buildings_test_support.h"
#include "common/state.h"
#include "model/buildings/old_number.h"
#include "model/buildings/sub.h"
#include "view/buildings/building_openers.h"
#include "view/buildings/frm_flat.h"
#include "view/buildings/frm_old_number.h"

using namespace buildings_testing;

TEST(FlatLinkedEditors, ButtonsOpenTheirEditorsAndACancelChangesNothing) {
    SetBuildingDictionaries();
    ScopedFacts facts(4, 0);
    ScopedOpeners openers;
    const quint8 savedSchema = Servis::settings().bytVersionSchemaTP;
    Servis::settings().bytVersionSchemaTP = 1;
    Buildings::InstallOpeners();

    auto a = Flat(QStringLiteral("1")), b = Flat(QStringLiteral("2"));
    tavSub part;
    part.Area = 3;
    a->strSubsFlat = part.Save();
    tavOldNumber earlier;
    earlier.Number = QStringLiteral("17");
    a->strOldNumbersFlat = earlier.Save();
    const QString given = FlatsText({a, b});
    frmFlat w;
    w.strFlatsCache = given;
    w.Form_Load();
    w.lstFlats->clearSelection();
    w.lstFlats->item(0)->setSelected(true);
    w.lstFlats->item(1)->setSelected(true);
    w.lstFlats->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    const auto texts = [&w] {
        QStringList t;
        for (const auto& f : w.Flats()) t << f->strSubsFlat << f->strOldNumbersFlat << f->strOldNumbersFlatOKS;
        return t;
    };
    const QStringList before = texts();
    ASSERT_FALSE(before.at(0).isEmpty());

    const struct {
        QPushButton* button;
        const char* form;
        const char* caption;
    } cases[] = {{w.cmdSubsFlat, "frmSubs", "Данные частей объекта недвижимости"},
                 {w.cmdOldNumbers, "frmOldNumber", "Ранее присвоенные государственные учетные номера помещения"},
                 {w.cmdOldNumbersOKS, "frmOldNumber", "Ранее присвоенные номера здания или сооружения"}};
    for (const auto& c : cases) {
        QString form, caption;
        bool full = true;
        ScopedModalRunner run([&](QDialog& d) {
            form = d.objectName();
            caption = d.windowTitle();
            if (auto* o = qobject_cast<frmOldNumber*>(&d)) full = o->IsFormatMP;
            else full = false;
            d.reject();
        });
        // The buttons unlock on a click while several premises are selected; call them directly.
        if (c.button == w.cmdSubsFlat) w.cmdSubsFlat_Click();
        else if (c.button == w.cmdOldNumbers) w.cmdOldNumbers_Click();
        else w.cmdOldNumbersOKS_Click();
        EXPECT_EQ(form, QString::fromUtf8(c.form));
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
        EXPECT_FALSE(full);
    }
    EXPECT_EQ(texts(), before);
    Servis::settings().bytVersionSchemaTP = savedSchema;
}
