// The program's pictures drawn from one parse of their files: the same pixels as Qt's own SVG
// icons, and the same null icon for a file that is missing or is no picture.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include "app/svg_icon.h"

namespace {

QImage drawn(const QIcon& icon, const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return icon.pixmap(size, mode, state).toImage();
}

}  // namespace

// Every shipped picture at the toolbar's and the splash's sizes, one size of another shape, in
// every mode (the disabled buttons are made from the normal picture by the style) and both states.
TEST(SvgIcon, DrawsThePixelsOfQtsSvgIcons) {
    const QDir icons(QStringLiteral(VEMORA_SOURCE_DIR "/data/icons"));
    const QStringList files = icons.entryList({QStringLiteral("*.svg")}, QDir::Files);
    ASSERT_GT(files.size(), 40);
    const QList<QSize> sizes = {{16, 16}, {24, 24}, {96, 96}, {40, 20}};
    for (const QString& file : files) {
        const QString path = icons.filePath(file);
        const QIcon ours = Servis::SvgIcon(path);
        const QIcon qts(path);
        ASSERT_FALSE(ours.isNull()) << file.toStdString();
        for (const QSize& size : sizes) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
                    SCOPED_TRACE(file.toStdString() + " " + std::to_string(size.width()) + "x" +
                                 std::to_string(size.height()) + " mode " + std::to_string(mode) + " state " +
                                 std::to_string(state));
                    EXPECT_EQ(ours.actualSize(size, mode, state), qts.actualSize(size, mode, state));
                    const QImage a = drawn(ours, size, mode, state);
                    EXPECT_FALSE(a.isNull());
                    EXPECT_TRUE(a == drawn(qts, size, mode, state));
                }
            }
        }
    }
}

TEST(SvgIcon, MissingOrBrokenFileGivesANullIcon) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString broken = dir.filePath(QStringLiteral("broken.svg"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=");
    f.close();
    for (const QString& path : {dir.filePath(QStringLiteral("missing.svg")), broken}) {
        EXPECT_TRUE(QIcon(path).isNull()) << path.toStdString();
        EXPECT_TRUE(Servis::SvgIcon(path).isNull()) << path.toStdString();
    }
}
