// Opening and closing, and what concerns the file as a whole.

#include "mediagraph/cdrom.h"
#include "platform/folders.h"
#include "tamlin/base/enginethread.h"
#include "tamlin/base/exception.h"
#include "tamlin/base/textformat.h"
#include "tamlin/io/contentdetection.h"
#include "tamlin/io/mcuio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace tamlin {
namespace {

// Applied only when the caller asks for the size check: 511 bytes are refused, 512 pass.
constexpr std::int64_t kSmallestMediaFile = 512;
constexpr std::uint64_t kSecondsFrom1601To1970 = 11'644'473'600;
constexpr std::uint64_t kTicksPerSecond = 10'000'000;

// EISDIR counts as an access error, so a folder opened as a file is reported as not accessible
// rather than as missing.
bool isAccessError(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == EISDIR;
}

} // namespace

mcuIO::mcuIO()
    : ILogger("mcuIO")
{}

// An exception that leaves a destructor ends the program, so a failed last write is only logged
// here. Callers who must know whether their data reached the file call close() themselves.
mcuIO::~mcuIO()
{
    try {
        close();
    } catch (const Exception& exception) {
        log(kLogError, "%s", exception.message());
    }
}

// Closes what was open, then opens by mode. Push and CD tracks return early with no file and no
// buffer, while modes other than Read, Update and Write get a buffer but no file. Without
// checkSize neither the smallest size is enforced nor the content type detected; Update checks the
// size but detects nothing.
void mcuIO::openLocation(std::u16string location, Mode mode, bool checkSize, bool quiet)
{
    EngineThread::throwIfCancelled();
    // Must come before the new location and mode are stored, because close() may still write
    // buffered bytes of the old file. If that write throws, the old location stays in place.
    close();
    m_location = std::move(location);
    m_mode = mode;
    m_length = 0;
    m_metadataType = 0;

    if (mode == Mode::Push) {
        m_hasPlaceholder = true;
        return;
    }
    const bool opensExistingFile = mode == Mode::Read || mode == Mode::Update;
    if (opensExistingFile && mediagraph::parseCdTrackLocation(nativePath())) {
        m_dataType = TAMLIN_FOURCC_DATATYPE_CDA; // A track is no file; its module reads the drive.
        return;
    }
    if (opensExistingFile)
        openForReading(checkSize, quiet);
    else if (mode == Mode::Write)
        openForWriting(quiet);

    ensureCapacity(0);
    if (mode == Mode::Read && checkSize)
        predetect();
}

void mcuIO::Open()
{
    if (m_location.empty())
        throw FatalException("mcuIO: Open called, location not set");
    openLocation(m_location, m_mode);
}

// Leaves m_file open and m_length set, or throws. A file that is too short is released first, so
// no descriptor stays behind.
void mcuIO::openForReading(bool checkSize, bool quiet)
{
    if (m_location.empty())
        throw OutOfResourceException("IO: location string not set");

    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    const int access = m_mode == Mode::Read ? O_RDONLY : O_RDWR;
    m_file = ::open(nativePath().c_str(), access | O_CLOEXEC | O_NONBLOCK);
    struct stat status = {};
    if (m_file < 0 || ::fstat(m_file, &status) != 0)
        failToOpen("Opening file read", quiet);
    if (S_ISDIR(status.st_mode)) {
        release();
        // Set after release(), whose ::close may change errno; failToOpen() picks its exception
        // from errno.
        errno = EISDIR;
        failToOpen("Opening file read", quiet);
    }

    m_length = status.st_size;
    if (checkSize && m_length < kSmallestMediaFile) {
        release();
        if (!quiet)
            postWarning(IMMCU::WARNING_IO_NOTENOUGHDATA, m_location);
        throw OutOfResourceException("not enough data in file");
    }
}

// An empty location becomes the temporary folder, and a location ending in a slash gets a new file
// with a unique name in that folder. Any other location is created, or emptied if it exists.
void mcuIO::openForWriting(bool quiet)
{
    if (m_location.empty())
        m_location = platform::knownFolder(platform::Folder::Temporary).toStdU16String() + u'/';

    if (m_location.ends_with(u'/')) {
        constexpr std::string_view suffix = ".tmp";
        // mkostemps replaces the six X in place and leaves the 4 characters of the suffix alone,
        // so "/tmp/" may become "/tmp/TDNa1B2c3.tmp". That name is stored in m_location, so a
        // later Open() finds the same file instead of making another.
        std::string path = nativePath() + "TDNXXXXXX" + std::string(suffix);
        m_file = ::mkostemps(path.data(), suffix.size(), O_CLOEXEC);
        if (m_file >= 0)
            m_location = fromUtf8(path);
    } else {
        m_file = ::open(nativePath().c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    if (m_file < 0)
        failToOpen("Opening file write", quiet);
}

void mcuIO::failToOpen(const char* what, bool quiet) const
{
    // Copied at once, since posting a warning may itself change errno.
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) {
        if (!quiet)
            postWarning(IMMCU::WARNING_IO_NOTFOUND, m_location);
        throw NotFoundException(what);
    }
    if (isAccessError(error)) {
        if (!quiet)
            postWarning(IMMCU::WARNING_IO_NOACCESS, m_location);
        throw NotPermittedException("Opening file write");
    }
    throw OutOfResourceException(what);
}

// Tries the signature at the very start, then a scan of the bytes behind a leading ID3 tag, then
// the name. The first hit wins.
void mcuIO::predetect()
{
    const auto loadedFrom = [this](std::int64_t offset) {
        // Limits the offset to the loaded bytes: with 4096 valid and a tag of 10000 the span is
        // empty instead of reaching past the buffer.
        const std::int64_t start = std::min(offset, m_valid);
        return std::span<const std::uint8_t>(m_buffer.data() + start, m_buffer.data() + m_valid);
    };

    m_dataType = detectBySignature(loadedFrom(0));
    m_dataStart = leadingId3TagSize(loadedFrom(0));
    if (m_dataStart > 0) {
        m_metadataType = TAMLIN_FOURCC_METADATA_ID3;
        // A tag that fills over half the buffer leaves little room for the media data. With a
        // capacity of 65536 and a tag of 40000, 105536 is requested. The lambda reads m_buffer
        // anew on each call, so it stays valid if the buffer moves.
        if (m_dataStart > capacity() / 2)
            ensureCapacity(capacity() + std::min(m_dataStart, m_length));
    }
    if (m_dataType != TAMLIN_FOURCC_DATATYPE_ANY)
        return;

    m_dataType = detectByScan(loadedFrom(m_dataStart), m_location);
    if (m_dataType != TAMLIN_FOURCC_DATATYPE_ANY)
        log(kLogDetail, "Byte align was used before predetection");
    else
        m_dataType = detectByName(m_location);
}

// Unwritten bytes go out first. If that fails, the file is released all the same and the exception
// passed on, so the object is closed either way.
void mcuIO::close()
{
    try {
        if (m_file >= 0 && m_unwritten > 0)
            write();
    } catch (...) {
        release();
        throw;
    }
    release();
}

// Drops unwritten bytes without writing them. Location, mode and length stay, which lets remove()
// and Open() use the location afterwards.
void mcuIO::release()
{
    if (m_file >= 0)
        ::close(m_file);
    m_file = -1;
    m_hasPlaceholder = false;
    m_buffer = std::vector<std::uint8_t>();
    m_bufferStart = m_valid = m_pos = m_unwritten = m_dataStart = 0;
    m_mark = kNoMark;
    m_dataType = TAMLIN_FOURCC_DATATYPE_ANY;
}

void mcuIO::remove()
{
    // Not close(): writing the remaining bytes to a file about to be deleted would be wasted, and
    // could throw.
    release();
    ::unlink(nativePath().c_str());
}

// Without a stream the location is opened afresh. In Write mode reopening writes what is pending
// and then empties a named file. When reading, the start is the first byte behind the ID3 tag, not
// byte 0.
void mcuIO::rewind()
{
    clearMark();
    if (!hasStream() && m_mode != Mode::Buffer) {
        if (!m_location.empty())
            Open();
    } else if (m_mode == Mode::Write) {
        Open();
    } else if (readsFile()) {
        moveWindow(std::min(m_dataStart, m_length));
    } else {
        m_bufferStart = m_pos = 0;
    }
}

std::string mcuIO::nativePath() const
{
    return toUtf8(m_location);
}

void mcuIO::checkAccess() const
{
    const std::string path = nativePath();
    struct stat status = {};
    // When stat fails for lack of access, st_mode is still 0 from the initialisation, so the test
    // below refuses the file. Other failures count as not found.
    if (::stat(path.c_str(), &status) != 0 && !isAccessError(errno))
        throw NotFoundException("File not found");

    // A file marked read-only is respected even by a user whom the system lets write anything.
    const bool isMarkedWritable = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    if (!isMarkedWritable || ::access(path.c_str(), R_OK | W_OK) != 0) {
        postWarning(IMMCU::WARNING_IO_NOACCESS, m_location);
        throw NotPermittedException("No write access");
    }
}

// Returns 0 or the errno value. m_location keeps the old name, so the caller has to open the new
// one.
int mcuIO::rename(const std::u16string& newName) const
{
    if (std::rename(nativePath().c_str(), toUtf8(newName).c_str()) == 0)
        return 0;
    const int error = errno;
    log(kLogError, "rename failure: errno =  %lu", error);
    return error;
}

std::u16string mcuIO::fileName() const
{
    const std::size_t separator = m_location.rfind(u'/');
    return separator == std::u16string::npos ? std::u16string() : m_location.substr(separator + 1);
}

std::u16string mcuIO::extension() const
{
    const std::size_t dot = m_location.rfind(u'.');
    return dot == std::u16string::npos ? std::u16string() : m_location.substr(dot + 1);
}

std::u16string mcuIO::directory() const
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the result is empty. Otherwise
    // the slash is kept: "/a/b.mp3" gives "/a/".
    return m_location.substr(0, m_location.rfind(u'/') + 1);
}

void appendCurrentDirectory(std::u16string& text)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (!error)
        text += fromUtf8(folder.native());
}

std::int64_t mcuIO::fileSize() const
{
    struct stat status = {};
    return ::stat(nativePath().c_str(), &status) == 0 ? status.st_size : -1;
}

// Counts steps of 100 nanoseconds since 1601. The first second of 1970 gives 11'644'473'600 *
// 10'000'000, and nanoseconds are divided by 100. 0 means that the file could not be examined.
std::uint64_t mcuIO::lastWriteTime() const
{
    struct stat status = {};
    if (::stat(nativePath().c_str(), &status) != 0)
        return 0;
    return (status.st_mtim.tv_sec + kSecondsFrom1601To1970) * kTicksPerSecond
           + status.st_mtim.tv_nsec / 100;
}

} // namespace tamlin
