#include "settings/global/pkk_layers.h"

#include <QDir>
#include <array>

#include "common/error.h"
#include "common/files.h"
#include "common/state.h"
#include "platform/ui.h"

namespace Servis {

bool& blnPKK() {
    static bool shown = false;
    return shown;
}

bool& blnPKKsettings(int index) {
    static std::array<bool, 257> others{};
    auto& s = settings();
    switch (index) {
        case 17: return s.blnPKKsettings17;
        case 21: return s.blnPKKsettings21;
        case 25: return s.blnPKKsettings25;
        default:
            if (index < 0 || index > 256) Raise(Err::OutOfRange);
            return others[size_t(index)];
    }
}

QStringList GetPKKLayers(bool detailed) {
    struct Layer {
        int index;
        const char* detailed;
        const char* plain;
    };
    static const Layer layers[] = {{17, "17,8,0", "17"}, {21, "27,24,23,22", "21"}, {25, "30,35", "25"}};
    QStringList list;
    for (const Layer& l : layers)
        if (blnPKKsettings(l.index)) list << QString::fromLatin1(detailed ? l.detailed : l.plain);
    return list;
}

namespace {

bool UsableCacheFolder(const QString& folder) {
    return !folder.isEmpty() && QDir::isAbsolutePath(folder) && tavZIP::CreateFolder(folder, true);
}

QString WithSeparator(const QString& folder) {
    return folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder : folder + u'/';
}

}  // namespace

void CheckCacheFolder() {
    QString& folder = settings().strCacheDir;
    if (UsableCacheFolder(folder)) return;
    const QString work = startup().WorkFolder;
    platform::MsgBox(QStringLiteral("Нет доступа к папке, указанной для хранения кэша:\r") + folder +
                         QStringLiteral("\rПапка кэша автоматически изменена на: \r") + work,
                     platform::vbOKOnly);
    folder = work;
    if (!folder.isEmpty()) tavZIP::CreateFolder(folder, true);
}

QString GetPKKCacheFolder() { return WithSeparator(settings().strCacheDir) + QStringLiteral("PKK/"); }

}  // namespace Servis
