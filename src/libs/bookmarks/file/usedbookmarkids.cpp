#include "bookmarks/file/usedbookmarkids.h"

#include <QSet>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

namespace bookmarks {

namespace {

const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.+";

struct IdList
{
    std::mutex lock;
    QSet<QString> ids;
};

IdList& idList()
{
    static IdList list;
    return list;
}

std::uint32_t tickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

QString idOfTicks(std::uint32_t ticks)
{
    QString id = u"rdf:#$"_qs;
    while (ticks != 0) {
        id += QChar::fromLatin1(kDigits[ticks % 64]);
        ticks >>= 6;
    }
    return id;
}

} // namespace

void UsedBookmarkIds::Add(const QString& id)
{
    std::lock_guard guard(idList().lock);
    idList().ids.insert(id);
}

bool UsedBookmarkIds::Contains(const QString& id)
{
    std::lock_guard guard(idList().lock);
    return idList().ids.contains(id);
}

void UsedBookmarkIds::Clear()
{
    std::lock_guard guard(idList().lock);
    idList().ids.clear();
}

QString NewBookmarkId()
{
    for (;;) {
        const std::uint32_t ticks = tickCount();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const QString id = idOfTicks(ticks);
        if (!UsedBookmarkIds::Contains(id))
            return id;
    }
}

} // namespace bookmarks
