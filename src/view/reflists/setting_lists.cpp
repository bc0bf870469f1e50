#include "view/reflists/setting_lists.h"

#include "common/error.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "common/text.h"
#include "settings/setting_file.h"
#include "settings/setting_report.h"

namespace Servis {

QString LoadSettingList(const QString& section, const QString& key, const QString& defaultValue) {
    return DecodeCR(tavXML::GetSettingXML(section, key, EncodeCR(defaultValue)));
}

void StoreSettingList(const QString& section, const QString& key, const QString& text) {
    // The failure is told once, by the caller that shows this error.
    tavXML::SettingWriteReport quiet(tavXML::SettingWriteReport::Mode::Quiet);
    if (!tavXML::SaveSettingXML(section, key, EncodeCR(text))) {
        QString why = QStringLiteral("Не удалось сохранить список в файле настроек ") + tavXML::SettingFilePath();
        if (!quiet.failures().isEmpty()) why += QStringLiteral(":\r\n") + quiet.Text();
        Raise(Err::PathAccess, why);
    }
}

void LoadListsMZ() {
    RefLists& l = refLists();
    const QString mz = QStringLiteral("MZ");
    l.strListMZ2 = LoadSettingList(mz, QStringLiteral("strListMZ2"), DefaultListMZ());
    l.strListGran = LoadSettingList(mz, QStringLiteral("strListGran"), DefaultListGran());
    l.strListH = LoadSettingList(mz, QStringLiteral("strListH"), DefaultListH());
}

}  // namespace Servis
