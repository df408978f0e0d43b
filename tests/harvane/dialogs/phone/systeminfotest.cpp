/*
 * Checks the text of the system information dialog, which a worker thread gathers and hands over
 * by signals. collect() runs that thread to its end and returns what it sent. The tests compare
 * the text with what the system's own tools report, or first change the machine's registry and
 * then look for the effect in a new run. The helpers that shorten versions and names are tested
 * directly.
 */
#include "harvane/base/util.h"
#include "harvane/dialogs/about/systeminfodialogthread.h"
#include "harvane/dialogs/about/systeminfotext.h"
#include "platform/registry.h"
#include "support/process.h"

#include <QSignalSpy>
#include <QSysInfo>

#include <gtest/gtest.h>

using namespace harvane;

namespace {

// The first argument of each of the two signals that carry text. Both members stay empty if either
// signal is missing.
struct Collected
{
    QString build;
    QString text;
};

// The spies are created before start() so that no signal is missed. wait() joins the thread, so
// the counts are final afterwards and no event loop is needed.
Collected collect()
{
    QellSystemInfoDialogThread thread(nullptr, QellUtil::uiManufacturer());
    QSignalSpy header(&thread, &QellSystemInfoDialogThread::headerValues);
    QSignalSpy text(&thread, &QellSystemInfoDialogThread::setTheInfoText);
    QSignalSpy finished(&thread, &QellSystemInfoDialogThread::finishedEnumeration);
    thread.start();
    thread.wait();
    EXPECT_EQ(header.count(), 1);
    EXPECT_EQ(text.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    // A failed EXPECT goes on, and first() on an empty spy would be invalid.
    if (header.isEmpty() || text.isEmpty())
        return {};
    return {header.first().first().toString(), text.first().first().toString()};
}

// The shell reads the file itself, so quotes and escapes in the value are resolved as the format
// intends. printf adds no newline, so nothing has to be trimmed.
QString osReleaseName()
{
    const support::Finished read =
        support::run(u"sh"_qs, {u"-c"_qs, u". /etc/os-release && printf %s \"$PRETTY_NAME\""_qs});
    return QString::fromUtf8(read.output);
}

} // namespace

TEST(SystemInformation, NamesTheLayerTheSystemAndTheVirtualStack)
{
    const Collected collected = collect();
    EXPECT_EQ(collected.build, u"1.0.0"_qs);
    const QString machine =
        QString::fromUtf8(support::run(u"uname"_qs, {u"-m"_qs}).output).trimmed();
    // The machine name decides the edition: x86_64 and aarch64 contain "64", i686 doesn't.
    const QString bits = machine.contains(u"64"_qs) ? u"64"_qs : u"32"_qs;
    const QStringList lines = collected.text.split(u'\n');
    // Stops before the fixed indexes below could run past the end of a short text.
    ASSERT_GE(lines.size(), 12) << collected.text.toStdString();
    EXPECT_EQ(lines[0], u"[Ashcombe:]"_qs);
    EXPECT_EQ(lines[1], u"[Version 7.1.0]"_qs);
    EXPECT_EQ(lines[3], u"[Kavrel USB Cable Driver:]"_qs);
    EXPECT_EQ(lines[4], u"[Version 7.0.1]"_qs);
    EXPECT_EQ(lines[6], u"[Operating system:]"_qs);
    EXPECT_EQ(lines[7], osReleaseName() + u" [%1-bit Edition]"_qs.arg(bits));
    // The heading is followed directly by an empty line, so no browser is listed.
    EXPECT_TRUE(collected.text.contains(u"\n\n[Detected Internet browsers:]\n\n"_qs));
    EXPECT_TRUE(collected.text.endsWith(
        u"[Detected Bluetooth stacks:]\n   - Bluetooth stack ([Version 4.2])"_qs))
        << collected.text.toStdString();
}

TEST(SystemInformation, ShortensBrowserAndStackVersions)
{
    // What counts is the text before the second dot: 8.0.6001.18702 gives 8.0 and 3.6.3 gives 3.6.
    // "3.6 (en-US)" has no second dot and gives an empty string.
    EXPECT_EQ(shortBrowserVersion(u"8.0.6001.18702"_qs), u"8.0"_qs);
    EXPECT_EQ(shortBrowserVersion(u"3.6.3 (en-US)"_qs), u"3.6"_qs);
    EXPECT_EQ(shortBrowserVersion(u"3.6 (en-US)"_qs), QString());
    // The known long name is reduced to one word; a name that isn't recognised comes back
    // unchanged.
    EXPECT_EQ(bluetoothStackName(u"Microsoft Bluetooth Stack (Microsoft)"_qs), u"Microsoft"_qs);
    EXPECT_EQ(bluetoothStackName(u"Stack 2 (Vendor)"_qs), u"Stack 2 (Vendor)"_qs);
    EXPECT_EQ(bluetoothStackVersion(u"6.2.0.300"_qs), u"[Version: 6.2.0, [Build: 300]]"_qs);
    EXPECT_EQ(bluetoothStackVersion(u"5.1"_qs), u"[Version 5.1]"_qs);
}

TEST(SystemInformation, MarksTheDefaultBrowser)
{
    const platform::Registry machine = platform::Registry::machine();
    machine.setString(u"SOFTWARE\\Mozilla\\Mozilla Firefox"_qs, u"CurrentVersion"_qs,
                      u"3.6.3 (en-US)"_qs);
    // An empty value name addresses the key's default value. It names the subkey of the default
    // browser, whose command then gives the program's path, so all three entries are needed for
    // the mark.
    machine.setString(u"SOFTWARE\\Clients\\StartMenuInternet"_qs, {}, u"FIREFOX.EXE"_qs);
    machine.setString(u"SOFTWARE\\Clients\\StartMenuInternet\\FIREFOX.EXE\\shell\\open\\command"_qs,
                      {}, u"\"C:\\Program Files\\Mozilla Firefox\\firefox.exe\""_qs);
    EXPECT_TRUE(collect().text.contains(
        u"[Detected Internet browsers:][\n   - Mozilla Firefox 3.6] [(Default browser)]\n\n"_qs));
}

TEST(SystemInformation, WithoutAMediaFamilyTheStacksAreOnlyHeaded)
{
    // The layer's content library is installed, but it is no media-control library.
    const platform::Registry machine = platform::Registry::machine();
    const QString api = u"SOFTWARE\\Ashcombe\\API"_qs;
    const std::optional<QString> content = machine.string(api, u"CAAPI"_qs);
    // Needed before `content` is dereferenced below.
    ASSERT_TRUE(content.has_value());
    machine.setString(api, u"MCAPI"_qs, *content);
    // The text ends right at the heading, with no stack line after it.
    EXPECT_TRUE(collect().text.endsWith(u"\n\n[Detected Bluetooth stacks:]"_qs));
}
