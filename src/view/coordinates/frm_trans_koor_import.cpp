// The import of transformation parameters (see frm_trans_koor_import.h).

#include "view/coordinates/frm_trans_koor_import.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "common/error.h"
#include "common/numbers.h"
#include "common/startup.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "geometry/coords/wgs_convert.h"
#include "platform/ui.h"
#include "settings/setting_file.h"

namespace {

const QString kSection = QStringLiteral("TransKoor");

// The remembered 0-based position under the key; -1 when none or not a whole number.
int RememberedIndex(const QString& key) {
    const QString text = tavXML::GetSettingXML(kSection, key, QStringLiteral("-1")).trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : -1;
}

}  // namespace

frmTransKoorImport::frmTransKoorImport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTransKoorImport"));
    setWindowTitle(QStringLiteral("Импорт параметров перехода"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));

    auto* frame = new QGroupBox(QStringLiteral("Загрузка параметров перехода"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    cboRegion = new QComboBox(frame);
    cboRegion->setObjectName(QStringLiteral("cboRegion"));
    cboRegion->setMinimumWidth(420);
    cboZone = new QComboBox(frame);
    cboZone->setObjectName(QStringLiteral("cboZone"));
    grid->addWidget(new QLabel(QStringLiteral("Регион"), frame), 0, 0);
    grid->addWidget(cboRegion, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Зона (район)"), frame), 1, 0);
    grid->addWidget(cboZone, 1, 1);

    lblDownload = new QLabel(QStringLiteral("Параметры местных систем координат (МСК)"), this);
    lblDownload->setObjectName(QStringLiteral("lblDownload"));
    lblDownload->setAlignment(Qt::AlignCenter);
    lblDownload->setStyleSheet(QStringLiteral("color: palette(link); text-decoration: underline;"));
    lblDownload->setCursor(Qt::PointingHandCursor);
    lblDownload->installEventFilter(this);

    cmdPrinat = new QPushButton(QStringLiteral("OK"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdPrinat->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("Отмена"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPrinat);
    buttons->addWidget(cmdClose);

    auto* main = new QVBoxLayout(this);
    main->addWidget(frame);
    main->addWidget(lblDownload);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(cboRegion, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_) cboRegion_Click();
    });
    connect(cboZone, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_) cboZone_Click();
    });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

frmTransKoorImport::~frmTransKoorImport() = default;

int frmTransKoorImport::Show() {
    Servis::RegisterForm(this);
    Form_Load();
    return controls::ShowModal(*this);
}

QString frmTransKoorImport::LinkAddress() {
    const QUrl url(tavXML::GetSettingXML(kSection, QStringLiteral("strMSKLink")).trimmed(), QUrl::StrictMode);
    // Only a web page is opened: a setting cannot make the link start a program or open a file.
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QStringLiteral("https") && url.scheme() != QStringLiteral("http")))
        return QString();
    return url.toString();
}

void frmTransKoorImport::Form_Load() {
    Servis::ScaleForm(this);
    objWGSconvert = nullptr;
    group_ = nullptr;
    zone_ = nullptr;
    const QString link = LinkAddress();
    lblDownload->setVisible(!link.isEmpty());
    if (!link.isEmpty())
        lblDownload->setToolTip(QStringLiteral("Открыть страницу параметров местных систем координат на сайте ") +
                                QUrl(link).host());
    try {
        LoadRegions();
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
        return;
    }
    const int r = RememberedIndex(QStringLiteral("cboRegion"));
    if (r >= 0 && r < cboRegion->count()) {
        cboRegion->setCurrentIndex(r);
        if (cboRegion->currentIndex() == r && !group_) cboRegion_Click();
    }
    const int z = RememberedIndex(QStringLiteral("cboZone"));
    if (z >= 0 && z < cboZone->count()) {
        cboZone->setCurrentIndex(z);
        if (!zone_) cboZone_Click();
    }
}

void frmTransKoorImport::LoadRegions() {
    loading_ = true;
    cboRegion->clear();
    cboZone->clear();
    loading_ = false;
    groups_ = {};
    QString path = strFile;
    platform::ChosenFileRefusal why;
    std::optional<tavCoordinatesConvert::MapInfoGroups> read = tavCoordinatesConvert::LoadMapInfoList(path, &why);
    if (!read) {
        // A device, a FIFO, a folder or a file no list comes near is named as what it is.
        if (why.kind == platform::ChosenFileRefusal::NotAFile || why.kind == platform::ChosenFileRefusal::TooLarge)
            Servis::Raise(Err::InvalidCall, QStringLiteral("Файл \"") + path + QStringLiteral("\" не прочитан: ") +
                                                platform::ChosenFileText(why, tavCoordinatesConvert::kMapInfoListMost, path));
        if (!QFileInfo::exists(path))
            Servis::Raise(Err::FileNotFound, QStringLiteral("Не найден файл списка систем координат \"") + path + u'"');
        Servis::Raise(Err::InvalidCall, QStringLiteral("Файл \"") + path + QStringLiteral("\" не содержит списка систем координат"));
    }
    groups_ = *read;
    if (groups_.isEmpty())
        Servis::Raise(Err::InvalidCall, QStringLiteral("Файл \"") + path + QStringLiteral("\" не содержит списка систем координат"));
    loading_ = true;
    for (const auto& group : groups_) cboRegion->addItem(group->Key);
    cboRegion->setCurrentIndex(-1);
    loading_ = false;
    if (groups_.Count() > 20) Servis::SetComboDropDown(cboRegion, static_cast<qint16>(groups_.Count()), 0, 20);
}

void frmTransKoorImport::cboRegion_Click() {
    loading_ = true;
    cboZone->clear();
    loading_ = false;
    zone_ = nullptr;
    group_ = nullptr;
    const int i = cboRegion->currentIndex();
    if (i < 0 || i >= groups_.Count()) return;
    group_ = groups_.Item(i + 1);
    loading_ = true;
    for (const auto& set : group_->objCollection) cboZone->addItem(set->Name);
    cboZone->setCurrentIndex(-1);
    loading_ = false;
    tavXML::SaveSettingXML(kSection, QStringLiteral("cboRegion"), QString::number(i));
}

void frmTransKoorImport::cboZone_Click() {
    const int j = cboZone->currentIndex();
    if (!group_ || j < 0 || j >= group_->objCollection.Count()) return;
    zone_ = group_->objCollection.Item(j + 1);
    tavXML::SaveSettingXML(kSection, QStringLiteral("cboZone"), QString::number(j));
}

void frmTransKoorImport::cmdPrinat_Click() {
    objWGSconvert = zone_;
    accept();
}

void frmTransKoorImport::cmdClose_Click() {
    objWGSconvert = nullptr;
    reject();
}

void frmTransKoorImport::lblDownload_Click() {
    const QString link = LinkAddress();
    if (link.isEmpty()) return;
    Servis::ShowOrSay(link, QStringLiteral("Страница параметров местных систем координат: ") + link);
}

bool frmTransKoorImport::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblDownload && event->type() == QEvent::MouseButtonRelease) {
        lblDownload_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_frm_trans_koor_import.cpp"
