#pragma once
// The splash window shown while the main window loads.

#include <QWidget>

class frmScreen : public QWidget {
    Q_OBJECT
public:
    explicit frmScreen(QWidget* parent = nullptr);
    // Shows the splash and returns once its picture is on the screen (or after a second, where
    // the display server does not map it): what follows runs without the event loop, so a splash
    // painted only when the loop runs would stay blank for the whole start-up.
    void ShowPainted();
    // The splash on screen, if any.
    static frmScreen* current();
    // Closes the splash on screen, if any (the main window's last start-up step, and the first
    // message box of the start-up).
    static void CloseCurrent();
    ~frmScreen() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
