#pragma once

#include "virtualphone/content/items.h"

namespace virtualphone {

/// The items of a .vcf, .vcs, .vmg or .mms file. Throws a CommandError unless all of it is good.
std::vector<Content> readItemFile(const QString& path);

} // namespace virtualphone
