// The sync application's start-up as its switches drive it, with a second instance and the
// other program's messages seen by a receiver of their own.

#include "quenlo2/app/automationclasses.h"
#include "quenlo2/app/commandline.h"
#include "quenlo2/app/quenlo2app.h"
#include "quenlo2/app/registeredmessages.h"
#include "quenlo2/environment/environment.h"

#include "platform/autostart.h"
#include "platform/filenames.h"
#include "platform/folders.h"
#include "platform/messages/messageevent.h"
#include "platform/messages/messagereceiver.h"
#include "platform/registry.h"
#include "platform/resources/resourcemodule.h"
#include "support/modal.h"
#include "support/process.h"
#include "support/wait.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QLabel>
#include <QObject>

#include <gtest/gtest.h>

using namespace quenlo2;

namespace {

const QString kProgram = u"/opt/suite/Quenlo2"_qs;

/// Keeps the messages that reach a top-level receiver.
class MessageLog : public QObject
{
public:
    std::vector<std::uint32_t> messages;

protected:
    bool event(QEvent* event) override
    {
        // Other events take QObject's usual way. The check also makes the cast below valid, since
        // only a MessageEvent has this type.
        if (event->type() != platform::MessageEvent::eventType())
            return QObject::event(event);
        messages.push_back(static_cast<platform::MessageEvent*>(event)->message());
        return true;
    }
};

// Looks for the CLSID entry under the class's ProgID in the user's part of the registry; only its
// presence counts, not what it holds.
bool classRegistered(int index)
{
    const QString progId =
        ProgIdOf(GetEnvironmentControl(), kAutomationClasses[std::size_t(index)]);
    return platform::Registry::user()
        .value(u"Software\\Classes\\"_qs + progId + u"\\CLSID"_qs, QString())
        .isValid();
}

// The variant is invalid when the entry is absent, which is how the tests tell that it was
// removed.
QVariant mapiAppValue()
{
    return platform::Registry::machine().value(QString::fromUtf16(CQuenlo2App::kMapiAppsKey),
                                               u"Quenlo2.exe"_qs);
}

bool startsAtLogin()
{
    return platform::startsAtLogin(
        GetEnvironmentControl().ExpandCompanyProduct(u"%COMPANY%.%PRODUCT%"_qs));
}

// Starts an application and lets it go on return, so it is no longer there as a first instance for
// the next call. The result is that of InitInstance: false means that the program is to end, which
// is also the outcome of a switch that did its work.
bool runs(const QStringList& arguments, std::uint16_t* flags = nullptr)
{
    CQuenlo2App app(kProgram, arguments, false);
    const bool result = app.InitInstance();
    // The flags are copied while the application, a local of this function, still exists.
    if (flags)
        *flags = app.m_nStartFlags;
    return result;
}

} // namespace

TEST(CommandLine, SwitchesAreSubstringsInAnyCase)
{
    EXPECT_TRUE(CCommandLine({u"/unregserver"_qs}).IsUnregistration());
    EXPECT_TRUE(CCommandLine({u"x/NoDialogy"_qs}).Has(u"/NODIALOG"_qs));
    // The arguments are joined by a blank before the search, so a switch may span two of them.
    EXPECT_TRUE(CCommandLine({u"/No"_qs, u"Dialog"_qs}).Has(u"/NO DIALOG"_qs));
    EXPECT_FALSE(CCommandLine({}).Has(u"/SETUP"_qs));
}

// The steps build on each other: the registration and the login entry made first are what the
// unregistration at the end has to remove.
TEST(Quenlo2Start, RegistrationSwitchesEndTheProgram)
{
    EXPECT_FALSE(runs({u"/register"_qs}));
    EXPECT_EQ(mapiAppValue().toString(), u"Microsoft Outlook"_qs);
    for (int index : {kSynchClass, kProgressClass, kAccessClass})
        EXPECT_TRUE(classRegistered(index)) << index;

    EXPECT_FALSE(runs({u"/ENABLEONSTARTUP"_qs}));
    EXPECT_TRUE(startsAtLogin());
    const QString entry = platform::knownFolder(platform::Folder::DesktopConfig) + u"/autostart/"_qs
                          + platform::safeFileName(GetEnvironmentControl().ExpandCompanyProduct(
                              u"%COMPANY%.%PRODUCT%"_qs))
                          + u".desktop"_qs;
    // Has the freedesktop tool judge the autostart entry; the tool must be installed, and its
    // output is shown on a failure.
    const support::Finished validated = support::run(u"desktop-file-validate"_qs, {entry});
    EXPECT_EQ(validated.exitCode, 0)
        << validated.output.toStdString() << validated.errors.toStdString();

    // Unregistration removes what the same start registered a moment before.
    EXPECT_FALSE(runs({u"/unregserver"_qs}));
    EXPECT_FALSE(mapiAppValue().isValid());
    // The login entry came from the earlier "/ENABLEONSTARTUP" start, and goes with the rest.
    EXPECT_FALSE(startsAtLogin());
    for (int index : {kSynchClass, kProgressClass, kAccessClass})
        EXPECT_FALSE(classRegistered(index)) << index;
}

TEST(Quenlo2Start, FirstInstanceLoadsItsResourcesAndKeepsItsFlags)
{
    std::uint16_t flags = 0;
    // This instance stays alive to the end of the test, since the starts below must find another
    // one running.
    CQuenlo2App first(kProgram, {u"/NoDialog"_qs, u"/setup"_qs}, false);
    ASSERT_TRUE(first.InitInstance());
    EXPECT_EQ(first.m_nStartFlags, START_HIDDEN | START_SETUP);
    ASSERT_TRUE(first.m_hLanguageLibrary);
    ASSERT_TRUE(first.m_hThemeLibrary);
    EXPECT_EQ(first.m_hLanguageLibrary->string(CQuenlo2App::kApplicationTitle), u"Quenlo2"_qs);
    // The dialogs' library is the very one that the start loaded, not a second copy.
    EXPECT_EQ(syncdialogs::LanguageLibrary(), first.m_hLanguageLibrary);

    MessageLog log;
    // Declared after the log, the receiver is destroyed before it and so never outlives the object
    // it delivers to.
    const platform::MessageReceiver receiver(&log, u"QuenloTest"_qs);

    // A second start shows the first and ends; a new instance runs beside it.
    EXPECT_FALSE(runs({}));
    // The message comes through the event loop some time after the second start has returned,
    // hence the wait rather than a direct check.
    EXPECT_TRUE(support::waitUntil([&] {
        return std::count(log.messages.begin(), log.messages.end(), ShowMainWindowMessage()) == 1;
    }));
    EXPECT_TRUE(runs({u"/NEWINSTANCE"_qs}, &flags));
    EXPECT_EQ(flags, START_NEWINSTANCE);

    // "/CloseOther" ends the program, asking the first to end too.
    EXPECT_FALSE(runs({u"/CLOSEOTHER"_qs}));
    EXPECT_TRUE(support::waitUntil([&] {
        return std::count(log.messages.begin(), log.messages.end(), CloseDownMessage()) == 1;
    }));
}

TEST(Quenlo2Start, CloseOtherWithoutAnotherInstancePostsNothing)
{
    MessageLog log;
    const platform::MessageReceiver receiver(&log, u"QuenloTest"_qs);
    EXPECT_FALSE(runs({u"/SETUP"_qs, u"/CLOSEOTHER"_qs}));
    // Nothing can signal that no message will come, so this waits the whole 300 milliseconds when
    // the test passes.
    EXPECT_FALSE(
        support::waitUntil([&] { return !log.messages.empty(); }, std::chrono::milliseconds(300)));
}

TEST(Quenlo2Start, AutomationStartRunsHiddenAndRegistersNothing)
{
    CQuenlo2App app(kProgram, {u"/Automation"_qs}, true);
    ASSERT_TRUE(app.InitInstance());
    // The window is hidden although no "/NoDialog" was given: the automation switch brings
    // START_HIDDEN along.
    EXPECT_EQ(app.m_nStartFlags, START_HIDDEN | START_AUTOMATION);
    EXPECT_FALSE(classRegistered(kSynchClass));
}

TEST(Quenlo2Start, MissingLanguageModuleIsReportedAndEndsTheProgram)
{
    const QString suiteKey = GetEnvironmentControl().GetCompanyName(u"SOFTWARE\\%s\\Harvane"_qs);
    // Names a language for which no module can be loaded, so that the start fails at its
    // resources.
    platform::Registry::machine().setValue(suiteKey, u"Current Language"_qs, u"xxx"_qs);
    QString shown;
    // Set up before the start, because the message box is modal and holds InitInstance until it is
    // closed. The handler collects the title and each label's text, then rejects the box so that
    // the start can return.
    support::whenModal([&](QDialog& box) {
        shown = box.windowTitle();
        for (QLabel* label : box.findChildren<QLabel*>())
            shown += u'|' + label->text();
        box.reject();
    });
    CQuenlo2App app(kProgram, {}, false);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(shown.startsWith(u"Resource Error"_qs)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"Unable to load resources"_qs)) << shown.toStdString();
    // Other starts read the same key and would otherwise fail on "xxx". The checks above are
    // EXPECTs, which go on after a failure, so this line is still reached.
    platform::Registry::machine().setValue(suiteKey, u"Current Language"_qs, u"eng"_qs);
}
