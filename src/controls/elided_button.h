#pragma once
// A push button whose caption is data (an address, a document, a permitted use): a long caption
// no longer widens its dialog. The button asks for at most a few dozen characters of width and
// takes less when the dialog has less; a caption that does not fit is shown cut with "…" on
// each of its lines, and its tooltip then shows the whole caption (above the button's own tip).

#include <QPushButton>

namespace controls {

class ElidedButton : public QPushButton {
public:
    explicit ElidedButton(const QString& text = QString(), QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The caption as drawn in the button's present width.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int textRoom(int width) const;
};

}  // namespace controls
