#include "view/lists/tav2_lists.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScopeGuard>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <array>

#include "common/error.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/contour_selection.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "gnss/gps.h"
#include "model/rules/contour_list.h"
#include "model/services/contour_naming.h"
#include "model/documents/doc_readiness.h"
#include "model/rules/name_sort.h"
#include "model/polygon/polygon.h"
#include "model/buildings/oks_blocks.h"
#include "model/polygon/polygons_sort.h"
#include "platform/ui.h"
#include "view/reflists/frm_list_find.h"
#include "view/lists/frm_replace_coord_zone.h"
#include "view/lists/kind_pictures.h"
#include "view/lists/kontur_list.h"
#include "view/lists/list_rows.h"
#include "view/lists/point_list.h"
#include "view/map/map_pole.h"

namespace {

controls::MainWindow& Main() { return controls::mainWindow(); }

// A box of the contour data frame: grey (the selected contours differ) only when the list sets
// it; a click turns a clear box on and a ticked one off, and leaves a grey one grey.
class FlagBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override {
        if (checkState() != Qt::PartiallyChecked) setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
};

// Runs a step of a command that goes on when the step fails.
void Step(const std::function<void()>& step) {
    try {
        step();
    } catch (const AppError&) {
    } catch (const std::exception&) {
    }
}

constexpr int kFindSteps = 150;

}  // namespace

TAV2Lists::TAV2Lists(QWidget* window, MapView::MapPole* pole) : QObject(window), window_(window), pole_(pole) {
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Servis::RunCommand([this] { Timer1_Timer(); }); });
    findTimer_ = new QTimer(this);
    findTimer_->setInterval(4);
    connect(findTimer_, &QTimer::timeout, this, &TAV2Lists::FindStep);
    // The find circle: drawn over the map while the animation runs.
    if (pole_) {
        pole_->Overlays().toolPreviews.append([this](QPainter& painter) {
            if (findStep_ <= 0 || !painter.device()) return;
            const double w = painter.device()->width(), h = painter.device()->height();
            const double r = h / 2 - (h / 2) * findStep_ / kFindSteps;
            painter.save();
            painter.setPen(QPen(QColor(255, 255, 0), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QPointF(w / 2, h / 2), r, r);
            painter.restore();
        });
    }
}

TAV2Lists::~TAV2Lists() {
    if (ownsRowHook_) Servis::startup().KonturRowSelected = nullptr;
}

QPushButton* TAV2Lists::AddButton(const QString& name, const QString& caption, const QString& tip, int icon) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    if (icon >= 0) b->setIcon(window_->style()->standardIcon(static_cast<QStyle::StandardPixmap>(icon)));
    buttons_.insert(name, b);
    return b;
}

void TAV2Lists::BuildMain(QGroupBox* fraMain) {
    auto* col = new QVBoxLayout(fraMain);
    col->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout();
    const auto tool = [&](const QString& name, const QString& caption, const QString& tip, int icon = -1) {
        QPushButton* b = AddButton(name, caption, tip, icon);
        b->setFixedWidth(30);
        top->addWidget(b);
        return b;
    };
    connect(tool(QStringLiteral("cmdUpPol"), QString(), QStringLiteral("Вверх по списку"), QStyle::SP_ArrowUp),
            &QPushButton::clicked, this, [this] { Servis::RunCommand([this] { cmdUpPol_Click(); }); });
    connect(tool(QStringLiteral("cmdDownPol"), QString(), QStringLiteral("Вниз по списку"), QStyle::SP_ArrowDown),
            &QPushButton::clicked, this, [this] { Servis::RunCommand([this] { cmdDownPol_Click(); }); });
    connect(tool(QStringLiteral("cmdLeftPol"), QString(), QStringLiteral("Сделать началом ОКС"), QStyle::SP_ArrowLeft),
            &QPushButton::clicked, this, [this] { Servis::RunCommand([this] { cmdLeftPol_Click(); }); });
    connect(tool(QStringLiteral("cmdRightPol"), QString(), QStringLiteral("Сделать контуром ОКС, расположенного выше по списку"),
                 QStyle::SP_ArrowRight),
            &QPushButton::clicked, this, [this] { Servis::RunCommand([this] { cmdRightPol_Click(); }); });
    connect(tool(QStringLiteral("cmdSort(2)"), QStringLiteral("АЯ"), QStringLiteral("По алфавиту")), &QPushButton::clicked, this,
            [this] { cmdSort_Click(2); });
    connect(tool(QStringLiteral("cmdKonturFind"), QString(), QStringLiteral("Поиск контуров по имени"),
                 QStyle::SP_FileDialogContentsView),
            &QPushButton::clicked, this, [this] { cmdKonturFind_Click(); });
    connect(tool(QStringLiteral("cmdToObr"), QStringLiteral(">"), QStringLiteral("В обработку")), &QPushButton::clicked, this,
            [this] { cmdToObr_Click(); });
    top->addStretch();
    connect(tool(QStringLiteral("cmdDelete"), QString(), QStringLiteral("Удалить выбранные контуры"), QStyle::SP_TrashIcon),
            &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    col->addLayout(top);

    fgKontur = new Lists::KonturList(fraMain);
    fgKontur->setObjectName(QStringLiteral("fgKontur"));
    // The object-block builder asks which rows are selected.
    Servis::startup().KonturRowSelected = [list = fgKontur](qsizetype row) { return list->IsSelected(row); };
    ownsRowHook_ = true;
    col->addWidget(fgKontur, 1);
    connect(fgKontur, &Lists::KonturList::SelectionChanged, this, [this] { fgKontur_Click(); });
    connect(fgKontur, &Lists::KonturList::DoubleClicked, this,
            [] { Servis::RunCommand([] { Main().ShowSelectedKontur(true); }); });
    connect(fgKontur, &Lists::KonturList::SpaceDown, this, [] { Servis::RunCommand([] { Main().ShowSelectedKontur(true); }); });
    connect(fgKontur, &Lists::KonturList::DeleteUp, this, [this] { cmdDelete_Click(); });
    connect(fgKontur, &Lists::KonturList::MouseUp, this, [this](int button, const QPoint& global) {
        if (button == 2 && lblTipPod_MouseUp) lblTipPod_MouseUp(button, global);
    });
    fgKontur->Model()->Rename = [this](int row, QString& text) {
        bool renamed = false;
        Servis::RunCommand([&] { renamed = fgKontur_Rename(text, row); });
        return renamed;
    };

    auto* data = new QGroupBox(QStringLiteral("Данные контура"), fraMain);
    data->setObjectName(QStringLiteral("fraKonturData"));
    auto* dataCol = new QVBoxLayout(data);
    auto* nameRow = new QHBoxLayout();
    txtKonturName = new QLineEdit(data);
    txtKonturName->setObjectName(QStringLiteral("txtKonturName"));
    txtKonturName->setToolTip(QStringLiteral("Обозначение контура"));
    txtKonturName->setEnabled(false);
    connect(txtKonturName, &QLineEdit::returnPressed, this, [this] { cmdNameOK_Click(); });
    cmdNameOK = AddButton(QStringLiteral("cmdNameOK"), QString(), QStringLiteral("Переименовать"), QStyle::SP_DialogApplyButton);
    cmdNameOK->setEnabled(false);
    cmdNameOK->setFixedWidth(30);
    connect(cmdNameOK, &QPushButton::clicked, this, [this] { cmdNameOK_Click(); });
    nameRow->addWidget(txtKonturName, 1);
    nameRow->addWidget(cmdNameOK);
    dataCol->addLayout(nameRow);
    lblTipPod = new QLabel(data);
    lblTipPod->setObjectName(QStringLiteral("lblTipPod"));
    lblTipPod->setWordWrap(true);
    lblTipPod->installEventFilter(this);
    dataCol->addWidget(lblTipPod);
    lblTAV = new QLabel(QStringLiteral("Площадь: "), data);
    lblTAV->setObjectName(QStringLiteral("lblTAV"));
    lblTAV->setToolTip(QStringLiteral("Площадь выделенного контура"));
    lblTAV->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dataCol->addWidget(lblTAV);
    auto* checks = new QHBoxLayout();
    const QString chkCaption[2] = {QStringLiteral("Документы"), QStringLiteral("Экран")};
    const QString chkTip[2] = {QStringLiteral("Добавить выделенные контуры в документы"),
                               QStringLiteral("Отображать выделенные контуры на экране")};
    for (int i = 0; i < 2; ++i) {
        chkAdd[i] = new FlagBox(chkCaption[i], data);
        chkAdd[i]->setObjectName(QStringLiteral("chkAdd(%1)").arg(i));
        chkAdd[i]->setToolTip(chkTip[i]);
        chkAdd[i]->setTristate(true);
        connect(chkAdd[i], &QCheckBox::clicked, this, [this, i] {
            if (blnChkAddUpdate) return;
            if (chkAdd_Click) chkAdd_Click(i);
            else fgKontur_Click();  // no handler yet: the boxes go back to the selection's state
        });
        checks->addWidget(chkAdd[i]);
    }
    checks->addStretch();
    dataCol->addLayout(checks);
    auto* windows = new QHBoxLayout();
    // The editors behind these buttons open once their windows are in the build; the state the
    // selection allows is kept in the property "stateAllows". "Смежники" follows it already.
    const QList<std::array<QString, 3>> editors{
        {QStringLiteral("cmdKontur"), QStringLiteral("Контур"), QStringLiteral("Данные выбранного контура")},
        {QStringLiteral("cmdSosedi"), QStringLiteral("Смежники"), QStringLiteral("Смежные земельные участки")},
        {QStringLiteral("cmdProject"), QStringLiteral("Проект"), QStringLiteral("Данные проекта")},
        {QStringLiteral("cmdENK"), QStringLiteral("ЕНК"), QStringLiteral("Данные единого недвжимого комплекса")}};
    for (const auto& [name, caption, tip] : editors) {
        QPushButton* b = AddButton(name, caption, tip);
        b->setEnabled(false);
        b->setProperty("stateAllows", false);
        windows->addWidget(b);
    }
    dataCol->addLayout(windows);
    col->addWidget(data);
}

void TAV2Lists::BuildObr(QGroupBox* fraObr) {
    auto* row = new QHBoxLayout(fraObr);
    row->setContentsMargins(4, 4, 4, 4);
    auto* left = new QVBoxLayout();
    lblAll = new QLabel(QStringLiteral("Все точки"), fraObr);
    lblAll->setObjectName(QStringLiteral("lblAll"));
    fgAll = new Lists::PointList(fraObr);
    fgAll->setObjectName(QStringLiteral("fgAll"));
    fgAll->setToolTip(QStringLiteral("Выберите точки для контура"));
    left->addWidget(lblAll);
    left->addWidget(fgAll, 1);
    auto* middle = new QVBoxLayout();
    const auto mid = [&](QBoxLayout* box, const QString& name, const QString& caption, const QString& tip, int icon = -1) {
        QPushButton* b = AddButton(name, caption, tip, icon);
        b->setFixedWidth(34);
        box->addWidget(b);
        return b;
    };
    middle->addSpacing(20);
    connect(mid(middle, QStringLiteral("cmdRightOne"), QStringLiteral(">"), QString()), &QPushButton::clicked, this,
            [this] { Servis::RunCommand([this] { cmdRightOne_Click(); }); });
    connect(mid(middle, QStringLiteral("cmdRightAll"), QStringLiteral(">>"), QString()), &QPushButton::clicked, this,
            [this] { Servis::RunCommand([this] { cmdRightAll_Click(); }); });
    connect(mid(middle, QStringLiteral("cmdLeftOne"), QStringLiteral("<"), QString()), &QPushButton::clicked, this,
            [this] { Servis::RunCommand([this] { cmdLeftOne_Click(); }); });
    connect(mid(middle, QStringLiteral("cmdLeftAll"), QStringLiteral("<<"), QString()), &QPushButton::clicked, this,
            [this] { Servis::RunCommand([this] { cmdLeftAll_Click(); }); });
    connect(mid(middle, QStringLiteral("cmdSort(0)"), QStringLiteral("АЯ"), QStringLiteral("По алфавиту")),
            &QPushButton::clicked, this, [this] { cmdSort_Click(0); });
    connect(mid(middle, QStringLiteral("cmdSort(1)"), QStringLiteral("ЯА"), QStringLiteral("По алфавиту в обратном порядке")),
            &QPushButton::clicked, this, [this] { cmdSort_Click(1); });
    connect(mid(middle, QStringLiteral("cmdClear(0)"), QString(), QStringLiteral("Удалить выбранные точки"), QStyle::SP_DialogDiscardButton),
            &QPushButton::clicked, this, [this] { Servis::RunCommand([this] { cmdClear_Click(0); }); });
    connect(mid(middle, QStringLiteral("cmdClear(1)"), QString(), QStringLiteral("Удалить все точки"), QStyle::SP_TrashIcon),
            &QPushButton::clicked, this, [this] { Servis::RunCommand([this] { cmdClear_Click(1); }); });
    middle->addStretch();
    auto* right = new QVBoxLayout();
    lblSelected = new QLabel(QStringLiteral("Контур"), fraObr);
    lblSelected->setObjectName(QStringLiteral("lblSelected"));
    fgSelected = new Lists::PointList(fraObr);
    fgSelected->setObjectName(QStringLiteral("fgSelected"));
    fgSelected->setToolTip(QStringLiteral("Точки активного контура"));
    right->addWidget(lblSelected);
    right->addWidget(fgSelected, 1);
    auto* farRight = new QVBoxLayout();
    farRight->addSpacing(20);
    // Up and down react to mouse presses only, with any button; the keyboard cannot reach them.
    for (const auto& [name, icon] : {std::pair{"cmdUp", QStyle::SP_ArrowUp}, std::pair{"cmdDown", QStyle::SP_ArrowDown}}) {
        QPushButton* b = mid(farRight, QString::fromLatin1(name), QString(),
                             QString::fromLatin1(name) == QStringLiteral("cmdUp") ? QStringLiteral("Вверх по списку")
                                                                                   : QStringLiteral("Вниз по списку"),
                             icon);
        b->setFocusPolicy(Qt::NoFocus);
        b->installEventFilter(this);
    }
    connect(mid(farRight, QStringLiteral("cmdToMain(0)"), QStringLiteral("+"), QStringLiteral("Добавить контур в список")),
            &QPushButton::clicked, this, [this] { cmdToMain_Click(0); });
    connect(mid(farRight, QStringLiteral("cmdToMain(1)"), QStringLiteral("⇄"), QStringLiteral("Заменить контур в списке")),
            &QPushButton::clicked, this, [this] { cmdToMain_Click(1); });
    farRight->addStretch();
    row->addLayout(left, 1);
    row->addLayout(middle);
    row->addLayout(right, 1);
    row->addLayout(farRight);

    for (Lists::PointList* list : {fgAll, fgSelected}) {
        connect(list, &Lists::PointList::MouseUp, this, [this](int button, const QPoint&) {
            if (button == 2) lstPopupMenu();
        });
    }
    connect(fgAll, &Lists::PointList::DoubleClicked, this, [this] { Servis::RunCommand([this] { cmdRightOne_Click(); }); });
    connect(fgSelected, &Lists::PointList::DoubleClicked, this, [this] { Servis::RunCommand([this] { cmdLeftOne_Click(); }); });
    connect(fgAll, &Lists::PointList::DeleteUp, this, [this] { Servis::RunCommand([this] { cmdClear_Click(0); }); });

    mnuLstAll = new QMenu(QStringLiteral("Контур"), window_);
    mnuLstAll->setObjectName(QStringLiteral("mnuLstAll"));
    const auto item = [this](const char* name, const QString& caption, const std::function<void()>& run) {
        QAction* a = mnuLstAll->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [run] { Servis::RunCommand(run); });
        return a;
    };
    mnuLstAllFind_ = item("mnuLstAllFind", QStringLiteral("Найти Точку"), [this] { lstPickTochka(3); });
    mnuLstAllCopy_ = item("mnuLstAllCopy", QStringLiteral("Копировать"), [this] {
        if (mnuLstAllCopy_Click) mnuLstAllCopy_Click();
    });
    mnuLstAllPaste_ = item("mnuLstAllPaste", QStringLiteral("Вставить"), [this] {
        if (mnuLstAllPaste_Click) mnuLstAllPaste_Click();
    });
    mnuLstAll->addSeparator();
    mnuLstAllTst_ = item("mnuLstAllTst", QStringLiteral("Точка стояния"), [this] { lstPickTochka(1); });
    mnuLstAllNav_ = item("mnuLstAllNav", QStringLiteral("Точка наведения"), [this] { lstPickTochka(2); });
    mnuLstAllIsh_ = item("mnuLstAllIsh", QStringLiteral("Добавить в исходные пункты"), [this] { mnuLstAllIsh_Click(); });
}

bool TAV2Lists::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (watched == lblTipPod && release) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (lblTipPod_MouseUp) lblTipPod_MouseUp(Lists::ButtonNumber(me->button()), me->globalPosition().toPoint());
        return false;
    }
    if (watched == buttons_.value(QStringLiteral("cmdUp")) || watched == buttons_.value(QStringLiteral("cmdDown"))) {
        const bool up = watched == buttons_.value(QStringLiteral("cmdUp"));
        if (press) {
            if (up) cmdUp_MouseDown();
            else cmdDown_MouseDown();
        } else if (release) {
            if (up) cmdUp_MouseUp();
            else cmdDown_MouseUp();
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- Shared steps

void TAV2Lists::Redraw() {
    Step([] {
        if (const auto& ac = Servis::project().PolAc) ac->KalkMaxMin(false);
    });
    Main().Draw(true, false);
}

void TAV2Lists::HideProgress() {
    if (pole_ && pole_->ProgressBar1) pole_->ProgressBar1->setVisible(false);
}

void TAV2Lists::SyncPointLists() {
    auto& pr = Servis::project();
    if (!pr.PolAll) pr.PolAll = std::make_shared<tavPolygon>();
    if (!pr.PolAc) pr.PolAc = std::make_shared<tavPolygon>();
    if (fgAll->Model()->Polygon() != pr.PolAll) fgAll->Model()->Reset(pr.PolAll);
    if (fgSelected->Model()->Polygon() != pr.PolAc) fgSelected->Model()->Reset(pr.PolAc);
}

// ---- The contour list

void TAV2Lists::fgKontur_Update(bool Redraw, bool ReSort, bool ReTreeSort, bool ReFull, bool ReKalkMaxMin) {
    if (ReSort) Servis::PolygonsSort(ReKalkMaxMin);
    if (ReFull) {
        const QList<int> selected = fgKontur->SelectedRowList();
        const int r0 = selected.isEmpty() ? 0 : selected.first();
        const int n = static_cast<int>(Servis::project().collPolygons.Count());
        blnFgKonturUpdate = true;
        fgKontur->Model()->Refill();
        blnFgKonturUpdate = false;
        if (n > 0) {
            fgKontur_SetRow(r0 + 1 > n ? n - 1 : r0);
            fgKontur_Click();
        }
    } else {
        fgKontur_Click();
    }
    if (ReTreeSort) fgKontur_SetTree();
    if (Redraw) Main().Draw(true, true);
}

void TAV2Lists::ClearKonturData() {
    txtKonturName->clear();
    txtKonturName->setEnabled(false);
    cmdNameOK->setEnabled(false);
    lblTipPod->clear();
    lblTAV->setText(QStringLiteral("Площадь: "));
    blnChkAddUpdate = true;
    for (QCheckBox* box : chkAdd) box->setCheckState(Qt::Unchecked);
    blnChkAddUpdate = false;
    for (const char* name : {"cmdKontur", "cmdSosedi"})
        if (QPushButton* b = buttons_.value(QString::fromLatin1(name))) {
            b->setProperty("stateAllows", false);
            ApplyStateAllows(b);
            if (QLatin1String(name) == QLatin1String("cmdSosedi")) b->setEnabled(false);
        }
}

void TAV2Lists::ApplyStateAllows(QPushButton* button) {
    // Only a button whose window the main window has installed ("hasWindow") follows the
    // selection; without it (the lists alone) the button stays disabled.
    if (button && button->property("hasWindow").toBool()) button->setEnabled(button->property("stateAllows").toBool());
}

void TAV2Lists::fgKontur_AddItem(const std::shared_ptr<tavPolygon>& PolCache, bool blnIsChild) {
    fgKontur->Model()->AppendNew();
    if (!blnIsChild) return;
    PolCache->TreeLevel = 1;
    if (Servis::IsTP() || Servis::IsKKR()) {
        const int row = fgKontur->rowCount() - 1;
        fgKontur->Model()->SetOutline(true);
        fgKontur->Model()->SetLevel(row, PolCache->TreeLevel);
    }
}

void TAV2Lists::fgKontur_SetRow(int Row) { fgKontur->SetRow(Row); }

QPixmap TAV2Lists::fgKontur_Picture(const tavPolygon& PolCache) const {
    return Lists::KindPicture(Servis::KonturPictureKey(PolCache));
}

void TAV2Lists::fgKontur_Click() {
    if (blnFgKonturUpdate) return;
    blnFgKonturClick = true;
    Servis::RunCommand([this] {
        const auto selected = fgKontur->SelectedContours();
        const qsizetype n = selected.size();
        if (n < 1) {
            // Nothing selected: no parcel for the neighbours editor, no contour for "Контур".
            buttons_.value(QStringLiteral("cmdSosedi"))->setProperty("stateAllows", false);
            buttons_.value(QStringLiteral("cmdSosedi"))->setEnabled(false);
            buttons_.value(QStringLiteral("cmdKontur"))->setProperty("stateAllows", false);
            ApplyStateAllows(buttons_.value(QStringLiteral("cmdKontur")));
            return;
        }
        for (const auto& c : selected)
            if (!c) Servis::Raise(Err::ObjectNotSet);
        const Servis::KonturFrameState s = Servis::KonturFrameOf(selected);
        txtKonturName->setEnabled(n == 1);
        cmdNameOK->setEnabled(n == 1);
        buttons_.value(QStringLiteral("cmdSosedi"))->setProperty("stateAllows", s.sosedi);
        buttons_.value(QStringLiteral("cmdSosedi"))->setEnabled(s.sosedi);
        txtKonturName->setText(s.name);
        blnChkAddUpdate = true;
        const Qt::CheckState states[3] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
        chkAdd[0]->setCheckState(states[s.chkDoc]);
        chkAdd[1]->setCheckState(states[s.chkVisible]);
        blnChkAddUpdate = false;
        buttons_.value(QStringLiteral("cmdKontur"))->setProperty("stateAllows", s.editor);
        ApplyStateAllows(buttons_.value(QStringLiteral("cmdKontur")));
        Main().Caption_Update();
        lblTipPod->setText(s.label);
    });
    blnChkAddUpdate = false;
    blnFgKonturClick = false;
}

void TAV2Lists::fgKontur_SetTree() {
    const int n = fgKontur->rowCount();
    if (Servis::IsTP() || Servis::IsKKR()) {
        for (int r = 0; r < n; ++r) fgKontur_SetTreeLevel(r);
        fgKontur->Model()->SetOutline(true);
    } else {
        for (int r = 0; r < n; ++r) fgKontur->Model()->SetLevel(r, 0);
        fgKontur->Model()->SetOutline(false);
    }
}

void TAV2Lists::fgKontur_SetTreeLevel(int Row) {
    if (!Servis::IsTP() && !Servis::IsKKR()) return;
    const qint32 above = Row > 0 ? fgKontur->Model()->Level(Row - 1) : -1;
    const qint32 level = Servis::KonturTreeLevel(Row, above);
    if (level >= 0) fgKontur->Model()->SetLevel(Row, level);
}

int TAV2Lists::fgKontur_Level(int Row) const { return fgKontur->Model()->Level(Row); }

OrderedCollection<std::shared_ptr<tavPolygon>> TAV2Lists::getSelectedPolygons() const {
    OrderedCollection<std::shared_ptr<tavPolygon>> out;
    for (const auto& c : fgKontur->SelectedContours())
        if (c) out.Add(c);
    return out;
}

// ---- Contour list commands

bool TAV2Lists::fgKontur_Rename(QString& Text, int Row) {
    auto& coll = Servis::project().collPolygons;
    const int r = Row >= 0 ? Row : fgKontur->SelectedRowList().value(0, -1);
    const qsizetype at = r + 1;
    switch (Servis::CheckKonturRename(coll, at, Text)) {
    case Servis::RenameCheck::SameName:
        return false;
    case Servis::RenameCheck::Empty:
        platform::MsgBox(QStringLiteral("Напишите имя контура!"), platform::vbCritical,
                         QStringLiteral("Имя контура не может быть пустым значением"));
        return false;
    case Servis::RenameCheck::InUse:
        platform::MsgBox(QStringLiteral("Напишите уникальное имя контура!"), platform::vbCritical,
                         QStringLiteral("Данное имя уже существует"));
        return false;
    case Servis::RenameCheck::NotMultiContour:
        platform::MsgBox(QStringLiteral("Сначала задайте соответствующий тип контура!"), platform::vbExclamation,
                         QStringLiteral("Выбранный участок не является многоконтурным"));
        return false;
    case Servis::RenameCheck::Ok:
        break;
    }
    Main().AddUndo(5, 14);
    const auto c = coll.Item(at);
    c->Name = Text;
    coll.AddBefore(c, at, Text);
    coll.Remove(at + 1);
    fgKontur->Model()->RowChanged(r);
    Servis::BuildOKSColl(false, true, false, false);
    fgKontur_Click();
    Main().SetModified(true);
    return true;
}

void TAV2Lists::cmdNameOK_Click() {
    Servis::RunCommand([this] {
        if (fgKontur->SelectedRows() == 0) {
            platform::MsgBox(QStringLiteral("Выберите контур"), platform::vbCritical);
            return;
        }
        QString text = txtKonturName->text();
        if (!fgKontur_Rename(text)) {
            txtKonturName->setFocus();
            txtKonturName->selectAll();
        }
    });
}

void TAV2Lists::cmdUpPol_Click() {
    const QList<int> rows = fgKontur->SelectedRowList();
    if (!rows.isEmpty() && rows.first() == 0) return;
    Main().AddUndo(5, 8);
    blnFgKonturUpdate = true;
    for (int r : rows) {
        Step([&] { fgKontur->Model()->MoveRow(r, r - 1); });
        Step([&] { fgKontur_SetTreeLevel(r - 1); });
    }
    blnFgKonturUpdate = false;
    Step([] { Servis::BuildOKSColl(false, true, false, false); });
    fgKontur_Click();
    Step([] { Servis::PolygonsSortLite(); });
    Main().SetModified(true);
}

void TAV2Lists::cmdDownPol_Click() {
    const QList<int> rows = fgKontur->SelectedRowList();
    if (!rows.isEmpty() && rows.last() == fgKontur->rowCount() - 1) return;
    Main().AddUndo(5, 8);
    blnFgKonturUpdate = true;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const int r = *it;
        Step([&] { fgKontur->Model()->MoveRow(r, r + 1); });
    }
    blnFgKonturUpdate = false;
    Step([] { Servis::BuildOKSColl(false, true, false, false); });
    fgKontur_Click();
    Step([] { Servis::PolygonsSortLite(); });
    Main().SetModified(true);
}

void TAV2Lists::cmdLeftPol_Click() {
    Main().AddUndo(5, 35);
    blnFgKonturUpdate = true;
    for (int r : fgKontur->SelectedRowList()) {
        Step([&] {
            const int level = fgKontur->Model()->Level(r);
            if (level <= 0) return;
            fgKontur->Model()->SetLevel(r, level - 1);
            if (const auto c = fgKontur->Model()->Contour(r)) c->TreeLevel = static_cast<quint8>(level - 1);
        });
    }
    blnFgKonturUpdate = false;
    Step([] { Servis::BuildOKSColl(false, true, false, false); });
    Main().SetModified(true);
}

void TAV2Lists::cmdRightPol_Click() {
    Main().AddUndo(5, 35);
    blnFgKonturUpdate = true;
    auto* m = fgKontur->Model();
    for (int r : fgKontur->SelectedRowList()) {
        if (r <= 0) continue;
        Step([&] {
            const auto c = m->Contour(r);
            if (!c) return;
            const int level = m->Level(r);
            if (level == 0) {
                m->SetLevel(r, 1);
                c->TreeLevel = 1;
            } else if (level == 1 && r >= 2 && c->IsSub() && m->Level(r - 1) >= 1 && m->Contour(r - 1) &&
                       m->Contour(r - 1)->IsSub()) {
                m->SetLevel(r, 2);
                c->TreeLevel = 2;
            }
        });
    }
    blnFgKonturUpdate = false;
    Step([] { Servis::BuildOKSColl(false, true, false, false); });
    Main().SetModified(true);
}

void TAV2Lists::cmdSort_Click(int Index) {
    Servis::RunCommand([&] {
        const auto hide = qScopeGuard([this] { HideProgress(); });
        auto& pr = Servis::project();
        SyncPointLists();
        if (Index < 2) Main().AddUndo(1, 2);
        else Main().AddUndo(5, 9);
        Main().ProgressStart();
        QStringList names;
        if (Index < 2) {
            for (const auto& p : *pr.PolAll->objTochki) names << p->Name();
        } else {
            for (const auto& c : pr.collPolygons) names << c->Name;
        }
        const qsizetype n = names.size();
        QProgressBar* bar = pole_ ? pole_->ProgressBar1 : nullptr;
        const QList<qsizetype> order = Servis::NameSortOrder(names, [&](qsizetype placed) {
            if (bar) bar->setValue(static_cast<int>(placed * 100 / n));
        });
        if (Index < 2) {
            const TochkaList& points = *pr.PolAll->objTochki;
            auto sorted = std::make_shared<TochkaList>();
            for (qsizetype i : order) sorted->Add(points.Item(i + 1));
            if (Index == 0) {
                pr.PolAll->objTochki = sorted;
            } else {
                auto reversed = std::make_shared<tavPolygon>();
                for (qsizetype i = sorted->Count(); i >= 1; --i) reversed->AddObjTochka(sorted->Item(i));
                pr.PolAll = reversed;
            }
            fgAllZap();
        } else {
            PolygonList sorted;
            for (qsizetype i : order) sorted.Add(pr.collPolygons.Item(i + 1), pr.collPolygons.Key(i + 1));
            pr.collPolygons = std::move(sorted);
            fgKontur_Update(true, true, true, true, false);
        }
        Main().SetModified(true);
    });
}

void TAV2Lists::cmdKonturFind_Click() {
    Servis::RunCommand([this] {
        const auto& coll = Servis::project().collPolygons;
        if (coll.Count() < 2) return;
        QStringList lines;
        for (const auto& c : coll) {
            // A name holding a tab or a line break would split its row of the pick list.
            QString name = c->Name;
            name.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
            lines << name + QStringLiteral("\tq");
        }
        frmListFind f(window_);
        f.strToFG = lines.join(u'\r');
        f.Show();
        if (f.lngFind <= 0) return;
        fgKontur_SetRow(f.collFind.Item(1) - 1);
        for (qsizetype i = 2; i <= f.collFind.Count(); ++i) fgKontur->AddSelected(f.collFind.Item(i) - 1);
    });
}

void TAV2Lists::cmdToObr_Click() {
    Servis::RunCommand([this] {
        const QList<int> rows = fgKontur->SelectedRowList();
        if (rows.isEmpty()) {
            platform::MsgBox(QStringLiteral("Выберите контур"), platform::vbCritical);
            return;
        }
        Main().AddUndo(1, 10);
        for (int r : rows) AddToPolAll(*Servis::project().collPolygons.Item(r + 1));
        Main().SetModified(true);
    });
}

void TAV2Lists::AddToPolAll(const tavPolygon& PolCache) {
    SyncPointLists();
    QList<std::shared_ptr<tavTochka>> clones;
    clones.reserve(PolCache.objTochki->Count());
    for (const auto& p : *PolCache.objTochki) {
        QString name;
        clones << p->Clone(&name, false);
    }
    fgAll->Model()->AppendAll(clones);
}

void TAV2Lists::TakeIntoPolAll(const tavPolygon& points) {
    SyncPointLists();
    fgAll->Model()->TakeAll(points);
}

void TAV2Lists::cmdDelete_Click() {
    Servis::RunCommand([this] {
        const QList<int> rows = fgKontur->SelectedRowList();
        if (rows.isEmpty()) {
            platform::MsgBox(QStringLiteral("Выберите контур"), platform::vbCritical);
            return;
        }
        if (platform::MsgBox(QStringLiteral("Удалить выбранные контуры?"), platform::vbYesNo + platform::vbQuestion) !=
            platform::vbYes)
            return;
        Main().AddUndo(5, 11);
        auto& coll = Servis::project().collPolygons;
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) coll.Remove(*it + 1);
        fgKontur_Update(true, true, true, true, false);
        Main().SetModified(true);
    });
}

// ---- Point lists

void TAV2Lists::lstZap(Lists::PointList* lst, const std::shared_ptr<tavPolygon>& PolCache) {
    lst->Model()->Reset(PolCache);
    if (PolCache) Main().SetModified(true);
}

void TAV2Lists::fgAllZap() { lstZap(fgAll, Servis::project().PolAll); }
void TAV2Lists::fgSelectedZap() { lstZap(fgSelected, Servis::project().PolAc); }

std::pair<Lists::PointList*, std::shared_ptr<tavPolygon>> TAV2Lists::lstActive() const {
    const QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == fgAll || fgAll->isAncestorOf(focus))) return {fgAll, Servis::project().PolAll};
    return {fgSelected, Servis::project().PolAc};
}

void TAV2Lists::lstPrepareMenu() {
    const auto [list, pol] = lstActive();
    const bool any = list->SelectedCount() > 0;
    mnuLstAllTst_->setEnabled(any);
    mnuLstAllNav_->setEnabled(any);
    mnuLstAllFind_->setEnabled(any);
    // A command whose hook the main window has not installed (the lists alone) stays disabled.
    mnuLstAllIsh_->setEnabled(any && static_cast<bool>(AddTochkaAsIshPunkt));
    mnuLstAllCopy_->setEnabled(any && static_cast<bool>(mnuLstAllCopy_Click));
    const QString clip = QGuiApplication::clipboard()->text();
    const QString kind = QStringLiteral("TAV_CB_TOCHKA");
    mnuLstAllPaste_->setEnabled(clip.left(kind.size()).compare(kind, Qt::CaseInsensitive) == 0 &&
                                static_cast<bool>(mnuLstAllPaste_Click));
}

void TAV2Lists::lstPopupMenu() {
    Servis::RunCommand([this] {
        lstPrepareMenu();
        controls::ShowPopupMenu(*mnuLstAll, QCursor::pos());
    });
}

void TAV2Lists::lstPickTochka(int action) {
    const auto [list, pol] = lstActive();
    const QList<int> rows = list->SelectedRowList();
    if (rows.size() != 1) {
        platform::MsgBox(QStringLiteral("Выберите одну точку в списке"), platform::vbExclamation);
        return;
    }
    const auto point = pol->objTochki->Item(rows.first() + 1);
    if (action == 1) {
        TochkaTst = point;
        Main().SetStatus(QStringLiteral("Точка стояния ") + point->Name());
    } else if (action == 2) {
        TochkaNav = point;
        Main().SetStatus(QStringLiteral("Точка наведения ") + point->Name());
    } else if (action == 3) {
        const double X = point->X, Y = point->Y;
        Main().SetPositionCentr(X, Y);
        Main().SetStatus(QStringLiteral("Точка: ") + point->Name() + QStringLiteral("; X:") + Servis::NumText(X) +
                         QStringLiteral("; Y:") + Servis::NumText(Y));
        // The circle shrinks onto the found point on a timer: the window stays responsive.
        findStep_ = 0;
        findTimer_->start();
    }
}

void TAV2Lists::FindStep() {
    if (++findStep_ > kFindSteps) {
        findTimer_->stop();
        findStep_ = 0;
    }
    if (pole_) pole_->update();
}

bool TAV2Lists::FindAnimationRunning() const { return findTimer_->isActive(); }

void TAV2Lists::mnuLstAllIsh_Click() {
    const auto [list, pol] = lstActive();
    if (list->SelectedCount() == 0) {
        platform::MsgBox(QStringLiteral("Выберите точки в списке"), platform::vbExclamation);
        return;
    }
    if (!AddTochkaAsIshPunkt) return;
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->IsSelected(r)) AddTochkaAsIshPunkt(*pol->objTochki->Item(r + 1));
}

void TAV2Lists::ShowGPS() {
    std::shared_ptr<tavTochka> p;
    Step([&] { p = GPS ? GPS->TochkaOrNMEA() : nullptr; });
    if (!p) return;
    Step([] { QCoreApplication::processEvents(); });
    Step([&] { Main().SetPositionCentr(p->X, p->Y); });
    Step([] { QCoreApplication::processEvents(); });
    Step([&] {
        Main().SetStatus(QStringLiteral("Положение GPS: ") + QStringLiteral(" X=") + Servis::NumText(p->X2(0)) +
                         QStringLiteral("; Y=") + Servis::NumText(p->Y2(0)));
    });
    Step([&] {
        if (!pole_) return;
        QPainter painter(&pole_->PictureForDrawing());
        painter.setPen(Qt::black);
        painter.setBrush(QColor(255, 255, 0));
        const double r = 2 * pole_->PixelsPerMMY();
        painter.drawEllipse(QPointF(pole_->width() / 2.0, pole_->height() / 2.0), r, r);
        painter.end();
        pole_->update();
    });
}

// ---- Moving and reordering points

void TAV2Lists::MoveSelectedPoints(Lists::PointList* from, Lists::PointList* to) {
    SyncPointLists();
    if (from->rowCount() == 0) return;
    Main().AddUndo(2, 1);
    // One selected row leaves per pass: the lowest, so the points arrive in row order.
    for (QList<int> rows = from->SelectedRowList(); !rows.isEmpty(); rows = from->SelectedRowList()) {
        std::shared_ptr<tavTochka> p;
        Step([&] { p = from->Model()->TakeRow(rows.first()); });
        if (!p) break;
        Step([&] { to->Model()->Append(p); });
    }
    Redraw();
    Main().SetModified(true);
}

void TAV2Lists::MoveAllPoints(Lists::PointList* from, Lists::PointList* to, std::shared_ptr<tavPolygon>& emptied) {
    SyncPointLists();
    Main().AddUndo(2, 1);
    Step([&] {
        for (const auto& p : emptied->objTochki->values()) to->Model()->Append(p);
    });
    // The contour itself goes: a kind or name given to it goes with it.
    emptied = std::make_shared<tavPolygon>();
    from->Model()->Reset(emptied);
    Redraw();
    Main().SetModified(true);
}

void TAV2Lists::cmdRightOne_Click() { MoveSelectedPoints(fgAll, fgSelected); }
void TAV2Lists::cmdRightAll_Click() { MoveAllPoints(fgAll, fgSelected, Servis::project().PolAll); }
void TAV2Lists::cmdLeftOne_Click() { MoveSelectedPoints(fgSelected, fgAll); }
void TAV2Lists::cmdLeftAll_Click() { MoveAllPoints(fgSelected, fgAll, Servis::project().PolAc); }

void TAV2Lists::cmdClear_Click(int Index) {
    SyncPointLists();
    if (Index == 0 && fgAll->SelectedCount() == 0) return;
    const QString question = Index == 0 ? QStringLiteral("Удалить выбранные точки") : QStringLiteral("Удалить все точки");
    if (platform::MsgBox(question, platform::vbYesNo + platform::vbQuestion) != platform::vbYes) return;
    Main().AddUndo(1, 3);
    if (fgAll->rowCount() == 0) return;
    auto& pr = Servis::project();
    if (Index == 1) {
        pr.PolAll = std::make_shared<tavPolygon>();
        fgAll->Model()->Reset(pr.PolAll);
    } else {
        for (QList<int> rows = fgAll->SelectedRowList(); !rows.isEmpty(); rows = fgAll->SelectedRowList())
            if (!fgAll->Model()->TakeRow(rows.first())) break;
    }
    Main().SetModified(true);
}

void TAV2Lists::cmdUp_MouseDown() {
    Servis::RunCommand([this] {
        bytTimer1 = 1;
        Main().AddUndo(3, 4);
        Timer1_Timer();
        Timer1->start();
    });
}

void TAV2Lists::cmdUp_MouseUp() { Timer1->stop(); }

void TAV2Lists::cmdDown_MouseDown() {
    Servis::RunCommand([this] {
        bytTimer1 = 2;
        Main().AddUndo(3, 4);
        Timer1_Timer();
        Timer1->start();
    });
}

void TAV2Lists::cmdDown_MouseUp() { Timer1->stop(); }

void TAV2Lists::Timer1_Timer() {
    if (bytTimer1 == 1) {
        TochkiUp();
    } else if (bytTimer1 == 2) {
        TochkiDown();
    } else if (bytTimer1 >= 3 && bytTimer1 <= 13) {
        Timer1->stop();
        if (DeferredCoordEdit) DeferredCoordEdit(static_cast<quint8>(bytTimer1 - 3));
    }
}

void TAV2Lists::TochkiUp() {
    SyncPointLists();
    const QList<int> rows = fgSelected->SelectedRowList();
    if (!rows.isEmpty() && rows.first() == 0) return;
    for (int r : rows) Step([&] { fgSelected->Model()->MoveRow(r, r - 1); });
    Redraw();
    Main().SetModified(true);
}

void TAV2Lists::TochkiDown() {
    SyncPointLists();
    const QList<int> rows = fgSelected->SelectedRowList();
    if (!rows.isEmpty() && rows.last() == fgSelected->rowCount() - 1) return;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const int r = *it;
        Step([&] { fgSelected->Model()->MoveRow(r, r + 1); });
    }
    Redraw();
    Main().SetModified(true);
}

void TAV2Lists::cmdToMain_Click(int Index) {
    Servis::RunCommand([&] {
        SyncPointLists();
        auto& pr = Servis::project();
        auto& coll = pr.collPolygons;
        const qsizetype A = pr.PolAc->objTochki->Count();
        const qsizetype M = coll.Count();
        if (A == 0) return;
        if (Index == 1 && (fgKontur->rowCount() == 0 || M == 0)) Index = 0;
        if (Index == 1) {
            const QList<int> rows = fgKontur->SelectedRowList();
            if (rows.size() > 1) {
                platform::MsgBox(QStringLiteral("Выберите один полигон для замены"), platform::vbCritical,
                                 QStringLiteral("Только один полигон может быть заменен"));
                return;
            }
            const auto T = fgKontur->Model()->Contour(rows.value(0, -1));
            if (!T) Servis::Raise(Err::ObjectNotSet);
            if (T->IsTav() && A < 3) {
                platform::MsgBox(QStringLiteral("Выбранный полигон может быть только площадным"), platform::vbCritical);
                return;
            }
            if (!T->IsTochki(true, true) && A < 2) {
                platform::MsgBox(QStringLiteral("Выбранный полигон не может быть точечным"), platform::vbCritical);
                return;
            }
            const QString Q = QStringLiteral("Заменить полигон '") + T->Name + QStringLiteral("' активным полигоном?");
            const quint8 zone = pr.bytCoordZoneProject;
            int Z = 0;
            if (zone != 0) {
                frmReplaceCoordZone f(window_);
                f.strTitle = Q;
                f.blnDelta = A != T->objTochki->Count();
                Z = f.Show();
                if (Z < 0) return;
            } else if (platform::MsgBox(Q, platform::vbYesNo + platform::vbQuestion) != platform::vbYes) {
                return;
            }
            Main().AddUndo(4, 7);
            if (Z == 0) T->objTochki = pr.PolAc->objTochki;
            else Servis::CopyPointsToZone(*pr.PolAc, *T, static_cast<quint8>(Z), zone);
            T->KalkMaxMin(true);
        } else {
            Main().AddUndo(4, 6);
            const auto c = pr.PolAc;
            Servis::SetHandOverKind(*c, static_cast<qint32>(Servis::CountUchToDoc()));
            qint32 counter = 1;
            Servis::PrepareNewPolygon(*c, QString(), counter, QString(), &coll);
            c->KalkMaxMin(true);
            coll.Add(c, c->Name);
            fgKontur_AddItem(c, Servis::IsTP());
            fgKontur_SetRow(static_cast<int>(M));
        }
        pr.PolAc = std::make_shared<tavPolygon>();
        fgSelected->Model()->Reset(pr.PolAc);
        fgKontur_Update(true, true, true, false, true);
        txtKonturName->setEnabled(true);
        cmdNameOK->setEnabled(true);
        Main().SetModified(true);
    });
}

#include "moc_tav2_lists.cpp"
