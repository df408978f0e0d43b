#include "corbane/services/corbane.h"

#include "corbane/services/systemdatetime.h"
#include "platform/help.h"
#include "platform/registry.h"
#include "platform/resolver.h"

#include <QApplication>
#include <QMessageBox>
#include <QPluginLoader>
#include <QPointer>
#include <QWidget>

struct IDispatch;
struct IUnknown;
Q_DECLARE_OPAQUE_POINTER(IDispatch*)
Q_DECLARE_OPAQUE_POINTER(IUnknown*)

namespace {

/// A text below the machine's key of the organisation; empty when it is missing.
QString machineSetting(const QString& subkey, const QString& name)
{
    const QString key =
        QStringLiteral("Software\\") + QCoreApplication::organizationName() + subkey;
    return platform::Registry::machine().string(key, name).value_or(QString());
}

/// Ends an open menu or a grab, which would keep the input from the help viewer.
void cancelModes()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}

} // namespace

int CCorbane::loadResources()
{
    const QString name =
        QStringLiteral("/Corbane_%1.dll").arg(QCoreApplication::organizationName());
    const QString file = platform::findLibrary(platform::resourceFolder() + name);

    // Dropping the loader leaves the plug-in loaded.
    QPluginLoader loader(file);
    return !file.isEmpty() && (loader.isLoaded() || loader.load()) ? 0 : -1;
}

void CCorbane::registerGlobals()
{
    qRegisterMetaType<IUnknown*>("IUnknown*");
    qRegisterMetaType<IDispatch*>("IDispatch*");
}

void CCorbane::unregisterGlobals()
{
    CSystemDateTime::destroyInstance();
}

void CCorbane::showHelp(QWidget* owner, int topicId)
{
    cancelModes();
    const QString folder = machineSetting({}, QStringLiteral("CommonHelpPath"));
    corbane::showHelpBook(owner, QStringLiteral("%1Harvane_%2.chm").arg(folder, GetLanguage()),
                          topicId);
}

QString CCorbane::GetLanguage()
{
    const QString language =
        machineSetting(QStringLiteral("\\Harvane"), QStringLiteral("Current Language"));
    return language.isEmpty() ? QStringLiteral("eng") : language;
}

const QRegularExpression& corbane::fileNamePattern()
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([^<>|"\\/:*?]*)")));
    return pattern;
}

bool corbane::showHelpBook(QWidget* owner, const QString& book, int topic)
{
    // The box stands over the window that asked, and bears its title, which names the program.
    const QPointer<QWidget> window = owner ? owner->window() : QApplication::activeWindow();
    return platform::showHelp(book, topic, [window] {
        const QString caption =
            window ? window->windowTitle() : QGuiApplication::applicationDisplayName();
        QMessageBox::warning(window, caption, platform::noHelpViewerText());
    });
}
