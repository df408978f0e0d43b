#pragma once

// Items that look real and belong to nobody. The same arguments always give the same item.

#include "virtualphone/content/items.h"

#include <QDate>

namespace virtualphone {

/// The mobile number of the contact of that index; no two are alike.
QString inventMobileNumber(int index);
Contact inventContact(int index);

/// A text message from or to one of the first `contactCount` contacts, or now and then a stranger.
/// Each lies further before `today` than the one before.
Message inventMessage(int index, int contactCount, QDate today);

Note inventNote(int index, QDate today);

/// A folder every fifth, which holds the links after it; every other folder lies in the one
/// before. `folders` are the numbers of the folders made so far, in order.
Bookmark inventBookmark(int index, const std::vector<qint64>& folders);

/// With its e-mail folder: they take turns, and every third mail has an attachment.
std::pair<Email, std::uint32_t> inventMail(int index, QDate today);

/// The entries spread around `today`; the first twenty have every type and kind of repetition.
CalendarEntry inventEntry(int index, QDate today);

} // namespace virtualphone
