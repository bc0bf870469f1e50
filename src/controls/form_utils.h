#pragma once
// The small operations the program's dialogs share: scaling a dialog by the interface factor,
// the Open and Save file dialogs with a silent cancel, reading a whole text file, filling and
// sizing combo boxes, marking required fields, the registry of open dialogs, the transparency
// slider, paths relative to the open project's folder, and the accuracy-formula list and value.
//
// Sizes are logical pixels: Qt's own device-pixel scaling of the screen comes on top and is
// never multiplied again. Layouts place the controls, so positions are not scaled.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

#include "common/array2d.h"
#include "common/collection.h"

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QListWidget;
class QObject;
class QSlider;
class QWidget;
class tavText;

namespace Servis {

// Scales the dialog by koefInterface: its own size when withSize (the main window keeps its
// size), every font of it and its controls, and every fixed, minimum or maximum size. A factor
// of exactly 1 changes nothing. With its size the factor applies only as far as the dialog
// still fits the screen's available area (FittingFactor). Never raises.
void ScaleForm(QWidget* form, bool withSize = true);
// The same by a factor given (the main window's, fitted to its toolbar).
void ScaleFormBy(QWidget* form, bool withSize, double k);

// The available area of the screen the widget is on (the primary screen's for none): the
// screen less the desktop's panels. Tests may stand in another area (std::nullopt: the screen's).
QRect AvailableScreenArea(const QWidget* widget = nullptr);
void SetAvailableScreenAreaForTests(const std::optional<QRect>& area);
// The interface factor that applies to something of size base at factor k: k, lowered so that
// base * k fits within area, but never below 1.
double FittingFactor(const QSize& base, double k, const QRect& area);
// Moves a top-level window so that its frame lies within the available area, shrinking it
// first (not below its minimum size) when it is larger. A dialog whose controls need more room
// than the area has gets its contents in a scroll area ("scrollContents" inside "scrollArea").
void FitOnScreen(QWidget* window);
// From now on every top-level window that is shown is fitted on its screen (FitOnScreen);
// false takes the rule away again.
void InstallScreenFit(bool on = true);

// The Open dialog: true and the chosen path in fileName; a cancel answers false silently, any
// other failure shows "Ошибка: <description>(<number>)" and answers false.
bool ShowOpenDialog(QString& fileName, const QString& filter, const QString& defaultFileName = QString(),
                    const QString& title = QString());
// The Save dialog: fileName, when filled on entry, is the initial folder. cancelled tells a
// cancel (false, nothing shown) from a failure (false, message shown).
bool ShowSaveDialog(QString& fileName, const QString& filter, const QString& defaultFileName,
                    const QString& defaultExtension, bool& cancelled, const QString& title = QString());

// The whole text file as lines joined by CR with a CR after the last; lines receives them.
// A file that cannot be opened gives the empty text without a message. Never raises.
QString ReadTextFile(const QString& path, QStringList* lines = nullptr);

// Fills the combo from a classifier table (column 0 name, column 1 code): rows whose code
// begins with prefix and not with excludedPrefix (either empty: no condition), shown as the
// code, "code - name" or the name. rowLimit above 8 sizes the drop-down. A current code
// selects its own item, or the first item when its row is not in the list.
void FillComboFromDict(const Array2D& table, QComboBox* combo, qint16 rowLimit, bool withCode, bool codeOnly,
                       const QString& prefix = QString(), const QString& current = QString(),
                       const QString& excludedPrefix = QString());
// Shows rows items in the drop-down (at most maxRows when that is above 0) and limits the
// typed text to maxLength characters; 0 leaves either alone.
void SetComboDropDown(QComboBox* combo, qint16 rows, qint16 maxLength = 0, qint16 maxRows = 0);
// Selects the index when the list is not empty and the index is below the item count.
void SetComboIndex(QComboBox* combo, int index);
// The item data of the selected item; raises 5 when nothing is selected.
qint32 GetComboItemData(QComboBox* combo);
// Select the first item whose data (or text, exactly) matches, else defaultIndex; an empty
// combo is left alone.
void SelectComboByItemData(QComboBox* combo, int defaultIndex, qint32 value);
void SelectComboByText(QComboBox* combo, int defaultIndex, const QString& text);
void ListBoxUnselectAll(QAbstractItemView* list);

// Marks a caption (label, button or group box) as required: a trailing "*" and an underlined
// font; unmarking removes both.
void MarkRequired(QWidget* control, bool required);
void MarkRequiredLabel(QWidget* label, bool required);

// A control array is a list of buttons whose first member has the index first: the highest
// index whose button is checked, 0 when none is.
int GetCheckedIndex(const QList<QAbstractButton*>& buttons, int first = 0);
// The index of a control-array member, named "name(index)"; false for any other control.
bool GetControlIndex(const QObject* control, int& index);
// Whether (x, y), in the coordinates of the control's container, lies on the control, edges included.
bool PointInControl(const QWidget* control, double x, double y);
// Whether the object is a control of its own (a widget), or with ofContainer placed in one;
// menu items are not.
bool HasHWND(const QObject* control, bool ofContainer = false);
// Whether the object is a widget placed in a container widget; false for menu items.
bool HasContainerHWND(const QObject* control);

// The registry of open dialogs. A dialog registers itself when it loads and leaves when it
// is destroyed. FindForm gives the position (from 0) of the first open dialog whose object name
// equals name exactly; UnloadFormByName closes and destroys it, and ignores a name not open.
void RegisterForm(QWidget* form);
bool FindForm(const QString& name, qsizetype* index = nullptr);
QWidget* FormByName(const QString& name);
void UnloadFormByName(const QString& name);

// The opacity a transparency slider (0 to 100) stands for, 0 to 255, and its tooltip
// "Прозрачный" (below 20), "Полупрозрачный" or "Нерозрачный" (above 80).
quint8 SliderAlpha(QSlider* slider);

// Refills the combo with the formula texts of the accuracy-formula table (an empty first item
// when addEmpty) and puts its text back.
void FillSKPFormulaCombo(QComboBox* combo, bool addEmpty);
// Puts the mean square error of formula row (from 0) into the box: at once over 0, after
// "Заменить значения СКП?" over another value. A row past the table does nothing; a row below
// 0 or a value that is no number shows the error box and leaves the box alone.
void ApplySKPFormulaValue(qint32 row, tavText* box);

// List boxes and texts: the entries of the list in order joined by the delimiter (an empty list:
// the empty text); the items of the collection appended to the list in order, the list emptied
// first when clear. Neither raises.
QString ListToString(const QListWidget* list, const QString& delimiter);
void FillListFromColl(QListWidget* list, const OrderedCollection<QString>& collection, bool clear);

}  // namespace Servis
