#pragma once
// Installs, for a scope, a runner that works the controls' modal windows instead of their
// event loop, and counts how often one was shown.

#include <QDialog>
#include <functional>

#include "controls/modal.h"

class ScopedModalRunner {
public:
    explicit ScopedModalRunner(std::function<void(QDialog&)> work) {
        previous_ = controls::SetModalRunner([this, work](QDialog& d) {
            ++shown;
            work(d);
            return d.result();
        });
    }
    ~ScopedModalRunner() { controls::SetModalRunner(previous_); }
    int shown = 0;

private:
    controls::ModalRunner previous_;
};
