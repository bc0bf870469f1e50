#pragma once
// What the files of the contour utilities share (not for other callers).

#include <QString>
#include <exception>

#include "model/services/utilities.h"

namespace Utilits::detail {

// The error's description alone in a message box with an OK button.
void ShowError(const std::exception& error);

// The frame of one run that tests the stop flag: at the start the flag is cleared, the progress
// bar shown at 0 and (withRunState) the Stop button put in the panel's place; Finish, or the
// frame's end whatever way the operation leaves, returns the window to idle, hides the bar and
// clears the flag, each once.
class RunFrame {
public:
    RunFrame(UtilitsSink& sink, bool withRunState);
    ~RunFrame();
    RunFrame(const RunFrame&) = delete;
    RunFrame& operator=(const RunFrame&) = delete;
    // Whether Stop was pressed during the run (read before Finish).
    bool Stopped() const;
    // The window back to idle and the flag cleared; the progress bar stays until the end.
    void Finish();

private:
    UtilitsSink& sink_;
    bool runState_;
    bool finished_ = false;
};

// The value of the progress bar after step i of n.
inline float Percent(qsizetype i, qsizetype n) {
    return n > 0 ? static_cast<float>(static_cast<double>(i) / static_cast<double>(n) * 100.0) : 100.0f;
}

inline const QString kCrLf = QStringLiteral("\r\n");

}  // namespace Utilits::detail
