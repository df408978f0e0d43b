#pragma once

#include "listeningport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <optional>

/// Debian's SyncML server over HTTP on 127.0.0.1, with a file store of its own for contacts,
/// calendar and notes, that takes one phone as its client. It runs under a D-Bus session of its
/// own, with a home of its own, on a port that it keeps from the servers of other tests.
class SyncEvolutionServer
{
public:
    struct Options
    {
        QString deviceId;
        QString user; ///< With a password, the phone must log in.
        QString password;
        /// How the calendar's file store keeps its items.
        QString calendarFormat = u"text/x-vcalendar"_qs;
        /// The largest item that the server takes; 0 for its default.
        int maxObjectSize = 0;
        /// The zone of the server's clock, as TZ names it; the test's own when empty.
        QString zone;
        /// Whether the server logs only its errors, keeps no log of a session and no copy of
        /// its stores before and after: for a benchmark, whose time its logging should not take.
        bool quiet = false;
    };

    /// Whether Debian's server is installed, which packages.txt asks for.
    static bool isInstalled();

    explicit SyncEvolutionServer(const Options& options);
    ~SyncEvolutionServer();
    Q_DISABLE_COPY_MOVE(SyncEvolutionServer)

    /// Whether it listens on its port.
    bool isReady() const { return m_isReady; }
    QString url() const;
    /// "contacts", "calendar" or "notes": the folder of one file for each item.
    QString storeFolder(const QString& store) const;
    /// Writes the items of a store as its own export gives them, one file each, into `folder`,
    /// which must not hold any; false when that failed, with the reason in output(). Only while
    /// no session runs.
    bool exportStore(const QString& store, const QString& folder);
    /// What it printed, and why it did not start.
    QByteArray output();

private:
    bool start(const Options& options);
    void stop();
    QString script(const Options& options) const;
    QString storeFormat(const QString& store, const Options& options) const;
    bool waitUntilListening();
    /// Where the server writes what it prints.
    QString logPath() const;

    QTemporaryDir m_folder;
    std::optional<PortClaim> m_port;
    QProcess m_process;
    QByteArray m_output;
    bool m_isReady = false;
};
