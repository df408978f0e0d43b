// A server session fed any sequence of the phone's packages: the input is split into packages at
// every line "--next--", and each package answers the server's last.

#include "sync/duzezudaruzi/control/transportdriver.h"
#include "sync/duzezudaruzi/server/controller/controller.h"

#include "syncml/parser/smlparser.h"

#include "smlserver/support/transportbase.h"

#include "syncmodel/results.h"
#include "syncmodel/xml/streamhandler.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace duzezudaruzi;

namespace {

// Ends a session that never reaches REPORT_RESULT, so that each run stays finite.
constexpr int kMostTicks = 400;
// Packages after the sixteenth are dropped.
constexpr int kMostPackages = 16;

// Plays the phone's side in strict turns: what the server sends is discarded, but it releases the
// next package.
class FuzzTransport : public smlservertest::TransportBase
{
public:
    explicit FuzzTransport(QByteArrayList packages)
        : m_packages(std::move(packages))
    {}

    QString GetDeviceDisplayName() override { return u"Fuzzed phone"_qs; }
    std::int16_t GetDataSupported() override { return 0xFF; }
    std::uint32_t GetMaxEmailSize() override { return 64; }
    std::int32_t SendData(QByteArray, std::int16_t) override
    {
        // A flag and not a count: several sends in a row still release one package.
        m_mayReceive = true;
        return 0;
    }
    std::int32_t ReceiveData(QByteArray& package) override
    {
        // The first package needs no send before it. With packages A and B, A is given at once, B
        // fails until SendData() has been called, and after B every call fails.
        if ((!m_mayReceive && m_next > 0) || m_next >= m_packages.size())
            return syncmodel::E_FAIL;
        m_mayReceive = false;
        package = m_packages[m_next++];
        return 0;
    }

private:
    QByteArrayList m_packages;
    qsizetype m_next = 0;
    bool m_mayReceive = false;
};

QCoreApplication& application()
{
    // Static, because the application refers to them for as long as it lives.
    static int argc = 1;
    static char name[] = "fuzz_smlsession";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

/// A settings file that exists, so that the session takes the phone's stores; no synchronizer
/// can open it here, so they stay unconfigured.
const QString& profilePath()
{
    // The folder lives until the process ends, so the path stays valid for every run.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(u"profile.qsf"_qs);
        QFile made(file);
        // Opening for writing is enough to create the file, which stays empty.
        made.open(QIODevice::WriteOnly);
        return file;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    application();
    QByteArrayList packages =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
    QByteArrayList joined;
    QByteArray current;
    for (const QByteArray& line : packages) {
        if (line == "--next--") {
            joined.append(current);
            current.clear();
        } else {
            // Each line gets its line feed back, the last one too: "a", "--next--", "b" become the
            // packages "a\n" and "b\n".
            current += line + '\n';
        }
    }
    // No separator follows the last package, so it is added here. Input that ends right after a
    // separator's line feed gives a last package of a single line feed.
    joined.append(current);
    if (joined.size() > kMostPackages)
        joined = joined.mid(0, kMostPackages);

    FuzzTransport transport(joined);
    syncmodel::CStreamHandler stream;
    syncml::CSMLParser parser(&stream);
    CSynchTransportDriver driver;
    driver.AttachDispatch(&transport);
    {
        // The inner scope destroys the controller while the driver, parser and transport it works
        // with are still there and attached.
        CSMLController controller(platform::WindowHandle(), &parser, nullptr, &driver);
        controller.SetSetupPath(profilePath());
        for (int tick = 0; tick < kMostTicks && controller.GetState() != REPORT_RESULT; ++tick) {
            controller.ProcessSessionState();
            // There may be no engine session at a given tick, so it is asked for again after each
            // one.
            if (CSMLEngineSession* engine = controller.GetEngineSession()) {
                // The loop stands in for the engine's progress: it reports running until the
                // controller reaches WAIT_FOR_CLOSING and returned from then on. The two flags
                // below are set again on each tick as well.
                engine->m_wSynchState =
                    controller.GetState() >= WAIT_FOR_CLOSING ? kSynchReturned : kSynchRunning;
                engine->m_bUIDsReady = 1;
                engine->m_bOutgoingWritten = 1;
            }
        }
    }
    // Detached while the transport still exists, and after the controller that used it is gone.
    driver.DetachDispatch();
    return 0;
}
