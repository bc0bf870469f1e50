// The map's tools: one is on when its menu item is checked (its toolbar button pressed with it).
// Turning one on ends the others by the resets of their groups; the view tools (zoom in, pan)
// leave a measurement or a construction in progress alone.

#include <QAction>
#include <QCursor>
#include <QPainter>
#include <QPixmap>

#include "app/tav2.h"
#include "common/numbers.h"
#include "common/state.h"
#include "view/map/map_pole.h"

namespace {

enum class Group { View, Edit, Construction, Object };
// How a tool ends when its item is clicked again.
enum class Off { ViewReset, Uncheck, UncheckDefaultCursor, Reset, UncheckReset, UncheckResetStatus };

struct ToolRow {
    const char* item;
    const char* key;
    Group group;
    Off off;
    const char* prompt;  // the first status text, when the tool has one
};

const ToolRow kTools[] = {
    {"mnuVidUvel", "Uvel", Group::View, Off::ViewReset, nullptr},
    {"mnuVidMove", "Move", Group::View, Off::ViewReset, nullptr},
    {"mnuToolsSelect", "Select", Group::Edit, Off::Uncheck, nullptr},
    {"mnuToolsOGZ", "OGZ", Group::Construction, Off::Reset, nullptr},
    {"mnuToolsUgol", "Ugol", Group::Construction, Off::Reset, nullptr},
    {"mnuVidNewPoint", "NewPoint", Group::Edit, Off::UncheckDefaultCursor, nullptr},
    {"mnuToolsCrossLine", "CrossLine", Group::Construction, Off::Reset, "Выберите первую линию"},
    {"mnuToolsCrossPerp", "CrossPerp", Group::Construction, Off::Reset, "Выберите линию"},
    {"mnuToolsParallelogram", "Parallelogram", Group::Construction, Off::Reset, "Выберите точку"},
    {"mnuToolsZasechka", "Zasechka", Group::Construction, Off::Reset, "Выберите первую опорную точку"},
    {"mnuToolsDomer", "Domer", Group::Construction, Off::Reset, "Выберите точку"},
    {"mnuToolsIzmLine", "IzmLine", Group::Edit, Off::Uncheck, nullptr},
    {"mnuToolsIzmTochka", "IzmTochka", Group::Edit, Off::Uncheck, nullptr},
    {"mnuToolsIzmZon", "IzmZon", Group::Edit, Off::Uncheck, nullptr},
    {"mnuToolsStyk", "Styk", Group::Object, Off::UncheckReset, nullptr},
    {"mnuToolsRazbivka", "Razbivka", Group::Object, Off::UncheckReset, nullptr},
    {"mnuToolsAbris", "Abris", Group::Object, Off::UncheckResetStatus, "Выберите первую точку для абриса"},
};

const ToolRow* RowOf(const QString& item) {
    for (const ToolRow& r : kTools)
        if (item == QLatin1String(r.item)) return &r;
    return nullptr;
}

QStringList ItemsOf(Group g) {
    QStringList out;
    for (const ToolRow& r : kTools)
        if (r.group == g) out << QString::fromLatin1(r.item);
    return out;
}

// The cursor pictures: 1 a hand (pan), 2 a magnifier with a plus (zoom in), 4 a cross (default).
QCursor MakeCursor(int picture) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    auto outlined = [&p](const std::function<void()>& draw) {
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        draw();
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
        draw();
    };
    switch (picture) {
    case 1:
        outlined([&p] {
            for (int i = 0; i < 4; ++i) p.drawLine(QPointF(10 + i * 4, 16), QPointF(10 + i * 4, 6 + (i == 0 || i == 3 ? 3 : 0)));
            p.drawLine(QPointF(8, 14), QPointF(10, 22));
            p.drawArc(QRectF(8, 12, 16, 14), 180 * 16, 180 * 16);
            p.drawLine(QPointF(24, 19), QPointF(22, 10));
        });
        return QCursor(pm, 16, 16);
    case 2:
        outlined([&p] {
            p.drawEllipse(QRectF(4, 4, 16, 16));
            p.drawLine(QPointF(18, 18), QPointF(28, 28));
            p.drawLine(QPointF(8, 12), QPointF(16, 12));
            p.drawLine(QPointF(12, 8), QPointF(12, 16));
        });
        return QCursor(pm, 12, 12);
    default:
        outlined([&p] {
            p.drawLine(QPointF(16, 3), QPointF(16, 13));
            p.drawLine(QPointF(16, 19), QPointF(16, 29));
            p.drawLine(QPointF(3, 16), QPointF(13, 16));
            p.drawLine(QPointF(19, 16), QPointF(29, 16));
        });
        return QCursor(pm, 16, 16);
    }
}

}  // namespace

QString TAV2::ToolItemOfKey(const QString& key) {
    for (const ToolRow& r : kTools)
        if (key.compare(QLatin1String(r.key), Qt::CaseInsensitive) == 0) return QString::fromLatin1(r.item);
    return QString();
}

void TAV2::BuildCursors() {
    ImageListCursor.clear();
    for (int i = 1; i <= 5; ++i) ImageListCursor << (i == 3 || i == 5 ? QCursor(Qt::ArrowCursor) : MakeCursor(i));
}

void TAV2::SetToolCursor(int picture) {
    cursorPicture_ = picture;
    if (ImageListCursor.isEmpty()) BuildCursors();
    pole->setCursor(ImageListCursor.value(picture - 1));
}

void TAV2::PressButton(const QString& key, bool pressed) {
    if (QAction* b = Button(key)) b->setChecked(pressed);
}

void TAV2::CheckItem(const QString& name, bool checked) {
    // A toggle's button follows its item through the item's toggled signal.
    if (QAction* item = Menu(name)) item->setChecked(checked);
}

void TAV2::ToolClick(const QString& name) {
    const ToolRow* row = RowOf(name);
    QAction* item = Menu(name);
    if (!row || !item) return;
    Servis::RunCommand([&] {
        const QString key = QString::fromLatin1(row->key);
        if (item->isChecked()) {
            switch (row->off) {
            case Off::ViewReset: ResetViewTools(); break;
            case Off::Uncheck:
                item->setChecked(false);
                PressButton(key, false);
                break;
            case Off::UncheckDefaultCursor:
                item->setChecked(false);
                PressButton(key, false);
                SetCursorDefault();
                break;
            case Off::Reset: ResetTools(); break;
            case Off::UncheckReset:
                item->setChecked(false);
                ResetTools();
                PressButton(key, false);
                break;
            case Off::UncheckResetStatus:
                item->setChecked(false);
                ResetTools();
                PressButton(key, false);
                SetStatus(QString());
                break;
            }
            return;
        }
        if (row->group == Group::View) {
            ResetViewTools();
            ResetEditTools();
            item->setChecked(true);
            PressButton(key, true);
            blnViewTool_ = true;
            SetToolCursor(name == QLatin1String("mnuVidUvel") ? 2 : 1);
            return;
        }
        ResetViewTools();
        ResetEditTools();
        ResetTools();
        item->setChecked(true);
        PressButton(key, true);
        if (name == QLatin1String("mnuToolsUgol")) Overlays().bytUgolStage = 1;
        if (name == QLatin1String("mnuVidNewPoint")) NewPointStart();
        CreateToolObject(name);
        if (row->prompt) SetStatus(QString::fromUtf8(row->prompt));
    });
}

void TAV2::ResetTools() {
    ClearMeasure();
    ResetObjectTools();
    MapView::MapOverlays& o = Overlays();
    if (o.blnLineChosen) {
        o.blnLineChosen = false;
        Draw(true, false);
    }
    SetStatus(QString());
    for (const QString& name : ItemsOf(Group::Construction)) {
        Menu(name)->setChecked(false);
        PressButton(QString::fromLatin1(RowOf(name)->key), false);
    }
    ReleaseToolObjects(true, false);
}

void TAV2::ResetObjectTools() {
    for (const QString& name : ItemsOf(Group::Object)) {
        Menu(name)->setChecked(false);
        PressButton(QString::fromLatin1(RowOf(name)->key), false);
    }
    ReleaseToolObjects(false, true);
}

void TAV2::ResetViewTools() {
    blnViewTool_ = false;
    for (const QString& name : ItemsOf(Group::View)) {
        Menu(name)->setChecked(false);
        PressButton(QString::fromLatin1(RowOf(name)->key), false);
    }
    SetCursorDefault();
}

void TAV2::ResetEditTools() {
    for (const QString& name : ItemsOf(Group::Edit)) {
        Menu(name)->setChecked(false);
        PressButton(QString::fromLatin1(RowOf(name)->key), false);
    }
    if (QAction* tileMove = Menu(QStringLiteral("mnuVidTileMove(0)"))) tileMove->setChecked(false);
}

void TAV2::SetCursorDefault() { SetToolCursor(4); }

void TAV2::NewPointStart() {
    SetToolCursor(4);
    SetStatus(QStringLiteral("Захватите существующую точку левой кнопкой мыши. Создайте точку в произвольном месте "
                             "правой кнопкой мыши."));
}

void TAV2::NewPointCoords(double x, double y, double& dblX, double& dblY) {
    const auto& v = Servis::view();
    dblX = Servis::RoundBySetting((v.ViewScreenY0 - y) * v.ViewScale + v.ViewWorldX0, 3);
    dblY = Servis::RoundBySetting((x - v.ViewScreenX0) * v.ViewScale + v.ViewWorldY0, 3);
}


bool TAV2::IsNoTool(bool blnIgnoreSelect) const {
    static const char* const kSurfaceTools[] = {
        "mnuToolsOGZ",       "mnuToolsUgol",      "mnuToolsIzmLine",       "mnuToolsIzmTochka", "mnuToolsIzmZon",
        "mnuToolsStyk",      "mnuToolsRazbivka",  "mnuToolsCrossLine",     "mnuToolsCrossPerp",
        "mnuToolsParallelogram", "mnuToolsDomer", "mnuToolsAbris",         "mnuVidNewPoint"};
    for (const char* name : kSurfaceTools)
        if (Menu(QString::fromLatin1(name))->isChecked()) return false;
    return blnIgnoreSelect || !Menu(QStringLiteral("mnuToolsSelect"))->isChecked();
}

void TAV2::BuildMapCommands() {
    BuildCursors();
    Menu(QStringLiteral("mnuToolsSelect"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
    Menu(QStringLiteral("mnuToolsOGZ"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    for (const ToolRow& r : kTools) {
        QAction* item = Menu(QString::fromLatin1(r.item));
        item->setEnabled(true);
        const QString name = QString::fromLatin1(r.item);
        // A checkable item has flipped its mark before it reports the click: the handler decides.
        connect(item, &QAction::triggered, this, [this, item, name] {
            item->setChecked(!item->isChecked());
            ToolClick(name);
        });
    }
    auto command = [this](const QString& name, const std::function<void()>& run) {
        QAction* item = Menu(name);
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, [item, run] {
            if (item->isCheckable()) item->setChecked(!item->isChecked());
            run();
        });
    };
    command(QStringLiteral("mnuVidAll(0)"), [this] { mnuVidAll_Click(0); });
    command(QStringLiteral("mnuVidUmen"), [this] { mnuVidUmen_Click(); });
    command(QStringLiteral("mnuVidVse"), [this] { mnuVidVse_Click(); });
    command(QStringLiteral("mnuVidZalivka"), [this] { mnuVidZalivka_Click(); });
    command(QStringLiteral("mnuVidIsNew"), [this] { mnuVidIsNew_Click(); });
    command(QStringLiteral("mnuVidPanelsMain"), [this] { mnuVidPanelsMain_Click(); });
    command(QStringLiteral("mnuVidPanelsObr"), [this] { mnuVidPanelsObr_Click(); });
    command(QStringLiteral("mnuVidAll(1)"), [this] { mnuVidAll_Click(1); });
    connect(Menu(QStringLiteral("mnuVidUndo")), &QAction::triggered, this, [this] { mnuVidUndo_Click(); });
    connect(Menu(QStringLiteral("mnuVidRedo")), &QAction::triggered, this, [this] { mnuVidRedo_Click(); });
    UndoRedo_Update();
}
