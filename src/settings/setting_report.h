#pragma once
// A write of Setting.xml (or of its backup copy) that fails is told to the user with the file's
// name and the reason; the writers of setting_file.h and backups.h report their own failures
// through ReportSettingWriteFailure. Outside any SettingWriteReport each failure is shown at once.
// Inside one, the failures are gathered (each text once) and shown together when the outermost
// scope ends, so an action that writes many keys shows one message. A Quiet scope gathers
// without showing: its owner reads failures() and tells the user itself. Not thread-safe (the
// settings are written from the interface thread).

#include <QString>
#include <QStringList>

namespace tavXML {

class SettingWriteReport {
public:
    enum class Mode { Show, Quiet };
    explicit SettingWriteReport(Mode mode = Mode::Show);
    ~SettingWriteReport();
    SettingWriteReport(const SettingWriteReport&) = delete;
    SettingWriteReport& operator=(const SettingWriteReport&) = delete;

    // The failures gathered so far, in order.
    const QStringList& failures() const { return failures_; }
    // They as one message.
    QString Text() const;

private:
    friend void ReportSettingWriteFailure(const QString& reason);
    void Add(const QString& reason);

    Mode mode_;
    QStringList failures_;
};

// Tells one failed write (reason names the file and why) as described above.
void ReportSettingWriteFailure(const QString& reason);

// At start: a file whose document element has a name Windows-1251 cannot hold can never be
// written back. The user is told once and offered to set it aside
// (Setting_damaged_<date>_<time>.xml, kept byte for byte) with its content carried over into a new
// file under the usual root; declined (or not done), every later save tells its failure. False
// when the file stays one that cannot be written.
bool CheckSettingRootName();

}  // namespace tavXML
