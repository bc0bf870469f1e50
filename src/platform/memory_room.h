#pragma once
// What a read whose cost follows its file may take: every such read (a project opened, a
// coordinate file, a registry extract, a drawing imported) counts what it will hold from the
// file's size and counts, compares it with what the process can still take (MemoryLeft) less a
// margin for the program beside it, and is refused before it starts when that is short. While it
// runs it looks again now and then, and stops while memory is still left: a process under a
// control group's limit is ended by the kernel, not told by a failed allocation, so waiting for
// one is no option.
//
// What a caller may rely on:
// - RefuseWhenShort raises AppError (Err::InvalidCall unless told otherwise) with the text «<what> около N МБ памяти, а
//   программе сейчас доступно M МБ» (sizes from a gigabyte on as «1,5 ГБ»), before anything is
//   read; nothing is refused where the figures cannot be read.
// - MemoryWatch raises AppError(7) with the text it was given once less than half the margin, and
//   what the caller keeps back for the work after the loop, is left.
// - Nothing here allocates on the way to a refusal's decision.

#include <QString>
#include <QtGlobal>

namespace platform {

// What stays free beside a read that builds a model: the window, its redraw, the file's bytes in
// flight.
inline constexpr qint64 kMemoryMarginBytes = qint64(256) << 20;

// The error number of memory run short (the same as std::bad_alloc reaches a command as).
inline constexpr int kMemoryShortError = 7;

// What a read may add now: what the process can still take (MemoryLeft) less the margin, 0 at
// least; -1 when that cannot be told.
qint64 MemoryRoom();

// A size as the memory messages give it: megabytes below a gigabyte, to the nearest and at least
// one for any need («253 МБ»), gigabytes with one decimal from there («1,5 ГБ»).
QString MemorySizeText(qint64 bytes);

// Refuses work that would hold `need` bytes when room (>= 0) is less: AppError(number, what +
// « около N памяти, а программе сейчас доступно M»), number Err::InvalidCall unless given. what
// says what is refused and what would hold the memory, up to the verb («Файл a.kat слишком велик
// для импорта: его точки (3000000) заняли бы в проекте»). A room of -1 refuses nothing.
void RefuseWhenShort(const QString& what, qint64 need, qint64 room, int number = 5);
// The same refusal's text for a caller that reports it as its own result; empty when the work fits.
QString MemoryShortfall(const QString& what, qint64 need, qint64 room);

// The look again while a loop runs: every `every` steps it asks MemoryLeft, and raises
// AppError(kMemoryShortError, text) once less than half the margin and `keep` is left. keep is
// what the work after the loop still takes (the project's order, a list refreshed). A watch made
// with every 0 never looks (a test that sets its own figure).
class MemoryWatch {
public:
    MemoryWatch(QString text, qint64 keep = 0, qint64 every = 512);
    void Step() {
        if (every_ > 0 && ++steps_ % every_ == 0) Look();
    }
    void setKeep(qint64 keep) { keep_ = keep; }
    // Looks now, whatever the count of steps.
    void Look() const;

private:
    QString text_;
    qint64 keep_;
    qint64 every_;
    qint64 steps_ = 0;
};

}  // namespace platform
