// The File menu's exports for other programs: KML for virtual-globe viewers, GeoJSON for GIS,
// the mobile companion's file, DXF (the plane drawing and the 3D model of one object) for CAD,
// and the map as an image. The writers are in src/exchange/ and src/render/; here the window
// asks the coordinate system and the file, and reports the outcome in the status panel.

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include "app/tav2.h"
#include "common/error.h"
#include "common/settings_globals.h"
#include "common/startup.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "exchange/export_dxf.h"
#include "exchange/geojson.h"
#include "exchange/kml.h"
#include "exchange/vemora_mobile.h"
#include "render/picture.h"
#include "settings/global/coord_slots.h"
#include "view/coordinates/coord_system_combo.h"
#include "view/map/map_picture.h"

namespace {

const QString kVectorExportDone = QStringLiteral("Экспорт завершен успешно");
const QString kVectorExportFailed = QStringLiteral("Экспорт завершен с ошибками");

}  // namespace

void TAV2::InstallVectorExportCommands() {
    for (int i = 0; i <= 1; ++i) {
        QAction* a = Menu(QStringLiteral("mnuFileToKML(%1)").arg(i));
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this, i] { mnuFileToKML_Click(i); });
    }
    EnableItem(QStringLiteral("mnuFileToKML"), true);
    const std::pair<const char*, void (TAV2::*)()> items[] = {
        {"mnuFileToGeoJson", &TAV2::mnuFileToGeoJson_Click}, {"mnuFileToTV3M", &TAV2::mnuFileToTV3M_Click},
        {"mnuFileToDXF", &TAV2::mnuFileToDXF_Click},         {"mnuFileTo3D", &TAV2::mnuFileTo3D_Click},
        {"mnuFileToJPG", &TAV2::mnuFileToJPG_Click}};
    for (const auto& [name, handler] : items) {
        QAction* a = Menu(QString::fromLatin1(name));
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, handler);
    }
}

namespace {

// Runs one export: the chosen file, or nothing when the dialog is cancelled; an error is shown
// and the status tells it. True when the file was written.
bool vectorExportRun(TAV2& window, const QString& filter, const QString& extension,
                     const std::function<void(const QString& path)>& write, QString* written = nullptr) {
    QString path;
    bool cancelled = false;
    const QString name = QFileInfo(window.strFileTitle()).completeBaseName();
    if (!Servis::ShowSaveDialog(path, filter, name, extension, cancelled)) return false;
    try {
        write(path);
    } catch (const AppError& e) {
        Servis::ShowError(e);
        window.SetStatus(kVectorExportFailed);
        return false;
    }
    window.SetStatus(kVectorExportDone);
    if (written) *written = path;
    return true;
}

}  // namespace

void TAV2::mnuFileToKML_Click(int Index) {
    if (!Servis::ChooseWGSCoordSystem()) return;
    KalkMaxMinAll(false, false);
    QString path;
    const QString project = QFileInfo(strFileTitle()).completeBaseName();
    if (!vectorExportRun(*this, QStringLiteral("KML-файлы (*.kml)|*.kml|Все файлы (*.*)|*.*"), QStringLiteral("kml"),
                         [&project](const QString& p) { tavKML().WriteKML(p, project); }, &path))
        return;
    if (Index == 1) Servis::ShowOrSay(path, QStringLiteral("Файл KML сохранён: ") + QDir::toNativeSeparators(path));
}

void TAV2::mnuFileToGeoJson_Click() {
    if (!Servis::ChooseWGSCoordSystem()) return;
    KalkMaxMinAll(false, false);
    vectorExportRun(*this, QStringLiteral("geojson-файлы (*.geojson)|*.geojson|Все файлы (*.*)|*.*"), QStringLiteral("geojson"),
                    [](const QString& p) { tavGeoJson().WriteGeoJson(p); });
}

void TAV2::mnuFileToTV3M_Click() {
    if (!Servis::ChooseWGSCoordSystem()) return;
    KalkMaxMinAll(false, false);
    vectorExportRun(*this, QStringLiteral("TV3M-файлы (*.tv3m)|*.tv3m|Все файлы (*.*)|*.*"), QStringLiteral("tv3m"),
                    [](const QString& p) {
                        const auto& g = Servis::settings();
                        const auto gps = Servis::GetWGSConvert(g.bytExpConvertType, g.strExpConvertCS, g.bytExpConvertCZ);
                        tavVemoraMobile().WriteTV3M(p, gps.get());
                    });
}

void TAV2::mnuFileToDXF_Click() {
    vectorExportRun(*this, QStringLiteral("DXF-файлы (*.dxf)|*.dxf|Все файлы (*.*)|*.*"), QStringLiteral("dxf"),
                    [](const QString& p) { tavExportDXF().WriteDXF(p); });
}

void TAV2::mnuFileTo3D_Click() {
    vectorExportRun(*this, QStringLiteral("DXF-файлы (*.dxf)|*.dxf|Все файлы (*.*)|*.*"), QStringLiteral("dxf"),
                    [](const QString& p) {
                        tavExportDXF dxf;
                        dxf.bln3D = true;
                        dxf.WriteDXF(p);
                    });
}

void TAV2::mnuFileToJPG_Click() {
    vectorExportRun(*this, QStringLiteral("JPG-файлы (*.jpg)|*.jpg|BMP-файлы (*.bmp)|*.bmp|Все файлы (*.*)|*.*"),
                    QStringLiteral("jpg"), [this](const QString& p) {
                        tavPNG2::SavePictureAs(p, MapView::MapPicture(*pole), 100);
                    });
}
