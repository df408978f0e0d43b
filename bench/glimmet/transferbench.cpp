// Glimmet's transfer worker against the virtual phone: copying pictures of 1 MB beside cp of the
// same files, and counting a phone most of whose files are in the transfer log.

#include "glimmet/transfer/mireldawrapper.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/wait.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

using namespace glimmet;

namespace {

constexpr int kFilesPerFolder = 100;
constexpr qsizetype kPictureBytes = 1 << 20;
constexpr qsizetype kSmallBytes = 64;

/// A phone whose memory E: is a card folder, with a worker serving it.
class CardPhone
{
public:
    CardPhone()
        : m_cardMade(QDir().mkpath(card()))
        , m_device({u"--memory"_qs, u"E="_qs + card()})
    {
        QDir().mkpath(m_scratch.filePath(u"log"_qs));
        QObject::connect(&m_wrapper, &CMireldaWrapper::posted,
                         [this](const TransferNotice& notice) {
                             if (notice.message == TransferMessage::Counts)
                                 m_counted = notice.w + notice.l;
                             else if (notice.message == TransferMessage::TransferDone)
                                 m_transferred = true;
                         });
        m_wrapper.StartWorker(m_device.serial());
    }

    QString card() const { return m_scratch.filePath(u"card"_qs); }
    QString target() const { return m_scratch.filePath(u"Pictures"_qs); }

    /// `count` files numbered from `first`, in folders of a hundred below E:\DCIM.
    void putPictures(int first, int count, qsizetype bytes) const
    {
        for (int index = first; index < first + count; ++index) {
            const QString path =
                u"%1/DCIM/%2/IMG_%3.jpg"_qs.arg(card()).arg(index / kFilesPerFolder).arg(index);
            support::writeFile(path, QByteArray(bytes, char('a' + index % 26)));
        }
    }

    /// A card's pictures were taken long before they are imported: they lie on the disk, not in
    /// memory waiting to be written, where the copies would have to wait for them. Glimmet and cp
    /// start alike from there.
    static void settle() { ::sync(); }

    qint64 countNew()
    {
        m_counted = -1;
        m_wrapper.RequestCount(m_scratch.filePath(u"log/TransferLog.xml"_qs));
        if (!support::waitUntil([&] { return m_counted >= 0; }, std::chrono::minutes(30)))
            std::abort();
        return m_counted;
    }

    void transferAll()
    {
        m_transferred = false;
        m_wrapper.RequestTransfer(target(), 0, false, true, true);
        if (!support::waitUntil([&] { return m_transferred; }, std::chrono::minutes(30)))
            std::abort();
    }

private:
    QTemporaryDir m_scratch;
    bool m_cardMade;
    support::VirtualPhone m_device;
    CMireldaWrapper m_wrapper{u"Kavrel"_qs};
    qint64 m_counted = -1;
    bool m_transferred = false;
};

/// Counting and copying every picture, as one transfer of Glimmet does.
void copyPictures(benchmark::State& state)
{
    CardPhone phone;
    phone.putPictures(0, int(state.range()), kPictureBytes);
    CardPhone::settle();
    for (auto _ : state) {
        if (phone.countNew() != state.range())
            std::abort();
        phone.transferAll();
    }
    state.SetBytesProcessed(state.range() * kPictureBytes);
}

/// cp of the same files, from one folder to another of the same disk.
void copyPicturesWithCp(benchmark::State& state)
{
    CardPhone phone;
    phone.putPictures(0, int(state.range()), kPictureBytes);
    CardPhone::settle();
    for (auto _ : state) {
        if (support::run(u"cp"_qs, {u"-r"_qs, phone.card() + u"/DCIM"_qs, phone.target()}).exitCode
            != 0)
            std::abort();
    }
    state.SetBytesProcessed(state.range() * kPictureBytes);
}

/// Counting a phone of which nine files in ten were transferred before.
void countMostlyLogged(benchmark::State& state)
{
    CardPhone phone;
    const int logged = int(state.range()) / 10 * 9;
    phone.putPictures(0, logged, kSmallBytes);
    phone.countNew();
    phone.transferAll();
    phone.putPictures(logged, int(state.range()) - logged, kSmallBytes);
    for (auto _ : state) {
        if (phone.countNew() != state.range() - logged)
            std::abort();
    }
    state.SetItemsProcessed(state.iterations() * state.range());
}

BENCHMARK(copyPictures)->Arg(100)->Arg(1'000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(copyPicturesWithCp)->Arg(100)->Arg(1'000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(countMostlyLogged)->Arg(1'000)->Arg(10'000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
