#pragma once

#include <QString>

namespace quenlolv {

/// The text wrapped in search marks.
QString MakeSearchable(const QString& text);

/// `page` with every `placeholder` replaced by `text` in search marks, in one pass and one
/// allocation, however long the text.
QString ReplaceWithSearchable(const QString& page, QStringView placeholder, QStringView text);

/// What a search looks at in a page: the texts inside its search marks, one space after each,
/// without their markup (a space where a tag ended) and with their entities read back, trimmed.
/// Text inside tags and outside the marks never counts.
QString ExtractSearchableText(const QString& page);

} // namespace quenlolv
