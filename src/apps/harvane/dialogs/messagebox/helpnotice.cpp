/*
 * Passes the help call a callback that shows the launcher's message box.
 */
#include "harvane/dialogs/messagebox/helpnotice.h"

#include "harvane/dialogs/messagebox/messagebox.h"
#include "platform/help.h"

#include <QPointer>

namespace harvane {

bool showHelpOrTell(QWidget* owner, const QString& book, int topic)
{
    // The callback holds the window weakly: if it is destroyed before the callback runs, the box
    // opens without an owner.
    const QPointer<QWidget> window = owner ? owner->window() : nullptr;
    return platform::showHelp(book, topic, [window] {
        QellMessageBox box(window);
        box.setText(platform::noHelpViewerText().toHtmlEscaped());
        box.exec();
    });
}

} // namespace harvane
