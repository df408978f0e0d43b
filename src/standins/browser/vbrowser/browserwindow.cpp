#include "browserwindow.h"

#include "bookmarks/browser/firefoxinstallation.h"

#include "platform/codepage.h"
#include "platform/messages/messageevent.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

namespace vbrowser {

CBrowserWindow::CBrowserWindow()
    : m_page(new QTextBrowser(this))
{
    setWindowTitle(u"vbrowser"_qs);
    m_page->setOpenLinks(false);
    setCentralWidget(m_page);
    resize(800, 600);
    m_receiver = std::make_unique<platform::MessageReceiver>(this, bookmarks::kBrowserWindowClass,
                                                             windowTitle());
}

CBrowserWindow::~CBrowserWindow() = default;

void CBrowserWindow::showPage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_page->document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + u'/'));
    m_page->setHtml(platform::decodeTextFile(file.readAll()));
    const QString title = m_page->documentTitle();
    setWindowTitle(title.isEmpty() ? u"vbrowser"_qs : title + u" - vbrowser"_qs);
}

bool CBrowserWindow::event(QEvent* event)
{
    if (event->type() != platform::MessageEvent::eventType())
        return QMainWindow::event(event);
    const auto* message = static_cast<platform::MessageEvent*>(event);
    if (message->message() == bookmarks::kQuitMessage)
        emit quitRequested();
    else if (message->message() == bookmarks::kSystemCommand
             && message->wParam() == bookmarks::kMinimizeCommand)
        showMinimized();
    return true;
}

void CBrowserWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    emit quitRequested();
}

} // namespace vbrowser
