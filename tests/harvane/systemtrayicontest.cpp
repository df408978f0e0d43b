#include "harvane/mainwindow/systemtrayicon.h"
#include "support/wait.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace harvane;
using namespace std::chrono_literals;

namespace {

/// A tray icon whose place the test sets, and which keeps the balloons it would show.
class PlacedTrayIcon : public QellSystemTrayIcon
{
public:
    QRect where;
    QStringList shown;
    qint64 shownAfter = -1;
    QElapsedTimer since;

protected:
    QRect place() const override { return where; }
    void showNow(const Balloon& balloon) override
    {
        shown.append(balloon.text);
        shownAfter = since.elapsed();
    }
};

const QRect kInTheArea(1577, 977, 22, 22);

TEST(SystemTrayIcon, ABalloonShowsAtOnceByAnIconInTheNotificationArea)
{
    PlacedTrayIcon tray;
    tray.where = kInTheArea;
    tray.showMessage(u"Kavrel Harvane"_qs, u"Vara connected via USB"_qs);
    EXPECT_EQ(tray.shown, QStringList{u"Vara connected via USB"_qs});
}

TEST(SystemTrayIcon, ABalloonWaitsForTheIconToReachTheNotificationArea)
{
    PlacedTrayIcon tray;
    // Not taken in yet: the icon stands at the origin of the screen.
    tray.where = QRect(0, 0, 22, 22);
    tray.showMessage(u"Kavrel Harvane"_qs, u"Vara connected via USB"_qs);
    tray.showMessage(u"Kavrel Harvane"_qs, u"Vara connected via Bluetooth"_qs);
    EXPECT_FALSE(support::waitUntil([&] { return !tray.shown.isEmpty(); }, 300ms));

    tray.where = kInTheArea;
    ASSERT_TRUE(support::waitUntil([&] { return !tray.shown.isEmpty(); }));
    EXPECT_FALSE(support::waitUntil([&] { return tray.shown.size() > 1; }, 200ms));
    EXPECT_EQ(tray.shown, QStringList{u"Vara connected via Bluetooth"_qs}) << "the last one";
}

TEST(SystemTrayIcon, ABalloonOfAnIconThatStaysAtTheOriginComesAfterTheWait)
{
    PlacedTrayIcon tray;
    tray.where = QRect(0, 0, 22, 22);
    tray.since.start();
    tray.showMessage(u"Kavrel Harvane"_qs, u"Vara connected via USB"_qs);
    ASSERT_TRUE(support::waitUntil([&] { return !tray.shown.isEmpty(); }, 10s));
    EXPECT_GE(tray.shownAfter, QellSystemTrayIcon::kPlaceWait.count());
}

} // namespace
