/*
 * Renders an entry's properties as text so that callers can compare entries as strings.
 * EntryToText copies the wanted properties into scratch entries, has a CvStream write those to a
 * memory stream and leaves reading the result back to ReadStreamText. The source entry is never
 * changed, since every adjustment for comparison is made on a copy.
 */
#include "syncmodel/vobject/entrytext.h"

#include "syncmodel/vobject/binaryvalue.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/stream.h"

#include "platform/codepage.h"
#include "platform/storage/memorystream.h"

namespace syncmodel {

namespace {

/// A copy for comparison: a memo's attachment keeps only its file name.
std::unique_ptr<CvProperty> comparableCopy(const CvProperty& property, std::int32_t kind)
{
    auto copy = std::make_unique<CvProperty>(property.GetName(), property.GetParameters());
    if (kind == kVMemo && property.GetName() == u"ATTACH") {
        QString parameters = copy->GetParameters();
        // Both markers go together with the bytes, because the value set below is just the text
        // part of the split value.
        RemoveParam(parameters, u"BASE64"_qs);
        RemoveParam(parameters, u"VALUE=BINARY2"_qs);
        copy->SetParameters(parameters);
        copy->SetValue(SplitBinaryValue(property.GetValue()).text);
    } else {
        copy->SetValue(property.GetValue());
    }
    return copy;
}

} // namespace

HRESULT EntryToText(QString& out, const CEntry* entry, const CvData* extra, bool skipEmpty)
{
    if (!entry || !entry->GetData())
        return E_FAIL;
    const std::int32_t kind = entry->GetType();
    // The scratch entries take properties alone: the UID held beside the data and the sub-entries
    // are not copied, so a difference there does not show.
    CEntry first(0, kind);
    CEntry second(0, kind);
    for (const auto& property : entry->GetData()->Properties()) {
        // Applies to the entry's own properties; the extra ones are copied even when empty.
        if (skipEmpty && property->GetValue().isEmpty())
            continue;
        first.GetData()->AddProperty(comparableCopy(*property, kind));
    }
    if (extra) {
        for (const auto& property : extra->Properties())
            second.GetData()->AddProperty(comparableCopy(*property, kind));
    }
    // `out` is still untouched here and on the failures above; ReadStreamText is what clears it.
    if (first.GetData()->GetCount() == 0 && second.GetData()->GetCount() == 0)
        return S_FALSE;

    auto memory = platform::createMemoryStream();
    if (!memory)
        return E_FAIL;
    CvStream stream(memory.get());
    stream.SetOption(VSF_BARE_OBJECTS | VSF_QP_NON_ASCII, true);
    stream.SetCodePage(kVersitUtf8);
    stream.WriteEntry(first, false);
    if (second.GetData()->GetCount() > 0)
        stream.WriteEntry(second, false);
    stream.Rewind();
    return ReadStreamText(out, memory.get());
}

HRESULT ReadStreamText(QString& out, platform::IStream* stream)
{
    out.clear();
    if (!stream)
        return E_FAIL;
    std::uint64_t size = 0;
    stream->size(size);
    stream->seek(0, platform::SeekOrigin::Start);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    std::uint32_t got = 0;
    stream->read(bytes.data(), std::uint32_t(size), &got);
    // Cut to what was really read, so that no uninitialized byte is decoded.
    bytes.resize(got);
    stream->seek(0, platform::SeekOrigin::Start);
    out = platform::fromSystemCodePage(bytes);
    return S_OK;
}

} // namespace syncmodel
