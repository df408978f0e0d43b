#pragma once

// The text of a recipient list: recipients separated by ";", a completed one written as
// "name <address>", an address a phone number or an e-mail address. Positions and lengths are
// UTF-16 units; only U+0020 counts as a space.

#include "platform/export.h"

#include <QString>

#include <optional>
#include <vector>

namespace ostrel {

namespace mark {
inline constexpr char16_t kZeroWidthJoiner = 0x200D;
inline constexpr char16_t kRightToLeft = 0x200F;
inline constexpr char16_t kLeftToRightEmbedding = 0x202A;
inline constexpr char16_t kPopDirectional = 0x202C;
inline constexpr char16_t kLeftToRightOverride = 0x202D;
} // namespace mark

/// Whether the user interface language runs right to left ("ara" or "heb").
KAVREL_EXPORT bool IsRightToLeftUI();

/// Removes leading and trailing spaces in place and answers the result.
KAVREL_EXPORT QString TrimSpaces(QString& text);
/// Moves the first word of the name behind the rest: "Anna Maria Berg <1>" gives
/// "Maria Berg Anna <1>".
KAVREL_EXPORT QString SwapNameOrder(const QString& entry);
/// Wraps every address in left-to-right override marks, keeping marks already there. The result
/// is cut to `capacity` - 1 units.
KAVREL_EXPORT QString MarkAddressesLeftToRight(const QString& text, int capacity);
/// A picker row's value as it is shown: a plain copy unless `rightToLeft`.
KAVREL_EXPORT QString AddDirectionMarks(const QString& text, int capacity, bool rightToLeft);
/// Inserts one character unless it is at that position already; the new length + 1, or 0 when
/// the text and its terminator would not fit `capacity`.
KAVREL_EXPORT int InsertCharAt(QString& text, int capacity, int position, char16_t character);

/// One recipient of a row: its text, where it starts, and where the ";" that ends it stands
/// (or the text's length).
struct RecipientLocation
{
    QString strText;
    std::int32_t iStart = 0;
    std::int32_t iEnd = 0;
};

struct NameAndAddress
{
    QString name;
    QString address;
};

/// The recipient under a caret: its text (trailing spaces kept), start and end.
struct CaretRecipient
{
    QString text;
    int start = 0;
    int end = 0;
};

/// The rules of recipient texts, as pure functions.
class KAVREL_EXPORT CRecipientRules
{
public:
    /// "name <address>"; a ";" in either is written as a space, so that the entry stays one.
    /// In a right-to-left UI the address is wrapped in override marks.
    static QString CreateContactString(const QString& name, const QString& address);
    static NameAndAddress GetNameAndAddress(const QString& entry);
    /// Digits, "#+pw* -()" only; the empty text is a number.
    static int IsValidPhoneNumber(const QString& text);
    static int IsValidEmailAddress(const QString& text);
    /// Removes the direction marks in a right-to-left UI; changes nothing otherwise.
    static void RemoveUnicodeControlCharacters(QString& text);
    /// Whether the candidate starts with the typed text, ignoring case.
    static int IsSearchedName(const QString& typed, const QString& candidate);
    static int IsSearchedName(const QString& typed, const QString& first, const QString& second);
    /// None when the caret stands in no recipient.
    static std::optional<CaretRecipient> ExtractName(const QString& text, int caret);
    /// The addresses of a row, separated by ";": "Anna Berg <123>; Bo <456>;" gives "123;456".
    static QString AddressList(const QString& text);
    static std::vector<RecipientLocation> GetContacts(const QString& text);
};

} // namespace ostrel
