#include <gtest/gtest.h>

#include <QDir>
#include <QScopeGuard>
#include <functional>
#include <sys/stat.h>

#include "common/files.h"
#include "common/project_state.h"
#include "platform/atomic_file.h"
#include "platform/xml.h"
#include "project/project_writer.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// A document of about 20 KB.
platform::XmlDocument BigDocument() {
    platform::XmlDocument doc;
    doc.loadXml(QStringLiteral("<root><Setting><Global/></Setting></root>"));
    platform::XmlNode global = doc.selectSingleNode(QStringLiteral("root/Setting/Global"));
    for (int i = 0; i < 400; ++i) global.setAttribute(QStringLiteral("strKey%1").arg(i), S("значение ключа настроек"));
    return doc;
}

}  // namespace

// Every save of a stored file, on a disk with 0 to 12 KB left and under a file-size limit: the
// old file keeps every byte, the call fails and says why in Russian, no temporary file stays.
TEST(AtomicSaves, EverySaveKeepsTheOldFileOnAFullDiskOrASizeLimit) {
    struct Saver {
        const char* name;
        const char* file;
        // Saves over path; reason receives the failure's text where the saver answers one (the
        // settings file tells it in a message).
        std::function<bool(const QString& path, QString& reason)> save;
    };
    testing_support::TempHome home;
    const QString source = home.file(S("Исходный.tv3"));
    WriteBytes(source, QByteArray(20000, 's'));
    Servis::project().strKIadditional = QString(20000, QChar(0x0436));
    ASSERT_GT(ProjectFile::ProjectFileBytes().size(), 16384);
    const Saver savers[] = {
        {"project writer", "Участок.tv3", [](const QString& path, QString& reason) { return ProjectFile::SaveProject(path, &reason); }},
        {"Setting.xml", "Setting.xml",
         [](const QString&, QString&) {
             platform::XmlDocument doc = BigDocument();
             return tavXML::SaveSettingFile(doc);
         }},
        {"XML layer", "out.xml",
         [](const QString& path, QString& reason) {
             platform::XmlDocument doc = BigDocument();
             const bool ok = doc.save(path);
             reason = doc.errorText();
             return ok;
         }},
        {"backup copy", "Setting_24-03-05_18-07-42.xml",
         [&](const QString& path, QString&) { return tavZIP::CopyFile(source, path, true); }},
    };
    struct Fault {
        qint64 room;
        int error;
        const char* reason;
    } faults[] = {
        {0, ENOSPC, "Недостаточно места на диске"},     {4096, ENOSPC, "Недостаточно места на диске"},
        {8192, ENOSPC, "Недостаточно места на диске"},  {12288, ENOSPC, "Недостаточно места на диске"},
        {8192, EFBIG, "Превышен допустимый размер файла"},
    };
    for (const Saver& saver : savers) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(saver.name) + ", room " + std::to_string(fault.room) + ", errno " + std::to_string(fault.error));
            const QString path = home.file(S(saver.file));
            const QByteArray old(10 * 1024, 'o');
            WriteBytes(path, old);
            const QStringList before = QDir(home.path()).entryList(QDir::Files | QDir::Hidden);
            testing_support::ScopedScriptedUi ui;
            if (QString::fromUtf8(saver.name) == QLatin1String("project writer"))
                ui->ExpectMessage(S("Ошибка сохранения файла проекта: ") + S(fault.reason));
            // A failed write of the settings is told with the file and the reason.
            if (QString::fromUtf8(saver.name) == QLatin1String("Setting.xml"))
                ui->ExpectMessage(S("Не удаётся записать файл ") + tavXML::SettingFilePath() + S(": ") + S(fault.reason));
            QString reason;
            platform::setWriteFaultForTests(platform::WriteFault{fault.room, fault.error, 0});
            const bool saved = saver.save(path, reason);
            platform::setWriteFaultForTests(std::nullopt);
            EXPECT_FALSE(saved);
            EXPECT_EQ(ui->pending(), 0);
            if (!reason.isEmpty()) {
                EXPECT_TRUE(reason.contains(S(fault.reason))) << reason.toStdString();
            }
            EXPECT_EQ(ReadBytes(path), old);
            EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), before);
        }
        // Without the fault the same save goes through.
        QString reason;
        EXPECT_TRUE(saver.save(home.file(S(saver.file)), reason)) << saver.name << ": " << reason.toStdString();
    }
}

// A new project file gets the mode the umask gives (colleagues on a shared project folder open
// it); the program's own copies hold customers' personal data and stay the user's alone; a save
// over an existing file keeps its mode.
TEST(AtomicSaves, NewProjectFilesFollowTheUmaskAndCopiesStayTheUsers) {
    testing_support::TempHome home;
    const mode_t before = ::umask(022);
    const auto restore = qScopeGuard([before] { ::umask(before); });
    for (const auto& [mask, groupReads] : {std::pair<mode_t, bool>{022, true}, {077, false}}) {
        ::umask(mask);
        const QString path = home.file(S("Участок.tv3"));
        QFile::remove(path);
        ASSERT_TRUE(ProjectFile::SaveProject(path));
        EXPECT_EQ(bool(QFile::permissions(path) & QFileDevice::ReadGroup), groupReads) << std::oct << mask;
        EXPECT_EQ(bool(QFile::permissions(path) & QFileDevice::ReadOther), groupReads) << std::oct << mask;
        EXPECT_FALSE(QFile::permissions(path) & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
        const QString copy = home.file(S("Участок.tv3b"));
        QFile::remove(copy);
        ASSERT_TRUE(ProjectFile::SaveProject(copy, nullptr, platform::NewFileMode::OwnerOnly));
        EXPECT_EQ(QFile::permissions(copy) & 0x0077, 0) << std::oct << mask;  // no group or other bits
    }
    const QString shared = home.file(S("Общий.tv3"));
    WriteBytes(shared, "0\r\n");
    QFile::setPermissions(shared, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                      QFileDevice::WriteGroup);
    ASSERT_TRUE(ProjectFile::SaveProject(shared, nullptr, platform::NewFileMode::OwnerOnly));
    EXPECT_TRUE(QFile::permissions(shared) & QFileDevice::WriteGroup) << "an existing file keeps its mode";
}
