// The browser's bookmark file through the engine: the profile, the sync root, a run's writes
// read back with Python's html.parser, a folder that a path made after a deletion, the browser
// running, and files that cannot be read.

#include "pindleengine.h"

#include "bookmarks/browser/bookmarkshelper.h"
#include "bookmarks/browser/firefoxinstallation.h"
#include "bookmarks/file/profile.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "platform/registry.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

using namespace pindletest;

namespace {

// Read from disk at each call, so a test can compare a file it has worked on with the untouched
// bytes.
QByteArray fixture()
{
    return support::readFile(QStringLiteral(BOOKMARKS_TEST_DATA "/data/bookmarks.html"));
}

/// A profile list whose first profile holds the bookmark file.
QString writeProfile(const QByteArray& bookmarks)
{
    // The path in profiles.ini is marked as relative, so the bookmark file has to lie below the
    // folder that holds profiles.ini. Change one of the two paths and the other must follow.
    const QString folder = bookmarks::FirefoxFolder();
    support::writeFile(folder + u"/profiles.ini"_qs,
                       "[General]\r\nStartWithLastProfile=1\r\n\r\n[Profile0]\r\nName=default\r\n"
                       "IsRelative=1\r\nPath=Profiles/ab12cd.default\r\n");
    return support::writeFile(folder + u"/Profiles/ab12cd.default/bookmarks.html"_qs, bookmarks);
}

// The settings step for an Engine. Root and options are captured by value, so the function may
// outlive the arguments it was made from.
std::function<void(syncmodel::CSynchSetup&)> firefox2(const QString& root,
                                                      std::uint32_t options = 0)
{
    return [=](syncmodel::CSynchSetup& setup) {
        setup.SetBookmarkBrowser(bookmarks::kFirefox2);
        setup.SetBookmarkOptions(options);
        setup.SetBookmarkMaxNestLevel(5);
        setup.SetBookmarkRoot(root);
    };
}

// Gives the file's links in document order, each with its attributes and text, as a parser that
// shares no code with the engine sees them. Character references come decoded, so texts compare
// with plain titles. Text is added up until the end tag, since the parser may hand it over in
// pieces.
QJsonArray anchorsByPython(const QString& path)
{
    const support::Finished parsed = support::runPython(uR"(
import json, sys
from html.parser import HTMLParser
class Reader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.items, self.open = [], None
    def handle_starttag(self, tag, attrs):
        if tag == 'a':
            self.open = {'attrs': dict(attrs), 'text': ''}
    def handle_data(self, data):
        if self.open is not None:
            self.open['text'] += data
    def handle_endtag(self, tag):
        if tag == 'a' and self.open is not None:
            self.items.append(self.open)
            self.open = None
reader = Reader()
reader.feed(open(sys.argv[1], encoding='utf-8').read())
print(json.dumps(reader.items))
)"_qs,
                                                        {path});
    // This check does not stop the test. A script that failed before printing leaves no JSON, so
    // the array is empty and the caller's count fails as well.
    EXPECT_EQ(parsed.exitCode, 0) << parsed.errors.constData();
    return QJsonDocument::fromJson(parsed.output).array();
}

} // namespace

TEST(Firefox2, ARunReadsTheSyncRootAndWritesTitlesThatStayWhole)
{
    const QString file = writeProfile(fixture());
    Engine engine(firefox2(u"Reading"_qs));
    ASSERT_EQ(engine.init(), 0);
    ASSERT_EQ(engine.open(), 0);
    std::vector<Record> records = engine.read();
    // The file has four links at this point, but those outside Reading are left out, so two
    // records come.
    ASSERT_EQ(records.size(), 2u);
    const Record blog = titled(records, u"Blög & more"_qs);
    EXPECT_EQ(blog.uid, u"rdf:#$b1"_qs);
    // Paths count from the sync root and do not name it: a bookmark directly in Reading has a lone
    // backslash as its path and no parent uid.
    EXPECT_EQ(blog.parentPath, u"\\"_qs);
    EXPECT_TRUE(blog.parentUid.isEmpty());

    // These characters are markup in HTML. Written as they are, the title would open a tag, and
    // the parser would give back a different text.
    const QString title = u"A & <b>"_qs;
    std::vector<Record> answer;
    // Reading has no folder Sub yet. The write makes it from the path, and the answer carries the
    // new folder's uid as the bookmark's parent.
    ASSERT_EQ(
        engine.write(kSynchAppAdd,
                     requestOf({}, {u"X-VOSSA-TYPE:BOOKMARK"_qs, u"X-VOSSA-PARENTPATH:\\Sub"_qs,
                                    u"TITLE:"_qs + title, u"URL:http://x.example/?q=\"1\""_qs}),
                     &answer),
        0);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].title, title);
    EXPECT_EQ(answer[0].parentPath, u"\\Sub"_qs);
    EXPECT_FALSE(answer[0].parentUid.isEmpty());

    const QJsonArray anchors = anchorsByPython(file);
    // The four links from before and the one just added, which comes last and so has index 4
    // below.
    ASSERT_EQ(anchors.size(), 5);
    QStringList texts;
    for (const QJsonValue& anchor : anchors)
        texts << anchor.toObject().value(u"text").toString();
    EXPECT_EQ(texts,
              QStringList({u"Headlines"_qs, u"Tools"_qs, u"Blög & more"_qs, u"Plain"_qs, title}));
    // The quotes in the address arrive as %22, so they cannot end the href attribute early.
    EXPECT_EQ(anchors[4].toObject().value(u"attrs").toObject().value(u"href").toString(),
              u"http://x.example/?q=%221%22"_qs);

    // A second engine knows only what is in the file, so finding the same uid shows that it was
    // stored there and not just held in memory by the first.
    Engine next(firefox2(u"Reading"_qs));
    ASSERT_EQ(next.init(), 0);
    ASSERT_EQ(next.open(), 0);
    records = next.read();
    EXPECT_EQ(titled(records, title).uid, answer[0].uid);
    EXPECT_EQ(titled(records, u"Sub"_qs).type, u"FOLDER"_qs);

    // Rename the folder, move the bookmark back up, delete the other one.
    std::vector<Record> renamed, moved;
    ASSERT_EQ(next.write(kSynchAppReplace,
                         requestOf(titled(records, u"Sub"_qs).uid,
                                   {u"X-VOSSA-TYPE:FOLDER"_qs, u"TITLE:Renamed"_qs}),
                         &renamed),
              0);
    ASSERT_EQ(renamed.size(), 1u);
    EXPECT_EQ(renamed[0].title, u"Renamed"_qs);
    // Only the type and the parent path are sent. The lone backslash puts the bookmark back
    // directly into the sync root.
    ASSERT_EQ(next.write(kSynchAppReplace,
                         requestOf(answer[0].uid,
                                   {u"X-VOSSA-TYPE:BOOKMARK"_qs, u"X-VOSSA-PARENTPATH:\\"_qs}),
                         &moved),
              0);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].parentPath, u"\\"_qs);
    // The first deletion succeeds; the second finds nothing under that uid and is answered as not
    // served.
    EXPECT_EQ(next.write(kSynchAppDelete, requestOf(u"rdf:#$p1"_qs, {})), 0);
    EXPECT_EQ(next.write(kSynchAppDelete, requestOf(u"rdf:#$p1"_qs, {})), kSynchAppNotServed);
    const QJsonArray after = anchorsByPython(file);
    // Five links less the deleted one. Renaming the folder and moving the bookmark leave the count
    // as it is.
    EXPECT_EQ(after.size(), 4);
    // The folder is still in the file under its new name, although its only bookmark has moved
    // out.
    EXPECT_TRUE(support::readFile(file).contains(">Renamed</H3>"));
}

TEST(Firefox2, AWrittenBookmarkIsAnsweredAsTheNextReadGivesIt)
{
    // Written once for both cases, so the second works on a file that already holds the first
    // one's bookmark. Records are therefore looked up by uid further down.
    const QString file = writeProfile(fixture());
    // A backslash stays in the file, which the browser shows, but no read gives it back.
    const struct
    {
        const char* name;
        QString title;
        QString url;
        QString read;
    } cases[] = {
        {"a title with a backslash", u"C:\\Temp notes"_qs, u"http://x.example/"_qs,
         u"C:Temp notes"_qs},
        {"no title, an address with a backslash",
         {},
         u"http://x.example/a\\b"_qs,
         u"http://x.example/ab"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(firefox2(u"Reading"_qs));
        ASSERT_EQ(engine.init(), 0);
        ASSERT_EQ(engine.open(), 0);
        QStringList lines{u"X-VOSSA-TYPE:BOOKMARK"_qs, u"X-VOSSA-PARENTPATH:\\"_qs,
                          u"URL:"_qs + c.url};
        // The second case sends no TITLE line at all, rather than an empty one.
        if (!c.title.isEmpty())
            lines << u"TITLE:"_qs + c.title;
        std::vector<Record> answer;
        ASSERT_EQ(engine.write(kSynchAppAdd, requestOf({}, lines), &answer), 0);
        ASSERT_EQ(answer.size(), 1u);
        // Without a title the address stands in for it, so the answer is the address less its
        // backslash, just as a title loses its own.
        EXPECT_EQ(answer[0].title, c.read);
        // The file keeps the backslash that the answer has dropped. The link's text is the title
        // or, where there is none, the address.
        EXPECT_TRUE(support::readFile(file).contains(
            ">" + (c.title.isEmpty() ? c.url : c.title).toUtf8() + "</A>"));

        Engine next(firefox2(u"Reading"_qs));
        ASSERT_EQ(next.init(), 0);
        ASSERT_EQ(next.open(), 0);
        const std::vector<Record> records = next.read();
        // The uid from the answer must lead to the same bookmark in a fresh engine, and the title
        // read there must equal the one answered.
        const auto read = std::ranges::find(records, answer[0].uid, &Record::uid);
        ASSERT_NE(read, records.end());
        EXPECT_EQ(read->title, answer[0].title);
    }
}

TEST(Firefox2, AMissingSyncRootIsAddedToTheFile)
{
    const QString file = writeProfile(fixture());
    bookmarks::CFirefoxHelper helper;
    // S_FALSE says that the folder was already there, S_OK that it was added.
    EXPECT_EQ(helper.CreateRootFolder(u"Reading"_qs), syncmodel::S_FALSE);
    EXPECT_EQ(helper.CreateRootFolder(u"Phone"_qs), syncmodel::S_OK);
    EXPECT_TRUE(support::readFile(file).contains(">Phone</H3>"));

    // Here the engine itself adds the root. A root just made is empty, which is a successful read
    // without records; the result starts at -1 so that a read that never sets it is noticed.
    Engine engine(firefox2(u"Other"_qs));
    ASSERT_EQ(engine.init(), 0);
    ASSERT_EQ(engine.open(), 0);
    std::int32_t result = -1;
    EXPECT_TRUE(engine.read(&result).empty());
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(support::readFile(file).contains(">Other</H3>"));
}

TEST(Firefox2, FilesThatCannotBeReadFailTheOpenOrTheRead)
{
    // Both flags together make the engine look for its feeds in the toolbar folder, which the
    // folders-only file does not have.
    constexpr std::uint32_t kToolbarForFeeds = bookmarks::kFeedsEnabled | bookmarks::kToolbarFeeds;
    const QByteArray foldersOnly =
        "<DL><p><DT><H3 ID=\"rdf:#$r\">Reading</H3><DL><p></DL><p></DL><p>";
    // Open and read have results of their own, because a file can be sound enough to open and
    // still lack what the read needs.
    struct Case
    {
        const char* what;
        QByteArray bytes;
        std::uint32_t options;
        std::int32_t open;
        std::int32_t read;
    };
    const Case cases[] = {
        {"truncated", fixture().left(fixture().indexOf("<HR>")), 0, syncmodel::E_FAIL,
         syncmodel::E_FAIL},
        // The browser writes its lists also when it holds no bookmark.
        {"emptied", {}, 0, syncmodel::E_FAIL, syncmodel::E_FAIL},
        {"a malformed entry", "<DL><p><DT><A HREF=\"x\">open</DL><p>", 0, syncmodel::E_FAIL,
         syncmodel::E_FAIL},
        {"folders only", foldersOnly, 0, syncmodel::S_OK, syncmodel::S_OK},
        // Without the toolbar folder that holds the feeds there is no sync root to read.
        {"no toolbar folder", foldersOnly, kToolbarForFeeds, syncmodel::S_OK, syncmodel::E_FAIL},
    };
    for (const Case& c : cases) {
        const QString file = writeProfile(c.bytes);
        Engine engine(firefox2(u"Reading"_qs, c.options));
        ASSERT_EQ(engine.init(), 0) << c.what;
        EXPECT_EQ(engine.open(), c.open) << c.what;
        std::int32_t result = -1;
        // The read is tried even when the open has failed: it must then give no records and a
        // failure, since an empty success would look like a list whose bookmarks were all deleted.
        EXPECT_TRUE(engine.read(&result).empty()) << c.what;
        EXPECT_EQ(result, c.read) << c.what;
        // The bytes must be the same afterwards, so that a file that could not be understood is
        // not written over.
        EXPECT_EQ(support::readFile(file), c.bytes) << c.what;
        // One that does not read is named by its name, with where it lies for the log.
        const bool named = std::ranges::any_of(engine.sink().log, [&](const auto& record) {
            return record.text.startsWith(u"The bookmarks file bookmarks.html is "_qs)
                   && record.text2 == file;
        });
        // The file is named only when the open failed. In the case without a toolbar folder the
        // read fails although the file itself could be parsed, so nothing is logged about it.
        EXPECT_EQ(named, c.open != syncmodel::S_OK) << c.what;
    }
    // The bookmark file of the last case still lies in its profile, but with profiles.ini gone
    // nothing leads to it. Init still succeeds, and the open reports the failure.
    QFile::remove(bookmarks::FirefoxFolder() + u"/profiles.ini"_qs);
    Engine engine(firefox2(u"Reading"_qs));
    ASSERT_EQ(engine.init(), 0);
    EXPECT_EQ(engine.open(), syncmodel::E_FAIL);
}

TEST(Firefox2, ARunningBrowserRefusesWritesAndTheFeedMove)
{
    const RunningBrowser browser(u"2.0.0.20"_qs);
    const QString file = writeProfile(fixture());
    EXPECT_TRUE(bookmarks::CFirefoxHelper::IsFirefoxRunning());
    EXPECT_EQ(bookmarks::CFirefoxExtensionHelper::GetRunningFirefoxGeneration(), 1);

    // Enabling feeds without kToolbarFeeds asks init to move them, which would write the file.
    // With the browser running that is refused right at init, while the engine without feeds below
    // can still open.
    Engine moving(firefox2(u"Reading"_qs, bookmarks::kFeedsEnabled));
    EXPECT_EQ(moving.init(), syncmodel::E_ACCESSDENIED);

    Engine engine(firefox2(u"Reading"_qs));
    ASSERT_EQ(engine.init(), 0);
    ASSERT_EQ(engine.open(), 0);
    const QByteArray add =
        requestOf({}, {u"X-VOSSA-TYPE:BOOKMARK"_qs, u"TITLE:New"_qs, u"URL:http://new/"_qs});
    // The same write is sent twice on purpose: both are refused, and the log must still hold a
    // single notice.
    EXPECT_EQ(engine.write(kSynchAppAdd, add), kSynchAppNotServed);
    EXPECT_EQ(engine.write(kSynchAppAdd, add), kSynchAppNotServed);
    EXPECT_EQ(engine.sink().logged(8), 1) << "the user is told once per run";
    EXPECT_EQ(support::readFile(file), fixture());
}

TEST(Firefox2, TheFeedsMoveIntoTheToolbarFolderOnce)
{
    QByteArray bytes = fixture();
    // Puts a folder with two feeds, Dup and Other, into the file. The text searched for must match
    // the fixture to the space: if it is not found, replace changes nothing, and the checks for
    // Other fail.
    bytes.replace(
        "<HR>\n        <DT>",
        "<DT><H3 ID=\"rdf:#$old\">Feeds</H3><DL><p>"
        "<DT><A HREF=\"http://n/\" FEEDURL=\"http://news.example/feed.xml\" ID=\"dup\">Dup</A>"
        "<DT><A HREF=\"http://o/\" FEEDURL=\"http://other.example/feed\" ID=\"moved\">Other</A>"
        "</DL><p>\n        <DT>");
    const QString file = writeProfile(bytes);
    Engine engine(firefox2(u"Reading"_qs, bookmarks::kFeedsEnabled));
    ASSERT_EQ(engine.init(), 0);
    // Init was given kFeedsEnabled alone. The settings taken from the engine now hold
    // kToolbarFeeds too, which marks the feeds as moved.
    syncmodel::CSynchSetup setup;
    engine.settings(setup);
    EXPECT_EQ(setup.GetBookmarkOptions(), bookmarks::kFeedsEnabled | bookmarks::kToolbarFeeds);
    ASSERT_EQ(engine.open(), 0);
    const std::vector<Record> records = engine.read();
    const Record moved = titled(records, u"Other"_qs);
    EXPECT_EQ(moved.type, u"RSS_FEED"_qs);
    EXPECT_EQ(moved.url, u"http://other.example/feed"_qs);
    EXPECT_EQ(titled(records, u"Headlines"_qs).type, u"RSS_FEED"_qs);
    // Where no record has the title, titled gives an empty one, so an empty uid means that the
    // entry was not read.
    EXPECT_TRUE(titled(records, u"Dup"_qs).uid.isEmpty());
    EXPECT_TRUE(titled(records, u"Tools"_qs).uid.isEmpty()) << "a plain bookmark of the toolbar";
    // The folder the feeds came from leaves the file along with them.
    EXPECT_FALSE(support::readFile(file).contains("rdf:#$old"));
}

TEST(BrowserDetection, VersionsAndProgramsComeFromTheRegistry)
{
    const platform::Registry machine = platform::Registry::machine();
    const QString program = support::writeFile(u"firefox-bin"_qs, "#!/bin/sh\n");
    struct Case
    {
        const char* version;
        bool found;
    };
    for (const Case& c : {Case{"2.0.0.20", false}, Case{"3.0.5 (en-US)", true}, Case{"10.0", true},
                          Case{"beta", false}}) {
        const QString version = QString::fromLatin1(c.version);
        machine.setString(bookmarks::kFirefoxKey, u"CurrentVersion"_qs, version);
        // The program is registered under each version tried, so an empty path comes from the
        // version being turned down and not from a missing entry.
        machine.setString(bookmarks::kFirefoxKey + u'\\' + version + u"\\Main"_qs, u"PathToExe"_qs,
                          program);
        EXPECT_EQ(bookmarks::CFirefoxExtensionHelper::GetFirefoxExePath(),
                  c.found ? program : QString())
            << c.version;
    }
    EXPECT_EQ(bookmarks::MajorVersion(u"10.0"_qs), 10);
    // No browser runs here, so the generation is 0. Signalling generation 1 is a valid request
    // that reaches nobody and gives E_FAIL, while 3 is rejected as an argument.
    EXPECT_EQ(bookmarks::CFirefoxExtensionHelper::GetRunningFirefoxGeneration(), 0);
    EXPECT_EQ(bookmarks::CFirefoxExtensionHelper::SignalFirefoxWindows(1), syncmodel::E_FAIL);
    EXPECT_EQ(bookmarks::CFirefoxExtensionHelper::SignalFirefoxWindows(3), syncmodel::E_INVALIDARG);
    // A process is never the browser by its name alone.
    const QString named = support::scratchPath(u"firefox"_qs);
    // A copy of sleep under the browser's name gives a real process that matches by name and
    // nothing else.
    QFile::copy(u"/bin/sleep"_qs, named);
    // The owner needs the right to execute the copy, or the process would not start and the check
    // below would pass without testing anything.
    QFile::setPermissions(named, QFile::ReadOwner | QFile::ExeOwner);
    QProcess process;
    process.start(named, {u"600"_qs});
    // The process must be running before the check, or there would be no namesake to be mistaken
    // for the browser.
    process.waitForStarted();
    EXPECT_FALSE(bookmarks::CFirefoxHelper::IsFirefoxRunning());
    // It would sleep for 600 seconds, so it is ended here and waited for before the QProcess
    // object goes.
    process.kill();
    process.waitForFinished();
}

TEST(Firefox2, AFolderThatAPathMadeAfterADeletionIsTakenByTheInsertionOfThatFolder)
{
    // Old and the three folders in it are read, so each stands for an item of its own.
    const QString file = writeProfile(R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<TITLE>Bookmarks</TITLE>
<DL><p>
    <DT><H3 ID="rdf:#$old">Old</H3>
    <DL><p>
        <DT><H3 ID="rdf:#$a">A</H3>
        <DL><p><DT><A HREF="http://a.example/" ID="rdf:#$ia">In A</A></DL><p>
        <DT><H3 ID="rdf:#$b">B</H3>
        <DL><p><DT><A HREF="http://b.example/" ID="rdf:#$ib">In B</A></DL><p>
        <DT><H3 ID="rdf:#$c">C</H3>
        <DL><p><DT><A HREF="http://c.example/" ID="rdf:#$ic">In C</A></DL><p>
    </DL><p>
</DL><p>
)");
    // With an empty root name the read covers the file from its top, so Old itself is among the
    // records.
    Engine engine(firefox2({}));
    ASSERT_EQ(engine.init(), 0);
    ASSERT_EQ(engine.open(), 0);
    // Four folders (Old, A, B, C) and the three bookmarks in them.
    ASSERT_EQ(engine.read().size(), 7u);

    // Once they have gone, a folder that a bookmark's path makes is no item of the engine's
    // yet, and the insertion of a folder of that name takes it, as for any folder a path made.
    ASSERT_EQ(engine.write(kSynchAppDelete, requestOf(u"rdf:#$old"_qs, {})), 0);
    std::vector<Record> bookmark;
    // No folder Fresh exists, so the bookmark's path makes it. The answer's parent uid is the
    // first the caller hears of that folder.
    ASSERT_EQ(
        engine.write(kSynchAppAdd,
                     requestOf({}, {u"X-VOSSA-TYPE:BOOKMARK"_qs, u"X-VOSSA-PARENTPATH:\\Fresh"_qs,
                                    u"TITLE:Fresh page"_qs, u"URL:http://fresh.example/"_qs}),
                     &bookmark),
        0);
    ASSERT_EQ(bookmark.size(), 1u);
    std::vector<Record> folder;
    ASSERT_EQ(engine.write(kSynchAppAdd,
                           requestOf({}, {u"X-VOSSA-TYPE:FOLDER"_qs, u"X-VOSSA-PARENTPATH:\\"_qs,
                                          u"TITLE:Fresh"_qs}),
                           &folder),
              0);
    ASSERT_EQ(folder.size(), 1u);
    // The insertion must answer with the uid of the folder the path made. A new uid would mean a
    // second Fresh beside the one that holds the bookmark, which the count in the file rules out
    // as well.
    EXPECT_EQ(folder[0].uid, bookmark[0].parentUid);
    EXPECT_EQ(support::readFile(file).count(">Fresh</H3>"), 1);
}
