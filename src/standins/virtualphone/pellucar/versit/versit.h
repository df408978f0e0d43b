#pragma once

// Items as vCard, vCalendar and vMessage text.

#include "virtualphone/content/items.h"
#include "virtualphone/pellucar/versit/clock.h"
#include "virtualphone/pellucar/versit/leftovers.h"

namespace virtualphone::versit {

/// Every contact, calendar entry or text message of a text. None when it is junk, is cut short, or
/// holds an item that makes no sense. A vCalendar's times without a zone of their own are in the
/// zone that its TZ and DAYLIGHT name, or else on the phone's clock.
std::vector<Content> read(Kind kind, QByteArrayView text);

/// A vCard 3.0 in UTF-8, or a vCalendar 1.0 or vMessage 1.1 in ASCII. Empty for other items.
QByteArray write(const Content& content);

/// The same, but a contact as a vCard 2.1 and a to-do as a VTODO: what older peers read, and what
/// leaves the phone, so that a to-do is done by its STATUS alone, without the phone's own mark of
/// it, which only the phone's converter reads back. A calendar entry's times go in `form`.
QByteArray writeClassic(const Content& content, TimeForm form = TimeForm::Utc);
/// The same, as an item leaves a phone that the PC synchronises without SyncML: a contact in the
/// properties that other programs read, without the phone's own fields and marks.
QByteArray writeOutward(const Content& content, TimeForm form = TimeForm::Utc);
/// The same as read(), with the to-dos of a vCalendar too. What the phone cannot keep of the
/// items goes into `leftovers`, when given.
std::vector<Content> readClassic(Kind kind, QByteArrayView text, Leftovers* leftovers = nullptr);
/// The one item of `text` as it takes the place of `held` on the phone, read as readClassic()
/// reads it; none where the text holds no item or more than one. What the text leaves open is as
/// `held` has it: an alarm that the text gives in both of vCalendar's forms at one time, as a
/// server writes every alarm that it keeps, shows the entry with a tone or without, as `held`'s
/// does.
std::optional<Content> readReplacement(Kind kind, QByteArrayView text, const Content& held,
                                       Leftovers* leftovers = nullptr);
/// The one note of a vNote text as a sync server sends it, alone or in a VNOTES container, its
/// summary the first line: see readTitledNote(). None where the text holds no note or more than
/// one. What the phone cannot keep of it goes into `leftovers`, when given.
std::optional<Note> readSyncNote(QByteArrayView text, Leftovers* leftovers = nullptr);
/// A note as a vNote of that form.
QByteArray writeSyncNote(const Note& note);
/// The first entry of a vCalendar whose repeat rule the phone cannot follow, as "SUMMARY" repeats
/// by the rule "RULE"; empty when there is none.
QString unfollowedRule(QByteArrayView text);

} // namespace virtualphone::versit
