#include "online/update.h"

#include <QByteArray>
#include <QUrl>

#include "common/error.h"
#include "common/startup.h"
#include "common/state.h"
#include "platform/http.h"
#include "platform/ui.h"
#include "platform/xml.h"
#include "settings/setting_file.h"

namespace {

const QString kReadError = QStringLiteral("При загрузке списка обновлений возникла ошибка");
constexpr qint64 kListCap = 1024 * 1024;

QString OnlineSetting(const char* key) {
    return tavXML::GetSettingXML(QStringLiteral("Online"), QString::fromLatin1(key)).trimmed();
}

// The update folder with a final "/".
QString UpdateFolder() {
    QString folder = OnlineSetting("strUpdateURL");
    if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
    return folder;
}

QString ChildText(const platform::XmlNode& parent, const QString& name) {
    const platform::XmlNode child = parent.firstChildElement(name);
    return child.isNull() ? QString() : child.text();
}

platform::XmlNode RequiredChild(const platform::XmlNode& parent, const QString& name) {
    const platform::XmlNode child = parent.firstChildElement(name);
    if (child.isNull()) Servis::Raise(13, QStringLiteral("В списке обновлений нет элемента ") + name);
    return child;
}

online::Reachability& ReachabilityHook() {
    static online::Reachability hook;
    return hook;
}

}  // namespace

int& tavUpdate::WaitSeconds() {
    static int seconds = 20;
    return seconds;
}

qint64& tavUpdate::ProgramVersion() {
    static qint64 version = Servis::GetVersion(false).toLongLong();
    return version;
}

QString tavUpdate::ListUrl() {
    const QString folder = UpdateFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("Update.xml");
}

QString tavUpdate::InstallerUrl() {
    const QString folder = UpdateFolder();
    const QString installer = OnlineSetting("strUpdateInstaller");
    return folder.isEmpty() || installer.isEmpty() ? QString() : folder + installer;
}

QString tavUpdate::FormatVersion(const QString& version) {
    return version.left(1) + u'.' + version.mid(1, 2) + u'.' + version.mid(3, 2);
}

bool tavUpdate::IsNewer(const QString& version) const {
    bool ok = false;
    const QString t = version.trimmed();
    const qint64 value = t.toLongLong(&ok);
    if (!ok || t.isEmpty() || t.front() == u'-' || t.front() == u'+')
        Servis::Raise(13, QStringLiteral("Несоответствие типа: номер версии \"") + version + u'"');
    return value > ProgramVersion();
}

void tavUpdate::ReadUpdateList(const QByteArray& answer) {
    QString p;
    if (!answer.trimmed().isEmpty()) {
        platform::XmlDocument doc;
        if (!doc.loadBytes(answer)) Servis::Raise(13, QStringLiteral("Список обновлений не является XML-документом"));
        const platform::XmlNode root = doc.documentElement();
        if (!root.isNull() && root.name() == QLatin1String("Vemora") && IsNewer(ChildText(root, QStringLiteral("NewVersion")))) {
            isUpdate_ = true;
            p = QStringLiteral("Найдены обновления:\r\n");
            for (const platform::XmlNode& release : RequiredChild(root, QStringLiteral("Updates")).childElements()) {
                const QString version = ChildText(release, QStringLiteral("Version"));
                if (!IsNewer(version)) continue;
                p += QStringLiteral("\r\nВерсия ") + FormatVersion(version.trimmed());
                if (ChildText(release, QStringLiteral("Beta")) == QLatin1String("True")) p += QStringLiteral(" Бета");
                p += QStringLiteral(" от ") + ChildText(release, QStringLiteral("Date")) + QStringLiteral("\r\nСписок изменений:\r\n");
                for (const platform::XmlNode& change : RequiredChild(release, QStringLiteral("ChangeLog")).childElements())
                    p += ChildText(change, QStringLiteral("Number")) + QStringLiteral(". ") + ChildText(change, QStringLiteral("Text")) +
                         QStringLiteral("\r\n");
            }
        }
    }
    changeLog_ = p;
}

bool tavUpdate::Connection() {
    const QString url = ListUrl();
    if (url.isEmpty()) return false;
    platform::HttpRequest request;
    request.method = "POST";
    request.url = QUrl(url);
    request.maxBytes = kListCap;
    qint64 noted = 0;
    const platform::HttpResponse answer = platform::HttpSend(request, [&noted](qint64 elapsedMs) {
        if (elapsedMs - noted > qint64(WaitSeconds()) * 1000) {
            if (platform::MsgBox(QStringLiteral("Сервер не отвечает. Подождать ещё?"), platform::vbQuestion + platform::vbYesNo) ==
                platform::vbNo)
                return false;
            noted = elapsedMs;
        }
        if (Servis::startup().DoEventsHook) Servis::startup().DoEventsHook();
        return true;
    });
    if (answer.aborted) return false;
    try {
        if (!answer.error.isEmpty() || answer.status != 200)
            Servis::Raise(13, answer.error.isEmpty() ? QStringLiteral("Ответ сервера %1").arg(answer.status) : answer.error);
        ReadUpdateList(answer.body);
        return true;
    } catch (const AppError&) {
        isUpdate_ = false;
        changeLog_ = kReadError;
        return false;
    }
}

namespace online {

Reachability SetUpdateReachability(Reachability reachability) {
    Reachability before = std::move(ReachabilityHook());
    ReachabilityHook() = std::move(reachability);
    return before;
}

bool UpdateReachable() {
    const Reachability& hook = ReachabilityHook();
    return hook ? hook() : Servis::IsInternetConnected(false);
}

}  // namespace online
