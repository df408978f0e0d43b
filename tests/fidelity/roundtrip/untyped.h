#pragma once

// What the typists do not give a PC store as the file says it, where the row of the table of
// fields that would let the store keep it so is not there: what the store's windows cannot say,
// such as a time of no zone, which no run ever carries, and what no row or mend of the typist
// covers yet. The check of the first store after its user filled it lets these fields differ on
// these files, and only there; any other field that the store holds otherwise than the file
// fails the trip. A mend of the typist or a new row of the table takes its line out.

namespace roundtrip {

struct Untyped
{
    /// The stores, as the table of fields names them, and the files; each list parted by commas.
    const char* stores;
    const char* inputs;
    /// The fields that may differ, as the table writes them, parted by blanks; empty where none.
    /// "FIELD=KEY" names one that comes only as KEY, "FIELD:VALUE" one that may go only where
    /// it says VALUE, such as an attendee's answer of "ATTENDEE.PARTSTAT:DELEGATED", and
    /// "FIELD+VALUE" one that may come with VALUE on every part of an item once a part says it,
    /// such as "ATTENDEE.RSVP+TRUE" of a meeting that asks all its attendees for an answer, and
    /// "FIELD@first-pass" a time that may come only as the first moment that the PC's clock shows
    /// it, an hour early where it lies in the second pass of the hour that the clock passes twice;
    /// compare.py names the other ways of "FIELD@EFFECT".
    const char* fields;
    const char* why;
    /// Whether the store holds a series of the file as its occurrences, each an item of its own,
    /// which the comparison folds into the series.
    bool typedAsOccurrences = false;
};

/// The wide and rare calendars hold every property of iCalendar.
inline constexpr char kWideEntryFiles[] = "wide.ics,rare.ics";
/// What the typists of Lotus Notes and the Organizer do not give an entry of the wide and rare
/// calendars.
inline constexpr char kNotesEntryFields[] =
    "ATTACH:https://* ATTENDEE.DELEGATED-FROM ATTENDEE.DELEGATED-TO ATTENDEE.DIR ATTENDEE.LANGUAGE "
    "ATTENDEE.MEMBER ATTENDEE.PARTSTAT ATTENDEE.RSVP COMMENT CONTACT GEO RELATED-TO "
    "REQUEST-STATUS URL VALARM#2 VALARM.attach VALARM.attendee VALARM.repeat VALARM.summary "
    "VEVENT.STATUS:CONFIRMED VTODO.PERCENT-COMPLETE VTODO.STATUS:IN-PROCESS VTODO.VALARM "
    "X-ALT-DESC;* X-MICROSOFT-CDO-BUSYSTATUS:BUSY";
inline constexpr char kOrganizerEntryFields[] =
    "ATTACH ATTENDEE COMMENT CONTACT GEO ORGANIZER RELATED-TO REQUEST-STATUS RESOURCES TRANSP URL "
    "VALARM#2 VALARM.attach VALARM.attendee VALARM.repeat VALARM.summary VEVENT.STATUS:CONFIRMED "
    "VJOURNAL.CATEGORIES VJOURNAL.CLASS VTODO.DTSTART VTODO.DUE "
    "VTODO.PERCENT-COMPLETE VTODO.STATUS:IN-PROCESS VTODO.VALARM X-ALT-DESC;* "
    "X-MICROSOFT-CDO-BUSYSTATUS";
/// What Outlook's windows have no place for of the wide and rare calendars.
inline constexpr char kOutlookEntryFields[] =
    "ATTACH:https://* ATTENDEE.CUTYPE:ROOM ATTENDEE.DELEGATED-FROM ATTENDEE.DELEGATED-TO "
    "ATTENDEE.DIR ATTENDEE.LANGUAGE ATTENDEE.MEMBER ATTENDEE.PARTSTAT:DELEGATED ATTENDEE.RSVP+TRUE "
    "COMMENT CONTACT GEO RELATED-TO REQUEST-STATUS RESOURCES VEVENT.STATUS:CONFIRMED URL "
    "VALARM#2 VALARM.attach VALARM.attendee VALARM.repeat VALARM.summary VJOURNAL.CLASS "
    "VJOURNAL.DTSTART X-ALT-DESC;* X-MICROSOFT-CDO-BUSYSTATUS:BUSY";
inline constexpr Untyped kUntyped[] = {
    {"Lotus Notes", kWideEntryFiles, kNotesEntryFields,
     "the typist gives an entry its subject, description, place, times, importance, privacy, "
     "categories, files, equipment and first alarm, a meeting its invitees, rooms, resources, "
     "chair and sender, and a to-do its days too: an invitee's answer, delegate, directory "
     "entry, language and group, and whether answers are asked for, are not typed, nor what the "
     "windows have no place for, a confirmed status, a to-do in progress and the share of it "
     "done, a link, a comment, a contact, a place's position, a related entry, an attachment by "
     "a web address, which is no file, a text in HTML, another program's X- property, whose "
     "busy mark says no more than an entry that is not pencilled in; the to-do window's alarm "
     "counts from the start, which Notes keeps at 12:01"},
    {"Organizer", kWideEntryFiles, kOrganizerEntryFields,
     "the typist gives an entry its title, description, times, privacy, categories and first "
     "alarm, which shows the entry, a task its days and first category, and a notepad page its "
     "title and text: the windows have no place for a meeting's people, for whether it leaves "
     "its time free, a confirmed status, a task in progress and the share of it done, a "
     "link, a comment, a contact, a position, a related entry, resources, a file, a text in "
     "HTML, another program's X- property; the task window takes a start and a due day without "
     "their times, and an alarm from the start of that day"},
    {"Outlook", kWideEntryFiles, kOutlookEntryFields,
     "an appointment's window has no place for them: it takes one reminder, its time before the "
     "start and whether it plays a sound, a plain description, and shows its time as free, "
     "tentative or busy, which says no more of a confirmed meeting than of one of no status, "
     "and of a meeting that another program marked busy no more than of one that takes its "
     "time; a meeting's attendee is required, optional or a resource, a room among them, has "
     "no directory entry, language, group or delegate, and answers yes, maybe or no, not that "
     "it delegated, and the meeting asks all or none for an answer; a note has no date and no "
     "Private box; the window attaches a file, not a web address"},
    {"Outlook,Lotus Notes", "folds.ics", "ATTACH:https://*",
     "the windows attach a file, and have no place for an attachment by a web address"},
    {"Organizer", "folds.ics", "ATTACH", "the windows have no place for an attachment"},
    {"Outlook,Lotus Notes", "folds.ics", "DTSTART@first-pass DTEND@first-pass",
     "an appointment's window takes its start and its end as a day and a time of the PC's clock, "
     "which shows a time of the hour that it passes twice as its summer time ends at two "
     "moments, and the window takes it as the first of them: a start or an end in the second "
     "pass is typed an hour early"},
    {"Outlook,Lotus Notes,Organizer", "times.ics", "DTSTART;FLOATING=DTSTART DTEND;FLOATING=DTEND",
     "the windows take times on the PC's clock: an event of no zone is typed at its time there"},
    {"Organizer", "alarms.ics,todos.ics,done.ics", "VTODO.DTSTART VTODO.DUE VTODO.VALARM",
     "the task window takes a start and a due day without their times, and an alarm from the "
     "start of that day"},
    {"Lotus Notes", "alarms.ics", "VTODO.VALARM",
     "the to-do window's alarm counts from the start, which Notes keeps at 12:01, and a to-do "
     "without a start, or whose alarm rings at its own time, gets none"},
    {"Lotus Notes", "firsts.ics",
     "occurrences;LATER@first-alone occurrences;LATER@on-pc-clock DTSTART@first-on-pc-clock "
     "DTEND@first-on-pc-clock",
     "the repeat window takes a series that it has no rule for as a custom list of dates, one "
     "occurrence on each: of a series by the hour or the minute, with several occurrences on one "
     "day, the typist types the first that takes place alone; a series that it repeats by its "
     "rule has its instances at the start's time of day on the PC's clock, so that an occurrence "
     "past a change of summer time of the PC's clock or of the series' zone that the other does "
     "not share is an hour off, or two past both"},
    {"Outlook,Organizer", "fifth.ics,firsts.ics", "",
     "a series that the store cannot repeat is typed as its occurrences, each an item of its own",
     true},
    {"Organizer", "places.ics", "",
     "a series that the store cannot repeat is typed as its occurrences, each an item of its own",
     true},
};

} // namespace roundtrip
