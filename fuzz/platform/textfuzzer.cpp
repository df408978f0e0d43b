// Text and file names from outside: any bytes decode, and no name leaves its folder.

#include "platform/codepage.h"
#include "platform/filenames.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kCodePages[] = {932, 1200, 1252, 50220, 54936, 65000, 65001};
constexpr qsizetype kLongestFileName = 255;

void requireOneComponent(const QString& name)
{
    const QByteArray bytes = QFile::encodeName(name);
    if (bytes.isEmpty() || bytes == "." || bytes == ".." || bytes.contains('/')
        || bytes.contains('\0') || bytes.size() > kLongestFileName)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Taken as they are, so that broken surrogate pairs get through.
    const QString units(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);

    platform::decodeTextFile(bytes);
    for (const int codePage : kCodePages) {
        const QByteArray charset = platform::charsetOfCodePage(codePage);
        platform::decodeText(bytes, charset);
        platform::encodeText(units, charset);
    }

    requireOneComponent(platform::safeFileName(units));
    requireOneComponent(platform::safeLastComponent(units));
    return 0;
}
