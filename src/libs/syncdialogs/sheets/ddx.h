#pragma once

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace syncdialogs {

class CKavrelPropertyPage;

/// Exchanges an int through an edit: shown as "%d", read from at most 32 characters. A text that
/// is no number shows the message string (a standard text when it is empty) with the caption
/// string as a warning, puts the focus on the edit and answers false.
KAVREL_EXPORT bool DDX_TextWithMessage(CKavrelPropertyPage& page, bool save, std::uint32_t editId,
                                       int& value, std::uint32_t messageId,
                                       std::uint32_t captionId);

/// Shows a warning box owned by the program, with the caption string; the answer of the box.
KAVREL_EXPORT int ShowPageWarning(const QString& text, std::uint32_t captionId);

} // namespace syncdialogs
