#pragma once

// The engine's side of the exchange with the browser extension: the hidden window, the three
// named events, the mailbox, and the waits of a connection, a version query, a read and a
// write. The engine only moves bytes; the extension writes and reads every record.

#include "sync/engines/bookmarks/engine/enginewindow.h"

#include "syncmodel/progress/synchprogress.h"

#include "platform/event.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

namespace bookmarks::exchange {
class CMailbox;
}

namespace pindle {

class CEngineLog;

class CFirefox3Link : public IExtensionAnswers
{
public:
    explicit CFirefox3Link(syncmodel::ISynchProgress3* progress);
    ~CFirefox3Link() override;

    /// The window, a browser of version 3 or later (started with `startPage` when none runs) and
    /// the events: 0, or E_FAIL after the failure's log entry.
    std::int32_t Start(const std::function<QString()>& startPage);
    /// Finds the extension and maps the mailbox: 0; 1 when it answered but the mailbox cannot be
    /// opened or is open already; E_FAIL or E_ABORT.
    std::int32_t Connect();
    /// The extension's build number, or 0 when it does not tell within two seconds.
    std::uint32_t QueryVersion();
    /// The export of one kind appended to `output` chunk by chunk: 0, or the failure.
    std::int32_t Read(std::uint32_t kind, const QByteArray& request, QByteArray& output);
    /// One record applied by the extension: its result, and the answer's bytes on 0.
    std::int32_t Write(const QByteArray& record, std::int16_t action, QByteArray& answer);
    void Disconnect();
    /// Ends the window and the events; a browser that `Start` started is asked to quit.
    void End();

    bool hasWindow() const { return m_window != nullptr; }
    bool startedBrowser() const { return m_startedBrowser; }
    std::uint32_t version() const { return m_version; }

    void OnConnected(platform::WindowHandle partner) override;
    void OnRefused(std::uint32_t failure) override;
    void OnVersion(std::uint32_t version) override;
    void OnSignOfLife() override;
    void OnAnswer(std::int32_t value) override;

private:
    std::int32_t ensureBrowser(const std::function<QString()>& startPage);
    bool startBrowser(const QString& program, const QString& page);
    bool broadcast() const;
    bool post(std::uint32_t message, std::uint64_t subcode, std::int64_t value) const;
    /// Waits for the answer to a request: true when it came, false at the limit or on cancel.
    bool waitForAnswer(std::int64_t limit, bool* cancelled, bool silenceCounts);
    bool aborted();

    syncmodel::ISynchProgress3* m_progress;
    std::unique_ptr<CEngineLog> m_log;
    std::unique_ptr<CEngineWindow> m_window;
    platform::WindowHandle m_partner;
    std::unique_ptr<platform::NamedEvent> m_initEvent;
    std::unique_ptr<platform::NamedEvent> m_responseEvent;
    std::unique_ptr<platform::NamedEvent> m_versionEvent;
    std::unique_ptr<bookmarks::exchange::CMailbox> m_mailbox;
    std::uint32_t m_initMessage;
    std::uint32_t m_version = 0;
    std::int32_t m_answer = 0;
    /// This engine's window got the answer that the response event announces.
    bool m_answered = false;
    std::int64_t m_lastSignOfLife = 0;
    bool m_startedBrowser = false;
};

} // namespace pindle
