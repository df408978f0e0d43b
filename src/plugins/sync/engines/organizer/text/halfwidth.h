#pragma once

#include <QString>

namespace org50 {

/// Hiragana as katakana, and full-width forms as half-width ones; other characters stay.
QString ToHalfWidthKatakana(const QString& text);

} // namespace org50
