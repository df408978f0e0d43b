/*
 * Finds the boxes of an MP4 file and adjusts the chunk offsets inside its movie box when media
 * data moves. Listing reads just the box headers, first at the top level and then inside "moov".
 * Shifting works on a copy of the movie box in memory and walks down to each track's sample table.
 */
#include "tamlin/tags/udta/movielayout.h"

#include "tamlin/bitstream/filebytes.h"

#include <QtEndian>

namespace tamlin::udta {
namespace {

constexpr std::string_view kTaggedBrands[] = {"M4A ", "mp42", "3gp6"};
constexpr std::string_view kPathToSampleTable[] = {"moov", "trak", "mdia", "minf", "stbl"};

bool hasTaggedBrand(QIODevice& file, const PlacedBox& first)
{
    // The first four payload bytes of "ftyp" are the major brand; the compatible brands after it
    // are not consulted.
    const Bytes brand = readRange(file, first.payloadPosition(), 4);
    return first.is("ftyp") && std::ranges::any_of(kTaggedBrands, [&](std::string_view tagged) {
               return startsWith(brand, tagged);
           });
}

class OffsetShifter
{
public:
    OffsetShifter(Bytes& movieBox, qint64 from, qint64 distance)
        : m_movieBox(movieBox)
        , m_from(from)
        , m_distance(distance)
    {}

    /// Throws MalformedData.
    void visit(ByteView boxes, std::size_t depth)
    {
        for (ByteReader reader(boxes); reader.remaining() >= kBoxHeaderSize;) {
            const Box box = takeBox(reader);
            if (box.is("mvex"))
                throw MalformedData("the fragments have offsets of their own");
            // Each level enters a single container type, so the walk follows the path exactly
            // while still visiting every "trak".
            if (depth < std::size(kPathToSampleTable) && box.is(kPathToSampleTable[depth]))
                visit(box.payload, depth + 1);
            else if (box.is("stco") || box.is("co64"))
                shiftTable(ByteReader(box.payload), box.is("co64") ? 8 : 4);
        }
    }

private:
    void shiftTable(ByteReader table, std::size_t width)
    {
        table.skip(4);
        for (std::uint32_t count = table.u32(); count > 0; --count) {
            // Taken before number() moves on. The subtraction works only because the reader views
            // m_movieBox itself, not a copy.
            const std::ptrdiff_t position = table.rest().data() - m_movieBox.data();
            const std::uint64_t offset = table.number(width);
            // Chunks in front of `m_from` do not move. With 1000 and a distance of 200, offset 900
            // stays and 1500 becomes 1700.
            if (offset < std::uint64_t(m_from))
                continue;
            // A negative distance wraps as unsigned: 1500 - 200 gives 1300, but 100 - 200 becomes
            // huge and is refused. A 64-bit entry that would have to move is refused too.
            if (width != 4 || offset + m_distance > UINT32_MAX)
                throw MalformedData("an offset cannot be moved");
            qToBigEndian(quint32(offset + m_distance), m_movieBox.data() + position);
        }
    }

    Bytes& m_movieBox;
    qint64 m_from;
    qint64 m_distance;
};

} // namespace

std::vector<PlacedBox> listBoxes(QIODevice& file, qint64 begin, qint64 end)
{
    std::vector<PlacedBox> boxes;
    for (qint64 position = begin; position < end; position = boxes.back().end()) {
        const Bytes header = readRange(file, position, kBoxHeaderSize);
        if (header.size() < kBoxHeaderSize)
            break;
        ByteReader reader(header);
        // Braced initialisers run from left to right, so the size is read before the type.
        const PlacedBox box{position, reader.u32(), reader.u32()};
        // A size smaller than the header, such as 0, would keep the loop from advancing.
        if (box.payloadSize() < 0 || box.end() > end)
            break;
        boxes.push_back(box);
    }
    return boxes;
}

const PlacedBox* findBox(const std::vector<PlacedBox>& boxes, std::string_view type)
{
    const auto found = std::ranges::find(boxes, packedCode(type), &PlacedBox::type);
    return found == boxes.end() ? nullptr : &*found;
}

std::optional<MovieLayout> MovieLayout::read(QIODevice& file)
{
    MovieLayout layout;
    layout.topLevel = listBoxes(file, 0, file.size());
    const PlacedBox* movie = findBox(layout.topLevel, "moov");
    // front() is valid here, since finding "moov" proves that the list is not empty.
    if (!movie || !hasTaggedBrand(file, layout.topLevel.front()))
        return std::nullopt;
    layout.movie = *movie;
    layout.children = listBoxes(file, movie->payloadPosition(), movie->end());
    return layout;
}

bool shiftChunkOffsets(Bytes& movieBox, qint64 from, qint64 distance)
{
    try {
        // Entries are changed as the walk goes, so after false `movieBox` may be partly shifted
        // and must not be written.
        OffsetShifter(movieBox, from, distance).visit(movieBox, 0);
        return true;
    } catch (const MalformedData&) {
        return false;
    }
}

} // namespace tamlin::udta
