#pragma once

// A transport whose phone is a SyncML client over HTTP/1.1 on 127.0.0.1: the body of each POST
// is what the next ReceiveData returns, and the next SendData is its response, typed as XML or
// WBXML by its first byte. The client starts the session with its own Alert, so the task is begun
// as one the phone started and no package 0 is sent. The server is served on a thread of its
// own, so that neither call ever waits for the client.

#include "smlserver/support/transportbase.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace smlservertest {

class HttpRelay : public TransportBase
{
public:
    HttpRelay(QString deviceId, std::int16_t version, bool wbxml);
    ~HttpRelay();

    bool isListening() const { return m_listener >= 0; }
    /// Where the client posts its messages.
    QString url() const;

    /// The link goes once the client has had `answers` of the server's messages: its next
    /// request gets no answer, and the server can send nothing more.
    void cutAfter(int answers) { m_answersLeft = answers; }

    /// Each of the client's messages reaches the server with `from` put for `to` wherever it
    /// stands, as from a client that names its content so; the two are of one length, so that
    /// WBXML's string lengths and offsets stay right.
    void renameInRequests(QByteArray from, QByteArray to);
    const QByteArrayList& sent() const { return m_sent; }
    const QByteArrayList& received() const { return m_received; }

    QString GetDeviceUniqueID() override { return m_deviceId; }
    QString GetDeviceDisplayName() override { return u"SyncML client over HTTP"_qs; }
    std::int16_t GetSMLVersion() override { return m_version; }
    std::int16_t GetUseWBXML() override { return m_wbxml ? 1 : 0; }
    std::int32_t SendData(QByteArray package, std::int16_t final) override;
    std::int32_t SetControlWindowHandle(std::int32_t window) override;
    std::int32_t ReceiveData(QByteArray& package) override;
    /// The server's session is over: a request that waits for its answer gets none, and its
    /// connection closes, as a server's does when it ends a session without answering.
    std::int32_t CloseConnectionSession(std::int16_t) override;

private:
    void serve();
    void converse(int connection);
    /// Whether the link has gone; the server is told so at each request that comes after.
    bool isCut();
    /// The next request's body; empty when the connection closed or the relay stops.
    std::optional<QByteArray> readRequest(int connection, bool& keepOpen);
    /// The server's answer to the request just read; empty when the session has ended, none when
    /// the server closed it without answering.
    std::optional<QByteArray> awaitAnswer(const QByteArray& body);

    const QString m_deviceId;
    const std::int16_t m_version;
    const bool m_wbxml;
    int m_listener = -1;
    quint16 m_port = 0;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_requests;
    std::optional<QByteArray> m_answer;
    bool m_sessionEnded = false;
    bool m_sessionClosed = false;
    bool m_stopping = false;
    /// Answers that the client gets before the link goes; -1 for no end.
    int m_answersLeft = -1;
    QByteArray m_renamedFrom;
    QByteArray m_renamedTo;
    /// Where the server learns that the link went.
    std::int32_t m_controlWindow = 0;

    QByteArrayList m_sent;
    QByteArrayList m_received;
    std::thread m_thread;
};

} // namespace smlservertest
