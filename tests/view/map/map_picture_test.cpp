// The map's picture saved as an image file: its size, its format by the extension.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImageReader>

#include "platform/error.h"
#include "render/picture.h"
#include "render/polapi.h"
#include "support/test_env.h"
#include "view/map/map_picture.h"
#include "view/map/map_pole.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(MapPicture, SizeAndFormatByExtension) {
    testing_support::TempHome home;
    MapView::MapPole pole;
    pole.resize(640, 480);
    PolAPI::InitPixelsPerMM(pole);
    pole.NewPicture().fill(Qt::red);
    const QImage picture = MapView::MapPicture(pole);
    ASSERT_EQ(picture.size(), QSize(640, 480));

    struct Case {
        const char* name;
        const char* written;
        const char* format;
    };
    for (const Case& c : {Case{"a.jpg", "a.jpg", "jpeg"}, Case{"a.BMP", "a.BMP", "bmp"}, Case{"a.png", "a.png", "png"},
                          Case{"plan", "plan.jpg", "jpeg"}}) {
        const QString written = tavPNG2::SavePictureAs(home.file(S(c.name)), picture, 100);
        EXPECT_EQ(QFileInfo(written).fileName(), S(c.written));
        QImageReader reader(written);
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.name;
        const QImage back = reader.read();
        EXPECT_EQ(back.size(), QSize(640, 480)) << c.name;
        EXPECT_EQ(qRed(back.pixel(10, 10)) > 240 && qGreen(back.pixel(10, 10)) < 15, true) << c.name;
    }
    // A bitmap of 24 bits a pixel.
    const QByteArray bmp = testing_support::ReadBytes(home.file(S("a.BMP")));
    ASSERT_GT(bmp.size(), 30);
    EXPECT_EQ(uchar(bmp[28]) | (uchar(bmp[29]) << 8), 24);
    // Another extension is an error and writes nothing.
    EXPECT_THROW(tavPNG2::SavePictureAs(home.file(S("plan.gif")), picture, 100), AppError);
    EXPECT_FALSE(QFileInfo::exists(home.file(S("plan.gif"))));
    EXPECT_THROW(tavPNG2::SavePictureAs(home.file(S("missing/plan.jpg")), picture, 100), AppError);
}

}  // namespace
