#pragma once
// The main window: menus, toolbar, panels and the status bar. It holds widgets only;
// the open project lives in Servis::project().

#include <QMainWindow>
#include <QString>

class QLabel;
class QTimer;

class TAV2 : public QMainWindow {
    Q_OBJECT
public:
    explicit TAV2(QWidget* parent = nullptr);
    ~TAV2() override;

    // The main window of the running program, if any.
    static TAV2* instance();

    // Keys of the status-bar panels, in their order.
    static QStringList StatusPanelKeys();
    QLabel* StatusPanel(const QString& key) const;
    void SetStatus(const QString& text, const QString& key = QStringLiteral("status"));

    // The caption: the program name and version.
    static QString ProgramCaption();

    QTimer* TimerAutoSave = nullptr;

    // Runs the first-start probe when no export programs were chosen yet (intACad -1).
    void FirstStartCheck();

protected:
    void changeEvent(QEvent* event) override;
    // Closing the main window ends the program: the settings are written back.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void ScheduleFirstStartCheck();
    bool firstStartPending_ = false;
};
