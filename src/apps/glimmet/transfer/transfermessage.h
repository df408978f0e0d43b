#pragma once

#include <QString>

namespace glimmet {

/// What the transfer worker tells the main view, always on the view's own thread.
enum class TransferMessage {
    TransferDone,    ///< w: a phone file was refused; l: the transfer erased
    OperationEnded,  ///< the layer ended a cancelled operation
    Progress,        ///< w: done, l: total, with the name of the file under way or none
    FolderFailed,    ///< a folder of the target cannot be made
    FolderDenied,    ///< ... because access is denied
    Counts,          ///< w: new images, l: new videos
    TransferError,   ///< w: the layer's code; 1 when the listing cannot be walked again
    ConnectionLost,  ///< the phone went during a fetch
    PcFileDenied,    ///< the PC refused the file
    OutOfMemory,     ///< the PC ran out of memory
    PhoneBusy,       ///< another program holds the phone; sent before each wait
    PhoneReady,      ///< it let go
    PhoneFileDenied, ///< the phone refused one file; the transfer goes on
    CountFailed,     ///< w: the layer's code; the phone's new files cannot be listed
};

struct TransferNotice
{
    TransferMessage message;
    qint64 w = 0;
    qint64 l = 0;
    QString name;
};

} // namespace glimmet
