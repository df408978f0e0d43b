/*
 * Keeps a property's text and its hash together and moves properties to and from a binary stream.
 * The constructors and the setters for parameters and value recompute the hash, whereas Load takes
 * it from the stream as stored. Save and Load go through number, hash, name, parameters and value
 * in the same order, and the array functions put a count in front of such records. Parameters or a
 * value changed through the reference accessors leave the hash stale until UpdateHash runs.
 */
#include "syncmodel/vobject/property.h"

#include "syncmodel/setup/setupstream.h"
#include "syncmodel/vobject/binaryform.h"
#include "syncmodel/vobject/parameters.h"

namespace syncmodel {

namespace {

constexpr std::uint32_t kTextHashSeed = 0x01234578;

/// One step of the fold that both hashes use: even positions add, odd ones multiply.
std::uint32_t foldStep(std::uint32_t hash, qsizetype index, std::uint32_t value)
{
    if (index % 2 == 0)
        return hash + value;
    // Multiplying by 0 would wipe out all that went before, so a 0 at an odd position is passed
    // over.
    if (value == 0)
        return hash;
    // The product wraps at 32 bits, and the old hash's top four bits are put back at the low end.
    // With the units 0x41 and 2, the seed 0x01234578 becomes 0x012345B9 and then 0x02468B72.
    return (hash * value) | (hash >> 28);
}

bool isBinaryValue(const QString& parameters)
{
    return FindParam(parameters, u"VALUE=BINARY2"_qs) >= 0;
}

/// The value of a binary property keeps its raw units: UTF-16 with a 32-bit count always.
std::uint32_t valueOptions(const QString& parameters, std::uint32_t options)
{
    return isBinaryValue(parameters) ? options & ~std::uint32_t(VBF_UTF8) : options;
}

} // namespace

std::uint32_t HashText(const QString& text)
{
    // The fold taken two units at a time, an even and an odd one, with no test of the position:
    // a photo's value is millions of units.
    const QChar* units = text.constData();
    const qsizetype size = text.size();
    std::uint32_t hash = kTextHashSeed;
    qsizetype i = 0;
    for (; i + 1 < size; i += 2) {
        hash = foldStep(hash, 0, units[i].unicode());
        hash = foldStep(hash, 1, units[i + 1].unicode());
    }
    if (i < size)
        hash = foldStep(hash, 0, units[i].unicode());
    return hash;
}

std::uint32_t ExtendDataHash(std::uint32_t hash, int index, std::uint32_t propertyHash)
{
    // The parity of the index selects adding or multiplying, so the same properties in another
    // order can give another hash.
    return foldStep(hash, index, propertyHash);
}

CvProperty::CvProperty(const QString& name)
    : m_name(name)
{
    UpdateHash();
}

CvProperty::CvProperty(const QString& name, const QString& parameters)
    : m_name(name)
    , m_parameters(parameters)
{
    UpdateHash();
}

CvProperty::CvProperty(const QString& name, const QString& parameters, const QString& value)
    : m_name(name)
    , m_parameters(parameters)
    , m_value(value)
{
    UpdateHash();
}

CvProperty::~CvProperty() = default;

std::unique_ptr<CvProperty> CvProperty::Clone() const
{
    auto copy = std::make_unique<CvProperty>(m_name, m_parameters, m_value);
    // The constructor has computed the hash anew from the text; the number is not among its
    // arguments and is copied separately.
    copy->m_number = m_number;
    return copy;
}

void CvProperty::UpdateHash()
{
    // The name is left out, which is why SetName needs no refresh. An empty property has
    // 0x02468AF0, twice the seed.
    m_hash = HashText(m_parameters) + HashText(m_value);
}

void CvProperty::SetParameters(const QString& parameters)
{
    m_parameters = parameters;
    UpdateHash();
}

void CvProperty::SetValue(const QString& value)
{
    m_value = value;
    UpdateHash();
}

HRESULT CvProperty::Save(platform::IStream* stream, std::uint32_t options) const
{
    // No step returns early, so later writes are still attempted after a failed one.
    FirstFailure result;
    result += SaveCount(std::uint32_t(m_number), stream, options);
    result += writeAll(stream, &m_hash, sizeof m_hash);
    result += SaveText(m_name, stream, options);
    result += SaveText(m_parameters, stream, options);
    result += SaveText(m_value, stream, valueOptions(m_parameters, options));
    return result.result;
}

HRESULT CvProperty::Load(platform::IStream* stream, std::uint32_t options)
{
    std::uint32_t number = 0;
    HRESULT result = LoadCount(number, stream, options);
    if (result != S_OK)
        return E_FAIL;
    m_number = std::int32_t(number);
    if (readExact(stream, &m_hash, sizeof m_hash) != S_OK)
        return E_FAIL;
    for (QString* text : {&m_name, &m_parameters}) {
        if (LoadText(*text, stream, options) != S_OK)
            return E_FAIL;
    }
    // Needs m_parameters loaded by then, since they tell whether the value is binary and so with
    // which options it is read.
    return LoadText(m_value, stream, valueOptions(m_parameters, options)) == S_OK ? S_OK : E_FAIL;
}

HRESULT SavePropertyArray(const CvPropertyArray& array, platform::IStream* stream,
                          std::uint32_t options)
{
    FirstFailure result;
    result += SaveCount(std::uint32_t(array.GetSize()), stream, options);
    for (const auto& property : array)
        result += property->Save(stream, options);
    return result.result;
}

HRESULT LoadPropertyArray(CvPropertyArray& array, platform::IStream* stream, std::uint32_t options)
{
    std::uint32_t count = 0;
    if (LoadCount(count, stream, options) != S_OK)
        return E_FAIL;
    // Number, hash and three texts: at least 7 bytes a property, 20 without multi-byte counts.
    const std::uint64_t smallest = (options & VBF_MBINT) ? 7 : 20;
    // The count comes from the stream and is checked before any property is allocated: 100
    // remaining bytes without VBF_MBINT allow at most 5.
    if (count > remainingBytes(stream) / smallest)
        return E_FAIL;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto property = std::make_unique<CvProperty>();
        if (property->Load(stream, options) != S_OK)
            return E_FAIL;
        // Properties added before a later one fails stay in the array.
        array.Add(std::move(property));
    }
    return S_OK;
}

} // namespace syncmodel
