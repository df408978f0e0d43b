/*
 * Tests how the web update finds its component list and decides whether to offer something. The
 * fixture starts a local HTTPS server, makes it trusted and writes its address into the machine's
 * registry, where QellUtil looks it up. The tests then serve files, call the download and version
 * functions, and check the copies in the temporary folder. The last test needs no server and only
 * sets registry values. Registry and temporary folder are shared state, so the tests clear or set
 * what they depend on first.
 */
#include "harvane/base/util.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "support/files.h"
#include "support/httpsserver.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace harvane;

namespace {

const QString kServerKey = u"Software\\Kavrel\\ConfServer\\WU"_qs;

QString temporary(const QString& name)
{
    return platform::knownFolder(platform::Folder::Temporary) + u'/' + name;
}

QByteArray componentList(const QByteArray& version)
{
    return "<Components><Component ComponentName=\"Kavrel Brolla Suite 2\" ComponentVersion=\""
           + version + "\"/></Components>";
}

class WebUpdateConfig : public testing::Test
{
protected:
    WebUpdateConfig()
    {
        server.trust();
        const platform::Registry machine = platform::Registry::machine();
        // The folder's address ends in a slash because the two values are joined as they stand:
        // "…/lists/" and "components.xml".
        machine.setString(kServerKey, u"XMLWebDownload"_qs, server.url(u"lists/"_qs).toString());
        machine.setString(kServerKey, u"XMLFileName"_qs, u"components.xml"_qs);
    }

    support::HttpsServer server;
};

} // namespace

TEST_F(WebUpdateConfig, ADownloadKeepsOnlyAWholeAnswerOfAnHttpsServer)
{
    server.serve(u"page.xml"_qs, "<page/>");
    const struct
    {
        QString address;
        bool kept;
    } cases[] = {
        {server.url(u"page.xml"_qs).toString(), true},
        {server.url(u"short/page.xml"_qs).toString(), false},
        {server.url(u"missing.xml"_qs).toString(), false},
        {server.url(u"page.xml"_qs).toString().replace(u"https:"_qs, u"http:"_qs), false},
    };
    for (const auto& download : cases) {
        const QString path = temporary(u"fetched.xml"_qs);
        // All cases download to the same path. Without this removal, the file kept from the first
        // case would make the failing ones look like successes.
        QFile::remove(path);
        QellUtil::downloadFile(download.address, path, nullptr, true);
        EXPECT_EQ(QFile::exists(path), download.kept) << qPrintable(download.address);
    }
}

TEST_F(WebUpdateConfig, TheListsAddressJoinsTheServersTwoValuesAndItsCopyIsPrefixed)
{
    server.serve(u"lists/components.xml"_qs, componentList("2.1.0"));
    // The path argument works both ways: it brings in the prefix "for_brolla" and comes back as
    // the full path of the downloaded copy, "for_brolla_components.xml".
    QString path = u"for_brolla"_qs;
    QString url;
    QellUtil::componentXmlPath(path, url);
    EXPECT_EQ(url, server.url(u"lists/components.xml"_qs).toString());
    EXPECT_EQ(path, temporary(u"for_brolla_components.xml"_qs));
    EXPECT_EQ(support::readFile(path), componentList("2.1.0"));

    // A plain copy is used as it is, whatever the prefix.
    support::writeFile(temporary(u"components.xml"_qs), "<plain/>");
    QString plain = u"other"_qs;
    QellUtil::componentXmlPath(plain, url);
    // The prefix "other" leaves no trace, and the path names the file written by the test.
    EXPECT_EQ(plain, temporary(u"components.xml"_qs));
}

TEST_F(WebUpdateConfig, TheSuccessorSuiteIsOfferedOnlyWhenTheListHasANewerOne)
{
    server.serve(u"lists/components.xml"_qs, componentList("2.1.0"));
    const platform::Registry machine = platform::Registry::machine();
    const QString installedKey = u"Software\\Kavrel\\Kavrel Brolla Suite"_qs;

    // The flag is a global variable. While it is off, the suite counts as up to date without
    // regard to the list, which already holds 2.1.0 at this point.
    nextSuiteOfferActive = false;
    EXPECT_TRUE(QellUtil::isBrollaSuiteUpToDate());
    nextSuiteOfferActive = true;
    EXPECT_FALSE(QellUtil::isBrollaSuiteUpToDate()) << "none is installed";
    // The installed build is raised step by step against the list's 2.1.0: 2.0.9 is older, so
    // there is something to offer, while an equal 2.1.0 is up to date.
    machine.setString(installedKey, u"BrollaSuiteBuildNumber"_qs, u"2.0.9"_qs);
    EXPECT_FALSE(QellUtil::isBrollaSuiteUpToDate());
    machine.setString(installedKey, u"BrollaSuiteBuildNumber"_qs, u"2.1.0"_qs);
    EXPECT_TRUE(QellUtil::isBrollaSuiteUpToDate());
    // Set back because the flag would otherwise stay on for later tests in the same process.
    nextSuiteOfferActive = false;
}

TEST(WebUpdateSwitch, TheMachinesOverrideStandsBeforeTheServersAnswer)
{
    const platform::Registry machine = platform::Registry::machine();
    // The blank at the end belongs to the key's name; without it a different key would be written.
    const QString overrideKey = u"Software\\Kavrel\\ConfServer\\App "_qs;
    // An override of "0" or "1" decides alone. With no override, or one such as "yes", the
    // server's value decides: " 0 " switches off despite its blanks, and an empty value leaves the
    // update on.
    const struct
    {
        const char* override;
        const char* server;
        bool enabled;
    } cases[] = {
        {"0", "1", false},   {"1", "0", true},    {nullptr, " 0 ", false},
        {nullptr, "", true}, {"yes", "0", false}, {"yes", "1", true},
    };
    for (const auto& setting : cases) {
        // The value of the round before is removed first, so that a null override really means
        // that there is none.
        machine.removeValue(overrideKey, u"WebUpdateEnabled"_qs);
        if (setting.override)
            machine.setString(overrideKey, u"WebUpdateEnabled"_qs,
                              QString::fromUtf8(setting.override));
        machine.setString(kServerKey, u"WebUpdateEnabled"_qs, QString::fromUtf8(setting.server));
        EXPECT_EQ(QellUtil::isWebUpdateEnabled(), setting.enabled)
            << (setting.override ? setting.override : "none") << " / " << setting.server;
    }
}
