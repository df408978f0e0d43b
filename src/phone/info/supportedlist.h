#pragma once

#include "platform/export.h"

#include <QString>

namespace phone {

/// Whether a phone model is named by a list of models separated by ";", "," or "|". A "*" in an
/// entry matches whatever of the model is left, provided that something is; the list "*" matches
/// every model. Case matters, and a null model or list matches nothing.
KAVREL_EXPORT bool MatchesSupportedList(const QString& model, const QString& list);

} // namespace phone
