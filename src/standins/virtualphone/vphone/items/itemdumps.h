#pragma once

// A phone's items as JSON, in the order in which they were added. Times are ISO 8601, with "Z"
// where they are UTC; bytes are Base64; types, statuses and sub-types are the layer's numbers.

#include "virtualphone/vphone/command.h"

namespace virtualphone {

/// uid, name, fields [{category, subType, value}]
QJsonArray dumpContacts(const PhoneState& phone);
/// uid, name, members [uid]
QJsonArray dumpGroups(const PhoneState& phone);
/// uid, id, type, subject, location, description, start, end, alarmState, alarm,
/// recurrence {type, interval, weekdays, weekOfMonth, end}, exceptions
QJsonArray dumpCalendar(const PhoneState& phone);
/// uid, kind ("sms" or "mms"), folder, type, status, addresses, date; text and unicode, or data
QJsonArray dumpMessages(const PhoneState& phone);
/// uid, text, modified
QJsonArray dumpNotes(const PhoneState& phone);
/// uid, title, url, isFolder, parent (the number of its folder, 0 at the top); folders first
QJsonArray dumpBookmarks(const PhoneState& phone);
/// uid, folder ("Inbox", "Outbox", "Draft" or "Sent"), status ("READ" or "UNREAD"), from, to, cc,
/// subject, body, date, attachments [{name, mimeType, data}]
QJsonArray dumpEmail(const PhoneState& phone);
/// The user's message folders: id, name
QJsonArray dumpFolders(const PhoneState& phone);
/// number, time
QJsonArray dumpCalls(const PhoneState& phone);

} // namespace virtualphone
