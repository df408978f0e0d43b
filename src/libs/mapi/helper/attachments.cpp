// Attachments as ATTACH properties, and the picture of a contact.

#include "mapi/helper/mapihelper.h"

#include "mapi/helper/guarded.h"
#include "mapi/helper/proptags.h"
#include "mapi/helper/tablerows.h"

#include "syncmodel/bytes/base64encdec.h"
#include "syncmodel/vobject/binaryvalue.h"
#include "syncmodel/vobject/property.h"
#include "syncmodel/vobject/valuetext.h"

namespace mapi {

namespace {

const QString kAttachName = u"ATTACH"_qs;
const QString kPictureName = u"ContactPicture.jpg"_qs;
const QString kBinaryParameters = u"VALUE=BINARY2;CHARSET=UTF-8"_qs;
const QString kLinkParameters = u"VALUE=URL;CHARSET=UTF-8"_qs;

platform::IStream* streamOf(Held<platform::IComponent>& object)
{
    return object ? static_cast<platform::IStream*>(
               object->queryInterface(platform::IStream::kInterfaceId))
                  : nullptr;
}

HRESULT readAll(platform::IStream* stream, QByteArray& bytes)
{
    std::uint64_t size = 0;
    HRESULT result = stream->size(size);
    if (result < 0)
        return result;
    bytes = QByteArray(qsizetype(std::uint32_t(size)), '\0');
    stream->seek(0, platform::SeekOrigin::Start, nullptr);
    std::uint32_t done = 0;
    result = stream->read(bytes.data(), std::uint32_t(bytes.size()), &done);
    bytes.truncate(done);
    return result;
}

HRESULT writeAll(platform::IStream* stream, const QByteArray& bytes)
{
    stream->seek(0, platform::SeekOrigin::Start, nullptr);
    stream->setSize(0);
    HRESULT result = stream->write(bytes.constData(), std::uint32_t(bytes.size()));
    if (result >= 0)
        result = stream->commit(platform::STGC_OVERWRITE);
    return result;
}

} // namespace

HRESULT CMapiHelper::GetAttachmentsSize(IMessage* message, ULONG& size)
{
    size = 0;
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (!message)
        return E_ACCESSDENIED;
    Held<IMAPITable> table;
    HRESULT result =
        guarded([&] { return message->GetAttachmentTable(UnicodeFlag(m_bUnicode), table.out()); });
    if (result < 0 || !table)
        return result < 0 ? result : E_FAIL;
    const TagList<1> columns{1, {PR_ATTACH_SIZE}};
    guarded([&] { return table->SetColumns(columns.get(), 0); });
    result = readRows(*this, table.get(), [&](const SRowSet& rows) {
        for (ULONG index = 0; index < rows.cRows; ++index) {
            if (rows.aRow[index].lpProps[0].ulPropTag == PR_ATTACH_SIZE)
                size += ULONG(rows.aRow[index].lpProps[0].Value.l);
        }
        return true;
    });
    return result;
}

HRESULT CMapiHelper::ReadAttachments(IMessage* message, syncmodel::CvPropertyArray* properties)
{
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (!message)
        return E_ACCESSDENIED;
    Held<IMAPITable> table;
    HRESULT result =
        guarded([&] { return message->GetAttachmentTable(UnicodeFlag(m_bUnicode), table.out()); });
    if (result < 0 || !table)
        return result < 0 ? result : E_FAIL;
    const TagList<1> columns{1, {PR_ATTACH_NUM}};
    guarded([&] { return table->SetColumns(columns.get(), 0); });
    const TagList<5> wanted{5,
                            {PR_ATTACH_SIZE, PR_ATTACH_METHOD,
                             StringPropTag(m_bUnicode, PR_ATTACH_FILENAME),
                             StringPropTag(m_bUnicode, PR_ATTACH_LONG_FILENAME),
                             StringPropTag(m_bUnicode, PR_ATTACH_PATHNAME)}};
    bool anyBuilt = false;
    result = readRows(*this, table.get(), [&](const SRowSet& rows) {
        for (ULONG index = 0; index < rows.cRows; ++index) {
            if (rows.aRow[index].lpProps[0].ulPropTag != PR_ATTACH_NUM)
                continue;
            const ULONG number = ULONG(rows.aRow[index].lpProps[0].Value.l);
            Held<IAttach> attachment;
            result = guarded([&] {
                return message->OpenAttach(number, nullptr, MAPI_BEST_ACCESS, attachment.out());
            });
            if (result < 0 || !attachment)
                continue;
            ULONG count = 0;
            SPropValue* values = nullptr;
            result = guarded([&] {
                return attachment->GetProps(wanted.get(), UnicodeFlag(m_bUnicode), &count, &values);
            });
            std::int32_t method = 0;
            QString fileName;
            QString longName;
            QString path;
            if (values && count == 5) {
                GetLongValue(&values[1], method);
                GetStringValue(&values[2], fileName);
                GetStringValue(&values[3], longName);
                GetStringValue(&values[4], path);
            }
            FreeBuffer(values);
            std::unique_ptr<syncmodel::CvProperty> built;
            if (ULONG(method) == ATTACH_BY_VALUE) {
                Held<platform::IComponent> object;
                result = guarded([&] {
                    return attachment->OpenProperty(
                        PR_ATTACH_DATA_BIN, platform::IStream::kInterfaceId, 0, 0, object.out());
                });
                QByteArray bytes;
                platform::IStream* stream = streamOf(object);
                if (result < 0 || !stream || readAll(stream, bytes) < 0)
                    continue;
                const QString name = longName.isEmpty() ? fileName : longName;
                QString parameters;
                syncmodel::BuildAttachmentNameParameter(parameters, name, kBinaryParameters);
                built = std::make_unique<syncmodel::CvProperty>(
                    kAttachName, parameters, syncmodel::MakeBinaryValue(name, bytes));
            } else if (ULONG(method) >= ATTACH_BY_REFERENCE
                       && ULONG(method) <= ATTACH_BY_REF_ONLY) {
                QString parameters;
                syncmodel::BuildAttachmentNameParameter(parameters, fileName, kLinkParameters);
                built = std::make_unique<syncmodel::CvProperty>(kAttachName, parameters, path);
            }
            if (built) {
                anyBuilt = true;
                if (properties)
                    properties->Add(std::move(built));
            }
        }
        return true;
    });
    if (!properties && anyBuilt)
        return E_FAIL;
    return result;
}

HRESULT CMapiHelper::WriteAttachments(IMessage* message,
                                      const syncmodel::CvPropertyArray* properties)
{
    if (!properties || properties->IsEmpty())
        return S_FALSE;
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (!message)
        return E_ACCESSDENIED;
    Held<IMAPITable> table;
    HRESULT result =
        guarded([&] { return message->GetAttachmentTable(UnicodeFlag(m_bUnicode), table.out()); });
    if (result < 0 || !table)
        return result < 0 ? result : E_FAIL;
    const TagList<6> columns{6,
                             {PR_ATTACH_NUM, PR_ATTACH_SIZE, PR_ATTACH_METHOD,
                              StringPropTag(m_bUnicode, PR_ATTACH_FILENAME),
                              StringPropTag(m_bUnicode, PR_ATTACH_LONG_FILENAME),
                              StringPropTag(m_bUnicode, PR_ATTACH_PATHNAME)}};
    guarded([&] { return table->SetColumns(columns.get(), 0); });

    for (int index = 0; index < properties->GetSize(); ++index) {
        const syncmodel::CvProperty* property = properties->GetAt(index);
        const syncmodel::BinaryValueParts parts = syncmodel::SplitBinaryValue(property->GetValue());
        const QByteArray bytes = syncmodel::BinaryValueBytes(property->GetValue());
        const QString& name = parts.text;

        // Every search reads the whole table: an attachment may lie before the last one found.
        guarded([&] { return table->SeekRow(BOOKMARK_BEGINNING, 0, nullptr); });
        std::optional<ULONG> found;
        result = readRows(*this, table.get(), [&](const SRowSet& rows) {
            for (ULONG row = 0; row < rows.cRows && !found; ++row) {
                const SPropValue* values = rows.aRow[row].lpProps;
                QString fileName;
                QString longName;
                GetStringValue(&values[3], fileName);
                GetStringValue(&values[4], longName);
                if (values[0].ulPropTag == PR_ATTACH_NUM && (longName == name || fileName == name))
                    found = ULONG(values[0].Value.l);
            }
            return !found;
        });

        Held<IAttach> attachment;
        if (found && bytes.isEmpty()) {
            result = guarded([&] { return message->DeleteAttach(*found, 0, nullptr, 0); });
            continue;
        }
        if (bytes.isEmpty())
            continue;
        ULONG number = found.value_or(0);
        result = guarded([&] {
            return found ? message->OpenAttach(number, nullptr, MAPI_BEST_ACCESS, attachment.out())
                         : message->CreateAttach(nullptr, 0, &number, attachment.out());
        });
        if (result < 0 || !attachment)
            continue;
        Held<platform::IComponent> object;
        result = guarded([&] {
            return attachment->OpenProperty(PR_ATTACH_DATA_BIN, platform::IStream::kInterfaceId, 2,
                                            MAPI_CREATE | MAPI_MODIFY, object.out());
        });
        platform::IStream* stream = streamOf(object);
        if (result < 0 || !stream)
            continue;
        result = writeAll(stream, bytes);
        if (result < 0)
            continue;
        SPropValue values[4]{};
        SetLongValue(&values[0], PR_ATTACH_METHOD, std::int32_t(ATTACH_BY_VALUE));
        SetStringValue(&values[1], StringPropTag(m_bUnicode, PR_ATTACH_FILENAME), name);
        SetStringValue(&values[2], StringPropTag(m_bUnicode, PR_ATTACH_LONG_FILENAME), name);
        SetStringValue(&values[3], StringPropTag(m_bUnicode, PR_ATTACH_PATHNAME), name);
        result = guarded([&] { return attachment->SetProps(4, values, nullptr); });
        if (result >= 0)
            result = guarded([&] { return attachment->SaveChanges(FORCE_SAVE); });
    }
    return result;
}

HRESULT CMapiHelper::FindContactPicture(IMAPITable* attachments, ULONG& number)
{
    if (!attachments)
        return E_FAIL;
    const TagList<3> columns{3,
                             {PR_ATTACH_NUM, StringPropTag(m_bUnicode, PR_ATTACH_LONG_FILENAME),
                              PR_ATTACHMENT_CONTACTPHOTO}};
    if (guarded([&] { return attachments->SetColumns(columns.get(), 0); }) < 0)
        return S_FALSE;
    std::optional<ULONG> found;
    readRows(*this, attachments, [&](const SRowSet& rows) {
        // A row marked as the photo wins over one that only has the photo's name.
        for (ULONG row = 0; row < rows.cRows && !found; ++row) {
            const SPropValue* values = rows.aRow[row].lpProps;
            if (values[0].ulPropTag == PR_ATTACH_NUM
                && values[2].ulPropTag == PR_ATTACHMENT_CONTACTPHOTO && values[2].Value.b)
                found = ULONG(values[0].Value.l);
        }
        for (ULONG row = 0; row < rows.cRows && !found; ++row) {
            const SPropValue* values = rows.aRow[row].lpProps;
            QString longName;
            GetStringValue(&values[1], longName);
            if (values[0].ulPropTag == PR_ATTACH_NUM && longName == kPictureName)
                found = ULONG(values[0].Value.l);
        }
        return !found;
    });
    if (!found)
        return S_FALSE;
    number = *found;
    return S_OK;
}

HRESULT CMapiHelper::GetPictureB64(IMessage* contact, QString& base64)
{
    base64.clear();
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (!contact)
        return E_ACCESSDENIED;
    Held<IMAPITable> table;
    HRESULT result =
        guarded([&] { return contact->GetAttachmentTable(UnicodeFlag(m_bUnicode), table.out()); });
    if (result < 0 || !table)
        return result < 0 ? result : E_FAIL;
    ULONG number = 0;
    if (FindContactPicture(table.get(), number) != S_OK)
        return S_FALSE;
    Held<IAttach> attachment;
    result = guarded(
        [&] { return contact->OpenAttach(number, nullptr, MAPI_BEST_ACCESS, attachment.out()); });
    if (result < 0 || !attachment)
        return result < 0 ? result : E_FAIL;
    Held<platform::IComponent> object;
    result = guarded([&] {
        return attachment->OpenProperty(PR_ATTACH_DATA_BIN, platform::IStream::kInterfaceId, 0, 0,
                                        object.out());
    });
    platform::IStream* stream = streamOf(object);
    if (result < 0 || !stream)
        return result < 0 ? result : E_FAIL;
    QByteArray bytes;
    result = readAll(stream, bytes);
    if (result < 0)
        return result;
    const syncmodel::CByteStream input(bytes);
    std::unique_ptr<syncmodel::CByteStream> encoded;
    result = syncmodel::CBase64EncDec().Encode(&input, input.GetLength(), encoded, true, true);
    if (result >= 0 && encoded)
        base64 = QString::fromLatin1(encoded->bytes());
    return result;
}

HRESULT CMapiHelper::SetPictureB64(IMessage* contact, const QString& base64, ULONG hasPictureTag)
{
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (!contact)
        return E_ACCESSDENIED;
    Held<IMAPITable> table;
    HRESULT result =
        guarded([&] { return contact->GetAttachmentTable(UnicodeFlag(m_bUnicode), table.out()); });
    if (result < 0 || !table)
        return result < 0 ? result : E_FAIL;
    ULONG number = 0;
    const bool found = FindContactPicture(table.get(), number) == S_OK;
    if (found) {
        result = guarded([&] { return contact->DeleteAttach(number, 0, nullptr, 0); });
        if (result >= 0) {
            SPropValue flag{};
            SetBooleanValue(&flag, hasPictureTag, false);
            guarded([&] { return contact->SetProps(1, &flag, nullptr); });
        }
    }
    if (base64.isEmpty())
        return found ? result : S_FALSE;
    const syncmodel::CByteStream text(base64.toLatin1());
    std::unique_ptr<syncmodel::CByteStream> decoded;
    if (syncmodel::CBase64EncDec().Decode(&text, decoded) == 0 || !decoded)
        return S_FALSE;

    Held<IAttach> attachment;
    result = guarded([&] { return contact->CreateAttach(nullptr, 0, &number, attachment.out()); });
    if (result < 0 || !attachment)
        return result < 0 ? result : E_FAIL;
    CHeapArray arena(this, u"SetPictureB64"_qs);
    SPropValue values[7]{};
    SetLongValue(&values[0], PR_ATTACH_METHOD, std::int32_t(ATTACH_BY_VALUE));
    SetLongValue(&values[1], PR_RENDERING_POSITION, -1);
    SetStringValue(&values[2], StringPropTag(m_bUnicode, PR_ATTACH_LONG_FILENAME), kPictureName);
    SetStringValue(&values[3], StringPropTag(m_bUnicode, PR_ATTACH_FILENAME), QString());
    SetStringValue(&values[4], StringPropTag(m_bUnicode, PR_DISPLAY_NAME), kPictureName);
    SetStringValue(&values[5], StringPropTag(m_bUnicode, PR_ATTACH_EXTENSION), u".jpg"_qs);
    SetBooleanValue(&values[6], PR_ATTACHMENT_CONTACTPHOTO, true);
    result = guarded([&] { return attachment->SetProps(7, values, nullptr); });
    if (result < 0)
        return result;
    Held<platform::IComponent> object;
    result = guarded([&] {
        return attachment->OpenProperty(PR_ATTACH_DATA_BIN, platform::IStream::kInterfaceId, 2,
                                        MAPI_CREATE | MAPI_MODIFY, object.out());
    });
    platform::IStream* stream = streamOf(object);
    if (result < 0 || !stream)
        return result < 0 ? result : E_FAIL;
    result = writeAll(stream, decoded->bytes());
    if (result >= 0)
        result = guarded([&] { return attachment->SaveChanges(0); });
    if (result >= 0) {
        SPropValue flag{};
        SetBooleanValue(&flag, hasPictureTag, true);
        result = guarded([&] { return contact->SetProps(1, &flag, nullptr); });
    }
    return result;
}

} // namespace mapi
