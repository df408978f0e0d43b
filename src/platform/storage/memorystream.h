#pragma once

#include "platform/export.h"
#include "platform/storage/stream.h"

#include <QByteArray>

namespace platform {

/// A new stream in memory that holds `content`, positioned at its start.
KAVREL_EXPORT ComponentPtr<IStream> createMemoryStream(const QByteArray& content = {});

} // namespace platform
