// The browser's bookmarks through its extension: the engine starts the browser, connects to the
// extension in it, reads an export of several mailboxes and applies records, as the browser's
// own dump shows; the limits of the exchange on a clock of the test's.

#include "pindleengine.h"

#include "sync/engines/bookmarks/engine/exchangeclock.h"
#include "sync/engines/bookmarks/engine/synchapp.h"

#include "bookmarks/browser/bookmarkshelper.h"
#include "bookmarks/browser/firefoxinstallation.h"
#include "bookmarks/exchange/exchangenames.h"
#include "bookmarks/exchange/mailbox.h"

#include "support/files.h"
#include "support/process.h"
#include "support/wait.h"

#include "platform/folders.h"
#include "platform/messages/messageevent.h"
#include "platform/messages/messagereceiver.h"
#include "platform/messages/windowmessages.h"
#include "platform/resolver.h"
#include "platform/sections/sharedsection.h"
#include "platform/threads/pumpingwait.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace pindletest;
using namespace std::chrono_literals;

namespace {

constexpr int kSeeded = 700;

/// The browser's store, as its own dump shows it.
QJsonObject dump()
{
    const support::Finished dumped = support::run(u"vbrowser"_qs, {u"dump"_qs});
    EXPECT_EQ(dumped.exitCode, 0) << dumped.errors.constData();
    return QJsonDocument::fromJson(dumped.output).object();
}

QJsonObject childTitled(const QJsonObject& folder, const QString& title)
{
    for (const QJsonValue& child : folder.value(u"children").toArray()) {
        if (child.toObject().value(u"title").toString() == title)
            return child.toObject();
    }
    return {};
}

/// The browser installed with bookmarks enough for several mailboxes below "Phone".
void installBrowser()
{
    ASSERT_EQ(support::run(u"vbrowser"_qs, {u"install"_qs}).exitCode, 0);
    QJsonArray many;
    for (int i = 0; i < kSeeded; ++i)
        many.append(
            QJsonObject{{u"type"_qs, u"bookmark"_qs},
                        {u"title"_qs, QStringLiteral("Bookmark %1 ").arg(i) + QString(120, u'x')},
                        {u"url"_qs, QStringLiteral("http://site%1.example/page").arg(i)}});
    const QJsonObject seed{
        {u"menu"_qs, QJsonArray{QJsonObject{
                         {u"type"_qs, u"folder"_qs},
                         {u"title"_qs, u"Phone"_qs},
                         {u"children"_qs, QJsonArray{QJsonObject{{u"type"_qs, u"folder"_qs},
                                                                 {u"title"_qs, u"Many"_qs},
                                                                 {u"children"_qs, many}}}}}}},
        {u"toolbar"_qs, QJsonArray{QJsonObject{{u"type"_qs, u"folder"_qs},
                                               {u"title"_qs, u"Headlines"_qs},
                                               {u"feedUrl"_qs, u"http://news.example/feed"_qs},
                                               {u"siteUrl"_qs, u"http://news.example/"_qs}}}}};
    const QString path = support::writeFile(u"seed.json"_qs, QJsonDocument(seed).toJson());
    ASSERT_EQ(support::run(u"vbrowser"_qs, {u"seed"_qs, path}).exitCode, 0);
}

/// An environment variable taken away for the programs started while this lives.
class WithoutVariable
{
public:
    explicit WithoutVariable(const char* name)
        : m_name(name)
        , m_value(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        qunsetenv(name);
    }
    ~WithoutVariable()
    {
        if (m_value)
            qputenv(m_name, *m_value);
    }
    Q_DISABLE_COPY_MOVE(WithoutVariable)

private:
    const char* m_name;
    std::optional<QByteArray> m_value;
};

bool browserRuns()
{
    return bookmarks::CFirefoxHelper::IsFirefoxRunning();
}

std::function<void(syncmodel::CSynchSetup&)> firefox3(std::uint32_t options = 0)
{
    return [=](syncmodel::CSynchSetup& setup) {
        setup.SetBookmarkBrowser(bookmarks::kFirefox3);
        setup.SetBookmarkOptions(options);
        setup.SetBookmarkMaxNestLevel(-1);
        setup.SetBookmarkRoot(u"Phone"_qs);
    };
}

QStringList temporaryFiles()
{
    return QDir(platform::knownFolder(platform::Folder::Temporary)).entryList(QDir::Files);
}

/// Time that passes a second a round, with rounds of a few milliseconds.
class TestClock : public pindle::IExchangeClock
{
public:
    std::int64_t now() override { return m_now; }
    bool waitRound(platform::Event& event, std::chrono::milliseconds round) override
    {
        if (platform::waitPumping(event, 20ms))
            return true;
        m_now += round.count();
        return false;
    }

private:
    std::int64_t m_now = 0;
};

void removeExtension()
{
    QFile::remove(
        QDir(platform::knownFolder(platform::Folder::RoamingAppData))
            .filePath(u"Mozilla/Firefox/Profiles/vb0000.default/extensions/PindleSync"_qs));
}

std::uint32_t loggedCode(Engine& engine)
{
    return engine.sink().log.empty() ? 0 : std::uint32_t(engine.sink().log.back().numbers[2]);
}

/// The extension's window and mailbox in the test: it connects, answers the first chunk of a
/// read with "more to come" and then falls silent, and answers records only when told how.
class FakeExtension : public QObject
{
public:
    FakeExtension()
        : m_initMessage(platform::registerMessage(bookmarks::exchange::kInitMessageName))
        , m_mailbox(bookmarks::exchange::CMailbox::Create())
        , m_receiver(this, bookmarks::exchange::kWindowClass,
                     bookmarks::exchange::kExtensionWindowTitle)
    {}

    int requests() const { return m_requests; }
    /// The next record is answered 0 with a mailbox whose length field holds `length`.
    void answerWithLength(std::uint32_t length) { m_answerLength = length; }

protected:
    bool event(QEvent* event) override
    {
        using namespace bookmarks::exchange;
        if (event->type() != platform::MessageEvent::eventType())
            return QObject::event(event);
        const auto* message = static_cast<platform::MessageEvent*>(event);
        const platform::WindowHandle sender{std::uint32_t(message->lParam())};
        if (message->message() == m_initMessage && message->wParam() == kConnect) {
            m_engine = sender;
            platform::postMessage(m_engine, kControlMessage, kConnect, m_receiver.handle().value());
        } else if (message->message() == kReadMessage) {
            ++m_requests;
            if (m_requests == 1) {
                m_mailbox->Put(QByteArray(100, 'x'));
                platform::postMessage(m_engine, kReadMessage, message->wParam(), kMoreChunks);
            }
        } else if (message->message() == kWriteMessage) {
            ++m_requests;
            if (m_answerLength) {
                rawLength(*m_answerLength);
                platform::postMessage(m_engine, kWriteMessage, kApplyRecord, 0);
            }
        }
        return true;
    }

private:
    void rawLength(std::uint32_t length)
    {
        const auto section =
            platform::SharedSection::open(bookmarks::exchange::kGlobalSectionName, 0);
        if (section)
            qToLittleEndian(length, section->data());
    }

    std::uint32_t m_initMessage;
    std::unique_ptr<bookmarks::exchange::CMailbox> m_mailbox;
    platform::MessageReceiver m_receiver;
    platform::WindowHandle m_engine;
    int m_requests = 0;
    std::optional<std::uint32_t> m_answerLength;
};

/// An engine's window that connects to the extension and then is gone without a word, as that of
/// a run that was killed.
class VanishingEngine : public QObject
{
public:
    VanishingEngine()
        : m_receiver(std::make_unique<platform::MessageReceiver>(
            this, bookmarks::exchange::kWindowClass, bookmarks::exchange::kEngineWindowTitle))
    {}

    bool connect()
    {
        using namespace bookmarks::exchange;
        platform::broadcastMessage(platform::registerMessage(kInitMessageName), kConnect,
                                   m_receiver->handle().value());
        return support::waitUntil([this] { return m_connected; });
    }

    void vanish() { m_receiver.reset(); }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != platform::MessageEvent::eventType())
            return QObject::event(event);
        const auto* message = static_cast<platform::MessageEvent*>(event);
        m_connected =
            m_connected
            || (message->message() == bookmarks::exchange::kControlMessage
                && message->wParam() == bookmarks::exchange::kConnect && message->lParam() != 0);
        return true;
    }

private:
    std::unique_ptr<platform::MessageReceiver> m_receiver;
    bool m_connected = false;
};

/// An engine reaches the running browser and reads all that `installBrowser` put there.
void expectAnEngineToReadTheSeed()
{
    Engine engine(firefox3());
    ASSERT_EQ(engine.init(), 0);
    ASSERT_EQ(engine.open(), 0);
    std::int32_t result = -1;
    EXPECT_EQ(engine.read(&result).size(), std::size_t(kSeeded + 1));
    EXPECT_EQ(result, 0);
}

platform::ComponentPtr<ISynchAppU> inProcessEngine()
{
    return platform::ComponentPtr<platform::IComponent>((new pindle::CSynchApp)->identity())
        .as<ISynchAppU>();
}

class Firefox3Limits : public ::testing::Test
{
protected:
    void SetUp() override { pindle::setExchangeClock(&m_clock); }
    void TearDown() override { pindle::setExchangeClock(nullptr); }

    TestClock m_clock;
};

/// The browser installed and running, and an engine connected to it that has read its export,
/// as the writes of a run find them.
class Firefox3Writes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installBrowser();
        m_browser = std::make_unique<RunningBrowser>();
        m_engine = std::make_unique<Engine>(firefox3());
        ASSERT_EQ(m_engine->init(), 0);
        ASSERT_EQ(m_engine->open(), 0);
        std::int32_t result = -1;
        m_exported = m_engine->read(&result);
        ASSERT_EQ(result, 0);
    }

    std::unique_ptr<RunningBrowser> m_browser;
    std::unique_ptr<Engine> m_engine;
    std::vector<Record> m_exported;
};

} // namespace

TEST(Vbrowser, ItsVerbsNeedNoDisplayAndItsHelpListsThem)
{
    // What the programs it starts inherit; the test's own platform is already made.
    const WithoutVariable noDisplay("DISPLAY");
    const WithoutVariable noPlatform("QT_QPA_PLATFORM");

    const support::Finished help = support::run(u"vbrowser"_qs, {u"--help"_qs});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* verb : {"install", "remove", "dump", "seed", "extensions", "quit"})
        EXPECT_TRUE(help.output.contains(QByteArray("vbrowser ") + verb)) << verb;
    EXPECT_FALSE(browserRuns());

    EXPECT_EQ(support::run(u"vbrowser"_qs, {u"install"_qs}).exitCode, 0);
    EXPECT_EQ(dump().value(u"menu").toObject().value(u"type").toString(), u"folder"_qs);
    const support::Finished listed = support::run(u"vbrowser"_qs, {u"extensions"_qs});
    EXPECT_EQ(listed.exitCode, 0) << listed.errors.constData();
    const QJsonObject extension = QJsonDocument::fromJson(listed.output.trimmed()).object();
    EXPECT_EQ(extension.value(u"class").toString(), u"460965D2-29DE-4EF0-88A7-7544943342E1"_qs);
}

TEST(Firefox3, TheEngineStartsTheBrowserReadsItsExportAndWritesThroughTheExtension)
{
    installBrowser();
    ASSERT_FALSE(browserRuns());
    const QStringList before = temporaryFiles();
    {
        Engine engine(firefox3(bookmarks::kFeedsEnabled));
        ASSERT_EQ(engine.init(), 0);
        EXPECT_TRUE(browserRuns());
        const QStringList pages = temporaryFiles().filter(u".html"_qs);
        ASSERT_EQ(pages.size(), 1);
        const QByteArray page = support::readFile(
            QDir(platform::knownFolder(platform::Folder::Temporary)).filePath(pages[0]));
        ASSERT_TRUE(page.startsWith("\xFF\xFE"));
        const QString text = QString::fromUtf16(
            reinterpret_cast<const char16_t*>(page.constData() + 2), (page.size() - 2) / 2);
        EXPECT_TRUE(text.contains(u"Synchronising bookmarks"_qs));
        EXPECT_FALSE(text.contains(u'#' + QString(u"FF3SYNCTITLE#"_qs)));
        // The page's pictures are the theme's GIF logo and JPEG background, as Qt reads them.
        const QDir temporary(platform::knownFolder(platform::Folder::Temporary));
        const QStringList logos = temporary.entryList({u"logo*"_qs});
        const QStringList backgrounds = temporary.entryList({u"bg*"_qs});
        ASSERT_EQ(logos.size(), 1);
        ASSERT_EQ(backgrounds.size(), 1);
        EXPECT_TRUE(text.contains(u"file://"_qs + temporary.filePath(logos[0])));
        EXPECT_EQ(QImageReader(temporary.filePath(logos[0])).format(), "gif");
        EXPECT_EQ(QImage(temporary.filePath(logos[0])).size(), QSize(32, 32));
        EXPECT_EQ(QImageReader(temporary.filePath(backgrounds[0])).format(), "jpeg");
        EXPECT_EQ(QImage(temporary.filePath(backgrounds[0])).size(), QSize(64, 64));

        ASSERT_EQ(engine.open(), 0);
        EXPECT_EQ(engine.app().CheckSource(nullptr), 0);
        std::int32_t result = -1;
        const std::vector<Record> records = engine.read(&result);
        ASSERT_EQ(result, 0);
        ASSERT_EQ(records.size(), std::size_t(kSeeded + 2));
        const Record many = titled(records, u"Many"_qs);
        EXPECT_EQ(many.type, u"FOLDER"_qs);
        EXPECT_EQ(many.parentPath, u"\\"_qs);
        const Record last = records[kSeeded];
        EXPECT_EQ(last.title, QStringLiteral("Bookmark %1 ").arg(kSeeded - 1) + QString(120, u'x'));
        EXPECT_EQ(last.parentPath, u"\\Many"_qs);
        EXPECT_EQ(last.parentUid, many.uid);
        const Record feed = titled(records, u"Headlines"_qs);
        EXPECT_EQ(feed.type, u"RSS_FEED"_qs);
        EXPECT_EQ(feed.url, u"http://news.example/feed"_qs);

        std::vector<Record> added, folder, live;
        ASSERT_EQ(engine.write(
                      kSynchAppAdd,
                      requestOf({}, {u"X-VOSSA-TYPE:BOOKMARK"_qs, u"X-VOSSA-PARENTPATH:\\Many"_qs,
                                     u"TITLE:Added"_qs, u"URL:http://added.example/"_qs}),
                      &added),
                  0);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].parentUid, many.uid);
        ASSERT_EQ(engine.write(kSynchAppAdd,
                               requestOf({}, {u"X-VOSSA-TYPE:FOLDER"_qs,
                                              u"X-VOSSA-PARENTPATH:\\"_qs, u"TITLE:Trips"_qs}),
                               &folder),
                  0);
        ASSERT_EQ(folder.size(), 1u);
        ASSERT_EQ(
            engine.write(kSynchAppAdd,
                         requestOf({}, {u"X-VOSSA-TYPE:RSS_FEED"_qs, u"X-VOSSA-PARENTPATH:\\"_qs,
                                        u"TITLE:Weather"_qs, u"URL:http://weather.example/rss"_qs}),
                         &live),
            0);
        ASSERT_EQ(live.size(), 1u);
        EXPECT_EQ(live[0].type, u"RSS_FEED"_qs);
        std::vector<Record> deleted;
        ASSERT_EQ(engine.write(kSynchAppDelete,
                               requestOf(records[1].uid, {u"X-VOSSA-TYPE:BOOKMARK"_qs}), &deleted),
                  0);
        EXPECT_TRUE(deleted.empty());
        // A record for the other side of a type that nobody knows is refused.
        EXPECT_EQ(engine.write(kSynchAppAdd, requestOf({}, {u"X-VOSSA-TYPE:bookmark"_qs,
                                                            u"TITLE:x"_qs, u"URL:http://x/"_qs})),
                  kSynchAppNotServed);
        EXPECT_EQ(engine.app().Close(nullptr), 0);

        const QJsonObject tree = dump();
        const QJsonObject phone = childTitled(tree.value(u"menu").toObject(), u"Phone"_qs);
        const QJsonObject manyFolder = childTitled(phone, u"Many"_qs);
        EXPECT_EQ(manyFolder.value(u"children").toArray().size(), kSeeded);
        EXPECT_FALSE(childTitled(manyFolder, u"Added"_qs).isEmpty());
        EXPECT_TRUE(childTitled(manyFolder, records[1].title).isEmpty());
        EXPECT_FALSE(childTitled(phone, u"Trips"_qs).isEmpty());
        EXPECT_EQ(childTitled(tree.value(u"toolbar").toObject(), u"Weather"_qs)
                      .value(u"feedUrl")
                      .toString(),
                  u"http://weather.example/rss"_qs);
    }
    EXPECT_TRUE(support::waitUntil([] { return !browserRuns(); }));
    EXPECT_EQ(temporaryFiles(), before);
}

TEST_F(Firefox3Writes, FoldersThatRecordsRemoveRenameOrMoveAreFoundWhereTheyAreNow)
{
    Engine& engine = *m_engine;
    auto addFolder = [&](const QString& title, const QString& path = u"\\"_qs) {
        std::vector<Record> answer;
        EXPECT_EQ(
            engine.write(kSynchAppAdd,
                         requestOf({}, {u"X-VOSSA-TYPE:FOLDER"_qs, u"X-VOSSA-PARENTPATH:"_qs + path,
                                        u"TITLE:"_qs + title}),
                         &answer),
            0);
        return answer.size() == 1 ? answer[0] : Record{};
    };
    auto addBookmark = [&](const QString& title, const QString& path) {
        std::vector<Record> answer;
        EXPECT_EQ(
            engine.write(kSynchAppAdd,
                         requestOf({}, {u"X-VOSSA-TYPE:BOOKMARK"_qs,
                                        u"X-VOSSA-PARENTPATH:"_qs + path, u"TITLE:"_qs + title,
                                        u"URL:http://"_qs + title.toLower() + u".example/"_qs}),
                         &answer),
            0);
        return answer.size() == 1 ? answer[0] : Record{};
    };
    // A folder that a path made for an earlier record is the one that the folder's own record
    // takes. A folder that the engine has had a record of is another item's: the read's, or the
    // one that a first new folder of one name made.
    const Record early = addBookmark(u"Early"_qs, u"\\News"_qs);
    ASSERT_FALSE(early.uid.isEmpty());
    const Record news = addFolder(u"News"_qs);
    ASSERT_FALSE(news.uid.isEmpty());
    EXPECT_EQ(news.uid, early.parentUid) << "an existing folder is not made twice";
    const Record twin = addFolder(u"News"_qs);
    EXPECT_FALSE(twin.uid.isEmpty());
    EXPECT_NE(twin.uid, news.uid) << "a second new folder of one name is one of its own";
    const Record many = addFolder(u"Many"_qs);
    EXPECT_FALSE(many.uid.isEmpty());
    EXPECT_NE(many.uid, titled(m_exported, u"Many"_qs).uid) << "the read's folder is another's";

    for (const Record& folder : {news, twin}) {
        ASSERT_EQ(engine.write(kSynchAppDelete, requestOf(folder.uid, {u"X-VOSSA-TYPE:FOLDER"_qs})),
                  0);
    }
    // A deleted item that the browser no longer has counts as deleted.
    EXPECT_EQ(engine.write(kSynchAppDelete, requestOf(news.uid, {u"X-VOSSA-TYPE:FOLDER"_qs})), 0);
    const Record again = addFolder(u"News"_qs);
    EXPECT_FALSE(again.uid.isEmpty());
    EXPECT_NE(again.uid, news.uid);
    EXPECT_NE(again.uid, twin.uid);
    EXPECT_EQ(again.title, u"News"_qs);

    const Record trips = addFolder(u"Trips"_qs);
    ASSERT_EQ(engine.write(kSynchAppReplace,
                           requestOf(trips.uid, {u"X-VOSSA-TYPE:FOLDER"_qs, u"TITLE:Travel"_qs})),
              0);
    const Record map = addBookmark(u"Map"_qs, u"\\Trips"_qs);
    ASSERT_FALSE(map.uid.isEmpty());
    EXPECT_NE(map.parentUid, trips.uid) << "the renamed folder is no longer Trips";

    // A folder moved with what lies in it is found at its new path, and so is all below it.
    const Record archive = addFolder(u"Archive"_qs);
    const Record day = addFolder(u"Day"_qs, u"\\Travel"_qs);
    EXPECT_EQ(day.parentUid, trips.uid);
    const Record morning = addFolder(u"Morning"_qs, u"\\Travel\\Day"_qs);
    EXPECT_EQ(morning.parentUid, day.uid);
    ASSERT_EQ(
        engine.write(kSynchAppReplace, requestOf(trips.uid, {u"X-VOSSA-TYPE:FOLDER"_qs,
                                                             u"X-VOSSA-PARENTPATH:\\Archive"_qs})),
        0);
    const Record plan = addBookmark(u"Plan"_qs, u"\\Archive\\Travel\\Day\\Morning"_qs);
    ASSERT_FALSE(plan.uid.isEmpty());
    EXPECT_EQ(plan.parentUid, morning.uid);
    EXPECT_EQ(engine.app().Close(nullptr), 0);

    const QJsonObject phone = childTitled(dump().value(u"menu").toObject(), u"Phone"_qs);
    EXPECT_EQ(childTitled(phone, u"News"_qs).value(u"guid").toString(), again.uid);
    EXPECT_TRUE(childTitled(phone, u"Travel"_qs).isEmpty());
    EXPECT_FALSE(childTitled(childTitled(phone, u"Trips"_qs), u"Map"_qs).isEmpty());
    const QJsonObject travel = childTitled(childTitled(phone, u"Archive"_qs), u"Travel"_qs);
    EXPECT_TRUE(childTitled(travel, u"Map"_qs).isEmpty());
    EXPECT_EQ(travel.value(u"children").toArray().size(), 1);
    const QJsonObject dayFolder = childTitled(travel, u"Day"_qs);
    EXPECT_EQ(dayFolder.value(u"children").toArray().size(), 1);
    EXPECT_FALSE(childTitled(childTitled(dayFolder, u"Morning"_qs), u"Plan"_qs).isEmpty());
}

TEST_F(Firefox3Writes, ARecordWhoseAnswerDoesNotFitTheMailboxFails)
{
    Engine& engine = *m_engine;
    // The record fills the mailbox; its answer adds the new item's ids, which no longer fit.
    const QByteArray head =
        requestOf({}, {u"X-VOSSA-TYPE:BOOKMARK"_qs, u"X-VOSSA-PARENTPATH:\\Many"_qs,
                       u"URL:http://long.example/"_qs, u"TITLE:"_qs});
    const int capacity = int(bookmarks::exchange::kMailboxCapacity);
    QByteArray record = head;
    record.insert(head.indexOf("TITLE:") + 6, QByteArray(capacity - head.size(), 'y'));
    ASSERT_EQ(record.size(), capacity);
    std::vector<Record> answer;
    EXPECT_LT(engine.write(kSynchAppAdd, record, &answer), 0);
    EXPECT_TRUE(answer.empty());
}

TEST(Firefox3, AnEngineWhoseWindowIsGoneLeavesTheExtensionToTheNext)
{
    installBrowser();
    RunningBrowser browser;
    VanishingEngine killed;
    ASSERT_TRUE(killed.connect());
    killed.vanish();

    expectAnEngineToReadTheSeed();
}

TEST(Firefox3, ABrowserThatAlreadyRunsStaysRunning)
{
    installBrowser();
    RunningBrowser browser;
    expectAnEngineToReadTheSeed();
    EXPECT_FALSE(platform::waitPumping(*std::make_unique<platform::Event>(), 300ms));
    EXPECT_TRUE(browserRuns());
}

TEST_F(Firefox3Limits, ASecondEngineIsToldBusy)
{
    installBrowser();
    RunningBrowser browser;
    Engine first(firefox3(), inProcessEngine());
    ASSERT_EQ(first.init(), 0);
    ASSERT_EQ(first.open(), 0);
    Engine second(firefox3(), inProcessEngine());
    ASSERT_EQ(second.init(), 0);
    EXPECT_EQ(second.open(), syncmodel::E_FAIL);
    EXPECT_GE(second.sink().count(u"Abort"_qs), 1);
    std::int32_t result = -1;
    first.read(&result);
    EXPECT_EQ(result, 0) << "the first connection is not disturbed";
}

TEST_F(Firefox3Limits, AQuittingBrowserIsLoggedAndStopsTheRun)
{
    installBrowser();
    RunningBrowser browser;
    Engine engine(firefox3(), inProcessEngine());
    ASSERT_EQ(engine.init(), 0);
    ASSERT_EQ(engine.open(), 0);
    ASSERT_EQ(support::run(u"vbrowser"_qs, {u"quit"_qs}).exitCode, 0);
    ASSERT_TRUE(browser.process().waitForFinished(10000));
    // The extension's last word reaches the engine's window while the thread serves messages.
    platform::Event never;
    platform::waitPumping(never, 300ms);
    std::int32_t result = 0;
    EXPECT_TRUE(engine.read(&result).empty());
    EXPECT_LT(result, 0);
    bool quitLogged = false;
    for (const support::LogRecord& entry : engine.sink().log)
        quitLogged =
            quitLogged || std::uint32_t(entry.numbers[2]) == bookmarks::exchange::kBrowserQuitting;
    EXPECT_TRUE(quitLogged);
    EXPECT_GE(engine.sink().count(u"Abort"_qs), 1);
}

TEST_F(Firefox3Limits, AnExtensionThatFallsSilentFailsTheReadAndTheWriteByTheLimit)
{
    installBrowser();
    removeExtension();
    RunningBrowser browser;
    // An extension that sends the first chunk of a read, then nothing more, as one whose browser
    // was killed during the read.
    FakeExtension extension;
    Engine engine(firefox3(), inProcessEngine());
    ASSERT_EQ(engine.init(), 0);
    ASSERT_EQ(engine.open(), 0);
    std::int32_t result = 0;
    const std::vector<Record> records = engine.read(&result);
    EXPECT_EQ(result, syncmodel::E_FAIL);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(extension.requests(), 2);
    EXPECT_EQ(loggedCode(engine), bookmarks::exchange::kReadSilent);
    EXPECT_EQ(engine.write(kSynchAppAdd, requestOf({}, {u"X-VOSSA-TYPE:FOLDER"_qs, u"TITLE:A"_qs})),
              syncmodel::E_FAIL);
    EXPECT_EQ(loggedCode(engine), bookmarks::exchange::kWriteSilent);
}

TEST_F(Firefox3Limits, MailboxLimitsAreKept)
{
    installBrowser();
    removeExtension();
    RunningBrowser browser;
    FakeExtension extension;
    Engine engine(firefox3(), inProcessEngine());
    ASSERT_EQ(engine.init(), 0);
    ASSERT_EQ(engine.open(), 0);
    // A record that does not fit is not sent.
    const QByteArray head = requestOf({}, {u"X-VOSSA-TYPE:BOOKMARK"_qs, u"TITLE:"_qs});
    QByteArray big = head;
    big.insert(head.indexOf("TITLE:") + 6, QByteArray(102397 - head.size(), 'x'));
    ASSERT_EQ(big.size(), 102397);
    EXPECT_EQ(engine.write(kSynchAppAdd, big), kSynchAppNotServed);
    EXPECT_EQ(extension.requests(), 0);
    // The run goes on without it, and its log tells the user which bookmark was left out.
    ASSERT_FALSE(engine.sink().log.empty());
    const support::LogRecord& left = engine.sink().log.back();
    EXPECT_EQ(left.type, 9);
    EXPECT_EQ(left.title, u"A bookmark could not be added to Firefox 3."_qs);
    EXPECT_TRUE(left.text.contains(u"xxxxxxxx"_qs));
    // A length beyond the mailbox is refused when the answer is taken.
    extension.answerWithLength(0xFFFFFFFFu);
    EXPECT_EQ(engine.write(kSynchAppAdd, head), bookmarks::exchange::kOutOfMemory);
}

TEST_F(Firefox3Limits, NoExtensionFailsTheOpenAfterAMinute)
{
    installBrowser();
    removeExtension();
    RunningBrowser browser;
    Engine engine(firefox3(), inProcessEngine());
    ASSERT_EQ(engine.init(), 0);
    EXPECT_EQ(engine.open(), syncmodel::E_FAIL);
    ASSERT_FALSE(engine.sink().log.empty());
    EXPECT_EQ(std::uint32_t(engine.sink().log.back().numbers[2]),
              bookmarks::exchange::kOpenNoAnswer);
    EXPECT_TRUE(engine.sink().log.back().text.contains(u"PindleSync.xpi"_qs));
}

TEST(Firefox3, AnOlderBrowserIsRefused)
{
    RunningBrowser browser(u"2.0.0.20"_qs);
    EXPECT_EQ(bookmarks::CFirefoxExtensionHelper::GetRunningFirefoxGeneration(), 1);
    Engine engine(firefox3());
    EXPECT_EQ(engine.init(), syncmodel::E_FAIL);
    ASSERT_FALSE(engine.sink().log.empty());
    EXPECT_EQ(std::uint32_t(engine.sink().log.back().numbers[2]),
              bookmarks::exchange::kInitOlderBrowser);
}
