/*
 * Each text is held in a function-local static, filled by the first call and returned by
 * reference, so callers share one string for the rest of the run. The texts pass through one
 * helper that asks the application's translators.
 */
#include "almery/texts/fixedtexts.h"

#include <QCoreApplication>

namespace almery::texts {
namespace {

// Context, source text and comment together select the translation; when one of them no longer
// matches the translation files, the source text itself is returned.
QString translated(const char* context, const char* text, const char* comment)
{
    return QCoreApplication::translate(context, text, comment);
}

} // namespace

const QString& loadingCalendar()
{
    static const QString text =
        translated("Progress message", "Loading calendar...", "Message: Loading calendar...");
    return text;
}

const QString& newEntryMenuTitle()
{
    // The ampersand makes the next letter the menu mnemonic, here E.
    static const QString text =
        translated("Menu item", "Calendar &Entry", "Menu item: Calendar Entry");
    return text;
}

const QString& meetingAction()
{
    static const QString text = translated("Menu item", "&Meeting", "Menu item: Meeting");
    return text;
}

const QString& newMeetingAction()
{
    static const QString text = translated("Menu item", "&New Meeting", "Menu item: New Meeting");
    return text;
}

const QString& memoAction()
{
    static const QString text = translated("Menu item", "M&emo", "Menu item: Memo");
    return text;
}

const QString& birthdayAction()
{
    static const QString text = translated("Menu item", "&Birthday", "Menu item: Birthday");
    return text;
}

const QString& reminderAction()
{
    static const QString text = translated("Menu item", "&Reminder", "Menu item: Reminder");
    return text;
}

const QString& calendarTitle()
{
    static const QString text = translated("Label text", "Calendar", "Label text: Calendar");
    return text;
}

} // namespace almery::texts
