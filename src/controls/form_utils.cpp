#include "controls/form_utils.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QSlider>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/files.h"
#include "common/formulas.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/sized_list.h"
#include "common/state.h"
#include "controls/tav_text.h"
#include "controls/text_file.h"
#include "controls/user_controls.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace Servis {

namespace {

int Scaled(int value, double k) { return static_cast<int>(std::lround(value * k)); }

// Multiplies the minimum and maximum sizes that are set (a fixed size is both).
void ScaleSizeLimits(QWidget* w, double k) {
    const QSize mn = w->minimumSize(), mx = w->maximumSize();
    w->setMinimumSize(Scaled(mn.width(), k), Scaled(mn.height(), k));
    w->setMaximumSize(mx.width() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : Scaled(mx.width(), k),
                      mx.height() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : Scaled(mx.height(), k));
}

QFont ScaledFont(QFont f, double k) {
    if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * k);
    else if (f.pixelSize() > 0) f.setPixelSize(Scaled(f.pixelSize(), k));
    return f;
}

QList<QPointer<QWidget>>& OpenForms() {
    static QList<QPointer<QWidget>> forms;
    forms.removeIf([](const QPointer<QWidget>& f) { return f.isNull(); });
    return forms;
}

void ShowDialogError(const AppError& e) {
    platform::MsgBox(ErrorText(e), platform::vbOKOnly);
}

}  // namespace

// The width and height a window manager's borders and title bar take at most, as commonly drawn.
constexpr QSize kFrameAllowance(16, 48);

void ScaleForm(QWidget* form, bool withSize) {
    double k = settings().koefInterface;
    // The dialog's size at factor 1 is the larger of the size it asks for and the least its
    // controls need (a dialog laid out by a layout grows past a designed size that is too small).
    if (form && withSize && k > 1) {
        const QSize base = form->size().expandedTo(form->layout() ? form->minimumSizeHint() : QSize());
        // Room for the window manager's frame, which the dialog does not have yet.
        const QRect area = AvailableScreenArea(form);
        k = FittingFactor(base, k, area.isEmpty() ? area : area.adjusted(0, 0, -kFrameAllowance.width(), -kFrameAllowance.height()));
    }
    ScaleFormBy(form, withSize, k);
}

void ScaleFormBy(QWidget* form, bool withSize, double k) {
    if (!form || k == 1 || !(k > 0)) return;
    // Every font is read before any is changed: a child that inherits its font would otherwise
    // be scaled twice.
    QList<QPair<QPointer<QWidget>, QFont>> fonts;
    fonts.append({form, form->font()});
    const QList<QWidget*> children = form->findChildren<QWidget*>();
    for (QWidget* w : children) fonts.append({w, w->font()});
    if (withSize) {
        const QSize size = form->size();
        ScaleSizeLimits(form, k);
        form->resize(Scaled(size.width(), k), Scaled(size.height(), k));
    }
    for (QWidget* w : children) ScaleSizeLimits(w, k);
    for (const auto& [w, font] : fonts)
        if (w) w->setFont(ScaledFont(font, k));
}

namespace {
std::optional<QRect>& TestArea() {
    static std::optional<QRect> area;
    return area;
}

// Fits every top-level window as it is shown, and again when it grew past the screen while
// shown (a longer text in one of its controls).
class ScreenFitFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        if ((t == QEvent::Show || t == QEvent::Resize) && watched->isWidgetType() && !fitting_) {
            auto* w = static_cast<QWidget*>(watched);
            const Qt::WindowType type = w->windowType();
            if (w->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
                type != Qt::Desktop && (t == QEvent::Show || w->isVisible())) {
                fitting_ = true;
                FitOnScreen(w);
                fitting_ = false;
            }
        }
        return false;
    }

private:
    bool fitting_ = false;
};
}  // namespace

QRect AvailableScreenArea(const QWidget* widget) {
    if (TestArea()) return *TestArea();
    const QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void SetAvailableScreenAreaForTests(const std::optional<QRect>& area) { TestArea() = area; }

double FittingFactor(const QSize& base, double k, const QRect& area) {
    if (!(k > 1) || area.isEmpty() || base.isEmpty()) return k;
    const double fit = std::min(static_cast<double>(area.width()) / base.width(),
                                static_cast<double>(area.height()) / base.height());
    return std::max(1.0, std::min(k, fit));
}

namespace {
// Whether a layout item holds a push button (the row of a window's OK and Cancel).
bool HoldsButton(QLayoutItem* item) {
    if (!item) return false;
    if (QWidget* w = item->widget())
        return qobject_cast<QAbstractButton*>(w) || !w->findChildren<QAbstractButton*>().isEmpty();
    if (QLayout* l = item->layout())
        for (int i = 0; i < l->count(); ++i)
            if (HoldsButton(l->itemAt(i))) return true;
    return false;
}

// Takes the row of buttons at the foot of a window's layout out of it: the last item of a layout
// laid out top to bottom, or the one item of a grid's last row, when it holds a button.
QLayoutItem* TakeButtonRow(QLayout* layout) {
    if (layout->count() < 2) return nullptr;
    if (auto* box = qobject_cast<QBoxLayout*>(layout))
        return box->direction() == QBoxLayout::TopToBottom && HoldsButton(box->itemAt(box->count() - 1))
                   ? box->takeAt(box->count() - 1)
                   : nullptr;
    auto* grid = qobject_cast<QGridLayout*>(layout);
    if (!grid) return nullptr;
    int last = -1, lastIndex = -1, inLastRow = 0;
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        const int bottom = row + rows - 1;
        if (bottom > last) {
            last = bottom;
            lastIndex = rows == 1 ? i : -1;
            inLastRow = 1;
        } else if (bottom == last) {
            ++inLastRow;
        }
    }
    return inLastRow == 1 && lastIndex >= 0 && HoldsButton(grid->itemAt(lastIndex)) ? grid->takeAt(lastIndex) : nullptr;
}

// Moves the window's laid-out contents into a scroll area that fills it; false when it has no
// layout to move (or is a main window, whose panels arrange themselves) or was moved already.
// The row of buttons at the foot of the window stays below the scroll area: OK and Cancel
// remain in view however far the pages scroll.
bool ScrollWindowContents(QWidget* window) {
    QLayout* layout = window->layout();
    if (!layout || qobject_cast<QMainWindow*>(window) || window->findChild<QScrollArea*>(
                                                            QStringLiteral("scrollArea"), Qt::FindDirectChildrenOnly))
        return false;
    QLayoutItem* foot = TakeButtonRow(layout);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollContents"));
    contents->setLayout(layout);  // takes the layout and the widgets it holds from the window
    auto* area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("scrollArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(contents);
    window->setMinimumSize(0, 0);
    auto* whole = new QVBoxLayout(window);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(area, 1);
    if (foot && foot->layout()) {
        QLayout* row = foot->layout();
        row->setContentsMargins(layout->contentsMargins());
        whole->addLayout(row);
    } else if (foot) {
        auto* row = new QVBoxLayout();
        row->setContentsMargins(layout->contentsMargins());
        row->addWidget(foot->widget());
        whole->addLayout(row);
        delete foot;
    }
    whole->activate();
    return true;
}
}  // namespace

void FitOnScreen(QWidget* window) {
    if (!window || !window->isWindow() || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect area = AvailableScreenArea(window);
    if (area.isEmpty()) return;
    // Room for the frame: the window manager gives a window its frame only after it is shown
    // (until then the frame known is none, or a platform's stand-in), and its title bar would
    // push the foot of a window sized to the whole height below the screen. So room is kept for
    // the largest frame commonly drawn, or for the frame the window has when that is larger.
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    const int extraW = std::max(outer.width() - inner.width(), kFrameAllowance.width());
    const int extraH = std::max(outer.height() - inner.height(), kFrameAllowance.height());
    QSize size = inner.size();
    const QSize room(area.width() - extraW, area.height() - extraH);
    if (size.width() > room.width() || size.height() > room.height()) {
        const QSize least = window->minimumSize();
        // Scrolled controls keep their width: the window widens by the scroll bar, room allowing.
        if ((least.width() > room.width() || least.height() > room.height()) && ScrollWindowContents(window))
            size.rwidth() += window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
        size = size.boundedTo(room).expandedTo(window->minimumSize());
        window->resize(size);
    }
    const int w = size.width() + extraW, h = size.height() + extraH;
    const int left = std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - w));
    const int top = std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - h));
    if (left != outer.left() || top != outer.top()) window->move(left, top);
}

void InstallScreenFit(bool on) {
    static QPointer<ScreenFitFilter> filter;
    if (!qApp || on == !filter.isNull()) return;
    if (on) {
        filter = new ScreenFitFilter(qApp);
        qApp->installEventFilter(filter);
    } else {
        delete filter;
    }
}

bool ShowOpenDialog(QString& fileName, const QString& filter, const QString& defaultFileName, const QString& title) {
    try {
        UserControls dlg;
        dlg.CancelError = true;
        dlg.Filter = filter;
        dlg.FilterIndex = 1;
        dlg.DefaultFilename = defaultFileName;
        dlg.DialogTitle = title;
        dlg.ShowOpen();
        fileName = dlg.cFileName->Item(1);
        return true;
    } catch (const AppError& e) {
        if (e.number() != Err::Cancel) ShowDialogError(e);
        return false;
    }
}

bool ShowSaveDialog(QString& fileName, const QString& filter, const QString& defaultFileName,
                    const QString& defaultExtension, bool& cancelled, const QString& title) {
    cancelled = false;
    try {
        UserControls dlg;
        dlg.CancelError = true;
        dlg.Filter = filter;
        dlg.DefaultFilename = defaultFileName;
        dlg.DialogTitle = title;
        if (!fileName.isEmpty()) dlg.InitialDir = fileName;
        dlg.ShowSave(defaultExtension);
        fileName = dlg.cFileName->Item(1);
        return true;
    } catch (const AppError& e) {
        if (e.number() == Err::Cancel) cancelled = true;
        else ShowDialogError(e);
        return false;
    }
}

QString ReadTextFile(const QString& path, QStringList* lines) {
    try {
        TextFile file;
        file.setPath(path);
        // A text a command reads whole: no such file comes near the exchange's cap of 512 MB.
        constexpr qint64 kTextMost = qint64(512) << 20;
        platform::ChosenFileRefusal why;
        if (!file.FileOpen(kTextMost, why)) {
            if (why.kind == platform::ChosenFileRefusal::NotAFile || why.kind == platform::ChosenFileRefusal::TooLarge)
                platform::MsgBox(QStringLiteral("Файл ") + QDir::toNativeSeparators(path) + QStringLiteral(" не прочитан: ") +
                                     platform::ChosenFileText(why, kTextMost, path),
                                 platform::vbCritical);
            return QString();
        }
        const QString text = file.TextAll(QStringLiteral("\r"), lines);
        file.FileClose();
        return text;
    } catch (const AppError& e) {
        if (e.number() == Err::FileNotFound)
            platform::MsgBox(QStringLiteral("Возможно, выбранный файл удален, или перемещен"), platform::vbCritical,
                             QStringLiteral("Файл отсутствует"));
        else if (e.number() == Err::PathNotFound)
            platform::MsgBox(QStringLiteral("Возможно, каталог содержащий выбранный файл удален, или перемещен"),
                             platform::vbCritical, QStringLiteral("Дирректория отсутствует"));
        else
            platform::MsgBox(QStringLiteral("Ошибка: ") + e.description() + QStringLiteral(" (") +
                                 QString::number(e.number()) + u')',
                             platform::vbOKOnly);
        return QString();
    }
}

void FillComboFromDict(const Array2D& table, QComboBox* combo, qint16 rowLimit, bool withCode, bool codeOnly,
                       const QString& prefix, const QString& current, const QString& excludedPrefix) {
    combo->clear();
    // The combo item of each table row that was added, -1 for rows left out.
    QList<int> itemOfRow = Servis::SizedList<int>(table.Rows(), -1);
    for (qsizetype r = 0; r < table.Rows() && table.Cols() >= 2; ++r) {
        const QString& code = table(r, 1);
        const QString& name = table(r, 0);
        if (!prefix.isEmpty() && !code.startsWith(prefix)) continue;
        if (!excludedPrefix.isEmpty() && code.startsWith(excludedPrefix)) continue;
        itemOfRow[r] = combo->count();
        combo->addItem(codeOnly ? code : withCode ? code + QStringLiteral(" - ") + name : name);
    }
    if (rowLimit > 8) SetComboDropDown(combo, static_cast<qint16>(std::min<int>(rowLimit, combo->count())));
    if (current.isEmpty()) return;
    qint32 row = 0;
    bool notFound = true;
    tavXSD::CodeToText(table, current, &row, &notFound);
    const int item = !notFound && row >= 0 && row < itemOfRow.size() ? itemOfRow[row] : -1;
    if (combo->count() > 0) combo->setCurrentIndex(item >= 0 ? item : 0);
}

void SetComboDropDown(QComboBox* combo, qint16 rows, qint16 maxLength, qint16 maxRows) {
    if (rows > 0) {
        if (maxRows > 0 && maxRows < rows) rows = maxRows;
        combo->setMaxVisibleItems(rows);
    }
    if (maxLength > 0 && combo->lineEdit()) combo->lineEdit()->setMaxLength(maxLength);
}

void SetComboIndex(QComboBox* combo, int index) {
    if (combo->count() > 0 && index < combo->count()) combo->setCurrentIndex(index < -1 ? -1 : index);
}

qint32 GetComboItemData(QComboBox* combo) {
    if (combo->currentIndex() < 0) Raise(Err::InvalidCall);
    return combo->currentData().toInt();
}

void SelectComboByItemData(QComboBox* combo, int defaultIndex, qint32 value) {
    if (combo->count() == 0) return;
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant data = combo->itemData(i);
        if (data.isValid() && data.toInt() == value) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    combo->setCurrentIndex(defaultIndex);
}

void SelectComboByText(QComboBox* combo, int defaultIndex, const QString& text) {
    if (combo->count() == 0) return;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == text) {
            combo->setCurrentIndex(i);
            return;
        }
    combo->setCurrentIndex(defaultIndex);
}

void ListBoxUnselectAll(QAbstractItemView* list) {
    if (list) list->clearSelection();
}

void MarkRequired(QWidget* control, bool required) {
    auto mark = [required](QString caption) {
        if (required) {
            if (!caption.endsWith(u'*')) caption += u'*';
        } else if (caption.endsWith(u'*')) {
            caption.chop(1);
        }
        return caption;
    };
    if (auto* l = qobject_cast<QLabel*>(control)) l->setText(mark(l->text()));
    else if (auto* b = qobject_cast<QAbstractButton*>(control)) b->setText(mark(b->text()));
    else if (auto* g = qobject_cast<QGroupBox*>(control)) g->setTitle(mark(g->title()));
    else return;
    QFont f = control->font();
    f.setUnderline(required);
    control->setFont(f);
}

void MarkRequiredLabel(QWidget* label, bool required) { MarkRequired(label, required); }

int GetCheckedIndex(const QList<QAbstractButton*>& buttons, int first) {
    int found = 0;
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i] && buttons[i]->isChecked()) found = first + i;
    return found;
}

bool GetControlIndex(const QObject* control, int& index) {
    static const QRegularExpression member(QStringLiteral("^.+\\((\\d+)\\)$"));
    if (!control) return false;
    const QRegularExpressionMatch m = member.match(control->objectName());
    if (!m.hasMatch()) return false;
    index = m.captured(1).toInt();
    return true;
}

bool PointInControl(const QWidget* control, double x, double y) {
    if (!control) return false;
    const QRect g = control->geometry();
    return g.left() <= x && x <= g.left() + g.width() && g.top() <= y && y <= g.top() + g.height();
}

bool HasHWND(const QObject* control, bool ofContainer) {
    const auto* w = qobject_cast<const QWidget*>(control);
    if (!w) return false;
    return ofContainer ? w->parentWidget() != nullptr : true;
}

bool HasContainerHWND(const QObject* control) { return HasHWND(control, true); }

void RegisterForm(QWidget* form) {
    if (form && !OpenForms().contains(form)) OpenForms().append(form);
}

bool FindForm(const QString& name, qsizetype* index) {
    const QList<QPointer<QWidget>>& forms = OpenForms();
    for (qsizetype i = 0; i < forms.size(); ++i)
        if (forms[i]->objectName() == name) {
            if (index) *index = i;
            return true;
        }
    return false;
}

QWidget* FormByName(const QString& name) {
    qsizetype i = 0;
    return FindForm(name, &i) ? OpenForms()[i].data() : nullptr;
}

void UnloadFormByName(const QString& name) {
    qsizetype i = 0;
    if (!FindForm(name, &i)) return;
    QPointer<QWidget> form = OpenForms().takeAt(i);
    // The form may be unloaded from one of its own handlers: it goes once that has returned.
    form->close();
    if (form) form->deleteLater();
}

quint8 SliderAlpha(QSlider* slider) {
    const int v = slider->value();
    slider->setToolTip(v < 20   ? QStringLiteral("Прозрачный")
                       : v > 80 ? QStringLiteral("Нерозрачный")
                                : QStringLiteral("Полупрозрачный"));
    // v x 2.55 on the decimal value (50 is 127.5, not the binary product's 127.4999...), halves
    // to even.
    const int q = std::clamp(v, 0, 100) * 255;
    int alpha = q / 100;
    const int rest = q % 100;
    if (rest > 50 || (rest == 50 && alpha % 2 == 1)) ++alpha;
    return static_cast<quint8>(alpha);
}

void FillSKPFormulaCombo(QComboBox* combo, bool addEmpty) {
    const QString text = combo->currentText();
    combo->clear();
    if (addEmpty) combo->addItem(QString());
    const Array2D table = GetSKPFormulaTable();
    for (qsizetype r = 0; r < table.Rows(); ++r)
        if (!table(r, 0).trimmed().isEmpty()) combo->addItem(table(r, 0));
    if (combo->isEditable()) combo->setEditText(text);
    else combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
}

void ApplySKPFormulaValue(qint32 row, tavText* box) {
    try {
        const Array2D table = GetSKPFormulaTable();
        if (row > table.Rows() - 1) return;
        const double v = StrToDbl(table(row, 1));
        const double c = box->TextDouble();
        if (c == 0) {
            box->setTextDouble(v);
        } else if (v != c && platform::MsgBox(QStringLiteral("Заменить значения СКП?"),
                                              platform::vbYesNo + platform::vbQuestion) == platform::vbYes) {
            box->setTextDouble(v);
        }
    } catch (const AppError& e) {
        ShowDialogError(e);
    }
}

QString ListToString(const QListWidget* list, const QString& delimiter) {
    QString out;
    if (!list) return out;
    for (int i = 0; i < list->count(); ++i) {
        if (!out.isEmpty()) out += delimiter;
        out += list->item(i)->text();
    }
    return out;
}

void FillListFromColl(QListWidget* list, const OrderedCollection<QString>& collection, bool clear) {
    if (!list) return;
    if (clear) list->clear();
    for (const QString& item : collection) list->addItem(item);
}

}  // namespace Servis
