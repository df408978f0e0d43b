// The Outlook engine over 500 and 5,000 contacts and appointments: the first run's pass 0 over
// every contact, a later run's passes 0 and 7 over contacts that did not change and that the
// synchronizer remembers (the remembered identifiers checked against each unchanged contact),
// and the writing of new appointments. The time per item should stay the same from one size to
// the other.
//
// Nothing is deleted while the benchmark runs: each case has a profile of its own. The file system
// gives a new file an inode that was not freed lately, and freeing thousands of message files just
// before a case makes each new file of that case search past them.

#include "support/engines/engineconformance.h"
#include "support/engines/recordingsink.h"
#include "support/process.h"

#include "mapi/helper/mapihelper.h"

#include "syncapi/synchappu.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/outlook2setup.h"
#include "syncmodel/setup/synchsetup.h"

#include "platform/storage/memorystream.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

namespace {

using namespace platform;
using namespace support;
using namespace syncmodel;

enum Scenario { kFirstContactsPass, kUnchangedContactsPasses, kWriteAppointments };

constexpr std::int16_t kAppointmentsType = 0;
constexpr std::int16_t kContactsType = 4;
constexpr std::int16_t kSrc = 0;
constexpr std::int16_t kUnd = 7;
constexpr std::int16_t kAdd = 1;

const EngineUnderTest kEngine{u"Vossa_Outlook2"_qs, u"OUTLOOK2"_qs,
                              u"%COMPANY%.%PRODUCT%.Outlook2.ISynchAppU"_qs};

/// A new profile for the case, seeded with its contacts; its name.
QString prepare(Scenario scenario, int count)
{
    static int cases = 0;
    const QString profile = u"Engine %1"_qs.arg(++cases);
    if (run(u"vmapi"_qs, {u"create"_qs, profile}).exitCode != 0)
        std::abort();
    if (scenario != kWriteAppointments
        && run(u"vmapi"_qs, {u"seed"_qs, profile, u"--contacts"_qs, QString::number(count)})
                   .exitCode
               != 0)
        std::abort();
    return profile;
}

/// Later than the seeding, also after the engine's shadow lag.
QString later()
{
    CDateTime now;
    GetCurrentDateTime(now, true);
    QString text;
    FormatUtcDateTime(now.AddDays(1), text, true);
    return text;
}

ComponentPtr<IStream> streamOfSetup(CBaseSetup& setup)
{
    setup.SetModified();
    auto stream = createMemoryStream();
    setup.Save(stream.get());
    stream->seek(0, SeekOrigin::Start);
    return stream;
}

ComponentPtr<IStream> mainSettings(const QString& shadowTime)
{
    CSynchSetup setup;
    setup.Reset();
    for (const std::int16_t type : {kAppointmentsType, kContactsType}) {
        setup.SetDataTypeEnabled(type, true);
        setup.SetApplicationKey(0, type, u"OUTLOOK2"_qs);
        setup.SetShadowTime(0, type, shadowTime);
    }
    setup.SetProgressReporting(2);
    return streamOfSetup(setup);
}

/// The profile's contacts and calendar folders, as the settings of the sync application name
/// them.
ComponentPtr<IStream> outlookSettings(const QString& profile)
{
    mapi::CMapiHelper helper;
    if (helper.Initialise() != mapi::S_OK
        || helper.Logon(reinterpret_cast<const char16_t*>(profile.utf16()), nullptr, false, false)
               != mapi::S_OK)
        std::abort();
    std::unique_ptr<mapi::CMapiProfileDefaults> defaults;
    if (helper.GetProfileDefaults(defaults) < 0 || !defaults)
        std::abort();
    COutlook2Setup setup;
    setup.SetProfile(profile);
    for (const std::uint16_t kind : {mapi::FolderKind::Contacts, mapi::FolderKind::Calendar}) {
        const mapi::CMapiDefaultFolder* folder = defaults->m_DefaultFolders.FindDefaultFolder(kind);
        if (!folder)
            std::abort();
        setup.AddNewFolder(kind, u"Folder"_qs, defaults->m_StoreEntryID, folder->m_EntryID);
    }
    return streamOfSetup(setup);
}

struct Engine
{
    Engine(const QString& profile, const QString& shadowTime)
        : sink(new RecordingSink)
        , app(createEngine(kEngine))
        , main(mainSettings(shadowTime))
        , own(outlookSettings(profile))
    {
        if (!app || app->Init(sink.get(), main.get(), own.get()) != 0 || app->Open(nullptr) != 0)
            std::abort();
    }
    ~Engine()
    {
        app->Close(nullptr);
        app->Term(nullptr);
    }
    QByteArray read(std::int16_t dataType, std::int16_t pass, const QString& since,
                    const QByteArray& input = {})
    {
        const auto stream = streamOf(input);
        if (app->ReadSource(nullptr, stream.get(), dataType, pass, since) != 0)
            std::abort();
        return bytesOf(stream.get());
    }

    ComponentPtr<RecordingSink> sink;
    ComponentPtr<ISynchAppU> app;
    ComponentPtr<IStream> main;
    ComponentPtr<IStream> own;
};

/// UID-only cards of the UIDs of a read, as the synchronizer hands back what it remembers.
QByteArray rememberedCards(const QByteArray& read)
{
    static const QRegularExpression uid(u"\r\nUID:([^\r]*)\r\n"_qs);
    QByteArray cards = "BEGIN:VCARD\r\n";
    for (const auto& match : uid.globalMatch(QString::fromUtf8(read)))
        cards += "BEGIN:VCARD\r\nUID:" + match.captured(1).toLatin1() + "\r\nEND:VCARD\r\n";
    return cards + "END:VCARD\r\n";
}

QByteArray appointment(int index)
{
    const QByteArray day = QByteArray::number(20300101 + index % 28);
    return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Meeting "
           + QByteArray::number(index) + "\r\nDTSTART:" + day + "T100000\r\nDTEND:" + day
           + "T110000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

void engine(benchmark::State& state)
{
    const auto scenario = Scenario(state.range(0));
    const int count = int(state.range(1));
    for (auto _ : state) {
        const QString profile = prepare(scenario, count);
        QElapsedTimer timer;
        int items = 0;
        if (scenario == kFirstContactsPass) {
            Engine first{profile, QString()};
            timer.start();
            items = int(first.read(kContactsType, kSrc, {}).count("\r\nUID:"));
        } else if (scenario == kUnchangedContactsPasses) {
            QByteArray known;
            {
                Engine first{profile, QString()};
                known = rememberedCards(first.read(kContactsType, kSrc, {}));
            }
            const QString since = later();
            Engine next{profile, since};
            timer.start();
            items = int(next.read(kContactsType, kSrc, since, known).count("\r\nUID:"));
            items += int(next.read(kContactsType, kUnd, since).count("\r\nUID:"));
        } else {
            Engine writer{profile, QString()};
            timer.start();
            for (int index = 0; index < count; ++index) {
                const auto stream = streamOf(appointment(index));
                if (writer.app->WriteSource(nullptr, stream.get(), kAppointmentsType, kAdd, {})
                    != 0)
                    std::abort();
                ++items;
            }
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["items"] = double(items);
    }
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"scenario", "items"});
    for (int scenario : {kFirstContactsPass, kUnchangedContactsPasses, kWriteAppointments}) {
        for (int count : {500, 5000})
            benchmark->Args({scenario, count});
    }
    benchmark->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(engine)->Apply(sizes);
