#pragma once

#include "platform/export.h"

#include <QString>

namespace syncmodel {

/// Hiragana as katakana, and full-width forms as half-width ones; other characters stay.
KAVREL_EXPORT QString ToHalfWidthKatakana(const QString& text);

} // namespace syncmodel
