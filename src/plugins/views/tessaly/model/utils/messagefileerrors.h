#pragma once

#include <QString>

/// What is wrong with a message file (".mms" or ".vmg") that did not open, as one sentence for the
/// user. `loadResult` is what the message's `LoadFromFile` answered for it.
QString GetMessageFileErrorText(const QString& path, int loadResult);
