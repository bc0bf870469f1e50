#include "settings/setting_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "common/error.h"
#include "common/numbers.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "settings/setting_report.h"
#include "settings/xml_helpers.h"

namespace tavXML {

namespace {

platform::XmlLoadOptions SettingLoadOptions() {
    platform::XmlLoadOptions o;
    o.fallbackEncoding = QStringLiteral("windows-1251");
    return o;
}

// Reads the file for a read-only access; false when it is missing, empty, refused or unreadable.
bool ReadSettingFile(XmlDocument& doc) {
    platform::ChosenFileRefusal why;
    return ReadSettingDocument(doc, why);
}

// root/Setting/<section> under the document element, section names as written.
XmlNode FindSection(const XmlDocument& doc, const QString& section) {
    XmlNode root = doc.documentElement();
    if (root.isNull()) return {};
    XmlNode setting = root.firstChildElement(QStringLiteral("Setting"));
    if (setting.isNull() || section.isEmpty()) return setting;
    return setting.firstChildElement(section);
}

QString AsidePath() {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    return platform::programPath(platform::Place::User, QStringLiteral("Setting_damaged_") + stamp + QStringLiteral(".xml"));
}

bool MoveAside(const QString& path, const QString& reason) {
    const QString aside = AsidePath();
    if (!QFile::rename(path, aside)) return false;
    platform::MsgBox(QStringLiteral("Файл настроек Setting.xml повреждён и не может быть прочитан (") + reason +
                         QStringLiteral(").\r\nОн сохранён под именем ") + QFileInfo(aside).fileName() +
                         QStringLiteral(", настройки будут записаны в новый файл."),
                     platform::vbExclamation);
    return true;
}

// The open report scopes, innermost last.
std::vector<SettingWriteReport*>& ReportScopes() {
    static std::vector<SettingWriteReport*> scopes;
    return scopes;
}

QString WriteFailureText(const QStringList& failures) {
    return failures.join(QStringLiteral("\r\n"));
}

QString NotWritten(const QString& why) {
    return QStringLiteral("Не удаётся записать файл ") + SettingFilePath() + QStringLiteral(": ") + why;
}

const QString kNotSaved = QStringLiteral(".\r\nИзменения настроек не сохранены.");

}  // namespace

SettingWriteReport::SettingWriteReport(Mode mode) : mode_(mode) { ReportScopes().push_back(this); }

SettingWriteReport::~SettingWriteReport() {
    auto& scopes = ReportScopes();
    if (!scopes.empty() && scopes.back() == this) scopes.pop_back();
    if (mode_ == Mode::Quiet || failures_.isEmpty()) return;
    if (!scopes.empty()) {
        for (const QString& f : failures_) scopes.back()->Add(f);
        return;
    }
    platform::MsgBox(Text(), platform::vbExclamation);
}

QString SettingWriteReport::Text() const { return WriteFailureText(failures_); }

void SettingWriteReport::Add(const QString& reason) {
    if (!failures_.contains(reason)) failures_ << reason;
}

void ReportSettingWriteFailure(const QString& reason) {
    auto& scopes = ReportScopes();
    if (!scopes.empty()) scopes.back()->Add(reason);
    else platform::MsgBox(WriteFailureText({reason}), platform::vbExclamation);
}

bool CheckSettingRootName() {
    XmlDocument doc;
    try {
        if (!ReadSettingFile(doc)) return true;
    } catch (const AppError&) {
        return true;
    }
    const XmlNode root = doc.documentElement();
    if (root.isNull() || platform::fitsCp1251(root.name())) return true;
    const QString path = SettingFilePath();
    const QString aside = AsidePath();
    const int answer = platform::MsgBox(
        QStringLiteral("Корневой элемент файла настроек ") + path + QStringLiteral(" назван \"") + root.name() +
            QStringLiteral("\": такое имя не записывается в кодировке Windows-1251, и настройки не будут сохраняться.\r\n"
                           "Отложить этот файл под именем ") +
            QFileInfo(aside).fileName() + QStringLiteral(" и перенести настройки в новый?"),
        platform::vbYesNo + platform::vbExclamation);
    if (answer != platform::vbYes) return false;
    // The new file holds what the old one held, under the root the program writes; the old one
    // stays aside byte for byte.
    XmlDocument fresh;
    fresh.loadXml(NewSettingFileText());
    XmlNode freshRoot = fresh.documentElement();
    for (const XmlNode& child : root.childNodes()) freshRoot.appendChild(child);
    if (!QFile::rename(path, aside)) {
        ReportSettingWriteFailure(QStringLiteral("Не удаётся переименовать файл ") + path + QStringLiteral(" в ") + aside);
        return false;
    }
    if (SaveSettingFile(fresh)) return true;
    // Not written (told): the old file comes back, as it was.
    QFile::rename(aside, path);
    return false;
}

bool ReadSettingDocument(XmlDocument& doc, platform::ChosenFileRefusal& why) {
    const QByteArray bytes = platform::ReadChosenFile(SettingFilePath(), kSettingFileMost, why);
    return !why && doc.loadBytes(bytes, SettingLoadOptions());
}

QString SettingFilePath() { return platform::programPath(platform::Place::User, QStringLiteral("Setting.xml")); }

QString NewSettingFileText() { return QStringLiteral("<?xml version='1.0' encoding='windows-1251' ?><root></root>"); }

QString GetSettingXML(const QString& section, const QString& key, const QString& defaultValue) {
    try {
        XmlDocument doc;
        if (!ReadSettingFile(doc) || section.isEmpty()) return defaultValue;
        return GetAttr(FindSection(doc, section), key, defaultValue);
    } catch (const AppError&) {
        return defaultValue;
    }
}

bool SaveSettingXML(const QString& section, const QString& key, const QString& value) {
    return SaveSettingsXML(section, {{key, value}});
}

bool SaveSettingsXML(const QString& section, const QList<std::pair<QString, QString>>& values) {
    try {
        XmlDocument doc;
        if (!LoadSettingFile(doc)) return false;
        XmlNode element = GetOrAddSection(GetSettingRoot(doc), section);
        for (const auto& [key, value] : values) SetAttrRaw(element, key, value);
        return SaveSettingFile(doc);
    } catch (const AppError& e) {
        ReportSettingWriteFailure(NotWritten(e.description()) + kNotSaved);
        return false;
    }
}

XmlNode GetSection(const QString& section, bool create) {
    try {
        XmlDocument doc;
        if (!ReadSettingFile(doc)) return {};
        XmlNode found = FindSection(doc, section);
        if (found.isNull() && create && !section.isEmpty()) {
            XmlNode setting = FindSection(doc, QString());
            if (setting) found = GetOrAddChild(setting, section);
        }
        return found;
    } catch (const AppError&) {
        return {};
    }
}

bool ReplaceSection(const XmlNode& element) {
    if (element.isNull()) return false;
    try {
        XmlDocument doc;
        if (!LoadSettingFile(doc)) return false;
        ReplaceOrAppendChild(GetSettingRoot(doc), element);
        return SaveSettingFile(doc);
    } catch (const AppError& e) {
        ReportSettingWriteFailure(NotWritten(e.description()) + kNotSaved);
        return false;
    }
}

QString GetAttr(const XmlNode& element, const QString& name, const QString& defaultValue) {
    if (element.isNull()) return defaultValue;
    return element.findAttribute(name).value_or(defaultValue);
}

QString GetAttr(const XmlNode& element, const QString& name, const char* defaultValue) {
    return GetAttr(element, name, QString::fromUtf8(defaultValue));
}

qint32 GetAttr(const XmlNode& element, const QString& name, qint32 defaultValue) {
    if (element.isNull()) return defaultValue;
    const auto text = element.findAttribute(name);
    return text ? Servis::ToInt32(*text) : defaultValue;
}

double GetAttr(const XmlNode& element, const QString& name, double defaultValue) {
    if (element.isNull()) return defaultValue;
    const auto text = element.findAttribute(name);
    return text ? Servis::StrToDbl(*text) : defaultValue;
}

bool GetAttr(const XmlNode& element, const QString& name, bool defaultValue) {
    if (element.isNull()) return defaultValue;
    const auto text = element.findAttribute(name);
    return text ? Servis::ToBool(*text) : defaultValue;
}

QString GetNodeText(const XmlNode& node, const QString& path, const QString& defaultValue) {
    if (node.isNull()) return defaultValue;
    XmlNode found = node.selectSingleNode(path);
    return found.isNull() ? defaultValue : found.text();
}

double GetNodeDouble(const XmlNode& node, const QString& path, double defaultValue) {
    if (node.isNull()) return defaultValue;
    XmlNode found = node.selectSingleNode(path);
    return found.isNull() ? defaultValue : Servis::StrToDbl(found.text());
}

void SetAttrRaw(const XmlNode& element, const QString& name, const QString& value) {
    if (element.isNull()) Servis::Raise(Err::ObjectNotSet);
    XmlNode(element).setAttribute(name, value);
}

void SetAttrRaw(const XmlNode& element, const QString& name, const char* value) {
    SetAttrRaw(element, name, QString::fromUtf8(value));
}

void SetAttrRaw(const XmlNode& element, const QString& name, qint32 value) {
    SetAttrRaw(element, name, QString::number(value));
}

void SetAttrRaw(const XmlNode& element, const QString& name, double value) {
    SetAttrRaw(element, name, Servis::NumText(value));
}

void SetAttrRaw(const XmlNode& element, const QString& name, bool value) {
    SetAttrRaw(element, name, Servis::BoolText(value));
}

bool LoadSettingFile(XmlDocument& doc) {
    const QString path = SettingFilePath();
    const QFileInfo info(path);
    if (info.exists() && !(info.isFile() && info.isReadable())) {
        // Kept as it is: what cannot be read is not overwritten.
        ReportSettingWriteFailure(NotWritten(QStringLiteral("файл недоступен для чтения")) + kNotSaved);
        return false;
    }
    platform::ChosenFileRefusal why;
    if (info.size() > 0 && !ReadSettingDocument(doc, why)) {
        if (why) {
            // Refused before a byte was read (far too large): kept as it is, nothing written.
            ReportSettingWriteFailure(NotWritten(platform::ChosenFileText(why, kSettingFileMost)) + kNotSaved);
            return false;
        }
        if (QFile::exists(path) && !MoveAside(path, doc.errorText())) {
            ReportSettingWriteFailure(
                NotWritten(QStringLiteral("файл повреждён и не может быть переименован (") + doc.errorText() + u')') +
                kNotSaved);
            return false;
        }
    }
    if (!doc.hasChildNodes() || doc.documentElement().isNull()) doc.loadXml(NewSettingFileText());
    return true;
}

XmlNode GetSettingRoot(XmlDocument& doc) {
    XmlNode root = doc.documentElement();
    if (root.isNull()) root = doc.setDocumentElement(doc.createElement(QStringLiteral("root")));
    return GetOrAddSection(root, QStringLiteral("Setting"));
}

XmlNode GetOrAddSection(const XmlNode& element, const QString& name) {
    if (element.isNull()) Servis::Raise(Err::ObjectNotSet);
    XmlNode found = element.firstChildElement(name);
    if (found) return found;
    return XmlNode(element).appendChild(element.ownerDocument().createElement(name));
}

bool SaveSettingFile(XmlDocument& doc) {
    platform::XmlSaveOptions o;
    o.encoding = QStringLiteral("windows-1251");
    // The file holds personal data of the engineers: readable by the user only, from the first byte.
    o.newFileMode = platform::NewFileMode::OwnerOnly;
    const QString path = SettingFilePath();
    if (!doc.save(path, o)) {
        ReportSettingWriteFailure(doc.errorText() + kNotSaved);
        return false;
    }
    // A file of an earlier version made readable by others is the user's alone from now on.
    constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                                 QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (QFile::permissions(path) & kOthers) QFile::setPermissions(path, kOwnerOnly);
    return true;
}

}  // namespace tavXML
