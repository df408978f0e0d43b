/*
 * Runs the downloader against a local HTTPS server and checks what it stores, what it returns and
 * which error each failure gives. fetchProgram writes a file into a folder after comparing its
 * digest, while fetch returns a document's bytes. A test has to call trust on the server before a
 * download can succeed, and the first test uses the time before that to see the connection
 * refused.
 */
#include "platform/download/download.h"

#include "support/files.h"
#include "support/httpsserver.h"
#include "support/surroundings.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace platform::download;
using platform::Result;

namespace {

// Hidden files are listed too, so a partial download left under a dotted name would also show.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

TEST(Download, AProgramRunsOnlyWhenItsDigestIsTheDescriptionsAndItCameWholeOverHttps)
{
    support::HttpsServer server;
    ASSERT_TRUE(server.isRunning());
    const QByteArray program = "#!/bin/sh\necho new installer\n" + QByteArray(4000, '#');
    const QByteArray digest = server.serve("setup.sh", program);
    const QString folder = support::scratchPath("downloads");

    EXPECT_EQ(fetchProgram(server.url("setup.sh"), folder, "setup.sh", digest).error(),
              Error::Network)
        << "the test CA is not trusted yet";
    server.trust();

    // Only the last part of the given name is used: "../../x/setup.sh" ends up as setup.sh
    // directly in the folder.
    const Result<QString, Error> good =
        fetchProgram(server.url("setup.sh"), folder, "../../x/setup.sh", digest);
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, folder + "/setup.sh");
    EXPECT_EQ(support::readFile(*good), program);
    EXPECT_TRUE(QFileInfo(*good).isExecutable());
    // The loop below expects an empty folder after each failure, so the good file has to go first.
    QFile::remove(*good);

    struct Case
    {
        const char* what;
        QUrl url;
        QByteArray digest;
        Error error;
    };
    // Each row spoils one thing and keeps the rest right, so the error can be put down to it. An
    // absent digest counts as a mismatch and does not switch the check off. The http row changes
    // only the scheme of a working address.
    const Case cases[] = {
        {"another digest", server.url("setup.sh"), QByteArray(64, 'a'), Error::Checksum},
        {"no digest", server.url("setup.sh"), {}, Error::Checksum},
        {"http", QUrl(server.url("setup.sh").toString().replace("https:", "http:")), digest,
         Error::NotHttps},
        {"a missing file", server.url("missing.sh"), digest, Error::Status},
        {"a body cut short", server.url("short/setup.sh"), digest, Error::Incomplete},
    };
    for (const Case& c : cases) {
        const Result<QString, Error> result = fetchProgram(c.url, folder, "setup.sh", c.digest);
        ASSERT_FALSE(result) << c.what;
        EXPECT_EQ(result.error(), c.error) << c.what;
        EXPECT_EQ(filesIn(folder), QStringList()) << c.what;
    }
}

TEST(Download, AFolderThatRefusesTheFileIsToldApartFromOtherFileFaults)
{
    support::HttpsServer server;
    ASSERT_TRUE(server.isRunning());
    server.trust();
    const QByteArray digest = server.serve("setup.sh", "#!/bin/sh\n" + QByteArray(4000, '#'));
    // A plain file stands where a folder is needed, which is a fault of the path and not of
    // permissions.
    const QString aFile = support::writeFile(support::scratchPath("plain"), "not a folder\n");
    // The kernel's own folders refuse new files even to the administrator.
    const std::pair<QString, Error> folders[] = {
        {"/sys/kernel", Error::AccessDenied},
        {"/sys/kernel/below", Error::AccessDenied},
        {aFile, Error::File},
        {aFile + "/below", Error::File},
    };
    // The server is trusted and the digest is right, so the folder is what is left to fail.
    for (const auto& [folder, error] : folders) {
        const Result<QString, Error> result =
            fetchProgram(server.url("setup.sh"), folder, "setup.sh", digest);
        ASSERT_FALSE(result) << folder.toStdString();
        EXPECT_EQ(result.error(), error) << folder.toStdString();
    }
}

TEST(Download, ADocumentIsFetchedWholeAndAnAbortStopsIt)
{
    support::HttpsServer server;
    ASSERT_TRUE(server.isRunning());
    server.trust();
    server.serve("update.txt", "VERSION=7.1\n");
    const Result<QByteArray, Error> document = fetch(server.url("update.txt"));
    ASSERT_TRUE(document);
    EXPECT_EQ(*document, "VERSION=7.1\n");
    // No digest is given here, so the missing end has to be noticed from the transfer itself.
    EXPECT_EQ(fetch(server.url("short/update.txt")).error(), Error::Incomplete);

    // The flag is set before the call, so even a document that is there must come back as
    // cancelled. Options holds only its address, so the flag has to outlive the fetch.
    std::atomic_bool abort = true;
    Options options;
    options.abort = &abort;
    EXPECT_EQ(fetch(server.url("update.txt"), options).error(), Error::Cancelled);
}
