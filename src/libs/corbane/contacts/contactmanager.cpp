/*
 * Keeps one phone's contacts and groups in memory, replaces them together when a read finishes,
 * and finds contacts by number. `Read` starts a load whose signals reach the LoadContactsRequest
 * slots, which create empty objects for it to fill and then move the filled ones into the incoming
 * stores. `finishRead` swaps those with the loaded ones; `abandonRead` drops them if the load
 * ended early. Both then start any read asked for meanwhile. Number searches use the loaded
 * contacts, or ask the phone when there are none, and their answers are cached until a timer or a
 * finished read clears them.
 */
#include "corbane/contacts/contactmanager.h"

#include "corbane/async/asyncmanager.h"
#include "corbane/contacts/contactwatch.h"
#include "corbane/contacts/loadcontacts.h"
#include "corbane/contacts/numbersearch.h"
#include "corbane/services/corbane.h"
#include "platform/settings.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

constexpr int kSearchMemoryMs = 5000;
/// The id of the contacts view, under which it stores its settings.
constexpr char kContactsViewGroup[] = "{DA479C8F-72DA-407a-BF46-1FD318D8D29F}";

/// The one name order of the process. Until the user has picked one in the contacts view, names
/// show first name first. Contacts are named on worker threads too, so it is read atomically.
std::atomic<bool> g_firstNameFirst = true;

/// Null when the object is not in the list. It is nearly always one of the last.
template<typename Object>
std::unique_ptr<Object> take(std::vector<std::unique_ptr<Object>>& objects, const Object* wanted)
{
    const auto found = std::find_if(objects.rbegin(), objects.rend(), [wanted](const auto& object) {
        return object.get() == wanted;
    });
    if (found == objects.rend())
        return nullptr;

    std::unique_ptr<Object> taken = std::move(*found);
    // The base of a reverse iterator points one element further on, hence the step first. With
    // three objects and the last one found, `std::next(found).base()` is `begin() + 2`, the slot
    // just emptied by the move.
    objects.erase(std::next(found).base());
    return taken;
}

bool nameLessThan(const std::unique_ptr<CContactGroup>& left,
                  const std::unique_ptr<CContactGroup>& right)
{
    return left->GetGroupName().toLower() < right->GetGroupName().toLower();
}

} // namespace

CContactManager::CContactManager(QObject* parent)
    : QObject(parent)
    , m_search(std::make_unique<corbane::NumberSearch>())
    , m_operations(std::make_unique<CAsyncManager>())
    , m_watch(std::make_unique<corbane::ContactWatch>())
{
    NameOrderChanged();
    // ReadCachedLists is left out, so a read caused by a change on the phone does not permit a
    // cached list.
    connect(m_watch.get(), &corbane::ContactWatch::contactsChanged, this,
            [this] { Read(ReadContacts | ReadGroups | ReadInBackground); });
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(kSearchMemoryMs);
    connect(&m_searchTimer, &QTimer::timeout, this, &CContactManager::CloseCASearchHandle);
}

CContactManager::~CContactManager()
{
    // Makes `Read` refuse from here on, so nothing can start a new load during the teardown.
    m_ending = true;
    m_searchTimer.stop();
    // A load that waits for this thread goes on once its request is dropped, so the deletion of
    // the operations need not wait for it in vain.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    m_operations.reset();
    m_watch.reset();
}

void CContactManager::EndOperations()
{
    m_ending = true;
    m_watch.reset();
    // The unique connection keeps a second call from making `OperationsEnded` fire twice for one
    // end.
    connect(m_operations.get(), &CAsyncManager::operationsEnded, this,
            &CContactManager::OperationsEnded, Qt::UniqueConnection);
    m_operations->endOperations();
}

void CContactManager::Initialize()
{
    if (IsInitialized())
        return;
    m_contactsLoaded = false;
    m_contentApi = phone::ApiScope(phone::Api::Content);
}

bool CContactManager::Read(int flags)
{
    // Flags that name neither contacts nor groups ask for nothing: ReadCachedLists |
    // ReadInBackground is 12, and 12 & 3 is 0.
    if (!IsInitialized() || m_ending || !(flags & (ReadContacts | ReadGroups))
        || m_imei.isEmpty()) {
        return false;
    }
    if (m_reading) {
        // Requests made during a read merge into one. ReadContacts and then ReadGroups give 1 | 2
        // = 3, and `startRequestedRead` adds 8 for the background.
        m_readAgain |= flags;
        return true;
    }

    m_reading = true;
    m_incoming.restartAt(m_contacts.nextId());
    m_incomingGroups.clear();
    startLoading(flags);
    return true;
}

void CContactManager::startLoading(int flags)
{
    using Load = CAO_LoadContacts;
    using Self = CContactManager;

    const bool inBackground = flags & ReadInBackground;
    // The create signals hand over a pointer that the slot writes its answer to, so the worker
    // must block until the slot has run. On the same thread a blocking queued connection would
    // deadlock, so a foreground load calls the slots directly.
    const auto request = inBackground ? Qt::BlockingQueuedConnection : Qt::DirectConnection;
    // Insertions need no answer, so the worker does not wait for them. Being queued to the same
    // receiver, they still run before the `Finished` request that is emitted after them.
    const auto delivery = inBackground ? Qt::QueuedConnection : Qt::DirectConnection;

    auto load = std::make_unique<Load>(m_operations.get());
    load->SetParameters(m_imei, flags);
    m_loadId = load->getOperationID();
    connect(load.get(), &Load::CreateNewContactInstance, this,
            &Self::LoadContactsRequest_CreateNewContactInstance, request);
    connect(load.get(), &Load::InsertContact, this, &Self::LoadContactsRequest_InsertContact,
            delivery);
    connect(load.get(), &Load::CreateNewContactGroupInstance, this,
            &Self::LoadContactsRequest_CreateNewContactGroupInstance, request);
    connect(load.get(), &Load::InsertContactGroup, this,
            &Self::LoadContactsRequest_InsertContactGroup, delivery);
    connect(load.get(), &Load::Finished, this, &Self::LoadContactsRequest_Finished, request);

    const int loadId = m_loadId;
    if (inBackground) {
        // Queued behind the load's last deliveries.
        connect(load.get(), &QThread::finished, this, [this, loadId] { abandonRead(loadId); });
        // Ownership passes to the operations manager here; a foreground load stays with the local
        // pointer and is deleted on return.
        m_operations->addOperation(load.release());
        m_operations->scheduleThreads();
    } else {
        load->run();
        abandonRead(loadId);
    }
}

void CContactManager::LoadContactsRequest_CreateNewContactInstance(CContact** app_contact)
{
    // The manager keeps ownership in the loose list and lends the load a plain pointer, so an
    // object that is never handed back still has an owner.
    if (app_contact)
        *app_contact = m_looseContacts.emplace_back(std::make_unique<CContact>()).get();
}

void CContactManager::LoadContactsRequest_InsertContact(CContact* ap_contact)
{
    if (std::unique_ptr<CContact> contact = take(m_looseContacts, ap_contact))
        arrivingContacts().insert(std::move(contact));
}

void CContactManager::LoadContactsRequest_CreateNewContactGroupInstance(CContactGroup** app_group)
{
    if (app_group)
        *app_group = m_looseGroups.emplace_back(std::make_unique<CContactGroup>()).get();
}

void CContactManager::LoadContactsRequest_InsertContactGroup(CContactGroup* ap_group)
{
    std::unique_ptr<CContactGroup> group = take(m_looseGroups, ap_group);
    auto& groups = m_reading ? m_incomingGroups : m_groups;
    // Dereferences the group, so it may only be called once the null check below has passed. A
    // group equal to one already present is deleted on return.
    const auto isEqual = [&](const auto& loaded) { return *loaded == *group; };
    if (!group || std::any_of(groups.begin(), groups.end(), isEqual))
        return;

    // Looks in the store being filled, so the pointers belong to the same generation as the group.
    // A contact inserted after its group is not attached here, so contacts have to arrive first.
    for (const QString& uid : group->GetUids())
        group->AddContactInfo(uid, arrivingContacts().withUid(uid));
    // The upper bound keeps the list sorted regardless of case and puts a group behind those of
    // equal name: "Friends" goes between "family" and "Work".
    const auto place = std::upper_bound(groups.begin(), groups.end(), group, nameLessThan);
    groups.insert(place, std::move(group));
}

corbane::ContactStore& CContactManager::arrivingContacts()
{
    return m_reading ? m_incoming : m_contacts;
}

void CContactManager::LoadContactsRequest_Finished()
{
    if (m_reading)
        finishRead();
}

void CContactManager::finishRead()
{
    // From here on every lookup finds a new contact. Whoever holds an old one lets go of it and
    // then finds the new ones; the old ones are deleted only afterwards.
    std::swap(m_contacts, m_incoming);
    std::swap(m_groups, m_incomingGroups);
    // The cache holds plain pointers to the old contacts, so it must be emptied before they are
    // deleted.
    m_numberCache.clear();
    m_contactsLoaded = true;
    m_reading = false;
    m_loadId = 0;
    emit ContactsEvent(ReadStarted, nullptr);
    emit ContactsEvent(ReadFinished, nullptr);

    m_incomingGroups.clear();
    m_incoming.restartAt(m_contacts.nextId());
    watchPhone();
    startRequestedRead();
}

void CContactManager::watchPhone()
{
    // The watch is gone once `EndOperations` has been called, and a watch already running is not
    // started again by later reads.
    if (m_watch && !m_watch->isWatching())
        m_watch->start(m_imei);
}

void CContactManager::abandonRead(int loadId)
{
    // Also called after a load that finished normally. By then either no read is running, or a
    // follow-up read has started under another id, which this call must not abort.
    if (!m_reading || loadId != m_loadId)
        return;
    m_reading = false;
    m_loadId = 0;
    m_incomingGroups.clear();
    m_incoming.restartAt(m_contacts.nextId());
    startRequestedRead();
}

void CContactManager::startRequestedRead()
{
    // The flags are zeroed before the call, so one request leads to one read even if `Read`
    // refuses it.
    if (const int flags = std::exchange(m_readAgain, 0))
        Read(flags | ReadInBackground);
}

CContactGroup* CContactManager::GetContactGroupAt(int index) const
{
    return index >= 0 && index < GetContactGroupCount() ? m_groups[index].get() : nullptr;
}

QList<CContact*> CContactManager::FindMatchingContacts(const QString& text) const
{
    return m_contacts.completing(text);
}

QList<CContact*> CContactManager::FindMatchingContactsByNumber(const QString& number)
{
    if (const auto known = m_numberCache.constFind(number); known != m_numberCache.constEnd())
        return *known;
    if (number.isEmpty() || m_imei.isEmpty())
        return {};

    const std::optional<QList<CContact*>> found =
        m_contacts.count() > 0 ? m_contacts.withAddress(number) : m_search->find(m_imei, number);
    // An empty list is an answer too and is remembered; a search that returned no value is not, so
    // the next call tries again.
    if (found)
        m_numberCache.insert(number, *found);
    // Restarts the five seconds. Cached answers return earlier and do not extend them: after new
    // questions at 0 s and 3 s the cache is emptied at 8 s, even if an old question is repeated at
    // 6 s.
    m_searchTimer.start();
    return found.value_or(QList<CContact*>());
}

CContact* CContactManager::FindContact(const QString& number)
{
    const QList<CContact*> found = FindMatchingContactsByNumber(number);
    // Every message asks when the contacts are read again: a name is only made where it is needed.
    if (found.size() <= 1)
        return found.value(0);
    // Several contacts sharing the number are acceptable if their displayed names are equal; the
    // first then stands for all of them.
    const QString name = found.first()->GetName();
    const bool unambiguous =
        std::all_of(found.begin() + 1, found.end(),
                    [&](const CContact* contact) { return contact->GetName() == name; });
    return unambiguous ? found.first() : nullptr;
}

void CContactManager::CloseCASearchHandle()
{
    m_search->closeConnection();
    m_numberCache.clear();
}

void CContactManager::NameOrderChanged()
{
    platform::Settings settings;
    settings.beginGroup(kContactsViewGroup);
    // Without this check a missing setting would read as false and switch the order to last name
    // first.
    if (settings.contains(corbane::kNameOrderKey))
        SetNameOrder(settings.value(corbane::kNameOrderKey).toBool());
}

void CContactManager::SetNameOrder(bool firstNameFirst)
{
    // Relaxed ordering is enough because the flag stands alone: no other data is published through
    // it.
    g_firstNameFirst.store(firstNameFirst, std::memory_order_relaxed);
}

bool CContactManager::GetNameOrder()
{
    return g_firstNameFirst.load(std::memory_order_relaxed);
}
