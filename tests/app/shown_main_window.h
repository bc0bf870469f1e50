// The main window shown at 1000 x 700 over a temporary program folder, for the tests that drive
// its map and its lists.

#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "app/tav2.h"
#include "common/project_state.h"
#include "common/state.h"
#include "support/test_env.h"
#include "view/lists/kontur_list.h"

class ShownMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<TAV2>();
        Servis::settings().intACad = 0;  // no first-start probe window
        w->resize(1000, 700);
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        Servis::project().boolSaveZapros = false;
        w.reset();
    }
    // The contour list shows the collection again, nothing selected.
    void Refill() {
        w->fgKontur_Update(false, false, false, true, false);
        w->fgKontur->ClearSelection();
    }
    std::unique_ptr<TAV2> w;
    testing_support::TempHome home;
};
