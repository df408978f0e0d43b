/*
 * Splits the header object of a Windows Media file into its objects, gives access by name to the
 * attributes in three of them, and builds the header again. Reading first splits the objects and
 * then decodes the attributes, while the encryption check stops after the split. Writing encodes
 * the attributes back into a copy of the object list, so that objects unknown to this code pass
 * through unchanged. Damaged data raises MalformedData inside, which the public functions turn
 * into an empty result. Numbers are little-endian throughout, so readers and writers are made by
 * readerOf() and newWriter().
 */
#include "tamlin/tags/wma/asfheader.h"

#include "tamlin/bitstream/filebytes.h"

#include <iterator>

namespace tamlin {
namespace {

using Guid = AsfHeader::Guid;

/// A GUID in its stored order: three little-endian numbers, then eight bytes as they are written.
constexpr Guid guid(std::uint32_t first, std::uint16_t second, std::uint16_t third,
                    std::uint64_t rest)
{
    // The first three numbers are packed so that writing `front` from its lowest byte stores each
    // of them little-endian: 0x75B22630 becomes 30 26 B2 75. `rest` is filled in from the back,
    // which leaves its highest byte at index 8.
    const std::uint64_t front = first | std::uint64_t(second) << 32 | std::uint64_t(third) << 48;
    Guid bytes{};
    for (int i = 0; i < 8; ++i) {
        bytes[i] = std::uint8_t(front >> 8 * i);
        bytes[15 - i] = std::uint8_t(rest >> 8 * i);
    }
    return bytes;
}

constexpr Guid kHeader = guid(0x75B22630, 0x668E, 0x11CF, 0xA6D900AA0062CE6C);
constexpr Guid kFileProperties = guid(0x8CABDCA1, 0xA947, 0x11CF, 0x8EE400C00C205365);
constexpr Guid kDescription = guid(0x75B22633, 0x668E, 0x11CF, 0xA6D900AA0062CE6C);
constexpr Guid kExtendedDescription = guid(0xD2D0A440, 0xE307, 0x11D2, 0x97F000A0C95EA850);
constexpr Guid kExtension = guid(0x5FBF03B5, 0xA92E, 0x11CF, 0x8EE300C00C205365);
constexpr Guid kExtensionMarker = guid(0xABD3D211, 0xA9BA, 0x11CF, 0x8EE600C00C205365);
constexpr Guid kLibrary = guid(0x44231C94, 0x9498, 0x49D1, 0xA1411D134E457054);
constexpr Guid kEncryptions[] = {
    guid(0x2211B3FB, 0xBD23, 0x11D2, 0xB4B700A0C955FC6E), // content encryption
    guid(0x298AE614, 0x2622, 0x4C17, 0xB935DAE07EE9289C), // extended content encryption
    guid(0x43058533, 0x6981, 0x49E6, 0x9B74AD12CB86D58C), // advanced content encryption
};

// A GUID of 16 bytes and a 64-bit size, which counts these 24 bytes too.
constexpr qint64 kObjectHeaderSize = 24;
// The object header, a 32-bit object count and two more bytes.
constexpr qint64 kHeaderFieldsSize = 30;
// Bounds the memory that a size field read from a file can claim.
constexpr std::uint64_t kLargestHeader = 256 * 1024 * 1024;
// A GUID of 16 bytes, a 16-bit value and the 32-bit size of the nested objects, as
// extensionBytes() writes them.
constexpr std::size_t kExtensionFieldsSize = 22;

// Positions within the file properties.
constexpr std::size_t kFileSizePosition = 16;
// Counted from the start of the payload, without the 24 bytes of the object header.
constexpr std::size_t kPlayDurationPosition = 40;
constexpr std::size_t kPrerollPosition = 56;
constexpr std::size_t kFilePropertiesSize = 80;

constexpr std::u16string_view kTitle = u"Title";
constexpr std::u16string_view kDuration = u"Duration";

ByteReader readerOf(ByteView bytes)
{
    return ByteReader(bytes, ByteOrder::LittleEndian);
}

ByteWriter newWriter()
{
    return ByteWriter(ByteOrder::LittleEndian);
}

Guid readGuid(ByteReader& reader)
{
    Guid id;
    std::ranges::copy(reader.take(id.size()), id.begin());
    return id;
}

// `size` counts bytes, not characters. The name ends at its terminator, so it reads the same
// whether or not one was stored.
std::u16string readName(ByteReader& reader, std::size_t size)
{
    return AsfValue{AsfValue::String, reader.copy(size)}.text();
}

ByteWriter& writeShortSize(ByteWriter& writer, std::size_t size)
{
    // A plain cast would store 70000 as 4464 and make every later field unreadable. toBytes()
    // catches the exception and gives nothing.
    if (size > UINT16_MAX)
        throw MalformedData("too much for a 16-bit size");
    return writer.u16(size);
}

// The first match, as a pointer into `items` that holds only until the container changes, or null.
template<typename Items, typename Key, typename Member>
auto* findBy(Items& items, const Key& key, Member member)
{
    const auto found = std::ranges::find(items, key, member);
    return found == items.end() ? nullptr : &*found;
}

/// Replaces the payload of the object `id`; without one, adds it when it is `needed`.
template<typename Object>
void store(std::vector<Object>& objects, const Guid& id, Bytes payload, bool needed)
{
    // An existing object is replaced even when it is not needed, since its old payload would
    // otherwise bring back values that have changed.
    if (Object* object = findBy(objects, id, &Object::id))
        object->payload = std::move(payload);
    else if (needed)
        objects.push_back({id, std::move(payload)});
}

} // namespace

AsfValue AsfValue::fromText(std::u16string_view text)
{
    // The terminator is part of the bytes: two characters take 6 bytes, and an empty text still
    // takes 2.
    ByteWriter writer = newWriter();
    for (const char16_t unit : text)
        writer.u16(unit);
    return {String, writer.u16(0).take()};
}

std::u16string AsfValue::text() const
{
    std::u16string text;
    // A missing terminator is accepted, and an odd last byte is ignored.
    for (ByteReader reader = readerOf(bytes); reader.remaining() >= 2;) {
        const char16_t unit = reader.u16();
        if (unit == 0)
            break;
        text += unit;
    }
    return text;
}

std::optional<AsfHeader> AsfHeader::readObjects(QIODevice& file)
{
    try {
        const Bytes start = readRange(file, 0, kHeaderFieldsSize);
        ByteReader fields = readerOf(start);
        if (readGuid(fields) != kHeader)
            return std::nullopt;
        const std::uint64_t size = fields.u64();
        // The lower bound keeps the subtraction below from going negative. The upper one is tested
        // before the cast, so the size fits a qint64.
        if (size < kHeaderFieldsSize || size > kLargestHeader || qint64(size) > file.size())
            return std::nullopt;

        AsfHeader header;
        header.m_sizeInFile = qint64(size);
        // The bytes read are a temporary that lasts just for this statement, which is enough
        // because splitObjects() copies each payload.
        header.m_objects = splitObjects(
            readerOf(readRange(file, kHeaderFieldsSize, header.m_sizeInFile - kHeaderFieldsSize)));
        // The extension object nests further objects behind its fixed fields. They are kept apart,
        // and toBytes() joins them again.
        if (const Object* extension = findBy(header.m_objects, kExtension, &Object::id)) {
            ByteReader reader = readerOf(extension->payload);
            reader.skip(kExtensionFieldsSize);
            header.m_extensionObjects = splitObjects(reader);
        }
        return header;
    } catch (const MalformedData&) {
        return std::nullopt;
    }
}

std::optional<AsfHeader> AsfHeader::read(QIODevice& file)
{
    std::optional<AsfHeader> header = readObjects(file);
    if (!header)
        return std::nullopt;
    // One damaged object makes the whole header unreadable. A partly read list would otherwise
    // replace the stored one in toBytes().
    try {
        if (const Object* object = findBy(header->m_objects, kDescription, &Object::id))
            header->readDescription(readerOf(object->payload));
        if (const Object* object = findBy(header->m_objects, kExtendedDescription, &Object::id))
            header->readExtendedDescription(readerOf(object->payload));
        if (const Object* object = findBy(header->m_extensionObjects, kLibrary, &Object::id))
            header->readLibrary(readerOf(object->payload));
    } catch (const MalformedData&) {
        return std::nullopt;
    }
    return header;
}

bool AsfHeader::isEncrypted(QIODevice& file)
{
    // Both levels are searched, as an encryption object may lie in the extension too. An
    // unreadable header counts as not encrypted.
    const std::optional<AsfHeader> header = readObjects(file);
    return header && std::ranges::any_of(kEncryptions, [&](const Guid& id) {
               return findBy(header->m_objects, id, &Object::id)
                      || findBy(header->m_extensionObjects, id, &Object::id);
           });
}

std::optional<AsfValue> AsfHeader::attribute(std::u16string_view name) const
{
    // The playing time is computed from the file properties, so a stored attribute of this name is
    // never returned.
    if (name == kDuration)
        return duration();
    // With an empty title field, an attribute named "Title" may still answer below.
    if (name == kTitle && !m_description.front().empty())
        return AsfValue{AsfValue::String, m_description.front()};
    // The extended description comes first; setAttribute() relies on this order when it picks the
    // attribute to change.
    for (const auto* attributes : {&m_extendedDescription, &m_library}) {
        if (const Attribute* found = findBy(*attributes, name, &Attribute::name))
            return found->value;
    }
    return std::nullopt;
}

void AsfHeader::setAttribute(std::u16string_view name, AsfValue value)
{
    // The description stores bare text, so the type of the value is dropped here.
    if (name == kTitle) {
        m_description.front() = std::move(value.bytes);
        return;
    }

    // Value sizes have 16 bits in the extended description but 32 in the library, so a value of
    // 65536 bytes or more fits only there.
    const bool isSmall = value.bytes.size() <= UINT16_MAX;
    const auto extended = std::ranges::find(m_extendedDescription, name, &Attribute::name);
    if (extended != m_extendedDescription.end() && isSmall) {
        extended->value = std::move(value);
    } else if (extended != m_extendedDescription.end()) {
        // Its namesakes move along, or they would come before it.
        extended->value = std::move(value);
        const auto isNamesake = [name](const Attribute& other) { return other.name == name; };
        // Inserting at the front keeps the changed value first. With A and B in the extended
        // description and C in the library, all of one name, a large A gives the library A, B, C.
        // The copy must come before the erasing.
        std::ranges::copy_if(m_extendedDescription, std::inserter(m_library, m_library.begin()),
                             isNamesake);
        std::erase_if(m_extendedDescription, isNamesake);
    } else if (Attribute* found = findBy(m_library, name, &Attribute::name)) {
        // The attribute keeps its language and stream, and a small value stays in the library as
        // well.
        found->value = std::move(value);
    } else {
        (isSmall ? m_extendedDescription : m_library)
            .push_back({std::u16string(name), std::move(value)});
    }
}

std::optional<Bytes> AsfHeader::toBytes(qint64 oldFileSize) const
{
    // A copy, so that the header as read stays intact when the encoding fails.
    std::vector<Object> objects = m_objects;
    try {
        // The title alone decides whether a description is added: setAttribute() changes no other
        // field, and those with content come from a description that already exists.
        store(objects, kDescription, descriptionBytes(), !m_description.front().empty());
        store(objects, kExtendedDescription, extendedDescriptionBytes(),
              !m_extendedDescription.empty());
        store(objects, kExtension, extensionBytes(), !m_library.empty());
    } catch (const MalformedData&) {
        return std::nullopt;
    }

    // The total has to be known before anything is written, as both the header's own size and the
    // file size depend on it.
    qint64 size = kHeaderFieldsSize;
    for (const Object& object : objects)
        size += kObjectHeaderSize + std::ssize(object.payload);

    // Looked up only now, because store() may add objects and so move the others in memory.
    Object* properties = findBy(objects, kFileProperties, &Object::id);
    if (properties && properties->payload.size() >= kFilePropertiesSize) {
        // The file changes by as much as its header does: 1000000 bytes with a header of 5000
        // become 1000600 when the new header takes 5600.
        std::ranges::copy(newWriter().u64(oldFileSize - m_sizeInFile + size).bytes(),
                          properties->payload.begin() + kFileSizePosition);
    }

    ByteWriter writer = newWriter();
    // Together 16 + 8 + 4 + 1 + 1 bytes, the 30 already counted in `size`.
    writer.append(kHeader).u64(size).u32(objects.size()).u8(1).u8(2);
    return writer.append(joinObjects(objects)).take();
}

std::vector<AsfHeader::Object> AsfHeader::splitObjects(ByteReader reader)
{
    std::vector<Object> objects;
    while (!reader.atEnd()) {
        const Guid id = readGuid(reader);
        const std::uint64_t size = reader.u64();
        // Without this test the unsigned subtraction below would wrap to a huge length. A size of
        // exactly 24 is valid and means an empty payload.
        if (size < kObjectHeaderSize)
            throw MalformedData("an object is smaller than its header");
        objects.push_back({id, reader.copy(size - kObjectHeaderSize)});
    }
    return objects;
}

Bytes AsfHeader::joinObjects(const std::vector<Object>& objects)
{
    ByteWriter writer = newWriter();
    for (const auto& [id, payload] : objects)
        writer.append(id).u64(kObjectHeaderSize + payload.size()).append(payload);
    return writer.take();
}

void AsfHeader::readDescription(ByteReader reader)
{
    // All five sizes come first, 10 bytes in total, and then the fields back to back. Two readers
    // therefore advance side by side.
    ByteReader sizes = readerOf(reader.take(2 * m_description.size()));
    for (Bytes& field : m_description)
        field = reader.copy(sizes.u16());
}

void AsfHeader::readExtendedDescription(ByteReader reader)
{
    // Each entry holds name size, name, type, value size and value, in that order. A failure
    // halfway leaves an incomplete attribute, but read() then drops the whole header.
    for (int count = reader.u16(); count > 0; --count) {
        Attribute& attribute = m_extendedDescription.emplace_back();
        attribute.name = readName(reader, reader.u16());
        attribute.value.type = reader.u16();
        attribute.value.bytes = reader.copy(reader.u16());
    }
}

void AsfHeader::readLibrary(ByteReader reader)
{
    for (int count = reader.u16(); count > 0; --count) {
        Attribute& attribute = m_library.emplace_back();
        attribute.language = reader.u16();
        attribute.stream = reader.u16();
        // Unlike in the extended description, both sizes stand ahead of the name and the value, so
        // they are read before either.
        const std::size_t nameSize = reader.u16();
        attribute.value.type = reader.u16();
        const std::size_t valueSize = reader.u32();
        attribute.name = readName(reader, nameSize);
        attribute.value.bytes = reader.copy(valueSize);
    }
}

Bytes AsfHeader::descriptionBytes() const
{
    ByteWriter writer = newWriter();
    for (const Bytes& field : m_description)
        writeShortSize(writer, field.size());
    for (const Bytes& field : m_description)
        writer.append(field);
    return writer.take();
}

Bytes AsfHeader::extendedDescriptionBytes() const
{
    ByteWriter writer = newWriter();
    writeShortSize(writer, m_extendedDescription.size());
    for (const Attribute& attribute : m_extendedDescription) {
        // The name is written with its terminator, which its size includes: "Title" takes 12
        // bytes.
        const Bytes name = AsfValue::fromText(attribute.name).bytes;
        writeShortSize(writer, name.size()).append(name).u16(attribute.value.type);
        writeShortSize(writer, attribute.value.bytes.size()).append(attribute.value.bytes);
    }
    return writer.take();
}

Bytes AsfHeader::libraryBytes() const
{
    ByteWriter writer = newWriter();
    writeShortSize(writer, m_library.size());
    for (const Attribute& attribute : m_library) {
        const Bytes name = AsfValue::fromText(attribute.name).bytes;
        writer.u16(attribute.language).u16(attribute.stream);
        writeShortSize(writer, name.size()).u16(attribute.value.type);
        // The value size goes out ahead of the name, in the order that readLibrary() expects.
        writer.u32(attribute.value.bytes.size()).append(name).append(attribute.value.bytes);
    }
    return writer.take();
}

Bytes AsfHeader::extensionBytes() const
{
    constexpr std::uint16_t kReservedValue = 6;

    // The library belongs among the nested objects, so it is stored there before they are joined.
    // The others keep their place and content.
    std::vector<Object> objects = m_extensionObjects;
    store(objects, kLibrary, libraryBytes(), !m_library.empty());
    const Bytes joined = joinObjects(objects);
    ByteWriter writer = newWriter();
    return writer.append(kExtensionMarker)
        .u16(kReservedValue)
        .u32(joined.size())
        .append(joined)
        .take();
}

std::optional<AsfValue> AsfHeader::duration() const
{
    constexpr std::uint64_t kUnitsPerMillisecond = 10000;

    const Object* properties = findBy(m_objects, kFileProperties, &Object::id);
    if (!properties || properties->payload.size() < kFilePropertiesSize)
        return std::nullopt;

    // The caller's size check above covers these reads, the furthest of which ends at byte 64 of
    // 80.
    const auto field = [&](std::size_t position) {
        return readerOf(ByteView(properties->payload).subspan(position)).u64();
    };
    const std::uint64_t total = field(kPlayDurationPosition);
    // The play duration includes the preroll, which is given in milliseconds rather than units of
    // 100 ns. A total of 2150000000 with a preroll of 3000 leaves 2120000000, or 212 seconds. The
    // minimum keeps the unsigned difference from wrapping when the preroll is the larger.
    const std::uint64_t preroll = std::min(total, field(kPrerollPosition) * kUnitsPerMillisecond);
    return AsfValue{AsfValue::QuadWord, newWriter().u64(total - preroll).take()};
}

} // namespace tamlin
