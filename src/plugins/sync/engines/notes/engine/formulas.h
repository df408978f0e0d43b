#pragma once

// The selection formulas of the reading passes. "%1" and on are filled with QString::arg.

namespace notesengine::formulas {

inline constexpr char16_t kWithoutInstanceDates[] = u"(%1) & !(@IsAvailable(RepeatInstanceDates))";
/// A single entry, or the instance document of a series; never a series' parent.
inline constexpr char16_t kEntryOrInstanceClause[] =
    u"(%1) & (@Contains($CSFlags; \"i\") | !@IsAvailable($CSFlags))";

/// Form, three appointment types, item, days back, item, days ahead.
inline constexpr char16_t kAppointmentsWhole[] =
    u"((FORM = \"%1\") & (@IsAvailable(CalendarDateTime)) & ((AppointmentType = \"%2\") | "
    u"(AppointmentType = \"%3\") | (AppointmentType = \"%4\")) & (@Date(%5) >= "
    u"@Date(@Adjust(@Today;0;0;-%6;0;0;0))) & (@Date(%7) < @Date(@Adjust(@Today;0;0;%8;0;0;0))))";
inline constexpr char16_t kAppointmentsFirst[] =
    u"((FORM = \"%1\") & (@IsAvailable(CalendarDateTime)) & ((AppointmentType = \"%2\") | "
    u"(AppointmentType = \"%3\") | (AppointmentType = \"%4\")) & ((@Contains($CSFlags; \"i\")) | "
    u"((!@Contains($CSFlags; \"c\")) & (@Date(%5) >= @Date(@Adjust(@Today;0;0;-%6;0;0;0))))) & "
    u"(@Date(%7) < @Date(@Adjust(@Today;0;0;%8;0;0;0))))";
inline constexpr char16_t kAppointmentsLater[] =
    u"((FORM = \"%1\") & (@IsAvailable(CalendarDateTime)) & ((AppointmentType = \"%2\") | "
    u"(AppointmentType = \"%3\") | (AppointmentType = \"%4\")) & (((!@Contains($CSFlags; \"c\")) "
    u"& (@Date(@Subset(%5; 1)) >= @Date(@Adjust(@Today;0;0;-%6;0;0;0))))) & (@Date(@Subset(%7; "
    u"1)) < @Date(@Adjust(@Today;0;0;%8;0;0;0))))";
inline constexpr char16_t kAppointmentsCleaning[] = u"(!(FORM = \"%1\") & !(FORM = \"%2\"))";

/// Form, type, item, days back, item, days ahead.
inline constexpr char16_t kEvents[] =
    u"((FORM = \"%1\") & (AppointmentType = \"%2\") & (@Date(%3) >= "
    u"@Date(@Adjust(@Today;0;0;-%4;0;0;0))) & (@Date(%5) < @Date(@Adjust(@Today;0;0;%6;0;0;0))))";
inline constexpr char16_t kOneFormCleaning[] = u"(!(FORM = \"%1\"))";

/// Form, type, item, days ahead.
inline constexpr char16_t kAnniversariesFirst[] =
    u"((FORM = \"%1\") & (AppointmentType = \"%2\") & (@Date(%3) < "
    u"@Date(@Adjust(@Today;0;0;%4;0;0;0))))";
/// Form, type, item, days back, item, days ahead.
inline constexpr char16_t kAnniversariesLater[] =
    u"((FORM = \"%1\") & (AppointmentType = \"%2\") & (@Date(@Subset(%3; 1)) >= "
    u"@Date(@Adjust(@Today;0;0;-%4;0;0;0))) & (@Date(@Subset(%5; 1)) < "
    u"@Date(@Adjust(@Today;0;0;%6;0;0;0))))";

/// Form, days back, item, item, days ahead.
inline constexpr char16_t kTasksWhole[] =
    u"((FORM = \"%1\") & ((DueDateTime = \"\") | (@Date(DueDateTime) >= "
    u"@Date(@Adjust(@Today;0;0;-%2;0;0;0)))) & ((%3 = \"\") | (@Date(%4) < "
    u"@Date(@Adjust(@Today;0;0;%5;0;0;0)))))";
inline constexpr char16_t kTasksFirst[] =
    u"((FORM = \"%1\") & (((DueDateTime = \"\") & !(@IsAvailable(RepeatInstanceDates))) | "
    u"(@Contains($CSFlags; \"i\")) | ((!@Contains($CSFlags; \"c\")) & (@Date(DueDateTime) >= "
    u"@Date(@Adjust(@Today;0;0;-%2;0;0;0))))) & ((%3 = \"\") | (@Date(%4) < "
    u"@Date(@Adjust(@Today;0;0;%5;0;0;0)))))";
inline constexpr char16_t kTasksLater[] =
    u"((FORM = \"%1\") & (((DueDateTime = \"\") & !(@IsAvailable(RepeatInstanceDates))) | "
    u"((!@Contains($CSFlags; \"c\")) & (@Date(@Subset(DueDateTime; 1)) >= "
    u"@Date(@Adjust(@Today;0;0;-%2;0;0;0))))) & ((%3 = \"\") | (@Date(@Subset(%4; 1)) < "
    u"@Date(@Adjust(@Today;0;0;%5;0;0;0)))))";

inline constexpr char16_t kPersons[] = u"(FORM = \"%1\")";

} // namespace notesengine::formulas

namespace notesengine::formulas {

inline constexpr char16_t kFolders[] = u"SELECT @Contains($Flags; \"F\");";

/// The eight mail forms, then the days back three times.
inline constexpr char16_t kMailInWindow[] =
    u"(((FORM = \"\") | (FORM = \"%1\") | (FORM = \"%2\") | (FORM = \"%3\") | (FORM = \"%4\") | "
    u"(FORM = \"%5\") | (FORM = \"%6\") | (FORM = \"%7\") | (FORM = \"%8\")) & "
    u"((!(@IsAvailable(DeliveredDate)) & !(@IsAvailable(PostedDate)) & (@Modified >= "
    u"@Date(@Adjust(@Today;0;0;-%9;0;0;0)))) | (@Date(PostedDate) >= "
    u"@Date(@Adjust(@Today;0;0;-%9;0;0;0))) | (@Date(DeliveredDate) >= "
    u"@Date(@Adjust(@Today;0;0;-%9;0;0;0)))))";
/// The eight mail forms.
inline constexpr char16_t kDrafts[] =
    u"(((FORM = \"\") | (FORM = \"%1\") | (FORM = \"%2\") | (FORM = \"%3\") | (FORM = \"%4\") | "
    u"(FORM = \"%5\") | (FORM = \"%6\") | (FORM = \"%7\") | (FORM = \"%8\")) & "
    u"(!(@IsAvailable(DeliveredDate)) & !(@IsAvailable(PostedDate))))";
/// The mail that waits to be sent, which stands in the outbox.
inline constexpr char16_t kWaitingToBeSent[] = u"@IsAvailable($ToSend)";
inline constexpr char16_t kSent[] =
    u"(((FORM = \"\") | (FORM = \"%1\") | (FORM = \"%2\") | (FORM = \"%3\") | (FORM = \"%4\") | "
    u"(FORM = \"%5\") | (FORM = \"%6\") | (FORM = \"%7\") | (FORM = \"%8\")) & "
    u"(!(@IsAvailable(DeliveredDate)) & (@IsAvailable(PostedDate))))";

} // namespace notesengine::formulas
