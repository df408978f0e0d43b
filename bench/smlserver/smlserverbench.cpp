// How long the server engine takes over a slow sync of many contacts each way: the phone's
// changes taken in over many messages, the PC's sent, and every one of the phone's Statuses
// matched to its entry. 10,000 contacts should take at most about ten times 1,000.

#include "smlserver/support/profile.h"
#include "smlserver/support/scriptedtransport.h"

#include "sync/duzezudaruzi/control/transportdriver.h"
#include "sync/duzezudaruzi/server/controller/controller.h"

#include "syncml/commands/ardbaseobject.h"
#include "syncml/parser/smlparser.h"

#include "syncmodel/xml/streamhandler.h"

#include "support/surroundings.h"

#include "platform/messages/messageevent.h"
#include "platform/messages/messagereceiver.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

using namespace duzezudaruzi;

namespace {

// Sets how many messages the phone's changes take: 10 for 1,000 contacts and 100 for 10,000.
constexpr int kItemsPerMessage = 100;

// Wraps a body in the header that all of the phone's messages share. The session stays the same
// while the caller supplies a new message number, and the Final element marks the last message of
// a package.
QByteArray message(int id, const QByteArray& body, bool final)
{
    return "<SyncML xmlns=\"SYNCML:SYNCML1.2\"><SyncHdr><VerDTD>1.2</VerDTD><VerProto>SyncML/1.2"
           "</VerProto><SessionID>5</SessionID><MsgID>"
           + QByteArray::number(id)
           + "</MsgID><Target><LocURI>Harvane</LocURI></Target><Source><LocURI>IMEI:1</LocURI>"
             "</Source><Meta><MaxMsgSize xmlns=\"syncml:metinf\">65536</MaxMsgSize></Meta>"
             "</SyncHdr><SyncBody>"
           + body + (final ? "<Final/>" : "") + "</SyncBody></SyncML>";
}

// Used for both sides' contacts. Number 42 gives +358400000042, so each card has its own name and
// telephone number.
QByteArray card(int number)
{
    const QByteArray text = QByteArray::number(number);
    return "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Person;Bench " + text + "\r\nTEL;CELL:+35840"
           + text.rightJustified(7, '0') + "\r\nEND:VCARD\r\n";
}

/// The phone's side of the session, answering each message of the server.
class BenchPhone
{
public:
    explicit BenchPhone(int count)
        : m_count(count)
    {}

    // Alert 201 asks for a slow sync. This is message 1; the answers number on from it.
    QByteArray first() { return message(++m_id, alert(), true); }

    QByteArray answer(const QByteArray& sent)
    {
        // Until all changes are sent, what the server says is not looked at. With 1,000 contacts
        // the first ten answers carry changes, and Statuses start with the eleventh.
        if (m_sentChanges < m_count)
            return nextChanges();
        const bool final = sent.contains("<Final/>");
        QByteArray statuses = statusesFor(sent);
        // Alert 222 asks for the server's next message while its package is unfinished. The high
        // command number keeps clear of the Statuses, which count up from 2.
        if (!final)
            statuses += "<Alert><CmdID>999999</CmdID><Data>222</Data></Alert>";
        // Tested before the flag is set below, so the server's last message still gets its
        // Statuses and only what follows it is met with silence.
        if (m_answeredLast)
            return {};
        // A final message that carries a Sync element is not the last, since the server has yet to
        // close the session. The closing bracket in the search text keeps SyncBody and SyncHdr
        // from matching.
        m_answeredLast = final && !sent.contains("<Sync>");
        return message(++m_id, statuses, final);
    }

private:
    static QByteArray alert()
    {
        return "<Alert><CmdID>1</CmdID><Data>201</Data><Item><Target><LocURI>Contacts</LocURI>"
               "</Target><Source><LocURI>./Contacts</LocURI></Source><Meta><Anchor "
               "xmlns=\"syncml:metinf\"><Next>1</Next></Anchor></Meta></Item></Alert>";
    }

    QByteArray nextChanges()
    {
        QByteArray body = "<Sync><CmdID>1</CmdID><Target><LocURI>Contacts</LocURI></Target>"
                          "<Source><LocURI>./Contacts</LocURI></Source>";
        // The last batch may be smaller: 250 contacts would go out as 100, 100 and 50.
        const int end = std::min(m_count, m_sentChanges + kItemsPerMessage);
        for (int index = m_sentChanges; index < end; ++index) {
            // Number 1 belongs to the Sync element, so the Adds start at 2. They run on across
            // messages: the second message begins with command 102 for contact 101.
            body += "<Add><CmdID>" + QByteArray::number(index + 2)
                    + "</CmdID><Meta><Type xmlns=\"syncml:metinf\">text/x-vcard</Type></Meta>"
                      "<Item><Source><LocURI>"
                    + QByteArray::number(index + 1) + "</LocURI></Source><Data><![CDATA["
                    + card(index) + "]]></Data></Item></Add>";
        }
        m_sentChanges = end;
        // The count sent is updated before this comparison, so the batch that reaches the total is
        // the one marked final.
        return message(++m_id, body + "</Sync>", m_sentChanges == m_count);
    }

    /// A Status 201 for every Add of the server's message.
    QByteArray statusesFor(const QByteArray& sent)
    {
        // The patterns are static, so they are compiled once and not again for each message inside
        // the measured time.
        static const QRegularExpression msgId(u"<MsgID>(\\d+)</MsgID>"_qs);
        static const QRegularExpression add(u"<Add><CmdID>(\\d+)</CmdID>"_qs);
        const QString text = QString::fromUtf8(sent);
        // The header comes before the body, so the first match is the message's own number, which
        // each Status must quote together with the command's number.
        const QByteArray msgRef = msgId.match(text).captured(1).toUtf8();
        QByteArray statuses;
        int cmdId = 1;
        for (auto match = add.globalMatch(text); match.hasNext();) {
            const QByteArray cmdRef = match.next().captured(1).toUtf8();
            statuses += "<Status><CmdID>" + QByteArray::number(++cmdId) + "</CmdID><MsgRef>"
                        + msgRef + "</MsgRef><CmdRef>" + cmdRef
                        + "</CmdRef><Cmd>Add</Cmd><Data>201</Data></Status>";
        }
        return statuses;
    }

    int m_count;
    int m_id = 0;
    int m_sentChanges = 0;
    bool m_answeredLast = false;
};

/// Plays the synchronizer: the PC's contacts are queued once it runs.
class BenchTask : public QObject
{
public:
    BenchTask(int count)
        : m_count(count)
        , m_receiver(this, u"SmlServerBenchTask"_qs)
    {}

    platform::WindowHandle handle() const { return m_receiver.handle(); }
    // Must be set before the start message is handled, as start() uses it unchecked; slowSync does
    // so before it first processes events.
    CSMLController* controller = nullptr;
    bool ended = false;

    bool event(QEvent* event) override
    {
        if (event->type() != platform::MessageEvent::eventType())
            return QObject::event(event);
        const auto* message = static_cast<platform::MessageEvent*>(event);
        if (message->message() == kStartSynchronizerMessage)
            start();
        else if (message->message() == kTaskEndedMessage)
            ended = true;
        // Other message numbers are accepted too, without effect.
        return true;
    }

private:
    void start()
    {
        CSMLEngineSession* engine = controller->GetEngineSession();
        // If there is no session for the data type, nothing is queued, yet the engine is still
        // told that the reading is done.
        CSMLSyncSession* contacts = engine->GetSyncSessions()->FindByDataType(0x2);
        for (int index = 0; contacts && index < m_count; ++index) {
            auto status = std::make_unique<syncml::CEntryStatusObject>(
                QString(), QString::number(index), nullptr, nullptr, syncml::kEntryPending);
            auto command = std::make_unique<syncml::CSMLAddObject>();
            // The command gets a plain pointer and the session's array then takes ownership. The
            // order matters: after the move the local pointer is null, while the object itself
            // stays at the same address.
            command->SetEntryStatus(status.get());
            contacts->m_EntryStatuses.Add(std::move(status));
            command->CreateMeta();
            command->GetMeta()->SetType(u"text/x-vcard"_qs);
            command->CreateItems();
            auto item = std::make_unique<syncml::CSMLItemObject>();
            // The prefix keeps the PC's ids apart from the phone's, which are bare numbers.
            item->SetSourceLocURI(u"PC%1"_qs.arg(index));
            item->SetData(syncmodel::CByteStream(card(index)));
            command->GetItems()->Add(std::move(item));
            contacts->m_OutgoingAddArray.Add(std::move(command));
        }
        // The engine is told that the synchronizer runs and its reading is done after the whole
        // queue has been filled, so it cannot find a partial one.
        engine->m_wSynchState = kSynchRunning;
        engine->m_bReadDone = 1;
        engine->m_bUIDsReady = 1;
        engine->m_bOutgoingWritten = 1;
    }

    int m_count;
    platform::MessageReceiver m_receiver;
};

void slowSync(benchmark::State& state)
{
    const int count = int(state.range());
    const QString profile = support::scratchPath(u"bench.qsf"_qs);
    // Written once for all iterations; without the profile the benchmark ends before the loop.
    if (!smlservertest::writeContactsProfile(profile)) {
        state.SkipWithError("the profile cannot be written");
        return;
    }
    for (auto _ : state) {
        BenchPhone phone(count);
        // The phone's opening message is made here and handed over; each later one is its answer
        // to what the server sent. The phone is captured by reference, so it is declared before
        // the transport and outlives it.
        smlservertest::ScriptedTransport transport(
            [&](const QByteArray& sent, int) { return phone.answer(sent); }, phone.first());
        BenchTask task(count);
        syncmodel::CStreamHandler stream;
        syncml::CSMLParser parser(&stream);
        CSynchTransportDriver driver;
        driver.AttachDispatch(&transport);
        // Given the addresses of the parser and the driver, so it is declared after them and
        // destroyed before them.
        CSMLController controller(task.handle(), &parser, nullptr, &driver);
        task.controller = &controller;
        controller.SetSetupPath(profile);
        // Alternates one step of the session with the event queue. Posted messages reach the task
        // through processEvents, and the one that reports the end of the task stops this loop.
        while (!task.ended) {
            controller.ProcessSessionState();
            if (CSMLEngineSession* engine = controller.GetEngineSession()) {
                // Stands in for the synchronizer's return: from the closing state on, the engine
                // is told that it has come back. The engine may not exist yet, hence the check
                // above.
                if (controller.GetState() >= WAIT_FOR_CLOSING)
                    engine->m_wSynchState = kSynchReturned;
            }
            QCoreApplication::processEvents();
        }
        driver.DetachDispatch();
    }
    // Each contact number stands for one card from the phone and one from the PC, so 1,000
    // contacts count as 2,000 items.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * count * 2);
}

BENCHMARK(slowSync)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
