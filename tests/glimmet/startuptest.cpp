/*
 * Checks small decisions of the program without opening its main window: the reading of its
 * arguments, the arithmetic and final run of the progress bar, and the presence of its help pages.
 */
#include "glimmet/app/glimmetapp.h"
#include "glimmet/frame/kavrelprogressctrl.h"
#include "platform/help.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace glimmet;

namespace {

// The first argument is the program's own path and does not count, even with AutoStore in it. The
// word may have any case and a dash before it, but must stand within one argument.
TEST(Startup, OnlyTheArgumentsAskForAnAutomaticTransfer)
{
    struct Case
    {
        QStringList arguments;
        bool automatic;
    };
    const Case cases[] = {
        {{u"/opt/AutoStore/Glimmet"_qs}, false},
        {{u"/opt/AutoStore/Glimmet"_qs, u"/UNINSTALL"_qs}, false},
        {{u"Glimmet"_qs, u"AutoStore"_qs}, true},
        {{u"Glimmet"_qs, u"-autostore"_qs}, true},
        {{u"Glimmet"_qs, u"AUTOSTORE"_qs}, true},
        {{u"Glimmet"_qs, u"Auto"_qs, u"Store"_qs}, false},
    };
    for (const Case& item : cases)
        EXPECT_EQ(CGlimmetApp::WantsAutoStore(item.arguments), item.automatic)
            << item.arguments.join(u' ').toStdString();
}

TEST(Startup, TheProgressBarReachesAcrossAtItsUpperBound)
{
    EXPECT_EQ(CKavrelProgressCtrl::barRight(0, 0, 100, 300), 0);
    // Halfway through 0 to 100 on a width of 300 gives 150. The next case goes beyond 16 bits, and
    // the empty range 5 to 5 must give 0 instead of dividing by zero.
    EXPECT_EQ(CKavrelProgressCtrl::barRight(50, 0, 100, 300), 150);
    EXPECT_EQ(CKavrelProgressCtrl::barRight(70'000, 0, 70'000, 300), 300);
    EXPECT_EQ(CKavrelProgressCtrl::barRight(5, 5, 5, 300), 0);
}

TEST(Startup, TheProgressBarRunsOnToItsEndOnlyWhenThereIsRoomLeft)
{
    struct Case
    {
        int lower, upper, position, after;
    };
    for (const Case& item :
         {Case{0, 100, 37, 100}, Case{0, 100, 99, 100}, Case{0, 100, 100, 100}, Case{5, 5, 5, 5}}) {
        CKavrelProgressCtrl bar;
        bar.setRange(item.lower, item.upper);
        bar.setValue(item.position);
        // Values of 37 and 99 both run on to 100, while a bar already at its upper bound stays
        // there.
        bar.AnimateToEnd(0, false);
        EXPECT_EQ(bar.value(), item.after) << item.position;
    }
}

TEST(Startup, EveryHelpTopicOfGlimmetsWindowsHasAPageOfItsOwn)
{
    const QString book = platform::findHelpBook(u"Harvane_eng"_qs);
    // An empty path would turn the lookups below into files at the root, so the test stops here if
    // no book is found.
    ASSERT_FALSE(book.isEmpty());
    // The main window, the five pages of the settings and the phone chooser.
    for (int topic : {3900, 3910, 3920, 3930, 3940, 3950, 701})
        EXPECT_TRUE(QFileInfo::exists(book + u"/%1.html"_qs.arg(topic))) << topic;
}

} // namespace
