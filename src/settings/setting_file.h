#pragma once
// The settings file Setting.xml in the user folder (platform/paths.h) and the access to its sections.
//
// Layout: root / Setting / <Section> with one attribute per key (list sections hold child
// elements instead). The file is written in Windows-1251, pretty-printed with CR LF, and
// atomically (a temporary file renamed over the old one). Values keep TAB, LF and CR (they are
// written as character references); Booleans are written "True" / "False".
//
// Nothing is cached: every read loads the file, every write loads, changes and saves it.
// The document element is taken whatever its name, and a file without an XML declaration reads
// like any other (one without a declaration that is not UTF-8 is read as Windows-1251).
// A file that cannot be parsed reads as empty (defaults); before the next write it is renamed
// aside with a date stamp and the user is told once, so nothing is overwritten silently.
//
// Building blocks for whole-section writers (the global settings):
//     platform::XmlDocument doc;
//     if (!tavXML::LoadSettingFile(doc)) return;            // damaged file could not be kept
//     XmlNode global = tavXML::GetOrAddSection(tavXML::GetSettingRoot(doc), "Global");
//     tavXML::SetAttrRaw(global, "blnUseUndo", true);
//     tavXML::BackupSettings(global);                        // settings/backups.h
//     tavXML::SaveSettingFile(doc);

#include <QFileDevice>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <utility>

#include "platform/chosen_file.h"
#include "platform/xml.h"

namespace tavXML {

using platform::XmlDocument;
using platform::XmlNode;

// The full path of Setting.xml.
QString SettingFilePath();
// The largest settings file read (no settings file comes near it): a larger one reads as missing
// and is never written over or moved aside; a write says so.
inline constexpr qint64 kSettingFileMost = qint64(64) << 20;
// Reads Setting.xml into doc through the program's one read of a chosen file
// (platform::ReadChosenFile: a regular file of at most kSettingFileMost bytes). False when it is
// refused there (why says why) or does not parse (why empty, doc.errorText() says why).
bool ReadSettingDocument(XmlDocument& doc, platform::ChosenFileRefusal& why);
// The text a new settings file starts from.
QString NewSettingFileText();

// The value of key of root/Setting/<section>; the default when the file is missing, empty or
// unreadable, or the section or key is absent.
QString GetSettingXML(const QString& section, const QString& key, const QString& defaultValue = QString());
// Sets key of root/Setting/<section> and saves; creates the file, Setting and the section when
// missing. False when the file could not be written (told as settings/setting_report.h says).
bool SaveSettingXML(const QString& section, const QString& key, const QString& value);
// Several keys of one section in one load and one save, set in the order given: the file that
// saving each on its own would give. False when nothing was written (told).
bool SaveSettingsXML(const QString& section, const QList<std::pair<QString, QString>>& values);

// root/Setting/<section> of a freshly read file (the node keeps its document alive); an empty
// section gives Setting itself; null when the file is missing or unreadable or the section is
// absent, unless create is set (then the section is added to that document only).
XmlNode GetSection(const QString& section, bool create = false);
// Puts the element under root/Setting, replacing the section of the same name, and saves.
// The element may belong to another document. False when nothing was written (told).
bool ReplaceSection(const XmlNode& element);

// The attribute's text, or the default when the element is null or has no such attribute.
QString GetAttr(const XmlNode& element, const QString& name, const QString& defaultValue);
QString GetAttr(const XmlNode& element, const QString& name, const char* defaultValue);
// Typed forms: the attribute converted (either decimal separator; "True"/"False" or numbers for
// Booleans), or the default when absent. A text that does not convert raises 13 (or 6).
qint32 GetAttr(const XmlNode& element, const QString& name, qint32 defaultValue);
double GetAttr(const XmlNode& element, const QString& name, double defaultValue);
bool GetAttr(const XmlNode& element, const QString& name, bool defaultValue);

// The text of the first node the path selects under node, or the default.
QString GetNodeText(const XmlNode& node, const QString& path, const QString& defaultValue = QString());
// The same converted with StrToDbl; raises for a text that is not a number.
double GetNodeDouble(const XmlNode& node, const QString& path, double defaultValue = 0);

// Sets an attribute from a typed value: texts as they are, numbers in the program's number text
// (decimal comma), Booleans "True" / "False".
void SetAttrRaw(const XmlNode& element, const QString& name, const QString& value);
void SetAttrRaw(const XmlNode& element, const QString& name, const char* value);
void SetAttrRaw(const XmlNode& element, const QString& name, qint32 value);
void SetAttrRaw(const XmlNode& element, const QString& name, double value);
void SetAttrRaw(const XmlNode& element, const QString& name, bool value);

// Loads Setting.xml into doc for a write; a missing or empty file gives the new-file text.
// A file that cannot be parsed is renamed aside (Setting_damaged_<date>_<time>.xml) with one
// message to the user, and doc starts anew. False when such a file could not be moved aside:
// the caller must not save then.
[[nodiscard]] bool LoadSettingFile(XmlDocument& doc);
// The Setting element under the document element; appended when missing.
XmlNode GetSettingRoot(XmlDocument& doc);
// The child element that name selects under element; appended when missing.
XmlNode GetOrAddSection(const XmlNode& element, const QString& name);
// Setting.xml and its backups hold personal data (the engineers): they are kept readable and
// writable by the user only.
inline constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Saves doc as Setting.xml (Windows-1251, declaration, pretty, CR LF, atomic, mode 0600); told on failure.
bool SaveSettingFile(XmlDocument& doc);

}  // namespace tavXML
