// The fixture every logic test starts from: a clean test desktop.
#pragma once
#include <gtest/gtest.h>

#include "tests/fake_desktop.h"

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDesktop(); }
};
