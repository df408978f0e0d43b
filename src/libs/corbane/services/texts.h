#pragma once

#include "platform/export.h"

#include <QString>

namespace corbane {

/// The translated caption and tool tip of a common button, such as "OK" or "Help". The style finds
/// a button's icon by this text.
KAVREL_EXPORT QString buttonText(const char* source);

/// "Kavrel Palisade", translated.
KAVREL_EXPORT QString applicationTitle();

/// A tool tip that shows outside text as it is: a tool tip that looks like markup is drawn as
/// markup, so such a text is escaped.
KAVREL_EXPORT QString plainToolTip(const QString& text);

} // namespace corbane
