#include "harvane/calendar/actionslist.h"
#include "harvane/calendar/calendar.h"
#include "harvane/calendar/dayactionstip.h"
#include "harvane/calendar/meetingeditor.h"
#include "harvane/calendar/mycalendar.h"
#include "harvane/widgets/calendarselector.h"
#include "harvane/widgets/complexdate.h"
#include "harvane/widgets/contactimagelabel.h"
#include "harvane/widgets/contactslist.h"
#include "harvane/widgets/customballoon.h"
#include "harvane/widgets/customcalendarwidget.h"
#include "harvane/widgets/customqlineedit.h"
#include "harvane/widgets/monthlabel.h"
#include "harvane/widgets/wordwrapbutton.h"
#include "platform/resolver.h"
#include "styleapi/qell.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/traybar.h"
#include "support/wait.h"
#include "support/xwindows.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QListWidget>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QSystemTrayIcon>
#include <QTest>

#include <gtest/gtest.h>

using namespace harvane;

namespace {

/// The launcher's style, installed as the launcher installs it.
class LauncherLook : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QCoreApplication::addLibraryPath(platform::suiteFolder());
        QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(qell::kStyleKey)));
    }

    /// Shows the widget, waits until the screen has it and saves its picture.
    static QImage shown(QWidget& widget, const QString& name)
    {
        widget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
        QTest::qWait(50);
        return support::screenshot(widget, name);
    }

    /// How many pixels of the picture differ from its top-left one: a blank picture has none.
    static int drawnPixels(const QImage& image)
    {
        const QRgb background = image.pixel(0, 0);
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                drawn += image.pixel(x, y) != background ? 1 : 0;
        }
        return drawn;
    }
};

/// Gives the tip a day of `count` entries wherever the pointer is over the owner.
class ManyEntriesOwner : public QWidget, public DayActionsTipParent
{
public:
    explicit ManyEntriesOwner(int count)
        : m_count(count)
    {
        resize(200, 120);
        m_tip = new DayActionsTip(this, this);
    }

    void getDayActions(QList<TipLine>* lines, QRect* hotRect) override
    {
        lines->append({-1, QStringLiteral("Tuesday 5 January 2027")});
        for (int index = 0; index < m_count; ++index)
            lines->append({index % 3, QStringLiteral("%1:00 - %1:30\tEntry %2 ")
                                          .arg(8 + index % 10, 2, 10, QLatin1Char('0'))
                                          .arg(index + 1)});
        *hotRect = rect();
    }

    DayActionsTip* tip() const { return m_tip; }

private:
    int m_count;
    DayActionsTip* m_tip;
};

/// The height of the test's tray bar.
constexpr int kTrayBarHeight = 28;

bool movePointer(const QPoint& global)
{
    return support::run("xdotool",
                        {"mousemove", QString::number(global.x()), QString::number(global.y())})
               .exitCode
           == 0;
}

} // namespace

TEST_F(LauncherLook, EveryWidgetIsDrawnWithItsTextsWhole)
{
    CustomCalendarWidget month;
    month.showMonth(QDate(2027, 9, 14));
    EXPECT_GT(drawnPixels(shown(month, QStringLiteral("CustomCalendarWidget"))), 500);
    EXPECT_EQ(month.monthName->text(), u"September 2027");

    ComplexDate field;
    field.resize(290, 24);
    field.setDate(QDate(2027, 9, 14));
    field.setTime(QTime(15, 45));
    EXPECT_GT(drawnPixels(shown(field, QStringLiteral("ComplexDate"))), 200);
    field.showCalendar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(field.popup()));
    EXPECT_GT(drawnPixels(support::screenshot(*field.popup(), QStringLiteral("CalendarSelector"))),
              500);

    ContactsList contacts;
    contacts.setContacts(
        {QStringLiteral("Ada Lovelace <+15550100>"), QStringLiteral("Charles Babbage <+15550101>")},
        {});
    EXPECT_GT(drawnPixels(shown(contacts, QStringLiteral("ContactsList"))), 200);

    WordWrapButton button;
    button.resize(110, 30);
    button.setWrappedText(QStringLiteral("[Click here to\nconnect a phone]"));
    shown(button, QStringLiteral("WordWrapButton"));
    EXPECT_GE(button.height(), 2 * button.fontMetrics().height());
}

TEST_F(LauncherLook, TheCalendarBoxAndTheMeetingEditor)
{
    Calendar box;
    box.almery->showMonth(QDate(2027, 9, 14));
    EXPECT_GT(drawnPixels(shown(box, QStringLiteral("Calendar"))), 500);

    MeetingEditor editor(nullptr, 0);
    editor.setAlarmStates(false);
    editor.setEntry(2, QDate(2027, 9, 14), QTime(12, 0), QDate(2027, 9, 14), QTime(13, 0),
                    QStringLiteral("Lunch with Ada"), QStringLiteral("Room 1"),
                    QStringLiteral("Bring the notes"), QDate(2027, 9, 14), QTime(11, 45));
    EXPECT_TRUE(editor.fields.alarmFrame->isVisibleTo(&editor));
    const QImage picture = shown(editor, QStringLiteral("MeetingEditor"));
    EXPECT_GT(drawnPixels(picture), 1000);
    EXPECT_EQ(editor.appLabel->text(), u"Lunch with Ada");
    editor.close();
}

TEST_F(LauncherLook, ADayOfFourteenEntriesShowsTwelveRowsAndFollowsThePointer)
{
    ManyEntriesOwner owner(14);
    owner.move(300, 300);
    shown(owner, QStringLiteral("DayOwner"));
    ASSERT_TRUE(movePointer(owner.mapToGlobal(QPoint(40, 40))));
    ASSERT_TRUE(
        support::waitUntil([&] { return QCursor::pos() == owner.mapToGlobal(QPoint(40, 40)); }));
    owner.tip()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.tip()));
    ActionsList* list = owner.tip()->myList;
    ASSERT_EQ(list->count(), 12);
    EXPECT_EQ(list->item(11)->text(), u" [ ... ] ");
    EXPECT_TRUE(list->item(0)->font().bold());
    EXPECT_EQ(owner.tip()->size(), list->contentSize());
    support::screenshot(*owner.tip(), QStringLiteral("DayActionsTip"));
    // Beside the cursor, below and to its right.
    EXPECT_EQ(owner.tip()->pos(), owner.mapToGlobal(QPoint(40, 40)) + QPoint(2, 21));

    // Moving over the tip itself hides it.
    ASSERT_TRUE(movePointer(owner.tip()->geometry().center()));
    EXPECT_TRUE(support::waitUntil([&] { return !owner.tip()->isShown(); }));
}

TEST_F(LauncherLook, ThePopUpClosesOnceThePointerHasLeftIt)
{
    ComplexDate field;
    field.move(200, 200);
    shown(field, QStringLiteral("ComplexDateClosed"));
    QSignalSpy dates(&field, &ComplexDate::Sig_dateChanged);
    field.showCalendar();
    CalendarSelector* popup = field.popup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    EXPECT_EQ(field.calButton->property("onset").toString(), u"true");
    ASSERT_TRUE(movePointer(popup->geometry().center()));
    ASSERT_TRUE(support::waitUntil([&] { return popup->underMouse(); }));
    ASSERT_TRUE(movePointer(popup->geometry().bottomRight() + QPoint(60, 60)));
    EXPECT_TRUE(support::waitUntil([&] { return !popup->isVisible(); }));
    EXPECT_EQ(field.calButton->property("onset").toString(), u"false");
    EXPECT_TRUE(dates.isEmpty());
}

/// The style gives the picture label the common contact picture; a caller's own picture, set
/// before the balloon is first shown, stays.
TEST_F(LauncherLook, TheBalloonShowsTheCallersOwnPicture)
{
    QPixmap portrait(80, 60);
    portrait.fill(Qt::red);
    CustomBalloon balloon(nullptr);
    balloon.setContent(QStringLiteral("111111111111111"),
                       QStringLiteral("Ada Lovelace +15550100 is calling"),
                       QStringLiteral("+15550100"), QStringLiteral("Ada Lovelace"), portrait);
    const QImage picture = shown(balloon, QStringLiteral("CustomBalloon-picture"));
    const QLabel* label = balloon.contact_image->image_label;
    const QPoint middle = label->mapTo(&balloon, label->rect().center());
    EXPECT_EQ(picture.pixelColor(middle * picture.devicePixelRatio()), QColor(Qt::red));
}

TEST_F(LauncherLook, TheBalloonRisesAboveTheTrayIcon)
{
    support::TrayBar tray;
    ASSERT_TRUE(tray.isRunning());
    QSystemTrayIcon icon(QIcon(QApplication::style()->standardPixmap(QStyle::SP_ComputerIcon)));
    icon.show();
    ASSERT_FALSE(support::TrayBar::waitForIcon(QCoreApplication::applicationName()).isEmpty());
    // The bar lies along the screen's bottom edge; once it has taken the icon in, the icon is
    // there.
    const int barTop = QApplication::primaryScreen()->geometry().bottom() - kTrayBarHeight;
    ASSERT_TRUE(support::waitUntil(
        [&] { return icon.geometry().isValid() && icon.geometry().top() >= barTop; }));

    CustomBalloon balloon(&icon);
    balloon.setContent(QStringLiteral("111111111111111"),
                       QStringLiteral("Ada Lovelace +15550100 is calling"),
                       QStringLiteral("+15550100"), QStringLiteral("Ada Lovelace"), QPixmap());
    balloon.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&balloon));
    const QRect anchor = icon.geometry();
    EXPECT_FALSE(balloon.tailOnTop);
    EXPECT_EQ(balloon.size(), QSize(263, 180));
    EXPECT_EQ(balloon.geometry().bottom() + 1, anchor.top());
    EXPECT_GE(balloon.geometry().left(), 0);
    EXPECT_LE(balloon.geometry().right(), balloon.screen()->geometry().right());
    const QImage picture = support::screenshot(balloon, QStringLiteral("CustomBalloon"));
    EXPECT_GT(drawnPixels(picture), 1000);

    const bool handsetOn = balloon.contact_image->isHandsetOn();
    EXPECT_TRUE(
        support::waitUntil([&] { return balloon.contact_image->isHandsetOn() != handsetOn; },
                           std::chrono::seconds(3)));
}
