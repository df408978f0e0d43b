#pragma once

#include "support/process.h"

#include <QStringList>

namespace support {

/// Runs a shell script on a small disk of its own: a memory file system of `size` ("64k",
/// "1m") mounted over `folder` in a mount namespace of the run's own, which nothing outside it
/// sees. The script gets the folder as $1 and `arguments` after it.
///
/// The disk is mounted directly where this process may mount, as root may; elsewhere, as the
/// root of a user namespace of the run's own. Where neither is allowed the calling test fails,
/// telling why: a full disk is not something to leave unchecked on the next machine.
Finished runOnSmallDisk(const QString& folder, const QString& size, const QString& script,
                        const QStringList& arguments = {});

} // namespace support
