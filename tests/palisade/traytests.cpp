/*
 * Runs the frame inside the test process with a tray plug-in and follows what passes between the
 * two. The fixture puts the plug-in in place, starts the workspace and then gets hold of the tray
 * and its proxy. The tests emit the tray's signals by name and compare the journal, whose order is
 * the point of most checks. The last test needs no workspace: it checks how the service cache
 * stores its entries and reads damaged ones.
 */
#include "palisade/process/processmanager.h"
#include "palisade/samplefixture.h"
#include "palisade/services/trayproxy.h"
#include "platform/settings.h"

#include <QSignalSpy>

using namespace samples;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class WithTray : public SampleFixture
{
protected:
    WithTray()
    {
        // The link must exist before the start, which is when the frame loads the tray.
        QFile::link(library("Tray"), workspace.folder() + "/Tovanel.so");
        workspace.start();
        // The frame has loaded the tray by now. Qt shares a plug-in's instance between loaders, so
        // this one yields the frame's own object, and `unload` gives up just this loader's hold on
        // it.
        QPluginLoader loader(library("Tray"));
        tray = loader.instance();
        loader.unload();
        proxy = static_cast<CTrayProxy*>(tray->property("proxy").value<void*>());
    }

    // Becomes null when the tray is deleted, which lets a test check that it is still there or has
    // gone.
    QPointer<QObject> tray;
    CTrayProxy* proxy;
};

} // namespace

TEST_F(WithTray, WiresTheSearchHostAndThePreferences)
{
    workspace.menuAction({"Tools", "Search"})->trigger();
    // Notes is the first button by file name. Moving it down puts Tasks first, hence the last line
    // expected below.
    moveFirstViewDown();
    EXPECT_THAT(noted("Search"),
                ElementsAre("Search language eng", "Search help", "Search target Tasks",
                            "Search target Notes", "Search view 1", "Search activated",
                            "Search first " + kTasksId.toString()));

    emitFrom(kNotesId, "showPreferences", Q_ARG(QUuid, kNotesId), Q_ARG(qint32, 7));
    emitFrom(kNotesId, "settingsUpdated", Q_ARG(QUuid, kNotesId));
    // Skips the two lines from the start. Tasks comes before Notes because its id is lower.
    EXPECT_THAT(noted("Preferences").mid(2),
                ElementsAre("Preferences pages 1201-1202", "Preferences pages 1101-1102",
                            "Preferences pages complete", "Preferences show 7"));
    // Notes sent the signal and does not get it back; Tasks alone hears of it.
    EXPECT_THAT(noted("settings"), ElementsAre("Tasks settings"));

    ASSERT_TRUE(QMetaObject::invokeMethod(workspace.window(), "onSettings"));
    EXPECT_EQ(noted("Preferences").last(), "Preferences show 0");
}

TEST_F(WithTray, OutlivesTheWindowAndBringsItBack)
{
    QSignalSpy ending(&workspace.manager(), &CProcessManager::processEnding);
    ASSERT_TRUE(workspace.close());
    // With the window closed, commands still arrive: the tray turns "42" into the result, and "-i"
    // succeeds.
    EXPECT_EQ(workspace.command({"-t", "42"}), 42);
    EXPECT_EQ(workspace.command({"-i"}), 0);
    ASSERT_TRUE(tray);

    QMetaObject::invokeMethod(tray, "showMainWindow");
    ASSERT_TRUE(workspace.window());
    QMetaObject::invokeMethod(tray, "exitMainFrame");
    ASSERT_TRUE(support::waitUntil([&] { return ending.size() == 1; }));
    EXPECT_FALSE(tray);
    // State 0 follows the close, "Tray install" comes from "-i", state 1 follows the window's
    // return and state 0 the final exit.
    EXPECT_THAT(noted("Tray"),
                ElementsAre("Tray initialize", "Tray state 2", "Tray state 1", "Tray state 1",
                            "Tray state 0", "Tray install", "Tray state 1", "Tray state 0",
                            "Tray prepareExit", "Tray finishExit"));
}

// The tray's exit closes without asking the views, and still waits for their end.
TEST_F(WithTray, ExitEndsTheTrayOnlyAfterTheViews)
{
    // Notes will report its end 300 ms after being asked. Meanwhile the window is already hidden,
    // and the tray must not be told to exit yet.
    workspace.selectView(kNotesId, {}, kEndLater);
    QSignalSpy ending(&workspace.manager(), &CProcessManager::processEnding);
    clearJournal();
    QMetaObject::invokeMethod(tray, "exitMainFrame");
    EXPECT_FALSE(workspace.window()->isVisible());

    ASSERT_TRUE(support::waitUntil([&] { return ending.size() == 1; }));
    EXPECT_THAT(samples::journal().filter(QRegularExpression("ended|uninitialize|Exit")),
                ElementsAre("Notes ended", "Tasks uninitialize", "Notes uninitialize",
                            "Tray prepareExit", "Tray finishExit"));
}

TEST_F(WithTray, AServiceRequestStartsTheWindow)
{
    ASSERT_TRUE(workspace.close());
    EXPECT_THAT(proxy->getOfferedServiceTypes(), ElementsAre(kTasksId, kNotesId));
    EXPECT_EQ(proxy->getServiceDescription(kNotesService), "Add to Notes");

    proxy->onExecuteService(kNotesService, {"a"});
    proxy->onExecuteService(kNotesService, {"b"});
    // No view offers 9, so this request leaves no "execute" line. `enableServices` below then
    // reports 9 as disabled.
    proxy->onExecuteService(9, {"nobody's"});
    EXPECT_THAT(noted("execute"), ElementsAre("Notes execute 1101 a", "Notes execute 1101 b"));

    QSignalSpy enabled(proxy, &CTrayProxy::serviceEnabled);
    proxy->enableServices(0);
    EXPECT_THAT(enabled, ElementsAre(QVariantList{9, false}));
}

TEST(ServiceCache, KeepsItsFormatAndReadsDamagedEntries)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    // The cache is gone at the end of this statement, so the checks below see what it left in the
    // settings.
    CServiceCache({}).addService(7, kNotesId, {"A", "", {}, picture}, nullptr);

    platform::Settings settings;
    settings.beginGroup("FeatureCache/" + kNotesId.toString());
    // The texts are "A", an empty one and a null one. The last two are stored differently, so the
    // format keeps them apart.
    EXPECT_EQ(settings.value("7/desc").toByteArray().toHex(), "00000003"
                                                              "000000020041"
                                                              "00000000"
                                                              "ffffffff");
    // A damaged entry: its name can still be read as "B", while the tooltip comes out empty and
    // the icon null.
    settings.setValue("8/desc", QByteArray::fromHex("7fffffff"
                                                    "000000020042"
                                                    "7ffffff0"));
    settings.setValue("8/img", QByteArray::fromHex("7fffffff0102"));
    settings.setValue("x/img", qCompress("no icon"));

    const CServiceCache cache({});
    // The 0 stands for the entry "x", whose name is not a number.
    EXPECT_THAT(cache.services(kNotesId), ElementsAre(0, 7, 8));
    EXPECT_EQ(cache.serviceIcon(7).pixmap(16).toImage().pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(cache.serviceName(8), "B");
    EXPECT_TRUE(cache.serviceToolTip(8).isEmpty());
    EXPECT_TRUE(cache.serviceIcon(8).isNull());
    EXPECT_THAT(cache.services(kTasksId), IsEmpty());
}
