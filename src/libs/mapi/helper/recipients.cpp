// Addresses and recipients through the address book.

#include "mapi/helper/mapihelper.h"

#include "mapi/helper/guarded.h"
#include "mapi/helper/proptags.h"
#include "mapi/helper/tablerows.h"

#include "syncmodel/text/textconversion.h"

namespace mapi {

namespace {

/// The restriction "PR_RECIPIENT_TYPE exists and equals `type`", whose parts live in `parts`.
SRestriction recipientTypeRestriction(SRestriction (&parts)[2], SPropValue& value, ULONG type)
{
    value.ulPropTag = PR_RECIPIENT_TYPE;
    value.Value.l = std::int32_t(type);
    parts[0].rt = RES_EXIST;
    parts[0].res.resExist.ulPropTag = PR_RECIPIENT_TYPE;
    parts[1].rt = RES_PROPERTY;
    parts[1].res.resProperty = {RELOP_EQ, PR_RECIPIENT_TYPE, &value};
    SRestriction both{};
    both.rt = RES_AND;
    both.res.resAnd = {2, parts};
    return both;
}

} // namespace

HRESULT CMapiHelper::openAddressBook()
{
    if (m_pAddressBook)
        return S_OK;
    IAddrBook* book = nullptr;
    const HRESULT result =
        guarded([&] { return m_pSession->OpenAddressBook(0, nullptr, AB_NO_DIALOG, &book); });
    if (result < 0 || !book)
        return result < 0 ? result : E_FAIL;
    m_pAddressBook = platform::ComponentPtr<IAddrBook>(book);
    book->release();
    return S_OK;
}

HRESULT CMapiHelper::CreateOneOffEmailEntryID(const QString& name, const QString& address,
                                              const QString& addressType,
                                              syncmodel::CByteStream& entryID, bool unicode)
{
    entryID.Clear();
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    HRESULT result = openAddressBook();
    if (result != S_OK)
        return result;
    CHeapArray arena(this, u"CreateOneOffEmailEntryID"_qs);
    auto pass = [&](const QString& text) {
        return unicode ? arena.CopyWideString(text)
                       : reinterpret_cast<char16_t*>(arena.ToAnsi(text));
    };
    ULONG size = 0;
    ENTRYID* identifier = nullptr;
    result = guarded([&] {
        return m_pAddressBook->CreateOneOff(pass(name), pass(addressType), pass(address),
                                            UnicodeFlag(unicode), &size, &identifier);
    });
    if (result >= 0 && identifier)
        entryID.Set(identifier, int(size));
    FreeBuffer(identifier);
    return result;
}

HRESULT CMapiHelper::ResolveSMTPAddress(const QString* nameOrAddress, QString& smtpAddress)
{
    if (!nameOrAddress)
        return S_FALSE;
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    HRESULT result = openAddressBook();
    if (result != S_OK)
        return result;
    CHeapArray arena(this, u"ResolveSMTPAddress"_qs);
    void* block = nullptr;
    result = AllocateBuffer(&block, ULONG(sizeOfAdrList(1)));
    if (result != S_OK)
        return result < 0 ? result : E_FAIL;
    auto* list = static_cast<ADRLIST*>(block);
    void* values = nullptr;
    AllocateBuffer(&values, sizeof(SPropValue));
    list->cEntries = 1;
    list->aEntries[0] = {0, values ? 1u : 0u, static_cast<SPropValue*>(values)};
    if (values)
        SetStringValue(list->aEntries[0].rgPropVals, StringPropTag(m_bUnicode, PR_DISPLAY_NAME),
                       *nameOrAddress);
    result = guarded(
        [&] { return m_pAddressBook->ResolveName(0, UnicodeFlag(m_bUnicode), nullptr, list); });
    const ADRENTRY& entry = list->aEntries[0];
    for (ULONG index = 0; result >= 0 && index < entry.cValues; ++index) {
        if (entry.rgPropVals[index].ulPropTag != PR_ENTRYID)
            continue;
        const SBinary& id = entry.rgPropVals[index].Value.bin;
        ULONG type = 0;
        Held<platform::IComponent> object;
        result = guarded([&] {
            return m_pAddressBook->OpenEntry(id.cb, reinterpret_cast<ENTRYID*>(id.lpb), nullptr, 0,
                                             &type, object.out());
        });
        auto* person =
            object ? static_cast<IMAPIProp*>(object->queryInterface(IMAPIProp::kInterfaceId))
                   : nullptr;
        if (result < 0 || !person)
            continue;
        TagList<1> tags{1, {MultiStringPropTag(m_bUnicode, PR_EMS_AB_PROXY_ADDRESSES)}};
        ULONG count = 0;
        SPropValue* proxies = nullptr;
        result = guarded([&] { return person->GetProps(tags.get(), 0, &count, &proxies); });
        QStringList addresses;
        if (count == 1)
            GetMultiStringValue(proxies, addresses);
        FreeBuffer(proxies);
        for (const QString& proxy : addresses) {
            if (proxy.startsWith(u"SMTP")) {
                smtpAddress = proxy.mid(5);
                break;
            }
        }
    }
    guarded([&] {
        m_pFreeAdrList(list);
        return S_OK;
    });
    return result;
}

HRESULT CMapiHelper::GetRecipients(IMessage* message, ULONG recipientType, QString& text)
{
    text.clear();
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (!message)
        return E_ACCESSDENIED;
    Held<IMAPITable> table;
    HRESULT result =
        guarded([&] { return message->GetRecipientTable(UnicodeFlag(m_bUnicode), table.out()); });
    if (result < 0 || !table)
        return result < 0 ? result : E_FAIL;
    const TagList<5> columns{5,
                             {StringPropTag(m_bUnicode, PR_DISPLAY_NAME),
                              StringPropTag(m_bUnicode, PR_EMAIL_ADDRESS),
                              StringPropTag(m_bUnicode, PR_ADDRTYPE), PR_RECIPIENT_TYPE,
                              StringPropTag(m_bUnicode, PR_SMTP_ADDRESS)}};
    guarded([&] { return table->SetColumns(columns.get(), 0); });
    SRestriction parts[2]{};
    SPropValue typeValue{};
    SRestriction restriction = recipientTypeRestriction(parts, typeValue, recipientType);
    guarded([&] { return table->Restrict(&restriction, 0); });

    QStringList recipients;
    result = readRows(*this, table.get(), [&](const SRowSet& rows) {
        for (ULONG index = 0; index < rows.cRows; ++index) {
            const SPropValue* row = rows.aRow[index].lpProps;
            if (row[3].ulPropTag != PR_RECIPIENT_TYPE || ULONG(row[3].Value.l) != recipientType)
                continue;
            QString name;
            QString address;
            QString type;
            GetStringValue(&row[0], name);
            if (GetStringValue(&row[4], address) == S_OK && !address.isEmpty())
                type = u"SMTP"_qs;
            if (address.isEmpty()) {
                GetStringValue(&row[1], address);
                GetStringValue(&row[2], type);
            }
            QString recipient;
            const bool differs = name.compare(address, Qt::CaseInsensitive) != 0;
            if (type.isEmpty() || type.compare(u"CCMAIL", Qt::CaseInsensitive) == 0)
                ResolveSMTPAddress(&address, recipient);
            else if (type.compare(u"SMTP", Qt::CaseInsensitive) == 0 && differs)
                recipient = u"%1 <%2>"_qs.arg(QString(name).replace(u'\'', u'"'), address);
            else if (type.compare(u"EX", Qt::CaseInsensitive) == 0 && differs)
                recipient = u"%1 <%2>"_qs.arg(name, address);
            if (recipient.isEmpty())
                recipient = name;
            recipients << recipient;
        }
        return true;
    });
    text = recipients.join(u"; ");
    return result;
}

HRESULT CMapiHelper::GetReportText(IMessage* message, QString& text)
{
    text.clear();
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (!message)
        return E_ACCESSDENIED;
    Held<IMAPITable> table;
    HRESULT result =
        guarded([&] { return message->GetRecipientTable(UnicodeFlag(m_bUnicode), table.out()); });
    if (result < 0 || !table)
        return result < 0 ? result : E_FAIL;
    const TagList<4> columns{4,
                             {StringPropTag(m_bUnicode, PR_DISPLAY_NAME),
                              StringPropTag(m_bUnicode, PR_TRANSMITABLE_DISPLAY_NAME),
                              StringPropTag(m_bUnicode, PR_EMAIL_ADDRESS),
                              StringPropTag(m_bUnicode, PR_REPORT_TEXT)}};
    guarded([&] { return table->SetColumns(columns.get(), 0); });
    QStringList reports;
    result = readRows(*this, table.get(), [&](const SRowSet& rows) {
        for (ULONG index = 0; index < rows.cRows; ++index) {
            QString parts[4];
            for (int column = 0; column < 4; ++column)
                GetStringValue(&rows.aRow[index].lpProps[column], parts[column]);
            reports << u"%1\r\n\t%2 <%3>"_qs.arg(parts[3], parts[0], parts[1]);
        }
        return true;
    });
    text = reports.join(u"\r\n\r\n");
    return result;
}

HRESULT CMapiHelper::SetSpecificRecipients(IMessage* message, ULONG recipientType,
                                           const QString& list)
{
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (!message)
        return E_ACCESSDENIED;
    QString trimmed = list;
    while (trimmed.startsWith(u';'))
        trimmed.remove(0, 1);
    while (trimmed.endsWith(u';'))
        trimmed.chop(1);
    if (trimmed.isEmpty())
        return S_FALSE;
    QStringList parts = trimmed.split(u';');
    for (qsizetype index = 1; index < parts.size(); ++index) {
        qsizetype blank = 0;
        while (blank < parts[index].size() && parts[index][blank].isSpace())
            ++blank;
        parts[index].remove(0, blank);
    }

    void* block = nullptr;
    HRESULT result = AllocateBuffer(&block, ULONG(sizeOfAdrList(ULONG(parts.size()))));
    if (result != S_OK)
        return result < 0 ? result : E_FAIL;
    auto* addresses = static_cast<ADRLIST*>(block);
    result = openAddressBook();
    CHeapArray arena(this, u"SetSpecificRecipients"_qs);
    const ULONG nameTag = StringPropTag(m_bUnicode, PR_DISPLAY_NAME);
    const ULONG typeTag = StringPropTag(m_bUnicode, PR_ADDRTYPE);
    const ULONG addressTag = StringPropTag(m_bUnicode, PR_EMAIL_ADDRESS);
    for (const QString& part : parts) {
        if (result != S_OK)
            break;
        QString name;
        QString address;
        const bool smtp = syncmodel::SplitNameAndAddress(part, name, address);
        QString resolved;
        const bool inBook = !smtp && ResolveSMTPAddress(&address, resolved) >= 0;
        const QString addressType = smtp ? u"SMTP"_qs : u"EX"_qs;
        syncmodel::CByteStream oneOff;
        if (!inBook && CreateOneOffEmailEntryID(name, address, addressType, oneOff, m_bUnicode) < 0)
            continue;
        SPropValue* values = nullptr;
        const ULONG count = inBook ? 2 : 5;
        if (AllocateBuffer(reinterpret_cast<void**>(&values), ULONG(sizeof(SPropValue) * count))
            != S_OK)
            continue;
        SetStringValue(&values[0], nameTag, name);
        SetLongValue(&values[1], PR_RECIPIENT_TYPE, std::int32_t(recipientType));
        if (!inBook) {
            SetBinaryValue(&values[2], PR_ENTRYID, oneOff);
            SetStringValue(&values[3], typeTag, addressType);
            SetStringValue(&values[4], addressTag, address);
        }
        addresses->aEntries[addresses->cEntries++] = {0, count, values};
    }
    // Entries that could be made are added even when a later part could not be.
    if (result == S_OK && addresses->cEntries > 0) {
        result = guarded([&] {
            return m_pAddressBook->ResolveName(0, UnicodeFlag(m_bUnicode), nullptr, addresses);
        });
        if (result >= 0)
            result = guarded([&] { return message->ModifyRecipients(MODRECIP_ADD, addresses); });
    }
    guarded([&] {
        m_pFreeAdrList(addresses);
        return S_OK;
    });
    return result;
}

HRESULT CMapiHelper::RemoveRecipients(IMessage* message, ULONG recipientType)
{
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (!message)
        return E_ACCESSDENIED;
    Held<IMAPITable> table;
    HRESULT result =
        guarded([&] { return message->GetRecipientTable(UnicodeFlag(m_bUnicode), table.out()); });
    if (result < 0 || !table)
        return result < 0 ? result : E_FAIL;
    const TagList<2> columns{2, {PR_ROWID, PR_RECIPIENT_TYPE}};
    guarded([&] { return table->SetColumns(columns.get(), 0); });
    SRestriction parts[2]{};
    SPropValue typeValue{};
    SRestriction restriction = recipientTypeRestriction(parts, typeValue, recipientType);
    guarded([&] { return table->Restrict(&restriction, 0); });
    HRESULT removed = S_OK;
    result = readRows(*this, table.get(), [&](const SRowSet& rows) {
        void* block = nullptr;
        removed = AllocateBuffer(&block, ULONG(sizeOfAdrList(rows.cRows)));
        if (removed != S_OK)
            return false;
        auto* list = static_cast<ADRLIST*>(block);
        for (ULONG index = 0; index < rows.cRows; ++index) {
            SPropValue* value = nullptr;
            if (AllocateBuffer(reinterpret_cast<void**>(&value), sizeof(SPropValue)) != S_OK)
                continue;
            *value = rows.aRow[index].lpProps[0];
            list->aEntries[list->cEntries++] = {0, 1, value};
        }
        removed = guarded([&] { return message->ModifyRecipients(MODRECIP_REMOVE, list); });
        guarded([&] {
            m_pFreeAdrList(list);
            return S_OK;
        });
        return removed >= 0;
    });
    return removed != S_OK ? removed : result;
}

} // namespace mapi