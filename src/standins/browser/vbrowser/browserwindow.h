#pragma once

// The browser's window: it shows one page, quits on the quit message and minimises on the
// minimise command, as the bookmark engine asks of a browser that it started.

#include "platform/messages/messagereceiver.h"

#include <QMainWindow>

#include <memory>

class QTextBrowser;

namespace vbrowser {

class CBrowserWindow : public QMainWindow
{
    Q_OBJECT

public:
    CBrowserWindow();
    ~CBrowserWindow() override;

    /// Shows the page of an HTML file, its byte-order mark telling its encoding.
    void showPage(const QString& path);

signals:
    void quitRequested();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QTextBrowser* m_page;
    std::unique_ptr<platform::MessageReceiver> m_receiver;
};

} // namespace vbrowser
