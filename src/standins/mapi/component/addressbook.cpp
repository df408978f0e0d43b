#include "addressbook.h"

#include "entries.h"
#include "memory.h"

#include "platform/codepage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace mapistandin {

using namespace mapi;

namespace {

constexpr int kFlagBytes = 4;
const QByteArray kOneOffMarker = QByteArray::fromHex("1EC9BC9EC1D24A5B9307663762EE8CF4");
const QByteArray kDirectoryMarker = QByteArray::fromHex("578F3B3281D74D73BD0E87204E02B351");

std::vector<DirectoryEntry> readDirectory(const QString& profilePath)
{
    std::vector<DirectoryEntry> entries;
    QFile file(profilePath + u"/addressbook.json"_qs);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject object = value.toObject();
        QStringList proxies;
        for (const QJsonValue& proxy : object.value(u"proxies").toArray())
            proxies << proxy.toString();
        entries.push_back({object.value(u"name").toString(), object.value(u"type").toString(),
                           object.value(u"address").toString(), proxies});
    }
    return entries;
}

QString primarySmtp(const DirectoryEntry& entry)
{
    for (const QString& proxy : entry.proxies) {
        if (proxy.startsWith(u"SMTP:"))
            return proxy.mid(5);
    }
    return entry.addressType.compare(u"SMTP", Qt::CaseInsensitive) == 0 ? entry.address : QString();
}

QByteArray oneOffId(const QString& name, const QString& type, const QString& address)
{
    const QString joined = name + QChar(0) + type + QChar(0) + address;
    return QByteArray(kFlagBytes, '\0') + kOneOffMarker
           + QByteArray(reinterpret_cast<const char*>(joined.utf16()), joined.size() * 2);
}

QByteArray directoryId(const DirectoryEntry& entry)
{
    return QByteArray(kFlagBytes, '\0') + kDirectoryMarker + entry.address.toUtf8();
}

PropertyBag mailUserProperties(const QByteArray& entryId, const QString& name, const QString& type,
                               const QString& address)
{
    PropertyBag bag;
    bag.setBinary(PR_ENTRYID, entryId);
    bag.setText(PR_DISPLAY_NAME, name);
    bag.setText(PR_ADDRTYPE, type);
    bag.setText(PR_EMAIL_ADDRESS, address);
    bag.setLong(PR_OBJECT_TYPE, std::int32_t(MAPI_MAILUSER));
    if (type.compare(u"SMTP", Qt::CaseInsensitive) == 0)
        bag.setText(PR_SMTP_ADDRESS, address);
    return bag;
}

PropertyBag directoryProperties(const DirectoryEntry& entry)
{
    PropertyBag bag =
        mailUserProperties(directoryId(entry), entry.name, entry.addressType, entry.address);
    bag.set(PROP_ID(PR_EMS_AB_PROXY_ADDRESSES), {PT_MV_UNICODE, entry.proxies});
    const QString smtp = primarySmtp(entry);
    if (!smtp.isEmpty())
        bag.setText(PR_SMTP_ADDRESS, smtp);
    return bag;
}

} // namespace

CMailUser::CMailUser(PropertyBag properties)
    : m_properties(std::move(properties))
{}

HRESULT CMailUser::SaveChanges(ULONG)
{
    return MAPI_E_NO_ACCESS;
}

CAddrBook::CAddrBook(std::shared_ptr<mapistore::ProfileStore> store)
    : m_store(std::move(store))
    , m_directory(readDirectory(m_store->path()))
{
    m_properties.setLong(PR_OBJECT_TYPE, std::int32_t(MAPI_ADDRBOOK));
}

HRESULT CAddrBook::SaveChanges(ULONG)
{
    return MAPI_E_NO_ACCESS;
}

std::optional<PropertyBag> CAddrBook::entryProperties(const QByteArray& entryId) const
{
    const QByteArray marker = entryId.mid(kFlagBytes, kOneOffMarker.size());
    const QByteArray rest = entryId.mid(kFlagBytes + kOneOffMarker.size());
    if (marker == kOneOffMarker) {
        const QStringList parts =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(rest.constData()), rest.size() / 2)
                .split(QChar(0));
        if (parts.size() != 3)
            return std::nullopt;
        return mailUserProperties(entryId, parts[0], parts[1], parts[2]);
    }
    if (marker == kDirectoryMarker) {
        const QString address = QString::fromUtf8(rest);
        for (const DirectoryEntry& entry : m_directory) {
            if (entry.address == address)
                return directoryProperties(entry);
        }
    }
    return std::nullopt;
}

HRESULT CAddrBook::OpenEntry(ULONG size, const ENTRYID* entryId, const platform::Guid*, ULONG,
                             ULONG* type, platform::IComponent** object)
{
    if (!type || !object)
        return E_INVALIDARG;
    std::optional<PropertyBag> properties = entryProperties(bytesOfEntryId(size, entryId));
    if (!properties)
        return MAPI_E_NOT_FOUND;
    *type = MAPI_MAILUSER;
    *object = handOut<IMailUser>(new CMailUser(std::move(*properties)));
    return S_OK;
}

HRESULT CAddrBook::CreateOneOff(const char16_t* name, const char16_t* addressType,
                                const char16_t* address, ULONG flags, ULONG* size,
                                ENTRYID** entryId)
{
    if (!addressType || !address || !size || !entryId)
        return E_INVALIDARG;
    // Without MAPI_UNICODE the texts are 8-bit ones in the system code page.
    auto text = [flags](const char16_t* given) {
        if (!given)
            return QString();
        if (flags & MAPI_UNICODE)
            return QString::fromUtf16(given);
        return platform::fromSystemCodePage(reinterpret_cast<const char*>(given));
    };
    if (text(address).isEmpty() || text(addressType).isEmpty())
        return E_INVALIDARG;
    *entryId = entryIdBlock(oneOffId(text(name), text(addressType), text(address)), size);
    return *entryId ? S_OK : MAPI_E_NOT_ENOUGH_MEMORY;
}

std::vector<const DirectoryEntry*> CAddrBook::matchesOf(const QString& text) const
{
    std::vector<const DirectoryEntry*> found;
    for (const DirectoryEntry& entry : m_directory) {
        bool named = entry.name.compare(text, Qt::CaseInsensitive) == 0
                     || entry.address.compare(text, Qt::CaseInsensitive) == 0;
        for (const QString& proxy : entry.proxies)
            named |= proxy.mid(5).compare(text, Qt::CaseInsensitive) == 0;
        if (named)
            found.push_back(&entry);
    }
    return found;
}

HRESULT CAddrBook::resolveEntry(ADRENTRY& entry, bool unicode) const
{
    std::optional<QString> name;
    std::optional<std::int32_t> recipientType;
    for (ULONG index = 0; index < entry.cValues; ++index) {
        const SPropValue& value = entry.rgPropVals[index];
        if (PROP_ID(value.ulPropTag) == PROP_ID(PR_ENTRYID))
            return S_OK;
        if (PROP_ID(value.ulPropTag) == PROP_ID(PR_DISPLAY_NAME))
            name = textOf(value);
        if (value.ulPropTag == PR_RECIPIENT_TYPE)
            recipientType = value.Value.l;
    }
    if (!name)
        return MAPI_E_NOT_FOUND;
    const std::vector<const DirectoryEntry*> matches = matchesOf(*name);
    if (matches.size() > 1)
        return MAPI_E_AMBIGUOUS_RECIP;
    PropertyBag resolved;
    if (matches.size() == 1)
        resolved = directoryProperties(*matches.front());
    else if (name->contains(u'@'))
        resolved = mailUserProperties(oneOffId(*name, u"SMTP"_qs, *name), *name, u"SMTP"_qs, *name);
    else
        return MAPI_E_NOT_FOUND;
    if (recipientType)
        resolved.setLong(PR_RECIPIENT_TYPE, *recipientType);
    ULONG count = 0;
    SPropValue* values = nullptr;
    const HRESULT made = valuesOf(resolved, nullptr, unicode, &count, &values);
    if (values == nullptr || (made != S_OK && made != MAPI_W_ERRORS_RETURNED))
        return MAPI_E_NOT_ENOUGH_MEMORY;
    freeBuffer(entry.rgPropVals);
    entry.rgPropVals = values;
    entry.cValues = count;
    return S_OK;
}

HRESULT CAddrBook::ResolveName(ULONG, ULONG flags, const char16_t*, ADRLIST* recipients)
{
    if (!recipients)
        return E_INVALIDARG;
    HRESULT result = S_OK;
    for (ULONG index = 0; index < recipients->cEntries; ++index) {
        const HRESULT resolved =
            resolveEntry(recipients->aEntries[index], (flags & MAPI_UNICODE) != 0);
        if (resolved != S_OK && result == S_OK)
            result = resolved;
    }
    return result;
}

HRESULT CAddrBook::GetPAB(ULONG*, ENTRYID**)
{
    return MAPI_E_NO_SUPPORT;
}

} // namespace mapistandin
