#pragma once
// Helpers of the drawing tests: a 96-dpi image and a view over it, DejaVu Sans as the map font,
// a recorder of the labels a sheet registers, pixel probes and the comparison with a reference
// image kept beside the tests (as QGIS's render checker does it).

#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>
#include <cmath>
#include <gtest/gtest.h>

#include "common/state.h"
#include "model/point/point.h"
#include "render/polapi.h"
#include "render/print_view.h"

namespace render_test {

// A white image of the size at 96 dpi.
inline QImage MakeImage(int width, int height, QColor fill = Qt::white) {
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    img.fill(fill);
    return img;
}

// The view over an image: scale in metres per millimetre, the world point (X0, Y0) at the
// image's top-left corner; pixel factors from the image.
inline void SetView(const QImage& img, double scale, double X0, double Y0) {
    PolAPI::InitPixelsPerMM(img);
    auto& v = Servis::view();
    v.ViewScale = scale;
    v.ViewWorldX0 = X0;
    v.ViewWorldY0 = Y0;
    v.ViewScreenX0 = 0;
    v.ViewScreenY0 = 0;
    v.ViewWidth = img.width() / v.dblPixelsPerMMX;
    v.ViewHeight = img.height() / v.dblPixelsPerMMY;
}

// DejaVu Sans as the map font, so text renders alike on every machine.
inline void UseDejaVu() {
    static const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    ASSERT_GE(id, 0) << "fonts-dejavu-core is not installed";
    Servis::settings().poleFontName = QStringLiteral("DejaVu Sans");
}

// The pixel of the world point.
inline QPoint PixelOf(double X, double Y) {
    tavTochka p;
    p.X = X;
    p.Y = Y;
    qint32 row = 0, col = 0;
    p.GetScreenCoord(row, col);
    return QPoint(col, row);
}

// One registered label.
struct Registered {
    QString kind;  // "ishpunkt", "line", "tochka", "obozn", "text"
    QString text;
    qint32 x = 0;
    qint32 y = 0;
    double angle = 0;
};

// Records every registration and moves each by the offset given for its text.
class Recorder : public PolAPI::PrintViewSink {
public:
    QList<Registered> items;
    QMap<QString, QPoint> offsets;

    void Move(const QString& text, qint32& x, qint32& y) {
        const QPoint d = offsets.value(text);
        x += d.x();
        y += d.y();
    }
    void AddIshPunktObject(const tavTochka&, const QString& name, qint32& col, qint32& row) override {
        Move(name, col, row);
        items.append({QStringLiteral("ishpunkt"), name, col, row, 0});
    }
    void AddLineObject(const tavTochka&, const tavTochka*, const QString& text, qint32& col, qint32& row,
                       double angle) override {
        Move(text, col, row);
        items.append({QStringLiteral("line"), text, col, row, angle});
    }
    void AddTochkaObject(const tavTochka&, const QString& name, qint32& col, qint32& row, qint32) override {
        Move(name, col, row);
        items.append({QStringLiteral("tochka"), name, col, row, 0});
    }
    void AddPolOboznObject(const tavTochka&, const QString& text, qint32& left, qint32& top, qint32) override {
        Move(text, left, top);
        items.append({QStringLiteral("obozn"), text, left, top, 0});
    }
    void AddTextObject(std::shared_ptr<tavPrintObject>&, const QString& text, qint32& x, qint32& y, qint32, qint32,
                       qint32) override {
        items.append({QStringLiteral("text"), text, x, y, 0});
    }
    const Registered* Find(const QString& kind, const QString& text) const {
        for (const auto& r : items)
            if (r.kind == kind && r.text == text) return &r;
        return nullptr;
    }
};

// Compares with tests/render/expected/<name>.png: a pixel differs when a channel differs by
// more than tolerance; more than maxDiff such pixels fail and leave the rendered and the
// difference image in the build's folder render_check/. VEMORA_RENDER_UPDATE=1 writes the
// reference instead.
inline ::testing::AssertionResult MatchesReference(const QImage& rendered, const QString& name, int tolerance = 8,
                                                   int maxDiff = 40) {
    const QString ref = QStringLiteral(VEMORA_SOURCE_DIR "/tests/render/expected/") + name + QStringLiteral(".png");
    const QImage got = rendered.convertToFormat(QImage::Format_ARGB32);
    if (qEnvironmentVariableIntValue("VEMORA_RENDER_UPDATE") == 1) {
        got.save(ref);
        return ::testing::AssertionSuccess() << "reference written";
    }
    QImage want(ref);
    if (want.isNull()) return ::testing::AssertionFailure() << "no reference image " << ref.toStdString();
    want = want.convertToFormat(QImage::Format_ARGB32);
    if (want.size() != got.size()) return ::testing::AssertionFailure() << "size differs from " << ref.toStdString();
    QImage diff(got.size(), QImage::Format_ARGB32);
    diff.fill(Qt::white);
    int count = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            const QRgb a = got.pixel(x, y), b = want.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            if (d > tolerance) {
                ++count;
                diff.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    if (count <= maxDiff) return ::testing::AssertionSuccess();
    QDir().mkpath(QStringLiteral("render_check"));
    got.save(QStringLiteral("render_check/") + name + QStringLiteral(".png"));
    diff.save(QStringLiteral("render_check/") + name + QStringLiteral("_diff.png"));
    return ::testing::AssertionFailure() << count << " pixels differ from " << ref.toStdString()
                                         << "; see render_check/" << name.toStdString() << ".png";
}

}  // namespace render_test
