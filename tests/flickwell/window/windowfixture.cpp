/*
 * Prepares folders and settings for a test, then drives a real main window through its slots and
 * actions. SetUp stores the folder paths before open builds a window, and open waits until the
 * collection thread has ended. Tests must call open before scanning or triggering actions, since
 * those helpers use the window directly. An answer to a message must be arranged before the step
 * that raises it.
 */
#include "windowfixture.h"

#include "flickwell/core/base/product.h"
#include "flickwell/dialogs/messagedialog.h"
#include "flickwell/theme/look.h"
#include "flickwell/views/scanview.h"
#include "flickwell/window/trevikmenubar.h"
#include "platform/folders.h"
#include "support/media.h"
#include "support/modal.h"
#include "support/wait.h"

#include <QAction>
#include <QDir>

namespace flickwell {

void Window::SetUp()
{
    ASSERT_TRUE(installLook());
    const QDir home(platform::knownFolder(platform::Folder::Home));
    scanFolder = home.filePath("Clips");
    collectionFolder = home.filePath("Collection");
    ASSERT_TRUE(home.mkpath(scanFolder) && home.mkpath(collectionFolder));

    platform::Settings settings = productSettings();
    settings.beginGroup("Settings");
    settings.setValue("ScanFolder", scanFolder);
    settings.setValue("MyCollectionFolder", collectionFolder);
    settings.setValue("OptimizedForPhoneNotify", false);
    settings.setValue("NoPhoneConnectedNotify", false);
}

void Window::open()
{
    // The earlier window goes before the next is built; assignment alone would construct the new
    // one first and have both alive at once.
    window.reset();
    window = std::make_unique<CTrevikWindow>();
    window->show();
    waitForCollection();
}

void Window::waitForCollection()
{
    ASSERT_TRUE(support::waitUntil([this] { return !window->isCollectionThreadRunning(); }));
}

void Window::scan()
{
    window->on_toolButton_StartScan_clicked();
    ASSERT_TRUE(support::waitUntil([this] { return !window->isScanning(); }));
}

QString Window::addClip(const QString& name, double seconds)
{
    const QString path = scanFolder + '/' + name;
    // Renaming does not replace an existing file, so adding the same name twice fails this
    // expectation.
    EXPECT_TRUE(QFile::rename(support::makeClip(name, {.seconds = seconds}), path));
    return path;
}

QStringList Window::scannedNames() const
{
    QStringList names;
    for (const FileItem* item : window->scanView()->allFileItems())
        names.append(item->fileName());
    names.sort();
    return names;
}

QAction* Window::menuAction(const QString& name) const
{
    auto* action = window->mainMenuBar()->findChild<QAction*>(name);
    EXPECT_TRUE(action) << name.toStdString();
    return action;
}

void Window::trigger(const char* action)
{
    ASSERT_TRUE(menuAction(action)->isEnabled()) << action;
    menuAction(action)->trigger();
}

void Window::answerMessage(bool ok)
{
    support::whenModal<CMessageDialog>([this, ok](CMessageDialog& dialog) {
        QString texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts += label->text();
        // The texts are copied before the press, which may close the dialog.
        messages.append(texts);
        QMetaObject::invokeMethod(&dialog, ok ? "OkSlot" : "CancelSlot");
    });
}

} // namespace flickwell
