#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>

namespace platform::download {

/// The suite's one rule for what comes from a server: only over https with the server's
/// certificate checked, against the system's certificates and the CA file that the machine value
/// TrustedCertificates of HKLM\Software\Kavrel names; only a 2xx answer of its whole length counts;
/// a program is kept only when its SHA-256 is the one its description gives, and only then made
/// executable. Every call blocks: run it on a thread of its own.
enum class Error {
    NotHttps,     ///< the address is not an https one
    Network,      ///< no connection, a refused certificate, a time-out
    Status,       ///< the server answered, but not with 2xx
    Incomplete,   ///< the body is shorter than its length, or has none
    Checksum,     ///< no SHA-256 was given, or the file's is another
    AccessDenied, ///< the file could not be made: its folder refuses it
    File,         ///< the file could not be written
    Cancelled,    ///< `abort` was set
};

struct Options
{
    /// The longest wait for each step: connecting, and each block of the answer.
    std::chrono::milliseconds timeout{30000};
    /// Set from another thread to stop; the call then answers Cancelled.
    const std::atomic_bool* abort = nullptr;
    /// Called on the calling thread with the bytes so far and the whole length (-1 when unknown).
    std::function<void(qint64 received, qint64 total)> progress;
};

/// A small document, such as a list or a description, held in memory.
Result<QByteArray, Error> fetch(const QUrl& url, const Options& options = {});

/// A program: written to `folder` under the last component of `fileName`, reduced to a safe name,
/// and kept only when its SHA-256 equals `sha256`, given in hexadecimal. Then it is made
/// executable and its path is the result; otherwise nothing of it stays in `folder`.
Result<QString, Error> fetchProgram(const QUrl& url, const QString& folder, const QString& fileName,
                                    const QByteArray& sha256, const Options& options = {});

} // namespace platform::download
