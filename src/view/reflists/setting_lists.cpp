#include "view/reflists/setting_lists.h"

#include "common/error.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "common/text.h"
#include "settings/setting_file.h"

namespace Servis {

QString LoadSettingList(const QString& section, const QString& key, const QString& defaultValue) {
    return DecodeCR(tavXML::GetSettingXML(section, key, EncodeCR(defaultValue)));
}

void StoreSettingList(const QString& section, const QString& key, const QString& text) {
    if (!tavXML::SaveSettingXML(section, key, EncodeCR(text)))
        Raise(Err::PathAccess, QStringLiteral("Не удалось сохранить список в файле настроек ") + tavXML::SettingFilePath());
}

void LoadListsMZ() {
    RefLists& l = refLists();
    const QString mz = QStringLiteral("MZ");
    l.strListMZ2 = LoadSettingList(mz, QStringLiteral("strListMZ2"), DefaultListMZ());
    l.strListGran = LoadSettingList(mz, QStringLiteral("strListGran"), DefaultListGran());
    l.strListH = LoadSettingList(mz, QStringLiteral("strListH"), DefaultListH());
}

}  // namespace Servis
