#include "flickwell/core/base/helptopics.h"

#include "corbane/services/corbane.h"
#include "platform/help.h"

namespace flickwell {

void showHelp(int topic)
{
    for (const QString& book : platform::helpBooks()) {
        if (book.startsWith("Harvane")) {
            corbane::showHelpBook(nullptr, book, topic);
            return;
        }
    }
}

} // namespace flickwell
