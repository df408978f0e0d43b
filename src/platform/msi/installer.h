#pragma once

#include "platform/msi/products.h"
#include "platform/msi/results.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace platform::msi {

/// How much of its own the layer would show. It never shows a window, so the level is only kept
/// and answered for callers that set it.
enum class UiLevel : int { NoChange = 0, Default = 1, None = 2, Basic = 3, Reduced = 4, Full = 5 };

/// The kinds of message that a handler receives, in the top byte of the message type. The low
/// 24 bits of an error or warning are its buttons and icon, as a message box takes them.
enum MessageType : std::uint32_t {
    kFatalExit = 0x00000000,
    kError = 0x01000000,
    kWarning = 0x02000000,
    kUser = 0x03000000,
    kInfo = 0x04000000,
    kFilesInUse = 0x05000000,
    kResolveSource = 0x06000000,
    kOutOfDiskSpace = 0x07000000,
    kActionStart = 0x08000000,
    kActionData = 0x09000000,
    kProgress = 0x0A000000,
    kCommonData = 0x0B000000,
    kInitialize = 0x0C000000,
    kTerminate = 0x0D000000,
    kShowDialog = 0x0E000000,
    kRmFilesInUse = 0x19000000,
};

/// The bit of a message type in a handler's filter.
constexpr std::uint32_t filterBit(std::uint32_t type)
{
    return 1u << (type >> 24);
}

/// Answers of a handler: 0 leaves the choice to the layer; kCancel rolls the work back (1602).
enum Answer : int { kNoAnswer = 0, kOk = 1, kCancel = 2, kAbort = 3, kRetry = 4, kIgnore = 5 };

/// Receives the messages of an install, repair or removal on the thread that runs it. Texts are
/// as the other system writes them: a progress record is "1: 0 2: 1200 3: 0 4: 1 ", an error
/// "1: ID1603 2: <detail> ".
using MessageHandler = std::function<int(std::uint32_t type, const QString& message)>;

/// The level for later calls of this process; returns the previous one.
UiLevel setInternalUi(UiLevel level);

/// The handler for later calls of this process and the message types whose bits `filter` holds.
/// An empty handler removes it. Returns the previous handler.
MessageHandler setExternalUi(MessageHandler handler, std::uint32_t filter);

/// Letters of a log mode, as bits. Every mode writes the actions, files, keys and errors of a call.
enum LogMode : std::uint32_t {
    kLogFatalExit = 0x1,
    kLogError = 0x2,
    kLogWarning = 0x4,
    kLogVerbose = 0x1000
};

/// Later calls write their log to `path`, appended to it or replacing it. An empty path stops it.
std::uint32_t enableLog(std::uint32_t mode, const QString& path, bool append);

/// Installs the package at `packagePath`. `commandLine` holds properties as NAME=value or
/// NAME="value with blanks", where "" stands for a quote, e.g. INSTALLDIR="/opt/My Apps" EXTUI=1.
/// The work completes or, failed, cancelled or killed, leaves the machine as it was. The same
/// package over an installed older version of its upgrade code replaces it.
std::uint32_t installProduct(const QString& packagePath, const QString& commandLine);

/// Local repairs an installed product from its InstallSource (kSourceAbsent when that is gone);
/// Absent removes it: every file, key and menu entry it wrote, and the folders it made when they
/// hold nothing else. `installLevel` 0 is the default.
std::uint32_t configureProduct(const QString& productCode, int installLevel, InstallState state,
                               const QString& commandLine);

/// The name of the lock that is held while an install, repair or removal runs. Another waits one
/// second for it, then answers kAlreadyRunning.
QString executeLockName();

} // namespace platform::msi
