#include "wab.h"

#include "sync/engines/addressbook/contacts/properties.h"

#include "syncmodel/environment/environmentcontrol.h"

#include "platform/codepage.h"
#include "platform/registry.h"

#include "mapi/api/tags.h"
#include "mapi/helper/mapihelper.h"

#include <array>
#include <cstring>

namespace wadrb {

using namespace mapi;

namespace {

const QString kLibraryKey = u"Software\\Microsoft\\WAB\\DLLPath"_qs;
const QString kDefaultLibrary = u"WAB32.DLL"_qs;
constexpr ULONG kContentsFlags = 0x80300000;
constexpr std::int16_t kModeAll = 0;
constexpr std::int16_t kModeIdentifiers = 7;

constexpr std::array kColumns{
    PR_DISPLAY_NAME,
    PR_ENTRYID,
    PR_CREATION_TIME,
    PR_LAST_MODIFICATION_TIME,
    PR_OBJECT_TYPE,
    PR_EMAIL_ADDRESS,
    PR_CONTACT_EMAIL_ADDRESSES,
    PR_COMMENT,
    PR_GIVEN_NAME,
    PR_BUSINESS_TELEPHONE_NUMBER,
    PR_HOME_TELEPHONE_NUMBER,
    PR_SURNAME,
    PR_COMPANY_NAME,
    PR_TITLE,
    PR_DEPARTMENT_NAME,
    PR_OFFICE_LOCATION,
    PR_MOBILE_TELEPHONE_NUMBER,
    PR_PAGER_TELEPHONE_NUMBER,
    PR_BUSINESS_FAX_NUMBER,
    PR_HOME_FAX_NUMBER,
    PR_COUNTRY,
    PR_LOCALITY,
    PR_STATE_OR_PROVINCE,
    PR_STREET_ADDRESS,
    PR_POSTAL_CODE,
    PR_BIRTHDAY,
    PR_MIDDLE_NAME,
    PR_DISPLAY_NAME_PREFIX,
    PR_SPOUSE_NAME,
    PR_BUSINESS_HOME_PAGE,
    PR_PERSONAL_HOME_PAGE,
    PR_HOME_ADDRESS_CITY,
    PR_HOME_ADDRESS_COUNTRY,
    PR_HOME_ADDRESS_POSTAL_CODE,
    PR_HOME_ADDRESS_STATE_OR_PROVINCE,
    PR_HOME_ADDRESS_STREET,
    wab::PR_WAB_PHONETIC_GIVEN_NAME,
    wab::PR_WAB_PHONETIC_SURNAME,
    PR_WEDDING_ANNIVERSARY,
    PR_CHILDRENS_NAMES,
    PR_NICKNAME,
};
static_assert(kColumns.size() == 41);
constexpr std::size_t kEntryIdColumn = 1;
constexpr std::size_t kObjectTypeColumn = 4;

template<typename Interface>
Interface* opened(platform::IComponent* object)
{
    if (!object)
        return nullptr;
    auto* wanted = static_cast<Interface*>(object->queryInterface(Interface::kInterfaceId));
    if (wanted)
        wanted->addRef();
    object->release();
    return wanted;
}

bool failed(HRESULT result)
{
    return result < 0;
}

bool isLaterThan(const FILETIME& reference, const FILETIME& modified)
{
    return TicksOf(reference) > TicksOf(modified);
}

} // namespace

CWab::CWab(const QString& file, std::int16_t identity)
{
    try {
        const QString path = platform::Registry::machine().string(kLibraryKey).value_or(QString());
        // The registry keeps no value types: a path is always expanded, as a REG_EXPAND_SZ one.
        auto library = platform::Library::load(
            path.isEmpty() ? kDefaultLibrary
                           : syncmodel::CEnvironmentControl::ExpandEnvironment(path));
        if (!library)
            return;
        m_library.emplace(std::move(*library));
        auto* open = m_library->function<wab::WABOpenFunction>("WABOpen");
        if (!open)
            return;
        const QByteArray name = platform::toSystemCodePage(file).left(259);
        wab::WAB_PARAM parameters{};
        parameters.cbSize = sizeof parameters;
        parameters.szFileName = file.isEmpty() ? nullptr : name.constData();
        parameters.ulFlags = identity == 0 ? wab::WAB_ENABLE_PROFILES : 0;
        m_openResult = open(&m_addressBook, &m_wabObject, &parameters, 0);
        if (m_openResult == S_OK && (!m_addressBook || !m_wabObject))
            m_openResult = MAPI_E_CALL_FAILED;
        m_open = m_openResult == S_OK;
    } catch (...) {
        m_openResult = MAPI_E_CALL_FAILED;
        m_open = false;
    }
}

CWab::~CWab()
{
    if (m_addressBook)
        m_addressBook->release();
    if (m_wabObject)
        m_wabObject->release();
}

IABContainer* CWab::openContainer(ULONG flags)
{
    if (!m_addressBook)
        return nullptr;
    ULONG size = 0;
    ENTRYID* id = nullptr;
    if (m_addressBook->GetPAB(&size, &id) != S_OK || !id)
        return nullptr;
    ULONG type = 0;
    platform::IComponent* object = nullptr;
    const HRESULT result = m_addressBook->OpenEntry(size, id, nullptr, flags, &type, &object);
    m_wabObject->FreeBuffer(id);
    return result == S_OK ? opened<IABContainer>(object) : nullptr;
}

bool CWab::readProperties(IMAPIProp& entry, ULONG& count, SPropValue*& values)
{
    count = 0;
    values = nullptr;
    const HRESULT result = entry.GetProps(nullptr, MAPI_UNICODE, &count, &values);
    if (failed(result) || !values || count == 0 || !readLargeTexts(entry, count, values)) {
        if (values)
            m_wabObject->FreeBuffer(values);
        values = nullptr;
        return false;
    }
    return true;
}

HRESULT CWab::setProperties(IMAPIProp& entry, CPropertyValues& values)
{
    SPropProblemArray* problems = nullptr;
    HRESULT result = entry.SetProps(values.count(), values.data(), &problems);
    if (failed(result) || !problems)
        return result;
    for (ULONG index = 0; index < problems->cProblem && !failed(result); ++index) {
        const SPropProblem& problem = problems->aProblem[index];
        if (problem.scode != MAPI_E_NOT_ENOUGH_MEMORY || problem.ulIndex >= values.count())
            continue;
        const SPropValue& value = values.values()[problem.ulIndex];
        if (PROP_TYPE(value.ulPropTag) != PT_UNICODE || !value.Value.lpszW)
            continue;
        const QByteArray text(reinterpret_cast<const char*>(value.Value.lpszW),
                              qsizetype(std::char_traits<char16_t>::length(value.Value.lpszW) * 2));
        result = WritePropertyStream(entry, value.ulPropTag, text);
    }
    m_wabObject->FreeBuffer(problems);
    return result;
}

bool CWab::readLargeTexts(IMAPIProp& entry, ULONG count, SPropValue* values)
{
    for (ULONG index = 0; index < count; ++index) {
        SPropValue& value = values[index];
        const ULONG id = PROP_ID(value.ulPropTag);
        if (PROP_TYPE(value.ulPropTag) != PT_ERROR || value.Value.err != MAPI_E_NOT_ENOUGH_MEMORY
            || !IsTextField(id))
            continue;
        QByteArray bytes;
        if (failed(ReadPropertyStream(entry, PROP_TAG(PT_UNICODE, id), bytes)))
            return false;
        bytes.append(2, '\0');
        void* block = nullptr;
        if (failed(m_wabObject->AllocateMore(ULONG(bytes.size()), values, &block)) || !block)
            return false;
        std::memcpy(block, bytes.constData(), std::size_t(bytes.size()));
        value.ulPropTag = PROP_TAG(PT_UNICODE, id);
        value.Value.lpszW = static_cast<char16_t*>(block);
    }
    return true;
}

HRESULT CWab::loadRow(const SRow& row, std::int16_t mode, bool hasTime, const FILETIME& time)
{
    if (row.cValues <= kObjectTypeColumn
        || ULONG(row.lpProps[kObjectTypeColumn].Value.l) != MAPI_MAILUSER)
        return S_OK;
    const SBinary& id = row.lpProps[kEntryIdColumn].Value.bin;
    ULONG type = 0;
    platform::IComponent* object = nullptr;
    if (m_addressBook->OpenEntry(id.cb, reinterpret_cast<const ENTRYID*>(id.lpb), nullptr, 0, &type,
                                 &object)
        != S_OK)
        return E_FAIL;
    IMailUser* entry = opened<IMailUser>(object);
    if (!entry)
        return E_FAIL;
    ULONG count = 0;
    SPropValue* values = nullptr;
    const bool read = readProperties(*entry, count, values);
    entry->release();
    // A contact that cannot be read fails the listing: left out, it would count as deleted.
    if (!read)
        return E_FAIL;
    const SPropValue* modified = nullptr;
    for (ULONG index = 0; index < count; ++index) {
        if (values[index].ulPropTag == PR_LAST_MODIFICATION_TIME)
            modified = &values[index];
    }
    if (modified) {
        const bool older = hasTime && isLaterThan(time, modified->Value.ft);
        auto contact = std::make_unique<CContact>();
        if (mode == kModeAll && !older) {
            if (PropsToContact(values, count, *contact, m_emailSkip) == 0)
                m_contacts.push_back(std::move(contact));
        } else if (mode == kModeIdentifiers && older) {
            contact->identifier =
                QByteArray(reinterpret_cast<const char*>(id.lpb), qsizetype(id.cb));
            m_contacts.push_back(std::move(contact));
        }
    }
    m_wabObject->FreeBuffer(values);
    return S_OK;
}

HRESULT CWab::LoadContacts(std::int16_t mode, bool hasTime, const FILETIME& time)
{
    m_listFailure.reset();
    if (mode == kModeIdentifiers && !hasTime)
        return S_OK;
    m_emailSkip = false;
    IABContainer* container = openContainer(0);
    if (!container)
        return E_FAIL;
    IMAPITable* table = nullptr;
    std::vector<std::uint8_t> columns(sizeOfTagArray(ULONG(kColumns.size())));
    auto* tags = reinterpret_cast<SPropTagArray*>(columns.data());
    tags->cValues = ULONG(kColumns.size());
    std::copy(kColumns.begin(), kColumns.end(), tags->aulPropTag);
    // The listing's own failure says why: an address book that may not be read is not one
    // whose data are damaged.
    const HRESULT listed = container->GetContentsTable(kContentsFlags, &table);
    if (failed(listed))
        m_listFailure = lastFailureOf(*container, listed,
                                      [this](void* block) { m_wabObject->FreeBuffer(block); });
    if (listed != S_OK || !table || failed(table->SetColumns(tags, 0))
        || failed(table->SeekRow(BOOKMARK_BEGINNING, 0, nullptr))) {
        if (table)
            table->release();
        container->release();
        return failed(listed) ? listed : E_FAIL;
    }
    HRESULT result = S_OK;
    for (;;) {
        SRowSet* rows = nullptr;
        const HRESULT queried = table->QueryRows(1, 0, &rows);
        // A query that fails ends the listing with its failure, never as a complete one.
        if (failed(queried)) {
            result = queried;
            break;
        }
        if (!rows || rows->cRows == 0) {
            if (rows)
                m_wabObject->FreeBuffer(rows);
            break;
        }
        const HRESULT loaded = loadRow(rows->aRow[0], mode, hasTime, time);
        for (ULONG index = 0; index < rows->cRows; ++index)
            m_wabObject->FreeBuffer(rows->aRow[index].lpProps);
        m_wabObject->FreeBuffer(rows);
        if (failed(loaded)) {
            result = loaded;
            break;
        }
    }
    table->release();
    container->release();
    return result;
}

int CWab::ReadContact(const QByteArray& entryId, CContact& contact)
{
    if (!m_addressBook || entryId.isEmpty())
        return 1;
    ULONG type = 0;
    platform::IComponent* object = nullptr;
    if (m_addressBook->OpenEntry(ULONG(entryId.size()),
                                 reinterpret_cast<const ENTRYID*>(entryId.constData()), nullptr, 0,
                                 &type, &object)
        != S_OK)
        return 1;
    IMailUser* entry = opened<IMailUser>(object);
    if (!entry)
        return 1;
    ULONG count = 0;
    SPropValue* values = nullptr;
    const bool read = readProperties(*entry, count, values);
    entry->release();
    if (!read)
        return 1;
    const int converted = PropsToContact(values, count, contact, m_emailSkip);
    m_wabObject->FreeBuffer(values);
    return converted == 0 ? 0 : 1;
}

HRESULT CWab::AddContact(CContact& contact)
{
    IABContainer* container = openContainer(MAPI_MODIFY);
    if (!container)
        return MAPI_E_CALL_FAILED;
    std::vector<std::uint8_t> storage(sizeOfTagArray(2));
    auto* tags = reinterpret_cast<SPropTagArray*>(storage.data());
    tags->cValues = 2;
    tags->aulPropTag[0] = PR_DEF_CREATE_MAILUSER;
    tags->aulPropTag[1] = PR_DEF_CREATE_DL;
    ULONG count = 0;
    SPropValue* templates = nullptr;
    HRESULT result = MAPI_E_CALL_FAILED;
    IMAPIProp* entry = nullptr;
    if (!failed(container->GetProps(tags, 0, &count, &templates)) && templates && count > 0
        && templates[0].ulPropTag == PR_DEF_CREATE_MAILUSER
        && container->CreateEntry(templates[0].Value.bin.cb,
                                  reinterpret_cast<const ENTRYID*>(templates[0].Value.bin.lpb), 0,
                                  &entry)
               == S_OK
        && entry && contact.CountProps() > 0)
        result = storeNewEntry(*entry, contact);
    if (entry)
        entry->release();
    if (templates)
        m_wabObject->FreeBuffer(templates);
    container->release();
    return result;
}

HRESULT CWab::storeNewEntry(IMAPIProp& entry, CContact& contact)
{
    CPropertyValues values = InsertValues(contact);
    HRESULT result = setProperties(entry, values);
    if (!failed(result))
        result = entry.SaveChanges(KEEP_OPEN_READWRITE);
    if (failed(result))
        return result;
    ULONG stored = 0;
    SPropValue* properties = nullptr;
    if (!readProperties(entry, stored, properties))
        return MAPI_E_CALL_FAILED;
    PropsToContact(properties, stored, contact, m_emailSkip);
    m_wabObject->FreeBuffer(properties);
    return contact.identifier.isEmpty() ? MAPI_E_CALL_FAILED : S_OK;
}

CContact CWab::heldContact(IMAPIProp& entry)
{
    CContact held;
    ULONG count = 0;
    SPropValue* values = nullptr;
    if (!readProperties(entry, count, values))
        return held;
    bool noSkip = false;
    PropsToContact(values, count, held, noSkip);
    m_wabObject->FreeBuffer(values);
    return held;
}

HRESULT CWab::UpdateContact(const QByteArray& entryId, CContact& contact)
{
    if (!m_addressBook || entryId.isEmpty())
        return MAPI_E_CALL_FAILED;
    ULONG type = 0;
    platform::IComponent* object = nullptr;
    if (m_addressBook->OpenEntry(ULONG(entryId.size()),
                                 reinterpret_cast<const ENTRYID*>(entryId.constData()), nullptr,
                                 MAPI_MODIFY, &type, &object)
        != S_OK)
        return MAPI_E_CALL_FAILED;
    IMailUser* entry = opened<IMailUser>(object);
    if (!entry)
        return MAPI_E_CALL_FAILED;
    HRESULT result = MAPI_E_CALL_FAILED;
    if (contact.CountProps() > 0) {
        const CContact held = heldContact(*entry);
        CPropertyValues values = AmendValues(contact, held, *entry, m_emailSkip);
        result = setProperties(*entry, values);
        if (!failed(result))
            result = entry->SaveChanges(KEEP_OPEN_READWRITE);
    }
    entry->release();
    return failed(result) ? result : S_OK;
}

HRESULT CWab::DeleteContact(const QByteArray& entryId)
{
    if (entryId.isEmpty() || !m_wabObject)
        return MAPI_E_CALL_FAILED;
    IABContainer* container = openContainer(0);
    if (!container)
        return MAPI_E_CALL_FAILED;
    QByteArray bytes = entryId;
    SBinary id{ULONG(bytes.size()), reinterpret_cast<std::uint8_t*>(bytes.data())};
    const ENTRYLIST list{1, &id};
    const HRESULT result = container->DeleteEntries(&list, 0);
    container->release();
    if (result == S_OK)
        return S_OK;
    return failed(result) ? result : MAPI_E_CALL_FAILED;
}

} // namespace wadrb
