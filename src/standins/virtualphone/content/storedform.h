#pragma once

// The bytes in which the store keeps an item. A group's members lie in a table of their own.

#include "virtualphone/content/items.h"

#include <optional>

namespace virtualphone {

QByteArray toStoredForm(const Content& content);
/// Nothing for damaged bytes.
std::optional<Content> fromStoredForm(const QByteArray& bytes);

} // namespace virtualphone
