// The launcher's calendar pane as a user meets it: the tool bar's calendar button opens the month
// with the phone's entries, resting on a day shows them, and the day's menu writes a new meeting
// to the phone and deletes it again.

#include "launcherrun.h"
#include "platform/registry.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/wait.h"
#include "support/xwindows.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::chrono_literals;
using support::waitUntil;

const QString kTitle = u"Kavrel Harvane"_qs;

// Places in the main window. The tool bar lies at the bottom of the phone column, and the month
// grows upward from it: a day's button is 18 pixels wide and 17 high, Monday in the first column.
constexpr int kCalendarButtonX = 119;
constexpr int kToolBarFromBottom = 17;
constexpr int kFirstDayX = 26;
constexpr int kFirstWeekFromBottom = 130;
constexpr int kDayWidth = 18;
constexpr int kDayHeight = 17;
// In a menu opened by a right-click, its first entry beside the pointer.
constexpr QPoint kFirstMenuEntry(36, 10);
// In the launcher's dialogs, the first of the two buttons at the bottom right.
constexpr QPoint kFirstButtonFromBottomRight(97, 26);
// The first query of a phone waits 15 seconds before it reads.
constexpr auto kFirstQuery = 60s;
constexpr int kClickAgainMs = 5000;

/// The phone's form of a moment of `day` in the PC's local time.
QByteArray utcOn(const QDate& day, QTime time)
{
    return QDateTime(day, time).toUTC().toString(u"yyyyMMddTHHmmssZ"_qs).toLatin1();
}

/// Standup at 07:00 and Review at 15:00 of `day`, in the PC's local time.
QByteArray twoEntriesOn(const QDate& day)
{
    return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n"
           "BEGIN:VEVENT\r\nDTSTART:"
           + utcOn(day, QTime(7, 0)) + "\r\nDTEND:" + utcOn(day, QTime(7, 30))
           + "\r\nSUMMARY:Standup\r\nEND:VEVENT\r\n"
             "BEGIN:VEVENT\r\nDTSTART:"
           + utcOn(day, QTime(15, 0)) + "\r\nDTEND:" + utcOn(day, QTime(16, 0))
           + "\r\nSUMMARY:Review\r\nLOCATION:Room 1\r\nEND:VEVENT\r\n"
             "END:VCALENDAR\r\n";
}

/// The entries of the phone's calendar with that subject.
QList<QJsonObject> entriesWithSubject(const support::VirtualPhone& phone, const QString& subject)
{
    QList<QJsonObject> found;
    for (const auto& entry : phone.dump(u"calendar"_qs)) {
        if (entry[u"subject"_qs].toString() == subject)
            found.append(entry.toObject());
    }
    return found;
}

QSet<QString> visibleLauncherWindows()
{
    const QStringList ids = support::searchWindows({u"--class"_qs, u"Harvane"_qs});
    return QSet<QString>(ids.begin(), ids.end());
}

class LauncherCalendar : public LauncherRun
{
protected:
    LauncherCalendar()
        : LauncherRun(u"harvane-calendar-pane-failed"_qs)
    {}

    [[nodiscard]] static bool pointerTo(const QString& window, QPoint at,
                                        const QStringList& then = {})
    {
        QStringList arguments = {u"mousemove"_qs, u"--window"_qs, window, QString::number(at.x()),
                                 QString::number(at.y())};
        arguments += then;
        return support::run(u"xdotool"_qs, arguments).exitCode == 0;
    }

    /// The centre of today's button in the month on show.
    QPoint todaysButton() const
    {
        const QDate today = QDate::currentDate();
        const int cell = QDate(today.year(), today.month(), 1).dayOfWeek() - 1 + today.day() - 1;
        const int bottom = support::windowGeometry(m_window).height();
        return {kFirstDayX + kDayWidth * (cell % 7),
                bottom - kFirstWeekFromBottom + kDayHeight * (cell / 7)};
    }

    [[nodiscard]] bool clickCalendarButton() const
    {
        const int bottom = support::windowGeometry(m_window).height();
        return pointerTo(m_window, {kCalendarButtonX, bottom - kToolBarFromBottom},
                         {u"click"_qs, u"1"_qs});
    }

    /// Whether one of `windows` is a day's tip: it stands under the month, at the main window's
    /// left edge. Other windows that come up meanwhile, such as the tray's message that the phone
    /// is connected, stand elsewhere.
    bool isTipShown(const QSet<QString>& windows) const
    {
        const QRect main = support::windowGeometry(m_window);
        return std::ranges::any_of(windows, [&](const QString& window) {
            const QRect place = support::windowGeometry(window);
            return place.left() == main.left() && place.top() > main.top() + todaysButton().y();
        });
    }

    /// Opens the calendar and rests the pointer on today until the day's tip comes up, once the
    /// first query has read the phone. The button does nothing until the phone's connection is
    /// handled, and a click while the query runs starts no other, so it is clicked again now and
    /// then.
    [[nodiscard]] bool openCalendarUntilTodaysTipShows()
    {
        const QSet<QString> before = visibleLauncherWindows();
        QElapsedTimer sinceClick;
        return waitUntil(
            [&] {
                if (!sinceClick.isValid() || sinceClick.elapsed() > kClickAgainMs) {
                    sinceClick.start();
                    if (!clickCalendarButton())
                        return false;
                    // The pane shrinks, takes the month in and grows again.
                    QThread::msleep(1500);
                }
                // Off the day and back: the pane shows a tip once for each day entered.
                if (!pointerTo(m_window, {200, 60}) || !pointerTo(m_window, todaysButton()))
                    return false;
                QThread::msleep(300);
                return isTipShown(visibleLauncherWindows() - before);
            },
            kFirstQuery);
    }

    /// Rests on today and right-clicks it: the day's menu opens beside the pointer.
    [[nodiscard]] bool openTodaysMenu() const
    {
        const QPoint day = todaysButton();
        if (!pointerTo(m_window, day + QPoint(0, 1)) || !pointerTo(m_window, day))
            return false;
        QThread::msleep(300);
        if (!pointerTo(m_window, day, {u"click"_qs, u"3"_qs}))
            return false;
        QThread::msleep(500);
        return true;
    }

    /// The first entry of today's menu, "New meeting".
    [[nodiscard]] bool newMeetingOnToday() const
    {
        return openTodaysMenu()
               && pointerTo(m_window, todaysButton() + kFirstMenuEntry, {u"click"_qs, u"1"_qs});
    }

    /// Through the keys: the menu's third entry, "Delete", and in it the meeting listed `place`th.
    [[nodiscard]] bool deleteMeetingOfToday(int place) const
    {
        if (!openTodaysMenu())
            return false;
        QStringList keys = {u"key"_qs,  u"--delay"_qs, u"200"_qs,  u"Down"_qs,
                            u"Down"_qs, u"Down"_qs,    u"Right"_qs};
        for (int step = 1; step < place; ++step)
            keys.append(u"Down"_qs);
        keys.append(u"Return"_qs);
        return support::run(u"xdotool"_qs, keys).exitCode == 0;
    }

    /// A dialog of the launcher besides `known` that is still up half a second after it came.
    static QString settledDialog(const QStringList& known)
    {
        QString found;
        const bool came = waitUntil([&] {
            for (const QString& window : support::windowsNamed(kTitle)) {
                if (known.contains(window))
                    continue;
                QThread::msleep(500);
                if (support::isShown(window)) {
                    found = window;
                    return true;
                }
            }
            return false;
        });
        return came ? found : QString();
    }

    [[nodiscard]] static bool clickFirstButton(const QString& dialog)
    {
        const QRect frame = support::windowGeometry(dialog);
        const QPoint at(frame.width() - kFirstButtonFromBottomRight.x(),
                        frame.height() - kFirstButtonFromBottomRight.y());
        return pointerTo(dialog, at, {u"click"_qs, u"1"_qs});
    }
};

} // namespace

TEST_F(LauncherCalendar, TheDaysEntriesShowAndAMeetingIsWrittenToThePhoneAndDeleted)
{
    support::VirtualPhone phone({"--name", "Ada's phone"});
    phone.importData(u"vcs"_qs, twoEntriesOn(QDate::currentDate()));
    ASSERT_FALSE(launch().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == phone.serial(); }));

    ASSERT_TRUE(openCalendarUntilTodaysTipShows());
    support::saveScreen(u"harvane-calendar-pane-tip"_qs);

    ASSERT_TRUE(newMeetingOnToday());
    const QString editor = support::waitForAnotherWindow(kTitle, {m_window});
    ASSERT_FALSE(editor.isEmpty());
    // The subject has the focus; the meeting keeps the day's 08:00 to 08:30, without alarm.
    ASSERT_TRUE(support::typeText(editor, u"Lunch"_qs));
    support::saveScreen(u"harvane-calendar-pane-editor"_qs);
    ASSERT_TRUE(clickFirstButton(editor));
    // A busy dialog stands until the phone holds the meeting; then comes the result.
    ASSERT_TRUE(waitUntil([&] { return !entriesWithSubject(phone, u"Lunch"_qs).isEmpty(); }));
    const QString saved = settledDialog({m_window, editor});
    ASSERT_FALSE(saved.isEmpty());
    support::saveScreen(u"harvane-calendar-pane-saved"_qs);
    ASSERT_TRUE(support::pressKeys(saved, {u"Return"_qs}));
    EXPECT_TRUE(support::waitUntilGone(editor));

    const QList<QJsonObject> lunch = entriesWithSubject(phone, u"Lunch"_qs);
    ASSERT_EQ(lunch.size(), 1);
    const QDateTime start(QDate::currentDate(), QTime(8, 0));
    EXPECT_EQ(lunch[0][u"start"_qs].toString(), start.toUTC().toString(Qt::ISODate));
    EXPECT_EQ(lunch[0][u"end"_qs].toString(), start.addSecs(1800).toUTC().toString(Qt::ISODate));
    EXPECT_EQ(entriesWithSubject(phone, u"Standup"_qs).size(), 1);

    // The day's meetings by their start: Standup, Lunch, Review.
    ASSERT_TRUE(deleteMeetingOfToday(2));
    const QString question = support::waitForAnotherWindow(kTitle, {m_window});
    ASSERT_FALSE(question.isEmpty());
    support::saveScreen(u"harvane-calendar-pane-delete"_qs);
    ASSERT_TRUE(clickFirstButton(question));
    const QString deleted = support::waitForAnotherWindow(kTitle, {m_window, question});
    ASSERT_FALSE(deleted.isEmpty());
    support::saveScreen(u"harvane-calendar-pane-deleted"_qs);
    ASSERT_TRUE(support::pressKeys(deleted, {u"Return"_qs}));
    EXPECT_TRUE(support::waitUntilGone(deleted));
    EXPECT_TRUE(entriesWithSubject(phone, u"Lunch"_qs).isEmpty());
    EXPECT_EQ(phone.dump(u"calendar"_qs).size(), 2);
}
