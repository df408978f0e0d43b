// The address book engine over the address book stand-in: contacts added, amended and deleted,
// reads by reference time, and a listing that fails.

#include "wabfixture.h"

#include "support/disk/flushes.h"
#include "support/files.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "wab/store/wabstore.h"

#include "syncmodel/setup/synchsetup.h"

#include "mapi/api/tags.h"

#include "platform/disksync.h"
#include "platform/library.h"
#include "platform/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

using namespace syncmodel;
using namespace wabtest;

namespace {

/// The text with each "%s" filled in turn.
QString formatted(int id, const QStringList& arguments)
{
    QString text = wadrbString(id);
    for (const QString& argument : arguments)
        text.replace(text.indexOf(u"%s"_qs), 2, argument);
    return text;
}

/// A contact file written as a program other than the engine would leave it.
void storeContact(mapistore::PropertyBag properties)
{
    const wabstore::WabStore store(addressBook(), false);
    ASSERT_EQ(store.save(properties), mapi::S_OK);
}

/// The display names of the stored contacts, sorted.
QStringList storedDisplayNames()
{
    QStringList names;
    const wabstore::WabStore store(addressBook(), false);
    for (const mapistore::PropertyBag& entry :
         store.list().value_or(std::vector<mapistore::PropertyBag>{}))
        names << entry.text(mapi::PR_DISPLAY_NAME);
    names.sort();
    return names;
}

} // namespace

TEST(WabEngine, AddsAmendsAndDeletesAContact)
{
    WabEngine engine;
    ASSERT_EQ(engine.init(), 0);
    QByteArray reply;
    ASSERT_EQ(engine.write(kSynchAppAdd,
                           u"N:Doe;Jane;;;\r\nTEL;CELL:+4930123\r\nEMAIL:jane@example.org\r\n"
                           u"BDAY:19800615\r\nX-CHILDREN:Tom, Anna\r\n"_qs,
                           &reply),
              0);
    EXPECT_FALSE(reply.contains("VERSION:")) << reply.constData();
    EXPECT_TRUE(reply.contains("TEL;CELL:+4930123")) << reply.constData();
    const QString uid = uidInReply(reply);
    ASSERT_EQ(uid.size(), 42) << uid.toStdString();

    ASSERT_EQ(engine.write(kSynchAppReplace,
                           u"UID:%1\r\nN:Doe;Janet;;;\r\nX-CHILDREN:\r\n"_qs.arg(uid), &reply),
              0);
    EXPECT_TRUE(reply.contains("N:Doe;Janet")) << reply.constData();
    EXPECT_TRUE(reply.contains("BDAY:19800615")) << reply.constData();
    EXPECT_FALSE(reply.contains("X-CHILDREN")) << reply.constData();

    const auto read = engine.read(0);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(uidOf(*read.front()), uid);

    // A UID with a character that is no hexadecimal digit names no contact, even where the
    // digits around it spell this one.
    for (const QString& damaged : {uid.left(20) + u"zz"_qs + uid.mid(20), uid + u"-"_qs}) {
        EXPECT_EQ(engine.write(kSynchAppReplace, u"UID:%1\r\nTITLE:Buyer\r\n"_qs.arg(damaged)),
                  kSynchAppNotServed);
        EXPECT_EQ(engine.write(kSynchAppDelete, u"UID:%1\r\n"_qs.arg(damaged)), kSynchAppNotServed);
    }
    ASSERT_EQ(engine.read(0).size(), 1u);
    EXPECT_TRUE(valueOf(*engine.read(0).front(), u"TITLE"_qs).isNull());

    ASSERT_EQ(engine.write(kSynchAppDelete, u"UID:%1\r\n"_qs.arg(uid), &reply), 0);
    EXPECT_TRUE(reply.contains("N:Doe;Janet;")) << reply.constData();
    EXPECT_TRUE(engine.read(0).empty());
    // A contact that is gone cannot be deleted again: logged with no name.
    EXPECT_EQ(engine.write(kSynchAppDelete, u"UID:%1\r\n"_qs.arg(uid), &reply), kSynchAppNotServed);
    EXPECT_TRUE(reply.isEmpty());
    ASSERT_FALSE(engine.sink().log.empty());
    EXPECT_EQ(engine.sink().log.back().text, formatted(11008, {u" "_qs, wadrbString(1996)}));
}

namespace {

/// The one entry file of the address book's folders.
QString onlyEntryFile()
{
    QStringList files;
    for (const QString& folder : {addressBook(), sharedContacts()}) {
        const QString contacts = wabstore::contactsFolder(folder, false);
        for (const QString& name : QDir(contacts).entryList({u"*.wabentry"_qs}, QDir::Files))
            files << contacts + u'/' + name;
    }
    return files.size() == 1 ? files.front() : QString();
}

/// Whether the calls from `from` on flush the whole file system of `file`, as the flush before
/// the synchronizer's next commit does for what the engines left for it.
bool fileSystemFlushed(const support::DiskFlushes& flushes, const support::DiskFlushes::File& file,
                       std::size_t from)
{
    const std::vector<support::DiskFlushes::Call> calls = flushes.calls();
    return std::any_of(calls.begin() + std::ptrdiff_t(from), calls.end(), [&](const auto& call) {
        return call.device == file.device && call.kind == support::DiskFlushes::Kind::FileSystem;
    });
}

} // namespace

/// The synchronizer counts what the engine wrote at its next commit, which first flushes what
/// the process left for it: the new entry's name and the removal of a deleted one must be among
/// that, or after a power cut the next run would delete the entry on the phone as deleted on the
/// PC, or send it back as one that the PC added.
TEST(WabEngine, ANewOrDeletedEntryIsOnTheDiskOnceTheNextCommitFlushes)
{
    WabEngine engine;
    ASSERT_EQ(engine.init(), 0);
    ASSERT_TRUE(platform::flushUnflushedFiles());
    support::DiskFlushes flushes;
    QByteArray reply;
    ASSERT_EQ(engine.write(kSynchAppAdd, u"N:Doe;Jane;;;\r\n"_qs, &reply), 0);
    const QString path = onlyEntryFile();
    ASSERT_FALSE(path.isEmpty());
    const auto file = support::DiskFlushes::fileAt(path);
    ASSERT_TRUE(file);
    const std::size_t added = flushes.calls().size();
    ASSERT_TRUE(platform::flushUnflushedFiles());
    EXPECT_TRUE(fileSystemFlushed(flushes, *file, added)) << "the new entry's name";

    ASSERT_EQ(engine.write(kSynchAppDelete, u"UID:%1\r\n"_qs.arg(uidInReply(reply))), 0);
    EXPECT_TRUE(onlyEntryFile().isEmpty());
    const auto removed = flushes.firstCall(support::DiskFlushes::Kind::Removal, *file);
    ASSERT_TRUE(removed);
    ASSERT_TRUE(platform::flushUnflushedFiles());
    EXPECT_TRUE(fileSystemFlushed(flushes, *file, *removed + 1)) << "the removal of its file";
}

TEST(WabEngine, AnEmptyEmailOfThreeRemovesTheDefaultAndPromotesTheFirst)
{
    mapistore::PropertyBag contact;
    contact.setText(mapi::PR_SURNAME, u"Doe"_qs);
    contact.setText(mapi::PR_EMAIL_ADDRESS, u"b@example.org"_qs);
    contact.setLong(mapi::PR_CONTACT_DEFAULT_ADDRESS_INDEX, 1);
    contact.set(mapi::PROP_ID(mapi::PR_CONTACT_EMAIL_ADDRESSES),
                {mapi::PT_MV_UNICODE,
                 QStringList{u"a@example.org"_qs, u"b@example.org"_qs, u"c@example.org"_qs}});
    storeContact(contact);
    WabEngine engine;
    ASSERT_EQ(engine.init(), 0);
    const auto before = engine.read(0);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(valueOf(*before.front(), u"EMAIL"_qs), u"b@example.org"_qs);
    QByteArray reply;
    ASSERT_EQ(engine.write(kSynchAppReplace, u"UID:%1\r\nEMAIL:\r\n"_qs.arg(uidOf(*before.front())),
                           &reply),
              0);
    // The promoted address is not told as the contact's e-mail; the one after it is a further one.
    EXPECT_FALSE(reply.contains("EMAIL:")) << reply.constData();
    EXPECT_TRUE(reply.contains("EMAIL;2:c@example.org")) << reply.constData();
    const support::Finished dump =
        support::run(u"vwab"_qs, {u"dump"_qs, u"--file"_qs, addressBook()});
    ASSERT_EQ(dump.exitCode, 0);
    const QJsonObject stored = QJsonDocument::fromJson(dump.output).array().at(0).toObject();
    EXPECT_EQ(stored[u"3003001F"_qs].toString(), u"a@example.org"_qs);
    EXPECT_EQ(stored[u"3A56101F"_qs].toArray(),
              (QJsonArray{u"a@example.org"_qs, u"c@example.org"_qs}));
    EXPECT_EQ(stored[u"3A550003"_qs].toInt(), 0);
}

TEST(WabEngine, AReferenceTimeSplitsTheChangedContactsFromTheOthers)
{
    ASSERT_EQ(support::run(u"vwab"_qs, {u"seed"_qs, u"3"_qs, u"--lists"_qs, u"1"_qs, u"--file"_qs,
                                        addressBook()})
                  .exitCode,
              0);
    QThread::msleep(1100);
    const QDateTime cut = QDateTime::currentDateTime();
    QThread::msleep(1100);
    WabEngine engine;
    ASSERT_EQ(engine.init(), 0);
    const auto all = engine.read(0);
    ASSERT_EQ(all.size(), 3u);
    QByteArray reply;
    ASSERT_EQ(
        engine.write(kSynchAppReplace, u"UID:%1\r\nTITLE:Buyer\r\n"_qs.arg(uidOf(*all[0])), &reply),
        0);
    // The reference is taken back by the shadow lag (120 minutes) and 13 hours.
    const QString reference = cut.addSecs(13 * 3600 + 120 * 60).toString(u"yyyyMMdd'T'HHmmss"_qs);
    const auto changed = engine.read(0, reference);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(uidOf(*changed.front()), uidOf(*all[0]));
    const auto others = engine.read(7, reference);
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(others[0]->GetData()->GetCount(), 0);
    EXPECT_NE(uidOf(*others[0]), uidOf(*all[0]));
    EXPECT_NE(uidOf(*others[1]), uidOf(*all[0]));
    // Mode 7 without a reference lists nothing; other modes are not served.
    EXPECT_TRUE(engine.read(7).empty());
    std::int32_t result = 0;
    engine.read(2, {}, &result);
    EXPECT_EQ(result, kSynchAppNotServed);
}

TEST(WabEngine, AListingThatFailsMidwayFailsTheReadAndIsLogged)
{
    ASSERT_EQ(support::run(u"vwab"_qs, {u"seed"_qs, u"3"_qs, u"--file"_qs, addressBook()}).exitCode,
              0);
    support::writeFile(sharedContacts() + u"/ffff.wabentry"_qs, "{\"format\": \"Address");
    WabEngine engine;
    ASSERT_EQ(engine.init(), 0);
    std::int32_t result = 0;
    const auto read = engine.read(0, {}, &result);
    EXPECT_LT(result, 0);
    EXPECT_TRUE(read.empty());
    ASSERT_FALSE(engine.sink().log.empty());
    // The address book tells which entry failed and why; the log keeps the entry's place.
    EXPECT_EQ(engine.sink().log.back().text,
              formatted(11034, {QFileInfo(addressBook()).fileName(),
                                u"the entry file \"ffff.wabentry\" is damaged or cut short"_qs}));
    EXPECT_EQ(engine.sink().log.back().text2.split(u'\n').last(),
              sharedContacts() + u"/ffff.wabentry"_qs);
}

TEST(WabEngine, AContactsFolderThatWentFromItsAddressBookFailsTheReadAndIsLogged)
{
    ASSERT_EQ(support::run(u"vwab"_qs, {u"seed"_qs, u"3"_qs, u"--file"_qs, addressBook()}).exitCode,
              0);
    const QString aside = sharedContacts() + u".aside"_qs;
    ASSERT_TRUE(QDir().rename(sharedContacts(), aside));
    {
        WabEngine engine;
        ASSERT_EQ(engine.init(), 0);
        std::int32_t result = 0;
        const auto read = engine.read(0, {}, &result);
        EXPECT_LT(result, 0);
        EXPECT_TRUE(read.empty());
        ASSERT_FALSE(engine.sink().log.empty());
        EXPECT_EQ(engine.sink().log.back().text,
                  formatted(11034, {QFileInfo(addressBook()).fileName(),
                                    u"the contacts folder \"Shared Contacts\" is not there"_qs}));
        EXPECT_EQ(engine.sink().log.back().text2.split(u'\n').last(), sharedContacts());
        EXPECT_FALSE(QFileInfo::exists(sharedContacts())) << "the folder was made anew";
    }
    ASSERT_TRUE(QDir().rename(aside, sharedContacts()));
    WabEngine engine;
    ASSERT_EQ(engine.init(), 0);
    EXPECT_EQ(engine.read(0).size(), 3u);
}

TEST(WabEngine, ADamagedAddressBookFailsTheRunAndNeverReadsAsEmpty)
{
    support::EngineUnderTest engine = wadrbEngine();
    engine.prepareStore = [] {
        QDir(addressBook()).removeRecursively();
        support::run(u"vwab"_qs, {u"seed"_qs, u"2"_qs, u"--file"_qs, addressBook()});
        return engineSettings();
    };
    engine.breakStore = [] {
        for (const QString& name : QDir(sharedContacts()).entryList(QDir::Files))
            support::writeFile(sharedContacts() + u'/' + name, "not an entry");
    };
    support::checkUnreadableStore(engine);
}

TEST(WabEngine, RegistrationCountsOneMoreUserOfTheAddressBookLibraryAndUnregistrationOneLess)
{
    const platform::Registry machine = platform::Registry::machine();
    const QString path =
        machine.string(u"Software\\Microsoft\\WAB\\DLLPath"_qs).value_or(QString());
    ASSERT_FALSE(path.isEmpty());
    const QString counts = u"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs"_qs;
    auto library = platform::Library::load(u"Vossa_Wadrb"_qs);
    ASSERT_TRUE(library);
    auto* registerServer = library->function<std::int32_t()>("DllRegisterServer");
    auto* unregisterServer = library->function<std::int32_t()>("DllUnregisterServer");
    ASSERT_TRUE(registerServer && unregisterServer);
    EXPECT_EQ(registerServer(), 0);
    EXPECT_EQ(registerServer(), 0);
    EXPECT_EQ(machine.number(counts, path), 2u);
    EXPECT_EQ(unregisterServer(), 0);
    EXPECT_EQ(machine.number(counts, path), 1u);
    EXPECT_EQ(unregisterServer(), 0);
    EXPECT_FALSE(machine.number(counts, path));
    EXPECT_EQ(unregisterServer(), 0);
    EXPECT_FALSE(machine.number(counts, path));
}

TEST(WabEngine, TimesItsReadsAndWritesPerDataType)
{
    platform::Registry::user().setNumber(u"SOFTWARE\\Kavrel\\Quenlo\\Settings"_qs,
                                         u"LoggingLevel"_qs, 0x2000);
    WabEngine engine;
    ASSERT_EQ(engine.init(), 0);
    engine.read(0);
    ASSERT_EQ(engine.write(kSynchAppAdd, u"N:Doe;Jane;;;\r\n"_qs), 0);
    engine.engine().Term(nullptr);
    const auto report =
        std::find_if(engine.sink().log.begin(), engine.sink().log.end(),
                     [](const support::LogRecord& record) { return record.type == kLogTmg; });
    ASSERT_NE(report, engine.sink().log.end());
    EXPECT_EQ(report->title, u"Wadrb Timings"_qs);
    for (const QString& method : {u"Init()"_qs, u"ReadSource(CON)"_qs, u"WriteSource(CON)"_qs})
        EXPECT_TRUE(report->text.contains(method)) << report->text.toStdString();
    EXPECT_FALSE(report->text.contains(u"ReadSource()"_qs)) << report->text.toStdString();
}

TEST(WabEngine, RegistersItselfWithoutAMailClientValue)
{
    support::EngineUnderTest engine = wadrbEngine();
    engine.writesMapiValue = false;
    support::checkRegistration(engine);
}

TEST(WabEngine, ContactsItWritesAreShownUnderTheirNamesAsThoseOfOtherProgramsAre)
{
    WabEngine engine;
    ASSERT_EQ(engine.init(), 0);
    QByteArray reply;
    ASSERT_EQ(engine.write(kSynchAppAdd, u"N:Doe;Jane;Ann;;\r\nTEL;CELL:+4930123\r\n"_qs, &reply),
              0);
    const QString uid = uidInReply(reply);
    ASSERT_EQ(engine.write(kSynchAppAdd, u"ORG:Acme\r\nTEL;WORK:+4930999\r\n"_qs), 0);
    EXPECT_EQ(storedDisplayNames(), (QStringList{u"Acme"_qs, u"Jane Ann Doe"_qs}));

    // A changed name is shown as it now reads, where the address book's own name of the
    // contact was dropped with the old one.
    ASSERT_EQ(engine.write(kSynchAppReplace, u"UID:%1\r\nN:Doe;Janet;;;\r\n"_qs.arg(uid)), 0);
    EXPECT_EQ(storedDisplayNames(), (QStringList{u"Acme"_qs, u"Janet Doe"_qs}));
}

TEST(WabEngine, AContactWithNothingToReadIsNamedAsUnreadableAndNotSentEmpty)
{
    constexpr std::uint32_t kDisplayName = 0x3001;
    constexpr std::uint32_t kFirstContactField = 0x3A00;
    WabEngine engine;
    ASSERT_EQ(engine.init(), 0);
    QByteArray reply;
    ASSERT_EQ(engine.write(kSynchAppAdd, u"N:Doe;Jane;;;\r\nTEL;CELL:+4930123\r\n"_qs, &reply), 0);
    const QString uid = uidInReply(reply);
    // Another program left the contact with nothing but its own bookkeeping: ids and times.
    const QStringList files = QDir(sharedContacts()).entryList({u"*.wabentry"_qs}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString path = sharedContacts() + u'/' + files.first();
    QJsonObject file = QJsonDocument::fromJson(support::readFile(path)).object();
    QJsonObject properties = file[u"properties"_qs].toObject();
    for (const QString& key : properties.keys()) {
        const std::uint32_t id = key.left(4).toUInt(nullptr, 16);
        if (id == kDisplayName || id >= kFirstContactField)
            properties.remove(key);
    }
    file[u"properties"_qs] = properties;
    support::writeFile(path, QJsonDocument(file).toJson());

    const auto read = engine.read(0);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(uidOf(*read.front()), uid);
    EXPECT_FALSE(valueOf(*read.front(), u"X-VOSSA-UNREADABLE"_qs).isNull());
    EXPECT_EQ(read.front()->GetData()->GetCount(), 1);
}
