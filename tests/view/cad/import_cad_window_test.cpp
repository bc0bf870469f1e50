// "Настройки импорта из CAD": its controls, the import into the project and the collecting mode,
// the settings written only after an import that counted, a drawing that cannot be read, and
// "Прервать".

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <optional>

#include "../../cad/cad_oracle.h"
#include "cad/cad_import.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/main_window.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/cad/frm_import_cad.h"

using nlohmann::json;
using testing_support::ScopedScriptedUi;

namespace {

#define S QStringLiteral

class ListWindow : public controls::MainWindow {
public:
    ListWindow() { controls::setMainWindow(this); }
    ~ListWindow() override { controls::setMainWindow(nullptr); }
    void fgKontur_AddItem(const std::shared_ptr<tavPolygon>& PolCache, bool) override { rows << PolCache->Name; }
    void SetModified(bool modified) override { this->modified = modified; }
    void fgKontur_Update(bool, bool, bool, bool ReFull, bool) override { refills += ReFull ? 1 : 0; }
    QStringList rows;
    bool modified = false;
    int refills = 0;
};

class ImportCadWindow : public ::testing::Test {
protected:
    testing_support::TempHome home;
    ListWindow main;
    QString Drawing(const json& entities) {
        const QString path = home.file(S("Чертёж.dxf"));
        cad_test::MakeDrawing(path, json{{"version", "R2000"}, {"encoding", "cp1251"}, {"entities", entities}});
        return path;
    }
    json TwoLines() {
        return {{{"type", "LINE"}, {"start", {0, 0}}, {"end", {1, 1}}}, {{"type", "LINE"}, {"start", {2, 2}}, {"end", {3, 3}}}};
    }
};

TEST_F(ImportCadWindow, ShowsItsControlsAndImportsIntoTheProject) {
    Servis::settings().intAcadRasstMin = 7;
    frmImportCAD w;
    EXPECT_EQ(w.windowTitle(), S("Настройки импорта из CAD"));
    EXPECT_EQ(w.cboACad->count(), 6);
    EXPECT_EQ(w.cboACad->itemText(0), S("DXF (AutoCAD и совместимые)"));
    EXPECT_EQ(w.cboType->currentText(), S("участок образуемый"));
    EXPECT_EQ(w.cboType->count(), 8);
    EXPECT_EQ(w.txtAcadRasstMin->text(), S("7"));
    EXPECT_TRUE(w.txtAcadRasstMin->isReadOnly());
    w.vsAcadRasstMin->setValue(3);
    EXPECT_EQ(w.txtAcadRasstMin->text(), S("3"));
    EXPECT_TRUE(w.chkSelectOnly->isHidden());
    EXPECT_TRUE(w.chkAutoNum->isHidden());
    EXPECT_TRUE(w.chkClose->isChecked());
    EXPECT_EQ(w.cmdPrinat->text(), S("Импорт"));
    EXPECT_TRUE(w.cmdStop->font().bold());

    w.cboType->setCurrentIndex(4);  // ОКС
    w.chkPointSep->setChecked(true);
    w.show();
    ScopedScriptedUi ui;
    ui->ExpectOpenFile({Drawing(TwoLines())});
    w.cmdPrinat->click();
    EXPECT_EQ(Servis::project().collPolygons.Count(), 2);
    EXPECT_EQ(main.rows.size(), 2);
    EXPECT_TRUE(main.modified);
    EXPECT_TRUE(w.blnOk);
    EXPECT_FALSE(w.isVisible());  // "Закрыть окно после удачного импорта"
    EXPECT_EQ(w.lblStatus->text(), S("Импорт завершен успешно. Добавлено 2 контур(а,ов)"));
    EXPECT_EQ(Servis::settings().intAcadRasstMin, 3);
    EXPECT_EQ(tavXML::GetSettingXML(S("ImportCAD"), S("Type")), S("350"));
    EXPECT_EQ(tavXML::GetSettingXML(S("ImportCAD"), S("PointSep")), S("1"));
    EXPECT_EQ(tavXML::GetSettingXML(S("ImportCAD"), S("SelectOnly")), S("1"));

    // The next showing reads them back.
    frmImportCAD again;
    EXPECT_EQ(again.cboType->currentText(), S("ОКС"));
    EXPECT_TRUE(again.chkPointSep->isChecked());
}

TEST_F(ImportCadWindow, CollectingFillsItsListOnly) {
    frmImportCAD w;
    w.Index = 1;
    w.chkClose->setChecked(false);
    ScopedScriptedUi ui;
    ui->ExpectOpenFile({Drawing(TwoLines())}).ExpectOpenFile({Drawing(TwoLines())});
    w.cmdPrinat->click();
    w.cmdPrinat->click();
    EXPECT_EQ(w.polygonsImport.Count(), 4);  // it grows over the imports of one showing
    EXPECT_EQ(Servis::project().collPolygons.Count(), 0);
    EXPECT_TRUE(main.rows.isEmpty());
    EXPECT_TRUE(w.blnOk);
}

TEST_F(ImportCadWindow, AnEmptyOrUnreadableDrawingSavesNothing) {
    {
        frmImportCAD w;
        ScopedScriptedUi ui;
        ui->ExpectOpenFile({Drawing(json::array())});
        w.cmdPrinat->click();
        EXPECT_EQ(w.lblStatus->text(), S("В открытом документе Чертёж.dxf отсутствуют контуры для импорта"));
        EXPECT_FALSE(w.blnOk);
        EXPECT_EQ(tavXML::GetSettingXML(S("ImportCAD"), S("Type")), QString());
    }
    const QString cut = home.file(S("обрезан.dxf"));
    testing_support::WriteBytes(cut, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n");
    frmImportCAD w;
    ScopedScriptedUi ui;
    ui->ExpectOpenFile({cut}).ExpectMessage(S("Файл обрезан.dxf, строка 6: файл обрезан"));
    w.cmdPrinat->click();
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown().last().title, S("Не найден открытый документ обрезан.dxf"));
    EXPECT_EQ(Servis::project().collPolygons.Count(), 0);
    EXPECT_FALSE(w.blnOk);

    // A cancelled file dialog tries nothing and keeps the window.
    w.show();
    ui->ExpectOpenFile({});
    w.cmdPrinat->click();
    EXPECT_TRUE(w.isVisible());
}

// A drawing refused as too large for the memory left, and memory run out on the second entity,
// are told as the dialog tells its errors («Ошибка: » with the description and its number); the
// status says that no import was made, and why; the contours added go again and the list is
// filled anew from the project, which is as it was.
TEST_F(ImportCadWindow, ARefusedOrFailedImportIsToldWithItsNumberAndLeavesTheProject) {
    if (testing_support::RanInAProcessOfItsOwnForMemory()) return;
    const struct {
        const char* name;
        int number;
        const char* description;  // how it begins
        bool midway;              // memory runs out on the second entity; else the process is limited
        int rows;                 // the rows the list was given before it was filled anew
    } cases[] = {
        {"too large", 5, "Чертёж Чертёж.dxf слишком велик для импорта: его объекты (2) и точки (4)", false, 0},
        {"memory run out midway", 7, "Недостаточно памяти", true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        main.rows.clear();
        main.refills = 0;
        frmImportCAD w;
        int entities = 0;
        Servis::startup().ProgressValueHook = [&](float) {
            if (c.midway && ++entities == 2) throw std::bad_alloc();
        };
        const QString drawing = Drawing(TwoLines());
        ScopedScriptedUi ui;
        ui->ExpectOpenFile({drawing}).ExpectMessage(S("Ошибка: "));
        {
            // Less than the import keeps free beside what it adds: the drawing is refused before its
            // first contour.
            std::optional<testing_support::MemoryLimit> limit;
            if (!c.midway) limit.emplace(cad::CadImport::kMarginBytes / 2);
            w.cmdPrinat->click();
        }
        Servis::startup().ProgressValueHook = nullptr;
        const QString description = QString::fromUtf8(c.description);
        ASSERT_FALSE(ui->shown().isEmpty());
        const QString shown = ui->shown().last().text;
        EXPECT_TRUE(shown.startsWith(S("Ошибка: ") + description)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(S("(%1)").arg(c.number))) << shown.toStdString();
        // The status no longer waits for the import.
        EXPECT_TRUE(w.lblStatus->text().startsWith(S("Импорт из Чертёж.dxf не выполнен: ") + description))
            << w.lblStatus->text().toStdString();
        EXPECT_EQ(Servis::project().collPolygons.Count(), 0);
        EXPECT_EQ(main.rows.size(), c.rows);
        EXPECT_EQ(main.refills, 1);
        EXPECT_FALSE(main.modified);
        EXPECT_FALSE(w.blnOk);
    }
}

TEST_F(ImportCadWindow, StopKeepsWhatCameAndTheWindow) {
    frmImportCAD w;
    w.show();
    // "Прервать" pressed while the window's events run before the first entity.
    Servis::startup().DoEventsHook = [&w] {
        if (w.cmdStop->isVisible()) w.cmdStop->click();
    };
    ScopedScriptedUi ui;
    ui->ExpectOpenFile({Drawing(TwoLines())});
    w.cmdPrinat->click();
    Servis::startup().DoEventsHook = nullptr;
    EXPECT_EQ(w.lblStatus->text(), S("Импорт прерван. Добавлено 0 контур(а,ов)"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.blnOk);
    EXPECT_EQ(tavXML::GetSettingXML(S("ImportCAD"), S("Type")), S("50"));
    EXPECT_TRUE(w.fraMain->isVisible());
}

}  // namespace
