// Every reader of a file the user chose (a dialog, a drop, the command line, a path kept in the
// settings) against the files that are none or too large: a FIFO nobody writes to, a device that
// never ends, a file one byte past the reader's cap. Each is refused before it is read, nothing
// waits on it, and the reader tells what it is.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sys/stat.h>

#include "app/tav2.h"
#include "cad/dxf/dxf_document.h"
#include "common/file_bytes.h"
#include "common/files.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "exchange/exchange_text.h"
#include "exchange/import_command.h"
#include "geometry/coords/mapinfo_list.h"
#include "kladr/database.h"
#include "platform/chosen_image.h"
#include "platform/error.h"
#include "platform/xml.h"
#include "project/project_reader.h"
#include "project/tv3_format.h"
#include "reports/office/workbook.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/coordinates/frm_trans_koor_import.h"

namespace {

QString ChosenText(const char* utf8) { return QString::fromUtf8(utf8); }

struct ChosenReader {
    const char* name;
    const char* file;  // the name the file is chosen under
    qint64 most;       // the reader's cap; 0 for a reader that has none of its own
    std::function<QString(const QString& path)> read;  // what the reader told, or returned
};

enum class ChosenKind { Fifo, Device, OverCap };

}  // namespace

TEST(ChosenFiles, EveryReaderRefusesAFifoADeviceAndAFilePastItsCap) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    const std::vector<ChosenReader> readers = {
        {"project on the command line", "Участок.tv3", ProjectFile::kMostBytes,
         [](const QString& path) {
             TAV2 w(nullptr, u'"' + path + u'"');
             Servis::project().boolSaveZapros = false;
             return QString();
         }},
        {"project reader", "Участок.tv3", ProjectFile::kMostBytes,
         [](const QString& path) {
             QString error;
             ProjectFile::ReadProjectFile(path, &error);
             return error;
         }},
        {"XML import", "выписка.xml", platform::kXmlFileMost,
         [](const QString& path) {
             TAV2 w;
             Exchange::XmlBatch batch;
             const QString note = w.ImportXMLFile(path, batch).note;
             Servis::project().boolSaveZapros = false;
             return note;
         }},
        {"coordinate import", "точки.kat", qint64(512) << 20,
         [](const QString& path) {
             Exchange::ImportState state;
             state.collFilesImport = {path};
             Exchange::ImportKoor(state, false, Exchange::ImportHooks{});
             return QString();
         }},
        {"free-format import", "точки.csv", qint64(512) << 20,
         [](const QString& path) {
             if (!Exchange::IsTextFile(path)) return ChosenText("read as a binary file");
             Exchange::TextFileLines lines(path);
             return QString();
         }},
        {"text of a command", "текст.txt", qint64(512) << 20,
         [](const QString& path) {
             Servis::ReadTextFile(path);
             return QString();
         }},
        {"DXF drawing", "чертёж.dxf", dxf::Document::kMaxFileBytes,
         [](const QString& path) {
             dxf::Document::Read(path);
             return QString();
         }},
        {"XML document", "документ.xml", platform::kXmlFileMost,
         [](const QString& path) {
             platform::XmlDocument doc;
             doc.load(path);
             return doc.errorText();
         }},
        {"spreadsheet template", "шаблон.ods", office::ReadLimits().maxBytes,
         [](const QString& path) {
             office::readWorkbook(path);
             return QString();
         }},
        {"signed file", "заявление.pdf", tavSignature::kReadBytesMost,
         [](const QString& path) {
             tavSignature::ReadBytes(path);
             return QString();
         }},
        {"attached file copied", "скан.pdf", tavZIP::kCopyMost,
         [](const QString& path) {
             QString reason;
             tavZIP::CopyFile(path, QFileInfo(path).absolutePath() + ChosenText("/копия.pdf"), true, &reason);
             return reason;
         }},
        {"raster picture", "растр.jpg", qint64(2) << 30,
         [](const QString& path) {
             platform::ChosenImage image(path, qint64(2) << 30);
             image.reader().size();
             return platform::ChosenFileText(image.why(), qint64(2) << 30, path);
         }},
        {"KLADR database", "KLADR.sqlite", 0,
         [](const QString& path) {
             Kladr::Database db;
             db.Open(path);
             return QString();
         }},
        {"coordinate-system list", "msk.prj", tavCoordinatesConvert::kMapInfoListMost,
         [](const QString& path) {
             frmTransKoorImport dialog;
             dialog.strFile = path;
             dialog.LoadRegions();
             return QString();
         }},
    };
    // "это не файл, а устройство, канал или папка", or the reader's own "не файл чертежа, а ...".
    const QString notAFile = ChosenText("устройство, канал или папка");
    int n = 0;
    for (const ChosenReader& r : readers) {
        for (const ChosenKind kind : {ChosenKind::Fifo, ChosenKind::Device, ChosenKind::OverCap}) {
            if (kind == ChosenKind::OverCap && r.most == 0) continue;
            SCOPED_TRACE(std::string(r.name) + (kind == ChosenKind::Fifo ? ", FIFO" : kind == ChosenKind::Device ? ", device" : ", past the cap"));
            const QString folder = home.file(QString::number(++n));
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString path = folder + u'/' + QString::fromUtf8(r.file);
            const QByteArray native = QFile::encodeName(path);
            if (kind == ChosenKind::Fifo) {
                ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
            } else if (kind == ChosenKind::Device) {
                ASSERT_TRUE(QFile::link(ChosenText("/dev/zero"), path));
            } else {
                // Sparse: the size is there, the bytes are not.
                QFile big(path);
                ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(r.most + 1));
            }
            for (int i = 0; i < 4; ++i) ui->ExpectMessage(QString());
            const qsizetype shownBefore = ui->shown().size();
            QString told;
            try {
                told = r.read(path);
            } catch (const AppError& e) {
                told = e.description();
            }
            for (qsizetype i = shownBefore; i < ui->shown().size(); ++i) told += u'\n' + ui->shown()[i].text;
            ui->Clear();
            if (kind == ChosenKind::OverCap) {
                const QString over = platform::ChosenFileText({platform::ChosenFileRefusal::TooLarge}, r.most);
                EXPECT_TRUE(told.contains(over)) << told.toStdString();
            } else {
                EXPECT_TRUE(told.contains(notAFile)) << told.toStdString();
            }
            QDir(folder).removeRecursively();
        }
    }
}
