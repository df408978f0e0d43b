/*
 * Keeps one tagged value in m_value, whose meaning depends on m_type: zeroed heap storage for the
 * plain types, a borrowed pointer for a HANDLE, a counted ParameterSet for a SUBSET, and a
 * ParameterListRecord for a PARAMETER_LIST. Construction and assignment settle type and size
 * first, then let allocElement make the storage and copyValue fill it; freeElement undoes both.
 * Sets are shared through their reference count. List records are linked by plain pointers, and
 * separate owning members decide who deletes them.
 */
#include "tamlin/parameterelement.h"

#include "tamlin/base/exception.h"
#include "tamlin/parameters/parameterset.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <typeinfo>
#include <utility>

namespace tamlin {
namespace {

constexpr std::uint32_t kListRecordSize = 16;
constexpr std::uint32_t kHandleSize = 4;
constexpr std::size_t kLongestAttribute = 1022;
constexpr std::uint32_t kDestroyed = 0xFFFFFFFF;

template<typename T>
T load(const void* storage)
{
    T value;
    std::memcpy(&value, storage, sizeof value);
    return value;
}

// The mangled name serves when demangling fails. The buffer from __cxa_demangle must go back
// through free.
std::u16string className(const ParameterSet& set)
{
    const char* mangled = typeid(set).name();
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr), &std::free);
    return fromUtf8(readable ? readable.get() : mangled);
}

bool fitsAttribute(const char16_t* text)
{
    return text && std::u16string_view(text).size() <= kLongestAttribute;
}

} // namespace

// Lookups follow element, name and next alone. The owned members only decide lifetime and start
// empty in the record of a copy, so the list that was copied must outlive its copies.
struct ParameterElement::ParameterListRecord
{
    ParameterElement* element = nullptr;
    // Marks a head until fillRecord puts in the entry's own key; operator[] relies on it.
    KEY key = KEY::ListStartNode;
    const char16_t* name = nullptr;
    ParameterElement* next = nullptr;

    // What the pointers above refer to, in the record that they were made for.
    std::unique_ptr<ParameterElement> ownedElement;
    std::u16string ownedName;
    std::unique_ptr<ParameterElement> ownedNext;
};

ParameterElement::ParameterElement(TYPE type)
    : m_type(type)
{
    if (type == PARAMETER_LIST)
        m_size = kListRecordSize;
    allocElement();
}

ParameterElement::ParameterElement(std::int32_t value)
    : ParameterElement(INTEGER)
{
    std::memcpy(m_value, &value, sizeof value);
}

ParameterElement::ParameterElement(std::uint32_t value)
    : ParameterElement(static_cast<std::int32_t>(value))
{}

ParameterElement::ParameterElement(double value)
    : ParameterElement(DOUBLE)
{
    std::memcpy(m_value, &value, sizeof value);
}

ParameterElement::ParameterElement(const char16_t* text)
    : m_type(STRING)
{
    // A text of 5000 characters keeps 4096 and takes 8194 bytes. The copy writes no terminator:
    // the zeroed storage supplies it.
    const std::u16string_view kept = textOrEmpty(text).substr(0, kMaxTextLength);
    m_size = static_cast<std::uint32_t>((kept.size() + 1) * sizeof(char16_t));
    allocElement();
    kept.copy(static_cast<char16_t*>(m_value), kept.size());
}

// Only the pointer goes on, so the text ends at its first null character.
ParameterElement::ParameterElement(const std::u16string& text)
    : ParameterElement(text.c_str())
{}

ParameterElement::ParameterElement(void* handle)
    : m_type(HANDLE)
    , m_size(kHandleSize)
    , m_value(handle)
{}

ParameterElement::ParameterElement(const char* bytes, int length)
    : m_type(BYTE_BUFFER)
    , m_size(static_cast<std::uint32_t>(std::max(length, 0)))
{
    allocElement();
    if (bytes && m_value)
        std::memcpy(m_value, bytes, m_size);
}

ParameterElement::ParameterElement(ParameterSet* set)
    : m_type(SUBSET)
    , m_flags(kSignature | OBJECT_SUBSET)
    , m_value(set)
{
    if (!set)
        throw FatalException("non-rtti object given as ParameterSet* ");
    m_description = className(*set);
    ++set->m_referenceCount;
}

ParameterElement::ParameterElement(const ParameterElement& other)
    : m_type(other.m_type)
    , m_flags(other.m_flags)
    , m_size(other.m_size)
    , m_relationKey(other.m_relationKey)
    , m_description(other.m_description)
{
    if (m_type != SUBSET)
        allocElement();
    copyValue(other);
}

ParameterElement::~ParameterElement()
{
    // Must run before the flags are overwritten, because it reads REFERENCE from them.
    freeElement();
    // Lets the engine refuse a client's element that has been destroyed.
    static_cast<volatile std::uint32_t&>(m_flags) = kDestroyed;
}

ParameterElement& ParameterElement::operator=(const ParameterElement& source)
{
    if (this == &source)
        return *this;

    if (m_type == HANDLE && source.m_type != HANDLE) {
        // The handle's pointer is dropped unfreed. It has to be cleared before the type changes,
        // or allocElement would release it as storage of the new type.
        m_value = nullptr;
        m_type = source.m_type;
        m_size = source.m_size;
        if (m_type != SUBSET)
            allocElement();
    } else if (m_type != source.m_type && !(m_type == SYMLINK && source.m_type == STRING)) {
        return *this;
    } else if (m_size < source.m_size) {
        m_size = source.m_size;
        allocElement();
    }
    // A smaller source leaves size and tail alone: "ab" over "abcdef" copies 6 bytes into 14, and
    // its terminator ends the text, while a BYTE_BUFFER keeps its old bytes behind the new ones.
    copyValue(source);
    return *this;
}

ParameterElement& ParameterElement::operator=(const char16_t* text)
{
    return *this = ParameterElement(text);
}

ParameterElement& ParameterElement::operator=(std::int32_t value)
{
    return *this = ParameterElement(value);
}

ParameterElement& ParameterElement::operator=(double value)
{
    return *this = ParameterElement(value);
}

ParameterElement& ParameterElement::operator=(void* handle)
{
    return *this = ParameterElement(handle);
}

ParameterElement* ParameterElement::assign(const void* source, std::uint32_t length, TYPE type)
{
    if (type != m_type || m_type != BYTE_BUFFER || length == 0 || length > m_size)
        return nullptr;
    // A null source counts as success and writes nothing; memmove allows a source inside this
    // buffer.
    if (source)
        std::memmove(m_value, source, length);
    return this;
}

std::int32_t ParameterElement::getIntegerValue() const
{
    if (m_type == INTEGER || m_type == ENUM)
        return load<std::int32_t>(m_value);

    using Limits = std::numeric_limits<std::int32_t>;
    const double value = getDoubleValue();
    // NaN would pass through the clamp below. Both steps guard the cast, which is undefined out of
    // range: 3.9 gives 3, and 1e12 gives 2147483647.
    if (std::isnan(value))
        return 0;
    return static_cast<std::int32_t>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

double ParameterElement::getDoubleValue() const
{
    return m_type == DOUBLE ? load<double>(m_value) : 0.0;
}

const char16_t* ParameterElement::getStringValue() const
{
    return m_type == STRING || m_type == SYMLINK ? static_cast<const char16_t*>(m_value) : nullptr;
}

std::uint32_t ParameterElement::getSize() const
{
    const ParameterSet* set = getSet();
    return set ? static_cast<std::uint32_t>(set->size()) : m_size;
}

void* ParameterElement::getValuePtr() const
{
    return record() ? record()->element : m_value;
}

const char16_t* ParameterElement::getRelationKey() const
{
    return m_relationKey ? m_relationKey->c_str() : nullptr;
}

const char16_t* ParameterElement::getDescription() const
{
    return m_description ? m_description->c_str() : nullptr;
}

ParameterSet* ParameterElement::getSet() const
{
    return m_type == SUBSET ? static_cast<ParameterSet*>(m_value) : nullptr;
}

void ParameterElement::setRelation(const char16_t* key, std::uint32_t flags)
{
    if (!fitsAttribute(key))
        return;
    m_relationKey = key;
    m_flags |= flags & RELATION_KINDS;
}

void ParameterElement::setDescription(const char16_t* text)
{
    if (fitsAttribute(text))
        m_description = text;
}

bool ParameterElement::hasValidSignature() const
{
    const std::uint32_t signature = m_flags & 0xFFFF;
    return (signature == kSignature || signature == kSignature - 1) && m_type <= PARAMETER_LIST;
}

// Replaces the storage by an empty value of m_type, so type and size must be set before the call.
// A HANDLE or a size of 0 gets none and leaves m_value null.
void ParameterElement::allocElement()
{
    freeElement();
    if (m_type == SUBSET) {
        auto* set = new ParameterSet;
        ++set->m_referenceCount;
        m_value = set;
    } else if (m_type == PARAMETER_LIST) {
        m_value = new ParameterListRecord;
    } else if (m_type != HANDLE && m_size > 0) {
        m_value = std::calloc(m_size, 1);
        if (!m_value)
            throw std::bad_alloc();
    }
}

void ParameterElement::freeElement()
{
    if (ParameterSet* set = getSet()) {
        // The count falls for a REFERENCE as well; if such an element is the last holder, the set
        // is left alive.
        if (--set->m_referenceCount == 0 && !hasFlag(REFERENCE))
            delete set;
    } else if (record()) {
        clearChain();
        delete record();
    } else if (m_type != HANDLE) {
        std::free(m_value);
    }
    m_value = nullptr;
}

// Needs agreeing types and storage of at least source.m_size bytes, which the callers arrange. A
// SUBSET needs no storage, as the set is shared.
void ParameterElement::copyValue(const ParameterElement& source)
{
    if (m_type == HANDLE) {
        m_value = source.m_value;
    } else if (ParameterSet* set = source.getSet()) {
        // Counted before the old set is let go, because that may destroy `source` and with it the
        // only other hold on this set.
        ++set->m_referenceCount;
        freeElement();
        m_value = set;
    } else if (const ParameterListRecord* from = source.record()) {
        record()->element = from->element;
        record()->key = from->key;
        record()->name = from->name;
        record()->next = from->next;
    } else if (source.m_value) {
        std::memcpy(m_value, source.m_value, source.m_size);
    }
}

void ParameterElement::replaceBy(const ParameterElement& source)
{
    // Copied first, so `source` may lie inside the value being replaced; the old value leaves with
    // `copy`.
    ParameterElement copy(source);
    std::swap(m_type, copy.m_type);
    std::swap(m_flags, copy.m_flags);
    std::swap(m_size, copy.m_size);
    std::swap(m_value, copy.m_value);
    m_relationKey.swap(copy.m_relationKey);
    m_description.swap(copy.m_description);
}

ParameterElement::ParameterListRecord* ParameterElement::record() const
{
    return m_type == PARAMETER_LIST ? static_cast<ParameterListRecord*>(m_value) : nullptr;
}

ParameterElement* ParameterElement::getNext() const
{
    return record() ? record()->next : nullptr;
}

ParameterElement* ParameterElement::getListElement(KEY key) const
{
    const ParameterElement* found = this;
    if (key != KEY::none) {
        // A search by key starts behind this record, whose own key is not compared.
        found = getNext();
        while (found && found->getListElementKey() != key)
            found = found->getNext();
    }
    return found && found->record() ? found->record()->element : nullptr;
}

KEY ParameterElement::getListElementKey() const
{
    return record() ? record()->key : KEY::none;
}

const char16_t* ParameterElement::getListElementKeyStr() const
{
    return record() ? record()->name : nullptr;
}

// Refuses silently when this is no list, the element is itself a list or the name is null. Names
// and keys may repeat; lookups find the first. An entry added by name alone has KEY::none, as no
// key is derived from the name.
void ParameterElement::addListElement(const ParameterElement& element, const char16_t* name,
                                      KEY key)
{
    if (m_type != PARAMETER_LIST || element.m_type == PARAMETER_LIST || !name)
        return;
    ParameterElement& added = appendRecord();
    added.fillRecord(element, name, key);
    added.getListElement()->addFlags(CREATE_ON_SET | LIST_MEMBER);
}

void ParameterElement::addListElement(const ParameterElement& element, KEY key)
{
    addListElement(element, getGlobalKeyStr(key), key);
}

// A miss gives this element itself, so callers tell it from a hit only by comparing addresses.
ParameterElement& ParameterElement::operator[](KEY key)
{
    if (getListElementKey() != KEY::ListStartNode)
        return *this;
    for (const ParameterElement* entry = this; entry; entry = entry->getNext()) {
        if (entry->getListElementKey() == key)
            return entry->getListElement() ? *entry->getListElement() : *this;
    }
    return *this;
}

ParameterElement& ParameterElement::appendRecord()
{
    // Walks the whole chain for each entry. On a copy of a filled list the walk enters the
    // original's records, and the new one then belongs to the original.
    ParameterListRecord* last = record();
    while (last->next)
        last = last->next->record();
    last->ownedNext = std::make_unique<ParameterElement>(PARAMETER_LIST);
    last->next = last->ownedNext.get();
    return *last->next;
}

void ParameterElement::fillRecord(const ParameterElement& element, const char16_t* name, KEY key)
{
    ParameterListRecord& own = *record();
    own.ownedElement = std::make_unique<ParameterElement>(element);
    own.element = own.ownedElement.get();
    own.ownedName = name;
    // Points into ownedName, so that must be set first and not changed afterwards.
    own.name = own.ownedName.c_str();
    own.key = key;
}

void ParameterElement::clearChain()
{
    // One record at a time: a long chain would otherwise be destroyed by as deep a recursion.
    std::unique_ptr<ParameterElement> rest = std::move(record()->ownedNext);
    // The following record is taken out before the assignment destroys the current one, whose
    // ownedNext is then empty.
    while (rest)
        rest = std::exchange(rest->record()->ownedNext, nullptr);
    record()->next = nullptr;
}

} // namespace tamlin
