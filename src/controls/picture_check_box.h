#pragma once
// A check box drawn as a picture button (the print form's sheet tools): pressed in while checked,
// raised while not. Its picture is one of the program's; without it the button shows a short text
// instead. The whole button takes the click.

#include <QCheckBox>
#include <QIcon>

namespace controls {

class PictureCheckBox : public QCheckBox {
public:
    // The picture icons/<picture>.svg of the program folder; without it the button shows fallback.
    PictureCheckBox(const QString& picture, const QString& fallback, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether the program's picture was found (a button without it shows its fallback text).
    bool hasPicture() const { return !icon().isNull(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override;
};

}  // namespace controls
