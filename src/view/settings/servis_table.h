#pragma once
// The plain controls of the settings dialog as one table: page, frame, control kind, name,
// caption, tooltip, items, range, the setting it shows and the value the defaults button puts
// into it. Values travel as QVariant in the setting's own unit (a scroll bar's value, the
// interface factor, a combo's index or item data, a check box's Boolean).

#include <QList>
#include <QVariant>

struct SettingsGlobals;

namespace servis_detail {

enum class Kind {
    Check,      // QCheckBox, Boolean setting
    ByteCheck,  // QCheckBox, Byte setting: checked when not 0, stored 1 or 0
    Option,     // option group "name(i)", the selected index
    Scroll,     // scroll bar "vs…" with its locked box "txt…"; scale 10 shows tenths
    ComboIndex, // drop-down list, the selected index (-1 none)
    ComboData,  // drop-down list, the selected item's data
    ComboText,  // editable combo, its text
    Text,       // line edit, the text
    Double,     // line edit, a number with the program's decimal separator
    NumBox,     // the typed number box, decimals in `scale`, 0 shown empty
    Spin,       // numeric box min..max
    Slider,     // slider; the setting is value / scale
};

struct ControlRow {
    int page;
    int column;          // 0 left, 1 right
    const char* frame;   // group box caption ("" none)
    Kind kind;
    const char* name;
    const char* caption; // check box or label caption; options: captions by "|"
    const char* tooltip; // options: tooltips by "|"
    const char* items;   // combos: items by "|" ("text=data" for ComboData)
    int min;
    int max;
    int scale;
    QVariant (*get)(const SettingsGlobals&);
    void (*set)(SettingsGlobals&, const QVariant&);
    QVariant def;        // invalid: computed by the defaults button
};

const QList<ControlRow>& Controls();

}  // namespace servis_detail
