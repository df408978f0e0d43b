#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <sys/types.h>
#include <thread>

namespace windowspimtest {

/// While it lives, the first opening of a new file at `path` (another one than the file there
/// now) waits until the file's first `from` has become `to`, of the same length: as if another
/// program changed the file as soon as it was written. Every other opening goes on at once.
/// Watching needs the right to watch the file system, as the superuser has.
class ChangeOnOpen
{
public:
    ChangeOnOpen(QString path, QByteArray from, QByteArray to);
    ~ChangeOnOpen();
    ChangeOnOpen(const ChangeOnOpen&) = delete;
    ChangeOnOpen& operator=(const ChangeOnOpen&) = delete;

    bool watching() const { return m_watch >= 0; }
    bool changed() const { return m_changed; }

private:
    void listen();
    void answer(int file);
    void changeIfFirst(int file);

    const QString m_path;
    const QByteArray m_from;
    const QByteArray m_to;
    ino_t m_original = 0;
    int m_watch = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_changed = false;
    std::thread m_listener;
};

} // namespace windowspimtest
