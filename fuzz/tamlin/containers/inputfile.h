#pragma once

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <string>

/// Stores the fuzzer's input in a file, which is the same one each time, and returns its location.
inline std::u16string inputFile(const std::uint8_t* data, std::size_t size)
{
    static const QTemporaryDir folder;
    QFile file(folder.filePath("input"));
    file.remove();
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    return file.fileName().toStdU16String();
}
