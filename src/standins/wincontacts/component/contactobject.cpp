/*
 * Offers one contact, held in memory, through calls that take paths, raw UTF-16 text and caller's
 * buffers. The calls turn their arguments into Qt types and leave the finding and changing to
 * ContactData. Changes stay in memory until CommitChanges writes them to the contact's file or
 * Save writes the contact to a stream. An object has to be ready first, either made from data
 * already read or through InitNew. Answers in text go through fillBuffer, which reports the length
 * needed when the buffer is too small.
 */
#include "contactobject.h"

#include "faultanswers.h"
#include "propertynames.h"
#include "textbuffer.h"

#include "wincontacts/store/contactfolder.h"

#include "faults/store/storefaults.h"

#include "platform/storage/memorystream.h"

#include <QRegularExpression>

namespace contactstore {

namespace {

constexpr HRESULT kFailure = HRESULT(0x80004005u);
constexpr HRESULT kNotReady = HRESULT(0x8000FFFFu);
constexpr HRESULT kPointer = HRESULT(0x80004003u);

} // namespace

// The data has been read already, so the object is ready without InitNew.
CContactObject::CContactObject(ContactData data, QString path)
    : m_ready(true)
    , m_data(std::move(data))
    , m_path(std::move(path))
{}

HRESULT CContactObject::GetContactID(char16_t* buffer, std::uint32_t count, std::uint32_t* required)
{
    if (!m_ready)
        return kNotReady;
    return fillBuffer(contactIdText(m_data, m_path), buffer, count, required);
}

// A contact made by InitNew has no file, so it has no path to give.
HRESULT CContactObject::GetPath(char16_t* buffer, std::uint32_t count, std::uint32_t* required)
{
    if (!m_ready || m_path.isEmpty())
        return kNotReady;
    return fillBuffer(m_path, buffer, count, required);
}

HRESULT CContactObject::CommitChanges(std::uint32_t)
{
    if (!m_ready)
        return kNotReady;
    // Without a file there is nothing to write to, and the call still succeeds; such a contact
    // leaves memory through Save.
    if (m_path.isEmpty())
        return 0;
    // Lives until the return, so that it spans both the fault check and the write.
    const standinfaults::WriteHold hold(contactsFolder());
    if (const HRESULT refused = faultAnswer(StoreAccess::Write); refused != 0)
        return refused;
    return writeContactFile(m_path, m_data);
}

// Starts over with a new guid. The path is cleared too, or the next CommitChanges would write the
// new contact over the file of the old one.
HRESULT CContactObject::InitNew()
{
    m_data = ContactData::create();
    m_path.clear();
    m_ready = true;
    return 0;
}

HRESULT CContactObject::Save(platform::IStream* stream, bool)
{
    if (!m_ready)
        return kNotReady;
    if (!stream)
        return kPointer;
    const QByteArray bytes = m_data.toXml();
    // A stream may report success after taking only some of the bytes, so the count written is
    // compared as well.
    std::uint32_t written = 0;
    return stream->write(bytes.constData(), std::uint32_t(bytes.size()), &written) == 0
                   && written == std::uint32_t(bytes.size())
               ? 0
               : kFailure;
}

// An object that is not ready answers like one without the property, as both lead to a null value.
HRESULT CContactObject::GetString(const char16_t* path, std::uint32_t, char16_t* buffer,
                                  std::uint32_t count, std::uint32_t* required)
{
    const ContactValue* value = m_ready ? m_data.value(textOf(path)) : nullptr;
    if (!value)
        return wincontacts::kContactPathNotFound;
    // Bytes are not passed off as text; they have to be asked for with GetBinary.
    if (value->binary)
        return wincontacts::kContactInvalidData;
    return fillBuffer(value->text, buffer, count, required);
}

// Null is stored as an empty text and does not remove the property. The whole value is replaced,
// so a binary property becomes a text one.
HRESULT CContactObject::SetString(const char16_t* path, std::uint32_t, const char16_t* value)
{
    if (!m_ready)
        return kNotReady;
    ContactValue text;
    text.text = textOf(value);
    return m_data.setValue(textOf(path), text);
}

HRESULT CContactObject::GetBinary(const char16_t* path, std::uint32_t, char16_t* contentType,
                                  std::uint32_t count, std::uint32_t* required,
                                  platform::IStream** bytes)
{
    if (!bytes)
        return kPointer;
    *bytes = nullptr;
    const ContactValue* value = m_ready ? m_data.value(textOf(path)) : nullptr;
    if (!value)
        return wincontacts::kContactPathNotFound;
    if (!value->binary)
        return wincontacts::kContactInvalidData;
    // The content type is filled in before a stream is made: when its buffer is too small, the
    // caller gets the length and a null stream, and has nothing to release before calling again.
    const HRESULT filled = fillBuffer(value->contentType, contentType, count, required);
    if (filled != 0)
        return filled;
    // The local pointer gives up its reference at the return, so another one is taken for the
    // caller.
    platform::ComponentPtr<platform::IStream> stream = platform::createMemoryStream(value->bytes);
    stream->addRef();
    *bytes = stream.get();
    return 0;
}

HRESULT CContactObject::SetBinary(const char16_t* path, std::uint32_t, const char16_t* contentType,
                                  platform::IStream* bytes)
{
    if (!m_ready)
        return kNotReady;
    if (!bytes)
        return kPointer;
    // The stream's content is copied into the value, so later changes to the stream do not reach
    // the contact.
    ContactValue value;
    value.binary = true;
    value.contentType = textOf(contentType);
    value.bytes = platform::streamContent(bytes);
    return m_data.setValue(textOf(path), value);
}

// The list replaces the element's labels. A null `labels` counts as an empty list whatever the
// count, and so clears them.
HRESULT CContactObject::SetLabels(const char16_t* element, std::uint32_t, std::uint32_t count,
                                  const char16_t* const* labels)
{
    if (!m_ready)
        return kNotReady;
    QStringList list;
    for (std::uint32_t index = 0; labels && index < count; ++index)
        list << textOf(labels[index]);
    return m_data.setLabels(textOf(element), list);
}

HRESULT CContactObject::CreateArrayNode(const char16_t* collection, std::uint32_t, bool append,
                                        char16_t* buffer, std::uint32_t count,
                                        std::uint32_t* required)
{
    if (!m_ready)
        return kNotReady;
    // Requires letters before "Collection", so "PhoneNumberCollection" passes and "Collection"
    // alone does not; the element's name is what remains without that ending.
    static const QRegularExpression collectionName(u"^[A-Za-z]+Collection$"_qs);
    const QString name = textOf(collection);
    if (!collectionName.match(name).hasMatch())
        return HRESULT(0x80070057u);
    // A buffer too small learns the length and creates nothing, so that the call made again
    // with the length adds one element only.
    const QString next = m_data.nextElementName(name, append);
    // "PhoneNumberCollection/PhoneNumber[1]" has 36 characters, so a count of 37, with the NUL, is
    // the least that creates the element.
    if (!buffer || count < std::uint32_t(next.size()) + 1)
        return fillBuffer(next, buffer, count, required);
    // createElement gives the same name as `next`, so the size checked above still fits.
    return fillBuffer(m_data.createElement(name, append), buffer, count, required);
}

HRESULT CContactObject::DeleteProperty(const char16_t* path, std::uint32_t)
{
    if (!m_ready)
        return kNotReady;
    return m_data.remove(textOf(path));
}

HRESULT CContactObject::GetPropertyCollection(wincontacts::IContactPropertyCollection** names,
                                              std::uint32_t, const char16_t* collection,
                                              std::uint32_t labelCount,
                                              const char16_t* const* labels, bool anyLabelMatches)
{
    if (!names)
        return kPointer;
    *names = nullptr;
    if (!m_ready)
        return kNotReady;
    QStringList wanted;
    for (std::uint32_t index = 0; labels && index < labelCount; ++index)
        wanted << textOf(labels[index]);
    // The names are listed now, so later changes to the contact do not show in a walk already
    // begun.
    auto* walk = new CPropertyNames(m_data.list(textOf(collection), wanted, anyLabelMatches));
    walk->addRef();
    *names = walk;
    return 0;
}

} // namespace contactstore
