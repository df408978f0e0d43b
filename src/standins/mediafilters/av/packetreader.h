#pragma once

#include "mediafilters/av/mediafile.h"

namespace mediafilters {

/// Reads the packets of one stream of a file.
///
/// Each reader has the file open for itself. No stream then ever waits for, or piles up behind,
/// another one, however badly the file is interleaved.
class PacketReader
{
public:
    /// `unread` is the file just opened, if the caller can spare it.
    PacketReader(std::filesystem::path path, int stream, std::unique_ptr<MediaFile> unread = {});

    /// Packets are stamped from `position` on; those needed to decode it come first, stamped
    /// below 0. To be called before the first read.
    Status seek(Time position, const CancelCheck& isCancelled = {});

    /// kFalse at the end.
    Status read(AVPacket& packet);

private:
    Status rewind(const CancelCheck& isCancelled);
    bool seekInFile(Time position);
    void stamp(AVPacket& packet);
    void bridgeJump(Time decodeTime);

    std::filesystem::path m_path;
    int m_stream;
    std::unique_ptr<MediaFile> m_file;
    bool m_atStart = true;
    Time m_origin = 0;
    std::optional<Time> m_lastDecodeTime;
    Time m_lastStep = 0;
};

} // namespace mediafilters
