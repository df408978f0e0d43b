#pragma once

#include "platform/export.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

/// The section of a program or library in which the suite keeps the resource module that
/// describes it to the launcher. The section is not loaded when the file runs.
inline constexpr char kResourceSection[] = ".kavrel.resources";

/// The bytes of the named section of a 64-bit little-endian ELF file, read through its section
/// table: nothing of the file is loaded or run. None when the file is no such ELF file, is
/// damaged, or has no section of that name.
KAVREL_EXPORT std::optional<QByteArray> readElfSection(const QString& path, const char* name);

/// The same for the bytes of a whole file already read.
KAVREL_EXPORT std::optional<QByteArray> elfSection(QByteArrayView file, const char* name);

} // namespace platform
