#pragma once

#include "platform/export.h"

#include <functional>
#include <thread>

class QObject;
class QThread;

namespace platform {

/// Runs `function` on the thread that `context` lives in, and returns once it has run there.
///
/// On that thread itself the function runs at once. Another thread runs it from its event loop,
/// also from a nested one such as waitPumping(), or while it is blocked in a call of its own
/// (so two threads that call each other do not deadlock). The caller's thread, while it waits,
/// runs the calls that reach it in the same way, and nothing else.
///
/// False, at once, when the thread has ended or `context` is null; the function has not run.
/// An exception that the function throws is thrown again to the caller.
KAVREL_EXPORT bool callOnThread(const QObject* context, const std::function<void()>& function);

/// The same for the thread that `thread` stands for, not the one that the QThread object lives in.
KAVREL_EXPORT bool callOnThread(QThread* thread, const std::function<void()>& function);

/// Runs `function` on the thread that `thread` stands for, as callOnThread() does, but returns
/// without waiting for it: it runs in turn with the calls that reach that thread, so that a call
/// of callOnThread() made later runs after it. While such calls keep coming, one may run up to a
/// hundredth of a second after it was posted, with the others of its round, so that a thread that
/// posts thousands does not wake that thread for each. On that thread itself it runs at once.
/// False when the thread has ended; the function has not run. What the function throws is dropped.
KAVREL_EXPORT bool postCallToThread(QThread* thread, std::function<void()> function);

/// Whether the calling thread is running a call of callOnThread() that `caller` made and waits
/// for: the call itself or anything nested in it, such as the events of a pumping wait inside it.
/// Work that may wait for `caller` must not start there, since `caller` cannot go on until the
/// call returns.
KAVREL_EXPORT bool isServingCallOf(std::thread::id caller);

} // namespace platform
