// The single view: the file that the player shows, and the commands of the player panel.

#include "flickwell/views/playerpanel.h"
#include "flickwell/views/treeview.h"
#include "flickwell/views/videoplayerwidget.h"
#include "flickwell/window/contextswitcher.h"
#include "flickwell/window/trevikmenubar.h"
#include "flickwell/window/trevikwindow.h"

#include <QFileInfo>

namespace flickwell {

void CContextSwitcher::connectPlayer()
{
    using Kavrel_API::VideoPlayer;
    connect(this, &CContextSwitcher::RefreshPlaybackSignal, this,
            &CContextSwitcher::RefreshPlayback, Qt::QueuedConnection);
    connect(&m_player, &VideoPlayer::FileOpened, this, &CContextSwitcher::RefreshPlayback,
            Qt::QueuedConnection);
    connect(&m_player, &VideoPlayer::SetEndOfPlayback, this, &CContextSwitcher::SetEndOfPlayback);
}

// Needs a panel set by setPlayerPanel() beforehand. A missing file is reported and leaves the
// current view and playback as they are.
void CContextSwitcher::openFile(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        const QString title = QObject::tr("Opening file '%1' failed.").arg(path);
        emit SignalErrorMessage(
            title, title + ": Context Switcher Play Failed",
            QObject::tr("File does not exist, is corrupted or is not accessible otherwise."));
        return;
    }

    const bool isNew = path != m_currentFile || m_playerPanel->endReached();
    // Read before setMode(), which changes the answer.
    const bool wasShown = isSingleView();
    m_currentFile = path;
    m_mainWindow.activateWindow();
    // Set here as well, because setMode() does nothing when the player is already shown.
    ui.toolButton_SingleView->setChecked(true);
    ui.toolButton_ListView->setChecked(false);
    setMode(Mode::SingleView, true);
    m_mainWindow.setViewTitle(path);
    // The player's commands act on the selection, whose size is shown.
    if (FLZorvTreeView* list = listWidget(m_view))
        list->selectOnlyPath(path);

    // Another file, or one that reached its end, starts from the beginning. The same file goes on
    // when the player had been hidden, and is left alone when it was on screen.
    if (isNew)
        restartPlayback();
    else if (!wasShown)
        play();
}

// Resumes only a paused file: when m_paused is false, togglePause() is not called, and when
// togglePause() fails, the file is opened again.
void CContextSwitcher::play()
{
    // A paused player may have been stopped since, to free its file.
    if (!m_paused || !togglePause())
        restartPlayback();
}

void CContextSwitcher::restartPlayback()
{
    m_paused = false;
    m_playerPanel->setEndReached(false);
    setPlayActionText(false);
    m_player.stop();
    if (m_player.Open(m_mainWindow.playerPage(), m_currentFile))
        m_player.play();
}

bool CContextSwitcher::togglePause(bool pauseOnly)
{
    // Pause() works as a toggle, so calling it for a paused file would resume it.
    if (pauseOnly && m_paused)
        return false;
    if (!m_player.Pause())
        return false;
    m_paused = !m_paused;
    setPlayActionText(m_paused);
    return true;
}

void CContextSwitcher::seek(int percent)
{
    m_player.Seek(percent);
}

void CContextSwitcher::setVolume(int level)
{
    m_player.setVolumeLevel(level);
}

void CContextSwitcher::SetEndOfPlayback()
{
    // The player page marks the end on the panel, which the Play entry then follows.
    emit SetEndOfPlaybackSignal();
    // Read after the signal; a receiver on a queued connection would mark the end too late for
    // this line.
    setPlayActionText(m_playerPanel->endReached());
}

void CContextSwitcher::setPlayActionText(bool showPlay)
{
    // The text names what the entry does next, so a paused file shows Play.
    m_menuBar.actionPlay->setText(showPlay ? tr("Play") : tr("Pause"));
}

bool CContextSwitcher::updateVideoWindow()
{
    return m_player.setPlaybackWindow(videoRect());
}

// The result goes stale when the window moves, not only when it is resized, so the video has to be
// placed again after both.
QRect CContextSwitcher::videoRect() const
{
    return {ui.stackedWidget->mapToGlobal(QPoint()), ui.stackedWidget->size()};
}

} // namespace flickwell
