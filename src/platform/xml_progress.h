#pragma once
// How a long read of an outside XML document reports its progress and is stopped.
//
// A command that reads a document a user chose (an import, a schema check, a settings import)
// opens an XmlProgressScope with a step function for the time of the read. Every parse of outside
// XML on the same thread (the guard's pass over the text, the tree parse, the streaming parse)
// calls xmlProgressStep() at least once for every megabyte of input it consumes, with the bytes
// consumed and the whole size (0 when unknown). When the step function answers false, the read
// ends at that point with AppError(Err::XmlStopped) and the reader changes nothing it had not
// changed before the read; the command then leaves the project as it was.
//
// Without a scope, xmlProgressStep() answers true and costs one thread-local load.

#include <QString>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/error.h"

namespace Err {
inline constexpr int XmlStopped = 18;  // a long read of a document stopped by the user
}  // namespace Err

namespace platform {

using XmlProgressStep = std::function<bool(std::int64_t done, std::int64_t total)>;

namespace detail {
inline thread_local const XmlProgressStep* xmlProgressCurrent = nullptr;
}  // namespace detail

class XmlProgressScope {
public:
    explicit XmlProgressScope(XmlProgressStep step) : step_(std::move(step)), outer_(detail::xmlProgressCurrent) {
        detail::xmlProgressCurrent = &step_;
    }
    ~XmlProgressScope() { detail::xmlProgressCurrent = outer_; }
    XmlProgressScope(const XmlProgressScope&) = delete;
    XmlProgressScope& operator=(const XmlProgressScope&) = delete;

private:
    XmlProgressStep step_;
    const XmlProgressStep* outer_;
};

// Answers false when the innermost scope's step function asks to stop.
inline bool xmlProgressStep(std::int64_t done, std::int64_t total) {
    const XmlProgressStep* step = detail::xmlProgressCurrent;
    return step == nullptr || (*step)(done, total);
}

// The error a read stopped by the user ends with.
inline AppError xmlStoppedError() {
    return AppError(Err::XmlStopped, QStringLiteral("Чтение файла XML прервано пользователем"));
}

}  // namespace platform
