#pragma once

// Moving files to and from the phone. A file arrives whole or not at all, and one that it would
// replace stays until then.

#include "virtualphone/sarvel/filesystemsession.h"

namespace virtualphone {

using FileCall = FileSystemSession::Call;

phone::Code copyToPhone(const FileCall& call, const QString& pcFile, const phone::PhonePath& folder,
                        bool overwrite);
phone::Code copyToPc(const FileCall& call, const phone::PhonePath& file, const QString& pcFolder,
                     bool overwrite);

/// Puts the package into the folder and lists it among the phone's applications, replacing one
/// of that name in that folder only with `overwrite`.
phone::Code installApplication(const FileCall& call, const QString& pcFile,
                               const phone::PhonePath& folder, std::uint32_t type, bool overwrite);

phone::Code writeFile(const FileCall& call, const phone::PhonePath& folder, const QString& name,
                      QByteArrayView data);
phone::Result<QByteArray> readFile(const FileCall& call, const phone::PhonePath& folder,
                                   const QString& name);

} // namespace virtualphone
