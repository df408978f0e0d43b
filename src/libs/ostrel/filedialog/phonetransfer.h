#pragma once

// The copy of one file between a phone and its mirror folder, in the background behind a
// progress window.

#include "platform/export.h"

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace ostrel {

using HRESULT = std::int32_t;

// What a copy answers besides 0.
inline constexpr HRESULT kTransferCancelled = HRESULT(0x80004252u);
inline constexpr HRESULT kTransferPhoneGone = HRESULT(0x80004250u);
inline constexpr HRESULT kTransferFailed = HRESULT(0x80004255u);

enum class TransferDirection { Download, Upload };

/// What a copy answers once it has ended.
using TransferDone = std::function<void(HRESULT)>;

/// The answer of the copy for a connectivity code.
KAVREL_EXPORT HRESULT MapTransferResult(std::int32_t code);
/// Copies on a thread of its own while a progress window stands modal over `parent`, or over
/// every window without one, until the copy has ended; Cancel there, Escape or a close of it end
/// the copy on the phone, which then answers kTransferCancelled. `done` gets the answer from the
/// event loop; at once 0 for a path that is no phone path, without doing anything. When `parent`
/// goes first, the copy ends with it and `done` is not called.
KAVREL_EXPORT void TransferPhoneFile(const QString& path, QWidget* parent,
                                     TransferDirection direction, TransferDone done);

} // namespace ostrel

/// Copies the phone's file of a mirror path into the mirror, as TransferPhoneFile() does.
KAVREL_EXPORT void CFD_DownloadFile(const QString& path, QWidget* parent,
                                    ostrel::TransferDone done);
/// Copies the mirror's file to its folder on the phone, as TransferPhoneFile() does.
KAVREL_EXPORT void CFD_UploadFile(const QString& path, QWidget* parent, ostrel::TransferDone done);
