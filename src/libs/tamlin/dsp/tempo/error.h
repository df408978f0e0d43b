#pragma once

#include <exception>
#include <string_view>

namespace trellis {

/// The state of a chain of calls: an operation that is given an Error returns at once while a
/// code is pending, and sets one when it fails.
class Error : public std::exception
{
public:
    enum Code {
        None = 0,
        Failure = -1000,
        OutOfMemory = -1001,
        DataEmpty = -1002,
        DataCorrupted = -1003,
        DataNotFound = -1004,
        DataAmbiguous = -1005,
        NotSupported = -1006,
        IndexingError = -1007,
        Io = -1010,
        FileNotFound = -1100,
        Eof = -1101,
        MissingFile = -1102,
        FileAlreadyOpen = -1103,
        AccessDenied = -1104,
        UnknownFormat = -1105,
        ZeroDivision = -1201,
        Overflow = -1202,
        InputDomainError = -1203,
        ThreadError = -1301,
        MixerError = -1401,
    };

    /// None clears. A code over a pending one is reported as fatal, and the first one stays.
    void set(Code code);
    /// Sets `code` unless `condition` holds or a code is pending. True when the caller may go on.
    bool require(bool condition, Code code);
    Code code() const { return m_code; }
    bool pending() const { return m_code != None; }
    const char* what() const noexcept override;

private:
    Code m_code = None;
};

/// Writes a line to the standard error stream.
void warning(std::string_view source, std::string_view text);

} // namespace trellis
