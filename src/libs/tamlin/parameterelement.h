#pragma once

#include "platform/export.h"
#include "tamlin/parameterkey.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tamlin {

class ParameterSet;

/// The media engine's one value type: a number, a text, bytes, a handle, a nested set, a link to
/// another key, or a list of named values.
///
/// A list is a chain of PARAMETER_LIST elements. Its head carries no value and owns the chain. A
/// chain filled by IMMCU::getParameters ends with a record that carries no value either.
class KAVREL_EXPORT ParameterElement
{
public:
    using KEY = tamlin::KEY;

    enum TYPE : std::uint16_t {
        NA,
        INTEGER, ///< 32 bits, in 8 bytes of storage that are always copied whole
        DOUBLE,
        ENUM,
        STRING,
        BYTE_BUFFER,
        HANDLE, ///< an opaque pointer, never freed
        SUBSET,
        SYMLINK, ///< the dotted key of another parameter, from the top of the tree
        PARAMETER_LIST,
    };

    enum Flag : std::uint32_t {
        READ_ONLY = 0x00010000,
        CREATE_ON_SET = 0x00020000, ///< setting this element adds its key when that is missing
        LIST_MEMBER = 0x00040000,
        INACTIVE = 0x00080000, ///< a link that is never followed
        ENUM_RELATION = 0x00100000,
        RANGE_RELATION = 0x00200000,
        FIXED_RELATION = 0x00400000,
        BIND_RELATION = 0x00800000,
        RELATION_KINDS = 0x00F00000,
        OBJECT_SUBSET = 0x04000000, ///< holds a set that was made as an object of its own
        LIST_ITEM = 0x10000000,
        OBSERVED = 0x20000000,
        CHANGED = 0x40000000,
        REFERENCE = 0x80000000, ///< holds a set without owning it
    };

    /// A text keeps at most this many characters.
    static constexpr std::size_t kMaxTextLength = 4096;

    /// The empty value of a type. An empty HANDLE takes the type of whatever is assigned to it.
    explicit ParameterElement(TYPE type = HANDLE);
    explicit ParameterElement(std::int32_t value);
    explicit ParameterElement(std::uint32_t value);
    explicit ParameterElement(double value);
    explicit ParameterElement(const char16_t* text);
    explicit ParameterElement(const std::u16string& text);
    explicit ParameterElement(void* handle);
    /// A BYTE_BUFFER; zeroed when `bytes` is null.
    ParameterElement(const char* bytes, int length);
    /// Shares `set`, which the last element that holds it deletes.
    explicit ParameterElement(ParameterSet* set);
    /// The copy of a list element refers to the same chain and does not own it.
    ParameterElement(const ParameterElement& other);
    virtual ~ParameterElement();

    /// These take the value only, and only when the types agree, this is a HANDLE, or a text is
    /// assigned to a SYMLINK. The storage grows as needed and never shrinks.
    ParameterElement& operator=(const ParameterElement& source);
    ParameterElement& operator=(const char16_t* text);
    ParameterElement& operator=(std::int32_t value);
    ParameterElement& operator=(double value);
    ParameterElement& operator=(void* handle);

    /// Overwrites the start of a BYTE_BUFFER. Null when that is refused.
    ParameterElement* assign(const void* source, std::uint32_t length, TYPE type);

    TYPE getType() const { return m_type; }
    std::uint32_t getFlags() const { return m_flags; }
    /// The value of an INTEGER or ENUM, or a truncated DOUBLE; otherwise 0.
    std::int32_t getIntegerValue() const;
    /// The value of a DOUBLE; otherwise 0.
    double getDoubleValue() const;
    /// The text of a STRING or SYMLINK; otherwise null.
    const char16_t* getStringValue() const;
    /// The bytes of storage, or the number of parameters in a SUBSET.
    std::uint32_t getSize() const;
    /// The storage; a HANDLE's pointer; a SUBSET's set; the element that a list record carries.
    void* getValuePtr() const;
    const char16_t* getRelationKey() const;
    const char16_t* getDescription() const;

    /// The list's next record, or null.
    ParameterElement* getNext() const;
    /// This record's value, or with a key the value of the first following record that has it.
    ParameterElement* getListElement(KEY key = KEY::none) const;
    KEY getListElementKey() const;
    const char16_t* getListElementKeyStr() const;
    /// Appends a copy of `element` to the list.
    void addListElement(const ParameterElement& element, const char16_t* name, KEY key = KEY::none);
    void addListElement(const ParameterElement& element, KEY key);
    /// The value under `key` in the list that this element heads; the head itself when absent.
    ParameterElement& operator[](KEY key);

    /// KEY::none for a word that has no number.
    static KEY getGlobalKey(const char16_t* word);
    /// "<UNDEFINED>" for a number that has no word.
    static const char16_t* getGlobalKeyStr(KEY key);

    // The rest serves the engine.

    /// Relates this element to the one at `key`, adding the relation kinds among `flags`.
    void setRelation(const char16_t* key, std::uint32_t flags);
    void setDescription(const char16_t* text);
    void addFlags(std::uint32_t flags) { m_flags |= flags; }
    bool hasFlag(std::uint32_t flag) const { return (m_flags & flag) != 0; }
    /// The set of a SUBSET; otherwise null.
    ParameterSet* getSet() const;

private:
    friend class ParameterSet;
    friend class ParameterAccess;
    struct ParameterListRecord;

    static constexpr std::uint32_t kSignature = 0x11;

    bool hasValidSignature() const;
    void allocElement();
    void freeElement();
    void copyValue(const ParameterElement& source);
    /// Becomes a full copy of `source`, whatever the types.
    void replaceBy(const ParameterElement& source);

    ParameterListRecord* record() const;
    /// Links a new, empty record to the end of the chain.
    ParameterElement& appendRecord();
    void fillRecord(const ParameterElement& element, const char16_t* name, KEY key);
    void clearChain();

    TYPE m_type;
    std::uint32_t m_flags = kSignature;
    std::uint32_t m_size = 8;
    void* m_value = nullptr;
    std::optional<std::u16string> m_relationKey;
    std::optional<std::u16string> m_description;
    /// Set on the list records that the engine made for a client.
    bool m_handedOut = false;
};

} // namespace tamlin
