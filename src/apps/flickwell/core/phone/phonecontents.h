#pragma once

// Questions about what a phone holds. Each blocks until the phone has answered.

#include "phone/result.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <stop_token>

namespace flickwell {

struct MemoryRecord
{
    QString name;       ///< Its type, such as "DEV".
    QString secondText; ///< Its label.
    QString folder;     ///< Such as "C:".
    qint64 free = 0;
    qint64 total = 0;
    qint64 used = 0;
};

struct PhoneFileEntry
{
    QString fileName;
    QString folder;
    qint64 size = 0;
    QDateTime modified;
};

/// The memories that videos can be kept in.
phone::Result<QList<MemoryRecord>> readMemories(const QString& serial, const QString& model);

/// The videos in the given memories. A folder that cannot be read goes to `failed` and is left out.
phone::Result<QList<PhoneFileEntry>> listVideos(const QString& serial,
                                                const QStringList& memoryFolders,
                                                const std::function<void(phone::Code)>& failed,
                                                std::stop_token stop = {});

/// The folder that videos are copied to in one memory; empty when there is none.
QString videoFolderOf(const QString& serial, const QStringList& memoryFolders, int memoryIndex);

} // namespace flickwell
