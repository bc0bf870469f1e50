#include "app/recent_files.h"

#include "platform/user_settings.h"

namespace {
const QString kSection = QStringLiteral("RecentFiles");
}

void RecentFileList::Update(const QString& path, bool remove) {
    if (path.isEmpty()) return;
    int found = -1;
    for (int i = 0; i < kSlots; ++i) {
        if (paths[i].compare(path, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    }
    if (remove) {
        if (found < 0) return;
        for (int i = found; i < kSlots - 1; ++i) paths[i] = paths[i + 1];
        paths[kSlots - 1].clear();
        return;
    }
    for (int i = (found < 0 ? kSlots - 1 : found); i > 0; --i) paths[i] = paths[i - 1];
    paths[0] = path;
}

QString RecentFileList::Caption(int i, const QString& path) {
    const QString shown = path.size() > 80 ? path.left(10) + QStringLiteral("...") + path.right(67) : path;
    return QString::number(i + 1) + u' ' + shown;
}

void RecentFileList::Load() {
    const platform::SettingsReader stored(platform::userStoreAppName());
    for (int i = 0; i < kSlots; ++i) paths[i] = stored.value(kSection, QString::number(i));
}

void RecentFileList::Save() const {
    const QString app = platform::userStoreAppName();
    for (int i = 0; i < kSlots; ++i) platform::SaveSetting(app, kSection, QString::number(i), paths[i]);
}
