// A headless machine with the window system started, and helpers that read the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/pc.h"
#include "ui/field.h"
#include "ui/key.h"
#include "ui/menu.h"
#include "win/win.h"

namespace uitest {

class Screen : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::use_headless();
        ui::reset();
        win::reset();
        win::w_init();
    }
    void TearDown() override {
        win::reset();
        ui::reset();
        pc::headless::clear_keys();
    }

    static void keys(std::initializer_list<const char*> names) {
        for (const char* n : names) pc::headless::push_key(n);
    }
    // Characters of a screen row from column a to column b, inclusive.
    static std::string text(int row, int a, int b) {
        return pc::headless::row_bytes(row).substr(a, b - a + 1);
    }
    static uint8_t attr(int col, int row) { return pc::headless::attr_at(col, row); }
};

}  // namespace uitest
