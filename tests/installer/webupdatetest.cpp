/*
 * Drives the web update from the check to the start of the downloaded installer, against a local
 * HTTPS server. A configuration names the server, the downloader fetches update.txt from it,
 * compares versions and then downloads the file named there; the outcome comes back as window
 * messages that a Recorder collects. The order is Start, Check, wait for the check's result, then
 * Download. The last test leaves the downloader out and hands a finished script straight to the
 * main window.
 */
#include "messagerecorder.h"
#include "setupprogram.h"
#include "textfiles.h"

#include "installer/config/installerconfig.h"
#include "installer/config/linereader.h"
#include "installer/main/installerwnd.h"
#include "installer/services/installermsi.h"
#include "installer/webupdate/webupdatedownloader.h"

#include "support/files.h"
#include "support/httpsserver.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace installer;
using installertest::Recorder;
using installertest::utf16;

namespace {

// Builds the smallest configuration these tests need. The package's version, 7.0.0, is what the
// server's version is measured against, so a description with 7.1.0 counts as newer.
std::unique_ptr<CInstallerConfig> configuration(const QString& server)
{
    auto config = std::make_unique<CInstallerConfig>(nullptr);
    CLineReader reader(
        utf16("[GENERAL]\nMAINPACKAGE=PKG1\n[PKG 1]\nPACKAGENAME=suite.msi\nVERSION=7.0.0\n"
              "[WEB UPDATE]\nSERVER="
              + server + "\nFILENAME=update.txt\nTIMEOUT=20000\n"));
    config->Parse(reader);
    return config;
}

} // namespace

TEST(WebUpdate, ANewerInstallerIsFetchedOnlyWholeOverHttpsWithItsDigest)
{
    support::HttpsServer server;
    ASSERT_TRUE(server.isRunning());
    server.trust();
    const QByteArray program = "#!/bin/sh\n" + QByteArray(2000, '#') + "\n";
    const QByteArray digest = server.serve("Setup71", program);
    // Replaces the server's update.txt, so the same downloader can be sent through one description
    // after another. The digest goes in as given, even when it is empty or does not belong to the
    // file.
    const auto describe = [&](const QString& file, const QByteArray& sha) {
        server.serve("update.txt",
                     utf16("VERSION=7.1.0\nFILE=" + file + "\nSERVER=" + server.url("").toString()
                           + "\nSHA256=" + QString::fromLatin1(sha) + "\n"));
    };
    const auto config = configuration(server.url("").toString());
    CInstallerMsi msi(nullptr, false);
    Recorder recorder;
    CWebUpdateDownloader downloader;
    QString language = "eng-us";
    ASSERT_TRUE(downloader.Start(&recorder, language, config.get(), &msi));
    // Start takes the language by reference and rewrites it: "eng-us" comes back as "eng_us".
    EXPECT_EQ(language, "eng_us");
    const QString folder = support::scratchPath("update");

    describe("Setup71", digest);
    ASSERT_TRUE(downloader.Check());
    const std::optional<WindowMessage> checked = recorder.waitFor(IWM_WEBCHECK_RESULT);
    ASSERT_TRUE(checked);
    ASSERT_EQ(checked->lParam, kNewerVersion);
    ASSERT_TRUE(downloader.Download(folder));
    const std::optional<WindowMessage> done = recorder.waitFor(IWM_DOWNLOAD_DONE);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->text, folder + "/Setup71");
    EXPECT_TRUE(QFileInfo(done->text).isExecutable());
    // The good download has to go, because the refused ones below are checked by finding the
    // folder empty.
    QFile::remove(done->text);

    // Three ways to fail: a digest of the right length for another content, no digest, and a
    // correct digest with a file name the server does not know.
    const std::pair<QString, QByteArray> refused[] = {
        {"Setup71", QByteArray(64, 'b')}, {"Setup71", QByteArray()}, {"missing", digest}};
    for (const auto& [file, sha] : refused) {
        // Messages of the round before would otherwise satisfy the waits of this one.
        recorder.clear();
        describe(file, sha);
        ASSERT_TRUE(downloader.Check());
        ASSERT_TRUE(recorder.waitFor(IWM_WEBCHECK_RESULT));
        ASSERT_TRUE(downloader.Download(folder));
        EXPECT_TRUE(recorder.waitFor(IWM_DOWNLOAD_FAILED)) << file.toStdString();
        // Hidden files are listed too, so a partial download left under a dotted name would show.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList())
            << file.toStdString();
    }

    recorder.clear();
    describe("../../Setup71", digest);
    server.serve("Setup71", program);
    ASSERT_TRUE(downloader.Check());
    ASSERT_TRUE(recorder.waitFor(IWM_WEBCHECK_RESULT));
    ASSERT_TRUE(downloader.Download(folder));
    const std::optional<WindowMessage> inside = recorder.waitFor(IWM_DOWNLOAD_DONE);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->text, folder + "/Setup71") << "a FILE is one name in the folder";

    // The same server address with plain http. The check still posts a result, but it is
    // kCheckNotPossible, so the refusal comes before a download can be asked for.
    const auto plain = configuration(QString(server.url("").toString()).replace("https:", "http:"));
    CWebUpdateDownloader overHttp;
    QString name = "eng";
    Recorder plainRecorder;
    ASSERT_TRUE(overHttp.Start(&plainRecorder, name, plain.get(), &msi));
    ASSERT_TRUE(overHttp.Check());
    const std::optional<WindowMessage> notPossible = plainRecorder.waitFor(IWM_WEBCHECK_RESULT);
    ASSERT_TRUE(notPossible);
    EXPECT_EQ(notPossible->lParam, kCheckNotPossible);
}

namespace {

/// A downloader that has found the installer "Setup71" on the server, and what it posts.
struct FoundUpdate
{
    explicit FoundUpdate(const QString& server)
        : config(configuration(server))
    {
        // The && chain stops at the first step that fails. A constructor cannot use ASSERT_TRUE,
        // so the result is kept in `started` for the test to assert.
        QString language = "eng";
        started = downloader.Start(&recorder, language, config.get(), &msi) && downloader.Check()
                  && recorder.waitFor(IWM_WEBCHECK_RESULT).has_value();
    }

    // The downloader is given pointers to the three members above it. Members are destroyed in
    // reverse order, so it goes before what it points to; keep it declared after them.
    std::unique_ptr<CInstallerConfig> config;
    CInstallerMsi msi{nullptr, false};
    Recorder recorder;
    CWebUpdateDownloader downloader;
    bool started = false;
};

/// Serves Setup71 and a description that names it, below `folder` of the server.
void offerUpdate(const support::HttpsServer& server, const QString& folder)
{
    const QByteArray digest =
        server.serve("Setup71", "#!/bin/sh\n" + QByteArray(200000, '#') + "\n");
    server.serve("update.txt",
                 utf16("VERSION=7.1.0\nFILE=Setup71\nSERVER=" + server.url(folder).toString()
                       + "\nSHA256=" + QString::fromLatin1(digest) + "\n"));
}

} // namespace

TEST(WebUpdate, TheTimeLeftIsEstimatedEveryThreeSecondsEvenWhileNothingArrives)
{
    support::HttpsServer server;
    ASSERT_TRUE(server.isRunning());
    server.trust();
    // The second half of the file comes 7 s after the first.
    offerUpdate(server, "slow");
    // The check asks the server's root for update.txt, while the description found there sends the
    // download to "slow". The delay therefore falls on the download.
    FoundUpdate update(server.url("").toString());
    ASSERT_TRUE(update.started);
    ASSERT_TRUE(update.downloader.Download(support::scratchPath("update")));
    ASSERT_TRUE(update.recorder.waitFor(IWM_DOWNLOAD_DONE));

    std::vector<TimeLeft> estimates;
    for (const WindowMessage& message : update.recorder.messages()) {
        if (message.id == IWM_DOWNLOAD_TIMELEFT)
            estimates.push_back(message.timeLeft);
    }
    // Three seconds of estimates while the server waits: at 3 s and at 6 s.
    ASSERT_GE(estimates.size(), 2u);
    // One number makes the estimates comparable: 1 h 2 min 3 s gives 3600 + 120 + 3 = 3723.
    const auto seconds = [](const TimeLeft& left) {
        return left.hours * 3600 + left.minutes * 60 + left.seconds;
    };
    // Half of the file or a little less in the first three seconds: about as long again.
    EXPECT_GE(seconds(estimates[0]), 6);
    EXPECT_LE(seconds(estimates[0]), 12);
    EXPECT_EQ(seconds(estimates[1]), seconds(estimates[0])) << "nothing came in between";
}

TEST(WebUpdate, AFolderThatRefusesTheDownloadIsToldApartFromOtherFileFaults)
{
    support::HttpsServer server;
    ASSERT_TRUE(server.isRunning());
    server.trust();
    offerUpdate(server, "");
    FoundUpdate update(server.url("").toString());
    ASSERT_TRUE(update.started);
    // A plain file stands where the download folder should be, so no file can be made below it,
    // for a reason other than missing rights.
    const QString aFile = support::writeFile(support::scratchPath("plain"), "not a folder\n");
    // The kernel's own folders refuse new files even to the administrator.
    const std::pair<QString, std::uintptr_t> folders[] = {{"/sys/kernel", kDownloadAccessDenied},
                                                          {aFile, kDownloadFileError}};
    for (const auto& [folder, failure] : folders) {
        // Without this, the second round could take the first folder's failure message for its
        // own.
        update.recorder.clear();
        ASSERT_TRUE(update.downloader.Download(folder));
        const std::optional<WindowMessage> failed = update.recorder.waitFor(IWM_DOWNLOAD_FAILED);
        ASSERT_TRUE(failed) << folder.toStdString();
        EXPECT_EQ(failed->wParam, failure) << folder.toStdString();
    }
}

TEST(WebUpdate, TheDownloadedInstallerStartsWithTheFirstRunsOptionsAndNoUpdateCheck)
{
    const QString record = support::scratchPath("arguments.txt");
    const QString script = support::writeFile(support::scratchPath("Setup71"),
                                              installertest::argumentRecorder(record));
    // The script is started as a program, so its owner needs the right to execute it.
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
    // "stray" does not begin with a slash and is missing from the arguments expected below. The
    // target has a space in it, which shows that an option is passed on as one argument.
    CInstallerWnd window(support::scratchPath("KavrelSetup"),
                         {"stray", "/SILENT=WLF", "/TARGET=/opt/My Apps"});
    bool closed = false;
    QObject::connect(&window, &CInstallerWnd::closed, [&closed] { closed = true; });
    WindowMessage ready;
    ready.id = IWM_WEBUPDATE_READY;
    ready.text = script;
    window.WindowProc(ready);
    // The record shows that the script ran and the flag that the window closed. Either may come
    // first, so both are waited for together.
    ASSERT_TRUE(support::waitUntil([&] { return QFileInfo::exists(record) && closed; }));
    EXPECT_EQ(support::readFile(record),
              "/SILENT=WLF\n/TARGET=/opt/My Apps\n/DISABLE=WEBUPDATE\n/MERGE="
                  + (window.GetCacheFolder() + "Installer/Configuration.icf\n").toUtf8());
}
