/*
 * Digests content with SHA-256 and keeps the first eight bytes of the digest as its mark.
 * markOfFile() feeds a ContentMarker piece by piece until a read returns zero, so how the reads
 * happen to cut the file does not change the mark.
 */
#include "virtualphone/foldersync/contentmark.h"

#include "platform/filereader.h"

#include <cstring>
#include <vector>

namespace virtualphone::foldersync {
namespace {

constexpr qint64 kPiece = 64 * 1024;

} // namespace

ContentMarker::ContentMarker()
    : m_hash(QCryptographicHash::Sha256)
{}

void ContentMarker::add(const char* data, qint64 size)
{
    m_hash.addData(QByteArrayView(data, size));
}

ContentMark ContentMarker::mark() const
{
    const QByteArray digest = m_hash.resultView().toByteArray();
    ContentMark mark = kUnknownContent;
    std::memcpy(&mark, digest.constData(), sizeof mark);
    // Zero is reserved for unknown content, so a digest that starts with eight zero bytes is
    // marked 1.
    return mark == kUnknownContent ? 1 : mark;
}

std::optional<ContentMark> markOfFile(int descriptor, qint64 bytes)
{
    platform::FileReader reader(descriptor, bytes);
    ContentMarker marker;
    std::vector<char> piece(kPiece);
    while (true) {
        const qint64 read = reader.read(piece.data(), kPiece);
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            return marker.mark();
        marker.add(piece.data(), read);
    }
}

} // namespace virtualphone::foldersync
