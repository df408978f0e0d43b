/*
 * Holds what the tag formats share: a store with one frame per id, the export of frames to a
 * ParameterSet, and the ID3v1 block at the end of a file. Derived tags supply their own frame type
 * through createFrame(), and frames enter the store through insertFrame(). The block is read into
 * m_legacyTrailer, from which writeLegacyTrailer() later writes it. createTag() picks the class
 * for a metadata kind.
 */
#include "tamlin/tags/tagbase.h"

#include "tamlin/bitstream/filebytes.h"
#include "tamlin/io/mcuio.h"
#include "tamlin/parameters/parameterset.h"
#include "tamlin/tags/id3/id3tag.h"
#include "tamlin/tags/tagtext.h"
#include "tamlin/tags/udta/udtatag.h"
#include "tamlin/tags/wma/wmatag.h"

#include <QFile>

namespace tamlin {
namespace {

constexpr qint64 kLegacyTrailerSize = 128;
constexpr std::string_view kLegacyMarker = "TAG";

/// The widths of the texts of an ID3v1 block, in their order.
constexpr int kLegacyTitleWidth = 30;
constexpr int kLegacyArtistWidth = 30;
constexpr int kLegacyAlbumWidth = 30;
constexpr int kLegacyYearWidth = 4;
// Two bytes short of 30, which leaves room for a zero and the track. With marker and genre the
// block is 3 + 30 + 30 + 30 + 4 + 28 + 3 = 128 bytes.
constexpr int kLegacyCommentWidth = 28;

// A null frame gives an element of type HANDLE without a value, so the entry still has its "Data".
ParameterElement elementOf(const CTagFrameBase* frame)
{
    if (!frame)
        return ParameterElement(ParameterElement::HANDLE);
    if (frame->kind() == CTagFrameBase::Kind::Text)
        return ParameterElement(frame->getText());
    const ByteView bytes = frame->getData();
    return ParameterElement(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

} // namespace

CTagBase::CTagBase(mcuIO& reader)
    : m_reader(reader)
{}

CTagBase::~CTagBase() = default;

CTagFrameBase* CTagBase::addTextFrame(FrameId id, std::u16string_view text)
{
    std::unique_ptr<CTagFrameBase> frame = createFrame();
    frame->setId(id);
    frame->setText(text);
    return insertFrame(std::move(frame));
}

CTagFrameBase* CTagBase::addBinaryFrame(FrameId id, std::span<const std::uint8_t> bytes)
{
    std::unique_ptr<CTagFrameBase> frame = createFrame();
    // The id goes first because setBinary() may depend on it, as it does for the picture frame of
    // CID3Frame.
    frame->setId(id);
    frame->setBinary(bytes);
    return insertFrame(std::move(frame));
}

void CTagBase::clearFrames()
{
    m_frames.clear();
}

const std::u16string& CTagBase::getText(FrameId id) const
{
    // Static, so that the returned reference outlives the call when the id is missing.
    static const std::u16string empty;
    const auto found = m_frames.find(id);
    return found == m_frames.end() ? empty : found->second->getText();
}

std::span<const std::uint8_t> CTagBase::getData(FrameId id) const
{
    const auto found = m_frames.find(id);
    return found == m_frames.end() ? ByteView() : found->second->getData();
}

void CTagBase::exportFrames(ParameterSet& set, std::uint32_t kind)
{
    for (const auto& [id, frame] : m_frames)
        exportFrame(set, kind, id, frame.get());
}

void CTagBase::exportFrame(ParameterSet& set, std::uint32_t kind, FrameId id,
                           const CTagFrameBase* frame)
{
    const auto text = [](std::u16string_view view) {
        return ParameterElement(std::u16string(view));
    };

    // The count runs on across calls, so exporting twice into one set does not reuse a name.
    ParameterSet& entry = set.createSubset(u"TAG" + decimalText(m_exportCount++));
    entry.addParameter(u"ID", ParameterElement(id));
    if (kind == TAMLIN_FOURCC_METADATA_WM)
        entry.addParameter(u"IDStr", text(wmaAttributeName(id)));
    else
        entry.addParameter(u"sID", text(frameIdText(id)));
    entry.addParameter(u"IDDescription", text(frameDescription(id, kind)));
    entry.addParameter(u"Data", elementOf(frame));

    // Where the id has a well-known key, that key becomes a link to the entry's "Data" instead of
    // a second copy.
    if (const KEY key = keyForFrameId(id, kind); key != KEY::none) {
        ParameterElement link(ParameterElement::SYMLINK);
        link = entry.keyPathOf(u"Data").c_str();
        set.addParameter(key, link);
    }
}

bool CTagBase::queryFreeSpace(std::int64_t&, std::int64_t&)
{
    return false;
}

std::unique_ptr<CTagFrameBase> CTagBase::createFrame() const
{
    return std::make_unique<CTagFrameBase>();
}

// The first frame of an id wins. A later one is destroyed and the stored one returned, so adding a
// text under a present id does not change it.
CTagFrameBase* CTagBase::insertFrame(std::unique_ptr<CTagFrameBase> frame)
{
    // Read before the call, as the frame is moved from among its arguments.
    const FrameId id = frame->getId();
    return m_frames.try_emplace(id, std::move(frame)).first->second.get();
}

QString CTagBase::path() const
{
    return QFile::decodeName(m_reader.nativePath().c_str());
}

void CTagBase::closeReader()
{
    m_reader.close();
}

// Moves the file past the marker, where readLegacyTrailer() goes on reading. A short read compares
// unequal.
bool CTagBase::hasLegacyMarker(QIODevice& file)
{
    return file.read(qint64(kLegacyMarker.size())).toStdString() == kLegacyMarker;
}

bool CTagBase::seekLegacyTrailer(QIODevice& file)
{
    // The size is tested first, since a smaller file would give a negative position.
    return file.size() >= kLegacyTrailerSize && file.seek(file.size() - kLegacyTrailerSize)
           && hasLegacyMarker(file);
}

// Looks for the block at the current position, then at the end of the file. A block that breaks
// off leaves m_legacyTrailer as it was, and the position is restored in either case.
void CTagBase::readLegacyTrailer(QIODevice& file)
{
    const qint64 position = file.pos();
    if (hasLegacyMarker(file) || seekLegacyTrailer(file)) {
        const qint64 fieldsSize = kLegacyTrailerSize - qint64(kLegacyMarker.size());
        const QByteArray read = file.read(fieldsSize);
        if (read.size() == fieldsSize) {
            const ByteView bytes(reinterpret_cast<const std::uint8_t*>(read.constData()),
                                 std::size_t(read.size()));
            ByteReader fields(bytes);
            // Braced initialisers are evaluated from left to right, so the take() calls follow the
            // order of the fields. They use 122 of the 125 bytes; the genre is the last of the
            // other three.
            m_legacyTrailer =
                LegacyTrailer{.title = readLegacyText(fields.take(kLegacyTitleWidth)),
                              .artist = readLegacyText(fields.take(kLegacyArtistWidth)),
                              .album = readLegacyText(fields.take(kLegacyAlbumWidth)),
                              .year = readLegacyText(fields.take(kLegacyYearWidth)),
                              .comment = readLegacyText(fields.take(kLegacyCommentWidth)),
                              .genre = bytes.back()};
        }
    }
    file.seek(position);
}

void CTagBase::writeLegacyByte(QIODevice& file, std::uint8_t value)
{
    file.putChar(char(value));
}

void CTagBase::writeLegacyText(QIODevice& file, std::u16string_view text, int width)
{
    std::string bytes = wideToUtf8(text);
    // Cuts a long text and fills a short one: 5 bytes in a field of 30 get 25 zeros. Later fields
    // depend on the exact width.
    bytes.resize(std::size_t(width), '\0');
    file.write(bytes.data(), width);
}

// Writes at the current position, so the caller has to seek first. Without a block read before,
// the fields take their default values.
void CTagBase::writeLegacyTrailer(QIODevice& file) const
{
    const LegacyTrailer values = m_legacyTrailer.value_or(LegacyTrailer{});
    file.write(kLegacyMarker.data(), qint64(kLegacyMarker.size()));
    writeLegacyText(file, values.title, kLegacyTitleWidth);
    writeLegacyText(file, values.artist, kLegacyArtistWidth);
    writeLegacyText(file, values.album, kLegacyAlbumWidth);
    writeLegacyText(file, values.year, kLegacyYearWidth);
    writeLegacyText(file, values.comment, kLegacyCommentWidth);
    // This zero before the track tells readers that the comment has ended and a track number
    // follows.
    writeLegacyByte(file, 0);
    writeLegacyByte(file, 0); // track
    writeLegacyByte(file, values.genre);
}

// An unknown kind gives null, which the caller has to check.
std::unique_ptr<CTagBase> createTag(std::uint32_t kind, mcuIO& reader)
{
    switch (kind) {
    case TAMLIN_FOURCC_METADATA_ID3:
        return std::make_unique<CID3Tag>(reader);
    case TAMLIN_FOURCC_METADATA_WM:
        return std::make_unique<CWMATag>(reader);
    case TAMLIN_FOURCC_METADATA_UDTA:
        return std::make_unique<CUDTATag>(reader);
    default:
        return nullptr;
    }
}

} // namespace tamlin
