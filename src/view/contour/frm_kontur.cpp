// The contour editor's frame: opening, the field registry, enabling and unlocking, help,
// captions, OK and Cancel (see frm_kontur.h).

#include "controls/help.h"
#include "view/contour/frm_kontur.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "common/error.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "common/validators.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "model/records/address.h"
#include "model/records/document.h"
#include "model/land_use/land_use.h"
#include "model/model_support.h"
#include "model/buildings/old_number.h"
#include "model/polygon/polygons_sort.h"
#include "model/records/record_lists.h"
#include "platform/ui.h"
#include "view/contour/frm_kontur_object.h"
#include "view/contour/frm_kontur_zone.h"
#include "view/contour/frm_kontur_parcel.h"

using namespace KonturEditor;

namespace {

const QString kUnavailableTip = QStringLiteral("Недоступно в этой версии");

// The controls a multiple selection locks, in the order of the opening step.
const char* const kSelectionLocks[] = {
    "txtObozn2", "chkObozn2",
    // tab 0
    "cmdAddress(0)", "cboKvartal", "tavFGprev", "tavFGproviding", "cmdDocCategory(1)", "cmdOldNumbersOKSmp",
    "txtNote(1)", "txtAreaUchDoc", "txtAreaInGKN", "cboZemli", "cmdDocCategory(0)", "cmdLandUse",
    "chkSpecifyParcelApproximal(0)", "chkKKR_NO(0)", "chkNotIzmer", "chkIsUtilization",
    // tab 1
    "chkIsTerritorialZone", "cboZOP", "txtConditionalNumber", "txtAccountNumberSchemaParcels",
    "txtNameZoneSchemaParcels", "txtRegisterNumberZone", "cmdTerritorialZone",
    // tab 2
    "cboEncumbranceTypeCh", "txtAreaUchDocCh", "txtAccountNumberCh", "txtHarakteristika", "chkChUtochn",
    "cmdDocEncumbrance", "tavFGchVnutr", "cboVnutrFalse", "cboKvartalProtokol", "cmdRosreestr(2)", "txtAreaProtokol",
    // tab 6
    "tavFGsobstvenniki", "tavFGprevPM", "tavFGprovidingPM", "txtAreaPM",
    // tab 8
    "cboGeopoint_Opred", "cboFormula", "txtSKPkontur",
    // tab 9
    "chkIsForestName"};

// The buttons whose dialogs are not in this build (the sub-dialogs' buttons follow their opener
// slots: InstallSubDialogs).
// The fields a click enables whatever the number of contours.
const char* const kClickFields[] = {"txtSKPkontur", "txtAreaUchDoc", "txtAreaInGKN", "txtR", "txtAreaUchDocCh",
                                    "txtAreaProtokol", "txtAreaPM", "txtAccountNumberCh", "txtConditionalNumber"};

QString Flattened(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
    return t;
}

}  // namespace

frmKontur::frmKontur(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmKontur"));
    setWindowTitle(QStringLiteral("Данные контуров"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    BuildWindow();
    for (const char* name : {"txtAreaProtokol", "lblAreaUchDocProtokol1", "lblAreaUchDocProtokol2", "cboKvartalProtokol",
                             "lblKvartalProtokol", "cmdRosreestr(2)"})
        if (QWidget* w = Control(QString::fromLatin1(name))) w->setVisible(false);

    connect(chkObozn2, &QCheckBox::clicked, this, [this] { chkObozn2_Click(); });
    connect(Ctl<QCheckBox>(QStringLiteral("chkIsUtilization")), &QCheckBox::clicked, this, [this] { chkIsUtilization_Click(); });
    connect(Ctl<QCheckBox>(QStringLiteral("chkIsForestName")), &QCheckBox::clicked, this, [this] { chkIsForestName_Click(); });
    connect(Ctl<QCheckBox>(QStringLiteral("chkIsTerritorialZone")), &QCheckBox::clicked, this,
            [this] { chkIsTerritorialZone_Click(); });
    connect(Ctl<QComboBox>(QStringLiteral("cboKodUch")), &QComboBox::currentIndexChanged, this, [this] { cboKodUch_Click(); });
    for (int i = 0; i < 3; ++i)
        connect(Ctl<QPushButton>(QStringLiteral("cmdAddress(%1)").arg(i)), &QPushButton::clicked, this,
                [this, i] { cmdAddress_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(Ctl<QPushButton>(QStringLiteral("cmdDocCategory(%1)").arg(i)), &QPushButton::clicked, this,
                [this, i] { cmdDocCategory_Click(i); });
    connect(Ctl<QPushButton>(QStringLiteral("cmdDocEncumbrance")), &QPushButton::clicked, this, [this] { cmdDocEncumbrance_Click(); });
    connect(Ctl<QLineEdit>(QStringLiteral("txtAccountNumber")), &QLineEdit::textChanged, this, [this] { txtAccountNumber_Change(); });
    connect(Ctl<QLineEdit>(QStringLiteral("txtAccountNumberBound")), &QLineEdit::textChanged, this,
            [this] { txtAccountNumberBound_Change(); });
    connect(Ctl<QLineEdit>(QStringLiteral("txtType_ProtectiveForest")), &QLineEdit::textChanged, this,
            [this] { txtType_ProtectiveForest_Change(); });
    for (const char* name : kClickFields) {
        QWidget* w = Control(QString::fromLatin1(name));
        if (auto* t = qobject_cast<tavText*>(w))
            connect(t, &tavText::MouseUp, this, [this, t] { TypedField_MouseUp(t); });
    }
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(ssUchData, &QTabWidget::currentChanged, this, [this] { SetHelpContext(); });
    Servis::RegisterForm(this);
    InstallParcelPages(*this);
    InstallZonePages(*this, ApplyAssignationCode);
    InstallObjectPages(*this);
    InstallSubDialogs();
}

frmKontur::~frmKontur() = default;

// ---- Page steps

void frmKontur::RegisterPage(PageStep step, PageHandlers handlers) {
    steps_[static_cast<size_t>(step)].append(std::move(handlers));
}

bool frmKontur::StepApplies(PageStep step, PageState s) {
    switch (step) {
        case PageStep::Parcel: return s == PageParcel;
        case PageStep::Method: return HasMethodFrame(s);
        case PageStep::PartEncumbrance: return s == PageParcel || s == PageParcelPart;
        case PageStep::SurveyParcel: return s == PageSurveyParcel;
        case PageStep::PartData: return s == PageParcelPart;
        case PageStep::Object: return s == PageBuilding || s == PageComplex;
        case PageStep::Images: return true;
        case PageStep::Parents: return s == PageParcelPart || s == PageInnerContour || s == PageSourcePart;
        case PageStep::PartsMarks: return s == PageObjectPart || s == PageMarks;
        case PageStep::ZoneBoundary: return s == PageZone;
        case PageStep::Count: break;
    }
    return false;
}

void frmKontur::RunFills(PageStep step) {
    if (!StepApplies(step, pageState_)) return;
    for (const auto& h : steps_[static_cast<size_t>(step)])
        if (h.fill) h.fill();
}

void frmKontur::RunWrites(tavPolygon& contour) {
    static constexpr PageStep order[] = {PageStep::SurveyParcel, PageStep::Parcel,  PageStep::Method,
                                         PageStep::PartEncumbrance, PageStep::PartData, PageStep::Object,
                                         PageStep::Images,       PageStep::Parents, PageStep::PartsMarks,
                                         PageStep::ZoneBoundary};
    for (PageStep step : order) {
        if (!StepApplies(step, pageState_)) continue;
        if (step == PageStep::ZoneBoundary && (polygonsKontur.Count() != 1 || Servis::IsOpisanieTerrZoneOrNP())) continue;
        for (const auto& h : steps_[static_cast<size_t>(step)])
            if (h.write) h.write(contour);
    }
}

void frmKontur::TouchContour(const std::shared_ptr<tavPolygon>& contour) {
    if (contour) touched_.Add(contour);
}

// ---- Field registry

void frmKontur::RegisterControl(QWidget* control, QWidget* container) {
    if (!control || fields_.contains(control)) return;
    order_.append(control);
    fields_.insert(control, Field{container, {}});
    if (!control->objectName().isEmpty()) byName_.insert(control->objectName(), control);
    TrackChanges(control);
}

QWidget* frmKontur::Control(const QString& name) const { return byName_.value(name); }

QWidget* frmKontur::ContainerOf(QWidget* control) const { return fields_.value(control).container; }

void frmKontur::MarkFilled(QWidget* control, bool filled) {
    auto it = fields_.find(control);
    if (it != fields_.end()) it->marks.filled = filled;
}

void frmKontur::MarkChanged(QWidget* control) {
    auto it = fields_.find(control);
    if (it != fields_.end() && !loading_) it->marks.changed = true;
}

FieldMarks frmKontur::Marks(QWidget* control) const { return fields_.value(control).marks; }

bool frmKontur::Writes(QWidget* control) const {
    if (!control || !fields_.contains(control)) return false;
    if (auto* box = qobject_cast<const QCheckBox*>(control); box && box->checkState() == Qt::PartiallyChecked) return false;
    return FieldWrites(IsControlEnabled(control), fields_.value(control).marks, polygonsKontur.Count());
}

void frmKontur::TrackChanges(QWidget* control) {
    const auto changed = [this, control] { MarkChanged(control); };
    if (auto* t = qobject_cast<tavText*>(control)) {
        connect(t->txt, &QLineEdit::textEdited, this, changed);
    } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
        connect(e, &QLineEdit::textEdited, this, changed);
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        connect(c, &QComboBox::activated, this, changed);
        if (c->isEditable() && c->lineEdit()) connect(c->lineEdit(), &QLineEdit::textEdited, this, changed);
    } else if (auto* b = qobject_cast<QCheckBox*>(control)) {
        connect(b, &QCheckBox::clicked, this, changed);
    } else if (auto* r = qobject_cast<QRadioButton*>(control)) {
        connect(r, &QRadioButton::clicked, this, changed);
    } else if (auto* g = qobject_cast<GridControl*>(control)) {
        connect(g, &GridControl::BeforeChange, this, changed);
    }
}

void frmKontur::SetUnavailable(QWidget* control) {
    if (!control) return;
    unavailable_.insert(control);
    control->setEnabled(false);
    control->setToolTip(kUnavailableTip);
}

QString frmKontur::GridData(tavGrid* grid) { return grid->Clip3(); }

bool frmKontur::IsControlEnabled(const QWidget* control) {
    if (!control) return false;
    if (auto* t = qobject_cast<const tavText*>(control)) return !t->txt->testAttribute(Qt::WA_ForceDisabled);
    return !control->testAttribute(Qt::WA_ForceDisabled);
}

// ---- Enabling and unlocking

QColor frmKontur::EnabledBackColor() const { return txtUnvisible->palette().color(QPalette::Base); }
QColor frmKontur::DisabledBackColor() const { return palette().color(QPalette::Window); }

void frmKontur::SetControlEnabled(QWidget* control, bool enabled) {
    if (!control) return;
    static const QStringList keep{QStringLiteral("lbl"), QStringLiteral("fra"), QStringLiteral("Lab"),
                                  QStringLiteral("cmd"), QStringLiteral("opt"), QStringLiteral("chk")};
    if (enabled && unavailable_.contains(control)) return;
    if (!keep.contains(control->objectName().left(3))) {
        const QColor colour = enabled ? EnabledBackColor() : DisabledBackColor();
        if (auto* t = qobject_cast<tavText*>(control)) {
            t->setBackColor(colour);
        } else {
            QPalette p = control->palette();
            p.setColor(QPalette::Base, colour);
            control->setPalette(p);
        }
    }
    if (auto* t = qobject_cast<tavText*>(control)) t->setEnabled(enabled);
    else control->setEnabled(enabled);
    if (enabled && !loading_) {
        auto it = fields_.find(control);
        if (it != fields_.end()) it->marks.unlocked = true;
    }
}

bool frmKontur::CanEnableControl(QWidget* control) const {
    if (!control || unavailable_.contains(control)) return false;
    const QString name = control->objectName();
    if (!KodUchEditable && name == QStringLiteral("cboKodUch")) return false;
    if (!EZListsEditable && (name == QStringLiteral("tavFGezDel") || name == QStringLiteral("tavFGezIns"))) return false;
    return true;
}

void frmKontur::EnableControlAtPoint(double x, double y, QWidget* container) {
    if (polygonsKontur.Count() < 2 || !container) return;
    try {
        for (QWidget* w : order_) {
            if (fields_.value(w).container != container || IsControlEnabled(w)) continue;
            if (!w->isVisibleTo(container) && container->isVisible()) continue;
            const QPoint topLeft = w->mapTo(container, QPoint(0, 0));
            const bool inside = topLeft.x() <= x && x <= topLeft.x() + w->width() && topLeft.y() <= y &&
                                y <= topLeft.y() + w->height();
            if (!inside || !CanEnableControl(w)) continue;
            SetControlEnabled(w, true);
            return;
        }
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmKontur::SetFrameEnabled(QWidget* container, bool enabled) {
    if (!container) return;
    container->setEnabled(enabled);
    ApplyFrameEnabled(container);
}

void frmKontur::ApplyFrameEnabled(QWidget* container) {
    if (!container) return;
    const bool e = !container->testAttribute(Qt::WA_ForceDisabled);
    for (QWidget* w : order_) {
        if (fields_.value(w).container != container || w == container) continue;
        SetControlEnabled(w, e);
        const QString prefix = w->objectName().left(3);
        if (prefix == QStringLiteral("pic") || prefix == QStringLiteral("fra")) ApplyFrameEnabled(w);
    }
}

bool frmKontur::ComboHasItem(const QString& text, const QComboBox* combo) {
    if (!combo) return false;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == text) return true;
    return false;
}

void frmKontur::ContainerMouseUp(QWidget* container, double x, double y) {
    if (!container) return;
    const QString name = container->objectName();
    const int tab = static_cast<int>(std::find(tabs_.begin(), tabs_.end(), container) - tabs_.begin());
    struct Governed {
        const char* frame;
        const char* box;
    };
    static const Governed governed[] = {{"fraForest", "chkIsForestName"},
                                        {"frmUtilization", "chkIsUtilization"},
                                        {"fraTerritorialZoneMP", "chkIsTerritorialZone"}};
    const auto click = [this](size_t i) {
        if (i == 0) chkIsForestName_Click();
        else if (i == 1) chkIsUtilization_Click();
        else chkIsTerritorialZone_Click();
    };
    if (tab >= 0 && tab < TabCount) {
        // The tab control's page area. A check box that governs a frame, unlocked here, lets its
        // frame's fields follow it at once, as an unlocking through the frame does.
        std::array<bool, 3> before{};
        for (size_t i = 0; i < before.size(); ++i)
            before[i] = IsControlEnabled(Control(QString::fromLatin1(governed[i].box)));
        EnableControlAtPoint(x, y, container);
        for (size_t i = 0; i < before.size(); ++i)
            if (!before[i] && IsControlEnabled(Control(QString::fromLatin1(governed[i].box)))) click(i);
        SetHelpContext();
        return;
    }
    for (size_t gi = 0; gi < std::size(governed); ++gi) {
        const Governed& g = governed[gi];
        if (name != QLatin1String(g.frame)) continue;
        auto* box = Ctl<QCheckBox>(QString::fromLatin1(g.box));
        if (!box) return;
        if (IsControlEnabled(box)) {
            if (box->checkState() == Qt::Checked) EnableControlAtPoint(x, y, container);
            return;
        }
        QWidget* page = ContainerOf(box);
        const QPoint p = container->mapTo(page, QPoint(qRound(x), qRound(y)));
        EnableControlAtPoint(p.x(), p.y(), page);
        if (IsControlEnabled(box)) click(gi);
        return;
    }
    if (name == QStringLiteral("fraTPblock")) {
        QWidget* grid = Control(QStringLiteral("tavFGdocumentsTP"));
        if (!grid || polygonsKontur.Count() != 1) return;
        const QPoint topLeft = grid->mapTo(container, QPoint(0, 0));
        if (!(topLeft.x() <= x && x <= topLeft.x() + grid->width() && topLeft.y() <= y && y <= topLeft.y() + grid->height()))
            return;
        if (!polygonsKontur.Item(1)->IsFirstONinTree()) return;
        auto* button = Ctl<QPushButton>(QStringLiteral("cmdDocumentsTP"));
        if (IsControlEnabled(button)) button->click();
        else SetControlEnabled(button, true);
        return;
    }
    if (name == QStringLiteral("fraCoordSystem") && !Servis::IsNewSchema() && !Servis::IsKKR()) return;
    EnableControlAtPoint(x, y, container);
}

void frmKontur::TypedField_MouseUp(QWidget* field) { SetControlEnabled(field, true); }

QWidget* frmKontur::RegisteredFieldOf(QWidget* widget) const {
    for (QWidget* w = widget; w && w != this; w = w->parentWidget())
        if (fields_.contains(w)) return w;
    return nullptr;
}

QWidget* frmKontur::HandledContainerOf(QWidget* widget) const {
    // A locked frame passes the release on to its own container, as a locked field does.
    for (QWidget* w = widget; w && w != this; w = w->parentWidget())
        if (handledContainers_.contains(w) && w->isEnabled()) return w;
    return nullptr;
}

// A locked Qt widget gets no mouse events of its own: its release reaches this filter, which
// hands it to the nearest frame or tab page as the frame's own release, in its coordinates.
void frmKontur::InstallClickFilter() {
    for (QWidget* w : findChildren<QWidget*>()) {
        w->removeEventFilter(this);
        w->installEventFilter(this);
    }
}

bool frmKontur::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease) return QDialog::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !isAncestorOf(w)) return false;
    QWidget* field = RegisteredFieldOf(w);
    if (qobject_cast<tavText*>(field)) return false;  // a typed field raises its own MouseUp
    QWidget* container = nullptr;
    if (handledContainers_.contains(w) && w->isEnabled()) container = w;
    else if (!w->isEnabled()) container = HandledContainerOf(w->parentWidget());
    if (!container) return false;
    auto* me = static_cast<QMouseEvent*>(event);
    const QPoint p = container->mapFromGlobal(me->globalPosition().toPoint());
    ContainerMouseUp(container, p.x(), p.y());
    event->accept();
    return true;
}

// ---- Help

void frmKontur::SetHelpContext() {
    static constexpr qint32 topics[TabCount] = {16, 36, 34, 37, 37, 38, 35, 40, 60, 61};
    qint32 topic = 0;
    if (pageState_ == PageInnerContour || pageState_ == PageSourcePart) {
        topic = 41;
    } else {
        const int i = ssUchData->currentIndex();
        if (i < 0 || i >= TabCount) return;
        topic = topics[i];
        if (i == 5 && !Servis::IsKPZone()) topic = 39;
    }
    ssUchData->setProperty("HelpContextID", topic);
}

qint32 frmKontur::HelpContextID() const { return ssUchData->property("HelpContextID").toInt(); }

void frmKontur::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) return controls::ShowHelp(HelpContextID());
    QDialog::keyPressEvent(event);
}

// ---- Predicates

bool frmKontur::IsENKMainObject() const {
    if (polygonsKontur.Count() < 1) return false;
    const tavPolygon& first = *polygonsKontur.Item(1);
    return Servis::IsTPENK() && !first.IsSub() && first.TipPod != 33;
}

void frmKontur::IsBlockDataShown(const tavPolygon& contour, bool& shown) const {
    const auto& blocks = Servis::project().collOKS;
    shown = IsENKMainObject() ||
            (Servis::IsTPNewSchema() && blocks && blocks->Count() > 1 && contour.IsFirstONinTree());
}

bool frmKontur::IsNewObjectKontur() const {
    if (polygonsKontur.Count() < 1) return false;
    const tavPolygon& first = *polygonsKontur.Item(1);
    const bool main = IsENKMainObject();
    const bool kkr = Servis::IsKKR();
    return (first.IsObr() && first.IsOKS() && (main || kkr)) || (!kkr && !main && Servis::project().bytCodeTypeTP == 0);
}

void frmKontur::ShowObjectTypeCombo() {
    txtName->setVisible(false);
    cboTP->setVisible(true);
    lblName->setText(QStringLiteral("Тип:"));
    const QString unfinished = QStringLiteral("Объект незавершенного строительства");
    if (Servis::IsKKR() && !ComboHasItem(unfinished, cboTP)) cboTP->addItem(unfinished);
}

// ---- Captions

void frmKontur::SetAddressCaptions() {
    QString caption = objAddressKontur ? objAddressKontur->StringToTxt(true, true, true, false, true) : QString();
    if (caption.isEmpty()) {
        const auto& projectAddress = Servis::project().objAddress;
        const QString text = projectAddress ? projectAddress->StringToTxt(true, true, true, false, true) : QString();
        if (text.isEmpty()) {
            caption = Servis::project().bytProjectType == 3 ? QStringLiteral("Местоположение не установлено")
                                                             : QStringLiteral("Адрес не установлен");
        } else if (!Servis::IsKKR()) {
            caption = text;
        } else if (polygonsKontur.Count() > 0 &&
                   (polygonsKontur.Item(1)->IsOKS() || polygonsKontur.Item(1)->IsObr())) {
            caption = text;
        } else {
            caption = QStringLiteral("Адрес не установлен");
        }
    }
    for (int i = 0; i < 3; ++i)
        if (auto* b = Ctl<QPushButton>(QStringLiteral("cmdAddress(%1)").arg(i))) b->setText(caption);
}

void frmKontur::SetDocumentCaptions() {
    Ctl<QPushButton>(QStringLiteral("cmdDocCategory(0)"))
        ->setText(Servis::IsNotEmpty(strCategoryDocumentKontur) ? QStringLiteral("Изменить документ")
                                                                : QStringLiteral("Выбрать документ"));
    Ctl<QPushButton>(QStringLiteral("cmdDocCategory(1)"))
        ->setText(Servis::IsNotEmpty(strProvidingDocuments) ? QStringLiteral("Изменить документы")
                                                            : QStringLiteral("Выбрать документы"));
    Ctl<QPushButton>(QStringLiteral("cmdDocEncumbrance"))
        ->setText(Servis::IsNotEmpty(strEncumbranceDocument) ? QStringLiteral("Изменить документы-основания обременения")
                                                             : QStringLiteral("Выбрать документы-основания обременения"));
    if (objLandUseKontur)
        Ctl<QPushButton>(QStringLiteral("cmdLandUse"))
            ->setText(objLandUseKontur->IsEmpty(true) ? QStringLiteral("Выбрать вид разрешенного использования")
                                                      : QStringLiteral("ВРИ: ") + objLandUseKontur->StringToTxt(true));
}

void frmKontur::SetLevelsCaption() {
    Ctl<QPushButton>(QStringLiteral("cmdPosition(1)"))
        ->setText(strSubLevels.size() > 13 ? QStringLiteral("Изменить планы этажей (план объекта недвижимости)...")
                                           : QStringLiteral("Добавить планы этажей (план объекта недвижимости)..."));
}

void frmKontur::SetOldNumbersCaption() {
    const quint8 type = Servis::project().bytProjectType;
    QString caption = type == 0 ? QStringLiteral("Сведения об ОКС") : QStringLiteral("Ранее присвоенные номера");
    if (strOldNumbersOKS.size() > 1) {
        const auto records = Servis::GetOldNumbersColl(strOldNumbersOKS);
        if (records.Count() > 0) caption += QLatin1Char(':');
        for (const auto& r : records) {
            caption += QLatin1Char('\r');
            if (type == 0 || type == 4) caption += r->StringToList(false, false);
            else caption += r->TypeText() + QStringLiteral(": ") + r->Number;
        }
    }
    Ctl<QPushButton>(QStringLiteral("cmdOldNumbersOKS"))->setText(caption);
    Ctl<QPushButton>(QStringLiteral("cmdOldNumbersOKSmp"))->setText(caption);
}

void frmKontur::SetFlatsCaptions() {
    Ctl<QPushButton>(QStringLiteral("cmdFlats"))
        ->setText(model_detail::IsTextFilled(strFlats) ? QStringLiteral("Изменить помещения...")
                                                       : QStringLiteral("Добавить помещения..."));
    Ctl<QPushButton>(QStringLiteral("cmdMM"))
        ->setText(model_detail::IsTextFilled(strMM) ? QStringLiteral("Изменить машино-места...")
                                                    : QStringLiteral("Добавить машино-места..."));
}

// ---- Opening

bool frmKontur::Load() {
    loaded_ = false;
    accepted_ = false;
    if (polygonsKontur.Count() < 1) return false;
    for (auto& f : fields_) f.marks = {};
    touched_ = {};
    loading_ = true;
    try {
        OpeningSteps();
        loaded_ = true;
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
    loading_ = false;
    cmdPrinat->setEnabled(loaded_);
    InstallClickFilter();
    return loaded_;
}

bool frmKontur::Show() {
    if (!Load() && polygonsKontur.Count() < 1) return false;
    controls::ShowModal(*this);
    return accepted_;
}

void frmKontur::OpeningSteps() {
    Servis::ScaleForm(this);
    for (const auto& c : polygonsKontur)
        if (!c) Servis::Raise(Err::ObjectNotSet);
    const tavPolygon& first = *polygonsKontur.Item(1);
    layout_ = ChoosePage(first);
    pageState_ = layout_.state;
    ApplyPageLayout();
    FillHeader();
    EZListsEditable = EZInsEditable = KodUchEditable = true;
    TakeWorkingCopies();
    if (HasQuarterLists(pageState_)) FillQuarterLists();
    RunFills(PageStep::Parcel);
    RunFills(PageStep::Method);
    RunFills(PageStep::PartEncumbrance);
    scan_ = ScanSelection(polygonsKontur);
    EZListsEditable = scan_.EZListsEditable;
    EZInsEditable = scan_.EZInsEditable;
    KodUchEditable = scan_.KodUchEditable;
    MarkScanDiffers();
    RunFills(PageStep::SurveyParcel);
    if (pageState_ == PageParcel) {
        chkIsUtilization_Click();
        chkIsForestName_Click();
        chkIsTerritorialZone_Click();
    }
    SetControlEnabled(txtName, false);
    LockForSelection();
    if (!IsENKState()) setWindowTitle(QStringLiteral("Данные контуров: ") + scan_.names);
    for (PageStep step : {PageStep::PartData, PageStep::Object, PageStep::Images, PageStep::Parents,
                          PageStep::PartsMarks, PageStep::ZoneBoundary})
        RunFills(step);
    SetDocumentCaptions();
    SetHelpContext();
}

void frmKontur::ApplyPageLayout() {
    const tavPolygon& first = *polygonsKontur.Item(1);
    for (int i = 0; i < TabCount; ++i) ssUchData->setTabVisible(i, layout_.tabVisible[i]);
    for (int i = 0; i < TabCount; ++i)
        if (layout_.tabVisible[i]) {
            ssUchData->setCurrentIndex(i);
            break;
        }
    if (layout_.enkEntry) {
        ShowObjectTypeCombo();
    } else {
        txtName->setText(first.Name);
    }
    if (layout_.marks) {
        Control(QStringLiteral("fraSub"))->setVisible(false);
        Control(QStringLiteral("fraMetki"))->setVisible(true);
        ssUchData->setTabText(4, QStringLiteral("Специальные метки"));
    }
    if (layout_.complex) {
        ssUchData->setTabText(3, QStringLiteral("Единый недвижимый комплекс"));
        setWindowTitle(QStringLiteral("Данные единого недвижимого комплекса"));
    }
    if (layout_.innerLayout) {
        Control(QStringLiteral("fraChData"))->setVisible(false);
        Control(QStringLiteral("fraChVnutr"))->setVisible(true);
    }
    if (layout_.sourcePart) {
        auto* area = Ctl<tavText>(QStringLiteral("txtAreaProtokol"));
        area->AreaFormat(first.Area, 0, true);
        MarkFilled(area);
        for (const char* name : {"txtAreaProtokol", "lblAreaUchDocProtokol1", "lblAreaUchDocProtokol2", "lblKvartalProtokol",
                                 "cmdRosreestr(2)", "cboKvartalProtokol"})
            Control(QString::fromLatin1(name))->setVisible(true);
        auto* quarter = Ctl<QComboBox>(QStringLiteral("cboKvartalProtokol"));
        quarter->setEditText(first.Kvartal);
        MarkFilled(quarter);
    }
}

void frmKontur::FillHeader() {
    const tavPolygon& first = *polygonsKontur.Item(1);
    txtObozn2->setText(first.Obozn2);
    chkObozn2->setCheckState(first.IsObozn2 ? Qt::Checked : Qt::Unchecked);
    MarkFilled(chkObozn2);
    if (first.IsObozn2) {
        MarkFilled(txtObozn2);
        SetControlEnabled(txtObozn2, true);
    } else {
        // The name stands in the box only to be seen: it is no stored designation.
        txtObozn2->setText(first.Name);
        SetControlEnabled(txtObozn2, false);
    }
}

void frmKontur::TakeWorkingCopies() {
    const tavPolygon& first = *polygonsKontur.Item(1);
    objAddressKontur.reset();
    if (HasQuarterLists(pageState_)) {
        objAddressKontur = std::make_shared<tavAddress>();
        if (first.AddressObj) objAddressKontur->Import(first.AddressObj->Save());
    }
    collAddressDop = {};
    if (first.AddressCollDop)
        for (const auto& a : *first.AddressCollDop) {
            auto copy = std::make_shared<tavAddress>();
            if (a) copy->Import(a->Save());
            collAddressDop.Add(copy);
        }
    objLandUseKontur = std::make_shared<tavLandUse>();
    if (first.LandUse) objLandUseKontur->Import(first.LandUse->Save());
    strCategoryDocumentKontur = first.CategoryDocument;
    strProvidingDocuments = first.ProvidingDocuments;
    strEncumbranceDocument = first.EncumbranceDocument;
    strSubs = first.Subs;
    strPermittedUses = first.PermittedUses;
    strSubLevels = first.SubLevels;
    strFlats = first.Flats;
    strMM = first.MM;
    strDocuments = first.Documents;
    strOldNumbersOKS = first.OldNumbersOKS;
    SetLevelsCaption();
    SetOldNumbersCaption();
    SetFlatsCaptions();
}

void frmKontur::FillQuarterLists() {
    Lists = BuildQuarterLists(Servis::project().collPolygonsUch, pageState_);
    auto* kvartal = Ctl<QComboBox>(QStringLiteral("cboKvartal"));
    auto* protokol = Ctl<QComboBox>(QStringLiteral("cboKvartalProtokol"));
    kvartal->clear();
    kvartal->addItems(Lists.QuarterList);
    const QString protokolText = protokol->currentText();
    protokol->clear();
    protokol->addItems(Lists.QuarterList);
    protokol->setEditText(protokolText);
    SetAddressCaptions();
    const tavPolygon& first = *polygonsKontur.Item(1);
    kvartal->setEditText(first.Kvartal);
    if (!first.Kvartal.isEmpty()) MarkFilled(kvartal);
}

void frmKontur::MarkScanDiffers() {
    static const char* const boxes[7] = {"chkIsUtilization", "chkNotIzmer", "chkChUtochn", "chkIsForestName",
                                         "chkIsTerritorialZone", "chkSpecifyParcelApproximal(0)", "chkKKR_NO(0)"};
    for (int i = 0; i < 7; ++i)
        if (scan_.differs[i])
            if (auto* box = Ctl<QCheckBox>(QString::fromLatin1(boxes[i]))) box->setCheckState(Qt::PartiallyChecked);
    if (scan_.anyNotFormed) {
        SetControlEnabled(Control(QStringLiteral("tavFGprevPM")), false);
        SetControlEnabled(Control(QStringLiteral("tavFGsobstvenniki")), false);
    }
}

void frmKontur::LockForSelection() {
    const bool several = polygonsKontur.Count() > 1;
    if (several) {
        const QString many = QStringLiteral("{несколько}");
        txtName->setText(many);
        txtObozn2->setText(many);
        MarkFilled(txtObozn2, false);
        for (const char* name : kSelectionLocks) SetControlEnabled(Control(QString::fromLatin1(name)), false);
        QWidget* dop = Control(QStringLiteral("fraAddressDop"));
        dop->setEnabled(false);
        ApplyFrameEnabled(dop);
        for (const char* name : {"fraObraz", "fraCoordSystem", "fraForest"})
            SetFrameEnabled(Control(QString::fromLatin1(name)), false);
        Control(QStringLiteral("fraForest"))->setEnabled(true);
    }
    if (!EZListsEditable || several) {
        SetControlEnabled(Control(QStringLiteral("tavFGezIns")), false);
        SetControlEnabled(Control(QStringLiteral("tavFGezDel")), false);
    }
    if (!EZInsEditable || several) SetControlEnabled(Control(QStringLiteral("tavFGezIns")), false);
    if (!KodUchEditable || several) {
        SetControlEnabled(Control(QStringLiteral("cboKodUch")), false);
        SetControlEnabled(Control(QStringLiteral("cboEZparent")), false);
    }
}

// ---- Handlers

void frmKontur::chkObozn2_Click() {
    const bool on = chkObozn2->checkState() == Qt::Checked;
    SetControlEnabled(txtObozn2, on);
    // Checked by the user on one contour, the text shown becomes the designation.
    if (on && !loading_ && polygonsKontur.Count() == 1) MarkChanged(txtObozn2);
}

void frmKontur::chkIsUtilization_Click() {
    const bool on = Ctl<QCheckBox>(QStringLiteral("chkIsUtilization"))->checkState() == Qt::Checked;
    for (const char* name : {"cboZemli", "cmdDocCategory(0)", "cmdLandUse"}) SetControlEnabled(Control(QString::fromLatin1(name)), on);
}

void frmKontur::chkIsForestName_Click() {
    try {
        auto* box = Ctl<QCheckBox>(QStringLiteral("chkIsForestName"));
        if (!IsControlEnabled(box)) {
            SetControlEnabled(box, true);
            return;
        }
        SetFrameEnabled(Control(QStringLiteral("fraForest")), box->checkState() == Qt::Checked);
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmKontur::chkIsTerritorialZone_Click() {
    const bool on = Ctl<QCheckBox>(QStringLiteral("chkIsTerritorialZone"))->checkState() == Qt::Checked;
    for (const char* name : {"txtAccountNumberSchemaParcels", "txtNameZoneSchemaParcels", "txtRegisterNumberZone",
                             "cmdTerritorialZone"})
        SetControlEnabled(Control(QString::fromLatin1(name)), on);
}

void frmKontur::cboKodUch_Click() {
    const int row = Ctl<QComboBox>(QStringLiteral("cboKodUch"))->currentIndex();
    const bool on = row == 2 || row == 3;
    SetControlEnabled(Control(QStringLiteral("cboEZparent")), on);
    SetControlEnabled(Control(QStringLiteral("lblEZparent")), on);
}

void frmKontur::cmdAddress_Click(int index) {
    (void)index;
    try {
        if (!Servis::openers().address || !objAddressKontur) return;
        Servis::AddressCall call;
        call.objAddress = objAddressKontur;
        if (Servis::openers().address(call) && call.blnOk)
            for (int i = 0; i < 3; ++i) MarkChanged(Control(QStringLiteral("cmdAddress(%1)").arg(i)));
        SetAddressCaptions();
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmKontur::cmdDocCategory_Click(int index) {
    try {
        if (!Servis::openers().documents) return;
        auto document = std::make_shared<tavDocument>();
        Servis::DocumentsCall call;
        if (index == 0) {
            if (!strCategoryDocumentKontur.isEmpty()) document->Import(strCategoryDocumentKontur);
            else document->strCode = QStringLiteral("558208000000");
            call.bytStatus = 3;
        } else {
            call.strDocumentsCurrent = strProvidingDocuments;
            call.bytStatus = 31;
        }
        call.collDocuments.Add(document);
        const bool ok = Servis::openers().documents(call);
        if (index == 1) {
            if (ok) {
                strProvidingDocuments = call.strDocumentsCurrent;
                MarkChanged(Control(QStringLiteral("cmdDocCategory(1)")));
            }
        } else if (call.bytStatus == 101) {
            strCategoryDocumentKontur = call.collDocuments.Count() > 0 ? call.collDocuments.Item(1)->Save() : QString();
            MarkChanged(Control(QStringLiteral("cmdDocCategory(0)")));
        }
        SetDocumentCaptions();
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmKontur::cmdDocEncumbrance_Click() {
    try {
        if (!Servis::openers().documents) return;
        Servis::DocumentsCall call;
        call.bytStatus = 8;
        call.strDocumentsCurrent = strEncumbranceDocument;
        if (Servis::openers().documents(call)) {
            strEncumbranceDocument = call.strDocumentsCurrent;
            MarkChanged(Control(QStringLiteral("cmdDocEncumbrance")));
        }
        SetDocumentCaptions();
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmKontur::txtAccountNumber_Change() {
    Servis::MarkAccountNumberText(*Ctl<QLineEdit>(QStringLiteral("txtAccountNumber")), true);
}
void frmKontur::txtAccountNumberBound_Change() {
    Servis::MarkAccountNumberText(*Ctl<QLineEdit>(QStringLiteral("txtAccountNumberBound")), false);
}
void frmKontur::txtType_ProtectiveForest_Change() {
    Servis::MarkTextLength(*Ctl<QLineEdit>(QStringLiteral("txtType_ProtectiveForest")), 255, 0);
}

// ---- OK and Cancel

void frmKontur::WriteHeader(tavPolygon& contour) {
    if (Writes(chkObozn2)) contour.IsObozn2 = chkObozn2->checkState() == Qt::Checked;
    if (Writes(txtObozn2)) {
        contour.Obozn2 = Flattened(txtObozn2->text().trimmed());
        contour.IsObozn2 = !contour.Obozn2.isEmpty();
    }
}

bool frmKontur::cmdPrinat_Click() {
    if (!loaded_) return false;
    // The value shown is the value written: an open grid editor and the focused box's leave
    // handler finish first.
    // The focus moves to OK (as when OK is pressed by Enter in a box): a grid's in-place editor
    // commits its cell, a typed field rounds and shows its value, before anything is read.
    if (QWidget* focus = focusWidget(); focus && focus != cmdPrinat) cmdPrinat->setFocus(Qt::OtherFocusReason);
    controls::mainWindow().ProgressStart();
    ContourList all = polygonsKontur;
    for (const auto& c : touched_) all.Add(c);
    const auto snapshots = SnapshotContours(all);
    const bool reSortBefore = ReSortAfterOk;
    try {
        if (IsENKState()) controls::mainWindow().AddUndo(9, 42);
        const qsizetype n = polygonsKontur.Count();
        for (qsizetype i = 1; i <= n; ++i) {
            tavPolygon& c = *polygonsKontur.Item(i);
            WriteHeader(c);
            RunWrites(c);
            Servis::ProgressValue(static_cast<float>(i) / static_cast<float>(n) * 100.0f);
        }
        if (ReSortAfterOk) Servis::PolygonsSort(true);
        controls::mainWindow().fgKontur_Click();
        Servis::project().boolSaveZapros = true;
        controls::mainWindow().SetModified(true);
        accepted_ = true;
        Servis::ProgressEnd();
        accept();
        return true;
    } catch (const AppError& e) {
        RestoreContours(snapshots);
        ReSortAfterOk = reSortBefore;
        Servis::ProgressEnd();
        if (e.number() == 9) platform::MsgBox(QStringLiteral("Введите значение"), platform::vbExclamation);
        else if (e.number() == 13) platform::MsgBox(QStringLiteral("Некорректное значение"), platform::vbExclamation);
        else Servis::ShowError(e);
    }
    return false;
}

void frmKontur::cmdClose_Click() { reject(); }

void frmKontur::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
}

#include "moc_frm_kontur.cpp"
