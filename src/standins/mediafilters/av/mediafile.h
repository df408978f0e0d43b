#pragma once

#include "mediafilters/av/attachments.h"
#include "mediagraph/interfaces.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <span>

namespace mediafilters {

/// An open local file whose container is told by its content.
class MediaFile
{
public:
    /// Fails with kNotFound, kUnknownFileType or kCannotLoadSourceFilter, among others.
    static Status open(const std::filesystem::path& path, const CancelCheck& isCancelled,
                       std::unique_ptr<MediaFile>& file);

    AVFormatContext& context() const { return *m_context; }
    std::span<AVStream* const> streams() const;

    /// The first stream of that kind with a known layout, cover pictures aside; null for none.
    AVStream* mainStream(AVMediaType kind) const;

    /// The time stamp that counts as the start of the file.
    Time origin() const;
    std::optional<Time> duration(const AVStream& stream) const;
    MediaType mediaType(AVStream& stream) const;

private:
    Status load(const std::filesystem::path& path);

    CancelCheck m_isCancelled;
    std::unique_ptr<AVFormatContext, FreeByAddress<avformat_close_input>> m_context;
};

/// Whether the channels and rate of a sound, or the size of a picture, are known and sane.
bool hasKnownLayout(const AVCodecParameters& coding);
bool isCoverPicture(const AVStream& stream);
std::shared_ptr<const Coding> codingOf(const AVStream& stream);

} // namespace mediafilters
