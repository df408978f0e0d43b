#pragma once

#include <QString>

#include <cstdint>

namespace syncdialogs {
class CKavrelPropertyPage;
}

namespace quenlo2 {

/// Exchanges a whole number with a page's edit control. Showing writes the value by the format;
/// saving reads the text by the format (ScanIntegerText) into `value`. A text that is no such
/// number shows the message string with the caption string (the integer prompt when the
/// message has no text), puts the focus back on the control and answers false, leaving
/// `value` as it was.
bool DDX_TextWithMessage(syncdialogs::CKavrelPropertyPage& page, bool save, std::uint32_t controlId,
                         const QString& format, std::uint32_t messageId, std::uint32_t captionId,
                         std::int32_t& value);

} // namespace quenlo2
