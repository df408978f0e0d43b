#pragma once

#include "tamlin/tags/tagframebase.h"

#include <QIODevice>

#include <map>
#include <memory>
#include <optional>

namespace tamlin {

class mcuIO;
class ParameterSet;

/// The fields of the 128-byte ID3v1 block at the end of a file.
struct LegacyTrailer
{
    std::u16string title;
    std::u16string artist;
    std::u16string album;
    std::u16string year;
    std::u16string comment;
    std::uint8_t genre = 255;
};

/// The descriptive metadata of one media file, as frames ordered by id.
///
/// To edit a file, add the wanted values to a fresh tag and call write(). Whatever else the file's
/// tag holds, and every value that equals the file's, stays as it is stored.
class CTagBase
{
public:
    /// `reader` names the file and outlives the tag. Reading leaves its position alone.
    explicit CTagBase(mcuIO& reader);
    virtual ~CTagBase();

    /// Fills the frames from the file. A tag cut short by the end of the file throws.
    virtual bool read() = 0;
    /// Stores the frames in the file. False when that failed, and then the file is unchanged.
    /// Leaves the reader closed.
    virtual bool write() = 0;

    /// Both return the tag's frame of that id. A frame that is already there is kept.
    CTagFrameBase* addTextFrame(FrameId id, std::u16string_view text);
    CTagFrameBase* addBinaryFrame(FrameId id, std::span<const std::uint8_t> bytes);
    void clearFrames();

    /// Empty for an absent id.
    const std::u16string& getText(FrameId id) const;
    /// A null block for an absent id; throws for a text frame.
    std::span<const std::uint8_t> getData(FrameId id) const;
    std::size_t frameCount() const { return m_frames.size(); }

    /// Adds one "TAGn" subset per frame to `set`, and links the metadata keys to their "Data".
    virtual void exportFrames(ParameterSet& set, std::uint32_t kind);
    /// The same for one frame; without a frame the entry is empty, for the client to fill.
    void exportFrame(ParameterSet& set, std::uint32_t kind, FrameId id, const CTagFrameBase* frame);

    /// The free space that an MP4 tag keeps behind its user data when it has to grow the file.
    void setFreeSpaceRequest(int bytes) { m_freeSpaceRequest = bytes; }
    /// True when an MP4 file has user data. Otherwise tells where its movie box has free space.
    virtual bool queryFreeSpace(std::int64_t& position, std::int64_t& size);
    /// Moves an MP4 file's movie box in front of its media data, and then leaves the reader closed.
    virtual void optimizeLayout() {}

    /// The ID3v1 block that read() found, if any.
    const std::optional<LegacyTrailer>& legacyTrailer() const { return m_legacyTrailer; }

protected:
    using FrameMap = std::map<FrameId, std::unique_ptr<CTagFrameBase>>;

    virtual std::unique_ptr<CTagFrameBase> createFrame() const;
    CTagFrameBase* insertFrame(std::unique_ptr<CTagFrameBase> frame);
    void removeFrame(FrameId id) { m_frames.erase(id); }
    const FrameMap& frames() const { return m_frames; }
    QString path() const;
    void closeReader();
    int freeSpaceRequest() const { return m_freeSpaceRequest; }
    /// Reads the ID3v1 block that starts at the position of `file`, or else the one at its end.
    /// The position stays where it was.
    void readLegacyTrailer(QIODevice& file);
    /// Writes an ID3v1 block of the values that readLegacyTrailer() found at the position of
    /// `file`. The block keeps no track number.
    void writeLegacyTrailer(QIODevice& file) const;
    /// Reads three bytes, and tells whether they are the marker of an ID3v1 block.
    static bool hasLegacyMarker(QIODevice& file);
    /// Moves `file` to the end of the marker of the ID3v1 block at its end; false without one.
    static bool seekLegacyTrailer(QIODevice& file);
    static void writeLegacyByte(QIODevice& file, std::uint8_t value);
    /// Writes the UTF-8 text cut or padded with zeros to `width` bytes.
    static void writeLegacyText(QIODevice& file, std::u16string_view text, int width);
    void numberEntriesFrom(int number) { m_exportCount = number; }

private:
    mcuIO& m_reader;
    FrameMap m_frames;
    std::optional<LegacyTrailer> m_legacyTrailer;
    int m_freeSpaceRequest = 255;
    int m_exportCount = 0;
};

/// A CID3Tag, CWMATag or CUDTATag by TAMLIN_FOURCC_METADATA_* code; null for any other kind.
std::unique_ptr<CTagBase> createTag(std::uint32_t kind, mcuIO& reader);

} // namespace tamlin
