#pragma once

#include "syncmodel/results.h"

#include "platform/export.h"

#include <QString>

namespace platform {
class IStream;
}

namespace syncmodel {

class CEntry;
class CvData;

/// The entry's properties (and the extra ones) written as one bare object into a text that is
/// only compared: 1 when nothing was written, E_FAIL for missing arguments.
KAVREL_EXPORT HRESULT EntryToText(QString& out, const CEntry* entry, const CvData* extra,
                                  bool skipEmpty);
/// The whole stream, each byte one character of the system code page; the stream rewound.
KAVREL_EXPORT HRESULT ReadStreamText(QString& out, platform::IStream* stream);

} // namespace syncmodel
