#pragma once

// What the skin library's tests share: themes chosen as a user chooses them, with kavrel-reg,
// and the library's state put back after each test.

#include <QString>

#include <gtest/gtest.h>

namespace ostreltest {

/// Sets the user's "Theme" through kavrel-reg; false when the tool failed.
bool chooseTheme(const QString& theme);
/// Sets the machine's "Current Language".
bool chooseLanguage(const QString& language);

class SkinTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace ostreltest
