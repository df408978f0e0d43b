/*
 * Drives a date field, its pop-up calendar and a combined date-and-time field through real
 * widgets, checking their text, geometry, signals and painted pixels. The field tests click the
 * button, fetch the visible selector through a shared helper and then call its slots directly, so
 * a choice travels from selector to field and out as a change signal. Tests that depend on focus
 * or the pointer first wait for their window to become active, because the window system delivers
 * activation and pointer moves asynchronously. The date format comes from the user's registry
 * settings, and the style tests change the application-wide style, so both reach beyond a single
 * widget.
 */
#include "almery/widgets/calendarselector.h"
#include "almery/widgets/complexdate.h"
#include "almery/widgets/dateeditpopup.h"
#include "platform/registry.h"
#include "styleapi/corvix.h"
#include "styleapi/qell.h"
#include "support/screenshot.h"
#include "support/wait.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <iostream>

#include <gtest/gtest.h>

namespace {

using support::waitUntil;

// Writes the pattern and the separator together, so that both settings agree on the dot whichever
// one a reader consults.
void useShortDateFormat(const QString& format)
{
    const platform::Registry user = platform::Registry::user();
    user.setValue(u"Control Panel\\International"_qs, u"sShortDate"_qs, format);
    user.setValue(u"Control Panel\\International"_qs, u"sDate"_qs, u"."_qs);
}

// Returns the first visible selector among the owner's descendants, or null when none is showing.
// Hidden selectors are skipped, so a non-null result also proves that the pop-up is open.
CCalendarSelector* openSelector(QWidget& owner)
{
    for (auto* selector : owner.findChildren<CCalendarSelector*>()) {
        if (selector->isVisible())
            return selector;
    }
    return nullptr;
}

TEST(DateEditPopup, ShowsTheDateInTheShortFormat)
{
    useShortDateFormat(u"dd.MM.yyyy"_qs);
    CDateEditPopup field;
    QSignalSpy changed(&field, &CDateEditPopup::dateChanged);
    field.setDate(QDate(2011, 1, 5));
    // Setting an equal date again must not emit dateChanged, hence one signal for two calls.
    field.setDate(QDate(2011, 1, 5));
    EXPECT_EQ(changed.size(), 1);
    auto* edit = field.findChild<QLineEdit*>(u"dateEdit"_qs);
    EXPECT_EQ(edit->text(), u"05.01.2011");
    // Hiding the year also drops the separator before it: "05.01.2011" becomes "05.01", with no
    // trailing dot.
    field.setYearHidden(true);
    EXPECT_EQ(edit->text(), u"05.01");
}

TEST(DateEditPopup, ASelectorOpensBelowAndAChoiceClosesIt)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new CDateEditPopup(&window);
    layout->addWidget(field);
    layout->addStretch();
    window.setGeometry(40, 40, 300, 260);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    field->setDate(QDate(2011, 3, 31));
    support::screenshot(window, u"almery-date-field"_qs);

    // The lookup names no button, so it relies on the first QPushButton found in the field being
    // the one that opens the selector.
    QTest::mouseClick(field->findChild<QPushButton*>(), Qt::LeftButton);
    CCalendarSelector* selector = openSelector(*field);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(field->property("onset").toString(), u"true");
    EXPECT_EQ(selector->date(), QDate(2011, 3, 31));
    const QPoint fieldCorner = field->mapToGlobal(QPoint(field->width(), field->height()));
    // QRect::topRight() is the last pixel inside the rectangle, while the field's corner is taken
    // at its full width, one pixel beyond. A selector at x = 100 with width 200 gives 299, and
    // adding 1 gives 300, the shared right edge.
    EXPECT_EQ(selector->geometry().topRight() + QPoint(1, 0), fieldCorner);
    // Opening also moves the pointer onto the selector's top right pixel.
    EXPECT_EQ(QCursor::pos(), selector->mapToGlobal(QPoint(selector->width() - 1, 0)));
    support::screenshot(*selector, u"almery-date-selector"_qs);

    QSignalSpy changed(field, &CDateEditPopup::dateChanged);
    // Months count from 1, so 2 is February. The 31st does not exist there, and the day is clamped
    // to the 28th instead of spilling into March.
    selector->doContextSelectionDone(CSelectorLabel::MonthSelector, 2);
    EXPECT_EQ(selector->date(), QDate(2011, 2, 28));
    selector->todayClicked();
    EXPECT_FALSE(selector->isVisible());
    EXPECT_EQ(field->date(), QDate::currentDate());
    // One signal in all: the month change stayed within the selector, and only the choice of today
    // reached the field.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(field->property("onset").toString(), u"false");
}

/// The workspace's style and the launcher's both draw the field and its selector: a frame around
/// the selector, and dark day numbers on its light ground.
TEST(DateEditPopup, EachSuiteStyleDrawsTheFieldAndItsSelector)
{
    for (const char* key : {corvix::kStyleKey, qell::kStyleKey}) {
        // The style is set before the widgets are built, and setStyle() returns null for a key
        // that has no style, which ends the test here.
        ASSERT_TRUE(QApplication::setStyle(QLatin1StringView(key))) << key;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new CDateEditPopup(&window);
        layout->addWidget(field);
        layout->addStretch();
        window.setGeometry(40, 40, 300, 260);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); })) << key;
        field->setDate(QDate(2011, 3, 9));
        QTest::mouseClick(field->findChild<QPushButton*>(), Qt::LeftButton);
        CCalendarSelector* selector = openSelector(*field);
        ASSERT_NE(selector, nullptr) << key;

        const QString style = QString::fromLatin1(key).toLower();
        support::screenshot(window, u"almery-date-field-"_qs + style);
        const QImage picture = support::screenshot(*selector, u"almery-date-selector-"_qs + style);
        // Samples the ground four pixels in from the left at half height, clear of the frame, and
        // the frame itself in the middle of the top row.
        const QColor inside = picture.pixelColor(4, picture.height() / 2);
        const QColor edge = picture.pixelColor(picture.width() / 2, 0);
        EXPECT_NE(edge, inside) << key << ": the selector has a frame";
        EXPECT_GT(inside.lightness(), 200) << key;
        // Starts at the greatest lightness, so any darker pixel replaces it. One pixel below 80
        // anywhere is enough to pass.
        int darkest = 255;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                darkest = std::min(darkest, picture.pixelColor(x, y).lightness());
        }
        EXPECT_LT(darkest, 80) << key << ": the day numbers are dark";
        selector->hide();
    }
    // The style belongs to the application, so a fixed one is put back for the tests that run
    // afterwards.
    QApplication::setStyle("Fusion");
}

TEST(CalendarSelector, ClosesWhenThePointerLeaves)
{
    QWidget window;
    window.resize(300, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    CCalendarSelector selector(&window);
    selector.move(window.mapToGlobal(QPoint(20, 20)));
    QSignalSpy out(&selector, &CCalendarSelector::Sig_out);
    selector.show();
    QCursor::setPos(selector.mapToGlobal(QPoint(40, 40)));
    // The pointer has to be registered inside first, since a leave can only follow an enter.
    ASSERT_TRUE(waitUntil([&] { return selector.underMouse(); }));
    QCursor::setPos(window.mapToGlobal(QPoint(280, 280)));
    ASSERT_TRUE(waitUntil([&] { return !out.isEmpty(); }));
    EXPECT_FALSE(selector.isVisible());
}

TEST(CalendarSelector, KeepsToItsYearWhenAsked)
{
    CCalendarSelector selector;
    selector.setDate(QDate(2009, 1, 15));
    selector.setYearChangeEnabled(false);
    // From January 2009 the previous month would be December 2008, in another year, while the next
    // one is still in 2009.
    EXPECT_FALSE(selector.findChild<QPushButton*>(u"prevMonth"_qs)->isEnabled());
    EXPECT_TRUE(selector.findChild<QPushButton*>(u"nextMonth"_qs)->isEnabled());
    QSignalSpy selected(&selector, &CCalendarSelector::Sig_dateSelected);
    selector.dateSelected(QDateTime(QDate(2010, 1, 1), QTime(0, 0)));
    EXPECT_TRUE(selected.isEmpty());
    selector.dateSelected(QDateTime(QDate(2009, 2, 1), QTime(0, 0)));
    EXPECT_EQ(selected.size(), 1);
    // The lock covers month steps and day choices, not an explicit year choice: the year moves to
    // 2012, and the month and day stay at January 15.
    selector.doContextSelectionDone(CSelectorLabel::YearSelector, 2012);
    EXPECT_EQ(selector.date(), QDate(2012, 1, 15));
}

TEST(ComplexDate, SelectsTheHalfHourOfATime)
{
    CComplexDate field;
    field.show();
    auto* times = field.findChild<QComboBox*>();
    // One entry for each half hour of the day: 24 * 2 = 48.
    EXPECT_EQ(times->count(), 48);
    EXPECT_EQ(field.time(), QTime(8, 0));
    EXPECT_EQ(field.defaultTime(), QTime(8, 0));
    EXPECT_FALSE(field.date().isValid());
    struct Case
    {
        QTime time;
        QString selected;
    };
    for (const Case& c : {Case{QTime(14, 45), u"14:30"_qs}, Case{QTime(14, 0), u"14:00"_qs},
                          Case{QTime(7, 5), u"07:30"_qs}}) {
        field.setTime(c.time);
        EXPECT_EQ(times->itemText(times->currentIndex()), c.selected);
        // The time is kept as it was set, not reduced to the selected entry: 14:45 stays 14:45
        // while the list shows 14:30.
        EXPECT_EQ(field.time(), c.time);
    }
    field.setDate(QDate(2011, 1, 5));
    // The time is still 07:05 from the last case, and setting the date leaves it alone.
    EXPECT_EQ(field.dateTime(), QDateTime(QDate(2011, 1, 5), QTime(7, 5)));
    support::screenshot(field, u"almery-complex-date"_qs);
}

} // namespace

namespace {

TEST(CalendarSelector, ClosesWhenAnotherWindowIsActivated)
{
    QWidget window;
    window.setGeometry(40, 40, 300, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    CCalendarSelector selector(&window);
    selector.move(window.mapToGlobal(QPoint(20, 20)));
    QSignalSpy out(&selector, &CCalendarSelector::Sig_out);
    selector.show();

    QWidget other;
    // Placed to the right of the first window, which ends at x = 340, so the two do not overlap.
    // The pointer is not moved here, leaving activation as the trigger under test.
    other.setGeometry(400, 40, 200, 200);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return !out.isEmpty(); }));
    EXPECT_FALSE(selector.isVisible());
}

TEST(CalendarSelector, StaysOpenWhileItsMenuIsOpen)
{
    QWidget window;
    window.setGeometry(40, 40, 300, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    CCalendarSelector selector(&window);
    selector.move(window.mapToGlobal(QPoint(20, 20)));
    QSignalSpy out(&selector, &CCalendarSelector::Sig_out);
    selector.show();
    // Marks the menu as open without showing one. Until the selection is done or aborted, a leave
    // event must not close the selector.
    selector.doContextSelectionStarted();
    QEvent leave(QEvent::Leave);
    // sendEvent() delivers before it returns, so the result can be checked at once without
    // waiting.
    QApplication::sendEvent(&selector, &leave);
    EXPECT_TRUE(selector.isVisible());
    selector.doContextSelectionAborted();
    QApplication::sendEvent(&selector, &leave);
    EXPECT_FALSE(selector.isVisible());
    // A single signal shows that the first leave was ignored altogether, and not merely that the
    // selector stayed visible.
    EXPECT_EQ(out.size(), 1);
}

} // namespace
