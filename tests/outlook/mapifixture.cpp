/*
 * Prepares a fresh MAPI profile with the vmapi tool for each test and logs a CMapiHelper on to it.
 * Folders are reached in steps: the store's identifier leads to the Inbox, the Inbox or the store
 * names the other default folders, and openFolder makes one of them current. addMessage and
 * listFolder then work on that current folder, so openFolder has to come first. dump and
 * damageValue go round the helper, through a separate process and through the message files on
 * disk, which lets a test check or spoil what was really stored.
 */
#include "mapifixture.h"

#include "mapi/helper/guarded.h"
#include "mapi/helper/proptags.h"

#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/property.h"

#include "support/files.h"
#include "support/process.h"

#include "platform/folders.h"

#include <QJsonDocument>

namespace outlooktest {

using namespace mapi;

QString hexOf(const syncmodel::CByteStream& bytes)
{
    return bytes.GetHexString();
}

// QMap iterates in key order and holds each key once, so the properties are added sorted by name,
// and an entry with two properties of the same name can't be made here.
std::unique_ptr<syncmodel::CEntry> entryWith(std::int32_t type,
                                             const QMap<QString, QString>& properties)
{
    auto entry = std::make_unique<syncmodel::CEntry>(0, type);
    for (auto property = properties.begin(); property != properties.end(); ++property)
        entry->GetData()->AddProperty(
            std::make_unique<syncmodel::CvProperty>(property.key(), QString(), property.value()));
    return entry;
}

// The profile has to exist before Logon can find it, and the name given there must stay equal to
// kProfile. A failed ASSERT ends SetUp and makes GoogleTest skip the test's body, but TearDown
// still runs, possibly with m_helper still null.
void MapiFixture::SetUp()
{
    ASSERT_TRUE(vmapi({u"create"_qs, kProfile, u"--default"_qs}));
    m_helper = std::make_unique<CMapiHelper>();
    ASSERT_EQ(m_helper->Initialise(), S_OK);
    ASSERT_EQ(m_helper->Logon(u"Work", nullptr, true, false), S_OK);
}

void MapiFixture::TearDown()
{
    m_helper.reset();
}

bool MapiFixture::vmapi(const QStringList& arguments)
{
    const support::Finished finished = support::run(u"vmapi"_qs, arguments);
    // The failure is recorded without ending the test; the caller decides from the result whether
    // to go on, as SetUp does with ASSERT_TRUE.
    if (finished.exitCode != 0)
        ADD_FAILURE() << "vmapi " << arguments.join(u' ').toStdString() << ": "
                      << finished.errors.toStdString();
    return finished.exitCode == 0;
}

QJsonObject MapiFixture::dump(const QString& folder)
{
    const support::Finished finished = support::run(u"vmapi"_qs, {u"dump"_qs, kProfile, folder});
    // No failure is recorded here, and output that isn't JSON gives an empty object too. A test
    // that expects nothing in a folder should therefore also check something that a failed dump
    // can't satisfy.
    if (finished.exitCode != 0)
        return {};
    return QJsonDocument::fromJson(finished.output).object();
}

QString MapiFixture::profileFolder()
{
    return platform::knownFolder(platform::Folder::LocalAppData) + u"/MAPI Profiles/"_qs + kProfile;
}

QString MapiFixture::messageFile(const QString& folder, const syncmodel::CByteStream& entryID)
{
    // The last 16 hexadecimal digits, which are the last eight bytes of the entry identifier, name
    // the file.
    return profileFolder() + u'/' + folder + u'/' + hexOf(entryID).right(16) + u".msg"_qs;
}

// The property must already be stored, so a mistyped tag fails instead of adding a new key. As
// toObject returns a copy, the changed properties have to be put back into the message before it
// is written.
void MapiFixture::damageValue(const QString& folder, const syncmodel::CByteStream& entryID,
                              const QString& tag)
{
    const QString file = messageFile(folder, entryID);
    QJsonObject message = QJsonDocument::fromJson(support::readFile(file)).object();
    QJsonObject properties = message[u"properties"_qs].toObject();
    ASSERT_TRUE(properties.contains(tag)) << tag.toStdString();
    // A bare number fits no property that is stored as text, such as a string, a time or binary
    // data. For an integer property 7 would be a valid value and damage nothing.
    properties[tag] = 7;
    message[u"properties"_qs] = properties;
    support::writeFile(file, QJsonDocument(message).toJson());
}

syncmodel::CByteStream MapiFixture::storeId()
{
    std::unique_ptr<CByteStreamPtrArray> stores;
    EXPECT_EQ(m_helper->GetMessageStoreEntryIDs(stores), S_OK);
    // Tests count on a profile with exactly one store. With none or several the result is an empty
    // stream, and no failure is recorded for that here.
    return stores && stores->GetSize() == 1 ? *stores->GetAt(0) : syncmodel::CByteStream();
}

// Only the Inbox can be asked for directly, as the receive folder of the "IPM" class. The other
// identifiers are properties of the Inbox or of the store, so the Inbox is looked up first
// whatever the kind.
syncmodel::CByteStream MapiFixture::folderId(std::uint16_t kind)
{
    const syncmodel::CByteStream store = storeId();
    Held<IMsgStore> opened;
    EXPECT_EQ(m_helper->GetSession()->OpenMsgStore(
                  0, ULONG(store.GetLength()), reinterpret_cast<const ENTRYID*>(store.GetData()),
                  nullptr, MAPI_BEST_ACCESS, opened.out()),
              S_OK);
    ULONG size = 0;
    ENTRYID* inboxId = nullptr;
    EXPECT_EQ(opened->GetReceiveFolder(u"IPM", MAPI_UNICODE, &size, &inboxId, nullptr), S_OK);
    syncmodel::CByteStream inbox(inboxId, int(size));
    m_helper->FreeBuffer(inboxId);
    if (kind == FolderKind::Inbox)
        return inbox;

    struct Source
    {
        std::uint16_t kind;
        ULONG tag;
        // True when the property is read from the Inbox, false when it is read from the store
        // itself.
        bool ofInbox;
    };
    constexpr Source kSources[] = {
        {FolderKind::Contacts, PR_IPM_CONTACT_ENTRYID, true},
        {FolderKind::Calendar, PR_IPM_APPOINTMENT_ENTRYID, true},
        {FolderKind::Todos, PR_IPM_TASK_ENTRYID, true},
        {FolderKind::Notes, PR_IPM_NOTE_ENTRYID, true},
        {FolderKind::Drafts, PR_IPM_DRAFTS_ENTRYID, true},
        {FolderKind::Outbox, PR_IPM_OUTBOX_ENTRYID, false},
        {FolderKind::SentItems, PR_IPM_SENTMAIL_ENTRYID, false},
    };
    for (const Source& source : kSources) {
        // Kinds are compared by their bits, so a value that combines several gets the first match
        // in the table's order.
        if (!(source.kind & kind))
            continue;
        // Declared outside the branch because holder becomes a plain pointer into this object,
        // which has to stay held until GetProps has run.
        Held<platform::IComponent> object;
        IMAPIProp* holder = opened.get();
        ULONG type = 0;
        if (source.ofInbox) {
            EXPECT_EQ(opened->OpenEntry(ULONG(inbox.GetLength()),
                                        reinterpret_cast<const ENTRYID*>(inbox.GetData()), nullptr,
                                        0, &type, object.out()),
                      S_OK);
            holder = static_cast<IMAPIProp*>(object->queryInterface(IMAPIProp::kInterfaceId));
        }
        ULONG tags[] = {1, source.tag};
        ULONG count = 0;
        SPropValue* values = nullptr;
        holder->GetProps(reinterpret_cast<SPropTagArray*>(tags), 0, &count, &values);
        syncmodel::CByteStream id;
        m_helper->GetBinaryValue(values, id);
        m_helper->FreeBuffer(values);
        return id;
    }
    ADD_FAILURE() << "no default folder of kind " << kind;
    return {};
}

// A failed ASSERT leaves only this function; the calling test goes on, with the folder not opened.
void MapiFixture::openFolder(std::uint16_t kind)
{
    ASSERT_EQ(m_helper->OpenFolder(storeId(), folderId(kind), kind), S_OK);
}

syncmodel::CByteStream MapiFixture::addMessage(const QString& messageClass, const QString& subject)
{
    platform::ComponentPtr<IMessage> message;
    EXPECT_EQ(m_helper->CreateMessage(message, messageClass), S_OK);
    SPropValue value{};
    // The subject's tag has a Unicode and an 8-bit form, and the helper's own mode decides which
    // one is written.
    m_helper->SetStringValue(&value, StringPropTag(m_helper->IsUnicode(), PR_SUBJECT), subject);
    EXPECT_EQ(m_helper->SetEntryProperties(message.get(), &value, 1, nullptr), S_OK);
    EXPECT_EQ(m_helper->SaveChanges(message.get(), true), S_OK);
    // Read after SaveChanges, because a new MAPI message may have no entry identifier until it is
    // saved.
    return entryIdOf(message.get());
}

syncmodel::CByteStream MapiFixture::entryIdOf(mapi::IMessage* message) const
{
    ULONG tags[] = {1, PR_ENTRYID};
    ULONG count = 0;
    SPropValue* values = nullptr;
    m_helper->GetEntryProperties(message, reinterpret_cast<SPropTagArray*>(tags), count, values);
    syncmodel::CByteStream id;
    m_helper->GetBinaryValue(values, id);
    m_helper->FreeBuffer(values);
    return id;
}

// A caller that passes result gets the code to judge for itself, so a listing that is meant to
// fail can be tested; without it anything but S_OK fails the test. Changed entries come before
// unchanged ones, and a list that wasn't filled in is skipped.
std::vector<syncmodel::CByteStream> MapiFixture::listFolder(HRESULT* result)
{
    std::unique_ptr<CByteStreamPtrArray> changed;
    std::unique_ptr<CByteStreamPtrArray> unchanged;
    const HRESULT listed = m_helper->GetAllEntryIDsFromFolder(changed, unchanged, nullptr, nullptr,
                                                              nullptr, nullptr, nullptr);
    if (result)
        *result = listed;
    else
        EXPECT_EQ(listed, S_OK);
    std::vector<syncmodel::CByteStream> all;
    for (const auto* list : {changed.get(), unchanged.get()}) {
        for (int index = 0; list && index < list->GetSize(); ++index)
            all.push_back(*list->GetAt(index));
    }
    return all;
}

} // namespace outlooktest
