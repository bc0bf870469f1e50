// "Экспорт в XML..." of the main window: enabled for every project type but the survey project,
// the readiness test first, a new dialog each time in the mode asked, and the crossing check
// installed for it.

#include <gtest/gtest.h>

#include <QAction>

#include "app/tav2.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/modal_runner.h"
#include "controls/openers.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "model/documents/schema_parcels.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/registry/frm_xml.h"
#include "view/utilities/frm_utilits.h"

TEST(MainWindowXmlExport, TheMenuItemOpensAFreshDialogInItsMode) {
    testing_support::TempHome home;
    TAV2 w;
    QAction* item = w.Menu(QStringLiteral("mnuFileToXML"));
    ASSERT_NE(item, nullptr);
    for (quint8 type : {0, 1, 2, 3, 4}) {
        Servis::project().bytProjectType = type;
        w.SetProjectType();
        EXPECT_EQ(item->isEnabled(), type != 2) << int(type);
    }
    Servis::project().bytProjectType = 0;
    w.SetProjectType();
    EXPECT_TRUE(Servis::openers().crossCheck);

    QList<quint8> modes;
    QStringList leftovers;
    ScopedModalRunner runner([&](QDialog& d) {
        auto* f = qobject_cast<frmXML*>(&d);
        ASSERT_NE(f, nullptr);
        modes << f->bytStatus();
        // A dialog left over from the last time would still hold this.
        leftovers << f->context.strZamech;
        f->context.strZamech = QStringLiteral("from before");
        EXPECT_EQ(Servis::startup().bytStatusXML, f->bytStatus());
    });
    testing_support::ScopedScriptedUi ui;
    // Without contours the readiness test refuses with its own message.
    ui->ExpectMessage(QString());
    item->trigger();
    EXPECT_EQ(runner.shown, 0);

    auto contour = std::make_shared<tavPolygon>();
    contour->Name = QStringLiteral("1");
    Servis::project().collPolygons.Add(contour, contour->Name);
    item->trigger();
    item->trigger();
    w.ShowSchemaParcelsXml();
    EXPECT_EQ(modes, (QList<quint8>{0, 0, 10}));
    EXPECT_EQ(leftovers, QStringList(3, QString()));
    EXPECT_EQ(Servis::startup().bytStatusXML, 0);
    EXPECT_EQ(ui->pending(), 0);
}

// "Межевой план" → "Схема расположения на КПТ" → "Экспорт в XML..": an empty scheme record stops
// at its message; a filled one opens the dialog in the scheme mode, which ends with the dialog.
TEST(MainWindowXmlExport, TheSchemeItemWantsTheSchemeRecord) {
    testing_support::TempHome home;
    TAV2 w;
    Servis::project().bytProjectType = 0;
    w.SetProjectType();
    QAction* item = w.Menu(QStringLiteral("mnuShemaKPTxml"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    auto contour = std::make_shared<tavPolygon>();
    contour->Name = QStringLiteral("ЗУ1");
    contour->TipPod = 5;  // a formed parcel: the readiness test passes
    Servis::project().collPolygons.Add(contour, contour->Name);
    Servis::PolygonsSort(true);

    QList<quint8> modes;
    ScopedModalRunner runner([&](QDialog& d) {
        auto* f = qobject_cast<frmXML*>(&d);
        ASSERT_NE(f, nullptr);
        modes << Servis::startup().bytStatusXML;
    });
    testing_support::ScopedScriptedUi ui;
    Servis::project().strSchemaParcels.clear();
    ui->ExpectMessage(QStringLiteral("Не заполнены параметры схемы расположения в данных проекта"));
    item->trigger();
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(runner.shown, 0);

    tavSchemaParcels scheme;
    scheme.strName = QStringLiteral("Постановление");
    Servis::project().strSchemaParcels = scheme.Save();
    item->trigger();
    EXPECT_EQ(modes, QList<quint8>{10});
    EXPECT_EQ(Servis::startup().bytStatusXML, 0);
    Servis::project() = Servis::Project();
}

// The toolbar's "Экспорт в XML" and "Утилиты" run their menu commands and are usable exactly
// when those are; the File menu has no "Отменить изменения" (that is the free-format import's).
TEST(MainWindowXmlExport, TheToolbarButtonsFollowTheirMenuItems) {
    testing_support::TempHome home;
    TAV2 w;
    QAction* xml = w.Button(QStringLiteral("XML"));
    QAction* utilits = w.Button(QStringLiteral("Utilits"));
    ASSERT_NE(xml, nullptr);
    ASSERT_NE(utilits, nullptr);
    for (quint8 type : {2, 0}) {
        Servis::project().bytProjectType = type;
        w.SetProjectType();
        EXPECT_EQ(xml->isEnabled(), w.Menu(QStringLiteral("mnuFileToXML"))->isEnabled()) << int(type);
        EXPECT_EQ(xml->isEnabled(), type != 2) << int(type);
    }
    EXPECT_TRUE(utilits->isEnabled());
    w.Menu(QStringLiteral("mnuToolsUtilits(0)"))->setEnabled(false);
    EXPECT_FALSE(utilits->isEnabled());
    w.Menu(QStringLiteral("mnuToolsUtilits(0)"))->setEnabled(true);

    auto contour = std::make_shared<tavPolygon>();
    contour->Name = QStringLiteral("1");
    Servis::project().collPolygons.Add(contour, contour->Name);
    QStringList shown;
    ScopedModalRunner runner([&](QDialog& d) {
        if (qobject_cast<frmXML*>(&d)) shown << QStringLiteral("xml");
        if (auto* u = qobject_cast<frmUtilits*>(&d)) {
            shown << QStringLiteral("utilits");
            u->close();
        }
    });
    xml->trigger();
    utilits->trigger();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("xml"), QStringLiteral("utilits")}));
    EXPECT_EQ(w.Menu(QStringLiteral("mnuFileCancel")), nullptr);
}
