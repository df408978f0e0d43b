/*
 * Loads a translator and hands it to the application.
 */
#include "platform/translation.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

namespace platform {

bool installTranslation(const QString& file)
{
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(file))
        return false;
    // The unique_ptr covers a failed load; from here the parent deletes it.
    QCoreApplication::installTranslator(translator.release());
    return true;
}

} // namespace platform
