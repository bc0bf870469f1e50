#pragma once
// The project file "*.tv3": its constants, the kinds of value lines, the held values of the
// reader's first stage and the table of attribute tags (tag, kind, what it sets, how it is
// written). The table is data: the reader converts and holds every known tag by its kind, applies
// the plain ones through their setters and leaves the rest to the ordered steps with the
// migrations; the writer writes every tag that has a getter, in table order.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <map>
#include <vector>

#include "common/project_state.h"
#include "common/state.h"

namespace ProjectFile {

// The version this program writes into every project file (4.1.8).
inline constexpr qint32 kProgramVersion = 40108;

// The largest project file read: a project of some six million points (about 165 bytes each in
// the file), whose model alone would take the memory of a large workstation. A larger file is
// refused before any byte of it is read.
inline constexpr qint64 kMostBytes = qint64(1) << 30;

inline const QString kDamaged = QStringLiteral("Выбранный файл поврежден");
inline const QString kCutFile =
    QStringLiteral("Файл проекта, возможно, обрезан: часть данных может отсутствовать.");
inline const QString kNewerVersion = QStringLiteral(
    "Выбранный проект был сохранён более новой версией Вемора - некоторые данные могут быть потеряны!");

// Block tags.
inline constexpr int kTagPolAll = 11;
inline constexpr int kTagPolAc = 12;
inline constexpr int kTagPolygon = 13;
inline constexpr int kTagSmegnik = 90;
inline constexpr int kTagPolENK = 125;
inline constexpr int kTagPrintUsers = 1000;
inline constexpr int kTagPrintDocuments = 1100;
bool IsBlockTag(qint64 tag);

// Kinds of value lines.
enum class Kind { Text, OneLine, Int32, Int16, Byte, Number, Date, Bool };

// One converted value line.
struct HeldValue {
    QString text;
    qint64 integer = 0;
    double number = 0;
    QDate date;
    bool flag = false;
};

// Converts a value line by its kind; raises AppError (13 or 6) when it does not convert or fit.
HeldValue ConvertValue(const QString& line, Kind kind);

// The values held by the first stage: the last one read for each tag; an absent tag reads as the
// empty value of its kind.
class HeldValues {
public:
    void Set(int tag, HeldValue v) { values_[tag] = std::move(v); }
    bool Has(int tag) const { return values_.count(tag) != 0; }
    const HeldValue& Get(int tag) const;
    QString Text(int tag) const { return Get(tag).text; }
    qint64 Int(int tag) const { return Get(tag).integer; }
    double Num(int tag) const { return Get(tag).number; }
    QDate DateOf(int tag) const { return Get(tag).date; }
    bool Flag(int tag) const { return Get(tag).flag; }

private:
    std::map<int, HeldValue> values_;
};

// What the table's getters and setters reach: the project and the map view.
struct FileState {
    Servis::Project& p;
    Servis::ViewTransform& v;
};

struct TagDef {
    int tag;
    Kind kind;
    // Writes the value line (already encoded); null for tags read from older files only.
    QString (*get)(const FileState&);
    // Applies the held value; null when the ordered steps of the second stage apply it.
    void (*set)(FileState&, const HeldValue&);
    // The setter runs only for files of this version or newer.
    qint32 minVersion = 0;
};

// Every attribute tag, in the order a file is written (100 and 102 first).
const std::vector<TagDef>& TagTable();
// The tag's row; null for a tag the reader does not know.
const TagDef* FindTag(qint64 tag);

// Value texts as the writer writes them.
QString WriteText(const QString& v);  // a text without line breaks
QString WriteOneLine(const QString& v);
QString WriteNumber(double v);
QString WriteDate(const QDate& v);
QString WriteBool(bool v);

}  // namespace ProjectFile
