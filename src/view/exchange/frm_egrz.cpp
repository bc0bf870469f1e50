#include "view/exchange/frm_egrz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/error.h"
#include "common/files.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "platform/ui.h"

frmEGRZ::frmEGRZ(quint8 status, const QString& initDir, QWidget* parent)
    : QDialog(parent), bytStatus_(status), strInitDir_(initDir) {
    setObjectName(QStringLiteral("frmEGRZ"));
    setWindowTitle(QStringLiteral("Выберите папку"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    dirs_ = new QFileSystemModel(this);
    dirs_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    dirs_->setRootPath(QStringLiteral("/"));
    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(dirs_);
    for (int c = 1; c < dirs_->columnCount(); ++c) Dir1->hideColumn(c);
    Dir1->header()->hide();
    Dir1->setMinimumSize(320, 260);
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (!revealing_) Dir1_Change(dirs_->filePath(index));
    });
    // The folders load in the background: the shown folder is opened in the tree as its
    // parents arrive.
    connect(dirs_, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        if (folder_ == path || folder_.startsWith(path.endsWith(u'/') ? path : path + u'/')) Reveal();
    });

    lblPath = new QLabel(this);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    lblPath->setWordWrap(true);
    txtNewDir = new QLineEdit(this);
    txtNewDir->setObjectName(QStringLiteral("txtNewDir"));
    cmdNewDir = new QPushButton(QStringLiteral("Создать папку"), this);
    cmdNewDir->setObjectName(QStringLiteral("cmdNewDir"));
    connect(cmdNewDir, &QPushButton::clicked, this, [this] { cmdNewDir_Click(); });

    lblCSVformat = new QLabel(QStringLiteral("Формат:"), this);
    lblCSVformat->setObjectName(QStringLiteral("lblCSVformat"));
    cboCSVformat = new QComboBox(this);
    cboCSVformat->setObjectName(QStringLiteral("cboCSVformat"));
    cboCSVformat->addItems({QStringLiteral("CSV"), QStringLiteral("ТехноКад"), QStringLiteral("TXT")});
    connect(cboCSVformat, &QComboBox::currentIndexChanged, this, [this] { cboCSVformat_Click(); });

    frmSeparate = new QGroupBox(QStringLiteral("Разделитель полей"), this);
    frmSeparate->setObjectName(QStringLiteral("frmSeparate"));
    auto* sepLayout = new QHBoxLayout(frmSeparate);
    const QStringList sepCaptions = {QString(), QStringLiteral("Tab"), QStringLiteral("Пробел"), QStringLiteral(";"),
                                     QStringLiteral(", ")};
    for (int i = 1; i <= 4; ++i) {
        optSep[i] = new QRadioButton(sepCaptions.at(i), frmSeparate);
        optSep[i]->setObjectName(QStringLiteral("optSep(%1)").arg(i));
        sepLayout->addWidget(optSep[i]);
    }
    frmCommaPointSep = new QGroupBox(QStringLiteral("Разделитель целой и дробной части"), this);
    frmCommaPointSep->setObjectName(QStringLiteral("frmCommaPointSep"));
    auto* commaLayout = new QHBoxLayout(frmCommaPointSep);
    const QStringList commaCaptions = {QStringLiteral("Системный"), QStringLiteral("Точка"), QStringLiteral("Запятая")};
    for (int i = 0; i <= 2; ++i) {
        optCommaPointSep[i] = new QRadioButton(commaCaptions.at(i), frmCommaPointSep);
        optCommaPointSep[i]->setObjectName(QStringLiteral("optCommaPointSep(%1)").arg(i));
        commaLayout->addWidget(optCommaPointSep[i]);
    }
    chkEGRZyx = new QCheckBox(QStringLiteral("Менять местами X и Y"), this);
    chkEGRZyx->setObjectName(QStringLiteral("chkEGRZyx"));
    chkMifMidTochki = new QCheckBox(QStringLiteral("Экспортировать имена точек"), this);
    chkMifMidTochki->setObjectName(QStringLiteral("chkMifMidTochki"));
    chkExportWGS84 = new QCheckBox(QStringLiteral("Координаты в системе WGS-84"), this);
    chkExportWGS84->setObjectName(QStringLiteral("chkExportWGS84"));
    chkExportWGS84->setToolTip(QStringLiteral("Экспортировать координаты в системе WGS-84"));
    chkMifMid = new QCheckBox(QStringLiteral("Каждый контур в отдельный слой"), this);
    chkMifMid->setObjectName(QStringLiteral("chkMifMid"));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Отмена"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        try {
            cmdOK_Click();
        } catch (const AppError& e) {
            Servis::ShowError(e);
        }
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(Dir1, 0, 0, 1, 2);
    grid->addWidget(lblPath, 1, 0, 1, 2);
    grid->addWidget(txtNewDir, 2, 0);
    grid->addWidget(cmdNewDir, 2, 1);
    auto* format = new QHBoxLayout;
    format->addWidget(lblCSVformat);
    format->addWidget(cboCSVformat, 1);
    grid->addLayout(format, 3, 0, 1, 2);
    grid->addWidget(frmSeparate, 4, 0, 1, 2);
    grid->addWidget(frmCommaPointSep, 5, 0, 1, 2);
    grid->addWidget(chkEGRZyx, 6, 0, 1, 2);
    grid->addWidget(chkMifMidTochki, 7, 0, 1, 2);
    grid->addWidget(chkExportWGS84, 8, 0, 1, 2);
    grid->addWidget(chkMifMid, 9, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 10, 0, 1, 2);
    Form_Load();
}

QString frmEGRZ::ShowEGRZ(quint8 status, const QString& initDir, QWidget* parent) {
    frmEGRZ form(status, initDir, parent);
    controls::ShowModal(form);
    return form.strInitDirExpEGRZ();
}

void frmEGRZ::Form_Load() {
    Servis::ScaleForm(this, false);
    result_.clear();
    const auto& s = Servis::settings();
    const bool lists = bytStatus_ == 1;
    frmSeparate->setVisible(lists);
    frmCommaPointSep->setVisible(lists);
    chkExportWGS84->setVisible(lists);
    lblCSVformat->setVisible(lists);
    cboCSVformat->setVisible(lists);
    chkMifMid->setVisible(bytStatus_ == 2);
    chkMifMidTochki->setVisible(bytStatus_ != 3);
    if (lists) {
        if (s.bytEGRZsep >= 1 && s.bytEGRZsep <= 4) optSep[s.bytEGRZsep]->setChecked(true);
        else optSep[1]->setChecked(true);
        optCommaPointSep[s.bytCommaPoint <= 2 ? s.bytCommaPoint : 0]->setChecked(true);
        chkExportWGS84->setChecked(s.blnExportWGS84);
        cboCSVformat->setCurrentIndex(s.bytCSVformat <= 2 ? s.bytCSVformat : 0);
        cboCSVformat_Click();
        txtNewDir->setText(cboCSVformat->currentText());
        chkMifMidTochki->setChecked(s.blnMifMidTochki);
    } else if (bytStatus_ == 3) {
        txtNewDir->setText(QStringLiteral("QNT"));
    } else {
        chkMifMid->setChecked(s.blnMifMid);
        chkMifMidTochki->setChecked(s.blnMifMidTochki);
        txtNewDir->setText(QStringLiteral("MapInfo"));
    }
    chkEGRZyx->setChecked(s.blnEGRZyx);
    QString start = strInitDir_.isEmpty() ? QString() : QFileInfo(strInitDir_).absolutePath();
    if (start.isEmpty() || !QFileInfo(start).isDir()) start = QDir::homePath();
    Dir1_Change(start);
}

void frmEGRZ::cboCSVformat_Click() {
    const bool techno = cboCSVformat->currentIndex() == 1;
    frmSeparate->setEnabled(!techno);
    chkExportWGS84->setEnabled(!techno);
    chkMifMidTochki->setEnabled(!techno);
}

void frmEGRZ::Dir1_Change(const QString& folder) {
    folder_ = QDir::cleanPath(folder);
    lblPath->setText(QStringLiteral("Файлы с координатами сохранятся в папку:\r\n") + folder_);
    Reveal();
}

void frmEGRZ::Reveal() {
    const QModelIndex index = dirs_->index(folder_);
    if (!index.isValid()) return;
    revealing_ = true;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) Dir1->expand(p);
    Dir1->setCurrentIndex(index);
    Dir1->scrollTo(index, QAbstractItemView::PositionAtCenter);
    revealing_ = false;
}

void frmEGRZ::cmdNewDir_Click() {
    const QString name = txtNewDir->text();
    if (name.isEmpty()) {
        txtNewDir->setFocus();
        platform::MsgBox(QStringLiteral("Введите имя новой папки"));
        return;
    }
    const QString path = folder_ + (folder_.endsWith(u'/') ? QString() : QStringLiteral("/")) + name;
    if (tavZIP::CreateExportFolder(path)) Dir1_Change(path);
}

bool frmEGRZ::cmdOK_Click() {
    auto& s = Servis::settings();
    if (bytStatus_ == 1) {
        quint8 sep = 1;
        for (int i = 1; i <= 4; ++i)
            if (optSep[i]->isChecked()) {
                sep = quint8(i);
                break;
            }
        quint8 comma = 0;
        for (int i = 0; i <= 2; ++i)
            if (optCommaPointSep[i]->isChecked()) comma = quint8(i);
        // The system's decimal separator is "," in this program: with the "," field separator the
        // fields of a line could not be told apart.
        if (cboCSVformat->currentIndex() != 1 && sep == 4 && comma != 1) {
            platform::MsgBox(QStringLiteral("Разделитель полей совпадает с разделителем дробной части"), platform::vbExclamation);
            return false;
        }
        s.bytEGRZsep = sep;
        s.blnExportWGS84 = chkExportWGS84->isChecked();
        s.bytCSVformat = quint8(cboCSVformat->currentIndex());
        s.bytCommaPoint = comma;
        s.blnMifMidTochki = chkMifMidTochki->isChecked();
    } else if (bytStatus_ == 2) {
        s.blnMifMid = chkMifMid->isChecked();
        s.blnMifMidTochki = chkMifMidTochki->isChecked();
    }
    s.blnEGRZyx = chkEGRZyx->isChecked();
    result_ = folder_ + (folder_.endsWith(u'/') ? QString() : QStringLiteral("/"));
    accept();
    return true;
}

void frmEGRZ::cmdCancel_Click() {
    result_.clear();
    reject();
}

#include "moc_frm_egrz.cpp"
