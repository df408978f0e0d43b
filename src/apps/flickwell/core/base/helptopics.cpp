#include "flickwell/core/base/helptopics.h"

#include "platform/help.h"

namespace flickwell {

void showHelp(int topic)
{
    for (const QString& book : platform::helpBooks()) {
        if (book.startsWith("Harvane")) {
            platform::showHelp(book, topic);
            return;
        }
    }
}

} // namespace flickwell
