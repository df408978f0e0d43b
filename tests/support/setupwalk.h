#pragma once

#include <QProcess>
#include <QStringList>

#include <chrono>

namespace support {

/// One run of an installer's wizard, page by page, as a user walks it. Pages and dialogs are
/// told apart by their window, since all carry the package's title.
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

    QProcess m_run;
    QStringList m_seen;
};

} // namespace support
