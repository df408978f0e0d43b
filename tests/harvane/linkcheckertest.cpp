/*
 * Runs CLinkChecker against a local FileServer and looks at what a check leaves behind: the result
 * sent by its signal, the address it asked for and the verdict stored in the machine's registry
 * under the tag. The fixture's check() does a whole round from request to result. The last test
 * uses a server that stays mute, to see that a checker can be destroyed in the middle of a check.
 */
#include "fileserver.h"

#include "harvane/grid/linkchecker.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "support/files.h"
#include "support/threadspy.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace harvane;
using support::waitUntil;

namespace {

const QString kSuiteKey = u"Software\\Kavrel\\Harvane"_qs;

class LinkChecker : public testing::Test
{
protected:
    LinkChecker()
    {
        // The two sizes lie on either side of the limit: 1000 bytes still pass, 999 count as
        // withdrawn.
        support::writeFile(m_folder + u"/whole.exe"_qs, QByteArray(1000, 'x'));
        support::writeFile(m_folder + u"/withdrawn.exe"_qs, QByteArray(999, 'x'));
    }

    /// The result of a check of the address under the tag, once it came.
    std::optional<bool> check(const QString& address, const QString& tag = u"BrollaPlayer"_qs)
    {
        // The spy has to listen before the check starts, or a quick result could be missed. A
        // refused check or a missing signal gives nullopt, which equals neither true nor false, so
        // a test that expects either one fails.
        support::ThreadSpy finished(&checker, &CLinkChecker::sigFinishedCheckingLink);
        if (!checker.checkURL(address, tag) || !waitUntil([&] { return !finished.isEmpty(); }))
            return std::nullopt;
        // Frees the checker so that the same test can run another check.
        checker.setBusy(false);
        return finished.value(0).value(0).toBool();
    }

    static QString verdict(const QString& tag)
    {
        return platform::Registry::machine().string(kSuiteKey, tag).value_or(QString());
    }

    const QString m_folder = platform::knownFolder(platform::Folder::Temporary) + u"/served"_qs;
    // Initialised from m_folder, so it must stay declared after it.
    FileServer server{m_folder};
    CLinkChecker checker;
};

} // namespace

TEST_F(LinkChecker, AFileOfAThousandBytesIsStillOffered)
{
    EXPECT_EQ(check(server.address(u"whole.exe"_qs)), true);
    EXPECT_EQ(checker.address(), server.address(u"whole.exe"_qs));
    EXPECT_TRUE(verdict(u"BrollaPlayer"_qs).isEmpty());
}

TEST_F(LinkChecker, ASmallerFileIsKeptAsNoLongerOfferedAndLaterChecksFailAtOnce)
{
    EXPECT_EQ(check(server.address(u"withdrawn.exe"_qs), u"WXH"_qs), false);
    EXPECT_EQ(verdict(u"WXH"_qs), u"no longer offered"_qs);
    // This file is large enough, but the verdict stored under WXH decides before its size matters.
    EXPECT_EQ(check(server.address(u"whole.exe"_qs), u"WXH"_qs), false);
}

TEST_F(LinkChecker, AnErrorPageOrAnEmptyAddressFailsWithoutAVerdict)
{
    EXPECT_EQ(check(server.address(u"missing.exe"_qs)), false);
    EXPECT_EQ(check(QString()), false);
    EXPECT_TRUE(verdict(u"BrollaPlayer"_qs).isEmpty());
}

TEST_F(LinkChecker, TheAlternativeLinkOfTheSettingsReplacesTheAddress)
{
    platform::Registry::machine().setString(kSuiteKey, u"AlternativeLink"_qs,
                                            server.address(u"whole.exe"_qs));
    // The address passed in leads to an error page, so success proves that the other one was used.
    EXPECT_EQ(check(server.address(u"missing.exe"_qs)), true);
    EXPECT_EQ(checker.address(), server.address(u"whole.exe"_qs));
}

TEST_F(LinkChecker, ASecondCheckWhileOneRunsIsRefused)
{
    ASSERT_TRUE(checker.checkURL(server.address(u"whole.exe"_qs), u"BrollaPlayer"_qs));
    // checkURL returns while the first check is still under way; the refused call must leave its
    // address untouched.
    EXPECT_FALSE(checker.checkURL(server.address(u"withdrawn.exe"_qs), u"WXH"_qs));
    EXPECT_EQ(checker.address(), server.address(u"whole.exe"_qs));
}

// A server that takes the request and never answers: the checker that goes meanwhile ends at
// once, with no result, where it waited for the server.
TEST(LinkCheckerEnd, ACheckThatWaitsForTheServerEndsWithTheChecker)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> requests;
    QObject::connect(&silent, &QTcpServer::newConnection,
                     [&] { requests.append(silent.nextPendingConnection()); });
    QElapsedTimer elapsed;
    {
        CLinkChecker checker;
        support::ThreadSpy finished(&checker, &CLinkChecker::sigFinishedCheckingLink);
        ASSERT_TRUE(checker.checkURL(u"http://127.0.0.1:%1/held.exe"_qs.arg(silent.serverPort()),
                                     u"BrollaPlayer"_qs));
        // Waits until the request has arrived, so that the checker is truly waiting for an answer
        // when it is destroyed.
        ASSERT_TRUE(waitUntil(
            [&] { return !requests.isEmpty() && requests.first()->bytesAvailable() > 0; }));
        EXPECT_TRUE(finished.isEmpty());
        // Started as the last step of the block, so that it measures little more than the
        // checker's destructor.
        elapsed.start();
    }
    EXPECT_LT(elapsed.elapsed(), 5000) << "the checker waited for the server's answer";
}
