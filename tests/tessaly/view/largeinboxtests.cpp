// An Inbox of tens of thousands of messages, listed as a user sees it: what its first and last
// rows show, and a message that arrives while it is being read.

#include "corbane/async/asyncmanager.h"
#include "corbane/contacts/contactmanager.h"
#include "corbane/filter/listroles.h"
#include "phone/api/messages.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"
#include "support/workspace/workspace.h"
#include "tessaly/list/messagesmodel.h"

#include <QAbstractProxyModel>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>
#include <QUuid>

#include <gmock/gmock.h>

#include <functional>
#include <memory>

namespace {

const QUuid kTessalyId{"{DCFE9F94-57A7-47a3-BF32-055264C02DBE}"};
constexpr int kContacts = 5'000;
constexpr int kMessages = 50'000;
/// Of the phone's invented messages, two in three lie in the Inbox: all but every third.
constexpr int kInboxMessages = kMessages - kMessages / 3;
constexpr int kEndRows = 100;
constexpr std::chrono::minutes kListingTime{3};

/// The file that holds the first and last rows of the listed Inbox, one line a row.
QString endRowsFile()
{
    return QStringLiteral(TESSALY_VIEW_TEST_DATA "/inbox-50000-end-rows.txt");
}

/// The phone's invented messages are dated back from the start of the day on which they were
/// made, so a date is written as the seconds before that.
QString dateText(const QVariant& value)
{
    const QDateTime date = value.toDateTime();
    const qint64 before = date.secsTo(QDate::currentDate().startOfDay());
    return QStringLiteral("%1 s before today").arg(before);
}

/// What a row shows, column by column; the type column shows a picture, named by its tool tip.
QString rowText(const QModelIndex& first)
{
    QStringList texts;
    for (int column = 0; column < CMessagesModel::ColumnCount; ++column) {
        const QModelIndex cell = first.siblingAtColumn(column);
        if (column == CMessagesModel::ColumnDate)
            texts.append(dateText(cell.data(SortValueRole)));
        else if (column == CMessagesModel::ColumnType)
            texts.append(cell.data(Qt::ToolTipRole).toString());
        else
            texts.append(cell.data().toString());
    }
    return texts.join(u" | ");
}

/// The message rows below the group rows, in the order in which they are shown.
void collectRows(const QAbstractItemModel& model, const QModelIndex& parent, QStringList& rows)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex first = model.index(row, 0, parent);
        if (model.hasChildren(first))
            collectRows(model, first, rows);
        else
            rows.append(rowText(first));
    }
}

/// Calls back at each step of a load's progress that the view shows; only the read that replaces
/// the quick one shows its progress.
class ProgressWatch : public QObject
{
    Q_OBJECT

public:
    ProgressWatch(QObject* view, std::function<void(int)> onStep)
        : m_onStep(std::move(onStep))
    {
        connect(view, SIGNAL(progressStep(QUuid, qint32, qint32, QString)), this,
                SLOT(step(QUuid, qint32, qint32, QString)));
    }

private slots:
    void step(QUuid, qint32 current, qint32, QString) { m_onStep(current); }

private:
    std::function<void(int)> m_onStep;
};

/// Calls back each time the manager lets go of the view's selection.
class HandOverWatch : public QObject
{
    Q_OBJECT

public:
    HandOverWatch(QObject* manager, std::function<void()> onHandOver)
        : m_onHandOver(std::move(onHandOver))
    {
        connect(manager, SIGNAL(MessageSelectionChanged(QList<AMessage*>)), this, SLOT(handOver()));
    }

private slots:
    void handOver() { m_onHandOver(); }

private:
    std::function<void()> m_onHandOver;
};

class LargeInbox : public testing::Test
{
protected:
    LargeInbox()
    {
        phone.unplug();
        phone.seed(kContacts, kMessages);
        workspace.start();
        workspace.selectView(kTessalyId);
    }

    ~LargeInbox() override
    {
        if (workspace.window())
            workspace.close();
    }

    QWidget* view() const { return qobject_cast<QWidget*>(workspace.plugin(kTessalyId)); }

    QTreeView* rows() const { return view()->findChild<QTreeView*>(); }

    /// The messages of the shown folder, below the sorting and grouping.
    QAbstractItemModel* messages() const
    {
        return qobject_cast<QAbstractProxyModel*>(rows()->model())->sourceModel();
    }

    QObject* manager() const
    {
        for (QObject* child : view()->children()) {
            if (child->inherits("CMessageManager"))
                return child;
        }
        return nullptr;
    }

    /// Asks for a read of the Drafts alone, as an import into them does.
    void refreshDrafts() const
    {
        const QList<std::uint32_t> drafts{phone::kFolderDrafts};
        QMetaObject::invokeMethod(manager(), "RefreshFolders", Q_ARG(QList<std::uint32_t>, drafts),
                                  Q_ARG(std::uint32_t, 0));
    }

    QStringList shownRows() const
    {
        QStringList shown;
        collectRows(*rows()->model(), {}, shown);
        return shown;
    }

    /// The whole Inbox is listed with the names of the senders, the load has ended and the view
    /// follows the phone's changes. The shown rows are only read once the folder holds them all:
    /// reading every row's texts at each look would hold the GUI thread for longer the more rows
    /// arrive, and so slow the delivery that it waits for.
    bool listed(int expected) const
    {
        auto* refresh = view()->findChild<QPushButton*>("mp_buttonRefresh");
        auto* contacts = view()->findChild<CContactManager*>();
        return refresh->isEnabled() && contacts && contacts->IsContactsLoaded()
               && !contacts->IsReading() && messages()->rowCount() >= expected
               && shownRows().size() >= expected && phone.openHandleCount() >= 2;
    }

    support::VirtualPhone phone;
    support::Workspace workspace{{"Tessaly"}};
};

} // namespace

TEST_F(LargeInbox, ShowsTheSameFirstAndLastRowsAsBefore)
{
    phone.plug();
    phone.select();
    ASSERT_TRUE(support::waitUntil([&] { return listed(kInboxMessages); }, kListingTime));

    const QStringList shown = shownRows();
    ASSERT_EQ(shown.size(), kInboxMessages);
    const QStringList ends = shown.first(kEndRows) + shown.last(kEndRows);
    QFile expected(endRowsFile());
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(endRowsFile());
    EXPECT_EQ(ends, QString::fromUtf8(expected.readAll()).split(u'\n', Qt::SkipEmptyParts));
}

// The phone takes a message while the view reads its messages: once listed, it is there once,
// as the newest.
TEST_F(LargeInbox, AMessageThatArrivesDuringTheLoadIsListedOnceInItsPlace)
{
    const QString text = u"Arrived while the Inbox was read"_qs;
    phone.plug();
    phone.select();
    ASSERT_TRUE(support::waitUntil([&] { return !shownRows().isEmpty(); }, kListingTime));
    phone.deliver(u"+15550000001"_qs, text);

    ASSERT_TRUE(support::waitUntil([&] { return listed(kInboxMessages + 1); }, kListingTime));
    support::processPendingEvents();
    const QStringList shown = shownRows();
    EXPECT_EQ(shown.size(), kInboxMessages + 1);
    EXPECT_EQ(shown.filter(text).size(), 1);
    EXPECT_THAT(shown.value(0).toStdString(), testing::HasSubstr(text.toStdString()));
}

// The worst moment: the read that replaces the quick one has listed every folder and hands its
// messages over, and the load has not ended yet. The message is not among those read, so only
// the phone's announcement can bring it.
TEST_F(LargeInbox, AMessageThatArrivesAfterTheLastListingIsListedOnce)
{
    const QString text = u"Arrived after the Inbox was listed"_qs;
    // The manager lets go of the view's selection as each read starts to hand its messages over:
    // first the quick read, then the one that replaces it. The phone holds the reads back until
    // the manager is watched.
    bool delivered = false;
    int handOvers = 0;
    phone.fault({"hang", "--function", "CAGetFolderInfo"});
    phone.plug();
    phone.select();
    const bool managed = support::waitUntil([&] { return manager() != nullptr; }, kListingTime);
    auto watch = std::make_unique<HandOverWatch>(manager(), [&] {
        if (++handOvers != 2)
            return;
        delivered = true;
        phone.deliver(u"+15550000002"_qs, text);
    });
    phone.clearFaults();
    ASSERT_TRUE(managed);

    const bool listedAll =
        support::waitUntil([&] { return listed(kInboxMessages + 1); }, kListingTime);
    watch.reset();
    ASSERT_TRUE(listedAll);
    support::processPendingEvents();
    EXPECT_TRUE(delivered);
    const QStringList shown = shownRows();
    EXPECT_EQ(shown.size(), kInboxMessages + 1);
    EXPECT_EQ(shown.filter(text).size(), 1);
    EXPECT_THAT(shown.value(0).toStdString(), testing::HasSubstr(text.toStdString()));
}

// The phone announces the message while the second read goes on, after it has listed the Inbox:
// the read is held before the multimedia messages, which it reads last, until the message shows.
// What the read hands over then must not take the announced message away.
TEST_F(LargeInbox, AMessageAnnouncedWhileTheInboxIsReadStaysListed)
{
    const QString text = u"Announced while the Inbox was read"_qs;
    bool delivered = false;
    const ProgressWatch watch(view(), [&](int step) {
        if (delivered || step < 1)
            return;
        delivered = true;
        phone.fault({"hang", "--function", "CAGetFolderInfo"});
        phone.deliver(u"+15550000003"_qs, text);
    });
    phone.plug();
    phone.select();

    // The quick first read lists only the newest messages, so the announced one is looked for
    // among what is shown while the phone holds the later reads back.
    const bool announced = support::waitUntil(
        [&] { return delivered && !shownRows().filter(text).isEmpty(); }, kListingTime);
    phone.clearFaults();
    ASSERT_TRUE(announced);
    ASSERT_TRUE(support::waitUntil([&] { return listed(kInboxMessages + 1); }, kListingTime));
    support::processPendingEvents();
    const QStringList shown = shownRows();
    EXPECT_EQ(shown.size(), kInboxMessages + 1);
    EXPECT_EQ(shown.filter(text).size(), 1);
}

// A read of one folder asked for while the first listing's full read goes on: every folder still
// ends with all that the phone holds, the Inbox too.
TEST_F(LargeInbox, AReadOfOneFolderDuringTheFirstListingLeavesTheOthersWhole)
{
    bool asked = false;
    const ProgressWatch watch(view(), [&](int step) {
        if (asked || step < 1)
            return;
        asked = true;
        refreshDrafts();
    });
    phone.plug();
    phone.select();

    EXPECT_TRUE(support::waitUntil([&] { return listed(kInboxMessages); }, kListingTime));
    support::processPendingEvents();
    EXPECT_TRUE(asked);
    EXPECT_EQ(shownRows().size(), kInboxMessages);
}

// The same during the read that the Refresh button starts, which empties every folder first.
TEST_F(LargeInbox, AReadOfOneFolderDuringARefreshLeavesTheOthersWhole)
{
    phone.plug();
    phone.select();
    ASSERT_TRUE(support::waitUntil([&] { return listed(kInboxMessages); }, kListingTime));

    bool asked = false;
    const ProgressWatch watch(view(), [&](int step) {
        if (asked || step < 5)
            return;
        asked = true;
        refreshDrafts();
    });
    view()->findChild<QPushButton*>("mp_buttonRefresh")->click();
    EXPECT_TRUE(support::waitUntil([&] { return asked && listed(kInboxMessages); },
                                   std::chrono::seconds(60)));
    support::processPendingEvents();
    EXPECT_TRUE(asked);
    EXPECT_EQ(shownRows().size(), kInboxMessages);
}

// The workspace closes while the Refresh's read waits for the GUI thread to take its messages in:
// the window goes at once, the view ends once its reads have ended, and only then are the managers
// deleted, so no request of theirs reaches a deleted one.
TEST_F(LargeInbox, ClosingDuringARefreshEndsTheViewAfterItsReads)
{
    phone.plug();
    phone.select();
    ASSERT_TRUE(support::waitUntil([&] { return listed(kInboxMessages); }, kListingTime));

    const QSignalSpy viewEnded(view(), SIGNAL(ended()));
    bool endedFirst = false;
    QObject::connect(manager(), &QObject::destroyed, [&] { endedFirst = viewEnded.size() == 1; });
    QElapsedTimer sinceClose;
    bool hidden = false;
    // The manager lets go of the selection while it serves the read's request, which the read
    // waits for.
    auto watch = std::make_unique<HandOverWatch>(manager(), [&] {
        if (sinceClose.isValid())
            return;
        sinceClose.start();
        workspace.window()->close();
        hidden = !workspace.window()->isVisible();
    });
    view()->findChild<QPushButton*>("mp_buttonRefresh")->click();

    ASSERT_TRUE(support::waitUntil([&] { return sinceClose.isValid(); }, kListingTime));
    EXPECT_TRUE(hidden);
    ASSERT_TRUE(support::waitUntil([&] { return !workspace.window(); }));
    EXPECT_LT(sinceClose.elapsed(), CAsyncManager::kCancelGraceMs) << "no read was abandoned";
    EXPECT_EQ(viewEnded.size(), 1);
    EXPECT_TRUE(endedFirst);
}

#include "largeinboxtests.moc"
