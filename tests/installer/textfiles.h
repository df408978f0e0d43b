#pragma once

#include <QByteArray>
#include <QString>

namespace installertest {

/// A text file as the installer's files are: a byte-order mark, then UTF-16LE.
inline QByteArray utf16(const QString& text, bool withMark = true)
{
    QByteArray bytes = withMark ? QByteArray("\xFF\xFE", 2) : QByteArray();
    bytes += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

} // namespace installertest
