#pragma once

// The copy of one file between a phone and its mirror folder, behind a progress window.

#include "platform/export.h"

#include <QString>

#include <cstdint>

class QWidget;

namespace ostrel {

using HRESULT = std::int32_t;

// What a copy answers besides 0.
inline constexpr HRESULT kTransferCancelled = HRESULT(0x80004252u);
inline constexpr HRESULT kTransferPhoneGone = HRESULT(0x80004250u);
inline constexpr HRESULT kTransferFailed = HRESULT(0x80004255u);

enum class TransferDirection { Download, Upload };

/// The answer of the copy for a connectivity code.
KAVREL_EXPORT HRESULT MapTransferResult(std::int32_t code);
/// 0 without doing anything for a path that is no phone path.
KAVREL_EXPORT HRESULT TransferPhoneFile(const QString& path, QWidget* parent,
                                        TransferDirection direction);

} // namespace ostrel

/// Copies the phone's file of a mirror path into the mirror.
KAVREL_EXPORT ostrel::HRESULT CFD_DownloadFile(const QString& path, QWidget* parent);
/// Copies the mirror's file to its folder on the phone.
KAVREL_EXPORT ostrel::HRESULT CFD_UploadFile(const QString& path, QWidget* parent);
