#pragma once

#include "tamlin/base/ilogger.h"
#include "tamlin/tags/id3/id3format.h"
#include "tamlin/tags/tagbase.h"

class QFile;

namespace tamlin {

/// The ID3v2 tag at the start of an MP3 file. It is written as version 2.4: over the old tag when
/// that is large enough, and otherwise into a new file.
class CID3Tag final : public CTagBase, public ILogger
{
public:
    explicit CID3Tag(mcuIO& reader);

    bool read() override;
    /// Refuses a file whose tag cannot be read to its end, since the rest of it would be lost.
    bool write() override;

private:
    std::unique_ptr<CTagFrameBase> createFrame() const override;
    /// Stores the frames in a tag in place of the file's old one: in place when that is large
    /// enough, else in a rewritten file.
    bool rewriteTag(QFile& file, const std::vector<id3::StoredFrame>& frames);
    static void writeFrames(ByteWriter& writer, const std::vector<id3::StoredFrame>& frames);
    /// The bytes that writeFrames() writes.
    static qint64 framesSize(const std::vector<id3::StoredFrame>& frames);
};

} // namespace tamlin
