// The typed value operations and the streams of large values.

#include "mapi/helper/mapihelper.h"

#include "mapi/helper/guarded.h"
#include "mapi/helper/proptags.h"

#include "platform/codepage.h"

namespace mapi {

namespace {

bool isText(ULONG type)
{
    return type == PT_STRING8 || type == PT_UNICODE;
}

/// What a get answers for a value that is not of `type`.
HRESULT answerForOther(const SPropValue* value, ULONG type)
{
    if (!value)
        return E_INVALIDARG;
    if (PROP_TYPE(value->ulPropTag) == PT_ERROR)
        return value->Value.err == MAPI_E_NOT_FOUND ? S_FALSE : value->Value.err;
    return PROP_TYPE(value->ulPropTag) == type ? S_OK : S_FALSE;
}

HRESULT storeTag(SPropValue* value, ULONG tag, ULONG type)
{
    if (!value)
        return E_INVALIDARG;
    value->ulPropTag = tag;
    return PROP_TYPE(tag) == type ? S_OK : E_FAIL;
}

QByteArray readWholeStream(platform::IStream* stream, HRESULT& result)
{
    std::uint64_t size = 0;
    result = stream->size(size);
    if (result < 0)
        return {};
    QByteArray bytes(qsizetype(std::uint32_t(size)), '\0');
    stream->seek(0, platform::SeekOrigin::Start, nullptr);
    std::uint32_t done = 0;
    result = stream->read(bytes.data(), std::uint32_t(bytes.size()), &done);
    bytes.truncate(done);
    return bytes;
}

} // namespace

HRESULT ReadPropertyStream(IMAPIProp& item, ULONG tag, QByteArray& bytes)
{
    bytes.clear();
    Held<platform::IComponent> object;
    HRESULT result = guarded([&] {
        return item.OpenProperty(tag, platform::IStream::kInterfaceId, 0, 0, object.out());
    });
    auto* stream = object ? static_cast<platform::IStream*>(
                       object->queryInterface(platform::IStream::kInterfaceId))
                          : nullptr;
    if (result < 0 || !stream)
        return result < 0 ? result : E_FAIL;
    bytes = readWholeStream(stream, result);
    return result < 0 ? result : S_OK;
}

HRESULT WritePropertyStream(IMAPIProp& item, ULONG tag, const QByteArray& bytes)
{
    Held<platform::IComponent> object;
    HRESULT result = guarded([&] {
        return item.OpenProperty(tag, platform::IStream::kInterfaceId, 2, MAPI_CREATE | MAPI_MODIFY,
                                 object.out());
    });
    auto* stream = object ? static_cast<platform::IStream*>(
                       object->queryInterface(platform::IStream::kInterfaceId))
                          : nullptr;
    if (result < 0 || !stream)
        return result < 0 ? result : E_FAIL;
    stream->seek(0, platform::SeekOrigin::Start, nullptr);
    stream->setSize(0);
    result = stream->write(bytes.constData(), std::uint32_t(bytes.size()));
    if (result >= 0)
        result = stream->commit(platform::STGC_OVERWRITE);
    return result;
}

HRESULT CMapiHelper::SetLongValue(SPropValue* value, ULONG tag, std::int32_t number)
{
    const HRESULT result = storeTag(value, tag, PT_LONG);
    if (result == S_OK)
        value->Value.l = number;
    return result;
}

HRESULT CMapiHelper::GetLongValue(const SPropValue* value, std::int32_t& number)
{
    number = 0;
    const HRESULT result = answerForOther(value, PT_LONG);
    if (result == S_OK)
        number = value->Value.l;
    return result;
}

HRESULT CMapiHelper::SetBooleanValue(SPropValue* value, ULONG tag, bool flag)
{
    const HRESULT result = storeTag(value, tag, PT_BOOLEAN);
    if (result == S_OK)
        value->Value.b = flag ? 1 : 0;
    return result;
}

HRESULT CMapiHelper::GetBooleanValue(const SPropValue* value, bool& flag)
{
    flag = false;
    const HRESULT result = answerForOther(value, PT_BOOLEAN);
    if (result == S_OK)
        flag = value->Value.b != 0;
    return result;
}

HRESULT CMapiHelper::SetDoubleValue(SPropValue* value, ULONG tag, double number)
{
    const HRESULT result = storeTag(value, tag, PT_DOUBLE);
    if (result == S_OK)
        value->Value.dbl = number;
    return result;
}

HRESULT CMapiHelper::GetDoubleValue(const SPropValue* value, double& number)
{
    number = 0.0;
    const HRESULT result = answerForOther(value, PT_DOUBLE);
    if (result == S_OK)
        number = value->Value.dbl;
    return result;
}

HRESULT CMapiHelper::SetSysTimeValue(SPropValue* value, ULONG tag, FILETIME time)
{
    const HRESULT result = storeTag(value, tag, PT_SYSTIME);
    if (result == S_OK)
        value->Value.ft = time;
    return result;
}

HRESULT CMapiHelper::GetSysTimeValue(const SPropValue* value, FILETIME& time)
{
    time = {};
    const HRESULT result = answerForOther(value, PT_SYSTIME);
    if (result == S_OK)
        time = value->Value.ft;
    return result;
}

HRESULT CMapiHelper::SetStringValue(SPropValue* value, ULONG tag, const QString& text, void* parent)
{
    if (!value)
        return E_INVALIDARG;
    value->ulPropTag = tag;
    if (PROP_TYPE(tag) == PT_UNICODE)
        value->Value.lpszW = m_Heap.CopyWideString(text, parent);
    else if (PROP_TYPE(tag) == PT_STRING8)
        value->Value.lpszA = m_Heap.ToAnsi(text);
    else
        return E_FAIL;
    return S_OK;
}

HRESULT CMapiHelper::GetStringValue(const SPropValue* value, QString& text)
{
    text.clear();
    if (!value)
        return E_INVALIDARG;
    const ULONG type = PROP_TYPE(value->ulPropTag);
    if (type == PT_UNICODE) {
        text = value->Value.lpszW ? QString::fromUtf16(value->Value.lpszW) : QString();
        return S_OK;
    }
    if (type == PT_STRING8) {
        text = value->Value.lpszA ? platform::fromSystemCodePage(value->Value.lpszA) : QString();
        return S_OK;
    }
    return answerForOther(value, PT_UNICODE);
}

HRESULT CMapiHelper::SetMultiStringValue(SPropValue* value, ULONG tag, const QStringList& texts)
{
    if (!value || texts.isEmpty())
        return E_INVALIDARG;
    value->ulPropTag = tag;
    const ULONG count = ULONG(texts.size());
    if (PROP_TYPE(tag) == PT_MV_UNICODE) {
        auto** array =
            static_cast<char16_t**>(m_Heap.AllocateMapiBlock(ULONG(sizeof(char16_t*) * count)));
        if (!array)
            return E_OUTOFMEMORY;
        for (ULONG index = 0; index < count; ++index)
            array[index] = m_Heap.CopyWideString(texts[index]);
        value->Value.MVszW = {count, array};
        return S_OK;
    }
    if (PROP_TYPE(tag) == PT_MV_STRING8) {
        auto** array = static_cast<char**>(m_Heap.AllocateMapiBlock(ULONG(sizeof(char*) * count)));
        if (!array)
            return E_OUTOFMEMORY;
        for (ULONG index = 0; index < count; ++index)
            array[index] = m_Heap.ToAnsi(texts[index]);
        value->Value.MVszA = {count, array};
        return S_OK;
    }
    return E_FAIL;
}

HRESULT CMapiHelper::GetMultiStringValue(const SPropValue* value, QStringList& texts)
{
    texts.clear();
    if (!value)
        return E_INVALIDARG;
    const ULONG type = PROP_TYPE(value->ulPropTag);
    if (type == PT_MV_UNICODE) {
        for (ULONG index = 0; index < value->Value.MVszW.cValues; ++index)
            texts << QString::fromUtf16(value->Value.MVszW.lppszW[index]);
        return S_OK;
    }
    if (type == PT_MV_STRING8) {
        for (ULONG index = 0; index < value->Value.MVszA.cValues; ++index)
            texts << platform::fromSystemCodePage(value->Value.MVszA.lppszA[index]);
        return S_OK;
    }
    return answerForOther(value, PT_MV_UNICODE);
}

HRESULT CMapiHelper::SetMultiLongValue(SPropValue* value, ULONG tag,
                                       const std::vector<std::int32_t>& numbers)
{
    if (!value || numbers.empty())
        return E_INVALIDARG;
    const HRESULT result = storeTag(value, tag, PT_MV_LONG);
    if (result != S_OK)
        return result;
    std::int32_t* array = m_Heap.AllocateLongs(ULONG(numbers.size()));
    std::copy(numbers.begin(), numbers.end(), array);
    value->Value.MVl = {ULONG(numbers.size()), array};
    return S_OK;
}

HRESULT CMapiHelper::SetBinaryValue(SPropValue* value, ULONG tag,
                                    const syncmodel::CByteStream& bytes)
{
    const HRESULT result = storeTag(value, tag, PT_BINARY);
    if (result == S_OK)
        value->Value.bin = {ULONG(bytes.GetLength()),
                            m_Heap.CopyBytes(bytes.GetData(), ULONG(bytes.GetLength()))};
    return result;
}

HRESULT CMapiHelper::GetBinaryValue(const SPropValue* value, syncmodel::CByteStream& bytes)
{
    bytes.Clear();
    if (!value)
        return E_INVALIDARG;
    if (PROP_TYPE(value->ulPropTag) == PT_BINARY) {
        bytes.Set(value->Value.bin.lpb, int(value->Value.bin.cb));
        return S_OK;
    }
    const HRESULT result = answerForOther(value, PT_BINARY);
    return result == S_FALSE && PROP_TYPE(value->ulPropTag) != PT_ERROR ? E_FAIL : result;
}

HRESULT CMapiHelper::GetStringProperty(const SPropValue* value, IMAPIProp* item, ULONG tag,
                                       QString& text)
{
    if (!value)
        return E_ACCESSDENIED;
    const HRESULT result = GetStringValue(value, text);
    if (result != E_OUTOFMEMORY)
        return result;
    return item ? ReadStreamString(item, tag, text) : E_ACCESSDENIED;
}

HRESULT CMapiHelper::GetBinaryProperty(const SPropValue* value, IMAPIProp* item, ULONG tag,
                                       syncmodel::CByteStream& bytes)
{
    if (!value)
        return E_FAIL;
    const HRESULT result = GetBinaryValue(value, bytes);
    if (result != E_OUTOFMEMORY)
        return result;
    return item ? ReadStreamBinary(item, tag, bytes) : E_ACCESSDENIED;
}

HRESULT CMapiHelper::ReadStreamString(IMAPIProp* item, ULONG tag, QString& text)
{
    text.clear();
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (!item)
        return E_ACCESSDENIED;
    if (!isText(PROP_TYPE(tag)))
        return E_FAIL;
    QByteArray bytes;
    const HRESULT result = ReadPropertyStream(*item, tag, bytes);
    if (result < 0)
        return result;
    if (PROP_TYPE(tag) == PT_STRING8)
        text = platform::fromSystemCodePage(bytes);
    else
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                  bytes.size() / 2);
    return S_OK;
}

HRESULT CMapiHelper::ReadStreamBinary(IMAPIProp* item, ULONG tag, syncmodel::CByteStream& bytes)
{
    bytes.Clear();
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (!item)
        return E_ACCESSDENIED;
    if (PROP_TYPE(tag) != PT_BINARY)
        return E_FAIL;
    QByteArray read;
    const HRESULT result = ReadPropertyStream(*item, tag, read);
    if (result < 0)
        return result;
    bytes = syncmodel::CByteStream(read);
    return S_OK;
}

HRESULT CMapiHelper::WriteStreamProperty(IMAPIProp* item, ULONG tag, const char16_t* wideText,
                                         const char* narrowText)
{
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (!item)
        return E_ACCESSDENIED;
    QByteArray bytes;
    if (wideText)
        bytes = QByteArray(reinterpret_cast<const char*>(wideText),
                           qsizetype(std::char_traits<char16_t>::length(wideText) * 2));
    else if (narrowText)
        bytes = QByteArray(narrowText);
    return WritePropertyStream(*item, tag, bytes);
}

HRESULT CMapiHelper::SetStringProperty(IMAPIProp* item, ULONG tag, const QString& text)
{
    if (PROP_TYPE(tag) == PT_UNICODE)
        return WriteStreamProperty(item, tag, reinterpret_cast<const char16_t*>(text.utf16()),
                                   nullptr);
    return WriteStreamProperty(item, tag, nullptr, m_Heap.ToAnsi(text));
}

HRESULT CMapiHelper::GetEntryProperties(IMAPIProp* item, const SPropTagArray* tags, ULONG& count,
                                        SPropValue*& values)
{
    count = 0;
    values = nullptr;
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (!item)
        return E_ACCESSDENIED;
    if (!tags)
        return E_INVALIDARG;
    const HRESULT result =
        guarded([&] { return item->GetProps(tags, UnicodeFlag(m_bUnicode), &count, &values); });
    if (result == DISP_E_EXCEPTION)
        m_LastError = u"IMAPIProp::GetProps raised an exception"_qs;
    else if (result < 0)
        m_LastError = QString::asprintf("IMAPIProp::GetProps answered 0x%08X", ULONG(result));
    return result;
}

HRESULT CMapiHelper::SetEntryProperties(IMAPIProp* item, const SPropValue* values, ULONG count,
                                        SPropProblemArray** problems)
{
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (!item)
        return E_ACCESSDENIED;
    if (!values)
        return E_INVALIDARG;
    return guarded([&] { return item->SetProps(count, values, problems); });
}

HRESULT CMapiHelper::DeleteEntryProperties(IMAPIProp* item, const SPropTagArray* tags,
                                           SPropProblemArray** problems)
{
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (!item)
        return E_ACCESSDENIED;
    if (!tags)
        return E_INVALIDARG;
    return guarded([&] { return item->DeleteProps(tags, problems); });
}

HRESULT CMapiHelper::GetIDsFromNames(IMAPIProp* item, ULONG count, MAPINAMEID** names,
                                     SPropTagArray*& tags)
{
    tags = nullptr;
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (!item)
        return E_ACCESSDENIED;
    if (!names)
        return E_INVALIDARG;
    const HRESULT result =
        guarded([&] { return item->GetIDsFromNames(count, names, MAPI_CREATE, &tags); });
    if (result == DISP_E_EXCEPTION)
        tags = nullptr;
    return result;
}

HRESULT CMapiHelper::SaveChanges(IMAPIProp* item, bool keepOpen)
{
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (!item)
        return E_ACCESSDENIED;
    const ULONG flags = keepOpen ? KEEP_OPEN_READWRITE | FORCE_SAVE : FORCE_SAVE;
    return guarded([&] { return item->SaveChanges(flags); });
}

HRESULT CMapiHelper::GetMessageClass(IMAPIProp* item, QString& messageClass)
{
    messageClass.clear();
    ULONG tags[] = {1, StringPropTag(m_bUnicode, PR_MESSAGE_CLASS)};
    ULONG count = 0;
    SPropValue* values = nullptr;
    HRESULT result =
        GetEntryProperties(item, reinterpret_cast<SPropTagArray*>(tags), count, values);
    if (result >= 0 && count == 1)
        result = GetStringValue(values, messageClass);
    FreeBuffer(values);
    return result;
}

HRESULT CMapiHelper::SetSentState(IMessage* message, bool sent)
{
    ULONG tags[] = {1, PR_MESSAGE_FLAGS};
    ULONG count = 0;
    SPropValue* values = nullptr;
    HRESULT result =
        GetEntryProperties(message, reinterpret_cast<SPropTagArray*>(tags), count, values);
    if (result == MAPI_E_NOT_READY || result == E_ACCESSDENIED)
        return result;
    std::int32_t flags = 0;
    if (count == 1)
        GetLongValue(values, flags);
    FreeBuffer(values);
    flags = sent ? flags & ~std::int32_t(MSGFLAG_UNSENT)
                 : flags | std::int32_t(MSGFLAG_UNSENT | MSGFLAG_UNMODIFIED);
    SPropValue value{};
    SetLongValue(&value, PR_MESSAGE_FLAGS, flags);
    return SetEntryProperties(message, &value, 1, nullptr);
}

HRESULT CMapiHelper::SubmitMessage(IMessage* message)
{
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (!message)
        return E_ACCESSDENIED;
    if (!m_pCurrentFolder || m_pCurrentFolder->m_nKind != FolderKind::Outbox)
        return E_FAIL;
    return guarded([&] { return message->SubmitMessage(0); });
}

} // namespace mapi
