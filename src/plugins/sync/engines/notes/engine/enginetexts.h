#pragma once

// The numbers of the engine's language texts and the names it goes by.

#include <QString>

namespace notesengine {

inline const QString kEngineKey = u"NOTES50"_qs;
inline const QString kAddInLibrary = u"Vossa_Notes50.dll"_qs;

enum EngineText : int {
    kOccurrenceTitleText = 1073,
    kApplicationText = 1994,
    kInstanceNotWrittenText = 4025,
    kInstanceNotDeletedText = 4026,
    kAnniversaryProgressText = 6002,
    kAppointmentProgressText = 6005,
    kEventProgressText = 6006,
    kTodoProgressText = 6007,
    kContactProgressText = 6008,
    kMailProgressText = 6010,
    kNotStartedText = 6011,
    kFailedCallText = 6013,
    kAnniversaryPrefixText = 6014,
    kAlarmDescriptionText = 6016,
    kNoNotesIniText = 6018,
    kLocalMailSentText = 6020,
    kServerMailSentText = 6021,
    kSealedAttachmentText = 6022,
    kDatabaseNotOpenedText = 6023,
    kDatabaseMissingAdviceText = 6024,
    kMailBoxNotOpenedText = 6025,
    kMailNotTakenText = 6026,
    kMailKeptAdviceText = 6027,
    kSeriesNotWrittenText = 6028,
    kSeriesNotRepeatedText = 6029,
    kDatabaseNotReadText = 6030,
    kSeriesEndedText = 6031,
    kDatabaseDamagedAdviceText = 6032,
    kTodoCategoryText = 7000,
    kPhoneCategoryText = 7006,
    kLocalServerText = 20031,
    kNoDatabaseText = 20094,
    kNoFormsText = 20095,
};

} // namespace notesengine
