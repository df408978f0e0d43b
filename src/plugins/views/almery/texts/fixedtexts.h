#pragma once

#include <QString>

/// The texts that the calendar shares between its model, file formats, menus and plug-in object.
/// The translated ones are translated once, on first use, through the translators installed then;
/// a later change of language leaves them as they are.
namespace almery {

/// The calendar's id: its plug-in id, settings group, image folder and private clipboard format.
inline constexpr char kPluginId[] = "{E22AFCEC-F907-493e-8A8A-737F32ECC07D}";

} // namespace almery

namespace almery::texts {

const QString& loadingCalendar();
const QString& newEntryMenuTitle();
const QString& meetingAction();
const QString& newMeetingAction();
const QString& memoAction();
const QString& birthdayAction();
const QString& reminderAction();
/// The title label while no phone is selected and in the list view.
const QString& calendarTitle();

/// Where the system keeps its own week settings, and their names.
inline constexpr char kInternationalKey[] = "HKEY_CURRENT_USER\\Control Panel\\International";
inline constexpr char kFirstDayValue[] = "iFirstDayOfWeek";
inline constexpr char kFirstWeekValue[] = "iFirstWeekOfYear";

} // namespace almery::texts
