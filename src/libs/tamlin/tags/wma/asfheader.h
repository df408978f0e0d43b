#pragma once

#include "tamlin/bitstream/bytes.h"

#include <QIODevice>

#include <array>
#include <optional>
#include <string>

namespace tamlin {

struct AsfValue
{
    enum Type : std::uint16_t { String, Binary, Bool, DoubleWord, QuadWord, Word };

    static AsfValue fromText(std::u16string_view text);
    /// The bytes as UTF-16, up to their terminator.
    std::u16string text() const;

    std::uint16_t type = String;
    Bytes bytes;
};

/// The header object at the start of a Windows Media file, as a store of named attributes.
class AsfHeader
{
public:
    using Guid = std::array<std::uint8_t, 16>;

    /// Nothing when the file does not begin with a sound header.
    static std::optional<AsfHeader> read(QIODevice& file);

    /// Looks at the header's objects only, so that damaged attributes hide no encryption.
    static bool isEncrypted(QIODevice& file);

    qint64 sizeInFile() const { return m_sizeInFile; }

    /// The first attribute of that name. "Duration" is the playing time, in units of 100 ns.
    std::optional<AsfValue> attribute(std::u16string_view name) const;
    /// Changes the first attribute of that name, or adds one.
    void setAttribute(std::u16string_view name, AsfValue value);

    /// The header for the same file, which is `oldFileSize` bytes long with the header as read.
    /// Nothing when the attributes exceed what a header can hold.
    std::optional<Bytes> toBytes(qint64 oldFileSize) const;

private:
    struct Object
    {
        Guid id;
        Bytes payload;
    };

    struct Attribute
    {
        std::u16string name;
        AsfValue value;
        std::uint16_t language = 0;
        std::uint16_t stream = 0;
    };

    static std::optional<AsfHeader> readObjects(QIODevice& file);
    static std::vector<Object> splitObjects(ByteReader reader);
    static Bytes joinObjects(const std::vector<Object>& objects);

    void readDescription(ByteReader reader);
    void readExtendedDescription(ByteReader reader);
    void readLibrary(ByteReader reader);
    Bytes descriptionBytes() const;
    Bytes extendedDescriptionBytes() const;
    Bytes libraryBytes() const;
    Bytes extensionBytes() const;
    std::optional<AsfValue> duration() const;

    qint64 m_sizeInFile = 0;
    std::vector<Object> m_objects;
    std::vector<Object> m_extensionObjects;
    std::array<Bytes, 5> m_description; ///< title, author, copyright, description, rating
    std::vector<Attribute> m_extendedDescription;
    std::vector<Attribute> m_library; ///< also takes the values of 64 KiB and more
};

} // namespace tamlin
