#include "syncdialogs/utilities/showhelp.h"

#include "ostrel/dialogs/helpnotice.h"

#include <QMutex>

namespace syncdialogs {

namespace {

constexpr std::int32_t kHtmlHelp = 0;
constexpr std::int32_t kClassicHelp = 1;

QMutex helpFileMutex;
QString helpFilePath;

/// The extension after the last ".", lower case; empty without one.
QString lowerExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    if (dot < 0 || dot < slash)
        return {};
    return path.mid(dot + 1).toLower();
}

/// The book's topic for a command; none for a command that shows nothing.
std::optional<int> topicOf(std::uint32_t contextId, int command)
{
    switch (command) {
    case kHelpTopic:
    case kHelpPopup:
        return int(contextId & 0xFFFF);
    case kHelpContents:
        return 0;
    default:
        return std::nullopt;
    }
}

} // namespace

void SetHelpFilePath(const QString& path)
{
    const QMutexLocker lock(&helpFileMutex);
    helpFilePath = path;
}

QString GetHelpFilePath()
{
    const QMutexLocker lock(&helpFileMutex);
    return helpFilePath;
}

QString HelpFileFor(const QString& helpFile, const QString& alternativeBase)
{
    if (alternativeBase.isEmpty())
        return helpFile;
    const qsizetype folderEnd = std::max(helpFile.lastIndexOf(u'/'), helpFile.lastIndexOf(u'\\'));
    const QString folder = helpFile.left(folderEnd + 1);
    const QString fileName = helpFile.mid(folderEnd + 1);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString extension = dot >= 0 ? fileName.mid(dot) : QString();

    QString base = alternativeBase;
    const qsizetype underscore = helpFile.lastIndexOf(u'_');
    const qsizetype lastDot = helpFile.lastIndexOf(u'.');
    if (underscore >= 0 && lastDot >= 0 && underscore < lastDot)
        base += helpFile.mid(underscore, lastDot - underscore);
    return folder + base + extension;
}

std::int32_t ShowHelp(std::uint32_t contextId, int command, QWidget* owner,
                      const QString& alternativeBase)
{
    const QString file = HelpFileFor(GetHelpFilePath(), alternativeBase);
    const QString extension = lowerExtension(file);
    std::int32_t result = kHelpUnknownFile;
    if (extension == u"chm")
        result = kHtmlHelp;
    else if (extension == u"hlp")
        result = kClassicHelp;
    else
        return result;

    // Help opens in the desktop's browser, which has no owner window and no pop-ups; the owner
    // only carries the box that says when no program could show it.
    if (const std::optional<int> topic = topicOf(contextId, command))
        ostrel::ShowHelpOrTell(owner, file, *topic);
    return result;
}

} // namespace syncdialogs
