// The main window's commands over the coordinates and contours of the whole project: rounding,
// the fixed and the user's conversions, the transformation dialog, the rebuild of contours from
// their north-west point, the automatic renaming and the utilities submenu.

#include <QAction>
#include <QMenu>
#include <QProgressBar>

#include "app/tav2.h"
#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/services/contour_naming.h"
#include "model/records/ish_punkt.h"
#include "model/point/project_coords.h"
#include "model/point/zadachi_points.h"
#include "platform/ui.h"
#include "view/coordinates/frm_trans_koor.h"
#include "view/lists/tav2_lists.h"

namespace {

QString indexed(const QString& name, int index) { return name + u'(' + QString::number(index) + u')'; }

bool Ask(const QString& question) {
    return platform::MsgBox(question, platform::vbYesNo + platform::vbQuestion) == platform::vbYes;
}

// A command's failure: its description alone, with OK.
template <class F>
void RunTool(F&& step) {
    try {
        step();
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    } catch (const std::exception& e) {
        platform::MsgBox(QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace

void TAV2::BuildCoordMenuItems(QMenu* job) {
    job->addSeparator();
    connect(AddItem(job, QStringLiteral("mnuToolsOkrugl"), QStringLiteral("Округление координат"), true),
            &QAction::triggered, this, [this] { ToolsOkrugl(false); });
    connect(AddItem(job, QStringLiteral("mnuKoorConvert"), QStringLiteral("Конвертировать координаты проекта..."), true),
            &QAction::triggered, this, [this] { mnuKoorConvert_Click(); });
    QMenu* all = AddMenu(job, QStringLiteral("mnuToolsConvertAll"), QStringLiteral("Конвертировать координаты"));
    const char* captions[] = {"Город -> МСК50", "Район -> МСК50", "МСК50 -> Город", "МСК50 -> Район"};
    for (int i = 1; i <= 4; ++i)
        connect(AddItem(all, indexed(QStringLiteral("mnuToolsConvert"), i), QString::fromUtf8(captions[i - 1]), true),
                &QAction::triggered, this, [this, i] { mnuToolsConvert_Click(static_cast<qint16>(i)); });
}

void TAV2::BuildToolsMenuItems(QMenu* tools) {
    connect(AddItem(tools, QStringLiteral("mnuToolsTochkiN_E"), QStringLiteral("Перестроить контуры с Северо-западной точки"),
                    true),
            &QAction::triggered, this, [this] { ToolsTochkiN_E(false); });
    connect(AddItem(tools, QStringLiteral("mnuToolsAutoNumPolygons"), QStringLiteral("Автоматически переименовать контуры"),
                    true),
            &QAction::triggered, this, [this] { ToolsAutoNumPolygons(false); });
    tools->addSeparator();
    QAction* utilits = AddItem(tools, indexed(QStringLiteral("mnuToolsUtilits"), 0), QStringLiteral("Утилиты..."), true);
    utilits->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    connect(utilits, &QAction::triggered, this, [this] { mnuToolsUtilits_Click(0); });
    // Wired with the registration tracking (InstallFindUchetCommands).
    AddItem(tools, indexed(QStringLiteral("mnuToolsUtilits"), 1), QStringLiteral("Архив экспорта в XML..."));
    AddItem(tools, indexed(QStringLiteral("mnuToolsUtilits"), 2), QStringLiteral("Отслеживание кадастрового учёта..."));
}

void TAV2::InstallCoordToolHooks() {
    lists_->AddTochkaAsIshPunkt = [this](const tavTochka& point) {
        auto& p = Servis::project();
        if (!p.objIshPunkty) p.objIshPunkty = std::make_shared<tavIshPunkty>();
        p.objIshPunkty->AddTochkaAsIshPunkt(point, QString(), QString());
        // Closing the project must not lose the new initial points unasked.
        SetModified(true);
    };
}

void TAV2::ToolsOkrugl(bool blnNotRequest) {
    RunTool([&] {
        if (!blnNotRequest && !Ask(QStringLiteral("Округлить координаты всех точек в проекте до ") +
                                   QString::number(Servis::settings().intOkruglCount) +
                                   QStringLiteral(" знаков после запятой?")))
            return;
        AddUndo(7, 29);
        Servis::OkruglProjectCoord();
        KalkMaxMinAll(true, false);
        SetModified(true);
        Draw(true, false);
    });
    pole->ProgressBar1->setVisible(false);
}

void TAV2::mnuToolsConvert_Click(qint16 Index) {
    RunTool([&] {
        // A refused result raises before the undo step and before any point moves.
        Servis::ConvertProjectCoord(Index, [this] { AddUndo(7, 27); });
        KalkMaxMinAll(true, false);
        SetModified(true);
        Draw(true, true);
    });
}

void TAV2::mnuKoorConvert_Click() {
    RunTool([this] {
        frmTransKoor f(this);
        f.bytStatus = 0;
        f.Show();
    });
}

void TAV2::ToolsTochkiN_E(bool blnNotRequest) {
    RunTool([&] {
        if (!blnNotRequest && !Ask(QStringLiteral("Перестроить точки в контурах начиная с Северо-Западной?"))) return;
        AddUndo(5, 30);
        ProgressStart();
        Zadachi::TochkiToN_E_All([this](double percent) { pole->ProgressBar1->setValue(qRound(percent)); });
        SetModified(true);
        fgKontur_Update(false, true, true, true, true);
    });
    pole->ProgressBar1->setVisible(false);
}

void TAV2::ToolsAutoNumPolygons(bool blnNotRequest) {
    RunTool([&] {
        if (!blnNotRequest && !Ask(QStringLiteral("Переименовать контуры автоматически?"))) return;
        AddUndo(5, 28);
        ProgressStart();
        Servis::AutoNumPolygons();
        SetModified(true);
        fgKontur_Update(false, true, true, true, false);
    });
    pole->ProgressBar1->setVisible(false);
}

void TAV2::mnuToolsUtilits_Click(int Index) {
    RunTool([&] {
        if (Index == 0)
            OpenUtilitsWindow();
        else
            OpenFindUchetWindow(static_cast<quint8>(Index == 1 ? 1 : 0));
    });
    pole->ProgressBar1->setVisible(false);
}
