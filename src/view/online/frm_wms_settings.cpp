#include "view/online/frm_wms_settings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/error.h"
#include "controls/modal.h"
#include "platform/ui.h"
#include "settings/global/settings_lists.h"
#include "settings/global/wms_setting.h"

frmWMSsettings::frmWMSsettings(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmWMSsettings"));
    setWindowTitle(QStringLiteral("Настройка геопорталов"));
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    const auto line = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        connect(e, &QLineEdit::textEdited, this, [this] { FieldsToSource(); });
        return e;
    };
    const auto check = [this](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        connect(c, &QCheckBox::clicked, this, [this] { FieldsToSource(); });
        return c;
    };

    lstWMS = new QListWidget(this);
    lstWMS->setObjectName(QStringLiteral("lstWMS"));
    lstWMS->setMinimumSize(520, 180);
    connect(lstWMS, &QListWidget::currentRowChanged, this, [this] { lstWMS_Click(); });
    cmdAdd = button("cmdAdd", QStringLiteral("Добавить"));
    cmdDelete = button("cmdDelete", QStringLiteral("Удалить"));
    cmdUp = button("cmdUp", QStringLiteral("Вверх"));
    cmdDown = button("cmdDown", QStringLiteral("Вниз"));
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdUp, &QPushButton::clicked, this, [this] { cmdMove_Click(-1); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { cmdMove_Click(1); });

    txtName = line("txtName");
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(i == 0 ? QStringLiteral("Тайловый сервер") : QStringLiteral("Папка растров (MapInfo *.tab)"), this);
        o->setObjectName(QStringLiteral("optType(%1)").arg(i));
        connect(o, &QRadioButton::clicked, this, [this] { FieldsToSource(); });
        optType << o;
    }
    txtConnection = line("txtConnection");
    txtConnection->setToolTip(QStringLiteral("Шаблон адреса: {S} - сервер (a, b, c), {Z} - масштаб, {X}, {Y} - номер фрагмента"));
    txtTileExt = line("txtTileExt");
    txtTileExt->setPlaceholderText(QStringLiteral("png"));
    txtZoomMax = line("txtZoomMax");
    chkEllipsoid = check("chkEllipsoid", QStringLiteral("Эллипсоидальная проекция Меркатора"));
    txtFileRaster = line("txtFileRaster");
    cmdFolder = button("cmdFolder", QStringLiteral("..."));
    connect(cmdFolder, &QPushButton::clicked, this, [this] { cmdFolder_Click(); });
    chkTransparent = check("chkTransparent", QStringLiteral("Белый цвет прозрачный"));
    chkCut = check("chkCut", QStringLiteral("Обрезать растры"));
    cmdOK = button("cmdOK", QStringLiteral("ОК"));
    cmdCancel = button("cmdCancel", QStringLiteral("Отмена"));
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* listButtons = new QVBoxLayout;
    for (QPushButton* b : {cmdAdd, cmdDelete, cmdUp, cmdDown}) listButtons->addWidget(b);
    listButtons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(lstWMS, 1);
    top->addLayout(listButtons);

    auto* fields = new QGroupBox(QStringLiteral("Геопортал"), this);
    auto* form = new QFormLayout(fields);
    form->addRow(QStringLiteral("Наименование"), txtName);
    auto* types = new QHBoxLayout;
    types->addWidget(optType[0]);
    types->addWidget(optType[1]);
    types->addStretch();
    form->addRow(QStringLiteral("Вид"), types);
    form->addRow(QStringLiteral("Шаблон адреса"), txtConnection);
    auto* tileRow = new QHBoxLayout;
    tileRow->addWidget(txtTileExt);
    tileRow->addWidget(new QLabel(QStringLiteral("Наибольший масштаб (0-19)"), this));
    tileRow->addWidget(txtZoomMax);
    form->addRow(QStringLiteral("Расширение файлов"), tileRow);
    form->addRow(QString(), chkEllipsoid);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(txtFileRaster, 1);
    folderRow->addWidget(cmdFolder);
    form->addRow(QStringLiteral("Папка растров"), folderRow);
    auto* rasterFlags = new QHBoxLayout;
    rasterFlags->addWidget(chkTransparent);
    rasterFlags->addWidget(chkCut);
    rasterFlags->addStretch();
    form->addRow(QString(), rasterFlags);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(fields);
    layout->addLayout(bottom);

    for (const auto& source : tavXML::settingsLists().collWMSsettings)
        sources_.append(std::make_shared<tavWMSsetting>(*source));
    RefillList(sources_.isEmpty() ? -1 : 0);
}

frmWMSsettings::~frmWMSsettings() = default;

bool frmWMSsettings::Show() {
    controls::ShowModal(*this);
    return blnOk;
}

std::shared_ptr<tavWMSsetting> frmWMSsettings::Current() const {
    const int row = lstWMS->currentRow();
    return row >= 0 && row < sources_.size() ? sources_[row] : nullptr;
}

void frmWMSsettings::RefillList(int row) {
    filling_ = true;
    lstWMS->clear();
    for (const auto& source : sources_) lstWMS->addItem(source->NameToList());
    lstWMS->setCurrentRow(row);
    filling_ = false;
    ShowSource();
}

void frmWMSsettings::ShowSource() {
    const auto s = Current();
    filling_ = true;
    const tavWMSsetting empty;
    const tavWMSsetting& v = s ? *s : empty;
    txtName->setText(v.Name);
    optType[0]->setChecked(!v.IsRaster());
    optType[1]->setChecked(v.IsRaster());
    txtConnection->setText(v.Connection);
    txtTileExt->setText(v.TileExt);
    txtZoomMax->setText(v.ZoomMax);
    chkEllipsoid->setChecked(v.Ellipsoid.trimmed() == QLatin1String("1"));
    txtFileRaster->setText(v.FileRaster);
    chkTransparent->setChecked(v.TransparentRaster);
    chkCut->setChecked(v.CutRaster);
    for (QWidget* w : std::initializer_list<QWidget*>{txtName, optType[0], optType[1], txtConnection, txtTileExt, txtZoomMax,
                                                      chkEllipsoid, txtFileRaster, cmdFolder, chkTransparent, chkCut, cmdDelete})
        w->setEnabled(s != nullptr);
    const bool raster = s && v.IsRaster();
    for (QWidget* w : std::initializer_list<QWidget*>{txtConnection, txtTileExt, txtZoomMax, chkEllipsoid})
        w->setEnabled(s && !raster);
    for (QWidget* w : std::initializer_list<QWidget*>{txtFileRaster, cmdFolder, chkTransparent, chkCut}) w->setEnabled(raster);
    const int row = lstWMS->currentRow();
    cmdUp->setEnabled(row > 0);
    cmdDown->setEnabled(row >= 0 && row + 1 < sources_.size());
    cmdAdd->setEnabled(sources_.size() < kMaxOffered);
    filling_ = false;
}

void frmWMSsettings::FieldsToSource() {
    const auto s = Current();
    if (filling_ || !s) return;
    s->Name = txtName->text();
    s->TypeConnection = optType[1]->isChecked() ? 1 : 0;
    s->Connection = txtConnection->text().trimmed();
    s->TileExt = txtTileExt->text().trimmed();
    s->ZoomMax = txtZoomMax->text().trimmed();
    s->Ellipsoid = chkEllipsoid->isChecked() ? QStringLiteral("1") : QString();
    s->FileRaster = txtFileRaster->text().trimmed();
    s->TransparentRaster = chkTransparent->isChecked();
    s->CutRaster = chkCut->isChecked();
    lstWMS->currentItem()->setText(s->NameToList());
    ShowSource();
}

void frmWMSsettings::lstWMS_Click() {
    if (!filling_) ShowSource();
}

void frmWMSsettings::cmdAdd_Click() {
    if (sources_.size() >= kMaxOffered) return;
    auto s = std::make_shared<tavWMSsetting>();
    s->Name = QStringLiteral("Геопортал %1").arg(sources_.size() + 1);
    sources_.append(s);
    RefillList(int(sources_.size()) - 1);
    txtName->setFocus();
    txtName->selectAll();
}

void frmWMSsettings::cmdDelete_Click() {
    const int row = lstWMS->currentRow();
    if (row < 0 || row >= sources_.size()) return;
    sources_.removeAt(row);
    RefillList(std::min<int>(row, int(sources_.size()) - 1));
}

void frmWMSsettings::cmdMove_Click(int step) {
    const int row = lstWMS->currentRow(), to = row + step;
    if (row < 0 || to < 0 || to >= sources_.size()) return;
    sources_.swapItemsAt(row, to);
    RefillList(to);
}

void frmWMSsettings::cmdFolder_Click() {
    const QString folder = platform::ui().chooseFolder(QStringLiteral("Папка растров"), txtFileRaster->text());
    if (folder.isEmpty()) return;
    txtFileRaster->setText(folder);
    FieldsToSource();
}

void frmWMSsettings::cmdOK_Click() {
    try {
        tavXML::WMSsettingList list;
        for (const auto& s : sources_) list.Add(s);
        tavXML::SaveWMSsettings(list);
        blnOk = true;
        accept();
    } catch (const AppError& e) {
        platform::MsgBox(Servis::ErrorText(e));
    }
}

void frmWMSsettings::cmdCancel_Click() { reject(); }
