#include "tamlin/dsp/tempo/error.h"

#include <cstdio>
#include <string>
#include <utility>

namespace trellis {
namespace {

constexpr std::size_t kLongestDiagnostic = 2000;

constexpr std::pair<Error::Code, const char*> kNames[] = {
    {Error::Failure, "Failure"},
    {Error::OutOfMemory, "OutOfMemory"},
    {Error::DataEmpty, "DataEmpty"},
    {Error::DataCorrupted, "DataCorrupted"},
    {Error::DataNotFound, "DataNotFound"},
    {Error::DataAmbiguous, "DataAmbiguous"},
    {Error::NotSupported, "NotSupported"},
    {Error::IndexingError, "IndexingError"},
    {Error::Io, "Io"},
    {Error::FileNotFound, "FileNotFound"},
    {Error::Eof, "Eof"},
    {Error::MissingFile, "MissingFile"},
    {Error::FileAlreadyOpen, "FileAlreadyOpen"},
    {Error::AccessDenied, "AccessDenied"},
    {Error::UnknownFormat, "UnknownFormat"},
    {Error::ZeroDivision, "ZeroDivision"},
    {Error::Overflow, "Overflow"},
    {Error::InputDomainError, "InputDomainError"},
    {Error::ThreadError, "ThreadError"},
    {Error::MixerError, "MixerError"},
};

void report(const char* severity, std::string_view source, std::string_view text)
{
    std::fprintf(stderr, "%s: %s: %s", severity, std::string(source).c_str(),
                 std::string(text.substr(0, kLongestDiagnostic)).c_str());
    std::fflush(stderr);
}

} // namespace

void Error::set(Code code)
{
    if (code != None && pending()) {
        report("FATAL", "Trellis",
               "Unhandled error " + std::to_string(m_code) + ": " + what() + " (exiting)\n");
        return;
    }
    m_code = code;
}

bool Error::require(bool condition, Code code)
{
    if (!pending() && !condition)
        set(code);
    return !pending();
}

const char* Error::what() const noexcept
{
    for (const auto& [code, name] : kNames) {
        if (code == m_code)
            return name;
    }
    return "(Unknown)";
}

void warning(std::string_view source, std::string_view text)
{
    report("WARNING", source, text);
}

} // namespace trellis
