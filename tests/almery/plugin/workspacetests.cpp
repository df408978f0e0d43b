/*
 * Runs the calendar in a workspace window against virtual phones and checks both what the window
 * shows and what the phone holds. A test mostly seeds a phone, starts the workspace, waits for the
 * rows, acts through slots, buttons or menus, and reads the entries back with dump(). Reads and
 * writes end later than the call that starts them, so their results are awaited. Answers to modal
 * boxes and dialogs are armed before the step that brings them up, in the order in which they
 * come.
 */
#include "almery/model/calendaritem.h"
#include "almery/plugin/almeryfixture.h"
#include "corbane/async/asyncmanager.h"
#include "corbane/dialogs/commonbusyprogressdialog.h"
#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/filedialogs/lineedit.h"
#include "platform/settings.h"
#include "support/actions.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/screenshot.h"
#include "support/surroundings.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <optional>

using testing::ElementsAre;
using testing::EndsWith;

using DWORD = std::uint32_t;

namespace {

// The settings group of the calendar. The same text names the clipboard format that the last test
// looks for after a copy.
constexpr char kGroup[] = "{E22AFCEC-F907-493e-8A8A-737F32ECC07D}";

// Opens the settings anew on each call, so a test sees what has been stored and not a value that
// it read earlier.
QVariant storedSetting(const QString& key)
{
    platform::Settings settings;
    settings.beginGroup(kGroup);
    return settings.value(key);
}

// Values meant for the calendar's start must be stored before start(), since the calendar looks at
// them there.
void storeSetting(const QString& key, const QVariant& value)
{
    platform::Settings settings;
    settings.beginGroup(kGroup);
    settings.setValue(key, value);
}

// Sorted, so that tests can compare whole lists without depending on the order in which the phone
// gives its entries.
QStringList subjectsOf(const QJsonArray& entries)
{
    QStringList subjects;
    for (const QJsonValue& entry : entries)
        subjects.append(entry.toObject().value("subject").toString());
    subjects.sort();
    return subjects;
}

// Looks only at the menu's own actions, not into submenus, and ignores the ampersands that mark
// accelerators. Null when nothing matches.
QAction* actionNamed(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text().remove('&') == text)
            return action;
    }
    return nullptr;
}

/// Drags files over the list and lets them go; true when the list took them.
bool dropOnList(QWidget* viewport, const QStringList& paths)
{
    // sendEvent() delivers each event before it returns, so this data outlives its use by all
    // three events, and the accepted state can be read right after each call.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    const QPoint at = viewport->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    // A widget that refuses the enter event gets no move or drop from a real drag either, so the
    // sequence ends here.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QDropEvent release(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &release);
    return release.isAccepted();
}

class Calendar : public AlmeryFixture
{
protected:
    /// A phone whose first `events` invented entries are read into the list.
    void startWithPhone(int events)
    {
        // Seeded before start(), so the first read already finds the entries. A failed assertion
        // below ends this helper only, and the test body goes on after it.
        phone = std::make_unique<support::VirtualPhone>();
        phone->seed(0, 0, events);
        start();
        ASSERT_TRUE(listShows(events));
    }

    /// Tomorrow at ten, so that an alarm before it has not passed.
    QDialog* openNewMeeting()
    {
        const QDateTime start(QDate::currentDate().addDays(1), QTime(10, 0));
        // Type 1 is the Meeting: the capability test lists types 1 and 4 and finds Meeting and
        // Memo enabled. The same numbers come back in the tests for a Memo (4), a Birthday (3) and
        // a Reminder (5).
        call("onNewEditor", Q_ARG(DWORD, 1), Q_ARG(QDateTime, start));
        // ASSERT_TRUE returns without a value, which a function returning a pointer does not
        // allow, so it sits in a lambda of its own. After a failure the function still goes on and
        // gives null, which the callers check.
        [&] { ASSERT_TRUE(support::waitUntil([] { return editors().size() == 1; })); }();
        return editors().isEmpty() ? nullptr : editors().first();
    }

    // Sends real key presses, so the field applies its length limit and reports the text as edited
    // by the user. setText() would not emit textEdited().
    static void typeSubject(QDialog* editor, const QString& text)
    {
        auto* subject = editor->findChild<QLineEdit*>("lineEditSubject");
        subject->setFocus();
        QTest::keyClicks(subject, text);
    }

    // The leading :: reaches the free function, which this member of the same name would otherwise
    // hide.
    bool dropOnList(const QStringList& paths) const
    {
        return ::dropOnList(list()->viewport(), paths);
    }

    // Only sets the save going; the callers then wait for the phone's entries or for a message
    // box. A click on a disabled button does nothing, so the button must be enabled first.
    static void save(QDialog* editor) { editor->findChild<QPushButton*>("buttonOK")->click(); }

    /// Waits until the editor has heard that its phone went, failing where a modal box came with
    /// the news, which may come while the workspace changes phones.
    [[nodiscard]] static bool toldThatItsPhoneWent(QDialog* editor)
    {
        const auto* saveButton = editor->findChild<QPushButton*>("buttonOK");
        bool boxShown = false;
        const bool told = support::waitUntil([&] {
            // Remembered across the polls, since a box could come and go before the Save button
            // turns grey.
            boxShown = boxShown || QApplication::activeModalWidget();
            return !saveButton->isEnabled();
        });
        EXPECT_FALSE(boxShown);
        return told;
    }

    /// The editor of an unplugged phone keeps its input and refuses Save with the advice, also
    /// through the question on closing, until the phone is plugged in again, selected or not;
    /// then it saves there.
    void expectSavedOnlyOnceItsPhoneIsBack(QDialog* editor, const support::VirtualPhone& other)
    {
        const QString advice = "Connect the phone to save this calendar entry.";
        auto* saveButton = editor->findChild<QPushButton*>("buttonOK");
        auto* notice = editor->findChild<QLabel*>("labelPhoneNotice");
        EXPECT_EQ(saveButton->toolTip(), advice);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->text(), advice);
        // The dialog has to have room for the notice and a button's height below it. With a notice
        // at y 300, 20 high, and a button 25 high, the dialog must be at least 345 high.
        EXPECT_GE(editor->height(), notice->y() + notice->height() + saveButton->height());

        QString question;
        QString refusal;
        // Cancel brings up the question first. Yes to it leads to a save, and that is refused with
        // the second box, so the answers are armed in this order.
        answerNextBox(&question, CCommonMessageBox::Yes);
        answerNextBox(&refusal, CCommonMessageBox::Ok, "almery-editor-save-refused");
        editor->findChild<QPushButton*>("buttonCancel")->click();
        EXPECT_THAT(question.toStdString(), testing::HasSubstr("Save the changes?"));
        EXPECT_EQ(refusal, advice);
        // Lets a close that is still queued take effect, so that the next check would notice an
        // editor that went away after all.
        support::processPendingEvents();
        ASSERT_EQ(editors(), QList{editor});

        phone->plug();
        ASSERT_TRUE(support::waitUntil([&] { return saveButton->isEnabled(); }));
        EXPECT_EQ(saveButton->toolTip(), "Save");
        EXPECT_FALSE(notice->isVisible());
        save(editor);
        // One entry was seeded, so the saved one makes two. The other phone must stay empty: the
        // entry goes to the phone its editor was opened for, whichever is selected now.
        ASSERT_TRUE(support::waitUntil([&] { return phone->dump("calendar").size() == 2; }));
        EXPECT_TRUE(other.dump("calendar").isEmpty());
    }

    // Null until a test makes one, which lets a test start the workspace with no phone plugged in.
    std::unique_ptr<support::VirtualPhone> phone;
};

TEST_F(Calendar, ShowsABlankPageUntilAPhoneIsSelected)
{
    start();
    ASSERT_TRUE(calendar());
    EXPECT_TRUE(child("blankWidget")->isVisible());
    EXPECT_FALSE(child("stackedWidget")->isVisible());
    EXPECT_FALSE(child<QPushButton>("buttonRefresh")->isEnabled());
    support::screenshot(*workspace.window(), "almery-no-phone");

    // The phone comes after the start and is never selected by hand, so the workspace has to find
    // it and take it up by itself.
    phone = std::make_unique<support::VirtualPhone>();
    phone->seed(0, 0, 4);
    ASSERT_TRUE(listShows(4)) << "a Meeting, a Reminder, a Memo and a Birthday";
    EXPECT_FALSE(child("blankWidget")->isVisible());
    EXPECT_TRUE(child<QPushButton>("buttonNew")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("buttonEdit")->isEnabled());
    support::screenshot(*workspace.window(), "almery-list");

    auto* views = child<QStackedWidget>("stackedWidget");
    // Page 1 is the month and page 3 the day; the stack holds the week between them.
    for (const auto& [slot, page, picture] :
         {std::tuple{"onMonthView", 1, "almery-month"}, std::tuple{"onDayView", 3, "almery-day"}}) {
        call(slot);
        EXPECT_EQ(views->currentIndex(), page);
        support::processPendingEvents();
        support::screenshot(*workspace.window(), picture);
    }
    EXPECT_NE(child<QLabel>("labelTitle")->text(), "Calendar") << "the day view names its day";
    call("onListView");

    phone->unplug();
    // The blank page coming back marks that the loss has been dealt with; the rows and the title
    // are checked only after that.
    ASSERT_TRUE(support::waitUntil([&] { return child("blankWidget")->isVisible(); }));
    EXPECT_EQ(listedRows(), 0);
    EXPECT_EQ(child<QLabel>("labelTitle")->text(), "Calendar");
}

TEST_F(Calendar, RepairsStoredSettingsAndKeepsThemForTheNextStart)
{
    // Neither value is one the calendar accepts: the first day falls back to 1 and the last view
    // to 2. The setting for the first week of the year, which was not stored here, must exist
    // after the start.
    storeSetting("First Day of Week", 9);
    storeSetting("Last View Active", 5);
    start();
    EXPECT_EQ(storedSetting("First Day of Week").toInt(), 1);
    EXPECT_EQ(storedSetting("Last View Active").toInt(), 2);
    EXPECT_TRUE(storedSetting("FirstWeekOfTheYear").isValid());

    QAction* sunday = workspace.menuAction({"View", "First Day of Week", "Sunday"});
    ASSERT_TRUE(sunday);
    sunday->trigger();
    ASSERT_TRUE(workspace.close());
    // Days count from Monday as 1, so Sunday is 7. Reading it back after the window has closed
    // shows that the choice outlives the run.
    EXPECT_EQ(storedSetting("First Day of Week").toInt(), 7);
}

// The view's shut-down serves no events on the way: a timer that it starts there runs once the
// window has gone.
TEST_F(Calendar, TheViewsShutDownServesNoEventsOnTheWay)
{
    start();
    QTimer probe;
    probe.setSingleShot(true);
    // A single shot with no delay runs at the first chance that any event loop gets, which makes
    // it a probe for one running during the shut-down.
    probe.setInterval(0);
    // Empty means that the timer has not run yet, which is different from having run with the
    // window gone.
    std::optional<bool> windowThereWhenServed;
    QObject::connect(&probe, &QTimer::timeout, [&] { windowThereWhenServed = workspace.frame(); });
    // The view deletes its list as it shuts down.
    auto* list = workspace.window()->findChild<QWidget*>(u"listView"_qs);
    ASSERT_TRUE(list);
    // start() has several overloads, and the empty qOverload picks the one without arguments. Were
    // events served between the deletion of the list and the end of the window, the probe would
    // record true.
    QObject::connect(list, &QObject::destroyed, &probe, qOverload<>(&QTimer::start));

    ASSERT_TRUE(workspace.close());
    ASSERT_TRUE(support::waitUntil([&] { return windowThereWhenServed.has_value(); }));
    EXPECT_FALSE(*windowThereWhenServed);
}

// Closing the window during a read hides it at once; the view tells its end once the read has
// let go of the phone, and only then is it deleted.
TEST_F(Calendar, ClosingDuringAReadEndsTheViewAfterTheRead)
{
    phone = std::make_unique<support::VirtualPhone>();
    phone->seed(0, 0, 40);
    // Slows the phone so that the read of the 40 entries is still going on when the window closes.
    phone->fault({"slow", "50"});
    start();
    // An open handle shows that the read has really begun; closing earlier would test an idle
    // calendar.
    ASSERT_TRUE(support::waitUntil([&] { return phone->openHandleCount() > 0; }));
    // The signal is named by text, so a misspelt one is only noticed at run time; the isValid()
    // check catches that.
    const QSignalSpy viewEnded(calendar(), SIGNAL(ended()));
    ASSERT_TRUE(viewEnded.isValid());
    std::optional<bool> endedFirst;
    // Taken at the moment of deletion, because the order matters: by then the view must have told
    // its end exactly once and no handle may be open. A check after the wait could not tell what
    // came first.
    QObject::connect(calendar(), &QObject::destroyed,
                     [&] { endedFirst = viewEnded.size() == 1 && phone->openHandleCount() == 0; });

    QElapsedTimer sinceClose;
    sinceClose.start();
    workspace.window()->close();
    // The window may already be deleted here, so the pointer is checked before it is asked for its
    // visibility.
    EXPECT_FALSE(workspace.window() && workspace.window()->isVisible());
    ASSERT_TRUE(support::waitUntil([&] { return endedFirst.has_value(); }));
    EXPECT_TRUE(*endedFirst);
    // The time from the close to the view's end must stay below the grace period for a cancelled
    // read, so the read stopped when asked and was not given up on.
    EXPECT_LT(sinceClose.elapsed(), CAsyncManager::kCancelGraceMs) << "no read was abandoned";
}

TEST_F(Calendar, OffersMenusThatFollowThePhoneAndTheSelection)
{
    startWithPhone(4);
    // Both actions are fetched once and watched: with nothing selected they are off, and choosing
    // a row turns them on without the menus being opened again.
    QAction* copy = workspace.menuAction({"Edit", "Copy"});
    QAction* exportAction = workspace.menuAction({"File", "Export..."});
    ASSERT_TRUE(copy && exportAction);
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_FALSE(exportAction->isEnabled());

    selectRows({"Project review"});
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_TRUE(exportAction->isEnabled());
    EXPECT_TRUE(child<QPushButton>("buttonEdit")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("buttonDelete")->isEnabled());

    QAction* reminder = workspace.menuAction({"File", "New", "Calendar Entry", "Reminder"});
    ASSERT_TRUE(reminder);
    EXPECT_TRUE(reminder->isEnabled()) << "the phone lists Reminders among its types";
    // The action carries its entry type as a list with one element, here 5 for the Reminder.
    EXPECT_EQ(reminder->data().toList(), QVariantList{5});
}

TEST_F(Calendar, TakesTypesAndLengthsFromTheCapabilityDocument)
{
    const QString document = support::scratchPath("capability.xml");
    {
        // The inner block ends the file's life and so flushes the text to disk before the phone is
        // pointed at it.
        QFile file(document);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<content_capability><calendar_item_types>"
                   "<item_type value=\"1\"/><item_type value=\"4\"/>"
                   "</calendar_item_types><field_data><field value=\"768\">"
                   "<max_length>10</max_length></field></field_data></content_capability>");
    }
    phone = std::make_unique<support::VirtualPhone>();
    // Set before start(), so that the document is there when the calendar asks the phone for it.
    phone->set({"capability", "calendar", document});
    phone->seed(0, 0, 1);
    start();
    ASSERT_TRUE(listShows(1));
    auto* newMenu = child<QPushButton>("buttonNew")->menu();
    // The rows can appear before the capability document has been taken in, so the menu is awaited
    // separately. Once Birthday is off, the other types can be checked without waiting.
    ASSERT_TRUE(support::waitUntil([&] { return !actionNamed(newMenu, "Birthday")->isEnabled(); }));
    EXPECT_TRUE(actionNamed(newMenu, "Meeting")->isEnabled());
    EXPECT_TRUE(actionNamed(newMenu, "Memo")->isEnabled());
    EXPECT_FALSE(actionNamed(newMenu, "Reminder")->isEnabled());

    // Handed to the slot directly, past the phone. The types from the good document must stay as
    // they were.
    call("onPhoneContentUpdate", Q_ARG(bool, true), Q_ARG(QString, "<broken"));
    EXPECT_FALSE(actionNamed(newMenu, "Birthday")->isEnabled())
        << "a broken document changes nothing";

    QDialog* editor = openNewMeeting();
    ASSERT_TRUE(editor);
    typeSubject(editor, "A subject longer than ten");
    // The limit is 10 and the blank after "subject" is the tenth character, so the text ends in a
    // blank.
    EXPECT_EQ(editor->findChild<QLineEdit*>("lineEditSubject")->text(), "A subject ");
    support::screenshot(*editor, "almery-editor");
}

TEST_F(Calendar, SavesANewMeetingWithAnAlarmOnThePhone)
{
    startWithPhone(1);
    QDialog* editor = openNewMeeting();
    ASSERT_TRUE(editor);
    typeSubject(editor, "Dentist");
    auto* alarm = editor->findChild<QComboBox*>("comboBoxAlarmState");
    // Picks the choice by its data, not its position, because the number of choices differs
    // between phones.
    alarm->setCurrentIndex(alarm->findData(3));
    // The busy box of the save runs no event loop of its own: what waits meanwhile is served
    // from the loop that served the click.
    phone->fault({"slow", "30"});
    // The watch timer notes the depth of nested event loops twice: at its first tick, and at the
    // first tick that finds the busy box in front. A box with a loop of its own would give a
    // deeper level, say 2 against 1.
    std::optional<int> levelBefore;
    std::optional<int> levelWithTheBox;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const int level = QThread::currentThread()->loopLevel();
        if (!levelBefore)
            levelBefore = level;
        if (!levelWithTheBox
            && qobject_cast<CCommonBusyProgressDialog*>(QApplication::activeModalWidget()))
            levelWithTheBox = level;
    });
    watch.start();
    // The first level must be on record before the save, or the two readings could both come from
    // under the box.
    ASSERT_TRUE(support::waitUntil([&] { return levelBefore.has_value(); }));
    save(editor);
    ASSERT_TRUE(support::waitUntil([&] { return levelWithTheBox.has_value(); }));
    EXPECT_EQ(levelWithTheBox, levelBefore);
    // The phone is asked first and the list after it: the entry must be stored, and the calendar
    // must then show it by itself.
    ASSERT_TRUE(support::waitUntil([&] { return phone->dump("calendar").size() == 2; }));
    ASSERT_TRUE(listShows(2));
    EXPECT_TRUE(editors().isEmpty());
    QJsonObject saved;
    for (const QJsonValue& entry : phone->dump("calendar")) {
        if (entry.toObject().value("subject") == "Dentist")
            saved = entry.toObject();
    }
    EXPECT_EQ(saved.value("alarmState").toInt(), 3);
}

TEST_F(Calendar, KeepsTheEditorWhenThePhoneIsFull)
{
    startWithPhone(1);
    // The fault is set after the first read, so that it meets the save and not the listing of the
    // seeded entry.
    phone->failItem(0x80100015);
    QDialog* editor = openNewMeeting();
    ASSERT_TRUE(editor);
    typeSubject(editor, "Kept");
    QString message;
    answerNextBox(&message, CCommonMessageBox::Ok, "almery-write-failure");
    save(editor);
    ASSERT_TRUE(support::waitUntil([&] { return !message.isEmpty(); }));
    // Only the end of the text is compared: the reason for this failure, whatever introduces it.
    EXPECT_THAT(message.toStdString(), EndsWith("Not enough memory on device."));
    support::processPendingEvents();
    // The refused entry stays open with the typed subject, and the phone still holds just the
    // seeded entry.
    ASSERT_EQ(editors().size(), 1);
    EXPECT_EQ(editors().first()->findChild<QLineEdit*>("lineEditSubject")->text(), "Kept");
    EXPECT_EQ(phone->dump("calendar").size(), 1);
}

TEST_F(Calendar, SavesAMemoForItsOwnDaysAfterARefusedSave)
{
    startWithPhone(1);
    phone->failItem(0x80100015);
    const QDate day = QDate::currentDate().addDays(1);
    // Type 4 is the Memo, opened for tomorrow at midnight.
    call("onNewEditor", Q_ARG(DWORD, 4), Q_ARG(QDateTime, QDateTime(day, QTime(0, 0))));
    ASSERT_TRUE(support::waitUntil([] { return editors().size() == 1; }));
    QDialog* editor = editors().first();
    typeSubject(editor, "Twice");
    QString message;
    answerNextBox(&message);
    save(editor);
    ASSERT_TRUE(support::waitUntil([&] { return !message.isEmpty(); }));
    support::processPendingEvents();
    ASSERT_EQ(editors().size(), 1);

    // The phone keeps a Memo's end as the day after its last: the refused save added that day
    // once, and the second save must not add it again.
    phone->clearFaults();
    // Saves from the same editor, whose entry has already been through one attempt.
    save(editors().first());
    ASSERT_TRUE(support::waitUntil([&] { return phone->dump("calendar").size() == 2; }));
    for (const QJsonValue& saved : phone->dump("calendar")) {
        const QJsonObject memo = saved.toObject();
        if (memo.value("subject").toString() != "Twice")
            continue;
        // The first ten characters of the stored time are the date. For a memo on 2030-01-01 the
        // end must read 2030-01-02; a day added twice would give 2030-01-03.
        EXPECT_EQ(memo.value("start").toString().left(10), day.toString(Qt::ISODate));
        EXPECT_EQ(memo.value("end").toString().left(10), day.addDays(1).toString(Qt::ISODate));
    }
}

TEST_F(Calendar, OpensEachEntryInOneEditorOnly)
{
    startWithPhone(2);
    // Column 1 holds the subject, which is also what selectRows() goes by.
    const QString first = list()->model()->index(0, 1).data().toString();
    const QString second = list()->model()->index(1, 1).data().toString();
    selectRows({first});
    call("onButtonEdit");
    ASSERT_TRUE(support::waitUntil([] { return editors().size() == 1; }));
    // The second call meets an entry that already has an editor. The third call covers both
    // entries and may add an editor for the second only, so two remain in the end.
    call("onButtonEdit");
    selectRows({first, second});
    call("onButtonEdit");
    ASSERT_TRUE(support::waitUntil([] { return editors().size() == 2; }));
    // The wait above is satisfied as soon as there are two, so a third one still queued gets its
    // chance to appear before the final count.
    support::processPendingEvents();
    EXPECT_EQ(editors().size(), 2) << "the entry being edited opens no second editor";
}

TEST_F(Calendar, RefusesAnEleventhEditor)
{
    startWithPhone(1);
    // Ten is the limit itself, so these must all open; the next call is the one that is refused.
    for (int count = 0; count < 10; ++count)
        call("onNewEditor");
    ASSERT_TRUE(support::waitUntil([] { return editors().size() == 10; }));
    QList<int> tops;
    for (const QDialog* editor : editors())
        tops.append(editor->y());
    // The order in which editors() lists them is not relied on; sorted by height on the screen,
    // neighbours must lie 30 pixels apart.
    std::sort(tops.begin(), tops.end());
    EXPECT_EQ(tops.at(1) - tops.at(0), 30) << "they cascade downwards";
    QString message;
    answerNextBox(&message);
    call("onNewEditor");
    // Read without waiting, so the refusal has to be shown and answered within the call.
    EXPECT_THAT(message.toStdString(), testing::HasSubstr("Only 10 instances"));
    EXPECT_EQ(editors().size(), 10);
}

TEST_F(Calendar, DropsTheRowsOfTheEarlierPhoneAtOnce)
{
    startWithPhone(3);
    support::VirtualPhone slow;
    slow.seed(0, 0, 2);
    // The delay leaves a gap between the switch and the new rows, in which the list must be seen
    // empty. Without it, the old rows might seem to turn straight into the new ones.
    slow.fault({"slow", "300"});
    slow.select();
    ASSERT_TRUE(support::waitUntil([&] { return list()->model()->rowCount() == 0; }));
    ASSERT_TRUE(listShows(2));
}

/// Polls the phone without serving events, so that what the calendar is sent meanwhile stays
/// queued.
bool untilWithoutEvents(const std::function<bool()>& condition)
{
    // Nothing else runs on this thread meanwhile, so the condition must depend on work done
    // elsewhere, such as the read of a phone. Gives false once the usual patience has run out.
    const QDeadlineTimer deadline(support::kPatience);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
    }
    return true;
}

TEST_F(Calendar, DropsWhatTheEarlierPhonesReadReportsAfterTheSwitch)
{
    phone = std::make_unique<support::VirtualPhone>();
    phone->seed(0, 0, 3);
    // Holds the read inside an item, so that it is still open when the other phone is selected.
    phone->fault({"hang", "--function", "CAReadItem"});
    start();
    ASSERT_TRUE(untilWithoutEvents([&] { return phone->openHandleCount() > 0; }));
    support::VirtualPhone slow;
    slow.seed(0, 0, 2);
    slow.fault({"slow", "300"});
    slow.select();
    // The first phone's read ends before the switch is served; its report comes after it.
    phone->clearFaults();
    // The read has let go of its phone, but this thread has served no events, so neither its
    // report nor the switch has reached the calendar yet.
    ASSERT_TRUE(untilWithoutEvents([&] { return phone->openHandleCount() == 0; }));
    // With both still queued, the list must be empty. Once events are served, it may show only the
    // two entries of the new phone, not the three of the first.
    EXPECT_EQ(listedRows(), 0) << "the first phone's entries";
    EXPECT_TRUE(listShows(2));
}

TEST_F(Calendar, KeepsTheListsSelectionWhenAReadEnds)
{
    startWithPhone(4);
    // A refresh during the start-up's follow-up read only asks for another quiet one.
    ASSERT_TRUE(phoneWorkEnded());
    const QString subject = list()->model()->index(2, 1).data().toString();
    // Made after the start-up work has ended, so that the first signal it counts belongs to the
    // refresh below.
    QSignalSpy readsEnded(calendar(), SIGNAL(progressEnd(QUuid, qint32, QString)));
    // Refresh empties the selection; what the user picks while the phone is read stays picked.
    call("onButtonRefresh");
    selectRows({subject});
    ASSERT_TRUE(support::waitUntil([&] { return readsEnded.count() == 1; }));
    support::processPendingEvents();

    // Gives the selected rows as their cells in column 1, so the data is the subject. Comparing
    // subjects and not row numbers keeps the check valid if the rows are built anew.
    const QModelIndexList selected = list()->selectionModel()->selectedRows(1);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().data().toString(), subject);
    EXPECT_TRUE(child<QPushButton>("buttonDelete")->isEnabled());
}

TEST_F(Calendar, PastesCopiedEntriesOnlyIntoAnotherPhone)
{
    startWithPhone(2);
    selectRows({"Project review", "Call the dentist"});
    workspace.menuAction({"Edit", "Copy"})->trigger();
    QAction* paste = workspace.menuAction({"Edit", "Paste"});
    // The copy travels as links to files, which is why the clipboard has URLs.
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasUrls());
    EXPECT_FALSE(paste->isEnabled()) << "not back into the phone the entries came from";

    support::VirtualPhone other;
    other.select();
    // The new phone is empty, so zero rows show that the switch is done; only then can Paste be
    // judged for it.
    ASSERT_TRUE(listShows(0));
    ASSERT_TRUE(support::waitUntil([&] { return paste->isEnabled(); }));
    QString message;
    answerNextBox(&message);
    paste->trigger();
    ASSERT_TRUE(support::waitUntil([&] { return !message.isEmpty(); }));
    EXPECT_EQ(message, "2 entries were successfully imported.");
    // Read from the second phone itself, so the message's count of 2 is checked against what was
    // stored.
    EXPECT_THAT(subjectsOf(other.dump("calendar")),
                ElementsAre("Call the dentist", "Project review"));
}

/// Chooses `path` in the next file dialog: first its folder, then, once that is listed, its name.
void answerFileDialog(const QString& path)
{
    // Only arms the answer; the lambda runs later, when the dialog is up, and therefore holds its
    // own copy of the path.
    support::whenModal<QDialog>([path](QDialog& dialog) {
        auto* field = dialog.findChild<CLineEdit*>();
        ASSERT_TRUE(field) << qPrintable(dialog.objectName());
        const auto typeAndEnter = [&](const QString& text) {
            // The dialog shows the wait cursor while it is busy. Keys are typed only after that,
            // and selecting everything first makes them replace what the field held.
            EXPECT_TRUE(
                support::waitUntil([&] { return dialog.cursor().shape() != Qt::WaitCursor; }));
            field->selectAll();
            QTest::keyClicks(field, text);
            QTest::keyClick(field, Qt::Key_Return);
        };
        const QFileInfo file(path);
        typeAndEnter(file.absolutePath());
        auto* rows = dialog.findChild<QAbstractItemView*>();
        // The bare file name means the folder that the dialog shows, so the name is typed only
        // once the view's root is the right folder. This waits at most five seconds and reports
        // the folder it found otherwise.
        EXPECT_TRUE(support::waitUntil(
            [&] { return rows->rootIndex().data().toString() == file.dir().dirName(); },
            std::chrono::seconds(5)))
            << qPrintable(rows->rootIndex().data().toString());
        typeAndEnter(file.fileName());
    });
}

TEST_F(Calendar, RefusesToExportIntoAFileOfAnotherKind)
{
    startWithPhone(2);
    // The file exists with contents of its own, so the export first asks whether to replace it.
    const QString document = support::scratchPath("letter.doc");
    {
        QFile file(document);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("my letter");
    }
    selectRows({"Project review"});
    answerFileDialog(document);
    QString replace;
    // The user even agrees to replace the file; the export still fails, since the name's ending is
    // of another kind.
    answerNextBox(&replace, CCommonMessageBox::Yes);
    QString message;
    answerNextBox(&message);
    workspace.menuAction({"File", "Export..."})->trigger();
    ASSERT_TRUE(support::waitUntil([&] { return !message.isEmpty(); }));
    EXPECT_THAT(replace.toStdString(), testing::HasSubstr("already exists"));
    EXPECT_EQ(message, "Failed to save your calendar entries.");
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The old contents must survive, so the refusal has to come before the file is opened for
    // writing.
    EXPECT_EQ(file.readAll(), "my letter");
}

TEST_F(Calendar, ExportsAnEntryThatAnotherPhoneReadsBack)
{
    startWithPhone(2);
    const QString path = support::scratchPath("review.vcs");
    selectRows({"Project review"});
    answerFileDialog(path);
    QString message;
    answerNextBox(&message);
    workspace.menuAction({"File", "Export..."})->trigger();
    ASSERT_TRUE(support::waitUntil([&] { return !message.isEmpty(); }));
    EXPECT_EQ(message, "Your entries have been saved.");

    // A second phone shows that the file stands by itself: the entry is rebuilt from it, not from
    // the phone it came from.
    support::VirtualPhone other;
    other.select();
    ASSERT_TRUE(listShows(0));
    QString imported;
    answerNextBox(&imported);
    // Refused by its ending while it is still being dragged, so no import begins and the armed
    // answer is left for the next drop.
    EXPECT_FALSE(dropOnList({support::scratchPath("letter.doc")}));
    EXPECT_TRUE(dropOnList({path}));
    ASSERT_TRUE(support::waitUntil([&] { return !imported.isEmpty(); }));
    EXPECT_EQ(imported, "1 entries were successfully imported.");
    EXPECT_THAT(subjectsOf(other.dump("calendar")), ElementsAre("Project review"));
}

TEST_F(Calendar, GivesTheWindowBackWhenAWriteIsCancelled)
{
    startWithPhone(1);
    QDialog* editor = openNewMeeting();
    ASSERT_TRUE(editor);
    typeSubject(editor, "Slow");
    // The write hangs until the faults are cleared, so it cannot end by itself before it is
    // cancelled.
    phone->fault({"hang"});
    bool saving = false;
    support::whenModal<CCommonBusyProgressDialog>([&](CCommonBusyProgressDialog& busy) {
        saving = true;
        support::screenshot(busy, "almery-saving");
        call("onProgressCancel", Q_ARG(QUuid, kCalendarId));
    });
    save(editor);
    // Waits for both: the busy box has been up, and no modal window is left. Without the flag, the
    // moment before the box appears would already pass.
    ASSERT_TRUE(support::waitUntil([&] { return saving && !QApplication::activeModalWidget(); }));
    // Cleared only after the window came back, which shows that the cancel did not wait for the
    // hanging write.
    phone->clearFaults();
    EXPECT_TRUE(qobject_cast<QWidget*>(calendar())->isEnabled());
}

TEST_F(Calendar, AnEditorWhosePhoneWentWhileAnotherTookItsPlaceRefusesSaveUntilItIsBack)
{
    startWithPhone(1);
    QDialog* editor = openNewMeeting();
    ASSERT_TRUE(editor);
    typeSubject(editor, "Waits");

    // Its phone goes and the workspace goes over to the one left.
    support::VirtualPhone other;
    phone->unplug();
    ASSERT_TRUE(toldThatItsPhoneWent(editor));
    support::screenshot(*editor, "almery-editor-phone-gone");
    expectSavedOnlyOnceItsPhoneIsBack(editor, other);
}

TEST_F(Calendar, AnEditorWhosePhoneIsUnpluggedWhileAnotherIsSelectedRefusesSaveUntilItIsBack)
{
    startWithPhone(1);
    QDialog* editor = openNewMeeting();
    ASSERT_TRUE(editor);
    typeSubject(editor, "Own phone");
    // While its phone stays plugged in, the editor may save there.
    support::VirtualPhone other;
    // Zero rows tell that the second phone is now the selected one. The editor belongs to the
    // first phone, which is still plugged in, so Save stays on and no notice shows.
    other.select();
    ASSERT_TRUE(listShows(0));
    auto* saveButton = editor->findChild<QPushButton*>("buttonOK");
    EXPECT_TRUE(saveButton->isEnabled());
    EXPECT_FALSE(editor->findChild<QLabel*>("labelPhoneNotice")->isVisible());

    // Unplugged while another is selected: the workspace keeps its phone and says nothing.
    phone->unplug();
    ASSERT_TRUE(toldThatItsPhoneWent(editor));
    expectSavedOnlyOnceItsPhoneIsBack(editor, other);
}

TEST_F(Calendar, ClosesEditorsAndTheirQuestionsWhenThePhoneGoes)
{
    startWithPhone(1);
    QDialog* editor = openNewMeeting();
    ASSERT_TRUE(editor);
    typeSubject(editor, "Unsaved");
    bool asked = false;
    // Runs while the question on closing is open, so the phone goes in the middle of the user's
    // answer. The box must then close without one.
    support::whenModal<CCommonMessageBox>([&](CCommonMessageBox& box) {
        asked = true;
        // The question goes with its editor, so it is watched through a guard.
        const QPointer<CCommonMessageBox> question = &box;
        phone->unplug();
        EXPECT_TRUE(support::waitUntil([&] { return !question || !question->isVisible(); }));
    });
    editor->findChild<QPushButton*>("buttonCancel")->click();
    // The click returns once its question has gone, so the flag is already settled here.
    EXPECT_TRUE(asked);
    ASSERT_TRUE(support::waitUntil([] { return editors().isEmpty(); }));
    support::processPendingEvents();
    EXPECT_TRUE(child("blankWidget")->isVisible());
}

TEST_F(Calendar, ImportsTheGoodFilesAndNamesTheBrokenOnesWithTheirReasons)
{
    startWithPhone(1);
    // One file that imports, one without a usable header, and one that is well formed but holds
    // only a to-do.
    const QString good = support::scratchPath("good.vcs");
    const QString broken = support::scratchPath("broken.csv");
    const QString tasks = support::scratchPath("tasks.vcs");
    for (const auto& [path, text] :
         {std::pair{good, QByteArray("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                     "SUMMARY:Imported\r\nDTSTART:20300101T100000\r\n"
                                     "DTEND:20300101T110000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")},
          std::pair{broken, QByteArray("no header at all\n")},
          std::pair{tasks, QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\n"
                                      "UID:t\r\nSUMMARY:Pay\r\nDUE:20300101T100000Z\r\n"
                                      "END:VTODO\r\nEND:VCALENDAR\r\n")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString failed;
    // The first box names the files that failed and the second counts what was written, so the
    // answers are armed in that order.
    answerNextBox(&failed, CCommonMessageBox::Ok, "almery-import-refused");
    QString written;
    answerNextBox(&written);
    const QList<QString> files{good, broken, tasks};
    // The slot takes a pointer to the list, so the list must live as long as the import needs it;
    // here it lasts to the end of the test.
    ASSERT_TRUE(QMetaObject::invokeMethod(child<QWidget>("listView"), "ImportEvents",
                                          Q_ARG(const QList<QString>*, &files)));
    ASSERT_TRUE(support::waitUntil([&] { return !written.isEmpty(); }));
    // A reason follows only the file that has one to give: the to-do is named by its summary,
    // while the broken file appears by its path alone.
    EXPECT_EQ(failed, "These files could not be imported: " + broken + ", " + tasks
                          + " (it holds the to-do \"Pay\", which the calendar does not keep)"
                          + ". Check the file types and file formats.");
    EXPECT_EQ(written, "1 entries were successfully imported.");
    EXPECT_TRUE(subjectsOf(phone->dump("calendar")).contains("Imported"));
}

TEST_F(Calendar, FileImportAndADropTakeAnICalendarFile)
{
    startWithPhone(1);
    // The two files differ in subject and day, so the phone's entries show which way each one came
    // in.
    const QString menuPath =
        support::writeFile("menu.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:m\r\n"
                                       "SUMMARY:From the menu\r\nDTSTART:20300101T100000Z\r\n"
                                       "DTEND:20300101T110000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const QString dropPath =
        support::writeFile("drop.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:d\r\n"
                                       "SUMMARY:Dropped\r\nDTSTART:20300102T100000Z\r\n"
                                       "DTEND:20300102T110000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    QAction* import = workspace.menuAction({"File", "Import..."});
    ASSERT_TRUE(import) << "the File menu offers no Import";
    answerFileDialog(menuPath);
    QString written;
    answerNextBox(&written, CCommonMessageBox::Ok, "almery-imported-ics");
    import->trigger();
    ASSERT_TRUE(support::waitUntil([&] { return !written.isEmpty(); }));
    EXPECT_EQ(written, "1 entries were successfully imported.");

    // Emptied first, because the wait below looks for any text and the message of the first import
    // would satisfy it at once.
    written.clear();
    answerNextBox(&written);
    EXPECT_TRUE(dropOnList({dropPath}));
    ASSERT_TRUE(support::waitUntil([&] { return !written.isEmpty(); }));
    const QStringList subjects = subjectsOf(phone->dump("calendar"));
    EXPECT_TRUE(subjects.contains("From the menu"));
    EXPECT_TRUE(subjects.contains("Dropped"));
}

/// The weekly occurrences of the phone's entry that fall on the days from `first` to `last`.
int weeklyOccurrences(const QJsonObject& entry, QDate first, QDate last)
{
    // The phone gives the start as a moment in time; the day is taken after turning it into local
    // time, as the user sees it.
    const QDate start =
        QDateTime::fromString(entry.value("start").toString(), Qt::ISODate).toLocalTime().date();
    const QString end = entry.value("recurrence").toObject().value("end").toString();
    // A series without an end runs on to the end of the range.
    const QDate until = end.isEmpty() ? last : QDateTime::fromString(end, Qt::ISODate).date();
    int count = 0;
    // Steps from the start of the series, not of the range, to stay on its weekday. A start on
    // January 1 with a range from the 10th to the 31st visits 1, 8, 15, 22 and 29 and counts the
    // last three.
    for (QDate day = start; day <= std::min(last, until); day = day.addDays(7))
        count += day >= first ? 1 : 0;
    return count;
}

TEST_F(Calendar, ExportsEachOccurrenceOfASeriesInTheChosenDays)
{
    startWithPhone(6); // the sixth repeats every week
    selectRows({"Team meeting"});
    const QString path = support::scratchPath("team.csv");
    // The file dialog comes first and the dialog for the range after it. The second is told by its
    // object name and accepted with the range that it proposes.
    answerFileDialog(path);
    support::whenModal<QDialog>([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "CExportDialogClass");
        support::screenshot(dialog, "almery-export-dialog");
        dialog.accept();
    });
    QString message;
    answerNextBox(&message);
    workspace.menuAction({"File", "Export..."})->trigger();
    ASSERT_TRUE(support::waitUntil([&] { return !message.isEmpty(); }));
    EXPECT_EQ(message, "Your entries have been saved.");

    QJsonObject series;
    for (const QJsonValue& entry : phone->dump("calendar")) {
        if (entry.toObject().value("subject") == "Team meeting")
            series = entry.toObject();
    }
    const QDate today = QDate::currentDate();
    // The proposed range reaches from three months before today to three months after it.
    const int expected = weeklyOccurrences(series, today.addMonths(-3), today.addMonths(3));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll().mid(2); // after the byte order mark
    // The file is UTF-16, so the number of characters is half that of the bytes. Skipping empty
    // parts drops the one behind the last line break, which would count as a row too many.
    const QStringList lines =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)
            .split("\r\n", Qt::SkipEmptyParts);
    // With a single occurrence, a file that held the series just once would pass as well.
    EXPECT_GT(expected, 1);
    EXPECT_EQ(lines.size(), 1 + expected) << "a header and a row for each week of the range";
}

TEST_F(Calendar, GivesTheWindowBackWhenThePhoneGoesDuringAMove)
{
    startWithPhone(1);
    // The write hangs, so the calendar is still waiting for it when the phone is unplugged.
    phone->fault({"hang"});
    CCalendarItem moved;
    moved.setType(CCalendarItem::Meeting);
    moved.setSubject("Moved");
    moved.setStartDateTime(QDateTime(QDate::currentDate().addDays(2), QTime(11, 0)));
    moved.setEndDateTime(moved.startDateTime().addSecs(3600));
    moved.setAlarm(CCalendarItem::AlarmNotSet, {});
    call("onEventUpdatedFromView", Q_ARG(CCalendarItem, moved));
    // The window is locked and the wait cursor set by the time the call returns, so neither check
    // waits.
    EXPECT_FALSE(qobject_cast<QWidget*>(calendar())->isEnabled());
    EXPECT_TRUE(QApplication::overrideCursor());
    QString failure;
    // Armed so that a box about the failure cannot hold up the test; its text is not checked.
    answerNextBox(&failure);
    phone->unplug();
    ASSERT_TRUE(
        support::waitUntil([&] { return qobject_cast<QWidget*>(calendar())->isEnabled(); }));
    // The override cursors form a stack, and this is null only when each one that was set has been
    // taken back.
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(Calendar, FiltersTheListAsTheUserTypes)
{
    startWithPhone(4);
    auto* search = child<QLineEdit>("editSearch");
    auto* clear = child<QPushButton>("buttonClearSearch");
    EXPECT_FALSE(clear->isEnabled());
    search->setFocus();
    // No Return is pressed: the list must narrow with the typing alone, from four rows to the one
    // that has the word in it.
    QTest::keyClicks(search, "dentist");
    EXPECT_TRUE(listShows(1));
    EXPECT_TRUE(clear->isEnabled());
    // One click has to undo everything: the rows come back, the field is empty, and the button
    // turns itself off.
    clear->click();
    EXPECT_TRUE(listShows(4));
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_FALSE(clear->isEnabled());
}

TEST_F(Calendar, DeletesAWholeSeriesFromTheList)
{
    startWithPhone(6);
    // A series is one row in the list, so deleting it takes a plain question with no choice
    // between one occurrence and all. Compare the week view's test, where a dialog asks.
    selectRows({"Team meeting"});
    QString question;
    answerNextBox(&question, CCommonMessageBox::Yes);
    child<QPushButton>("buttonDelete")->click();
    EXPECT_EQ(question, "Are you sure that you want to delete the specified entries from phone?");
    // The list drops from six rows to five, and the phone is then asked whether it was the series
    // that went.
    ASSERT_TRUE(listShows(5));
    EXPECT_FALSE(subjectsOf(phone->dump("calendar")).contains("Team meeting"));
}

/// The entries that a graphics view of the calendar shows, as the scene's items.
QList<QGraphicsItem*> entryItems(QWidget* page)
{
    QList<QGraphicsItem*> entries;
    // A page may hold more than one graphics view, so the scenes of all of them are searched.
    for (const QGraphicsView* view : page->findChildren<QGraphicsView*>()) {
        for (QGraphicsItem* item : view->scene()->items()) {
            // A graphics item is not a QObject by itself. The cast finds those that are both and
            // gives null for the rest; the class is then told by its name at run time.
            const auto* object = dynamic_cast<QObject*>(item);
            if (object && QByteArray(object->metaObject()->className()) == "CEventItem")
                entries.append(item);
        }
    }
    return entries;
}

TEST_F(Calendar, DeletesOneOccurrenceOfASeriesInTheWeekView)
{
    // Goes back to this week's Monday: on a Wednesday, day 3, it adds 1 - 3 = -2 days.
    const QDate monday = QDate::currentDate().addDays(1 - QDate::currentDate().dayOfWeek());
    // The series starts a week earlier, so the occurrence in the week on view is not its first.
    const QByteArray first = monday.addDays(-7).toString("yyyyMMdd").toLatin1();
    phone = std::make_unique<support::VirtualPhone>();
    // The rule W1 #0 means each week, without an end, so this week is sure to have an occurrence.
    const QByteArray series = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Weekly\r\n"
                              "DTSTART:"
                              + first + "T100000\r\nDTEND:" + first
                              + "T110000\r\n"
                                "RRULE:W1 #0\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    phone->importData("vcs", series);
    start();
    ASSERT_TRUE(listShows(1));
    call("onWeekView");
    QWidget* page = child("week_view_page");
    bool asked = false;
    // Armed once, before the loop below. The dialog's proposed choice is taken as it is, and the
    // final check shows that it covers the one occurrence only.
    support::whenModal<QDialog>([&](QDialog& dialog) {
        asked = true;
        EXPECT_EQ(dialog.objectName(), "CConfirmDelDialogClass");
        support::screenshot(dialog, "almery-delete-occurrence");
        dialog.findChild<QPushButton*>("buttonOK")->click();
    });
    // A later read of the phone may lay the view out anew, and the selection with it.
    ASSERT_TRUE(support::waitUntil([&] {
        // Fetched anew at each poll, since items from an earlier layout may have been deleted. If
        // the click brought up no dialog, the next poll selects and clicks again.
        const QList<QGraphicsItem*> entries = entryItems(page);
        if (entries.isEmpty())
            return false;
        entries.first()->setSelected(true);
        child<QPushButton>("buttonDelete")->click();
        return asked;
    }));
    support::screenshot(*workspace.window(), "almery-week");
    // Taking out one occurrence leaves the series in place: still one entry, now with one
    // exception.
    ASSERT_TRUE(support::waitUntil([&] {
        const QJsonArray entries = phone->dump("calendar");
        return entries.size() == 1
               && entries.first().toObject().value("exceptions").toArray().size() == 1;
    }));
}

TEST_F(Calendar, SavesABirthdayThatComesBackEveryYear)
{
    startWithPhone(1);
    // Type 3 is the Birthday. No date is given, and the year offered is the current one.
    call("onNewEditor", Q_ARG(DWORD, 3));
    ASSERT_TRUE(support::waitUntil([] { return editors().size() == 1; }));
    QDialog* editor = editors().first();
    EXPECT_EQ(editor->windowTitle(), "Birthday");
    EXPECT_EQ(editor->findChild<QLabel*>("labelSubject")->text(), "Name:");
    EXPECT_EQ(editor->findChild<QComboBox*>("m_pComboBoxYearOfBirth")->currentText(),
              QString::number(QDate::currentDate().year()));
    typeSubject(editor, "Grace");
    support::screenshot(*editor, "almery-editor-birthday");
    save(editor);
    ASSERT_TRUE(support::waitUntil([&] { return phone->dump("calendar").size() == 2; }));
    for (const QJsonValue& value : phone->dump("calendar")) {
        const QJsonObject entry = value.toObject();
        if (entry.value("subject") != "Grace")
            continue;
        // The yearly recurrence is not set in the test, so it has to come with the type.
        EXPECT_EQ(entry.value("type").toInt(), CCalendarItem::Birthday);
        EXPECT_EQ(entry.value("recurrence").toObject().value("type").toInt(), 4) << "yearly";
    }
}

TEST_F(Calendar, OffersASilentAlarmOnlyOnABasicPhone)
{
    // Opens an editor, counts its alarm choices and closes it again, so that each call begins with
    // none open. Gives 0 when no editor came up, which matches neither count expected below.
    const auto alarmChoices = [this] {
        call("onNewEditor");
        int choices = 0;
        if (support::waitUntil([] { return editors().size() == 1; })) {
            choices = editors().first()->findChild<QComboBox*>("comboBoxAlarmState")->count();
            editors().first()->findChild<QPushButton*>("buttonCancel")->click();
            EXPECT_TRUE(support::waitUntil([] { return editors().isEmpty(); }));
        }
        return choices;
    };
    phone = std::make_unique<support::VirtualPhone>(QStringList{"--model", "KV-40"});
    start();
    // Asks again until the count fits, because the calendar may not know the phone's model yet
    // when the first editor opens.
    EXPECT_TRUE(support::waitUntil([&] { return alarmChoices() == 3; }));

    const support::VirtualPhone smart(QStringList{"--model", "TK-83"});
    smart.select();
    // The other model has one choice fewer, as the limited frame in the frame's own tests has two.
    EXPECT_TRUE(support::waitUntil([&] { return alarmChoices() == 2; }));
}

/// The texts of the popup menu that `open` brings up, which is then closed.
QStringList popupTexts(const std::function<void()>& open)
{
    QStringList texts;
    // Queued before the menu opens, because open() does not return until the menu has closed; the
    // timer then runs from within the menu's own event loop.
    QTimer::singleShot(0, [&texts] {
        ASSERT_TRUE(support::waitUntil([] { return QApplication::activePopupWidget(); }));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator())
                texts.append(action->text().remove('&'));
        }
        // Closing the menu is what lets open() return, so the texts are complete when they are
        // handed back.
        menu->close();
    });
    open();
    return texts;
}

TEST_F(Calendar, OffersOpenAndDeleteOverAnEntryAndNewEntriesElsewhere)
{
    startWithPhone(2);
    const QDateTime morning(QDate::currentDate(), QTime(9, 0));
    EXPECT_THAT(popupTexts([&] {
                    // This form of the slot takes a span of time, as from a place in a day, and it
                    // alone offers "View This Day". The other form takes a row of the list, and an
                    // invalid index means a place without an entry.
                    call("onContextMenu", Q_ARG(QPoint, QPoint(10, 10)), Q_ARG(bool, false),
                         Q_ARG(QDateTime, morning), Q_ARG(QDateTime, morning.addSecs(1800)));
                }),
                ElementsAre("New Meeting", "New event", "View This Day"));
    EXPECT_THAT(popupTexts([&] {
                    call("onContextMenu", Q_ARG(QPoint, QPoint(10, 10)),
                         Q_ARG(QModelIndex, QModelIndex()));
                }),
                ElementsAre("New Meeting", "New event"));

    selectRows({"Project review"});
    EXPECT_THAT(popupTexts([&] {
                    call("onContextMenu", Q_ARG(QPoint, QPoint(10, 10)),
                         Q_ARG(QModelIndex, list()->model()->index(0, 0)));
                }),
                ElementsAre("Open", "Delete"));
    // Opens the selected entry. From then on Delete is missing from its menu, and the Delete
    // button is off as well.
    call("onButtonEdit");
    ASSERT_TRUE(support::waitUntil([] { return editors().size() == 1; }));
    EXPECT_THAT(popupTexts([&] {
                    call("onContextMenu", Q_ARG(QPoint, QPoint(10, 10)),
                         Q_ARG(QModelIndex, list()->model()->index(0, 0)));
                }),
                ElementsAre("Open"))
        << "an entry that is being edited cannot be deleted";
    EXPECT_FALSE(child<QPushButton>("buttonDelete")->isEnabled());
}

TEST_F(Calendar, AsksBeforeClosingOpenEditors)
{
    startWithPhone(1);
    ASSERT_TRUE(openNewMeeting());
    QString question;
    answerNextBox(&question, CCommonMessageBox::No);
    // No to the question calls off the closing, so the workspace and the editor both stay.
    EXPECT_FALSE(workspace.close());
    EXPECT_THAT(question.toStdString(), testing::HasSubstr("calendar editors still open"));
    EXPECT_EQ(editors().size(), 1);

    QString again;
    answerNextBox(&again, CCommonMessageBox::Yes);
    EXPECT_TRUE(workspace.close());
    // Shows that the second attempt asked again and did not go by the earlier answer.
    EXPECT_FALSE(again.isEmpty());
}

TEST_F(Calendar, OpensItsHelpTopics)
{
    startWithPhone(1);
    child<QPushButton>("buttonHelp")->click();
    ASSERT_TRUE(openNewMeeting());
    editors().first()->findChild<QPushButton*>("buttonHelp")->click();
    QStringList pages;
    for (const QJsonObject& action : support::recordedActions("open"))
        pages.append(QFileInfo(QUrl(action["target"].toString()).path()).fileName());
    // The calendar's own button comes first and the editor's second, and each opens its own page.
    // Only the file names are compared, not where the help lies.
    EXPECT_THAT(pages, ElementsAre("8000.html", "8002.html"));
}

TEST(CalendarClipboard, ClearsOnlyWhatTheCalendarPutThere)
{
    // Lives through both runs of the calendar, so that each finds a phone; it has no entries until
    // the second run.
    const support::VirtualPhone phone;
    const auto runCalendar = [](const std::function<void(AlmeryFixture&)>& use) {
        // Lets one test run the workspace twice, each time with a fresh fixture. TestBody() is
        // pure virtual in the base and has to exist, but nothing calls it; the test framework does
        // not know of this object.
        struct Run : AlmeryFixture
        {
            void TestBody() override {}
        } run;
        run.start();
        use(run);
        ASSERT_TRUE(run.workspace.close());
    };

    // The clipboard takes ownership of the data, so it is not deleted here.
    auto* theirs = new QMimeData;
    theirs->setUrls({QUrl::fromLocalFile(support::scratchPath("theirs.vcs"))});
    QApplication::clipboard()->setMimeData(theirs);
    // This run copies nothing, so closing it must leave the links that were there before.
    runCalendar([](AlmeryFixture&) { support::processPendingEvents(); });
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasUrls());

    phone.seed(0, 0, 1);
    runCalendar([](AlmeryFixture& run) {
        ASSERT_TRUE(support::waitUntil([&] { return run.list()->model()->rowCount() == 1; }));
        run.list()->selectAll();
        run.workspace.menuAction({"Edit", "Copy"})->trigger();
        // The calendar's own format marks data as its own; the foreign data above has only links.
        ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(
            "{E22AFCEC-F907-493e-8A8A-737F32ECC07D}"));
    });
    const QMimeData* left = QApplication::clipboard()->mimeData();
    // The links must be gone after the close. The clipboard may be left with no data at all or
    // with data that holds no links.
    EXPECT_TRUE(!left || !left->hasUrls());
}

} // namespace
