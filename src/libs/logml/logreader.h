#pragma once

#include "platform/export.h"
#include "syncmodel/results.h"

#include <QByteArray>
#include <QString>

namespace platform {
class ResourceModule;
}

namespace logml {

class CLogObjectPtrArray;

/// What reading a log gave besides its elements.
struct LogReading
{
    /// The text of the failure, from the language module; empty without one.
    QString error;
    /// The header's time as stored.
    QString headerTime;
};

/// Reads a log file's bytes into `target`: the wrapped form, or a LogML document in WBXML or
/// XML text. 0, or 1 when the bytes are no log or hold no element.
KAVREL_EXPORT syncmodel::HRESULT ReadLog(const QByteArray& bytes, CLogObjectPtrArray& target,
                                         LogReading* reading = nullptr,
                                         const platform::ResourceModule* language = nullptr);

} // namespace logml
