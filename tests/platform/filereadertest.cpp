// A file read to its end in pieces: with its size known, no read after the last byte, unless the
// file has grown.

#include "platform/filereader.h"
#include "platform/filedescriptor.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

/// A pipe, whose reading end says at once when nothing is there yet instead of waiting: a read
/// past what was written fails while the writing end is open.
struct Pipe
{
    Pipe()
    {
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
            reading = platform::FileDescriptor(ends[0]);
            writing = platform::FileDescriptor(ends[1]);
        }
    }
    platform::FileDescriptor reading;
    platform::FileDescriptor writing;
};

/// All that the reader gives, by pieces of `piece` bytes; nothing when a read failed.
std::optional<QByteArray> readAll(platform::FileReader& reader, qint64 piece)
{
    QByteArray all;
    QByteArray buffer(piece, '\0');
    while (true) {
        const qint64 read = reader.read(buffer.data(), piece);
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            return all;
        all.append(buffer.constData(), read);
    }
}

TEST(FileReader, StopsAtTheKnownSizeAndReadsOnOnlyWhereTheFileGrewOrItsSizeIsUnknown)
{
    struct Case
    {
        const char* what;
        qint64 bytes;
        std::optional<qint64> known;
        /// Whether the reader must find the end by a read.
        bool readsTheEnd;
    };
    const Case cases[] = {
        {"as known, in one piece", 10, 10, false},
        {"as known, in several pieces", 23, 23, false},
        {"as known, empty", 0, 0, true},
        {"as known, ending with a whole piece", 16, 16, true},
        {"grown", 13, 10, true},
        {"grown by more than a piece", 40, 10, true},
        {"shrunk", 7, 10, true},
        {"unknown", 10, std::nullopt, true},
    };
    constexpr qint64 kPiece = 8;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Pipe pipe;
        ASSERT_TRUE(pipe.reading);
        QByteArray content(test.bytes, '\0');
        for (qint64 at = 0; at < test.bytes; ++at)
            content[at] = char('a' + at % 26);
        ASSERT_EQ(::write(pipe.writing.get(), content.constData(), content.size()), test.bytes);
        // A reader that reads once more than it must finds the pipe open and empty, and fails.
        if (test.readsTheEnd)
            pipe.writing = {};

        platform::FileReader reader(pipe.reading.get(), test.known);
        EXPECT_EQ(readAll(reader, kPiece), content);
        EXPECT_EQ(reader.read(content.data(), kPiece), 0) << "read again after the end";
    }
}

} // namespace
