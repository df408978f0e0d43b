#include "platform/filenames.h"

#include <QFile>

namespace platform {
namespace {

/// File systems take 255 bytes; the rest is room for a counter or a temporary suffix.
constexpr qsizetype kLongestNameBytes = 230;
constexpr qsizetype kLongestSuffix = 16;

bool isUnsafe(QChar character)
{
    return character == '/' || character == '\\' || character.category() == QChar::Other_Control;
}

QString shortened(const QString& name)
{
    const qsizetype dot = name.lastIndexOf('.');
    const QString suffix =
        dot > 0 && name.size() - dot <= kLongestSuffix ? name.mid(dot) : QString();

    // Measured as the file system gets it, where a lone surrogate takes three bytes.
    QString stem = name.chopped(suffix.size()).left(kLongestNameBytes);
    while (QFile::encodeName(stem + suffix).size() > kLongestNameBytes
           || (stem.size() > 1 && stem.back().isHighSurrogate()))
        stem.chop(1);
    return stem + suffix;
}

} // namespace

QString safeFileName(const QString& name, const QString& fallback)
{
    QString safe = name;
    std::ranges::replace_if(safe, isUnsafe, QChar('_'));

    // Shortening can leave nothing but dots, so it comes first.
    safe = shortened(safe);
    return safe.count('.') == safe.size() ? fallback : safe;
}

QString safeLastComponent(const QString& path, const QString& fallback)
{
    const qsizetype separator = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    return safeFileName(path.mid(separator + 1), fallback);
}

} // namespace platform
