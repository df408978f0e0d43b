/*
 * Grabs a widget's picture, with or without running pending events first, and saves a copy on
 * request.
 */
#include "support/screenshot.h"

#include "support/wait.h"

#include <QDir>
#include <QWidget>

namespace support {

QImage screenshot(QWidget& widget, const QString& name)
{
    processPendingEvents();
    return screenshotAsItStands(widget, name);
}

QImage screenshotAsItStands(QWidget& widget, const QString& name)
{
    const QImage image = widget.grab().toImage();

    // Saving is a by-product: without the variable or its folder it is skipped, a failed save goes
    // unreported, and the caller gets the image either way.
    const QString folder = qEnvironmentVariable("KAVREL_SCREENSHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        image.save(folder + '/' + name + QStringLiteral(".png"));
    return image;
}

} // namespace support
