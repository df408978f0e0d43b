// What `vphone sync` says of a server that answers in a way that ends the session: each answer is
// named for what it is. The server is a script of the test's own that answers every message alike.

#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"

#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

/// The test's SyncML server on a port of its own, for as long as it lives.
class HostileServer
{
public:
    // Blocks until the script has printed its port. If the script cannot start, ends early or
    // stays silent, m_port keeps its 0 and isReady() tells the test so.
    explicit HostileServer(const QStringList& answer)
    {
        // Python holds back what it prints to a pipe until its buffer fills; -u sends the port
        // line at once, while the script goes on serving.
        m_process.start(
            u"python3"_qs,
            QStringList{u"-u"_qs, QStringLiteral(SYNCML_TEST_FOLDER "/hostileserver.py")} + answer);
        static const QRegularExpression port(u"port (\\d+)"_qs);
        // Collects all the output so far, since a read may end in mid-line: "po" and then "rt
        // 40123" match only once joined.
        QString output;
        // The ten seconds apply to each wait for more output, not to the whole start.
        while (m_port == 0 && m_process.waitForReadyRead(10'000)) {
            output += QString::fromUtf8(m_process.readAll());
            if (const auto match = port.match(output); match.hasMatch())
                m_port = match.captured(1).toInt();
        }
    }

    // Asks the script to end, and forces it after five seconds. The last wait lets the process
    // finish before its QProcess is destroyed.
    ~HostileServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5'000))
            m_process.kill();
        m_process.waitForFinished();
    }
    Q_DISABLE_COPY_MOVE(HostileServer)

    QString url() const { return u"http://127.0.0.1:%1/sync"_qs.arg(m_port); }
    bool isReady() const { return m_port != 0; }

private:
    QProcess m_process;
    int m_port = 0;
};

struct HostileAnswer
{
    // Becomes the last part of the test's name, so it must be unique and hold only characters that
    // GoogleTest allows there.
    const char* name;
    QStringList answer;
    // Looked for as a part of the error output, so other text may stand around it.
    const char* said; ///< What the sync's failure says.
};

class HostileAnswers : public testing::TestWithParam<HostileAnswer>
{
};

TEST_P(HostileAnswers, TheSyncNamesWhatTheServerDid)
{
    const support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    // Gives the phone contacts that a failed sync could lose or change; the dump taken next is
    // what the last check compares with.
    phone.run(u"seed"_qs, {u"--contacts"_qs, u"2"_qs});
    const QJsonArray before = phone.dump(u"contacts"_qs);
    const HostileServer server(GetParam().answer);
    ASSERT_TRUE(server.isReady());

    const support::Finished sync =
        support::run(u"vphone"_qs, {u"sync"_qs, phone.serial(), u"--server"_qs, server.url()});
    EXPECT_NE(sync.exitCode, 0);
    EXPECT_TRUE(sync.errors.contains(GetParam().said))
        << sync.output.toStdString() << sync.errors.toStdString();
    EXPECT_EQ(phone.dump(u"contacts"_qs), before);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HostileAnswers,
    testing::Values(
        HostileAnswer{"EmptyAnswer",
                      {u"empty"_qs},
                      "the sync failed: the server answered nothing (HTTP 200)"},
        HostileAnswer{
            "FailingServer", {u"header"_qs, u"500"_qs}, "the sync failed: the server failed (500)"},
        HostileAnswer{"BusyServer",
                      {u"header"_qs, u"503"_qs},
                      "the sync failed: the server is busy; try again later (503)"},
        HostileAnswer{"ForbiddenSession",
                      {u"header"_qs, u"403"_qs},
                      "the sync failed: the server refused the session: the phone may not "
                      "synchronise it (403)"},
        HostileAnswer{"RefusedLogin",
                      {u"header"_qs, u"401"_qs},
                      "the sync failed: the server refused the phone's login"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalendarFiles, AFileOfBothVersionsIsRefusedAsSuch)
{
    const support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    const QByteArray iCalendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kavrel//Test//EN\r\n"
                                 "BEGIN:VEVENT\r\nUID:both-1\r\nDTSTAMP:20270101T000000Z\r\n"
                                 "SUMMARY:Planning\r\nDTSTART:20270105T100000Z\r\n"
                                 "DTEND:20270105T110000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // The rule is in vCalendar 1.0's own form: every week (W1) on Tuesday (TU), three times (#3),
    // from Tuesday 5 January 2027.
    const QByteArray vCalendar = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                 "SUMMARY:Choir\r\nDTSTART:20270105T170000Z\r\n"
                                 "DTEND:20270105T180000Z\r\nRRULE:W1 TU #3\r\nEND:VEVENT\r\n"
                                 "END:VCALENDAR\r\n";
    const QString both = support::writeFile(u"both.vcs"_qs, iCalendar + vCalendar);
    const support::Finished refused =
        support::run(u"vphone"_qs, {u"import"_qs, phone.serial(), both});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.errors.contains("holds an iCalendar 2.0 calendar and a vCalendar 1.0 one"))
        << refused.errors.toStdString();
    // The refusal covers the whole file: not even the calendar that comes first leaves an entry
    // behind.
    EXPECT_TRUE(phone.dump(u"calendar"_qs).isEmpty());

    // Each calendar on its own imports.
    phone.importData(u"vcs"_qs, vCalendar);
    phone.importData(u"vcs"_qs, iCalendar);
    // The weekly event counts once, not once for each of its three dates, so the two imports make
    // two entries.
    EXPECT_EQ(phone.dump(u"calendar"_qs).size(), 2);
}

} // namespace
