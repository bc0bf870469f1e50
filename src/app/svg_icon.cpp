#include "app/svg_icon.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <memory>

namespace Servis {
namespace {

// Qt's SVG icon engine parses the file once to check it when the icon is made and again for
// every size and mode it draws. This one keeps its one parse and draws from it, the same way:
// the picture scaled into the asked size keeping its proportions, on a transparent image, and
// the disabled and other modes made from it by the style.
class SvgFileIconEngine final : public QIconEngine {
public:
    explicit SvgFileIconEngine(std::shared_ptr<QSvgRenderer> renderer) : renderer_(std::move(renderer)) {}

    QIconEngine* clone() const override { return new SvgFileIconEngine(*this); }
    QString key() const override { return QStringLiteral("svg"); }
    bool isNull() override { return !renderer_; }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        Q_UNUSED(state);  // one picture serves both states
        const quint64 cacheKey = (quint64(quint32(size.width())) << 36) | (quint64(quint32(size.height())) << 4) | mode;
        if (const auto found = drawn_.constFind(cacheKey); found != drawn_.cend()) return *found;
        QPixmap pm = draw(size, mode);
        if (!pm.isNull()) drawn_.insert(cacheKey, pm);
        return pm;
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QPixmap pm = pixmap(size, mode, state);
        return pm.isNull() ? QSize() : pm.size();
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        QSize size = rect.size();
        if (painter->device()) size *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }

private:
    QPixmap draw(const QSize& size, QIcon::Mode mode) const {
        if (!renderer_) return {};
        QSize actual = renderer_->defaultSize();
        if (!actual.isNull()) actual.scale(size, Qt::KeepAspectRatio);
        if (actual.isEmpty()) return {};
        QImage image(actual, QImage::Format_ARGB32_Premultiplied);
        image.fill(0x00000000);
        QPainter p(&image);
        renderer_->render(&p);
        p.end();
        QPixmap pm = QPixmap::fromImage(image);
        if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pm, &option);
            if (!generated.isNull()) pm = generated;
        }
        return pm;
    }

    std::shared_ptr<QSvgRenderer> renderer_;
    QHash<quint64, QPixmap> drawn_;
};

}  // namespace

QIcon SvgIcon(const QString& path) {
    if (!QFileInfo::exists(path)) return QIcon();
    auto renderer = std::make_shared<QSvgRenderer>(path);
    if (!renderer->isValid()) return QIcon();
    return QIcon(new SvgFileIconEngine(std::move(renderer)));
}

}  // namespace Servis
