#pragma once

#include "platform/export.h"

#include <QString>

#include <cstdint>

class QWidget;

namespace syncdialogs {

/// What ShowHelp is asked to do.
enum HelpCommand : int {
    kHelpTopic = 0,
    kHelpPopup = 1,
    kHelpContents = 2,
    kHelpCloseAll = 0x1000,
};

/// ShowHelp's answer for a help file that is neither an HTML nor a classic help file.
inline constexpr std::int32_t kHelpUnknownFile = std::int32_t(0x80004005);

/// The program's help file, such as "Harvane_eng.chm", which the start-up sets once.
KAVREL_EXPORT void SetHelpFilePath(const QString& path);
KAVREL_EXPORT QString GetHelpFilePath();

/// The help file that ShowHelp opens: the program's, or with `alternativeBase` that base name
/// with the program file's language suffix ("_eng") in the same folder.
KAVREL_EXPORT QString HelpFileFor(const QString& helpFile, const QString& alternativeBase);

/// Shows help of the program's help file: a topic (or its text as a pop-up, shown as the topic)
/// of the context id's low 16 bits, or the contents. Closing every help window has nothing to
/// close here. 0 for an HTML help file, 1 for a classic one, kHelpUnknownFile (nothing shown)
/// for any other.
KAVREL_EXPORT std::int32_t ShowHelp(std::uint32_t contextId, int command, QWidget* owner,
                                    const QString& alternativeBase = {});

} // namespace syncdialogs
