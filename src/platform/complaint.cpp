#include "platform/complaint.h"

#include <QSet>

#include <cstdio>
#include <mutex>

namespace platform {

void complainOnce(const QString& text)
{
    // Never destroyed: settings are still written while the process ends.
    static auto& said = *new QSet<QString>;
    static std::mutex mutex;

    const std::lock_guard lock(mutex);
    if (said.contains(text))
        return;
    said.insert(text);
    std::fprintf(stderr, "Kavrel: %s\n", qPrintable(text));
}

void complainOfUnwritable(const QString& folder)
{
    complainOnce(QStringLiteral("Cannot write to the folder %1.").arg(folder));
}

} // namespace platform
