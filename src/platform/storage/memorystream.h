#pragma once

#include "platform/export.h"
#include "platform/storage/stream.h"

#include <QByteArray>

namespace platform {

/// A new stream in memory that holds `content`, positioned at its start.
KAVREL_EXPORT ComponentPtr<IStream> createMemoryStream(const QByteArray& content = {});

/// Every byte of a stream, read from its start; the stream is left at its start. Empty for none.
KAVREL_EXPORT QByteArray streamContent(IStream* stream);

} // namespace platform
