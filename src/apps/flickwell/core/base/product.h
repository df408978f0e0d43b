#pragma once

#include "platform/settings.h"

#include <QStringList>

namespace flickwell {

/// The program's own store; its keys start with "Settings/" or "MainWindow/".
platform::Settings productSettings();

/// The program's folder below the user's videos, created when missing.
QString productVideoFolder();

/// The suffixes of the files that the program takes for videos: lower case, without a dot.
const QStringList& videoSuffixes();

/// videoSuffixes() as name patterns joined by ",": "*.avi,*.mpg,...".
QString videoNamePatterns();

/// Whether the text after the last dot is one of videoSuffixes(), in any letter case.
bool hasVideoSuffix(QStringView path);

} // namespace flickwell
