#include "mapi/helper/mapihelper.h"

#include "mapi/helper/guarded.h"
#include "mapi/helper/proptags.h"
#include "mapi/helper/tablerows.h"

#include <QLibrary>
#include <QThread>

namespace mapi {

namespace {

/// "MapiMode" values up to this one pause that many half seconds after logging off.
constexpr std::uint32_t kLargestPausingMode = 10;
constexpr std::uint32_t kPauseStepMilliseconds = 500;
constexpr int kProfileDialogWaits = 10;
constexpr ULONG kLogonFlags = MAPI_UNICODE | MAPI_EXTENDED | MAPI_NEW_SESSION;

/// The name a decorated entry point ("UlRelease@4") is exported under.
QByteArray exportedName(const char* name)
{
    QByteArray exported(name);
    const qsizetype decoration = exported.indexOf('@');
    return decoration < 0 ? exported : exported.left(decoration);
}

template<typename Function>
bool bind(const platform::Library& library, const char* name, Function*& function)
{
    function = library.function<Function>(exportedName(name).constData());
    return function != nullptr;
}

} // namespace

CMapiHelper::CMapiHelper(std::uint32_t mapiMode)
    : m_Heap(this, u"GlobalHeapArray"_qs)
{
    if (mapiMode <= kLargestPausingMode) {
        m_nPauseMilliseconds = mapiMode * kPauseStepMilliseconds;
        m_bReleaseSession = true;
    }
}

CMapiHelper::~CMapiHelper()
{
    if (m_bInitialised)
        UnInitialise();
    m_Heap.FreeAll();
    m_Library.reset();
}

HRESULT CMapiHelper::bindEntryPoints()
{
    const platform::Library& library = *m_Library;
    const bool bound =
        bind(library, kMAPILogonEx, m_pLogonEx) && bind(library, kMAPIInitialize, m_pInitialize)
        && bind(library, kMAPIUninitialize, m_pUninitialize)
        && bind(library, kMAPIAllocateBuffer, m_pAllocateBuffer)
        && bind(library, kMAPIAllocateMore, m_pAllocateMore)
        && bind(library, kMAPIFreeBuffer, m_pFreeBuffer) && bind(library, kUlRelease, m_pRelease)
        && bind(library, kFreeProws, m_pFreeRows) && bind(library, kFreePadrlist, m_pFreeAdrList)
        && bind(library, kMAPIAdminProfiles, m_pAdminProfiles);
    return bound ? S_OK : E_NOINTERFACE;
}

void CMapiHelper::clearEntryPoints()
{
    m_pLogonEx = nullptr;
    m_pInitialize = nullptr;
    m_pUninitialize = nullptr;
    m_pAllocateBuffer = nullptr;
    m_pAllocateMore = nullptr;
    m_pFreeBuffer = nullptr;
    m_pRelease = nullptr;
    m_pFreeRows = nullptr;
    m_pFreeAdrList = nullptr;
    m_pAdminProfiles = nullptr;
}

HRESULT CMapiHelper::Initialise()
{
    if (m_bInitialised)
        return S_FALSE;
    auto loaded = platform::Library::load(QString::fromLatin1(kLibraryName));
    if (!loaded)
        return E_HANDLE;
    m_Library = std::move(*loaded);
    HRESULT result = bindEntryPoints();
    if (result == S_OK) {
        result = guarded([&] { return m_pInitialize(nullptr); });
        if (result < 0)
            clearEntryPoints();
    } else {
        clearEntryPoints();
    }
    if (result < 0) {
        m_Library.reset();
        return result;
    }
    m_bInitialised = true;
    return S_OK;
}

HRESULT CMapiHelper::UnInitialise()
{
    if (!m_bInitialised)
        return S_FALSE;
    FreeHeap();
    if (m_bLoggedOn)
        Logoff(true);
    pause();
    guarded([&] {
        m_pUninitialize();
        return S_OK;
    });
    m_bInitialised = false;
    m_bLoggedOn = false;
    m_bUnicode = false;
    clearEntryPoints();
    m_Library.reset();
    return S_OK;
}

HRESULT CMapiHelper::Logon(const char16_t* profile, const char16_t* password, bool withMail,
                           bool logonUI)
{
    if (!m_bInitialised)
        return MAPI_E_NOT_READY;
    if (m_bLoggedOn)
        return S_FALSE;
    ULONG flags = kLogonFlags;
    if (!withMail)
        flags |= MAPI_NO_MAIL;
    if (logonUI)
        flags |= MAPI_LOGON_UI;
    IMAPISession* session = nullptr;
    const HRESULT result = guarded([&] {
        return m_pLogonEx(0, profile ? profile : u"", password ? password : u"", flags, &session);
    });
    m_bLoggedOn = result >= 0 && session;
    m_pSession = m_bLoggedOn ? session : nullptr;
    return result;
}

HRESULT CMapiHelper::Logoff(bool release)
{
    if (!IsLoggedOn())
        return S_FALSE;
    CloseMessageStores();
    m_pAddressBook = {};
    guarded([&] { return m_pSession->Logoff(0, 0, 0); });
    pause();
    if (release || m_bReleaseSession)
        guarded([&] { return HRESULT(m_pRelease(m_pSession)); });
    m_pSession = nullptr;
    m_bLoggedOn = false;
    waitForProfileDialogs();
    return S_OK;
}

void CMapiHelper::pause() const
{
    if (m_nPauseMilliseconds)
        QThread::msleep(m_nPauseMilliseconds);
}

void CMapiHelper::waitForProfileDialogs() const
{
    // The profile dialogs of the mail system live in a library of their own; while it is
    // still loaded a new logon would meet them half closed.
    for (int wait = 0; wait < kProfileDialogWaits; ++wait) {
        QLibrary dialogs(u"EMSUI32"_qs);
        if (!dialogs.isLoaded())
            return;
        QThread::msleep(kPauseStepMilliseconds);
    }
}

bool CMapiHelper::IsImapFolder() const
{
    return m_pCurrentFolder && m_pCurrentFolder->m_bImap;
}

HRESULT CMapiHelper::GetMessageStoreEntryIDs(std::unique_ptr<CByteStreamPtrArray>& list)
{
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    Held<IMAPITable> table;
    if (guarded([&] { return m_pSession->GetMsgStoresTable(0, table.out()); }) < 0 || !table)
        return S_FALSE;
    const TagList<2> columns{2, {PR_ENTRYID, PR_DEFAULT_STORE}};
    guarded([&] { return table->SetColumns(columns.get(), 0); });
    HRESULT result = E_NOINTERFACE;
    readRows(*this, table.get(), [&](const SRowSet& rows) {
        for (ULONG index = 0; index < rows.cRows; ++index) {
            const SPropValue& value = rows.aRow[index].lpProps[0];
            if (value.ulPropTag != PR_ENTRYID)
                continue;
            if (!list)
                list = std::make_unique<CByteStreamPtrArray>();
            list->Add(std::make_unique<syncmodel::CByteStream>(value.Value.bin.lpb,
                                                               int(value.Value.bin.cb)));
            result = S_OK;
        }
        return true;
    });
    return result;
}

HRESULT CMapiHelper::openMessageStore(const syncmodel::CByteStream& storeID,
                                      CMapiMessageStore*& store)
{
    store = m_Stores.FindByEntryID(storeID);
    if (store)
        return S_OK;
    auto opened = std::make_unique<CMapiMessageStore>();
    void* identifier = nullptr;
    HRESULT result = AllocateBuffer(&identifier, ULONG(storeID.GetLength()));
    if (result != S_OK)
        return result < 0 ? result : E_FAIL;
    std::memcpy(identifier, storeID.GetData(), std::size_t(storeID.GetLength()));
    IMsgStore* storeInterface = nullptr;
    result = guarded([&] {
        return m_pSession->OpenMsgStore(0, ULONG(storeID.GetLength()),
                                        static_cast<ENTRYID*>(identifier), nullptr,
                                        MAPI_BEST_ACCESS, &storeInterface);
    });
    FreeBuffer(identifier);
    if (result < 0 || !storeInterface)
        return result < 0 ? result : E_FAIL;
    opened->m_pStore = platform::ComponentPtr<IMsgStore>(storeInterface);
    storeInterface->release();
    opened->m_EntryID = storeID;
    ULONG tags[] = {1, PR_STORE_SUPPORT_MASK};
    ULONG count = 0;
    SPropValue* values = nullptr;
    guarded([&] {
        return storeInterface->GetProps(reinterpret_cast<SPropTagArray*>(tags), 0, &count, &values);
    });
    if (count == 1 && values && values[0].ulPropTag == PR_STORE_SUPPORT_MASK
        && (ULONG(values[0].Value.l) & STORE_UNICODE_OK))
        opened->m_bUnicode = true;
    FreeBuffer(values);
    store = opened.get();
    m_Stores.Add(std::move(opened));
    return S_OK;
}

CMapiFolder* CMapiHelper::openFolderInStore(CMapiMessageStore& store,
                                            const syncmodel::CByteStream& folderID,
                                            std::uint16_t kind, HRESULT& result)
{
    if (CMapiFolder* known = store.m_Folders.FindByEntryID(folderID)) {
        result = S_OK;
        return known;
    }
    void* identifier = nullptr;
    result = AllocateBuffer(&identifier, ULONG(folderID.GetLength()));
    if (result != S_OK) {
        result = result < 0 ? result : E_FAIL;
        return nullptr;
    }
    std::memcpy(identifier, folderID.GetData(), std::size_t(folderID.GetLength()));
    ULONG type = 0;
    platform::IComponent* object = nullptr;
    result = guarded([&] {
        return store.m_pStore->OpenEntry(ULONG(folderID.GetLength()),
                                         static_cast<ENTRYID*>(identifier), nullptr,
                                         MAPI_BEST_ACCESS, &type, &object);
    });
    FreeBuffer(identifier);
    if (result < 0 || !object)
        return nullptr;
    auto* folderInterface =
        static_cast<IMAPIFolder*>(object->queryInterface(IMAPIFolder::kInterfaceId));
    if (type != MAPI_FOLDER || !folderInterface) {
        object->release();
        result = E_FAIL;
        return nullptr;
    }
    auto folder = std::make_unique<CMapiFolder>();
    folder->m_pFolder = platform::ComponentPtr<IMAPIFolder>(folderInterface);
    object->release();
    folder->m_nKind = kind;
    folder->m_EntryID = folderID;
    folder->m_bUnicode = store.m_bUnicode;
    ULONG tags[] = {1, StringPropTag(store.m_bUnicode, PR_CONTAINER_CLASS)};
    ULONG count = 0;
    SPropValue* values = nullptr;
    guarded([&] {
        return folderInterface->GetProps(reinterpret_cast<SPropTagArray*>(tags),
                                         UnicodeFlag(store.m_bUnicode), &count, &values);
    });
    QString containerClass;
    if (count == 1 && GetStringValue(values, containerClass) == S_OK)
        folder->m_bImap = containerClass.toUpper().contains(u"IMAP");
    FreeBuffer(values);
    CMapiFolder* added = folder.get();
    store.m_Folders.Add(std::move(folder));
    result = S_OK;
    return added;
}

HRESULT CMapiHelper::OpenFolder(syncmodel::CByteStream storeID, syncmodel::CByteStream folderID,
                                std::uint16_t kind)
{
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (storeID.IsEmpty() || folderID.IsEmpty())
        return E_INVALIDARG;
    CMapiMessageStore* store = nullptr;
    HRESULT result = openMessageStore(storeID, store);
    if (result != S_OK)
        return result;
    CMapiFolder* folder = openFolderInStore(*store, folderID, kind, result);
    if (!folder)
        return result;
    m_pCurrentFolder = folder;
    return S_OK;
}

HRESULT CMapiHelper::SelectDefaultFolder(std::uint16_t mask)
{
    if (!IsLoggedOn()) {
        m_pCurrentFolder = nullptr;
        return MAPI_E_NOT_READY;
    }
    if (m_pCurrentFolder && (m_pCurrentFolder->m_nKind & mask))
        return S_OK;
    m_pCurrentFolder = m_Stores.FindFolderByKind(mask);
    return m_pCurrentFolder ? S_OK : E_FAIL;
}

HRESULT CMapiHelper::GetCurrentFolderKind(std::uint16_t& kind) const
{
    kind = m_pCurrentFolder ? m_pCurrentFolder->m_nKind : 0;
    return m_pCurrentFolder ? S_OK : S_FALSE;
}

HRESULT CMapiHelper::GetFolderKind(const syncmodel::CByteStream& folderID,
                                   std::uint16_t& kind) const
{
    const CMapiFolder* folder = m_Stores.FindFolderByEntryID(folderID);
    if (!folder)
        return S_FALSE;
    kind = folder->m_nKind;
    return S_OK;
}

HRESULT CMapiHelper::CloseMessageStores()
{
    m_pCurrentFolder = nullptr;
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (m_Stores.IsEmpty())
        return S_FALSE;
    for (int store = m_Stores.GetSize() - 1; store >= 0; --store) {
        CMapiFolderArray& folders = m_Stores.GetAt(store)->m_Folders;
        for (int folder = folders.GetSize() - 1; folder >= 0; --folder)
            folders.RemoveAt(folder);
        m_Stores.RemoveAt(store);
    }
    pause();
    return S_OK;
}

HRESULT CMapiHelper::AllocateBuffer(void** block, ULONG size)
{
    if (!block)
        return E_INVALIDARG;
    *block = nullptr;
    if (!m_pAllocateBuffer)
        return MAPI_E_NOT_READY;
    const HRESULT result = guarded([&] { return m_pAllocateBuffer(size, block); });
    if (result < 0)
        return result;
    if (!*block)
        return S_FALSE;
    std::memset(*block, 0, size);
    return S_OK;
}

HRESULT CMapiHelper::AllocateMore(ULONG size, void* parent, void** block)
{
    if (!block || !parent)
        return E_INVALIDARG;
    *block = nullptr;
    if (!m_pAllocateMore)
        return MAPI_E_NOT_READY;
    const HRESULT result = guarded([&] { return m_pAllocateMore(size, parent, block); });
    if (result >= 0 && *block)
        std::memset(*block, 0, size);
    return result < 0 ? result : (*block ? S_OK : S_FALSE);
}

HRESULT CMapiHelper::FreeBuffer(void* block)
{
    if (!block)
        return S_FALSE;
    if (!m_pFreeBuffer)
        return MAPI_E_NOT_READY;
    return guarded([&] { return HRESULT(m_pFreeBuffer(block)); });
}

HRESULT CMapiHelper::FreeRows(SRowSet** rows)
{
    if (!rows || !*rows)
        return S_FALSE;
    if (!m_pFreeRows)
        return MAPI_E_NOT_READY;
    const HRESULT result = guarded([&] {
        m_pFreeRows(*rows);
        return S_OK;
    });
    *rows = nullptr;
    return result;
}

void CMapiHelper::FreeHeap()
{
    m_Heap.FreeAll();
}

IMAPIFolder* CMapiHelper::currentFolderInterface() const
{
    return m_pCurrentFolder ? m_pCurrentFolder->m_pFolder.get() : nullptr;
}

void CMapiHelper::adoptFolderUnicode()
{
    if (m_pCurrentFolder)
        m_bUnicode = m_pCurrentFolder->m_bUnicode;
}

} // namespace mapi
