#pragma once

// The readers and writers of the three formats. A reader answers nothing for an object that makes
// no sense.

#include "virtualphone/content/items.h"
#include "virtualphone/pellucar/versit/clock.h"
#include "virtualphone/pellucar/versit/document.h"
#include "virtualphone/pellucar/versit/leftovers.h"

namespace virtualphone::versit {

/// What the phone cannot keep of the card goes into `leftovers`, when given.
std::optional<Contact> readCard(const Component& card, Leftovers* leftovers = nullptr);
enum class CardVersion { V21, V30 };

QByteArray writeCard(const Contact& contact, CardVersion version = CardVersion::V30);

/// Times without a zone of their own are on `clock`, except a day entry's days, which are the
/// phone's. `held`, when given, is the entry that the event takes the place of on the phone, which
/// says what the event leaves open.
std::optional<CalendarEntry> readEvent(const Component& event, const Clock& clock = Clock::phone(),
                                       Leftovers* leftovers = nullptr,
                                       const CalendarEntry* held = nullptr);
/// Whether to-dos are written as VTODO, as vCalendar 1.0 has them, or as events of their own type.
enum class CalendarStyle { EventsOnly, WithTodos };

/// Whether a text carries the phone's own numbers beside the standard words that say the same,
/// such as whether a to-do is done: for the phone's converter, which reads them back, or not, for
/// a text that leaves the phone.
enum class PhoneMarks { Written, Left };

/// A to-do is read from a VTODO as well as from an event of its type. Times go in `form`; a day
/// entry's days are the phone's own in either.
QByteArray writeCalendar(const CalendarEntry& entry,
                         CalendarStyle style = CalendarStyle::EventsOnly,
                         TimeForm form = TimeForm::Utc, PhoneMarks marks = PhoneMarks::Written);

/// A vNote 1.1 of a file: the phone's own, whose body is the whole text beside its first line as
/// the summary, or another program's, whose summary is the first line and whose body the lines
/// after it. What the phone cannot keep of the note goes into `leftovers`, when given.
std::optional<Note> readNote(const Component& note, Leftovers* leftovers = nullptr);
QByteArray writeNote(const Note& note);
/// A vNote 1.1 as a sync server keeps a note: its summary the first line of the text, its body
/// the lines after it, each as it came.
std::optional<Note> readTitledNote(const Component& note, Leftovers* leftovers = nullptr);

std::optional<Message> readMessage(const Component& envelope);
QByteArray writeMessage(const Message& message);

} // namespace virtualphone::versit
