// The coordinate systems editor (see frm_coord_systems.h).

#include "view/coordinates/frm_coord_systems.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/file_bytes.h"
#include "common/numbers.h"
#include "common/state.h"
#include "common/text.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "geometry/coords/mapinfo_list.h"
#include "model/polygon/polygon.h"
#include "online/rosreestr.h"
#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "platform/ui.h"
#include "settings/global/settings_lists.h"
#include "view/coordinates/frm_trans_koor_import.h"

using platform::MsgBox;

namespace {

constexpr int kMaxZones = 10;

QPushButton* PictureButton(const QString& name, const QString& caption, const QString& tip, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setFixedWidth(34);
    return b;
}

QLineEdit* LineBox(const QString& name, QWidget* parent) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    return t;
}

tavText* NumberBox(const QString& name, QWidget* parent) {
    auto* t = new tavText(parent);
    t->setObjectName(name);
    t->setFixedWidth(125);
    return t;
}

// A frame of labelled number boxes, one row each.
QGroupBox* BoxFrame(const QString& caption, const QList<std::pair<QString, tavText*>>& rows, QWidget* parent) {
    auto* g = new QGroupBox(caption, parent);
    auto* grid = new QGridLayout(g);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    int r = 0;
    for (const auto& [label, box] : rows) {
        box->setParent(g);
        grid->addWidget(new QLabel(label, g), r, 0);
        grid->addWidget(box, r, 1);
        ++r;
    }
    return g;
}

std::shared_ptr<tavCoordSystem> CopySystem(const std::shared_ptr<tavCoordSystem>& system) {
    auto copy = std::make_shared<tavCoordSystem>();
    copy->Import(system->Save());
    return copy;
}

bool AnySelected(QListWidget* list) { return !list->selectedItems().isEmpty(); }

}  // namespace

frmCoordSystems::frmCoordSystems(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCoordSystems"));
    setWindowTitle(QStringLiteral("Настройки параметров систем координат и зон картографической проекции"));

    const QString tipAdd = QStringLiteral("Добавить"), tipDel = QStringLiteral("Удалить"),
                  tipUp = QStringLiteral("Вверх по списку"), tipDown = QStringLiteral("Вниз по списку");

    // The system list with its commands.
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Список систем координат"), this));
    lstCoordSystems = new QListWidget(this);
    lstCoordSystems->setObjectName(QStringLiteral("lstCoordSystems"));
    lstCoordSystems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstCoordSystems->setMinimumWidth(230);
    left->addWidget(lstCoordSystems, 1);
    auto* sysButtons = new QHBoxLayout;
    cmdAdd = PictureButton(QStringLiteral("cmdAdd"), QStringLiteral("+"), tipAdd, this);
    cmdDel = PictureButton(QStringLiteral("cmdDel"), QStringLiteral("−"), tipDel, this);
    cmdUp = PictureButton(QStringLiteral("cmdUp"), QStringLiteral("↑"), tipUp, this);
    cmdDown = PictureButton(QStringLiteral("cmdDown"), QStringLiteral("↓"), tipDown, this);
    cmdToMapInfo = PictureButton(QStringLiteral("cmdToMapInfo"), QStringLiteral("PRJ"), QString(), this);
    cmdToMapInfo->setFixedWidth(44);
    for (QPushButton* b : {cmdAdd, cmdDel, cmdUp, cmdDown}) sysButtons->addWidget(b);
    sysButtons->addStretch(1);
    sysButtons->addWidget(cmdToMapInfo);
    left->addLayout(sysButtons);

    // The system's fields and its zones.
    fraCoordSystem = new QGroupBox(QStringLiteral("Настройки выбранной системы координат"), this);
    fraCoordSystem->setObjectName(QStringLiteral("fraCoordSystem"));
    auto* sysGrid = new QGridLayout(fraCoordSystem);
    txtCoordSystemName = LineBox(QStringLiteral("txtCoordSystemName"), fraCoordSystem);
    cboRegionKod = new QComboBox(fraCoordSystem);
    cboRegionKod->setObjectName(QStringLiteral("cboRegionKod"));
    cboRegionKod->setMinimumWidth(200);
    cboRegionKod->setMaximumWidth(320);
    txtAdditionalInfo = LineBox(QStringLiteral("txtAdditionalInfo"), fraCoordSystem);
    txtAdditionalInfo->setToolTip(
        QStringLiteral("Дополнительная информация о системе координат (не используется в документах)"));
    sysGrid->addWidget(new QLabel(QStringLiteral("Наименование системы:"), fraCoordSystem), 0, 0);
    sysGrid->addWidget(txtCoordSystemName, 0, 1);
    sysGrid->addWidget(new QLabel(QStringLiteral("Код региона:"), fraCoordSystem), 1, 0);
    sysGrid->addWidget(cboRegionKod, 1, 1);
    sysGrid->addWidget(new QLabel(QStringLiteral("Примечание"), fraCoordSystem), 2, 0);
    sysGrid->addWidget(txtAdditionalInfo, 2, 1);

    auto* zoneSide = new QVBoxLayout;
    auto* zonesCaption = new QLabel(QStringLiteral("Список зон картографической проекции"), fraCoordSystem);
    zonesCaption->setWordWrap(true);
    zonesCaption->setMaximumWidth(160);
    zoneSide->addWidget(zonesCaption);
    lstCoordZones = new QListWidget(fraCoordSystem);
    lstCoordZones->setObjectName(QStringLiteral("lstCoordZones"));
    lstCoordZones->setSelectionMode(QAbstractItemView::SingleSelection);
    lstCoordZones->setMaximumWidth(160);
    zoneSide->addWidget(lstCoordZones, 1);
    auto* zoneButtons = new QHBoxLayout;
    cmdAddZone = PictureButton(QStringLiteral("cmdAddZone"), QStringLiteral("+"), tipAdd, fraCoordSystem);
    cmdDelZone = PictureButton(QStringLiteral("cmdDelZone"), QStringLiteral("−"), tipDel, fraCoordSystem);
    cmdUpZone = PictureButton(QStringLiteral("cmdUpZone"), QStringLiteral("↑"), tipUp, fraCoordSystem);
    cmdDownZone = PictureButton(QStringLiteral("cmdDownZone"), QStringLiteral("↓"), tipDown, fraCoordSystem);
    for (QPushButton* b : {cmdAddZone, cmdDelZone, cmdUpZone, cmdDownZone}) zoneButtons->addWidget(b);
    zoneButtons->addStretch(1);
    zoneSide->addLayout(zoneButtons);

    // The zone's fields and its transformation.
    fraCoordZone = new QGroupBox(QStringLiteral("Настройки выбранной зоны"), fraCoordSystem);
    fraCoordZone->setObjectName(QStringLiteral("fraCoordZone"));
    auto* zoneGrid = new QGridLayout(fraCoordZone);
    cboCoordZoneNumber = new QComboBox(fraCoordZone);
    cboCoordZoneNumber->setObjectName(QStringLiteral("cboCoordZoneNumber"));
    cboCoordZoneNumber->setToolTip(QStringLiteral("Номер зоны картографической проекции"));
    cboCoordZoneNumber->addItem(QStringLiteral("0 (без зоны)"));
    for (int n = 1; n <= kMaxZones; ++n) cboCoordZoneNumber->addItem(QString::number(n));
    txtCoordZoneID = LineBox(QStringLiteral("txtCoordZoneID"), fraCoordZone);
    txtCoordZoneID->setToolTip(QStringLiteral("Код системы координат, для экспорта в XML-файл"));
    zoneGrid->addWidget(new QLabel(QStringLiteral("Номер зоны"), fraCoordZone), 0, 0);
    zoneGrid->addWidget(cboCoordZoneNumber, 0, 1);
    zoneGrid->addWidget(new QLabel(QStringLiteral("ID"), fraCoordZone), 0, 2);
    zoneGrid->addWidget(txtCoordZoneID, 0, 3);
    zoneGrid->setColumnStretch(3, 1);

    fraWGS = new QGroupBox(QStringLiteral("Параметры перехода между системой координат проекта и WGS-84"), fraCoordZone);
    fraWGS->setObjectName(QStringLiteral("fraWGS"));
    txtaP = NumberBox(QStringLiteral("txtaP"), fraWGS);
    txtalP = NumberBox(QStringLiteral("txtalP"), fraWGS);
    txtaW = NumberBox(QStringLiteral("txtaW"), fraWGS);
    txtalW = NumberBox(QStringLiteral("txtalW"), fraWGS);
    txtdX84 = NumberBox(QStringLiteral("txtdX84"), fraWGS);
    txtdY84 = NumberBox(QStringLiteral("txtdY84"), fraWGS);
    txtdZ84 = NumberBox(QStringLiteral("txtdZ84"), fraWGS);
    txtwX = NumberBox(QStringLiteral("txtwX"), fraWGS);
    txtwY = NumberBox(QStringLiteral("txtwY"), fraWGS);
    txtwZ = NumberBox(QStringLiteral("txtwZ"), fraWGS);
    txtms = NumberBox(QStringLiteral("txtms"), fraWGS);
    txtFN = NumberBox(QStringLiteral("txtFN"), fraWGS);
    txtFE = NumberBox(QStringLiteral("txtFE"), fraWGS);
    txtlat0 = NumberBox(QStringLiteral("txtlat0"), fraWGS);
    txtlon0 = NumberBox(QStringLiteral("txtlon0"), fraWGS);
    txtKo = NumberBox(QStringLiteral("txtKo"), fraWGS);
    txta0 = NumberBox(QStringLiteral("txta0"), fraWGS);
    txta1 = NumberBox(QStringLiteral("txta1"), fraWGS);
    txta2 = NumberBox(QStringLiteral("txta2"), fraWGS);
    txtb0 = NumberBox(QStringLiteral("txtb0"), fraWGS);
    txtb1 = NumberBox(QStringLiteral("txtb1"), fraWGS);
    txtb2 = NumberBox(QStringLiteral("txtb2"), fraWGS);
    txtms->setToolTip(QStringLiteral("Дифференциальное различие масштабов"));
    txtlat0->setToolTip(QStringLiteral("Значение в градусах"));
    txtlon0->setToolTip(QStringLiteral("Значение в градусах"));

    QGroupBox* fraP = BoxFrame(QStringLiteral("Эллипсоид местной системы"),
                               {{QStringLiteral("Большая полуось"), txtaP}, {QStringLiteral("Сжатие 1/"), txtalP}}, fraWGS);
    fraP->setToolTip(QStringLiteral("Для большинства местных систем применяется эллипсоид Красовского. Для СК Москвы - "
                                    "Эллипсоид Бесселя"));
    QGroupBox* fraW = BoxFrame(QStringLiteral("Эллипсоид WGS84"),
                               {{QStringLiteral("Большая полуось"), txtaW}, {QStringLiteral("Сжатие 1/"), txtalW}}, fraWGS);
    QGroupBox* fraD = BoxFrame(QStringLiteral("Линейные элементы трансформирования, в м."),
                               {{QStringLiteral("dX"), txtdX84}, {QStringLiteral("dY"), txtdY84}, {QStringLiteral("dZ"), txtdZ84}},
                               fraWGS);
    QGroupBox* fraR = BoxFrame(QStringLiteral("Угловые элементы трансформирования, в сек."),
                               {{QStringLiteral("rX"), txtwX}, {QStringLiteral("rY"), txtwY}, {QStringLiteral("rZ"), txtwZ}}, fraWGS);
    QGroupBox* fraM = BoxFrame(QStringLiteral("Масштаб (m)"), {{QStringLiteral("m"), txtms}}, fraWGS);
    QGroupBox* fraTM = BoxFrame(QStringLiteral("Поперечная проекция Меркатора"),
                                {{QStringLiteral("Смещение на север (FN)"), txtFN},
                                 {QStringLiteral("Смещение на восток (FE)"), txtFE},
                                 {QStringLiteral("Нулевая широта"), txtlat0},
                                 {QStringLiteral("Центральный меридиан"), txtlon0},
                                 {QStringLiteral("Коэфф. масштабирования"), txtKo}},
                                fraWGS);
    QGroupBox* fraAffin = BoxFrame(QStringLiteral("Параметры аффинного преобразования"),
                                   {{QStringLiteral("a0"), txta0}, {QStringLiteral("a1"), txta1}, {QStringLiteral("a2"), txta2},
                                    {QStringLiteral("b0"), txtb0}, {QStringLiteral("b1"), txtb1}, {QStringLiteral("b2"), txtb2}},
                                   fraWGS);
    auto* affinGrid = static_cast<QGridLayout*>(fraAffin->layout());
    const QString formulas[] = {QStringLiteral("Yкон = a0 * Yисх + a1 * Xисх + a2"),
                                QStringLiteral("Xкон = b0 * Yисх + b1 * Xисх + b2")};
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(formulas[i], fraAffin);
        l->setObjectName(QStringLiteral("lblAffin(%1)").arg(i));
        l->setCursor(Qt::PointingHandCursor);
        l->setToolTip(QStringLiteral("Очистить параметры афинного преобразования"));
        l->installEventFilter(this);
        affinGrid->addWidget(l, 6 + i, 0, 1, 2);
        lblAffin.append(l);
    }

    cmd51794 = new QPushButton(QStringLiteral("Заменить параметры эллипсоидов, в соответствии с  ГОСТ 51794-2008"), fraWGS);
    cmd51794->setObjectName(QStringLiteral("cmd51794"));
    cmd51794->setToolTip(
        QStringLiteral("Заменить параметры в соответствии с ГОСТ 51794-2008. Для эллипсоидов Крассовского и WGS-84"));
    cmdLoadMSKautoPKK = new QPushButton(QStringLiteral("Автоподбор параметров по сведениям ПКК"), fraWGS);
    cmdLoadMSKautoPKK->setObjectName(QStringLiteral("cmdLoadMSKautoPKK"));
    // The fitting against the public cadastral map needs the map's address.
    if (!online::rosreestr().Available()) {
        cmdLoadMSKautoPKK->setEnabled(false);
        cmdLoadMSKautoPKK->setToolTip(online::MissingAddressTip(QStringLiteral("strPKKurl")));
    }
    cmdLoadMSKauto = new QPushButton(QStringLiteral("Автоподбор параметров по файлу настроек"), fraWGS);
    cmdLoadMSKauto->setObjectName(QStringLiteral("cmdLoadMSKauto"));
    cmdLoadMSKfromFile = new QPushButton(QStringLiteral("Импорт параметров из файла..."), fraWGS);
    cmdLoadMSKfromFile->setObjectName(QStringLiteral("cmdLoadMSKfromFile"));
    cmdLoadMSKfromSettings = new QPushButton(QStringLiteral("Импорт параметров из настроек программы"), fraWGS);
    cmdLoadMSKfromSettings->setObjectName(QStringLiteral("cmdLoadMSKfromSettings"));

    auto* wgsGrid = new QGridLayout(fraWGS);
    auto* col0 = new QVBoxLayout;
    col0->addWidget(fraP);
    col0->addWidget(fraW);
    col0->addWidget(fraD);
    col0->addWidget(fraR);
    col0->addWidget(fraM);
    col0->addStretch(1);
    auto* col1 = new QVBoxLayout;
    col1->addWidget(fraTM);
    col1->addWidget(fraAffin);
    col1->addStretch(1);
    wgsGrid->addLayout(col0, 0, 0);
    wgsGrid->addLayout(col1, 0, 1);
    auto* wgsButtons = new QVBoxLayout;
    for (QPushButton* b : {cmd51794, cmdLoadMSKautoPKK, cmdLoadMSKauto, cmdLoadMSKfromFile, cmdLoadMSKfromSettings})
        wgsButtons->addWidget(b);
    wgsGrid->addLayout(wgsButtons, 1, 0, 1, 2);
    zoneGrid->addWidget(fraWGS, 1, 0, 1, 4);

    auto* sysLower = new QHBoxLayout;
    sysLower->addLayout(zoneSide);
    sysLower->addWidget(fraCoordZone, 1);
    sysGrid->addLayout(sysLower, 3, 0, 1, 2);
    sysGrid->setColumnStretch(1, 1);

    cmdPrinat = new QPushButton(QStringLiteral("OK"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdPrinat->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("Отмена"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(fraCoordSystem, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdPrinat);
    bottom->addWidget(cmdClose);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addLayout(bottom);
    resize(1150, 820);

    // Wiring: the lists' selection, the fields' changes and the commands.
    connect(lstCoordSystems, &QListWidget::itemSelectionChanged, this, [this] {
        if (!listBusy_) lstCoordSystems_Click();
    });
    connect(lstCoordZones, &QListWidget::itemSelectionChanged, this, [this] {
        if (!listBusy_) lstCoordZones_Click();
    });
    connect(txtCoordSystemName, &QLineEdit::textChanged, this, [this] { txtCoordSystemName_Change(); });
    connect(txtAdditionalInfo, &QLineEdit::textChanged, this, [this] { txtAdditionalInfo_Change(); });
    connect(txtCoordZoneID, &QLineEdit::textChanged, this, [this] { txtCoordZoneID_Change(); });
    connect(cboRegionKod, &QComboBox::currentIndexChanged, this, [this] { cboRegionKod_Click(); });
    connect(cboCoordZoneNumber, &QComboBox::currentIndexChanged, this, [this] { cboCoordZoneNumber_Click(); });
    for (tavText* box : ParameterBoxes()) connect(box, &tavText::Change, this, [this] { SaveFraToWGSconvert(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdUp, &QPushButton::clicked, this, [this] { cmdUp_Click(); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { cmdDown_Click(); });
    connect(cmdAddZone, &QPushButton::clicked, this, [this] { cmdAddZone_Click(); });
    connect(cmdDelZone, &QPushButton::clicked, this, [this] { cmdDelZone_Click(); });
    connect(cmdUpZone, &QPushButton::clicked, this, [this] { cmdUpZone_Click(); });
    connect(cmdDownZone, &QPushButton::clicked, this, [this] { cmdDownZone_Click(); });
    connect(cmd51794, &QPushButton::clicked, this, [this] { cmd51794_Click(); });
    connect(cmdLoadMSKautoPKK, &QPushButton::clicked, this, [this] { cmdLoadMSKautoPKK_Click(); });
    connect(cmdLoadMSKauto, &QPushButton::clicked, this, [this] { LoadMSKauto(true); });
    connect(cmdLoadMSKfromFile, &QPushButton::clicked, this, [this] { cmdLoadMSKfromFile_Click(); });
    connect(cmdLoadMSKfromSettings, &QPushButton::clicked, this, [this] { cmdLoadMSKfromSettings_Click(); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // The export tells the left button from the others, so it listens to the release itself.
    cmdToMapInfo->installEventFilter(this);
}

frmCoordSystems::~frmCoordSystems() = default;

QList<tavText*> frmCoordSystems::ParameterBoxes() const {
    return {txtaP, txtalP, txtaW, txtalW, txtdX84, txtdY84, txtdZ84, txtwX, txtwY, txtwZ, txtms,
            txtFN, txtFE, txtlat0, txtlon0, txtKo, txta0, txta1, txta2, txtb0, txtb1, txtb2};
}

namespace {

// The 22 fields of a set in the order of ParameterBoxes().
QList<double*> Fields(tavWGSconvert& w) {
    return {&w.aP, &w.alP, &w.aW, &w.alW, &w.dx, &w.dy, &w.dZ, &w.wx, &w.wy, &w.wz, &w.ms,
            &w.FN, &w.FE, &w.lat0, &w.lon0, &w.Ko, &w.a0, &w.a1, &w.a2, &w.b0, &w.b1, &w.b2};
}

}  // namespace

int frmCoordSystems::Show() {
    Servis::RegisterForm(this);
    Form_Load();
    const int result = controls::ShowModal(*this);
    Form_Unload();
    return result;
}

bool frmCoordSystems::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (watched == cmdToMapInfo && cmdToMapInfo->isEnabled() && cmdToMapInfo->rect().contains(me->position().toPoint())) {
            ExportMapInfo(me->button() == Qt::LeftButton);
            return me->button() != Qt::LeftButton;
        }
        for (QLabel* l : lblAffin)
            if (watched == l && l->isEnabled()) {
                lblAffin_Click();
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- loading -------------------------------------------------------------------------------

void frmCoordSystems::InitTextBoxes() {
    for (tavText* box : ParameterBoxes()) {
        box->setTextType(0);
        box->intOkrugl = 10;
        box->SelectOnFocus = true;
    }
    for (tavText* box : {txtalP, txtalW, txtKo, txtFN, txtFE, txtlon0}) box->RedIfZero = true;
    txtlat0->setIsGrad(true);
    txtlon0->setIsGrad(true);
}

void frmCoordSystems::Form_Load() {
    try {
        Servis::ScaleForm(this);
        blnOk = false;
        blnFill_ = true;
        InitTextBoxes();
        Servis::FillComboFromDict(tavXSD::dicts().dicRegionsSK, cboRegionKod, 25, true, false);
        Servis::SetComboDropDown(cboCoordZoneNumber, 11);
        // The list is read anew, so that the preset lookup uses the file as it is now.
        QString path;
        tavCoordinatesConvert::LoadMapInfoList(path);
        FillLists();
        cmdToMapInfo->setToolTip(QStringLiteral("Экспорт в MapInfo (формат *.PRJ). Левый щелчок - кодировка ANSI, Правый "
                                                "щелчок - кодировка Unicode"));
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
    blnFill_ = false;
    loaded_ = true;
}

void frmCoordSystems::Form_Unload() { blnFirstFill_ = false; }

void frmCoordSystems::FillLists() {
    listBusy_ = true;
    lstCoordSystems->clear();
    listBusy_ = false;
    collWork_ = std::make_shared<CoordSystemList>();
    int byList = -1, byName = -1;
    for (const auto& system : *Servis::collCoordSystems()) {
        auto copy = CopySystem(system);
        collWork_->Add(copy);
        lstCoordSystems->addItem(copy->NameToList());
        const int row = static_cast<int>(collWork_->Count()) - 1;
        if (copy->NameToList() == strCS) byList = row;
        if (copy->Name == strCS) byName = row;
    }
    if (bytCZ == 0 || bytCZ > kMaxZones) {
        bytCZ = tavCoordinatesConvert::GetProjectCoordZone();
        if (bytCZ > kMaxZones) bytCZ = 1;
    }
    const bool filled = !strCS.trimmed().isEmpty() && strCS.trimmed() != QStringLiteral("-");
    if (filled && byList < 0 && byName < 0) {
        cmdAdd_Click();
        txtCoordSystemName->setText(strCS);
        if (auto system = CurrentSystem()) {
            system->Region = system->SetRegionDefault();
            ShowRegion(system->Region);
        }
        SelectZoneNumber(bytCZ);
        LoadMSKauto(false);
        return;
    }
    if (collWork_->isEmpty()) {
        lstCoordSystems_Click();
        return;
    }
    SelectOnly(lstCoordSystems, byList >= 0 ? byList : byName >= 0 ? byName : 0);
    lstCoordSystems_Click();
    auto zone = CurrentZone();
    if (!zone || zone->Number != bytCZ) {
        const int before = lstCoordZones->count();
        cmdAddZone_Click();
        if (lstCoordZones->count() > before) {
            SelectZoneNumber(bytCZ);
            LoadMSKauto(false);
        }
    }
}

// ---- current objects -------------------------------------------------------------------------

std::shared_ptr<tavCoordSystem> frmCoordSystems::CurrentSystem() const {
    const int row = lstCoordSystems->currentRow();
    if (!AnySelected(lstCoordSystems) || row < 0 || row >= collWork_->Count()) return nullptr;
    return collWork_->Item(row + 1);
}

std::shared_ptr<tavCoordZone> frmCoordSystems::CurrentZone() const {
    auto system = CurrentSystem();
    const int row = lstCoordZones->currentRow();
    if (!system || !AnySelected(lstCoordZones) || row < 0 || row >= system->collZones.Count()) return nullptr;
    return system->collZones.Item(row + 1);
}

std::shared_ptr<tavWGSconvert> frmCoordSystems::CurrentWGSconvert() {
    auto zone = CurrentZone();
    if (!zone) return nullptr;
    if (!zone->objWGSconvert) zone->objWGSconvert = std::make_shared<tavWGSconvert>();
    return zone->objWGSconvert;
}

// ---- the parameter boxes ---------------------------------------------------------------------

void frmCoordSystems::LoadWGSconvertToFra(const std::shared_ptr<tavWGSconvert>& set) {
    std::shared_ptr<tavWGSconvert> shown = set ? set : CurrentWGSconvert();
    if (!shown) return;
    const bool was = blnFill_;
    blnFill_ = true;
    const QList<tavText*> boxes = ParameterBoxes();
    const QList<double*> values = Fields(*shown);
    for (qsizetype i = 0; i < boxes.size(); ++i) boxes[i]->setTextDouble(*values[i]);
    blnFill_ = was;
}

void frmCoordSystems::SaveFraToWGSconvert(bool evenWhileFilling) {
    if ((blnFill_ && !evenWhileFilling) || !CurrentZone()) return;
    auto set = CurrentWGSconvert();
    const QList<tavText*> boxes = ParameterBoxes();
    const QList<double*> values = Fields(*set);
    for (qsizetype i = 0; i < boxes.size(); ++i) *values[i] = boxes[i]->TextDouble();
}

// ---- lists -------------------------------------------------------------------------------------

void frmCoordSystems::SelectOnly(QListWidget* list, int row) {
    listBusy_ = true;
    list->clearSelection();
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
    listBusy_ = false;
}

void frmCoordSystems::ShowRegion(const QString& code) {
    int index = cboRegionKod->count() > 0 ? 0 : -1;
    for (int i = 0; i < cboRegionKod->count(); ++i)
        if (cboRegionKod->itemText(i).section(QStringLiteral(" - "), 0, 0) == code) {
            index = i;
            break;
        }
    cboRegionKod->setCurrentIndex(index);
}

QString frmCoordSystems::RegionCode() const {
    if (cboRegionKod->count() == 0) {
        // Without the regions dictionary no row can be chosen: the system's own code counts.
        auto system = CurrentSystem();
        return system ? system->Region : QString();
    }
    if (cboRegionKod->currentIndex() < 0) return QString();
    return cboRegionKod->currentText().section(QStringLiteral(" - "), 0, 0);
}

void frmCoordSystems::EnableFrame(QWidget* frame, bool enabled) {
    // Qt passes a container's state down to every control inside it, frames within frames
    // included; the boxes show the disabled background by the style.
    frame->setEnabled(enabled);
}

void frmCoordSystems::lstCoordSystems_Click() {
    const bool was = blnFill_;
    blnFill_ = true;
    try {
        const int selected = static_cast<int>(lstCoordSystems->selectedItems().size());
        if (selected == 1) {
            if (auto system = CurrentSystem()) {
                // Copies: the change handlers below rewrite the system from what the boxes show.
                const QString name = system->Name, info = system->AdditionalInfo, region = system->Region;
                txtCoordSystemName->setText(name);
                ShowRegion(region);
                system->Name = name;
                system->Region = region;
                txtAdditionalInfo->setText(info);
                system->AdditionalInfo = info;
                RewriteSystemEntry();
                listBusy_ = true;
                lstCoordZones->clear();
                int select = system->collZones.isEmpty() ? -1 : 0;
                if (!blnFirstFill_) {
                    for (int i = 0; i < system->collZones.Count(); ++i)
                        if (system->collZones.Item(i + 1)->Number == bytCZ) select = i;
                    blnFirstFill_ = true;
                }
                for (const auto& zone : system->collZones) lstCoordZones->addItem(zone->StringToList());
                listBusy_ = false;
                SelectOnly(lstCoordZones, select);
            }
        }
        if (selected == 0) {
            // No system is chosen: the zones of the one shown before belong to none.
            listBusy_ = true;
            lstCoordZones->clear();
            listBusy_ = false;
        }
        EnableFrame(fraCoordSystem, selected == 1);
        for (QPushButton* b : {cmdUp, cmdDown, cmdDel, cmdToMapInfo}) b->setEnabled(selected >= 1);
        lstCoordZones_Click();
    } catch (const AppError&) {
        // the list's own handling passes failures over
    }
    listBusy_ = false;
    blnFill_ = was;
}

void frmCoordSystems::lstCoordZones_Click() {
    const bool was = blnFill_;
    blnFill_ = true;
    try {
        auto zone = CurrentZone();
        if (zone) {
            const quint8 number = zone->Number;
            const QString id = zone->ID;
            SelectZoneNumber(number);
            zone->Number = number;
            txtCoordZoneID->setText(id);
            LoadWGSconvertToFra();
        }
        EnableFrame(fraCoordZone, zone != nullptr);
        EnableFrame(fraWGS, zone != nullptr);
        const bool any = AnySelected(lstCoordZones) && CurrentSystem();
        for (QPushButton* b : {cmdUpZone, cmdDownZone, cmdDelZone}) b->setEnabled(any);
    } catch (const AppError&) {
    }
    blnFill_ = was;
}

void frmCoordSystems::SelectZoneNumber(int number) {
    if (number < 0 || number > kMaxZones) {
        // A number only a hand-edited file holds: the combo shows none and the zone keeps it.
        const QSignalBlocker block(cboCoordZoneNumber);
        cboCoordZoneNumber->setCurrentIndex(-1);
        return;
    }
    if (cboCoordZoneNumber->currentIndex() == number) cboCoordZoneNumber_Click();
    else cboCoordZoneNumber->setCurrentIndex(number);
}

void frmCoordSystems::RewriteSystemEntry() {
    auto system = CurrentSystem();
    if (system && AnySelected(lstCoordSystems)) lstCoordSystems->currentItem()->setText(system->NameToList());
}

void frmCoordSystems::RewriteZoneEntry() {
    auto zone = CurrentZone();
    if (zone) lstCoordZones->currentItem()->setText(zone->StringToList());
}

// ---- field changes ---------------------------------------------------------------------------

void frmCoordSystems::txtCoordSystemName_Change() {
    auto system = CurrentSystem();
    if (!system) return;
    try {
        system->Name = Servis::CleanString(txtCoordSystemName->text());
        RewriteSystemEntry();
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmCoordSystems::txtAdditionalInfo_Change() {
    auto system = CurrentSystem();
    if (!system) return;
    try {
        system->AdditionalInfo = Servis::CleanString(txtAdditionalInfo->text());
        RewriteSystemEntry();
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmCoordSystems::cboRegionKod_Click() {
    auto system = CurrentSystem();
    if (!system || cboRegionKod->currentIndex() < 0) return;
    system->Region = RegionCode();
    RewriteSystemEntry();
}

void frmCoordSystems::cboCoordZoneNumber_Click() {
    auto zone = CurrentZone();
    if (!zone || cboCoordZoneNumber->currentIndex() < 0) return;
    zone->Number = static_cast<quint8>(cboCoordZoneNumber->currentIndex());
    RewriteZoneEntry();
}

void frmCoordSystems::txtCoordZoneID_Change() {
    if (auto zone = CurrentZone()) zone->ID = txtCoordZoneID->text();
}

// ---- commands ----------------------------------------------------------------------------------

void frmCoordSystems::cmdAdd_Click() {
    try {
        auto system = std::make_shared<tavCoordSystem>();
        collWork_->Add(system);
        listBusy_ = true;
        lstCoordSystems->clearSelection();
        lstCoordSystems->addItem(system->Name);
        listBusy_ = false;
        SelectOnly(lstCoordSystems, lstCoordSystems->count() - 1);
        lstCoordSystems_Click();
        cmdAddZone_Click();
        txtCoordSystemName->setFocus();
        txtCoordSystemName->setCursorPosition(txtCoordSystemName->text().size());
    } catch (const AppError&) {
    }
    listBusy_ = false;
}

void frmCoordSystems::cmdAddZone_Click() {
    auto system = CurrentSystem();
    if (!system) return;
    if (lstCoordZones->count() >= kMaxZones) {
        MsgBox(QStringLiteral("Допускается создание не более 10 координатных зон"), platform::vbExclamation);
        return;
    }
    try {
        const int last = system->collZones.isEmpty() ? 0 : system->collZones.Item(system->collZones.Count())->Number;
        auto zone = std::make_shared<tavCoordZone>();
        system->collZones.Add(zone);
        listBusy_ = true;
        lstCoordZones->clearSelection();
        lstCoordZones->addItem(zone->StringToList());
        listBusy_ = false;
        SelectOnly(lstCoordZones, lstCoordZones->count() - 1);
        lstCoordZones_Click();
        SelectZoneNumber(last == 0 || last > 9 ? 1 : last + 1);
        cboCoordZoneNumber->setFocus();
    } catch (const AppError&) {
    }
    listBusy_ = false;
}

template <class Coll>
bool frmCoordSystems::DeleteSelected(QListWidget* list, Coll& items) {
    if (list->currentRow() < 0 || !AnySelected(list)) {
        MsgBox(QStringLiteral("Выберите строку в списке"), platform::vbCritical);
        return false;
    }
    if (MsgBox(QStringLiteral("Удалить выбранные строки?"), platform::vbYesNo + platform::vbQuestion) != platform::vbYes)
        return false;
    // The rows are taken first: removing an entry can move the selection to its neighbour.
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) rows.append(i);
    listBusy_ = true;
    for (qsizetype k = rows.size() - 1; k >= 0; --k) {
        delete list->takeItem(rows[k]);
        items.Remove(rows[k] + 1);
    }
    list->clearSelection();
    listBusy_ = false;
    return true;
}

void frmCoordSystems::cmdDel_Click() {
    try {
        if (DeleteSelected(lstCoordSystems, *collWork_)) lstCoordSystems_Click();
    } catch (const AppError& e) {
        listBusy_ = false;
        Servis::ShowError(e);
    }
}

void frmCoordSystems::cmdDelZone_Click() {
    auto system = CurrentSystem();
    if (!system) return;
    try {
        if (DeleteSelected(lstCoordZones, system->collZones)) lstCoordZones_Click();
    } catch (const AppError& e) {
        listBusy_ = false;
        Servis::ShowError(e);
    }
}

template <class Coll>
void frmCoordSystems::MoveSelected(QListWidget* list, Coll& items, int step) {
    const int n = list->count();
    if (n == 0) return;
    if (list->item(step < 0 ? 0 : n - 1)->isSelected()) return;
    QList<int> rows;
    for (int i = 0; i < n; ++i)
        if (list->item(i)->isSelected()) rows.append(i);
    if (rows.isEmpty()) return;
    const int current = list->currentRow();
    const bool currentMoves = rows.contains(current);
    if (step > 0) std::reverse(rows.begin(), rows.end());
    listBusy_ = true;
    for (int row : rows) {
        const int to = row + step;
        list->insertItem(to, list->takeItem(row));
        auto value = items.Item(row + 1);
        items.Remove(row + 1);
        if (to + 1 > items.Count()) items.Add(value);
        else items.AddBefore(value, to + 1);
    }
    list->clearSelection();
    list->setCurrentRow(currentMoves ? current + step : current, QItemSelectionModel::NoUpdate);
    for (int row : rows) list->item(row + step)->setSelected(true);
    listBusy_ = false;
}

void frmCoordSystems::cmdUp_Click() {
    try {
        MoveSelected(lstCoordSystems, *collWork_, -1);
        lstCoordSystems_Click();
    } catch (const AppError&) {
    }
    listBusy_ = false;
}

void frmCoordSystems::cmdDown_Click() {
    try {
        MoveSelected(lstCoordSystems, *collWork_, 1);
        lstCoordSystems_Click();
    } catch (const AppError&) {
    }
    listBusy_ = false;
}

void frmCoordSystems::cmdUpZone_Click() {
    auto system = CurrentSystem();
    if (!system) return;
    try {
        MoveSelected(lstCoordZones, system->collZones, -1);
        lstCoordZones_Click();
    } catch (const AppError&) {
    }
    listBusy_ = false;
}

void frmCoordSystems::cmdDownZone_Click() {
    auto system = CurrentSystem();
    if (!system) return;
    try {
        MoveSelected(lstCoordZones, system->collZones, 1);
        lstCoordZones_Click();
    } catch (const AppError&) {
    }
    listBusy_ = false;
}

void frmCoordSystems::cmd51794_Click() {
    try {
        if (MsgBox(QStringLiteral("Установить параметры преобразования в соответствии с Гост 51794-2008 ?"),
                   platform::vbYesNo + platform::vbQuestion) != platform::vbYes)
            return;
        const std::pair<tavText*, double> values[] = {
            {txtaP, 6378245},     {txtalP, 298.3},      {txtaW, 6378137},   {txtalW, 298.257223563},
            {txtdX84, 23.57},     {txtdY84, -140.95},   {txtdZ84, -79.8},   {txtwX, 0},
            {txtwY, -0.35},       {txtwZ, -0.79},       {txtms, -2.2e-07}};
        for (const auto& [box, value] : values) box->setTextDouble(value);
    } catch (const AppError& e) {
        MsgBox(e.description());
    }
}

void frmCoordSystems::lblAffin_Click() {
    try {
        if (MsgBox(QStringLiteral("Очистить параметры афинного преобразования?"), platform::vbYesNo + platform::vbQuestion) !=
            platform::vbYes)
            return;
        for (tavText* box : {txta0, txta1, txta2, txtb0, txtb1, txtb2}) box->setTextDouble(0);
    } catch (const AppError& e) {
        MsgBox(e.description());
    }
}

void frmCoordSystems::ExportMapInfo(bool leftButton) {
    if (collWork_->isEmpty()) return;
    try {
        QString text;
        for (int i = 0; i < lstCoordSystems->count(); ++i)
            if (lstCoordSystems->item(i)->isSelected()) text += collWork_->Item(i + 1)->ExportSystemMapInfo() + Servis::CrLf();
        QString path;
        bool cancelled = false;
        if (!Servis::ShowSaveDialog(path, QStringLiteral("prj-файлы (*.prj)|*.prj|txt-файлы (*.txt)|*.txt|Все файлы (*.*)|*.*"),
                                    QStringLiteral("Системы координат Вемора"), QStringLiteral("prj"), cancelled))
            return;
        try {
            if (leftButton)
                tavSignature::SaveText(path, text);
            else
                tavSignature::SaveTextUTF8(path, text);
        } catch (const AppError& e) {
            MsgBox(QStringLiteral("Не удалось записать файл \"") + path + QStringLiteral("\": ") + e.description(),
                   platform::vbCritical);
        }
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmCoordSystems::cmdPrinat_Click() {
    // A parameter box that does not hold a number would be stored as 0 without a word.
    if (CurrentZone()) {
        for (tavText* box : ParameterBoxes()) {
            double value = 0;
            const QString text = box->txt->text().trimmed();
            if (!text.isEmpty() && !Servis::TryStrToDbl(text, value)) {
                MsgBox(QStringLiteral("Некорректное значение"), platform::vbExclamation);
                box->txt->setFocus();
                box->txt->selectAll();
                return;
            }
        }
    }
    try {
        tavXML::SaveCoordSystems(collWork_);
        Servis::SetCoordSystemProject();
        strCS = AnySelected(lstCoordSystems) && lstCoordSystems->currentItem() ? lstCoordSystems->currentItem()->text()
                                                                                : QString();
        bytCZ = AnySelected(lstCoordZones) && lstCoordZones->currentItem() ? GetZoneNumber(lstCoordZones->currentItem()->text())
                                                                            : 0;
        blnOk = true;
        accept();
    } catch (const AppError& e) {
        if (e.number() == Err::OutOfRange)
            MsgBox(QStringLiteral("Введите значение"), platform::vbExclamation);
        else if (e.number() == Err::TypeMismatch)
            MsgBox(QStringLiteral("Некорректное значение"), platform::vbExclamation);
        else
            Servis::ShowError(e);
    }
}

void frmCoordSystems::cmdClose_Click() { reject(); }

quint8 frmCoordSystems::GetZoneNumber(const QString& entry) {
    qint32 value = 0;
    if (Servis::IsLongText(entry, value, true) && value <= 255) return static_cast<quint8>(value);
    return 0;
}

// ---- presets and imports -----------------------------------------------------------------------

void frmCoordSystems::LoadMSKauto(bool blnMsg) {
    try {
        qint32 region = 0;
        const bool regionOk = Servis::IsLongText(RegionCode(), region, true) && region <= 255;
        const int zoneIndex = cboCoordZoneNumber->currentIndex();
        std::shared_ptr<tavWGSconvert> set;
        if (regionOk && zoneIndex >= 0)
            set = tavCoordinatesConvert::GetMapInfoConvert(static_cast<quint8>(region), static_cast<quint8>(zoneIndex));
        if (set && !set->IsBadSettings()) {
            if (!CurrentZone()) return;
            auto current = CurrentWGSconvert();
            if (!current->IsBadSettings() &&
                MsgBox(QStringLiteral("Заменить указанные данные на параметры системы: ") + set->Name,
                       platform::vbYesNo + platform::vbQuestion) != platform::vbYes)
                return;
            LoadWGSconvertToFra(set);
            SaveFraToWGSconvert(true);
            return;
        }
        if (blnMsg) {
            QString text = QStringLiteral("Не удалось автоматически подобрать параметры для системы МСК-") +
                           (cboRegionKod->count() > 0 ? cboRegionKod->currentText() : RegionCode());
            if (zoneIndex > 0) text += QStringLiteral(", зона ") + QString::number(zoneIndex);
            MsgBox(text);
        }
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmCoordSystems::cmdLoadMSKfromFile_Click() {
    QString path;
    if (!Servis::ShowOpenDialog(path,
                                QStringLiteral("MapInfo-projection файлы (*.prj)|*.prj|Текстовые файлы (*.txt)|*.txt|Все "
                                               "файлы (*.*)|*.*"),
                                QString(), QStringLiteral("prj")))
        return;
    ImportWGSconvert(path);
}

void frmCoordSystems::cmdLoadMSKfromSettings_Click() { ImportWGSconvert(QString()); }

void frmCoordSystems::ImportWGSconvert(const QString& path) {
    try {
        Servis::UnloadFormByName(QStringLiteral("frmTransKoorImport"));
        frmTransKoorImport dialog(this);
        dialog.strFile = path;
        dialog.Show();
        if (!dialog.objWGSconvert || !CurrentZone()) return;
        CurrentZone()->objWGSconvert = dialog.objWGSconvert;
        LoadWGSconvertToFra();
    } catch (const AppError& e) {
        MsgBox(e.description());
    }
}

#include "moc_frm_coord_systems.cpp"
