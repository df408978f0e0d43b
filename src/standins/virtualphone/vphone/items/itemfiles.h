#pragma once

#include "virtualphone/content/items.h"
#include "virtualphone/pellucar/versit/leftovers.h"

namespace virtualphone {

/// The items of a .vcf, .vcs, .vmg or .mms file. Throws a CommandError unless all of it is good.
/// What the phone cannot keep of the items goes into `leftovers`, when given.
std::vector<Content> readItemFile(const QString& path, versit::Leftovers* leftovers = nullptr);

} // namespace virtualphone
