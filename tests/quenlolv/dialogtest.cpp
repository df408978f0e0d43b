// The log viewer's window: its tree and pages, Save As, printing, the search and its folder.

#include "logfixture.h"

#include "quenlolv/dialogs/finddlg.h"
#include "quenlolv/dialogs/logviewerdlg.h"
#include "quenlolv/dialogs/pageview.h"

#include "support/actions.h"
#include "support/files.h"
#include "support/screenshot.h"
#include "support/wait.h"

#include "logml/logobjectptrarray.h"
#include "logml/mrslist.h"
#include "ostrel/filedialog/filedialogwindow.h"
#include "ostrel/frame/menubar.h"
#include "ostrel/skin/skinmessages.h"
#include "platform/resources/menu.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/utilities/showhelp.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace quenlolv::test {
namespace {

using namespace logml;

/// A small picture as a vCard's PHOTO value.
QString photoValue()
{
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(QColor(u"#2f7fb5"_qs));
    // QBuffer writes into `bytes` without a buffer of its own, so the array is complete as soon as
    // save() returns. The format must be named, since a buffer has no file name to take it from.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // Base64 is plain ASCII, so Latin-1 loses nothing. toBase64() puts in no line breaks, so the
    // whole picture stays on one property line.
    return QString::fromLatin1(bytes.toBase64());
}

// Opens the real viewer window over logs written to the fixture's folder. Message boxes are caught
// in m_boxes, so a test can check what the viewer said without anyone answering it. A test that
// expects a box asserts the list's size before it reads front().
class LogViewerDialogTest : public ViewerTest
{
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        m_environment.SetResourceLibraries(m_language, m_theme);
        // The hook answers at once with 1 and keeps only the text. A box that waited for a click
        // would hold up the whole run.
        m_environment.SetMessageBoxHook([this](QWidget*, const QString& text, const QString&, int) {
            m_boxes.append(text);
            return 1;
        });
        // The dialogs reach the environment through this global pointer, so it must be set before
        // the first dialog is made. TearDown clears it because it points into the fixture, which
        // is about to go. The dialogs a test body holds in local variables are gone by then.
        syncdialogs::SetEnvironmentControl(&m_environment);
    }
    void TearDown() override { syncdialogs::SetEnvironmentControl(nullptr); }

    /// A run with an entry of each kind and a contact with a photo.
    QString writeRun()
    {
        // The counts made here are relied on elsewhere: two additions, and one each of a change, a
        // deletion, a conflict and a warning. The order matters as well, since the search test
        // expects Ada to be found before Bea.
        CLogObjectPtrArray log;
        // The extra property carries its own line end, as the NOTE and EMAIL lines below do,
        // because it becomes a whole line of the card.
        log.Add(record(kLogAdd, kStorePhone, u"Ada Lovelace"_qs,
                       contactCard(u"Lovelace"_qs, u"+44 7700 900123"_qs,
                                   u"PHOTO;ENCODING=BASE64;TYPE=PNG:%1\r\n"_qs.arg(photoValue()))));
        log.Add(record(kLogAdd, kStorePim, u"Bea Added"_qs, contactCard(u"Bea"_qs)));
        log.Add(
            record(kLogMod, kStorePhone, u"Cid Changed"_qs,
                   contactCard(u"Cid"_qs, u"+44 7700 900999"_qs, u"EMAIL:cid@example.com\r\n"_qs),
                   contactCard(u"Cid"_qs)));
        log.Add(record(kLogDel, kStorePim, u"Dee Deleted"_qs, contactCard(u"Dee"_qs)));
        // The value is set before the move, as `conflict` gives up its object to the array and
        // must not be used after that.
        auto conflict = record(kLogCon, kStoreNone, u"Eve Conflict"_qs,
                               contactCard(u"Eve"_qs, u"+44 7700 900555"_qs, u"NOTE:\r\n"_qs));
        conflict->m_nValue3 = 1;
        log.Add(std::move(conflict));
        // The title holds a tag and an entity on purpose. Put into a page unescaped, it would read
        // as a bold "& The phone's memory", so the literal text on the page shows that it was
        // escaped.
        log.Add(warning(u"<b>&amp; The phone's memory is nearly full"_qs,
                        u"Free some memory on the phone, then synchronise again."_qs));
        return writeLog(log, u"run.lml"_qs);
    }

    // Gives a window that has finished loading. The files are set before Create(), and loading
    // goes on after it, so the wait is needed before a test reads the document. An empty list
    // opens the viewer with no log. The checks are EXPECT and not ASSERT because ASSERT returns
    // without a value, which a function with a result cannot do.
    std::unique_ptr<CLogViewerDlg> open(const QStringList& files)
    {
        auto dialog = std::make_unique<CLogViewerDlg>();
        dialog->m_astrLogFiles = files;
        EXPECT_TRUE(dialog->Create());
        dialog->window()->resize(1000, 680);
        dialog->window()->show();
        EXPECT_TRUE(support::waitUntil([&] { return !dialog->isLoading(); }));
        // Lets the events still queued after loading, such as layout and painting, run before the
        // test measures or photographs anything.
        QCoreApplication::processEvents();
        return dialog;
    }

    // Takes a node's number in the session tree, not a row of the widget; widgetItem() translates
    // it. The events are run so that what follows from the selection has happened before the
    // caller looks at the page.
    void select(CLogViewerDlg& dialog, int item)
    {
        dialog.tree()->setCurrentItem(dialog.widgetItem(item));
        QCoreApplication::processEvents();
    }

    syncmodel::CEnvironmentControl m_environment;
    QStringList m_boxes;
};

// In right-to-left text a leading plus sign is drawn on the far side of its digits, so +1555400
// would read as 1555400+. The left-to-right marks (U+200E) around the number prevent that. The
// log's title has no marks, and the entry is looked up by that plain title; the marks are expected
// in the shown text.
TEST_F(LogViewerDialogTest, ANumberAfterAnArabicNameReadsLeftToRightInTheTreeAndThePage)
{
    const QString title = u"ليلى الحداد +1555400"_qs;
    CLogObjectPtrArray log;
    log.Add(record(
        kLogAdd, kStorePhone, title,
        contactCard(
            u"Haddad"_qs, u"+1555400"_qs,
            u"NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D8=B4=D8=A7=D8=B1=D8=B9 12\r\n"_qs)));
    auto dialog = open({writeLog(log, u"arabic.lml"_qs)});
    const int entry = findEntry(dialog->document(), title);
    ASSERT_GE(entry, 0);
    dialog->tree()->expandAll();
    select(*dialog, entry);

    EXPECT_EQ(dialog->widgetItem(entry)->text(0), u"ليلى الحداد \u200E+1555400\u200E"_qs);
    // The plain number 12 gets the marks too, so the rule does not depend on a plus sign. The note
    // is written as quoted-printable UTF-8, so this also needs the value to be decoded before it
    // is shown.
    EXPECT_TRUE(dialog->pageView()->toPlainText().contains(u"شارع \u200E12\u200E"_qs));
    support::screenshot(*dialog->window(), u"quenlolv-right-to-left"_qs);
}

TEST_F(LogViewerDialogTest, ShowsEachKindOfPageFromItsOwnFolder)
{
    auto dialog = open({writeRun()});
    CLogDocument& document = dialog->document();
    const CSessionTree& tree = document.tree();
    EXPECT_EQ(dialog->tree()->topLevelItemCount(), int(tree.roots().size()));
    EXPECT_TRUE(dialog->window()->windowTitle().startsWith(u"Synchronisation ("_qs));
    EXPECT_EQ(dialog->currentItem(), tree.summaryNode());
    support::screenshot(*dialog->window(), u"quenlolv-summary"_qs);
    // The skinned buttons find the skin library's own pieces, which Quenlo2's theme lacks.
    for (const std::uint32_t id : {1u, 9u})
        EXPECT_GT(dialog->GetDlgItem(id)->width(), 0) << id;

    // Each pair is a screenshot's name and the node to select for it. The first is a category's
    // own page, the others are single entries.
    const std::pair<const char*, int> pages[] = {
        {"quenlolv-added", tree.categoryNode(kLogAdd)},
        {"quenlolv-photo", findEntry(document, u"Ada Lovelace"_qs)},
        {"quenlolv-changed", findEntry(document, u"Cid Changed"_qs)},
        {"quenlolv-conflict", findEntry(document, u"Eve Conflict"_qs)},
        {"quenlolv-warning", findEntry(document, u"<b>&amp; The phone's memory is nearly full"_qs)},
    };
    for (const auto& [name, item] : pages) {
        // A node that was not found has a negative number. Stopping here keeps it from being
        // passed on to the tree.
        ASSERT_GE(item, 0) << name;
        select(*dialog, item);
        const QString shown = dialog->pageView()->shownPage();
        // The slash belongs to the check: without it a neighbour whose name merely begins alike,
        // such as "log12" beside "log1", would pass for the folder "log1".
        EXPECT_TRUE(shown.startsWith(document.folder() + u'/')) << name;
        EXPECT_FALSE(dialog->pageView()->toPlainText().isEmpty()) << name;
        support::screenshot(*dialog->window(), QString::fromLatin1(name));
    }
    select(*dialog, findEntry(document, u"<b>&amp; The phone's memory is nearly full"_qs));
    EXPECT_TRUE(dialog->pageView()->toPlainText().contains(u"<b>&amp; The phone"_qs));

    // Nothing outside the viewer's folders is read for a page.
    EXPECT_FALSE(dialog->pageView()->isAllowed(u"/etc/hosts"_qs));
    // Asks for the same path the way a page's image would, so the rule is checked where resources
    // are loaded and not only in isAllowed().
    EXPECT_TRUE(
        dialog->pageView()
            ->loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(u"/etc/hosts"_qs))
            .isNull());

    // The path is copied first because `document` and `tree` refer into the dialog and must not be
    // touched after reset(). The pages' folder lives as long as its dialog and is removed with it.
    const QString folder = document.folder();
    EXPECT_TRUE(QDir(folder).exists());
    dialog.reset();
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(LogViewerDialogTest, SaveAsWritesTheWrappedFormAndSaysWhenItCannot)
{
    auto dialog = open({writeRun()});
    const QString copy = m_folder.filePath(u"copy.lml"_qs);
    EXPECT_TRUE(dialog->SaveLogAs(copy));
    EXPECT_TRUE(m_boxes.isEmpty());

    // An ordinary file stands where the target's folder would have to be, so the save fails for
    // every user. A folder without write permission would not stop an administrator's account.
    QFile plain(m_folder.filePath(u"plain"_qs));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_FALSE(dialog->SaveLogAs(m_folder.filePath(u"plain/copy.lml"_qs)));
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_TRUE(m_boxes.front().contains(u"could not be saved"_qs));

    // Reading the copy back shows that it is a whole log and not just a file that exists: both
    // additions and the conflict must have come through.
    auto reopened = open({copy});
    EXPECT_EQ(reopened->document().tree().count(kLogAdd), 2);
    EXPECT_EQ(reopened->document().tree().count(kLogCon), 1);
}

TEST_F(LogViewerDialogTest, PrintsTheShownPageIntoAPdf)
{
    auto dialog = open({writeRun()});
    select(*dialog, findEntry(dialog->document(), u"Cid Changed"_qs));
    // PDF output needs no printer on the machine that runs the test.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_folder.filePath(u"page.pdf"_qs);
    printer.setOutputFileName(pdf);
    dialog->PrintPage(printer);

    QProcess reader;
    // The "-" makes pdftotext write to its standard output. If the program is not installed,
    // waitForFinished() returns false and the test fails there. Finding the words also shows that
    // the page was printed as text and not as a picture.
    reader.start(u"pdftotext"_qs, {pdf, u"-"_qs});
    ASSERT_TRUE(reader.waitForFinished(30000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    EXPECT_TRUE(text.contains(u"+44 7700 900999"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"cid@example.com"_qs));
}

// The number searched for is in neither title, so the search must look into the entries' contents.
// It starts at the summary and stops at Ada; the same text again goes on from there to Bea. Only a
// search without a result, or one for an empty text, brings a box, and each has its own message.
TEST_F(LogViewerDialogTest, FindNextSelectsEachMatchAndThenSaysThereIsNoMore)
{
    auto dialog = open({writeRun()});
    dialog->FindNext(u"+44 7700 900"_qs);
    const int first = dialog->currentItem();
    EXPECT_EQ(dialog->document().tree().item(first).text, u"Ada Lovelace"_qs);
    dialog->FindNext(u"+44 7700 900"_qs);
    EXPECT_EQ(dialog->document().tree().item(dialog->currentItem()).text, u"Bea Added"_qs);
    dialog->FindNext(u"Nowhere at all"_qs);
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes.front(), u"The text was not found."_qs);
    dialog->FindNext({});
    EXPECT_EQ(m_boxes.back(), u"Type a text to look for."_qs);

    // Enter in the tree opens and closes a node instead of closing the window.
    select(*dialog, dialog->document().tree().categoryNode(kLogAdd));
    QTreeWidgetItem* node = dialog->tree()->currentItem();
    const bool expanded = node->isExpanded();
    // sendEvent() delivers at once and does not take the event over, so it may live on the stack.
    // The check compares with the state before the key, so it holds whether the node began open or
    // closed.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog->tree(), &enter);
    EXPECT_NE(node->isExpanded(), expanded);
    EXPECT_TRUE(dialog->window()->isVisible());
}

TEST_F(LogViewerDialogTest, RecentSynchronisationsStandAboveCloseAndOpenTheirLog)
{
    const QString session = u"Today's synchronisation"_qs;
    CLogObjectPtrArray today;
    today.Add(record(kLogFName, -1, session, {}));
    today.Add(record(kLogAdd, kStorePhone, u"Ada Lovelace"_qs, contactCard(u"Lovelace"_qs)));
    const QString run = writeLog(today, u"today.lml"_qs);
    CLogObjectPtrArray other;
    other.Add(record(kLogDel, kStorePhone, u"Only deleted"_qs, contactCard(u"Gone"_qs)));
    const QString older = writeLog(other, u"older.lml"_qs);
    // The list is saved under the same key that the viewer reads, so it must be written before the
    // dialog opens. The entry added last comes first in the menu.
    CMRSList recent(m_environment.ExpandCompanyProduct(u"SOFTWARE\\%COMPANY%\\%PRODUCT%"_qs), 8);
    recent.Add(older, u"Yesterday's synchronisation"_qs, false);
    recent.Add(run, session, false);
    recent.Save();

    auto dialog = open({run});
    // The entry whose description is the shown log's session title is the bold default item,
    // until another entry is chosen.
    auto defaultItem = [&dialog] {
        // The flags are worked out when the popup is about to open, so the message is sent by hand
        // with a copy of the first menu. Collecting every default item, and not just the first,
        // also catches two bold entries at once.
        platform::MenuItem popup = dialog->GetFrameMenu()->items.front();
        ostrel::sendSkinMessage(dialog->window(), ostrel::CZeltMenuBarCtrl::WM_INITMENUPOPUP,
                                ostrel::pointerParameter(&popup), 0);
        QStringList defaults;
        for (const platform::MenuItem& item : popup.items) {
            if (item.flags & platform::MenuItem::Default)
                defaults.append(item.text);
        }
        return defaults;
    };
    EXPECT_EQ(defaultItem(), QStringList{session});
    const platform::Menu* menu = dialog->GetFrameMenu();
    ASSERT_TRUE(menu && !menu->items.empty());
    QStringList texts;
    for (const platform::MenuItem& item : menu->items.front().items)
        texts.append(item.isSeparator() ? u"-"_qs : item.text.section(u'\t', 0, 0));
    const QStringList tail = texts.mid(texts.size() - 4);
    // The inner parentheses are needed: without them the macro would take the commas inside the
    // braces as separators of its own arguments.
    EXPECT_EQ(tail,
              (QStringList{session, u"Yesterday's synchronisation"_qs, u"-"_qs, u"&Close"_qs}))
        << texts.join(u'|').toStdString();

    // The log is read aside: the command returns at once, and the window goes on being served.
    bool served = false;
    // Queued before the command is sent, this call runs as soon as anything serves the event loop.
    // If `served` is still false afterwards, the command returned without waiting in a loop of its
    // own.
    QMetaObject::invokeMethod(
        dialog->window(), [&] { served = true; }, Qt::QueuedConnection);
    // Recent entries are numbered from kFirstRecent in menu order, so +1 is the second one,
    // yesterday's log. That log has one deletion and no addition, the reverse of today's, so the
    // two counts show which one is loaded.
    ostrel::sendSkinMessage(dialog->window(), ostrel::WM_COMMAND,
                            ostrel::commandParameter(CLogViewerDlg::kFirstRecent + 1));
    EXPECT_FALSE(served);
    ASSERT_TRUE(support::waitUntil([&] { return !dialog->isLoading(); }));
    EXPECT_EQ(dialog->document().tree().count(kLogDel), 1);
    EXPECT_EQ(dialog->document().tree().count(kLogAdd), 0);
    // The older log has no session title of its own, so the bold item must follow from the entry
    // that was chosen.
    EXPECT_EQ(defaultItem(), QStringList{u"Yesterday's synchronisation"_qs});
}

/// The folder that the suite's file dialog shows first for a command, the dialog cancelled; empty
/// when another dialog came.
QString shownFolder(CLogViewerDlg& dialog, std::uint32_t command)
{
    QString folder;
    QTimer poll;
    // The command does not return while its modal dialog is open, so the dialog has to be read and
    // closed from a timer that fires inside the dialog's own event loop. While its folder is still
    // empty, nothing is done and the next tick tries again.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* files = qobject_cast<ostrel::CFileDialogWindow*>(modal)) {
            if (!files->folderPath().isEmpty()) {
                folder = files->folderPath();
                files->reject();
            }
        } else if (modal && modal != dialog.window()) {
            modal->close();
        }
    });
    poll.start(10);
    ostrel::sendSkinMessage(dialog.window(), ostrel::WM_COMMAND, ostrel::commandParameter(command));
    return folder;
}

TEST_F(LogViewerDialogTest, OpenStartsInTheFolderOfTheNewestLog)
{
    const auto openedFolder = [](CLogViewerDlg& dialog) {
        return shownFolder(dialog, CLogViewerDlg::kOpen);
    };
    // The temporary dialog lives until the end of the full expression, so it is still there while
    // its command runs. The paths are compared as std::string so that a failure prints them
    // readably.
    EXPECT_EQ(openedFolder(*open({})).toStdString(), QDir::homePath().toStdString())
        << "no synchronisation has run";

    const QString logs = m_folder.filePath(u"SynchData/350000000012345"_qs);
    ASSERT_TRUE(QDir().mkpath(logs));
    CLogObjectPtrArray older;
    older.Add(record(kLogAdd, kStorePhone, u"Ada Lovelace"_qs, contactCard(u"Lovelace"_qs)));
    CLogObjectPtrArray newest;
    newest.Add(record(kLogDel, kStorePhone, u"Only deleted"_qs, contactCard(u"Gone"_qs)));
    CMRSList recent(m_environment.ExpandCompanyProduct(u"SOFTWARE\\%COMPANY%\\%PRODUCT%"_qs), 8);
    // The older log lies directly in the fixture's folder and the newest one deeper, so the folder
    // shown tells which of the two was used.
    recent.Add(writeLog(older, u"older.lml"_qs), u"Yesterday's synchronisation"_qs, false);
    recent.Add(writeLog(newest, u"SynchData/350000000012345/Log.lml"_qs),
               u"Today's synchronisation"_qs, false);
    recent.Save();
    EXPECT_EQ(openedFolder(*open({})).toStdString(), logs.toStdString());
}

TEST_F(LogViewerDialogTest, SaveAsStartsInTheFolderOfTheShownLogWhateverTheWorkingFolder)
{
    const QString logs = m_folder.filePath(u"Kept logs"_qs);
    ASSERT_TRUE(QDir().mkpath(logs));
    CLogObjectPtrArray log;
    log.Add(record(kLogAdd, kStorePhone, u"Ada Lovelace"_qs, contactCard(u"Lovelace"_qs)));
    auto dialog = open({writeLog(log, u"Kept logs/Monday.lml"_qs)});
    // If the working folder were this one already, the check below would pass without proving
    // anything.
    ASSERT_NE(QDir::currentPath(), logs);
    EXPECT_EQ(shownFolder(*dialog, CLogViewerDlg::kSaveAs).toStdString(), logs.toStdString());
}

TEST_F(LogViewerDialogTest, SaveAsIsGreyedWhileNoLogIsShown)
{
    // Sends the message that comes before a popup opens, as the item's state is set at that
    // moment, and reads the flag from the copy it passed. ADD_FAILURE serves because ASSERT cannot
    // be used in a function that returns a value.
    auto saveAsGreyed = [](CLogViewerDlg& dialog) {
        platform::MenuItem popup = dialog.GetFrameMenu()->items.front();
        ostrel::sendSkinMessage(dialog.window(), ostrel::CZeltMenuBarCtrl::WM_INITMENUPOPUP,
                                ostrel::pointerParameter(&popup), 0);
        for (const platform::MenuItem& item : popup.items) {
            if (item.id == CLogViewerDlg::kSaveAs)
                return (item.flags & platform::MenuItem::Grayed) != 0;
        }
        ADD_FAILURE() << "no Save As";
        return false;
    };
    auto empty = open({});
    EXPECT_TRUE(saveAsGreyed(*empty));
    auto shown = open({writeRun()});
    EXPECT_FALSE(saveAsGreyed(*shown));
}

TEST_F(LogViewerDialogTest, TheSplitterMovesWithinItsBandUntilTheNextResize)
{
    auto dialog = open({writeRun()});
    QWidget* window = dialog->window();
    QWidget* tree = dialog->tree();
    QWidget* pages = dialog->pageView();
    // The layout follows the window's size: at 1000 by 680 the tree is 1000 / 3 = 333 wide and 680
    // - 150 = 530 high.
    EXPECT_EQ(tree->geometry(), QRect(20, 80, window->width() / 3, window->height() - 150));

    // QRect::right() is the last pixel inside, here 20 + 333 - 1 = 352, so the press at 355 falls
    // in the gap between tree and page. After the drag the tree ends at 520 and the page begins at
    // 525, which leaves the four pixels 521 to 524 to take hold of.
    const QPoint start(tree->geometry().right() + 3, tree->geometry().top() + 40);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QTest::mouseMove(window, QPoint(520, start.y()));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(520, start.y()));
    EXPECT_EQ(tree->geometry().right(), 520);
    EXPECT_EQ(pages->geometry().left(), 525);
    // The tree keeps at least its icons' width, the page at least 25 pixels.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(522, start.y()));
    // This would leave the tree about ten pixels wide. The move is refused as a whole: the edge
    // stays at 520 and is not pushed to the nearest allowed place.
    QTest::mouseMove(window, QPoint(tree->geometry().left() + 10, start.y()));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(30, start.y()));
    EXPECT_EQ(tree->geometry().right(), 520);

    window->resize(1100, 700);
    QCoreApplication::processEvents();
    // The resize lays the window out afresh and forgets the drag: 1100 / 3 = 366 wide and 550
    // high.
    EXPECT_EQ(tree->geometry(), QRect(20, 80, 1100 / 3, 700 - 150));
}

TEST_F(LogViewerDialogTest, HelpOpensTheViewersTopic)
{
    // The help file's path must be known before the command is sent. The request to open the topic
    // is read from the recorded actions, and only the end of its target is compared, so the folder
    // does not matter.
    syncdialogs::SetHelpFilePath(m_environment.GetHelpFilePath());
    auto dialog = open({writeRun()});
    ostrel::sendSkinMessage(dialog->window(), ostrel::WM_COMMAND,
                            ostrel::commandParameter(CLogViewerDlg::kHelpCommand));
    const QList<QJsonObject> opened = support::recordedActions(u"open"_qs);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.front().value(u"target"_qs).toString().endsWith(u"/1023.html"_qs))
        << opened.front().value(u"target"_qs).toString().toStdString();
}

TEST_F(LogViewerDialogTest, FindDialogGivesItsTextAndCaseChoice)
{
    CFindDlg find(nullptr);
    // The fields work in both directions: set before Create(), they fill the controls, and Enter
    // copies the controls back into them. The click turns the ticked box off, so both fields must
    // end up different from what they were given.
    find.m_strText = u"Lovelace"_qs;
    find.m_bMatchCase = true;
    ASSERT_TRUE(find.Create());
    find.window()->show();
    QCoreApplication::processEvents();
    auto* edit = qobject_cast<QLineEdit*>(find.GetDlgItem(CFindDlg::kText));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), u"Lovelace"_qs);
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(find.GetDlgItem(CFindDlg::kMatchCase))->isChecked());
    // The three buttons are skinned alike, each at its skin's size.
    ASSERT_TRUE(find.GetDlgItem(CFindDlg::kCancel));
    EXPECT_EQ(find.GetDlgItem(CFindDlg::kCancel)->size(), find.GetDlgItem(CFindDlg::kFind)->size());
    support::screenshot(*find.window(), u"quenlolv-find"_qs);
    edit->setText(u"Плотников"_qs);
    QTest::mouseClick(find.GetDlgItem(CFindDlg::kMatchCase), Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(find.m_strText, u"Плотников"_qs);
    EXPECT_FALSE(find.m_bMatchCase);
}

/// A table of four columns of full width whose cells hold tables of full width, as the summary
/// lays out its counts, followed by `tail`.
QByteArray nestedTablesPage(const QString& tail)
{
    // One empty cell and three of these make the four columns. Full width inside full width is the
    // hard case, since each inner table must fit its own cell and not the page.
    const QString cell =
        u"<TD><TABLE WIDTH=\"100%\" CELLSPACING=\"0\"><TR><TD>1</TD></TR></TABLE></TD>"_qs;
    return (u"<HTML><BODY><TABLE WIDTH=\"100%\" CELLSPACING=\"1\"><TR><TD></TD>"_qs + cell + cell
            + cell + u"</TR></TABLE>"_qs + tail + u"</BODY></HTML>"_qs)
        .toUtf8();
}

TEST(PageView, FitsTablesOfFullWidthAtEveryWidthAndStillScrollsAWiderPage)
{
    QTemporaryDir folder;
    const QString fitting = folder.filePath(u"fitting.html"_qs);
    const QString wide = folder.filePath(u"wide.html"_qs);
    // The sixty spaces become sixty paragraphs, enough to be taller than the 300 pixels of the
    // view. The vertical scroll bar therefore shows and takes some of the width that the tables
    // must fit.
    support::writeFile(fitting,
                       nestedTablesPage(QString(60, u' ').replace(u" "_qs, u"<P>line</P>"_qs)));
    support::writeFile(wide,
                       nestedTablesPage(u"<TABLE WIDTH=\"900\"><TR><TD>wide</TD></TR></TABLE>"_qs));
    CPageView view({folder.path()}, nullptr);
    view.show();
    view.ShowPage(fitting);
    // The neighbouring widths 411, 412 and 413 divide differently among the columns, so an
    // overflow of a single pixel from rounding at one of them is noticed.
    for (const int width : {301, 411, 412, 413, 501}) {
        view.resize(width, 300);
        QCoreApplication::processEvents();
        EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0) << "at " << width << " pixels";
        EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
    }
    // The view is still 501 pixels wide from the last round, so the table of 900 cannot fit. This
    // keeps the first half honest: a view that simply hid its horizontal bar would fail here.
    view.ShowPage(wide);
    QCoreApplication::processEvents();
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0) << "a table wider than the pane";
}

} // namespace
} // namespace quenlolv::test
