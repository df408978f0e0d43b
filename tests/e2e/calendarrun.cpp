// The workspace started without a phone takes it once it is plugged in, and an entry made there
// reaches the phone.

#include "e2e/palisaderun.h"

#include <QJsonObject>

namespace {

const QString kCalendarView = "{E22AFCEC-F907-493e-8A8A-737F32ECC07D}";

} // namespace

class CalendarRun : public PalisadeRun
{
};

TEST_F(CalendarRun, StartsWithoutAPhoneAndSavesAMeetingOnTheOneThatComes)
{
    phone.unplug();
    start(kCalendarView);
    phone.plug();

    // File, New, Calendar Entry, Meeting: dimmed until the calendar has the phone.
    const QString editor = openByMenu("f", {"n", "Down", "Down", "Right"}, "Meeting");
    ASSERT_FALSE(editor.isEmpty());
    ASSERT_TRUE(type(editor, "Weekly planning"));

    // Closing asks whether to save, and Return says yes.
    ASSERT_TRUE(press(editor, {"alt+F4"}));
    const QString question = waitForWindow("Save Changes?");
    ASSERT_FALSE(question.isEmpty());
    ASSERT_TRUE(press(question, {"Return"}));
    EXPECT_TRUE(phoneGets("calendar", [](const QJsonObject& entry) {
        return entry.value("subject").toString() == "Weekly planning";
    }));
    EXPECT_TRUE(waitUntilGone(editor));
}
