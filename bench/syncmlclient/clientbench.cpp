// How long the phone's SyncML client takes over a server's package of additions, which should
// grow with the package alone: 10,000 entries should take at most about ten times 1,000.

#include "support/phone/virtualphone.h"
#include "virtualphone/core/phonestore.h"
#include "virtualphone/syncml/client/clientsession.h"

#include <benchmark/benchmark.h>

using namespace virtualphone;
using namespace virtualphone::syncml;

namespace {

// Plays a SyncML server to the phone's client session with hand-written XML: the notification
// starts the session, message 1 asks for a slow sync, and message 2 carries all the additions. The
// three have to arrive in that order. Each iteration makes a new phone and a new session with the
// timer paused, so that the package always meets a session in the same state, while the package
// itself is built once.
const QByteArray kNotification = QByteArray(16, '\0')
                                 + QByteArray("\x03\x18\x00\x00\x00\x00\x00\x07Harvane\x10"
                                              "\x60\x00\x00\x07\x08"
                                              "Contacts",
                                              29);

// `commands` goes in as it is, so it must be well-formed XML already. Final ends every message,
// which makes each one a whole package.
QByteArray message(int id, const QByteArray& commands)
{
    return "<SyncML xmlns=\"SYNCML:SYNCML1.2\"><SyncHdr><VerDTD>1.2</VerDTD><VerProto>SyncML/1.2"
           "</VerProto><SessionID>1</SessionID><MsgID>"
           + QByteArray::number(id)
           + "</MsgID><Target><LocURI>IMEI:1</LocURI></Target><Source><LocURI>Harvane</LocURI>"
             "</Source></SyncHdr><SyncBody>"
           + commands + "<Final/></SyncBody></SyncML>";
}

/// The server's package 2: a slow sync of the contacts.
QByteArray slowSyncAlert()
{
    // Target and Source name the same pair of stores as the Sync in additions().
    return message(1, "<Alert><CmdID>1</CmdID><Data>201</Data><Item><Target><LocURI>./Contacts"
                      "</LocURI></Target><Source><LocURI>Contacts</LocURI></Source><Meta><Anchor "
                      "xmlns=\"syncml:metinf\"><Next>1</Next></Anchor></Meta></Item></Alert>");
}

/// The server's package 4: `count` new contacts.
QByteArray additions(int count)
{
    QByteArray commands = "<Sync><CmdID>1</CmdID><Target><LocURI>./Contacts</LocURI></Target>"
                          "<Source><LocURI>Contacts</LocURI></Source>";
    for (int index = 0; index < count; ++index) {
        const QByteArray number = QByteArray::number(index);
        // The Sync has CmdID 1, so the Adds start at 2: 1,000 additions take 2 to 1001. The index
        // also makes each card distinct: 42 gives the LocURI s42 and the number +358400000042.
        commands += "<Add><CmdID>" + QByteArray::number(index + 2)
                    + "</CmdID><Meta><Type xmlns=\"syncml:metinf\">text/x-vcard</Type></Meta>"
                      "<Item><Source><LocURI>s"
                    + number
                    + "</LocURI></Source><Data><![CDATA[BEGIN:VCARD\r\nVERSION:2.1\r\nN:Person;"
                      "Bench "
                    + number + "\r\nTEL;CELL:+35840" + number.rightJustified(7, '0')
                    + "\r\nEND:VCARD\r\n]]></Data></Item></Add>";
    }
    return message(2, commands + "</Sync>");
}

void takeAdditions(benchmark::State& state)
{
    const int count = int(state.range());
    const QByteArray package = additions(count);
    for (auto _ : state) {
        state.PauseTiming();
        const support::VirtualPhone device({u"--model"_qs, u"KV-500"_qs});
        // The package comes as one message. At roughly 250 bytes for an Add, 10,000 of them make
        // about 2.5 MB, far below this limit.
        device.set({u"syncml"_qs, u"max-message-size"_qs, u"100000000"_qs});
        const std::optional<PhoneState> phone = loadPhone(device.serial());
        ClientSession session(*phone, ClientSettings::of(*phone));
        if (!session.startAlerted(kNotification) || !session.receive(slowSyncAlert())) {
            state.SkipWithError("the session did not begin");
            return;
        }
        state.ResumeTiming();
        const ClientSession::Reply answer = session.receive(package);
        benchmark::DoNotOptimize(answer);
        state.PauseTiming();
        // The reply must be there and must also hold something; for the alert above, its being
        // there is enough.
        if (!answer || !*answer)
            state.SkipWithError("the package was not taken");
        // The timer has to be running when an iteration ends, since the library stops it itself
        // after the last one.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * package.size());
}

// The fixed count keeps the library from trying ever more iterations, each of which would make
// another phone.
BENCHMARK(takeAdditions)->Arg(1'000)->Arg(10'000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
