#include "propvalues.h"

#include "memory.h"

#include "platform/codepage.h"

#include <cstring>

namespace mapistandin {

namespace {

using namespace mapi;

void setError(SPropValue& out, ULONG tag, HRESULT error)
{
    out.ulPropTag = PROP_TAG(PT_ERROR, PROP_ID(tag));
    out.Value.err = error;
}

char* copyNarrow(const QString& text, void* parent)
{
    const QByteArray bytes = platform::toSystemCodePage(text);
    char* copy = allocateIn<char>(parent, std::size_t(bytes.size()) + 1);
    if (copy)
        std::memcpy(copy, bytes.constData(), std::size_t(bytes.size()));
    return copy;
}

std::uint8_t* copyBytes(const QByteArray& bytes, void* parent)
{
    std::uint8_t* copy = allocateIn<std::uint8_t>(parent, std::size_t(bytes.size()));
    if (copy && !bytes.isEmpty())
        std::memcpy(copy, bytes.constData(), std::size_t(bytes.size()));
    return copy;
}

/// The type a stored property is handed out as, for the asked type; 0 when it does not fit.
ULONG handedType(ULONG asked, ULONG stored, bool unicode)
{
    if (asked == PT_UNSPECIFIED) {
        if (stored == PT_UNICODE)
            return unicode ? PT_UNICODE : PT_STRING8;
        if (stored == PT_MV_UNICODE)
            return unicode ? PT_MV_UNICODE : PT_MV_STRING8;
        return stored;
    }
    if (mapistore::storedType(asked) == stored)
        return asked;
    return 0;
}

bool isLarge(const Property& property)
{
    if (property.type == PT_UNICODE)
        return std::get<QString>(property.value).size() * 2 > kLargeValueBytes;
    if (property.type == PT_BINARY)
        return std::get<QByteArray>(property.value).size() > kLargeValueBytes;
    return false;
}

bool fillList(SPropValue& out, ULONG type, const Property& property, void* parent)
{
    if (type == PT_MV_LONG) {
        const auto& numbers = std::get<QList<std::int32_t>>(property.value);
        out.Value.MVl.cValues = ULONG(numbers.size());
        out.Value.MVl.lpl = allocateIn<std::int32_t>(parent, std::size_t(numbers.size()));
        for (qsizetype index = 0; index < numbers.size(); ++index)
            out.Value.MVl.lpl[index] = numbers[index];
        return true;
    }
    if (type == PT_MV_BINARY) {
        const auto& binaries = std::get<QList<QByteArray>>(property.value);
        out.Value.MVbin.cValues = ULONG(binaries.size());
        out.Value.MVbin.lpbin = allocateIn<SBinary>(parent, std::size_t(binaries.size()));
        for (qsizetype index = 0; index < binaries.size(); ++index)
            out.Value.MVbin.lpbin[index] = {ULONG(binaries[index].size()),
                                            copyBytes(binaries[index], parent)};
        return true;
    }
    const auto& texts = std::get<QStringList>(property.value);
    if (type == PT_MV_UNICODE) {
        out.Value.MVszW.cValues = ULONG(texts.size());
        out.Value.MVszW.lppszW = allocateIn<char16_t*>(parent, std::size_t(texts.size()));
        for (qsizetype index = 0; index < texts.size(); ++index)
            out.Value.MVszW.lppszW[index] = copyWide(texts[index], parent);
    } else {
        out.Value.MVszA.cValues = ULONG(texts.size());
        out.Value.MVszA.lppszA = allocateIn<char*>(parent, std::size_t(texts.size()));
        for (qsizetype index = 0; index < texts.size(); ++index)
            out.Value.MVszA.lppszA[index] = copyNarrow(texts[index], parent);
    }
    return true;
}

std::optional<Property> listOf(const SPropValue& value)
{
    switch (PROP_TYPE(value.ulPropTag)) {
    case PT_MV_LONG: {
        QList<std::int32_t> numbers;
        for (ULONG index = 0; index < value.Value.MVl.cValues; ++index)
            numbers.append(value.Value.MVl.lpl[index]);
        return Property{PT_MV_LONG, numbers};
    }
    case PT_MV_BINARY: {
        QList<QByteArray> binaries;
        for (ULONG index = 0; index < value.Value.MVbin.cValues; ++index) {
            const SBinary& bin = value.Value.MVbin.lpbin[index];
            binaries.append(QByteArray(reinterpret_cast<const char*>(bin.lpb), qsizetype(bin.cb)));
        }
        return Property{PT_MV_BINARY, binaries};
    }
    case PT_MV_UNICODE: {
        QStringList texts;
        for (ULONG index = 0; index < value.Value.MVszW.cValues; ++index)
            texts.append(QString::fromUtf16(value.Value.MVszW.lppszW[index]));
        return Property{PT_MV_UNICODE, texts};
    }
    case PT_MV_STRING8: {
        QStringList texts;
        for (ULONG index = 0; index < value.Value.MVszA.cValues; ++index)
            texts.append(platform::fromSystemCodePage(value.Value.MVszA.lppszA[index]));
        return Property{PT_MV_UNICODE, texts};
    }
    }
    return std::nullopt;
}

} // namespace

char16_t* copyWide(const QString& text, void* parent)
{
    char16_t* copy = allocateIn<char16_t>(parent, std::size_t(text.size()) + 1);
    if (copy)
        std::memcpy(copy, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    return copy;
}

std::optional<QString> textOf(const SPropValue& value)
{
    if (PROP_TYPE(value.ulPropTag) == PT_UNICODE)
        return value.Value.lpszW ? QString::fromUtf16(value.Value.lpszW) : QString();
    if (PROP_TYPE(value.ulPropTag) == PT_STRING8)
        return value.Value.lpszA ? platform::fromSystemCodePage(value.Value.lpszA) : QString();
    return std::nullopt;
}

bool fillValue(SPropValue& out, ULONG tag, const Property* property, bool unicode, void* parent)
{
    out = SPropValue{};
    const ULONG type = property ? handedType(PROP_TYPE(tag), property->type, unicode) : 0;
    if (!type) {
        setError(out, tag, MAPI_E_NOT_FOUND);
        return false;
    }
    if (isLarge(*property)) {
        setError(out, tag, MAPI_E_NOT_ENOUGH_MEMORY);
        return false;
    }
    out.ulPropTag = PROP_TAG(type, PROP_ID(tag));
    const mapistore::Value& value = property->value;
    switch (type) {
    case PT_I2:
        out.Value.i = std::get<std::int16_t>(value);
        return true;
    case PT_LONG:
        out.Value.l = std::get<std::int32_t>(value);
        return true;
    case PT_BOOLEAN:
        out.Value.b = std::get<bool>(value) ? 1 : 0;
        return true;
    case PT_DOUBLE:
        out.Value.dbl = std::get<double>(value);
        return true;
    case PT_I8:
        out.Value.li = std::get<std::int64_t>(value);
        return true;
    case PT_SYSTIME: {
        const std::uint64_t ticks = std::uint64_t(std::get<mapistore::FileTime>(value).ticks);
        out.Value.ft = {std::uint32_t(ticks), std::uint32_t(ticks >> 32)};
        return true;
    }
    case PT_UNICODE:
        out.Value.lpszW = copyWide(std::get<QString>(value), parent);
        return true;
    case PT_STRING8:
        out.Value.lpszA = copyNarrow(std::get<QString>(value), parent);
        return true;
    case PT_BINARY: {
        const QByteArray& bytes = std::get<QByteArray>(value);
        out.Value.bin = {ULONG(bytes.size()), copyBytes(bytes, parent)};
        return true;
    }
    }
    return fillList(out, type, *property, parent);
}

HRESULT valuesOf(const PropertyBag& bag, const mapi::SPropTagArray* tags, bool unicode,
                 ULONG* count, SPropValue** values)
{
    if (!count || !values)
        return E_INVALIDARG;
    std::vector<ULONG> asked;
    if (tags) {
        asked.assign(tags->aulPropTag, tags->aulPropTag + tags->cValues);
    } else {
        for (const auto& [id, property] : bag.all())
            asked.push_back(PROP_TAG(PT_UNSPECIFIED, id));
    }
    SPropValue* block = allocateIn<SPropValue>(nullptr, asked.size());
    if (!block)
        return MAPI_E_NOT_ENOUGH_MEMORY;
    bool allFound = true;
    for (std::size_t index = 0; index < asked.size(); ++index) {
        const ULONG id = PROP_ID(asked[index]);
        if (bag.isDamaged(id)) {
            setError(block[index], asked[index], MAPI_E_CORRUPT_DATA);
            allFound = false;
            continue;
        }
        allFound &= fillValue(block[index], asked[index], bag.find(id), unicode, block);
    }
    *count = ULONG(asked.size());
    *values = block;
    return allFound ? S_OK : MAPI_W_ERRORS_RETURNED;
}

std::optional<Property> propertyOf(const SPropValue& value, HRESULT& problem)
{
    problem = S_OK;
    const ULONG type = PROP_TYPE(value.ulPropTag);
    if (!mapistore::isStoredType(type)) {
        problem = MAPI_E_INVALID_PARAMETER;
        return std::nullopt;
    }
    std::optional<Property> property;
    switch (type) {
    case PT_I2:
        property = Property{type, value.Value.i};
        break;
    case PT_LONG:
        property = Property{type, value.Value.l};
        break;
    case PT_BOOLEAN:
        property = Property{type, value.Value.b != 0};
        break;
    case PT_DOUBLE:
        property = Property{type, value.Value.dbl};
        break;
    case PT_I8:
        property = Property{type, std::int64_t(value.Value.li)};
        break;
    case PT_SYSTIME:
        property = Property{type, mapistore::FileTime{std::int64_t(
                                      (std::uint64_t(value.Value.ft.dwHighDateTime) << 32)
                                      | value.Value.ft.dwLowDateTime)}};
        break;
    case PT_UNICODE:
    case PT_STRING8:
        property = Property{PT_UNICODE, textOf(value).value_or(QString())};
        break;
    case PT_BINARY:
        property = Property{type, QByteArray(reinterpret_cast<const char*>(value.Value.bin.lpb),
                                             qsizetype(value.Value.bin.cb))};
        break;
    default:
        property = listOf(value);
    }
    if (property && property->type == PT_UNICODE
        && std::get<QString>(property->value).size() * 2 > kLargeValueBytes) {
        problem = MAPI_E_NOT_ENOUGH_MEMORY;
        return std::nullopt;
    }
    return property;
}

mapi::SPropProblemArray* problemArrayOf(const std::vector<mapi::SPropProblem>& problems)
{
    if (problems.empty())
        return nullptr;
    void* block = nullptr;
    if (allocateBuffer(ULONG(sizeOfProblemArray(ULONG(problems.size()))), &block) != S_OK)
        return nullptr;
    auto* array = static_cast<SPropProblemArray*>(block);
    array->cProblem = ULONG(problems.size());
    for (std::size_t index = 0; index < problems.size(); ++index)
        array->aProblem[index] = problems[index];
    return array;
}

mapi::SPropTagArray* tagArrayOf(const std::vector<ULONG>& tags)
{
    void* block = nullptr;
    if (allocateBuffer(ULONG(sizeOfTagArray(ULONG(tags.size()))), &block) != S_OK)
        return nullptr;
    auto* array = static_cast<SPropTagArray*>(block);
    array->cValues = ULONG(tags.size());
    for (std::size_t index = 0; index < tags.size(); ++index)
        array->aulPropTag[index] = tags[index];
    return array;
}

} // namespace mapistandin
