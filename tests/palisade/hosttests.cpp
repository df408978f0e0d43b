/*
 * Checks the left and navigation hosts by playing the views' part: signals are emitted from the
 * sample views, and the result is read from the hosts' child widgets or from the journal, where
 * the views note what the hosts send back. Phones are virtual ones that a test plugs in and
 * unplugs. Their changes arrive with a delay and are therefore waited for, while the effects of
 * emitted signals are checked at once.
 */
#include "palisade/samplefixture.h"
#include "support/phone/virtualphone.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QToolButton>

using namespace samples;
using testing::ElementsAre;

namespace {

// Adds to the sample fixture the steps that the host tests share: waiting for a change of phone,
// beginning and ending a progress on behalf of a view, and dropping a file on a host.
class Hosts : public SampleFixture
{
protected:
    // Waits until the newest phone entry of Notes is "new<old". After a change from A to B that is
    // "Notes phone B<A"; an empty serial stands for no phone. Only the last entry counts, so an
    // earlier change cannot satisfy the wait.
    static bool hears(const QString& newPhone, const QString& oldPhone)
    {
        return support::waitUntil([&] {
            return noted("Notes phone").endsWith("Notes phone " + newPhone + '<' + oldPhone);
        });
    }

    void beginProgress(QUuid view, const QString& label) const
    {
        emitFrom(view, "progressBegin", Q_ARG(QUuid, view), Q_ARG(qint32, 10),
                 Q_ARG(QString, label), Q_ARG(QAction*, nullptr));
    }

    void endProgress(QUuid view) const
    {
        emitFrom(view, "progressEnd", Q_ARG(QUuid, view), Q_ARG(qint32, 10), Q_ARG(QString, {}));
    }

    /// True when the host took the file, as a copy.
    static bool drop(QWidget* host, QPoint at, const QString& file)
    {
        // The file is never created; the host gets to see its URL alone.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile("/" + file)});
        const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
        // Both actions are offered and Shift is held, which asks for a move. A copy at the end is
        // therefore the host's own choice.
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::ShiftModifier);
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::ShiftModifier);
        QDropEvent release(at, actions, &data, Qt::LeftButton, Qt::ShiftModifier);
        // Sent in the order of a real drag. Drop events start out ignored, so a host has to accept
        // each one, and the first it leaves ignored ends the drag.
        for (QDropEvent* event : std::initializer_list<QDropEvent*>{&enter, &move, &release}) {
            QApplication::sendEvent(host, event);
            if (!event->isAccepted())
                return false;
        }
        return release.dropAction() == Qt::CopyAction;
    }
};

} // namespace

TEST_F(Hosts, FollowThePhonesAndTheSelection)
{
    workspace.start();
    EXPECT_EQ(child<QLabel>("phoneName")->text(), "No phone connected");
    support::screenshot(*workspace.window(), "palisade-no-phone");

    const support::VirtualPhone first;
    ASSERT_TRUE(hears(first.serial(), ""));
    const support::VirtualPhone second;
    second.select();
    ASSERT_TRUE(hears(second.serial(), first.serial()));

    child<QToolButton>("choose")->click();
    // The popup lists the phones with the current one checked, so the first unchecked action is
    // the other phone.
    for (QAction* action : qobject_cast<QMenu*>(QApplication::activePopupWidget())->actions()) {
        if (!action->isChecked()) {
            action->trigger();
            break;
        }
    }
    // trigger() does not close the popup as a click would, so this is done by hand.
    QApplication::activePopupWidget()->close();
    ASSERT_TRUE(hears(first.serial(), second.serial()));

    // The chosen phone goes while another is still there, and the host must move on to that one.
    first.unplug();
    ASSERT_TRUE(hears(second.serial(), first.serial()));
    beginProgress(kNotesId, "Reading");
    second.unplug();
    ASSERT_TRUE(hears("", second.serial()));
    // No progressEnd was sent: the last phone's leaving is enough to take the progress away.
    EXPECT_FALSE(child<QProgressBar>()->isVisible());
}

TEST_F(Hosts, ShowTheNewestProgressAndCancelIt)
{
    const support::VirtualPhone phone;
    workspace.start();
    beginProgress(kNotesId, "Loading notes...");
    beginProgress(kTasksId, "Loading tasks...");
    // Notes began first and is covered by Tasks at this point. Its step has to be kept all the
    // same, to show as 4 once Tasks has ended.
    emitFrom(kNotesId, "progressStep", Q_ARG(QUuid, kNotesId), Q_ARG(qint32, 4), Q_ARG(qint32, 10),
             Q_ARG(QString, {}));
    child<QToolButton>("cancelProgress")->click();
    // The cancel concerns the newest progress, that of Tasks. Notes hears it too and must see from
    // the id that it is not meant.
    EXPECT_THAT(noted("cancel"), ElementsAre("Tasks cancel", "Notes foreign cancel"));

    endProgress(kTasksId);
    EXPECT_EQ(child<QLabel>("progressLabel")->text(), "Loading notes...");
    EXPECT_EQ(child<QProgressBar>()->value(), 4);
    EXPECT_TRUE(support::waitUntil([&] {
        const QSize picture = child<QLabel>("phonePicture")->pixmap().size();
        return picture.width() == picture.height();
    }));
    support::screenshot(*workspace.window(), "palisade-progress");

    endProgress(kNotesId);
    EXPECT_FALSE(child<QProgressBar>()->isVisible());
}

TEST_F(Hosts, ShowNewItemsAndUpdatedLabels)
{
    workspace.start();
    const QStringList items{"a", "b"};
    emitFrom(kNotesId, "setNewItem", Q_ARG(QUuid, kNotesId), Q_ARG(QIcon, {}), Q_ARG(QString, {}),
             Q_ARG(QStringList, items), Q_ARG(qint32, 0), Q_ARG(qint32, 5));
    emitFrom(kNotesId, "clearNewItem", Q_ARG(QUuid, kNotesId), Q_ARG(QString, "a"));
    child<QToolButton>("newItems")->click();
    // With "a" cleared, the activation carries "b" alone, along with the operation 5 from the last
    // argument of setNewItem.
    EXPECT_THAT(noted("Notes activate"), ElementsAre("Notes activate 1 5 b"));
    emitFrom(kNotesId, "clearNewItem", Q_ARG(QUuid, kNotesId), Q_ARG(QString, "b"));
    EXPECT_FALSE(child("newItems")->isVisible());

    using Animations = QMap<qint32, QMovie*>;
    // The map's type is named by hand as the signal's signature spells it. Q_ARG would pass on the
    // alias's name, and the call would not match.
    emitFrom(kNotesId, "viewIconUpdated", Q_ARG(QUuid, kNotesId), Q_ARG(QString, "Notes (2)"),
             Q_ARG(QString, {}), Q_ARG(QIcon, {}),
             QArgument<Animations>("QMap<qint32,QMovie*>", {}));
    EXPECT_EQ(viewButtons().first()->text(), "Notes (2)");
}

TEST_F(Hosts, PassDroppedFilesToTheViewThatWantsThem)
{
    workspace.start();
    QWidget* left = workspace.frame()->pluginManager().leftWidget();
    QWidget* navigation = workspace.frame()->pluginManager().navigationWidget();
    const QPoint notesButton = viewButtons().first()->geometry().center();

    EXPECT_TRUE(drop(left, {50, 50}, "a.notes"));
    EXPECT_FALSE(drop(left, {50, 50}, "b.other"));
    EXPECT_TRUE(drop(navigation, notesButton, "c.notes"));
    // On the navigation host the button under the pointer decides, and Notes does not take this
    // file. A refused drop leaves no entry in the journal.
    EXPECT_FALSE(drop(navigation, notesButton, "d.tasks"));
    EXPECT_THAT(noted("drop"), ElementsAre("Notes drop a.notes", "Notes drop c.notes"));
}

TEST_F(Hosts, FillTheColumnWithAPaneOrKeepItUnderTheButtons)
{
    workspace.start();
    workspace.window()->resize(800, 900);
    QWidget* navigation = workspace.frame()->pluginManager().navigationWidget();
    auto* pane = child<QWidget>("Tasks pane");
    ASSERT_TRUE(pane);
    // Events are processed first so that a changed layout has taken effect. The place is given in
    // the navigation widget's coordinates, to compare it with the buttons and the lower edge.
    const auto placeOfPane = [&] {
        support::processPendingEvents();
        return QRect(pane->mapTo(navigation, QPoint()), pane->size());
    };
    const int buttonsEnd = viewButtons().last()->geometry().bottom();

    const QRect growing = placeOfPane();
    EXPECT_EQ(growing.bottom(), navigation->rect().bottom());

    // Maximum makes the size hint the upper limit, so the pane no longer grows into the free
    // space. It must keep its top edge and lose height only at the bottom.
    pane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    const QRect kept = placeOfPane();
    EXPECT_LT(kept.top() - buttonsEnd, 10);
    EXPECT_EQ(kept.top(), growing.top());
    EXPECT_LT(kept.height(), growing.height());
}
