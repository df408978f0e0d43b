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
/// Lays the program out right to left, or back, as a program in a right-to-left language does:
/// the library's layout, which mirrors its pictures, and the application's direction, which
/// every window and its children take.
void layOutRightToLeft(bool rightToLeft);

class SkinTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace ostreltest
