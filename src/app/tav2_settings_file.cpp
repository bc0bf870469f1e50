// The File menu's XML check, the settings submenu's "Загрузить..." and "Сохранить...", and its
// three template archive commands (view/settings/template_archive.h).
//
// The XML check validates the chosen files, and the XML files of the chosen archives, against
// the registry's schemas and shows one report. The archives are unpacked into a working folder
// of their own, which goes on every way out of the command: the unpacked documents hold
// personal data.
//
// The settings commands copy Setting.xml's bytes as they stand, in either direction, through an
// atomic write: the file keeps its encoding and line ends, and a write that fails leaves the old
// file whole.
//
// The XML check and "Загрузить..." show the progress of their reads with "Стоп" (XmlReadProgress):
// a stopped check shows no report, a stopped load leaves the settings as they were; the status
// line says it was stopped.

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/tav2.h"
#include "app/xml_read_progress.h"
#include "common/error.h"
#include "common/files.h"
#include "common/startup.h"
#include "common/state.h"
#include "controls/frm_status.h"
#include "controls/user_controls.h"
#include "platform/atomic_file.h"
#include "platform/chosen_file.h"
#include "platform/ui.h"
#include "platform/user_settings.h"
#include "registry/import/kind_detection.h"
#include "settings/global/global_settings.h"
#include "settings/setting_file.h"
#include "settings/xsd_validation.h"
#include "online/rosreestr.h"
#include "view/settings/template_archive.h"

namespace {

const QString kSettingsSection = QStringLiteral("Settings");
const QString kLastSettingsPath = QStringLiteral("strInitDirExpXml");

QString lastSettingsPath() {
    return platform::GetSetting(platform::userStoreAppName(), kSettingsSection, kLastSettingsPath);
}
void rememberSettingsPath(const QString& path) {
    platform::SaveSetting(platform::userStoreAppName(), kSettingsSection, kLastSettingsPath, path);
}

// The settings commands' file dialog, prepared as both use it.
UserControls settingsDialog() {
    UserControls dlg;
    dlg.CancelError = true;
    dlg.Filter = QStringLiteral("Файлы настроек Вемора (*.XML)|*.XML|Все файлы (*.*)|*.*|");
    dlg.FilterIndex = 1;
    const QString last = lastSettingsPath();
    if (!last.isEmpty()) dlg.InitialDir = QFileInfo(last).absolutePath();
    return dlg;
}

QByteArray readWhole(const QString& path) {
    platform::ChosenFileRefusal why;
    QByteArray bytes = platform::ReadChosenFile(path, tavXML::kSettingFileMost, why);
    if (why)
        Servis::Raise(75, QStringLiteral("Не удаётся прочитать файл ") + QDir::toNativeSeparators(path) +
                              QStringLiteral(": ") + platform::ChosenFileText(why, tavXML::kSettingFileMost));
    return bytes;
}

void writeWhole(const QString& path, const QByteArray& bytes, platform::NewFileMode mode) {
    QString reason;
    if (!platform::writeFileAtomically(path, bytes, mode, &reason))
        Servis::Raise(75, QStringLiteral("Не удаётся записать файл ") + QDir::toNativeSeparators(path) +
                              QStringLiteral(": ") + reason);
}

}  // namespace

QString TAV2::SettingsFileProposedName(const QDateTime& now) {
    return QStringLiteral("Настройки Вемора ") + now.toString(QStringLiteral("yy-MM-dd_hh-mm-ss"));
}

void TAV2::InstallSettingsFileCommands() {
    QAction* check = Menu(QStringLiteral("mnuFileXMLisValid"));
    check->setEnabled(true);
    connect(check, &QAction::triggered, this, &TAV2::mnuFileXMLisValid_Click);
    for (int index : {2, 3, 10, 11, 12}) {
        QAction* item = Menu(QStringLiteral("mnuToolsServis(%1)").arg(index));
        const bool noServer = index == 12 && tavOffice::TemplatesArchiveUrl().isEmpty();
        item->setEnabled(!noServer);
        if (noServer) item->setToolTip(online::MissingAddressTip(QString::fromLatin1(tavOffice::kTemplatesUrlKey)));
        connect(item, &QAction::triggered, this, [this, index] { mnuToolsServis_Click(index); });
    }
}

void TAV2::mnuFileXMLisValid_Click() {
    SetStatus(QStringLiteral("Загрузка XML-файлов для проверки на соответствие схеме..."));
    const QCursor own = pole->cursor();
    pole->setCursor(Qt::WaitCursor);
    QString temp = Servis::startup().TempFolder;
    if (temp.isEmpty()) temp = QDir::tempPath() + u'/';
    struct WorkFolder {
        QString path;
        ~WorkFolder() { QDir(path).removeRecursively(); }
    } work{temp + Servis::NewGUID()};
    try {
        if (CmnDlgImpKoor(work.path, 1, true)) {
            QString report;
            const QStringList files = collImportFiles_;
            // A check that took the stop for a file it could not read was stopped all the same.
            const bool stopped = XmlReadProgress::Run(*pole, [&] {
                for (qsizetype i = files.size() - 1; i >= 0; --i) {
                    XmlReadProgress::Step(files.size() - 1 - i, files.size());
                    initDirOpen_ = files.at(i);
                    if (files.at(i).right(3).toLower() == QStringLiteral("xml"))
                        report += tavXSD::CheckXMLFile(files.at(i)) + QStringLiteral("\r\n");
                }
                XmlReadProgress::Step(files.size(), files.size());
            });
            pole->setCursor(own);
            if (stopped) {
                SetStatus(QStringLiteral("Проверка XML-файлов на соответствие схеме остановлена"));
                return;
            }
            SetStatus(QStringLiteral("Проверка XML-файлов на соответствие схеме завершена"));
            if (!report.isEmpty()) {
                frmStatus status(this, 1);
                status.bytTip = 1;
                status.strTextStatus = report;
                status.strCaption = QStringLiteral("Проверка XML-файлов на соответствие схеме");
                status.Show();
            }
        }
    } catch (const AppError& e) {
        if (e.number() != 32755) platform::MsgBox(e.description(), platform::vbOKOnly);
    }
    pole->setCursor(own);
}

void TAV2::mnuToolsServis_Click(int Index) {
    if (Index >= 10 && Index <= 12) {
        tavOffice::LoadTemplates(Index - 10, false, nullptr);
        return;
    }
    Servis::RunCommand([this, Index] {
        if (Index == 2) {
            UserControls dlg = settingsDialog();
            dlg.ShowOpen();
            const QString path = dlg.cFileName->Item(1);
            // Read once, through the safe read: the bytes judged are the bytes installed, and a
            // device or a FIFO named .xml is refused before its kind is asked.
            const QByteArray bytes = readWhole(path);
            platform::XmlDocument dom;
            quint8 kind = 0;
            if (XmlReadProgress::Run(*pole, [&] {
                    XmlReadProgress::Step(0, bytes.size());
                    kind = tavXML::GetXMLKindBytes(bytes, dom).kind;
                    XmlReadProgress::Step(bytes.size(), bytes.size());
                })) {
                SetStatus(QStringLiteral("Загрузка настроек остановлена: настройки не изменены"));
                return;
            }
            if (kind != 1) {
                platform::MsgBox(QStringLiteral("Выбранный файл не содержит настроек Вемора"), platform::vbOKOnly);
                return;
            }
            rememberSettingsPath(path);
            if (!bytes.isEmpty()) writeWhole(tavXML::SettingFilePath(), bytes, platform::NewFileMode::OwnerOnly);
            tavXML::LoadSettings();
            PKKsettingToButtons();
            Draw(true, true);
            SetStatus(QStringLiteral("Настройки загружены"));
        } else if (Index == 3) {
            UserControls dlg = settingsDialog();
            dlg.DefaultFilename = SettingsFileProposedName(QDateTime::currentDateTime());
            dlg.ShowSave(QStringLiteral("XML"));
            const QString path = dlg.cFileName->Item(1);
            tavXML::SaveSettings();
            const QByteArray bytes = readWhole(tavXML::SettingFilePath());
            if (!bytes.isEmpty()) writeWhole(path, bytes, platform::NewFileMode::OwnerOnly);
            rememberSettingsPath(path);
            SetStatus(QStringLiteral("Настройки сохранены"));
        }
    });
}
