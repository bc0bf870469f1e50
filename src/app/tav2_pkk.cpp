// The main window's public cadastral map: its switch and layers, the cache items, the jump to
// the map's web site and the query of the map's objects at a click.

#include <QAction>
#include <QDir>
#include <QMenu>

#include "app/tav2.h"
#include "common/error.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/startup.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/point/point.h"
#include "online/pkk.h"
#include "online/rosreestr.h"
#include "online/wms.h"
#include "platform/ui.h"
#include "settings/global/coord_slots.h"
#include "settings/global/pkk_layers.h"
#include "settings/setting_file.h"

namespace {

QString Indexed(const char* name, int index) { return QString::fromLatin1(name) + QStringLiteral("(%1)").arg(index); }

constexpr int kLayerItems[] = {17, 21, 25, 210, 215, 220, 230};
constexpr int kLifetimeItems[] = {10, 11, 17, 40, 375, 510};
const char* const kSiteKey = "strPKKsite";

QString Site() { return tavXML::GetSettingXML(QStringLiteral("Online"), QString::fromLatin1(kSiteKey)).trimmed(); }

// The flag a layer item switches.
bool& LayerFlag(int index) {
    auto& s = Servis::settings();
    switch (index) {
        case 210: return s.blnPKKzones;
        case 215: return s.blnPKKzonesTerr;
        case 220: return s.blnPKKbounds;
        case 230: return s.blnPKKanno;
        default: return Servis::blnPKKsettings(index);
    }
}

}  // namespace

void TAV2::InstallPKK() {
    QAction* item = Menu(QStringLiteral("mnuVidPKK"));
    item->setEnabled(true);
    if (QAction* b = Button(QStringLiteral("PKK"))) b->setEnabled(true);
    // The item's own toggle is undone: the command sets the mark.
    connect(item, &QAction::triggered, this, [this, item] {
        item->setChecked(!item->isChecked());
        mnuVidPKK_Click();
    });
    for (const int index : kLayerItems) {
        QAction* layer = Menu(Indexed("mnuVidPKKsettings", index));
        connect(layer, &QAction::triggered, this, [this, layer, index] {
            layer->setChecked(!layer->isChecked());
            mnuVidPKKsettings_Click(index);
        });
    }
    for (const int index : {1, 10, 11, 17, 40, 375, 510, 1000, 1010}) {
        QAction* entry = Menu(Indexed("mnuVidWMScache", index));
        connect(entry, &QAction::triggered, this, [this, index] { mnuVidWMScache_Click(index); });
    }
    QAction* web = Menu(QStringLiteral("mnuVidPKKweb"));
    const QString site = Site();
    web->setText(QStringLiteral("Перейти на сайт ") + site);
    web->setEnabled(!site.isEmpty());
    if (site.isEmpty()) web->setToolTip(online::MissingAddressTip(QString::fromLatin1(kSiteKey)));
    connect(web, &QAction::triggered, this, &TAV2::mnuVidPKKweb_Click);
    PKKsettingToButtons();
}

void TAV2::mnuVidPKK_Click() {
    Servis::RunCommand([this] {
        QAction* item = Menu(QStringLiteral("mnuVidPKK"));
        Servis::blnPKK() = !item->isChecked();
        item->setChecked(Servis::blnPKK());
        if (QAction* b = Button(QStringLiteral("PKK"))) b->setChecked(Servis::blnPKK());
        Draw(true, true);
    });
}

void TAV2::mnuVidPKKsettings_Click(int Index) {
    Servis::RunCommand([&] {
        QAction* item = Menu(Indexed("mnuVidPKKsettings", Index));
        if (!item) return;
        const bool flag = !item->isChecked();
        if (Index > 199) {
            if (Index == 210 || Index == 215 || Index == 220 || Index == 230) LayerFlag(Index) = flag;
        } else {
            Servis::blnPKKsettings(Index) = flag;
        }
        item->setChecked(flag);
        Draw(true, true);
    });
}

void TAV2::mnuVidWMScache_Click(int Index) {
    Servis::RunCommand([&] {
        auto& s = Servis::settings();
        switch (Index) {
            case 1: {
                QString file = s.strCacheDir;
                bool cancelled = false;
                if (Servis::ShowSaveDialog(file, QStringLiteral("Все файлы (*.*)|*.*"), QStringLiteral("Test.jpg"),
                                           QStringLiteral("jpg"), cancelled, QStringLiteral("Выбрать папку хранения кэша")))
                    s.strCacheDir = tavZIP::GetFolder(file, true);
                return;
            }
            case 10: case 11: case 17: case 40: case 375: case 510:
                s.intPKKupdate = qint16(Index - 10);
                PKKsettingToButtons();
                return;
            case 1000: {
                if (platform::MsgBox(QStringLiteral("Удалить все сохраненные на компьютере данные публичной кадастровой карты?"),
                                     platform::vbYesNo + platform::vbQuestion) != platform::vbYes)
                    return;
                // Only ever under a cache folder given with its full path.
                Servis::CheckCacheFolder();
                if (!QDir::isAbsolutePath(s.strCacheDir)) return;
                tavZIP::DeleteFolder(Servis::GetPKKCacheFolder());
                return;
            }
            case 1010:
                if (!objPKK) objPKK = std::make_unique<tavPKK>();
                objPKK->RemoveTiles();
                if (Menu(QStringLiteral("mnuVidPKK"))->isChecked()) Draw(true, true);
                return;
            default: return;
        }
    });
}

void TAV2::PKKsettingToButtons() {
    QAction* item = Menu(QStringLiteral("mnuVidPKK"));
    item->setChecked(Servis::blnPKK());
    if (QAction* b = Button(QStringLiteral("PKK"))) b->setChecked(item->isChecked());
    for (const int index : kLayerItems) Menu(Indexed("mnuVidPKKsettings", index))->setChecked(LayerFlag(index));
    // A lifetime of no item (a hand-edited value) checks none and is kept as it is.
    for (const int index : kLifetimeItems)
        Menu(Indexed("mnuVidWMScache", index))->setChecked(index == Servis::settings().intPKKupdate + 10);
}

void TAV2::mnuVidPKKweb_Click() {
    try {
        const QString site = Site();
        QString address = site;
        Servis::LoadWGSConvert(0, true);
        if (tavCoordinatesConvert::CheckWGSParams(false, false)) {
            const std::shared_ptr<tavTochka> centre = GetPositionCentr();
            centre->ConvertCoord(23);
            const quint8 zoom = tavWMS::GetZoom(Servis::view().ViewScale, nullptr);
            address = site + QStringLiteral("#/search/") + Servis::CommaToPoint(Servis::NumText(centre->X)) + u',' +
                      Servis::CommaToPoint(Servis::NumText(centre->Y)) + u'/' + QString::number(zoom) +
                      QStringLiteral("/@470200");
        }
        if (!address.isEmpty()) Servis::ShowOrSay(address, QStringLiteral("Публичная кадастровая карта: ") + address);
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    }
}

void TAV2::QueryPKK(double x, double y, double xEnd, double yEnd) {
    if (!Servis::blnPKK()) return;
    SetStatus(QStringLiteral("Происходит запрос данных сервера Росреестра..."));
    qint32 errors = 0;
    online::rosreestr().GetInfoFromCoordinates(x, y, errors, xEnd, yEnd, true, true);
    SetStatus(QStringLiteral("Запрос данных завершен") +
              (errors != 0 ? QStringLiteral(" (") + QString::number(errors) + u')' : QString()));
}
