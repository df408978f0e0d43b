#pragma once

// SyncEvolution as the SyncML client of a test: a file store of vCards and one of iCalendar
// events, synchronised as "Contacts" (vCard 2.1) and "Calendar" (vCalendar 1.0).
// Each sync runs under a D-Bus session of its own with the client's home, configuration and data
// below the test's scratch folder.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace smlservertest {

class SyncEvolutionClient
{
public:
    /// The device identifier that the client gives in its messages.
    static constexpr char16_t kDeviceId[] = u"syncevolution-kavrel-test";

    struct Options
    {
        /// "1.2" or "1.1".
        QString version = u"1.2"_qs;
        bool wbxml = true;
    };

    explicit SyncEvolutionClient(Options options);

    static bool isInstalled();

    /// "contacts" or "calendar": the folder of the store's files, one item each.
    QString storeFolder(const QString& store) const;

    /// Runs one sync against the server at `url` and answers the client's report of it, with
    /// "failure" when the client could not run or lost the server; empty when it printed none.
    QJsonObject sync(const QString& url);
    /// All that the client and its D-Bus server printed during the last sync.
    const QByteArray& output() const { return m_output; }

private:
    QString script(const QString& url) const;
    QString reportPath() const;

    const Options m_options;
    QString m_folder;
    QByteArray m_output;
};

} // namespace smlservertest
