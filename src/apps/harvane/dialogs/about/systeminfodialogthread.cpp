/*
 * Collects the system information on a worker thread and hands it over by signals. The run method
 * first sends the values for the header, then joins the five sections in a fixed order, sends the
 * text and reports the end. Each section after the first brings its own blank line, so the
 * connectivity section has to stay in front. A registry value that cannot be read becomes empty
 * text, which leaves a version blank or a browser out.
 */
#include "harvane/dialogs/about/systeminfodialogthread.h"

#include "harvane/base/util.h"
#include "harvane/dialogs/about/systeminfotext.h"
#include "phone/api/common.h"
#include "phone/api/media.h"
#include "platform/registry.h"

#include <QLocale>
#include <QSysInfo>

namespace harvane {

namespace {

// Both prefixes end in a backslash because keys are joined to them by plain concatenation.
const QString kMachineSoftware = u"SOFTWARE\\"_qs;
const QString kAshcombe = u"Ashcombe\\"_qs;

QString machineValue(const QString& key, const QString& name)
{
    return platform::Registry::machine().string(kMachineSoftware + key, name).value_or(QString());
}

/// A language's own name with its first letter made upper case; empty for a name of at most one
/// letter.
QString languageName(const QLocale& locale)
{
    QString name = locale.nativeLanguageName();
    // The check also guards the access to name[0] below, which is not allowed on empty text.
    if (name.size() <= 1)
        return {};
    name[0] = name[0].toUpper();
    return name;
}

// Asks for the processor architecture at run time, not the one the program was built for: "x86_64"
// and "arm64" give 64, "i386" gives 32.
int bitness()
{
    return QSysInfo::currentCpuArchitecture().contains(u"64"_qs) ? 64 : 32;
}

enum class Browser { None, InternetExplorer, Firefox };

// Works in two steps: the first value names a browser's subkey, and the command stored below that
// subkey names the program. A command ending in "\firefox.exe" gives Firefox, since case is
// ignored; a browser other than the two, or no command, gives None.
Browser defaultBrowser()
{
    const QString startKey = u"Clients\\StartMenuInternet\\"_qs;
    const QString browserKey = machineValue(startKey, {});
    const QString command = machineValue(startKey + browserKey + u"\\shell\\open\\command"_qs, {});
    if (command.contains(u"IEXPLORE.EXE"_qs, Qt::CaseInsensitive))
        return Browser::InternetExplorer;
    if (command.contains(u"FIREFOX.EXE"_qs, Qt::CaseInsensitive))
        return Browser::Firefox;
    return Browser::None;
}

} // namespace

// The language is read here, on the creating thread, and as a const member it cannot change while
// run works.
QellSystemInfoDialogThread::QellSystemInfoDialogThread(QObject* parent, const QString& manufacturer)
    : QThread(parent)
    , manufacturer(manufacturer)
    , language(QellUtil::currentLanguage())
{}

QellSystemInfoDialogThread::~QellSystemInfoDialogThread() = default;

void QellSystemInfoDialogThread::run()
{
    const QString build = machineValue(manufacturer, u"HarvaneBuildNumber"_qs);
    // Sent before the sections are collected, so the header need not wait for the registry and
    // Bluetooth queries.
    emit headerValues(build, QellUtil::currentLanguageName());
    const QString text = connectivitySection() + cableDriverSection() + operatingSystemSection()
                         + browserSection() + bluetoothSection();
    emit setTheInfoText(text);
    // This goes out while run is still executing, so whoever deletes the thread object on this
    // signal has to wait for the thread first.
    emit finishedEnumeration(this);
}

QString QellSystemInfoDialogThread::connectivitySection() const
{
    return tr("[Ashcombe:]", "Part of the System Information dialog.") + u'\n'
           + tr("[Version %1]", "%1 is the version number of Ashcombe. Part of this dialog.")
                 .arg(machineValue(kAshcombe, u"TarnbyVersion"_qs));
}

QString QellSystemInfoDialogThread::cableDriverSection() const
{
    const QString version =
        machineValue(kAshcombe + u"Configurations\\"_qs + manufacturer, u"CableDriverVersion"_qs);
    // Each arg call binds to its own tr text before the parts are joined, so a percent sign in the
    // manufacturer's name cannot take the version's place.
    return u"\n\n"_qs
           + tr("[%1 USB Cable Driver:]", "Argument 1 is the UI manufacturer name")
                 .arg(manufacturer)
           + u'\n'
           + tr("[Version %1]", "Argument 1 is the version number as a string.").arg(version);
}

QString QellSystemInfoDialogThread::operatingSystemSection() const
{
    QString text = u"\n\n"_qs
                   + tr("[Operating system:]", "Part of the System Information Dialog. See the "
                                               "screenshot for a layout example.")
                   + u'\n';
    text += QSysInfo::prettyProductName() + u' '
            + tr("[%1-bit Edition]", "%1 is either 32 or 64.").arg(bitness());

    const QLocale interfaceLocale(QLocale::system().uiLanguages().value(0));
    if (const QString name = languageName(interfaceLocale); !name.isEmpty())
        text +=
            u'\n'
            + tr("[Language: %1]",
                 "Argument 1 is the system language name. Part of the System Information dialog.")
                  .arg(name);
    if (QString name = languageName(QLocale::system()); !name.isEmpty()) {
        // Parentheses are mirrored in right-to-left text, so for Hebrew and Arabic "X (Y)" is
        // turned into "X -Y".
        if (language == u"heb"_qs || language == u"ara"_qs)
            name.replace(u'(', u'-').remove(u')');
        text += u'\n'
                + tr("[Language for non-Unicode programs: %1]",
                     "Argument 1 is a localized language name. Part of the System Information "
                     "dialog.")
                      .arg(name);
    }
    return text;
}

QString QellSystemInfoDialogThread::browserSection() const
{
    const char* lineComment = "Argument 1 is the version number. Brand and product name. "
                              "Formatting characters must be preserved. Part of the System "
                              "Information dialog.";
    const QString defaultMark =
        u' ' + tr("[(Default browser)]", "This follows the name of the default browser.");
    const Browser chosen = defaultBrowser();

    QString text =
        u"\n\n"_qs + tr("[Detected Internet browsers:]", "Part of the System Information dialog.");
    const QString explorer = machineValue(u"Microsoft\\Internet Explorer\\"_qs, u"Version"_qs);
    // A missing version is empty and so fails this test, as does one of a single character; the
    // browser is then left out together with its default mark.
    if (explorer.size() > 1) {
        text += tr("[\n   - Microsoft Internet Explorer %1]", lineComment)
                    .arg(shortBrowserVersion(explorer));
        if (chosen == Browser::InternetExplorer)
            text += defaultMark;
    }
    const QString firefox = machineValue(u"Mozilla\\Mozilla Firefox\\"_qs, u"CurrentVersion"_qs);
    if (firefox.size() > 1) {
        text += tr("[\n   - Mozilla Firefox %1]", lineComment).arg(shortBrowserVersion(firefox));
        if (chosen == Browser::Firefox)
            text += defaultMark;
    }
    return text;
}

// Each successful step is undone in reverse order: the media info, the media list, the handle,
// then the library. A failing step skips only what depends on it, so the section is at least its
// heading.
QString QellSystemInfoDialogThread::bluetoothSection() const
{
    QString text =
        u"\n\n"_qs + tr("[Detected Bluetooth stacks:]", "Part of the System Information dialog.");
    if (phone::MCAPI_Initialize(phone::kMediaApiVersion, nullptr) != phone::SARV_OK)
        return text;

    phone::MediaHandle handle = nullptr;
    if (phone::SARVOpenMM(&handle, 0) == phone::SARV_OK) {
        std::uint32_t count = 0;
        phone::MediaRecord* media = nullptr;
        if (phone::SARVMMGetMedia(handle, &count, &media) == phone::SARV_OK) {
            for (std::uint32_t index = 0; index < count; ++index) {
                if (media[index].media != phone::kMediaBluetooth)
                    continue;
                phone::MediaInfo info;
                if (phone::MCAPI_GetMediaInfo(handle, media[index].identifier, &info)
                    != phone::SARV_OK)
                    continue;
                // An entry without a name or version adds no line, but its info is still freed
                // below.
                if (info.name && info.version)
                    text += u"\n   - "_qs + bluetoothStackName(QString::fromUtf16(info.name))
                            + u" ("_qs + bluetoothStackVersion(QString::fromUtf16(info.version))
                            + u')';
                // The text already holds copies of the name and version, because fromUtf16 copies
                // the characters.
                phone::MCAPI_FreeMediaInfo(&info);
            }
            phone::SARVMMFreeMediaStructures(count, media);
        }
        phone::SARVCloseMM(handle);
    }
    phone::MCAPI_Terminate(nullptr);
    return text;
}

} // namespace harvane
