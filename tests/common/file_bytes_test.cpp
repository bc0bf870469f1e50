#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


#include "common/error.h"
#include "common/file_bytes.h"
#include "support/errors.h"
#include "support/test_env.h"

using testing_support::ErrorOf;
using testing_support::WriteBytes;

namespace {

QByteArray FileBytesOf(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

}  // namespace

TEST(FileBytes, TextsKeepTheirExactBytes) {
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("t.txt"));
    const QString yo = QString::fromUtf8("Ё");

    tavSignature::SaveTextUTF8(path, yo);
    EXPECT_EQ(FileBytesOf(path), QByteArray("\xEF\xBB\xBF\xD0\x81"));
    EXPECT_EQ(tavSignature::ReadTextUTF8(path), yo);  // the BOM is not text

    tavSignature::SaveText(path, yo + QChar(0x4E2D));  // a CJK character cp1251 cannot hold
    EXPECT_EQ(FileBytesOf(path), QByteArray("\xA8?\r\n"));

    WriteBytes(path, "no bom");
    EXPECT_EQ(tavSignature::ReadTextUTF8(path), QStringLiteral("no bom"));
}

TEST(FileBytes, BytesReplaceTheWholeFileAndMissingFilesRaise) {
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("b.bin"));
    WriteBytes(path, QByteArray(1000, 'x'));
    tavSignature::SaveBytes(path, QByteArray("\0ab", 3));
    EXPECT_EQ(FileBytesOf(path), QByteArray("\0ab", 3));
    EXPECT_EQ(tavSignature::ReadBytes(path), QByteArray("\0ab", 3));

    WriteBytes(path, QByteArray());
    EXPECT_TRUE(tavSignature::ReadBytes(path).isEmpty());
    EXPECT_EQ(ErrorOf([&] { tavSignature::ReadBytes(home.file(QStringLiteral("missing"))); }), Err::FileNotFound);
    // A write into a folder that does not exist raises and leaves nothing.
    EXPECT_EQ(ErrorOf([&] { tavSignature::SaveBytes(home.file(QStringLiteral("no/such.bin")), "x"); }), Err::PathAccess);
    EXPECT_EQ(tavSignature::SigFileName(QStringLiteral("/a/plan.xml")), QStringLiteral("/a/plan.xml.sig"));
}

// A chosen file that is no plain file (a link to /dev/zero, a FIFO nobody writes to) or is over
// the caller's cap raises at once with the Russian reason naming the file; a file of exactly the
// cap reads.
TEST(FileBytes, OnlyPlainFilesWithinTheCapAreRead) {
    testing_support::TempHome home;
    const auto reason = [](const QString& path, qint64 most) {
        try {
            tavSignature::ReadBytes(path, most);
        } catch (const AppError& e) {
            return std::make_pair(e.number(), e.description());
        }
        return std::make_pair(0, QStringLiteral("прочитан"));
    };
    const QString zero = home.file(QStringLiteral("zero.sig"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    EXPECT_EQ(reason(zero, 1 << 20),
              std::make_pair(int(Err::PathAccess), QStringLiteral("Файл «%1» не прочитан: это не файл, а устройство, канал или папка")
                                                       .arg(zero)));
    const QString fifo = home.file(QStringLiteral("fifo.sig"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    int fifoError = 0;
    EXPECT_TRUE(testing_support::EndsWithoutAWriter(fifo, [&] { fifoError = reason(fifo, 1 << 20).first; }))
        << "the read waited for a writer";
    EXPECT_EQ(fifoError, int(Err::PathAccess));
    const QString sig = home.file(QStringLiteral("a.sig"));
    WriteBytes(sig, QByteArray(2048, 's'));
    EXPECT_EQ(tavSignature::ReadBytes(sig, 2048).size(), 2048);
    EXPECT_EQ(reason(sig, 2047), std::make_pair(int(Err::PathAccess), QStringLiteral("Файл «%1» не прочитан: файл больше 1 КБ").arg(sig)));
    EXPECT_EQ(reason(home.path(), 1 << 20).first, int(Err::FileNotFound));
}

TEST(FileBytes, Base64RoundTripsAndRefusesForeignCharacters) {
    QByteArray big(1 << 20, '\0');
    QRandomGenerator rng(7);
    for (char& c : big) c = char(rng.bounded(256));
    for (const QByteArray& bytes : {QByteArray(), QByteArray("a"), QByteArray("ab"), QByteArray("abc"), big}) {
        const QString text = tavSignature::EncodeBase64(bytes);
        EXPECT_FALSE(text.contains(QLatin1Char('\n')));
        EXPECT_EQ(tavSignature::DecodeBase64(text), bytes) << bytes.size();
    }
    EXPECT_EQ(tavSignature::EncodeBase64("abc"), QStringLiteral("YWJj"));

    // Broken every 76 characters by CR LF, as mail and some servers send it.
    const QString one = tavSignature::EncodeBase64(big.left(3000));
    QString broken;
    for (qsizetype i = 0; i < one.size(); i += 76) broken += one.mid(i, 76) + QStringLiteral("\r\n ");
    EXPECT_EQ(tavSignature::DecodeBase64(broken), big.left(3000));

    for (const char* bad : {"@@@@", "YW\xD0\x96Jj", "YWJ"})
        EXPECT_EQ(ErrorOf([&] { tavSignature::DecodeBase64(QString::fromUtf8(bad)); }), Err::InvalidCall) << bad;
}
