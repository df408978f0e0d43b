#pragma once

#include <QHash>
#include <QProcess>
#include <QStringList>

#include <chrono>

namespace support {

/// One run of an installer's wizard, page by page, as a user walks it. Pages and dialogs are
/// told apart by their window, since all carry the package's title, and taken in the order the
/// window manager first listed them: a page that comes and goes while the test is slow to look,
/// such as the progress page of a short repair, still counts as the page it was.
class SetupWalk
{
public:
    SetupWalk(const QString& program, const QStringList& arguments = {});
    ~SetupWalk();
    SetupWalk(const SetupWalk&) = delete;
    SetupWalk& operator=(const SetupWalk&) = delete;

    /// The next window of the installer: a page or dialog not seen before, once the page that
    /// was left has gone. The screen is saved as `screenshot`.
    QString next(const QString& screenshot);
    /// The same for the page that follows a progress page: it comes once the work that the
    /// progress page shows is done, which may take as long as a whole run.
    QString nextOnceDone(const QString& screenshot);
    void press(const QString& window, const QStringList& keys);
    /// Clicks at a point of the window, given from its top left corner.
    void click(const QString& window, int x, int y);
    /// Types the text where the focus is, in place of what is selected there.
    void type(const QString& text);
    /// The installer's exit code, once it has ended.
    int finish();

private:
    QString nextWithin(const QString& screenshot, std::chrono::milliseconds deadline);
    /// Takes in what the window manager has listed since it was last asked.
    void readListed();
    /// A window's title, asked once it has one.
    QString titleOf(const QString& window);

    QProcess m_run;
    /// Every change of the window manager's list of windows, as it comes.
    QProcess m_listing;
    QByteArray m_unreadListing;
    /// The windows of the display in the order they were first listed.
    QStringList m_listed;
    QHash<QString, QString> m_titles;
    QStringList m_seen;
};

} // namespace support
