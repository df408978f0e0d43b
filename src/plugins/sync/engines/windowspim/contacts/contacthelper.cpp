#include "contacthelper.h"

#include "platform/atomicfile.h"
#include "platform/componentfactory.h"
#include "platform/openfolder.h"
#include "platform/storage/memorystream.h"
#include "platform/utf16.h"

#include <QFileInfo>
#include <QHash>
#include <QTimeZone>

#include <cerrno>
#include <vector>

#include <fcntl.h>

namespace windowspim {

using namespace syncmodel;
using namespace wincontacts;

namespace {

constexpr std::uint32_t kFirstBuffer = 260;
const QString kPathMark = u"/PATH:"_qs;

/// Calls `read(buffer, count, required)` with 260 characters, and once more with the length
/// that a text too long for it needs. The text only on success.
template<typename Read>
HRESULT readText(QString& out, Read read)
{
    out.clear();
    std::vector<char16_t> buffer(kFirstBuffer);
    std::uint32_t required = 0;
    HRESULT result = read(buffer.data(), std::uint32_t(buffer.size()), &required);
    if (result == kContactInsufficientBuffer && required > 0) {
        buffer.assign(required, 0);
        result = read(buffer.data(), required, &required);
    }
    if (succeeded(result))
        out = QString::fromUtf16(buffer.data());
    return result;
}

QString unquoted(QString text)
{
    text = text.trimmed();
    while (text.startsWith(u'"'))
        text.remove(0, 1);
    while (text.endsWith(u'"'))
        text.chop(1);
    return text;
}

/// The file's creation time to the millisecond, or its last change where the file system keeps
/// no creation time; invalid without either.
QDateTime preciseCreationTime(const QFileInfo& file)
{
    const QDateTime created = file.birthTime();
    return created.isValid() ? created : file.lastModified();
}

/// The file's creation time in local time, to the second; zero for a file that is not there.
CDateTime creationTime(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return CDateTime(1899, 12, 30);
    const QDateTime created = preciseCreationTime(file);
    if (!created.isValid()) {
        CDateTime none;
        none.SetStatus(CDateTime::Status::Null);
        return none;
    }
    const QDateTime local = created.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    return CDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                     time.second());
}

/// One contact of a group with the moment its file was made, which orders two files made within
/// the same second.
struct GroupMember
{
    std::unique_ptr<CDuplicateID> record;
    QDateTime precise;
};

bool isLater(const GroupMember& first, const GroupMember& second)
{
    const CDateTime& a = first.record->m_dtCreated;
    const CDateTime& b = second.record->m_dtCreated;
    if (!a.IsValid() || !b.IsValid())
        return false;
    return a > b || (a == b && first.precise > second.precise);
}

/// Oldest first; a date that is not valid never counts as later, so it keeps its place.
void sortByCreation(std::vector<GroupMember>& group)
{
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (std::size_t at = 0; at + 1 < group.size(); ++at) {
            if (isLater(group[at], group[at + 1])) {
                std::swap(group[at], group[at + 1]);
                swapped = true;
            }
        }
    }
}

/// "<c:Value>{…}</c:Value>" of an id's GUID part.
QByteArray idPattern(const QString& id)
{
    QString guid = id;
    guid.remove(u"/GUID:"_qs);
    return (u"<c:Value>"_qs + unquoted(guid) + u"</c:Value>"_qs).toLatin1();
}

} // namespace

QString CutContactId(const QString& id)
{
    const qsizetype mark = id.indexOf(kPathMark);
    return mark < 0 ? id : id.left(mark);
}

void CleanFileName(QString& text, QChar replacement)
{
    for (const QChar character : {u'\\', u'/', u':', u'*', u'?', u'"', u'<', u'>', u'|'}) {
        if (replacement.isNull())
            text.remove(character);
        else
            text.replace(character, replacement);
    }
    text = text.trimmed();
}

HRESULT CContactHelper::GetPropertyNames(IContactPropertyCollection* names, QStringList& out)
{
    out.clear();
    if (!names)
        return E_POINTER;
    names->Reset();
    HRESULT result = S_OK;
    while ((result = names->Next()) == S_OK) {
        QString name;
        if (succeeded(readText(name,
                               [&](char16_t* buffer, std::uint32_t count, std::uint32_t* required) {
                                   return names->GetPropertyName(buffer, count, required);
                               }))
            && !name.isEmpty())
            out << name;
    }
    return result;
}

HRESULT CContactHelper::CreateArrayNode(IContactProperties* properties, const QString& collection,
                                        QString& element)
{
    if (!properties)
        return E_POINTER;
    return readText(element, [&](char16_t* buffer, std::uint32_t count, std::uint32_t* required) {
        return properties->CreateArrayNode(platform::utf16Of(collection), 0, true, buffer, count,
                                           required);
    });
}

HRESULT CContactHelper::SetStringProperty(IContactProperties* properties, const QString& path,
                                          const QString& value, bool createMissing)
{
    if (!properties)
        return E_POINTER;
    if (value.isEmpty()) {
        const HRESULT result = properties->DeleteProperty(platform::utf16Of(path), 0);
        return result == kContactPathNotFound ? S_OK : result;
    }
    const HRESULT result =
        properties->SetString(platform::utf16Of(path), 0, platform::utf16Of(value));
    const qsizetype slash = path.indexOf(u'/');
    if (result != kContactPathNotFound || !createMissing || slash < 0)
        return result;
    QString element;
    const HRESULT created = CreateArrayNode(properties, path.left(slash), element);
    if (failed(created))
        return created;
    return SetStringProperty(properties, path, value, false);
}

HRESULT CContactHelper::GetStringProperty(IContactProperties* properties, const QString& path,
                                          QString& out)
{
    if (!properties)
        return E_POINTER;
    return readText(out, [&](char16_t* buffer, std::uint32_t count, std::uint32_t* required) {
        return properties->GetString(platform::utf16Of(path), 0, buffer, count, required);
    });
}

HRESULT CContactHelper::GetContactPath(IContact* contact, QString& out)
{
    if (!contact)
        return E_POINTER;
    return readText(out, [&](char16_t* buffer, std::uint32_t count, std::uint32_t* required) {
        return contact->GetPath(buffer, count, required);
    });
}

HRESULT CContactHelper::GetContactId(IContact* contact, QString& out, bool cut)
{
    if (!contact)
        return E_POINTER;
    const HRESULT result =
        readText(out, [&](char16_t* buffer, std::uint32_t count, std::uint32_t* required) {
            return contact->GetContactID(buffer, count, required);
        });
    if (cut && !out.isEmpty())
        out = CutContactId(out);
    return result;
}

HRESULT CContactHelper::SetBinaryProperty(IContactProperties* properties, const QString& path,
                                          const QString& contentType, const QByteArray& bytes)
{
    if (!properties || path.isEmpty())
        return E_POINTER;
    const platform::ComponentPtr<platform::IStream> stream = platform::createMemoryStream(bytes);
    if (!stream)
        return E_POINTER;
    return properties->SetBinary(platform::utf16Of(path), 0, platform::utf16Of(contentType),
                                 stream.get());
}

HRESULT CContactHelper::GetBinaryProperty(IContactProperties* properties, const QString& path,
                                          QString& contentType, QByteArray& bytes)
{
    bytes.clear();
    if (!properties)
        return E_POINTER;
    platform::IStream* stream = nullptr;
    const HRESULT result = readText(contentType, [&](char16_t* buffer, std::uint32_t count,
                                                     std::uint32_t* required) {
        if (stream) {
            stream->release();
            stream = nullptr;
        }
        return properties->GetBinary(platform::utf16Of(path), 0, buffer, count, required, &stream);
    });
    if (stream) {
        if (succeeded(result))
            bytes = platform::streamContent(stream);
        stream->release();
    }
    return result;
}

HRESULT CContactHelper::RenameContactFile(const QString& oldPath, const QString& newName,
                                          QString* newPath)
{
    if (oldPath.isEmpty() || newName.isEmpty())
        return E_INVALIDARG;
    const QFileInfo old(oldPath);
    if (!old.isFile())
        return E_FAIL;
    const QString folder = old.path() + u'/';
    const QString extension = old.suffix().isEmpty() ? QString() : u'.' + old.suffix();
    QString path = folder + newName + extension;
    if (path == oldPath)
        return E_FAIL;
    // Each name is taken only if no file has it as the file is renamed: a file that another
    // program makes under it meanwhile is never replaced.
    bool renamed = platform::renameInFolder(AT_FDCWD, oldPath, path);
    for (int number = 1; !renamed && errno == EEXIST; ++number) {
        path = folder + u"%1 (%2)%3"_qs.arg(newName).arg(number).arg(extension);
        renamed = platform::renameInFolder(AT_FDCWD, oldPath, path);
    }
    if (!renamed)
        return E_FAIL;
    if (newPath)
        *newPath = path;
    return S_OK;
}

HRESULT CContactHelper::FindDuplicateIds(IContactManager* manager, CDuplicateIDArray& out)
{
    if (!manager)
        return S_FALSE;
    IContactCollection* rawContacts = nullptr;
    const HRESULT got = manager->GetContacts(&rawContacts);
    if (failed(got) || !rawContacts)
        return failed(got) ? got : E_FAIL;
    platform::ComponentPtr<IContactCollection> contacts(rawContacts);
    rawContacts->release();

    // Records in collection order, grouped by their cut id through a hash.
    std::vector<std::unique_ptr<CDuplicateID>> records;
    QHash<QString, std::vector<std::size_t>> byId;
    contacts->Reset();
    HRESULT result = S_OK;
    while ((result = contacts->Next()) == S_OK) {
        IContact* raw = nullptr;
        if (failed(contacts->GetCurrent(&raw)) || !raw)
            continue;
        platform::ComponentPtr<IContact> contact(raw);
        raw->release();
        QString id;
        GetContactId(contact.get(), id, false);
        if (id.isEmpty())
            continue;
        auto record = std::make_unique<CDuplicateID>();
        record->m_strFullId = id;
        record->m_strContactId = CutContactId(id);
        const qsizetype mark = id.indexOf(kPathMark);
        record->m_strPath = mark < 0 ? QString() : id.mid(mark + kPathMark.size());
        byId[record->m_strContactId].push_back(records.size());
        records.push_back(std::move(record));
    }
    if (failed(result))
        return result;

    bool found = false;
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (!records[index])
            continue;
        const std::vector<std::size_t>& same = byId.value(records[index]->m_strContactId);
        if (same.size() < 2)
            continue;
        std::vector<GroupMember> group;
        for (std::size_t other : same) {
            if (other != index)
                group.push_back({std::move(records[other]), {}});
        }
        group.push_back({std::move(records[index]), {}});
        for (GroupMember& member : group) {
            CDuplicateID& record = *member.record;
            record.m_strPath = unquoted(record.m_strPath);
            record.m_dtCreated = creationTime(record.m_strPath);
            member.precise = preciseCreationTime(QFileInfo(record.m_strPath));
        }
        sortByCreation(group);
        for (std::size_t member = 1; member < group.size(); ++member) {
            out.Add(std::move(group[member].record));
            found = true;
        }
    }
    return found ? S_OK : result == S_FALSE ? S_OK : result;
}

HRESULT CContactHelper::AssignNewContactId(IContact* contact)
{
    if (!contact)
        return S_FALSE;
    QString oldId;
    QString path;
    GetContactId(contact, oldId, true);
    GetContactPath(contact, path);
    const platform::ComponentPtr<platform::IStream> saved = platform::createMemoryStream();
    auto* persist =
        static_cast<IPersistStreamInit*>(contact->queryInterface(IPersistStreamInit::kInterfaceId));
    const HRESULT save = persist && saved ? persist->Save(saved.get(), false) : E_FAIL;
    contact->release();
    if (failed(save))
        return save;

    platform::ComponentPtr<IContact> fresh =
        platform::createComponent(kContactClass).as<IContact>();
    auto freshPersist = fresh.as<IPersistStreamInit>();
    if (!fresh || !freshPersist || failed(freshPersist->InitNew()))
        return E_FAIL;
    QString newId;
    GetContactId(fresh.get(), newId, true);
    if (newId.isEmpty())
        return E_FAIL;

    QByteArray bytes = platform::streamContent(saved.get());
    bytes.replace(idPattern(oldId), idPattern(newId));
    // The file is replaced in one step: a failed write keeps the contact as it was.
    return platform::replaceFile(path, bytes) ? S_OK : E_FAIL;
}

} // namespace windowspim
