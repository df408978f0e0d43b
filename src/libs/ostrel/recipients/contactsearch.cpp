// The search of the recipient field: the connected phones' contacts by name or by number, and
// its cache.

#include "ostrel/recipients/searchenginecontrol.h"

#include "ostrel/recipients/secache.h"

#include "phone/api/content.h"
#include "phone/api/conversions.h"
#include "phone/apiscope.h"
#include "phone/contentconnection.h"
#include "phone/daconnectionmapper.h"
#include "phone/devicemanager.h"
#include "phone/info/ketlreaders.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <optional>

namespace ostrel {

// Fewest characters that a text needs to be searched for, while m_bApplySearchLimit is set.
short CSearchEngineControl::m_sSearchLimit = 1;
long CSearchEngineControl::m_lAddressFilter = 3;
// With 1 the first name comes before the last name; any other value reverses them.
int CSearchEngineControl::m_iNameOrder = 1;
bool CSearchEngineControl::m_bApplySearchLimit = true;
// Serials from the latest successful listing of the phones. SearchValues asks the cache about
// these before it turns to the phones themselves.
QStringList CSearchEngineControl::m_KnownDevices;

namespace {

constexpr std::uint32_t kNoConnection = 0x80100010;
/// Misses are remembered only for texts longer than this.
constexpr int kShortestMiss = 3;

/// The search's device management, opened by the first search that reaches the phones.
struct DeviceSession
{
    std::optional<phone::DeviceManager> manager;
    std::optional<phone::ApiScope> content;
    bool callbackRegistered = false;
};

// One session for the whole process, created empty on the first call and filled by
// openDeviceManager.
DeviceSession& session()
{
    static DeviceSession devices;
    return devices;
}

/// Where a phone's removal is handled: the thread of the searches, whose connections the mapper
/// keeps apart from those of other threads.
QMutex removalLock;
// Becomes null by itself when the object is deleted, which is how openDeviceManager knows that it
// has to make a new one.
QPointer<QObject> removalContext;

// Does not release the connection itself but queues that to the context's thread. The serial is
// copied into a QString first, because the queued call runs after this function may have returned.
// Events other than a removal are acknowledged and ignored.
phone::Code removalCallback(std::uint32_t code, const char16_t* serial)
{
    if (phone::deviceEventOf(code) != phone::kDeviceRemoved || !serial)
        return phone::SARV_OK;
    const QString phone = QString::fromUtf16(serial);
    // Held over both the test and the queueing, so that CloseDeviceManager cannot delete the
    // context between them.
    const QMutexLocker lock(&removalLock);
    if (removalContext)
        QMetaObject::invokeMethod(
            removalContext,
            [phone] { phone::CDAConnectionMapper::instance().ReleaseConnection(phone); },
            Qt::QueuedConnection);
    return phone::SARV_OK;
}

// Does nothing once a manager is open. When opening fails the session stays empty, so the next
// search tries again.
bool openDeviceManager()
{
    DeviceSession& devices = session();
    if (devices.manager)
        return true;
    phone::Result<phone::DeviceManager> manager = phone::DeviceManager::open();
    if (!manager)
        return false;
    devices.manager.emplace(std::move(*manager));
    devices.content.emplace(phone::Api::Content);
    {
        // The object belongs to the thread that creates it, here the one of the first search, and
        // queued releases run in that thread's event loop. It exists before the callback is
        // registered, so an early removal already finds it.
        const QMutexLocker lock(&removalLock);
        if (!removalContext)
            removalContext = new QObject;
    }
    // A failed registration does not fail the opening; it is only noted, so that
    // CloseDeviceManager unregisters nothing that was not registered.
    devices.callbackRegistered = phone::succeeded(phone::SARVRegisterNotifyCallback(
        devices.manager->handle(), phone::kRegister, &removalCallback));
    return true;
}

// The fields of contacts.

using phone::CA_DATA_CONTACT;
using phone::CA_FIELD_RECORD;

// A null field pointer counts as no fields whatever the count says, so callers can loop without a
// check. numbersOf and addressesOf do the same.
std::span<const CA_FIELD_RECORD> namesOf(const CA_DATA_CONTACT& contact)
{
    return {contact.personalFields, contact.personalFields ? contact.personalCount : 0u};
}

std::span<const CA_FIELD_RECORD> numbersOf(const CA_DATA_CONTACT& contact)
{
    return {contact.numberFields, contact.numberFields ? contact.numberCount : 0u};
}

std::span<const CA_FIELD_RECORD> addressesOf(const CA_DATA_CONTACT& contact)
{
    return {contact.addressFields, contact.addressFields ? contact.addressCount : 0u};
}

QString textOf(const CA_FIELD_RECORD& field)
{
    return field.value.text ? QString::fromUtf16(field.value.text) : QString();
}

/// The last non-empty name field of a sub-type.
QString lastNameField(const CA_DATA_CONTACT& contact, std::uint32_t subType)
{
    QString found;
    for (const CA_FIELD_RECORD& field : namesOf(contact))
        if (field.subType == subType && !textOf(field).isEmpty())
            found = textOf(field);
    return found;
}

QString joinedName(const QString& first, const QString& second)
{
    // With one part missing the other stands alone, without a stray space.
    if (first.isEmpty() || second.isEmpty())
        return first + second;
    return first + u' ' + second;
}

bool isEmailAddress(std::uint32_t subType)
{
    return subType == phone::field::kGeneralEmail || subType == phone::field::kHomeEmail
           || subType == phone::field::kBusinessEmail;
}

/// One query of a sweep: which slot and field the filter holds.
struct Pass
{
    std::uint32_t category;
    std::uint32_t subType;
};

std::vector<Pass> namePasses()
{
    return {{phone::kCategoryPersonal, phone::field::kLastName},
            {phone::kCategoryPersonal, phone::field::kFirstName},
            {phone::kCategoryPersonal, phone::field::kName}};
}

// Each bit of the filter adds a query, and the one for any category is always last: both bits give
// three queries, none gives one.
std::vector<Pass> valuePasses(long filter)
{
    std::vector<Pass> passes;
    if (filter & CSearchEngineControl::kPhoneNumbers)
        passes.push_back({phone::kCategoryNumber, 0});
    if (filter & CSearchEngineControl::kEmailAddresses)
        passes.push_back({phone::kCategoryAddress, 0});
    passes.push_back({phone::kCategoryAny, 0});
    return passes;
}

/// A filter of one field, in the slot of its category.
struct Filter
{
    // The record points at the field and the field at the text, all inside this object. It must
    // therefore stay where it was built for as long as the query uses it; a copy would point into
    // the original.
    Filter(const Pass& pass, const QString& pattern)
        : text(pattern.toStdU16String())
    {
        field.category = pass.category;
        field.subType = pass.subType;
        field.value.text = text.data();
        if (pass.category == phone::kCategoryPersonal) {
            record.personalCount = 1;
            record.personalFields = &field;
        } else if (pass.category == phone::kCategoryNumber) {
            record.numberCount = 1;
            record.numberFields = &field;
        } else {
            // Takes kCategoryAny as well as kCategoryAddress.
            record.addressCount = 1;
            record.addressFields = &field;
        }
    }

    std::u16string text;
    CA_FIELD_RECORD field;
    CA_DATA_CONTACT record;
};

/// The entry name of a contact found in a name pass.
QString entryName(const CA_DATA_CONTACT& contact, std::uint32_t subType)
{
    // A contact with a single name field shows that field. Otherwise the part that was searched
    // leads: "Ann" and "Lee" give "Ann Lee" in the first-name pass and "Lee Ann" in the other two.
    if (namesOf(contact).size() == 1)
        return textOf(namesOf(contact).front());
    const QString first = lastNameField(contact, phone::field::kFirstName);
    const QString last = lastNameField(contact, phone::field::kLastName);
    return subType == phone::field::kFirstName ? joinedName(first, last) : joinedName(last, first);
}

/// A list of entries, each at most once, in the order they came.
class EntryList
{
public:
    void add(const QString& entry)
    {
        if (!m_seen.contains(entry)) {
            m_seen.insert(entry);
            m_entries.append(entry);
        }
    }
    const QStringList& entries() const { return m_entries; }

private:
    QSet<QString> m_seen;
    QStringList m_entries;
};

// Makes one entry for each e-mail address and number that the filter lets through, so a contact
// without either adds nothing.
void addNameEntries(const CA_DATA_CONTACT& contact, const Pass& pass, const QString& typed,
                    bool multiWord, long filter, EntryList& entries)
{
    const QString name = entryName(contact, pass.subType);
    // The phone was asked for the first typed word only, so the full text is compared here: for
    // "Ann L" the query was "Ann%", which also brings contacts that do not fit the "L".
    if (multiWord && !CRecipientRules::IsSearchedName(typed, name))
        return;
    if (filter & CSearchEngineControl::kEmailAddresses)
        for (const CA_FIELD_RECORD& address : addressesOf(contact))
            if (isEmailAddress(address.subType))
                entries.add(CRecipientRules::CreateContactString(name, textOf(address)));
    if (filter & CSearchEngineControl::kPhoneNumbers)
        for (const CA_FIELD_RECORD& number : numbersOf(contact))
            entries.add(CRecipientRules::CreateContactString(name, textOf(number)));
}

// Lists only the numbers that begin with the typed text, since a contact can carry others besides.
// The name follows the order setting here, not the pass that found the contact.
void addValueEntries(const CA_DATA_CONTACT& contact, const QString& typed, int nameOrder,
                     EntryList& entries)
{
    const QString name = FormatContactName(contact, nameOrder);
    for (const CA_FIELD_RECORD& number : numbersOf(contact)) {
        const QString text = textOf(number);
        if (!text.isEmpty() && text.startsWith(typed, Qt::CaseSensitive))
            entries.add(CRecipientRules::CreateContactString(name, text));
    }
}

} // namespace

QString FormatContactName(const phone::CA_DATA_CONTACT& contact, int nameOrder)
{
    if (namesOf(contact).size() == 1)
        return textOf(namesOf(contact).front());
    const QString first = lastNameField(contact, phone::field::kFirstName);
    const QString last = lastNameField(contact, phone::field::kLastName);
    return nameOrder == 1 ? joinedName(first, last) : joinedName(last, first);
}

int ReadNameOrder()
{
    phone::CKetlInfoReader phoneInfo;
    const char16_t* manufacturer = phoneInfo.GetKetl();
    const QString name = manufacturer ? QString::fromUtf16(manufacturer) : QString();
    // The key contains the manufacturer's name, or a fixed one when none is reported. A missing
    // value counts as 1, the same as the initial m_iNameOrder.
    const QString key =
        u"Software\\"_qs + (name.isEmpty() ? u"Kavrel"_qs : name) + u"\\Tollard\\Settings"_qs;
    const QVariant order = platform::Registry::user().value(key, u"NameOrder"_qs);
    return order.isValid() ? order.toInt() : 1;
}

bool CSearchEngineControl::WstrCompare(const QString& first, const QString& second)
{
    // Compares UTF-16 code units, not by language rules, so "Z" sorts before "a".
    return first < second;
}

std::uint32_t CSearchEngineControl::CheckConnection(const QString& serial)
{
    return phone::CDAConnectionMapper::instance().GetConnection(serial) ? 0 : kNoConnection;
}

std::uint32_t CSearchEngineControl::CloseConnection()
{
    return kNoConnection;
}

// Unregisters while the manager's handle still exists, then drops the session, so a later search
// opens everything anew.
void CSearchEngineControl::CloseDeviceManager()
{
    DeviceSession& devices = session();
    if (devices.manager && devices.callbackRegistered)
        phone::SARVRegisterNotifyCallback(devices.manager->handle(), phone::kUnregister,
                                          &removalCallback);
    devices.callbackRegistered = false;
    devices.manager.reset();
    devices.content.reset();
    m_KnownDevices.clear();
    // Taken only after the unregistering, so a callback that is still running can get the lock.
    // Deleting the context also discards releases that are queued but have not run.
    const QMutexLocker lock(&removalLock);
    delete removalContext.data();
}

// Answers from the cache when it can: kFound gives sorted entries, and kRemembered is a known miss
// that spares the phones a query. Otherwise each connected phone is searched in turn. Returns 1
// when there are entries and 0 when not.
int CSearchEngineControl::SearchValues(const QString& text, bool byName, QStringList& entries)
{
    if (byName && m_bApplySearchLimit && text.size() < m_sSearchLimit)
        return 0;
    CSeCache& cache = CSeCache::instance();
    const CSeCache::Answer answer = byName ? cache.LookupByName(m_KnownDevices, text, entries)
                                           : cache.LookupByValue(m_KnownDevices, text, entries);
    if (answer == CSeCache::kFound) {
        std::sort(entries.begin(), entries.end(), &WstrCompare);
        return 1;
    }
    if (answer == CSeCache::kRemembered)
        return 0;

    // SearchValues2 adds to the list, so whatever it held before has to go.
    entries.clear();
    if (!openDeviceManager())
        return 0;
    const phone::Result<std::vector<phone::Device>> devices = session().manager->devices();
    if (!devices || devices->empty())
        return 0;
    // Reached only after a listing with at least one phone, so a failed or empty listing keeps the
    // earlier serials.
    m_KnownDevices.clear();
    for (const phone::Device& device : *devices) {
        if (device.serial.isEmpty())
            continue;
        m_KnownDevices.append(device.serial);
        SearchValues2(device.serial, text, byName, entries);
    }
    return entries.isEmpty() ? 0 : 1;
}

// Searches one phone and merges its entries into the caller's list. The result tells whether that
// whole list has entries, so it can be 1 although this phone had none.
int CSearchEngineControl::SearchValues2(const QString& serial, const QString& text, bool byName,
                                        QStringList& entries)
{
    if (m_bApplySearchLimit && text.size() < m_sSearchLimit)
        return 0;
    QString pattern = text;
    bool multiWord = false;
    if (byName && text.size() >= m_sSearchLimit) {
        // A name query holds just the first word, with a wildcard: "Ann" and "Ann L" both become
        // "Ann%". A value search passes the text on unchanged.
        const qsizetype space = text.indexOf(u' ');
        multiWord = space >= 0;
        pattern = (multiWord ? text.left(space) : text) + u'%';
    }

    const phone::CAHandle connection = phone::CDAConnectionMapper::instance().GetConnection(serial);
    if (!connection) {
        // A phone that cannot be read stores nothing, so that it is asked again.
        std::sort(entries.begin(), entries.end(), &WstrCompare);
        return entries.isEmpty() ? 0 : 1;
    }

    // This phone's own entries, for its cache; the caller's list gathers every phone's.
    EntryList found;
    const long filter = m_lAddressFilter;
    const std::vector<Pass> passes = byName ? namePasses() : valuePasses(filter);
    // The second name sweep, "% Ann%", finds the word further on in a field, as in "Mary Ann". Two
    // sweeps of three passes make six queries by name; a search by value makes one to three.
    const QStringList sweeps =
        byName ? QStringList{pattern, u"% "_qs + pattern} : QStringList{text};
    bool phoneGone = false;
    for (const QString& sweep : sweeps) {
        for (const Pass& pass : passes) {
            const Filter query(pass, sweep);
            const phone::Code code = phone::findContacts(
                connection, query.record, phone::kSearchPattern,
                [&](const CA_DATA_CONTACT& contact) {
                    if (byName)
                        addNameEntries(contact, pass, text, multiWord, filter, found);
                    else
                        addValueEntries(contact, text, m_iNameOrder, found);
                    return true;
                });
            phoneGone = phoneGone || phone::isPhoneGone(code);
        }
    }
    // What was found before the phone went is neither merged nor cached, because it may be
    // incomplete. Entries from other phones stay in the list.
    if (phoneGone) {
        // A connection of a phone that went away is dead even when the phone returns.
        phone::CDAConnectionMapper::instance().ReleaseConnection(serial);
        std::sort(entries.begin(), entries.end(), &WstrCompare);
        return entries.isEmpty() ? 0 : 1;
    }

    // Earlier entries go in first and then this phone's, so a contact stored on two phones appears
    // once.
    EntryList gathered;
    for (const QString& entry : entries)
        gathered.add(entry);
    for (const QString& entry : found.entries())
        gathered.add(entry);
    entries = gathered.entries();
    std::sort(entries.begin(), entries.end(), &WstrCompare);
    CSeCache& cache = CSeCache::instance();
    // The cache gets this phone's entries, not the merged list, which would file other phones'
    // contacts under this serial. A miss is stored only for texts of three characters or more.
    if (!found.entries().isEmpty())
        cache.StoreResults(serial, found.entries());
    else if (text.size() >= kShortestMiss)
        byName ? cache.StoreNameMiss(serial, text) : cache.StoreValueMiss(serial, text);
    return entries.isEmpty() ? 0 : 1;
}

} // namespace ostrel
