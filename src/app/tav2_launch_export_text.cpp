// The coordinate exports of the main window: "Координаты" → "Экспорт координат..." (the active
// contour's catalogue), "Координаты" → the statement of angles and line lengths (and its button), "Файл" → the CSV/TXT/ТехноКад, MapInfo and QNT exports through the
// folder dialog frmEGRZ, "Файл" → the MET export, and "Координаты" → the CREDO stake-out text,
// with the toolbar's "Pan" and "MapInfo". The window asks (dialogs, the coordinate system of a
// WGS-84 list) and hands the outcome to the writers of Exchange and ToCredo.

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include "app/tav2.h"
#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "exchange/coord_export.h"
#include "exchange/credo.h"
#include "exchange/exchange_text.h"
#include "model/polygon/polygon.h"
#include "platform/ui.h"
#include "render/map_view.h"
#include "reports/ved_podg.h"
#include "view/coordinates/coord_system_combo.h"
#include "view/exchange/frm_egrz.h"
#include "view/lists/tav2_lists.h"

namespace {

const QString kExportDone = QStringLiteral("Экспорт завершен успешно");
const QString kExportFailed = QStringLiteral("Экспорт завершен с ошибками");
// A new project's title until it is saved or named.
const QString kExportUnnamedTitle = QStringLiteral("Проект1");

// The folder of a path, for a dialog's start ("" for none).
QString ExportFolderOf(const QString& path) { return path.isEmpty() ? QString() : QFileInfo(path).absolutePath(); }

// A file per contour goes into a new folder of its own, named after the project, once the
// engineer agreed: hundreds of files never land among what the chosen folder already holds.
// The folder to write into, or "" when the engineer declined.
QString ExportFilesFolder(const QString& folder, int files, const QString& projectName) {
    if (files <= 1) return folder;
    const QString stem = Exchange::FitFileName(projectName.isEmpty() ? QStringLiteral("Экспорт") : projectName, QString());
    const QDir base(folder);
    QString name = stem;
    for (int k = 2; base.exists(name); ++k) name = stem + u'_' + QString::number(k);
    if (platform::MsgBox(QStringLiteral("Будет записано файлов: ") + QString::number(files) +
                             QStringLiteral(" (по файлу на контур), в новую папку «") + name +
                             QStringLiteral("» в выбранной папке. Продолжить?"),
                         platform::vbYesNo + platform::vbQuestion) != platform::vbYes)
        return QString();
    if (!base.mkdir(name)) Servis::Raise(75, QStringLiteral("не удалось создать папку ") + base.filePath(name));
    return base.filePath(name) + u'/';
}

bool ExportNoContours() {
    if (Servis::project().collPolygons.Count() > 0) return false;
    platform::MsgBox(QStringLiteral("Данные для сохранения отсутствуют\r\nВ списке нет ни одного контура"), platform::vbCritical);
    return true;
}

}  // namespace

void TAV2::BuildExportTextCommands() {
    auto hook = [this](const QString& item, auto handler) {
        QAction* a = Menu(item);
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, handler);
    };
    hook(QStringLiteral("mnuJobSave"), [this] { mnuJobSave_Click(); });
    for (int i = 1; i <= 3; ++i)
        hook(QStringLiteral("mnuFileToEGRZ(%1)").arg(i), [this, i] { mnuFileToEGRZ_Click(i); });
    hook(QStringLiteral("mnuFileToPan"), [this] { mnuFileToPan_Click(); });
    hook(QStringLiteral("mnuOtchetVedPodg"), [this] { mnuOtchetVedPodg_Click(); });
    hook(QStringLiteral("mnuOtchetVedPodgCredo"), [this] { mnuOtchetVedPodgCredo_Click(); });
    // The toolbar's buttons run their items ("SaveKoor" stays hidden).
    for (const auto& [key, item] : {std::pair{QStringLiteral("Pan"), QStringLiteral("mnuFileToPan")},
                                    std::pair{QStringLiteral("MapInfo"), QStringLiteral("mnuFileToEGRZ(2)")},
                                    std::pair{QStringLiteral("VedPodg"), QStringLiteral("mnuOtchetVedPodg")},
                                    std::pair{QStringLiteral("SaveKoor"), QStringLiteral("mnuJobSave")}}) {
        QAction* b = Button(key);
        if (!b) continue;
        b->setEnabled(true);
        QAction* a = Menu(item);
        connect(b, &QAction::triggered, a, &QAction::trigger);
    }
}

void TAV2::mnuJobSave_Click() {
    const auto ac = Servis::project().PolAc;
    if (!ac || ac->objTochki->Count() == 0) {
        platform::MsgBox(QStringLiteral("Активный контур отсутствует!"), platform::vbCritical);
        return;
    }
    try {
        platform::FileDialogRequest request;
        request.filters = {QStringLiteral("Каталог координат (*.kat)"), QStringLiteral("Текстовый (разделитель TAB)(*.txt)"),
                           QStringLiteral("Все файлы (*.*)")};
        request.filterIndex = 2;
        request.initialDir = ExportFolderOf(initDirSave_);
        const QString name = strInitDir().isEmpty() && strFileTitle_ == kExportUnnamedTitle ? QString() : strFileTitle_;
        request.defaultName = name;
        request.defaultSuffix = QStringLiteral("txt");
        const platform::FileDialogResult chosen = platform::ui().saveFile(request);
        if (chosen.cancelled()) return;
        const QString path = chosen.files.first();
        initDirSave_ = path;
        Exchange::WriteText(path, Exchange::CatalogueText(*ac, path));
        SetStatus(kExportDone);
    } catch (const AppError& e) {
        Servis::ShowError(e);
        SetStatus(kExportFailed);
    }
}

void TAV2::mnuFileToEGRZ_Click(int Index) {
    if (ExportNoContours()) return;
    const QString folder = frmEGRZ::ShowEGRZ(quint8(Index), strInitDir(), this);
    if (folder.isEmpty()) return;
    try {
        const auto& s = Servis::settings();
        if (Index == 2) {
            // The extent of every contour as the map computes it, bounds not recomputed.
            MapView::KalkMaxMinAll(false, Servis::project().collPolygons, true);
            const auto& v = Servis::view();
            const Exchange::MifExtent extent{v.ViewWorldX0, v.ViewWorldY0, v.ViewWorldXmax, v.ViewWorldYmax};
            const QString name = strInitDir().isEmpty() && strFileTitle_ == kExportUnnamedTitle ? QString() : strFileTitle_;
            const QString into = ExportFilesFolder(folder, Exchange::SaveMapInfo(folder, extent, name, false), name);
            if (into.isEmpty()) return;
            Exchange::SaveMapInfo(into, extent, name);
        } else {
            if (Index == 1 && s.blnExportWGS84 && s.bytCSVformat != 1 && !Servis::ChooseWGSCoordSystem()) return;
            const QString name = strInitDir().isEmpty() && strFileTitle_ == kExportUnnamedTitle ? QString() : strFileTitle_;
            const QString into = ExportFilesFolder(folder, Exchange::SaveEGRZ(Index, folder, false), name);
            if (into.isEmpty()) return;
            Exchange::SaveEGRZ(Index, into);
        }
        SetStatus(kExportDone);
    } catch (const AppError& e) {
        Servis::ShowError(e);
        SetStatus(kExportFailed);
    }
}

void TAV2::mnuFileToPan_Click() {
    if (ExportNoContours()) return;
    try {
        platform::FileDialogRequest request;
        request.filters = {QStringLiteral("Файлы экспорта в панораму (*.MET)"), QStringLiteral("Все файлы (*.*)")};
        request.filterIndex = 1;
        request.initialDir = ExportFolderOf(initDirPan_);
        request.defaultName = strInitDir().isEmpty() && strFileTitle_ == kExportUnnamedTitle ? QString() : strFileTitle_;
        request.defaultSuffix = QStringLiteral("MET");
        const platform::FileDialogResult chosen = platform::ui().saveFile(request);
        if (chosen.cancelled()) return;
        initDirPan_ = chosen.files.first();
        Exchange::WriteText(initDirPan_, Exchange::PanCadText() + QStringLiteral("\r\n"));
        SetStatus(kExportDone);
    } catch (const AppError& e) {
        Servis::ShowError(e);
        SetStatus(kExportFailed);
    }
}

int TAV2::TestVedPodg() {
    const auto ac = Servis::project().PolAc;
    if (!ac || ac->objTochki->Count() == 0) {
        platform::MsgBox(QStringLiteral("Контур отсутствует!"), platform::vbCritical);
        return -1;
    }
    const auto st = lists_ ? lists_->TochkaTst : nullptr;
    const auto nav = lists_ ? lists_->TochkaNav : nullptr;
    if (!st) {
        platform::MsgBox(QStringLiteral("Выберите точку стояния"), platform::vbOKOnly);
        return -1;
    }
    if (!nav) {
        platform::MsgBox(QStringLiteral("Выберите точку наведения"), platform::vbOKOnly);
        return -1;
    }
    if (st->Name().compare(nav->Name(), Qt::CaseInsensitive) == 0) {
        platform::MsgBox(QStringLiteral("Точка стояния и наведения совпадают"), platform::vbCritical);
        return -1;
    }
    return 0;
}

void TAV2::mnuOtchetVedPodg_Click() {
    if (TestVedPodg() != 0) return;
    try {
        VedWord::MakeVedPodg(*lists_->TochkaTst, *lists_->TochkaNav, *Servis::project().PolAc);
    } catch (const AppError& e) {
        platform::MsgBox(e.description(), platform::vbOKOnly);
    }
}

void TAV2::mnuOtchetVedPodgCredo_Click() {
    if (TestVedPodg() != 0) return;
    try {
        const QString name = strInitDir().isEmpty() ? QString() : QFileInfo(strInitDir()).completeBaseName();
        ToCredo::SaveVynos(*Servis::project().PolAc, *lists_->TochkaTst, *lists_->TochkaNav, name);
        SetStatus(kExportDone);
    } catch (const AppError& e) {
        Servis::ShowError(e);
        if (e.number() != Err::Cancel) SetStatus(kExportFailed);
    }
}
