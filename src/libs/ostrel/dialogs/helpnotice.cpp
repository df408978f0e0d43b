/*
 * Asks the platform layer for a help topic and hands it a callback that shows a warning; QPointer
 * makes the owner's window null if it is deleted before the callback runs.
 */
#include "ostrel/dialogs/helpnotice.h"

#include "ostrel/dialogs/commonmessagebox.h"
#include "platform/help.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

namespace ostrel {

bool ShowHelpOrTell(QWidget* owner, const QString& book, int topic)
{
    const QPointer<QWidget> window = owner ? owner->window() : nullptr;
    return platform::showHelp(book, topic, [window] {
        CZeltCommonMessageBox::Show(window, platform::noHelpViewerText(),
                                    QGuiApplication::applicationDisplayName(),
                                    MB_OK | MB_ICONWARNING);
    });
}

} // namespace ostrel
