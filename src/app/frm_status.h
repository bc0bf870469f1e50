#pragma once
// The status window. In its first-start mode (kind 0) it runs the probe of the export programs
// when it is first shown and shows what the probe found.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class frmStatus : public QDialog {
    Q_OBJECT
public:
    explicit frmStatus(QWidget* parent = nullptr, int kind = 0);
    int Kind() const { return kind_; }
    QPlainTextEdit* txtStatus = nullptr;
    QPushButton* cmdOK = nullptr;
    // Runs what the window's mode does on activation (the probe in first-start mode).
    void Activate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int kind_;
    bool activated_ = false;
};
