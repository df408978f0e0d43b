/*
 * Finds help books as folders on the disk and opens their pages in whatever program shows web
 * pages. showHelp() resolves the book through findHelpBook(), picks a page and hands its file URL
 * to outwardActions().
 */
#include "platform/help.h"

#include "platform/outwardactions.h"
#include "platform/resolver.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {
namespace {

constexpr QLatin1String kStartPage("index.html");

QDir helpFolder()
{
    return QDir(suiteFolder() + QStringLiteral("/help"));
}

} // namespace

QString findHelpBook(const QString& name)
{
    // An absolute name is kept as it is; only a relative one is put below the help folder.
    QString folder = helpFolder().absoluteFilePath(name);
    if (const QLatin1String suffix(".chm"); folder.endsWith(suffix, Qt::CaseInsensitive))
        folder.chop(suffix.size());
    return QDir(folder).exists(kStartPage) ? QDir::cleanPath(folder) : QString();
}

QStringList helpBooks()
{
    return helpFolder().entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

bool showHelp(const QString& book, int topic, const std::function<void()>& onNoViewer)
{
    const QString folder = findHelpBook(book);
    if (folder.isEmpty())
        return false;

    const QDir pages(folder);
    const QString topicPage = QStringLiteral("%1.html").arg(topic);
    // Topic 12 opens "12.html" if the book has it.
    const QString page = pages.exists(topicPage) ? topicPage : kStartPage;
    const QUrl url = QUrl::fromLocalFile(pages.filePath(page));
    // Without a callback the answer is that of open(); with one, true means only that the book was
    // found, and a failure to show it arrives through the callback.
    if (!onNoViewer)
        return outwardActions().open(url);
    outwardActions().openWatched(url, onNoViewer);
    return true;
}

QString noHelpViewerText()
{
    return QCoreApplication::translate(
        "platform", "The help cannot be shown: no program to show web pages was found. Install a "
                    "web browser to read the help.");
}

} // namespace platform
