#pragma once

#include <QString>

#include <cstdint>

namespace fenlow {

/// The buttons of `ShowMessageBoxOptions`.
inline constexpr int kStyleOk = 0;
inline constexpr int kStyleYesNo = 4;
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

/// A question with an optional check box ("do not ask again"), on the calling thread, which must
/// be a GUI thread. The check box is left out when `checkText` is empty; `checked` receives its
/// state when given. Help opens `helpTopic` of the sync application's help. Answers the button.
int ShowMessageBoxOptions(std::int32_t parentWindow, const QString& caption, const QString& text,
                          const QString& checkText, int style, bool* checked, int helpTopic);

} // namespace fenlow
