#include "view/records/frm_kladr_edit.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

#include "common/numbers.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "settings/setting_file.h"
#include "view/records/frm_kladr.h"

namespace {

void KladrEditTrap(const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        QApplication::restoreOverrideCursor();
        platform::MsgBox(e.description());
    }
}

const QString kKladrEditBusy = QStringLiteral("Идёт копирование. Процесс может занять несколько минут...");

}  // namespace

frmKladrEdit::frmKladrEdit(frmKLADR* picker, QWidget* parent) : QDialog(parent), picker_(picker) {
    setObjectName(QStringLiteral("frmKladrEdit"));
    setWindowTitle(QStringLiteral("Настройка справочника КЛАДР"));
    buildControls();
}

frmKladrEdit::~frmKladrEdit() = default;

void frmKladrEdit::buildControls() {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* v = new QVBoxLayout(this);
    const auto button = [this, v](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setMinimumHeight(36);
        v->addWidget(b);
        return b;
    };
    lblDownload = new QLabel(QStringLiteral("Загрузить базу данных КЛАДР с сайта ГНИВЦ"), this);
    lblDownload->setObjectName(QStringLiteral("lblDownload"));
    lblDownload->setAlignment(Qt::AlignCenter);
    lblDownload->setToolTip(QStringLiteral("Загрузить базу данных КЛАДР в формате DBF"));
    lblDownload->setForegroundRole(QPalette::Highlight);
    lblDownload->setCursor(Qt::PointingHandCursor);
    lblDownload->installEventFilter(this);
    v->addWidget(lblDownload);
    cmdSetFolder = button("cmdSetFolder", QStringLiteral("Указать папку с файлами КЛАДР"));
    cmdSetFolder->setMinimumHeight(48);
    cmdClearRows = button("cmdClearRows", QStringLiteral("Очистить базу данных программы"));
    cmdClear = button("cmdClear", QStringLiteral("Пересоздать базу данных программы"));
    cmdClear->hide();
    cboRegion = new QComboBox(this);
    cboRegion->setObjectName(QStringLiteral("cboRegion"));
    v->addWidget(cboRegion);
    cmdAddRegion = button("cmdAddRegion", QStringLiteral("Добавить регион в программу"));
    cboDistrict = new QComboBox(this);
    cboDistrict->setObjectName(QStringLiteral("cboDistrict"));
    v->addWidget(cboDistrict);
    cmdAddDistrict = button("cmdAddDistrict", QStringLiteral("Добавить район в программу"));
    cmdToXML[0] = button("cmdToXML(0)", QStringLiteral("КЛАДР в XML"));
    cmdToXML[1] = button("cmdToXML(1)", QStringLiteral("SOCR в XML"));
    cmdToXML[0]->hide();
    cmdToXML[1]->hide();
    setMinimumWidth(480);

    connect(cmdSetFolder, &QPushButton::clicked, this, [this] { cmdSetFolder_Click(); });
    connect(cmdClearRows, &QPushButton::clicked, this, [this] { cmdClearRows_Click(); });
    connect(cmdAddRegion, &QPushButton::clicked, this, [this] { cmdAddRegion_Click(); });
    connect(cmdAddDistrict, &QPushButton::clicked, this, [this] { cmdAddDistrict_Click(); });
    connect(cmdToXML[0], &QPushButton::clicked, this, [this] { cmdToXML_Click(0); });
    connect(cmdToXML[1], &QPushButton::clicked, this, [this] { cmdToXML_Click(1); });
    connect(cboRegion, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) cboRegion_Click();
    });
    connect(cboDistrict, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) cboDistrict_Click();
    });
}

bool frmKladrEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblDownload) {
        QFont f = lblDownload->font();
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            f.setUnderline(event->type() == QEvent::Enter);
            lblDownload->setFont(f);
        } else if (event->type() == QEvent::MouseButtonRelease && lblDownload->isEnabled()) {
            lblDownload_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int frmKladrEdit::Show() {
    Servis::ScaleForm(this);
    blnReSet = false;
    strFolder = tavXML::GetSettingXML(QStringLiteral("KLADR"), QStringLiteral("strKLADRpath"));
    lblDownload->setEnabled(!tavXML::GetSettingXML(QStringLiteral("KLADR"), QStringLiteral("strKLADRurl")).trimmed().isEmpty());
    KladrEditTrap([&] { OpenKladrFolder(); });
    const int result = controls::ShowModal(*this);
    tavXML::SaveSettingXML(QStringLiteral("KLADR"), QStringLiteral("strKLADRpath"), strFolder);
    return result;
}

void frmKladrEdit::lblDownload_Click() {
    const QUrl url(tavXML::GetSettingXML(QStringLiteral("KLADR"), QStringLiteral("strKLADRurl")).trimmed());
    if (url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        QDesktopServices::openUrl(url);
}

void frmKladrEdit::OpenKladrFolder() {
    if (!Kladr::IsKladrFolder(strFolder)) {
        cmdSetFolder->setText(QStringLiteral("Указать папку с файлами КЛАДР"));
        QFont f = cmdSetFolder->font();
        f.setBold(true);
        cmdSetFolder->setFont(f);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    index_.reset();
    regions_.clear();
    districts_.clear();
    filling_ = true;
    cboRegion->clear();
    cboDistrict->clear();
    filling_ = false;
    index_ = Kladr::FolderIndex::Read(strFolder);
    regions_ = index_->Regions();
    filling_ = true;
    for (const Kladr::Row& r : regions_) cboRegion->addItem(r.FULLNAME(), r.CODE);
    int chosen = -1;
    const QString kn = Servis::settings().strKNdefault;
    if (kn.size() >= 2) chosen = cboRegion->findData(kn.left(2) + QStringLiteral("00000000000"));
    cboRegion->setCurrentIndex(chosen);
    filling_ = false;
    if (!regions_.empty()) cboRegion_Click();
    cmdSetFolder->setText(QStringLiteral("Изменить папку с файлами КЛАДР\n") + QDir::toNativeSeparators(strFolder));
    QFont f = cmdSetFolder->font();
    f.setBold(false);
    cmdSetFolder->setFont(f);
    QApplication::restoreOverrideCursor();
}

void frmKladrEdit::cboRegion_Click() {
    const QString RR = cboRegion->currentData().toString().left(2);
    qint32 v = 0;
    if (RR.size() < 2 || !Servis::IsLongText(RR, v, true) || !index_) return;
    districts_ = index_->Districts(RR);
    filling_ = true;
    cboDistrict->clear();
    for (const Kladr::Row& r : districts_) cboDistrict->addItem(r.FULLNAME(), r.CODE);
    filling_ = false;
    const bool any = !districts_.empty();
    cboDistrict->setEnabled(any);
    cmdAddDistrict->setEnabled(any);
    if (any) {
        filling_ = true;
        cboDistrict->setCurrentIndex(0);
        filling_ = false;
        cboDistrict_Click();
    }
    cmdAddRegion->setText(QStringLiteral("Добавить регион в программу: ") + cboRegion->currentText());
}

void frmKladrEdit::cboDistrict_Click() {
    cmdAddDistrict->setText(QStringLiteral("Добавить район в программу: ") + cboDistrict->currentText());
}

void frmKladrEdit::ReleasePickerDB() {
    blnReSet = true;
    if (picker_) picker_->CloseDB();
}

void frmKladrEdit::RunBeside(const std::function<void()>& work) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QList<QWidget*> disabled;
    for (QWidget* w : controls)
        if (w->isEnabled()) {
            w->setEnabled(false);
            disabled.append(w);
        }
    std::exception_ptr failure;
    QThread* thread = QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    QEventLoop loop;
    connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    if (!thread->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    delete thread;
    for (QWidget* w : disabled) w->setEnabled(true);
    QApplication::restoreOverrideCursor();
    if (failure) std::rethrow_exception(failure);
}

void frmKladrEdit::CopyChosenPrefix(QComboBox* combo, int digits, QPushButton* button, const QString& done) {
    KladrEditTrap([&] {
        const QString prefix = combo->currentData().toString().left(digits);
        if (prefix.isEmpty() || !index_) return;
        button->setText(kKladrEditBusy);
        ReleasePickerDB();
        const Kladr::FolderIndex& index = *index_;
        const QString path = Kladr::Database::DefaultPath();
        RunBeside([&] {
            Kladr::Database db;
            db.Open(path);
            Kladr::CopyPrefix(db, index, prefix);
        });
        button->setText(done);
    });
}

void frmKladrEdit::cmdAddRegion_Click() {
    CopyChosenPrefix(cboRegion, 2, cmdAddRegion, QStringLiteral("Регион добавлен"));
}

void frmKladrEdit::cmdAddDistrict_Click() {
    CopyChosenPrefix(cboDistrict, 5, cmdAddDistrict, QStringLiteral("Район добавлен"));
}

void frmKladrEdit::cmdClearRows_Click() {
    KladrEditTrap([&] {
        ReleasePickerDB();
        const QString path = Kladr::Database::DefaultPath();
        RunBeside([&] {
            Kladr::Database db;
            db.Open(path);
            db.Clear();
        });
    });
}

void frmKladrEdit::cmdSetFolder_Click() {
    KladrEditTrap([&] {
        if (ChooseKladrFolder(false)) OpenKladrFolder();
    });
}

bool frmKladrEdit::ChooseKladrFolder(bool blnSocr) {
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Папка с файлами КЛАДР");
    request.initialDir = strFolder;
    request.filters = {blnSocr ? QStringLiteral("Сокращения ФИАС (SOCRBASE.DBF socrbase.dbf)")
                               : QStringLiteral("База данных КЛАДР (KLADR.DBF kladr.dbf)"),
                       QStringLiteral("Все файлы (*)")};
    request.filterIndex = 1;
    const platform::FileDialogResult result = platform::ui().openFile(request);
    if (result.cancelled()) return false;
    strFolder = QFileInfo(result.files.first()).absolutePath();
    return true;
}

void frmKladrEdit::cmdToXML_Click(int index) {
    KladrEditTrap([&] {
        platform::FileDialogRequest save;
        save.filters = {QStringLiteral("XML (*.xml)")};
        save.defaultSuffix = QStringLiteral("xml");
        if (index == 0) {
            if (!index_) throw AppError(91, QStringLiteral("Папка с файлами КЛАДР не выбрана"));
            const QString proposed = platform::programPath(platform::Place::User, QStringLiteral("XSD/REQ/KLADR.xml"));
            save.initialDir = QFileInfo(proposed).absolutePath();
            save.defaultName = QFileInfo(proposed).fileName();
            const platform::FileDialogResult out = platform::ui().saveFile(save);
            if (out.cancelled()) return;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            Kladr::ExportKladrXml(*index_, out.files.first());
            QApplication::restoreOverrideCursor();
        } else if (index == 1) {
            if (!ChooseKladrFolder(true)) return;
            const QString socr = Kladr::FindFile(strFolder, QStringLiteral("SOCRBASE.DBF"));
            if (socr.isEmpty()) return;
            const QString proposed = platform::programPath(platform::Place::User, QStringLiteral("Settings/SOCRBASE.xml"));
            save.initialDir = QFileInfo(proposed).absolutePath();
            save.defaultName = QFileInfo(proposed).fileName();
            const platform::FileDialogResult out = platform::ui().saveFile(save);
            if (out.cancelled()) return;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            Kladr::ExportSocrbaseXml(socr, out.files.first());
            QApplication::restoreOverrideCursor();
        }
    });
}

#include "moc_frm_kladr_edit.cpp"
