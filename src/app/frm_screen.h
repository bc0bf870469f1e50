#pragma once
// The splash window shown while the main window loads.

#include <QWidget>

class frmScreen : public QWidget {
    Q_OBJECT
public:
    explicit frmScreen(QWidget* parent = nullptr);
    // The splash on screen, if any.
    static frmScreen* current();
    // Closes the splash on screen, if any (the main window's last start-up step, and the first
    // message box of the start-up).
    static void CloseCurrent();
    ~frmScreen() override;
};
