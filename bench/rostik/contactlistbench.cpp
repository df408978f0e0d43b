/*
 * Measures how long a contact list takes to show a phone's contacts, how long loading them holds
 * the GUI thread, and how the cost of group membership grows with the number of members. For the
 * list, generated cards are put on a virtual phone, and the view reads them through a filter, a
 * counting proxy and the contacts model, in that order. Selecting the phone in the model starts
 * the load, and an event loop runs until the model has reported its end twice. The same list is
 * then switched to tiles and timed again. The group benchmark needs neither phone nor window.
 */
#include "corbane/filter/filtermodel.h"
#include "corbane/filter/listroles.h"
#include "rostik/model/groups/contactgroup.h"
#include "rostik/model/list/contactlistview.h"
#include "rostik/model/list/contactsmodel.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIdentityProxyModel>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <utility>

namespace {

/// The processor time that the calling thread has used, which other processes do not inflate.
double threadTimeMs()
{
    timespec time{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    // Seconds and nanoseconds are joined into milliseconds: 2 s and 500,000,000 ns give 2,500.
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

QByteArray picture(int index)
{
    QImage image(60, 72, QImage::Format_RGB32);
    // The remainder keeps the hue within 0 to 359. Steps of 37 visit all 360 hues before one
    // repeats: card 1 has 37, card 10 has 10.
    image.fill(QColor::fromHsv(index * 37 % 360, 120, 200));
    // The temporary painter ends with this statement, so painting is finished before the image is
    // saved.
    QPainter(&image).drawText(10, 40, QString::number(index));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return jpeg;
}

/// Cards with a name, two numbers, an e-mail address and a picture each.
QByteArray cards(int count)
{
    QByteArray text;
    for (int index = 0; index < count; ++index) {
        const QByteArray number = QByteArray::number(index);
        text += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Saltmere" + number + ";Ann" + number
                + "\r\nTEL;TYPE=CELL:+1555" + number + "\r\nTEL;TYPE=HOME:+1666" + number
                + "\r\nEMAIL:ann" + number + "@example.com\r\nPHOTO;TYPE=JPEG;ENCODING=b:"
                + picture(index).toBase64() + "\r\nEND:VCARD\r\n";
    }
    return text;
}

/// Counts the rows whose picture or tile the views asked for.
class PictureCounter : public QIdentityProxyModel
{
public:
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DecorationRole && index.column() == 0)
            m_rows.insert(index.row());
        if (role == TilePixmapRole)
            m_tiles.insert(index.row());
        return QIdentityProxyModel::data(index, role);
    }

    // Sets, so a row that is painted repeatedly counts once; mutable, because data() is const. The
    // row numbers are the model's, before the filter arranges them.
    mutable QSet<int> m_rows;
    mutable QSet<int> m_tiles;
};

/// From choosing the phone to a painted list, while a timer measures how long the GUI thread is
/// held at most.
void listContacts(benchmark::State& state)
{
    const int count = int(state.range());
    support::VirtualPhone phone;
    phone.importData("vcf", cards(count));
    phone.select();

    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    double workAtTick = threadTimeMs();
    double longestWork = 0;
    // Keeps the longest gap between two ticks, in elapsed time and in this thread's processor
    // time. If the thread is busy for 40 ms, the 1 ms timer cannot fire meanwhile and the next
    // tick sees a gap of about 40. The elapsed figure also includes time spent waiting, and both
    // maxima run across iterations.
    const auto tick = [&] {
        longestStall = qMax(longestStall, sinceTick.restart());
        const double before = std::exchange(workAtTick, threadTimeMs());
        longestWork = qMax(longestWork, workAtTick - before);
    };
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, tick);

    qsizetype decoded = 0;
    qsizetype tiles = 0;
    double tilesMs = 0;
    for ([[maybe_unused]] auto iteration : state) {
        QWidget host;
        // The host window owns the list and deletes it.
        auto* list = new CContactListView(&host);
        host.resize(800, 600);
        list->resize(800, 600);
        CContactsModel model(nullptr);
        PictureCounter counter;
        counter.setSourceModel(&model);
        CFilterModel filter(nullptr);
        filter.setSourceModel(&counter);
        list->setModel(&filter);
        host.show();
        support::processPendingEvents();

        heartbeat.start(1);
        // Started after the empty window has been shown, so that showing it does not count as a
        // stall.
        sinceTick.start();
        int ends = 0;
        QEventLoop loop;
        QObject::connect(&model, &CContactsModel::progressEnd, &loop, [&] {
            // The first end does not complete the load; the loop is left at the second.
            if (++ends == 2)
                loop.quit();
        });
        model.phoneSelected(phone.serial());
        loop.exec();
        support::processPendingEvents();
        // Repainting happens at once, inside the call. The tick after it closes the last gap, for
        // which the timer may not have fired yet.
        host.repaint();
        tick();
        heartbeat.stop();
        // Read before the switch to tiles, so it covers the pictures that the plain list asked
        // for.
        decoded = counter.m_rows.size();

        QElapsedTimer tileClock;
        tileClock.start();
        list->setTilesMode(true);
        list->SetThumbnailSize({200, 100});
        list->onThumbnailView();
        support::processPendingEvents();
        host.repaint();
        tilesMs = double(tileClock.elapsed());
        tiles = counter.m_tiles.size();
        if (filter.rowCount() != count)
            state.SkipWithError("not every contact was listed");
    }
    state.counters["longestStallMs"] = double(longestStall);
    state.counters["longestStallCpuMs"] = longestWork;
    state.counters["picturesAskedFor"] = double(decoded);
    state.counters["tilesAskedFor"] = double(tiles);
    state.counters["tilesShownMs"] = tilesMs;
}
// Measured in real time, because the thread spends part of the load waiting in the event loop,
// which its processor time would not show.
BENCHMARK(listContacts)
    ->Arg(500)
    ->Arg(5000)
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

/// Takes every contact into a group once, as a drop of them all does, and deletes half of them.
void groupMembers(benchmark::State& state)
{
    const int count = int(state.range());
    QList<CUid> ids;
    for (int index = 0; index < count; ++index) {
        // Pads the number to eight characters, so 42 becomes 00000042 and all the ids have the
        // same length.
        const QByteArray bytes = QByteArray::number(index).rightJustified(8, '0');
        ids.append(CUid(std::int32_t(bytes.size()), phone::bytesOf(bytes)));
    }
    QSet<QByteArray> deleted;
    for (int index = 0; index < count; index += 2)
        deleted.insert(ids[index].bytes());

    for ([[maybe_unused]] auto iteration : state) {
        rostik::CContactGroup group(u"Everyone"_qs);
        for (int pass = 0; pass < 2; ++pass) { // the second drop finds them all members already
            for (const CUid& id : ids) {
                if (!group.Contains(id))
                    group.AddMember(std::make_unique<CUid>(id),
                                    rostik::CContactGroup::memberDataOf(id));
            }
        }
        // The even indexes were chosen, so 1,000 members must lose exactly 500.
        if (group.RemoveMembers(deleted) != deleted.size())
            state.SkipWithError("not every deleted contact left the group");
    }
    state.SetComplexityN(count);
}
// With no curve given, the library picks the one that fits best. A membership test that walked
// through all the members would show up here as quadratic growth.
BENCHMARK(groupMembers)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace
