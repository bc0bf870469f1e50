#pragma once
// The error number a call raises (0 when it raises none).

#include <functional>

#include "common/error.h"

namespace testing_support {

inline int ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const AppError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace testing_support
