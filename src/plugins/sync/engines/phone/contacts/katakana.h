#pragma once

#include <QString>

namespace phoneengine {

/// The kana of the text as half-width katakana; everything else is left out.
QString HalfWidthKatakana(const QString& text);

} // namespace phoneengine
