/*
 * Drives the contact view's commands against a virtual phone and checks what comes out: phone
 * state, list rows, message boxes, signals, files and recorded desktop actions. A test stores
 * contacts on the phone, lets the view read them, arranges the answers to the boxes it expects and
 * then starts a command by its slot name. Much of the work goes on from the event loop after the
 * command has returned, so results are mostly awaited with waitUntil. Answers and phone faults
 * have to be in place before the step that meets them.
 */
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/list/contactsmodel.h"
#include "rostik/plugin/viewfixture.h"
#include "support/actions.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/printers.h"
#include "support/process.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

using testing::ElementsAre;

constexpr int kYes = 0x4000;

// Walks the methods from the base class down, inherited ones included, and takes the first signal
// of that name, so of several overloads the one with the lowest index wins. Without a match the
// method is invalid, which also makes a QSignalSpy built on it invalid; a caller can check that
// with isValid().
QMetaMethod signalNamed(const QObject& object, const char* name)
{
    const QMetaObject& type = *object.metaObject();
    for (int index = 0; index < type.methodCount(); ++index) {
        const QMetaMethod method = type.method(index);
        if (method.methodType() == QMetaMethod::Signal && method.name() == name)
            return method;
    }
    return {};
}

// The fixture for the commands. startWith comes first in a test, since it is what fills the phone
// and shows the view; an empty list gives a view without rows.
class Actions : public ContactViewTest
{
protected:
    /// Puts the contacts on the phone and shows them; row order is by name.
    void startWith(const QList<CContactItem>& contacts)
    {
        // The loop works on copies, so whatever Save changes in an item does not reach the
        // caller's list. A failed assertion here leaves startWith but not the test that called it.
        for (CContactItem contact : contacts)
            ASSERT_EQ(contact.Save(phone->serial()), 0u);
        startWithContacts(int(contacts.size()));
        // The view's first read has to be over before a test acts, or the test's command would
        // meet a model that is still reading.
        ASSERT_TRUE(waitForIdle());
    }

    // Builds the contact in memory; it reaches the phone when startWith saves it. Passing {} for
    // the mobile number gives a contact without one.
    static CContactItem contact(const QString& first, const QString& mobile,
                                const QString& email = {})
    {
        CContactItem item;
        item.SetFirstName(first);
        item.SetGeneralMobile(mobile);
        item.SetGeneralEmail(email);
        return item;
    }

    void importFiles(const QStringList& paths)
    {
        // The slot is looked up by name and argument type at run time, so a mismatch shows up as a
        // failed assertion and not as a compile error. The call returns before the import is done:
        // callers wait for the box or the signal that ends it.
        ASSERT_TRUE(QMetaObject::invokeMethod(view(), "ImportContacts",
                                              Q_ARG(QList<QString>, QList<QString>(paths))));
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        return support::writeFile(folder.filePath(name), bytes);
    }

    // Deleted with its files when the fixture goes, so the paths are good for one test.
    QTemporaryDir folder;
    // Collects the texts of the answered boxes in order. A test that looks at a second round of
    // boxes clears it first.
    QStringList boxes;
};

TEST_F(Actions, CallsTheSelectedContactOnThePhone)
{
    startWith({contact(u"Ann"_qs, u"+15550101"_qs)});
    selectRows({0});
    invoke("onStartCall");
    const QJsonArray calls = phone->dump(u"calls"_qs);
    ASSERT_EQ(calls.size(), 1);
    // The number is searched for in the JSON text of the call, so the test does not depend on the
    // name of its key.
    EXPECT_TRUE(QJsonDocument(calls.first().toObject()).toJson().contains("+15550101"));
}

TEST_F(Actions, SendsMessagesAndBusinessCardsThroughTheMessageView)
{
    startWith(
        {contact(u"Ann"_qs, u"+1001"_qs), contact(u"Bob"_qs, {}), contact(u"Cid"_qs, u"+1003"_qs)});
    // The spies take the signals as strings, because the test knows the view by its base class and
    // not by the class that declares them.
    QSignalSpy messages(view(), SIGNAL(RequestService_SendMessageToContact(qint32, QStringList)));
    QSignalSpy cards(view(), SIGNAL(RequestService_SendContactAsMMS(qint32, QStringList)));
    selectAll();
    invoke("onSendMessage");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first().at(0).toInt(), 1101);
    // Three contacts are selected but Bob has no number, so two numbers go out, in row order.
    EXPECT_EQ(messages.first().at(1).toStringList(), (QStringList{u"+1001"_qs, u"+1003"_qs}));

    selectRows({0});
    invoke("onSendAsMMS");
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards.first().at(0).toInt(), 1103);
    const QStringList paths = cards.first().at(1).toStringList();
    ASSERT_EQ(paths.size(), 1);
    // vobject reads the card independently of the program's own vCard code, so an error shared by
    // its writer and reader would still show.
    const auto parsed =
        support::runPython(u"import sys, vobject\n"
                           "card = vobject.readOne(open(sys.argv[1], encoding='utf-8').read())\n"
                           "print(card.tel.value)\n"_qs,
                           {paths.first()});
    EXPECT_EQ(parsed.output.trimmed(), "+1001") << parsed.errors.constData();
}

TEST_F(Actions, EncodesEachAddressOfAMailtoLink)
{
    // Ann's address holds characters with a meaning in a mailto link. Left as they are, the ?
    // would begin the link's header fields and eve would become a recipient. Encoded as %3F and
    // %3D they stay part of the address, while the semicolon between the two addresses stays
    // plain.
    startWith({contact(u"Ann"_qs, {}, u"ann@example.com?bcc=eve@example.com"_qs),
               contact(u"Bob"_qs, {}, u"bob@example.com"_qs)});
    selectAll();
    invoke("onSendEmail");
    const QList<QJsonObject> opened = support::recordedActions(u"open"_qs);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first()[u"target"_qs].toString(),
              u"mailto:ann@example.com%3Fbcc%3Deve@example.com;bob@example.com"_qs);
}

TEST_F(Actions, PrintsOneContactOrATableToPdfFromTheMenuWithTheirTextsAsText)
{
    startWith({contact(u"<b>x"_qs, u"+1"_qs), contact(u"Bob"_qs, u"+2"_qs)});
    // The row is looked up, so the test does not rely on where a name that begins with < is
    // sorted.
    const int marked = int(column(0).indexOf(u"<b>x"_qs));
    // One row prints the single contact, two rows print the table; both forms have to treat names
    // as plain text.
    const QList<QList<int>> selections{{marked}, {0, 1}};
    for (const QList<int>& rows : selections) {
        selectRows(rows);
        QAction* print = workspace.menuAction({u"File"_qs, u"Print..."_qs});
        ASSERT_TRUE(print);
        // Without a printer of the system's, the print dialog writes PDF files.
        ASSERT_TRUE(print->isEnabled());
        const QString pdf = folder.filePath(u"contacts-%1.pdf"_qs.arg(rows.size()));
        // Has to be arranged before trigger(), which does not return until the dialog has been
        // closed.
        support::whenModal<QPrintDialog>([&](QPrintDialog& dialog) {
            EXPECT_EQ(dialog.printer()->outputFormat(), QPrinter::PdfFormat);
            dialog.printer()->setOutputFileName(pdf);
            // The qualified call runs QDialog's own done and passes by an override in the print
            // dialog.
            dialog.QDialog::done(QDialog::Accepted);
        });
        print->trigger();
        ASSERT_TRUE(QFile::exists(pdf)) << rows.size();
        // The - makes pdftotext write to its standard output, where the test can read it.
        const auto text = support::run(u"pdftotext"_qs, {pdf, u"-"_qs});
        // Had the name been taken for rich text, <b> would be gone as a tag and x alone would be
        // printed.
        EXPECT_TRUE(text.output.contains("<b>x")) << text.output.constData();
        // Bob has to be there for the two rows and absent for the single one, so this also checks
        // that the selection decides what is printed.
        EXPECT_EQ(text.output.contains("Bob"), rows.size() == 2) << text.output.constData();
    }
}

TEST_F(Actions, ReportsAJunkCardAmongGoodOnes)
{
    startWith({});
    const QByteArray card =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Ann\r\nTEL;CELL:+1\r\nEND:VCARD\r\n";
    const QStringList paths{write(u"a.vcf"_qs, card), write(u"junk.vcf"_qs, "not a card"),
                            write(u"b.vcf"_qs, QByteArray(card).replace("Ann", "Bea"))};
    // Each call answers one box. Two are due: one for the file without a card, then the summary of
    // the whole import.
    answerBox(&boxes);
    answerBox(&boxes);
    importFiles(paths);
    ASSERT_TRUE(support::waitUntil([&] { return boxes.size() == 2; }));
    EXPECT_THAT(boxes,
                ElementsAre(u"The contacts cannot be imported. Check the file format."_qs,
                            u"2 contacts imported successfully.\nFailed to import 1 contact."_qs));
    // Ann and Bea are in the list, so the junk file in the middle did not stop the file after it.
    EXPECT_TRUE(support::waitUntil([&] { return rowCount() == 2; }));
}

TEST_F(Actions, ImportsEveryCardOfAFileAndCountsTheOneThatDoesNotRead)
{
    startWith({});
    const QByteArray card =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Ann\r\nTEL;CELL:+1\r\nEND:VCARD\r\n";
    // It has its BEGIN and END and so counts as a card, but the line between them has no colon and
    // cannot be read as a property.
    const QByteArray broken = "BEGIN:VCARD\r\nVERSION:2.1\r\nno property here\r\nEND:VCARD\r\n";
    // One box is enough here: two of the three cards read, so the file as a whole is not refused
    // and the broken one appears in the summary alone.
    answerBox(&boxes);
    importFiles({write(u"three.vcf"_qs, card + broken + QByteArray(card).replace("Ann", "Bea"))});
    ASSERT_TRUE(support::waitUntil([&] { return !boxes.isEmpty(); }));
    EXPECT_THAT(boxes,
                ElementsAre(u"2 contacts imported successfully.\nFailed to import 1 contact."_qs));
    EXPECT_TRUE(support::waitUntil([&] { return rowCount() == 2; }));

    // A file without a card that reads says so once.
    boxes.clear();
    answerBox(&boxes);
    answerBox(&boxes);
    // Neither card reads, so the format box comes once for the file and the summary counts both
    // cards.
    importFiles({write(u"broken.vcf"_qs, broken + broken)});
    ASSERT_TRUE(support::waitUntil([&] { return boxes.size() == 2; }));
    EXPECT_THAT(boxes, ElementsAre(u"The contacts cannot be imported. Check the file format."_qs,
                                   u"Failed to import 2 contacts."_qs));
}

TEST_F(Actions, ImportsEveryCardOfAFileThatBeginsWithAByteOrderMark)
{
    startWith({});
    const QString cards =
        u"BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann\r\nTEL;TYPE=CELL:+1\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:\u00D8deg\u00E5rd;Bea\r\nTEL;TYPE=CELL:+2\r\nEND:VCARD\r\n"_qs;
    QStringList paths;
    // Each file holds the same two cards, which makes four contacts. If the mark were taken for
    // text, the first BEGIN:VCARD would not stand at the start of its line.
    for (const auto encoding : {QStringEncoder::Utf8, QStringEncoder::Utf16LE}) {
        const QByteArray file = QStringEncoder(encoding, QStringEncoder::Flag::WriteBom)(cards);
        paths.append(write(u"marked%1.vcf"_qs.arg(int(encoding)), file));
    }
    answerBox(&boxes);
    importFiles(paths);
    ASSERT_TRUE(support::waitUntil([&] { return !boxes.isEmpty(); }));
    EXPECT_THAT(boxes, ElementsAre(u"4 contacts imported successfully."_qs));
    EXPECT_TRUE(support::waitUntil([&] { return rowCount() == 4; }));
}

TEST_F(Actions, AHeaderOnlyCsvFileImportsNothing)
{
    startWith({contact(u"Ann"_qs, u"+1"_qs)});
    answerBox(&boxes);
    importFiles({write(u"empty.csv"_qs, "\"First name\",\"Last name\"\r\n")});
    ASSERT_TRUE(support::waitUntil([&] { return !boxes.isEmpty(); }));
    EXPECT_THAT(boxes, ElementsAre(u"The contacts cannot be imported. Check the file format."_qs));
    // The file has column titles but no rows. That Refresh can be used again shows that the view
    // has left its import state.
    EXPECT_TRUE(
        support::waitUntil([&] { return child<QPushButton>(u"buttonRefresh"_qs)->isEnabled(); }));
}

TEST_F(Actions, AnImportCancelledWhileReadingLeavesRefreshWorking)
{
    startWith({contact(u"Ann"_qs, u"+1"_qs)});
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Cy\r\nEND:VCARD\r\n";
    // Started before the import, the timer is due at the first turn of the event loop, which comes
    // in the wait below. Cancel therefore arrives after the import has begun and returned.
    QTimer::singleShot(0, view(), [&] {
        QMetaObject::invokeMethod(view(), "onProgressCancel", Q_ARG(QUuid, kViewId));
    });
    // The cancelled import is awaited by its end signal, as it brings no summary box to wait for.
    const QSignalSpy ended(view(), SIGNAL(progressEnd(QUuid, qint32, QString)));
    importFiles({write(u"a.vcf"_qs, card), write(u"b.vcf"_qs, card)});
    ASSERT_TRUE(support::waitUntil([&] { return ended.size() == 1; }));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(child<QPushButton>(u"buttonRefresh"_qs)->isEnabled());

    // The model hears the phone again: a refresh reads a contact added behind its back.
    CContactItem added = contact(u"Dee"_qs, u"+4"_qs);
    ASSERT_EQ(added.Save(phone->serial()), 0u);
    invoke("onRefresh");
    // The two rows are Ann and Dee; a card stored in spite of the cancel would make a third.
    EXPECT_TRUE(support::waitUntil([&] { return rowCount() == 2; }));
}

TEST_F(Actions, AFullPhoneRefusesTheImportWithItsReason)
{
    startWith({contact(u"Ann"_qs, u"+1"_qs)});
    // Set after startWith, whose own Save would otherwise meet the full phone.
    phone->fault({u"full"_qs});
    answerBox(&boxes);
    importFiles({write(u"a.vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Cy\r\nEND:VCARD\r\n")});
    ASSERT_TRUE(support::waitUntil([&] { return !boxes.isEmpty(); }));
    EXPECT_THAT(boxes, ElementsAre(u"Failed to import 1 contact."_qs));
    EXPECT_TRUE(
        support::waitUntil([&] { return child<QPushButton>(u"buttonRefresh"_qs)->isEnabled(); }));
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(Actions, UnpluggingDuringAnImportReportsItAndLeavesTheViewUsable)
{
    startWith({contact(u"Ann"_qs, u"+1"_qs)});
    // The phone hangs in its commit, so the cable can be pulled while the card is queued but not
    // yet stored.
    phone->fault({u"hang"_qs, u"--function"_qs, u"CACommitOperations"_qs});
    answerBox(&boxes);
    // Listens from before the import, so that the first step cannot be missed; unplugging earlier
    // would test a phone lost while the file is read.
    const QSignalSpy steps(view(), SIGNAL(progressStep(QUuid, qint32, qint32, QString)));
    importFiles({write(u"a.vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Cy\r\nEND:VCARD\r\n")});
    // The file is read, its card queued in the phone's operation; the commit follows.
    ASSERT_TRUE(support::waitUntil([&] { return !steps.isEmpty(); }));
    phone->unplug();
    ASSERT_TRUE(support::waitUntil([&] { return !boxes.isEmpty(); }));
    EXPECT_THAT(boxes, ElementsAre(u"Failed to import 1 contact."_qs));

    // The fault goes before the phone comes back, or a later commit would hang as well.
    phone->clearFaults();
    phone->plug();
    EXPECT_TRUE(waitForIdle());
    invoke("onRefresh");
    // Ann alone: the card whose commit was cut off did not reach the phone.
    EXPECT_TRUE(support::waitUntil([&] { return rowCount() == 1; }));
}

// Deleting, importing and exporting serve no events inside the command that starts them: the
// work goes on from the event loop, a contact or a record at a time, which keeps the window
// painted and hears Cancel between them.
TEST_F(Actions, DeletesImportsAndExportsFromTheEventLoop)
{
    startWith({contact(u"Ann"_qs, u"+1"_qs), contact(u"Bob"_qs, u"+2"_qs)});
    const QString card =
        write(u"cy.vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Cy\r\nEND:VCARD\r\n");
    const QString exported = folder.filePath(u"all.csv"_qs);
    bool insideTheCommand = false;
    // Empty while the probe has not run, false once it has run after the command returned, true if
    // it ran within it.
    std::optional<bool> servedInside;
    // A timer started as the work begins runs once the command has returned.
    QTimer probe;
    probe.setSingleShot(true);
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] { servedInside = insideTheCommand; });
    // The probe starts at progressBegin and not with the command, because the questions that a
    // command asks first run event loops of their own and would set it off too early.
    ASSERT_TRUE(QObject::connect(view(), SIGNAL(progressBegin(QUuid, qint32, QString, QAction*)),
                                 &probe, SLOT(start())));

    // A command to run, the summary box to wait for and the rows that are left. An empty report
    // means that no summary is awaited.
    struct Command
    {
        const char* name;
        std::function<void()> start;
        QString report;
        int rows;
    };
    // The order matters, as each command works on what the one before left: two contacts and the
    // import make 3, the export leaves 3, deleting the whole selection leaves 0.
    const QList<Command> commands{
        {"import",
         [&] {
             answerBox(&boxes);
             importFiles({card});
         },
         u"1 contact imported successfully."_qs, 3},
        {"export",
         [&] {
             // The export asks for a file and then reports, so both answers are arranged before it
             // starts.
             selectAll();
             answerFileDialog(exported);
             answerBox(&boxes);
             invoke("onExportContact");
         },
         u"3 contacts exported."_qs, 3},
        {"delete",
         [&] {
             selectAll();
             answerBox(&boxes, kYes);
             invoke("onButtonDelete");
         },
         QString(), 0},
    };
    std::optional<int> busyBoxLevel;
    QTimer watch;
    watch.setInterval(0);
    // With an interval of 0 this looks at the active modal widget at each turn of the event loop,
    // and keeps the loop level of the first turn that finds the busy box.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!busyBoxLevel && QApplication::activeModalWidget()
            && QApplication::activeModalWidget()->inherits("CCommonBusyProgressDialog"))
            busyBoxLevel = QThread::currentThread()->loopLevel();
    });
    watch.start();
    // A slower phone gives the timers turns while the work is still under way.
    phone->fault({u"slow"_qs, u"30"_qs});
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        boxes.clear();
        servedInside.reset();
        const QSignalSpy begins(view(), SIGNAL(progressBegin(QUuid, qint32, QString, QAction*)));
        insideTheCommand = true;
        command.start();
        insideTheCommand = false;
        // The work has to begin inside the command. Without this signal the probe would never have
        // started, and the next check would pass without proving a thing.
        ASSERT_EQ(begins.size(), 1);
        EXPECT_FALSE(servedInside.has_value());
        ASSERT_TRUE(support::waitUntil([&] { return servedInside.has_value(); }));
        if (!command.report.isEmpty()) {
            ASSERT_TRUE(support::waitUntil([&] { return boxes.contains(command.report); }));
        }
        EXPECT_TRUE(support::waitUntil([&] { return rowCount() == command.rows; }));
    }
    // The delete's busy box, shown while the phone commits, runs no event loop of its own.
    ASSERT_TRUE(busyBoxLevel.has_value());
    // A box with a loop of its own would have raised the level by one while it was showing.
    EXPECT_EQ(busyBoxLevel, QThread::currentThread()->loopLevel());
}

TEST_F(Actions, TheContextMenuSelectsTheRowAndOffersItsNumbers)
{
    CContactItem two = contact(u"Bob"_qs, u"+2001"_qs);
    // A second number shows that the Call menu lists each of them, the home number before the
    // mobile one.
    two.SetHomePhone(u"+2002"_qs);
    startWith({contact(u"Ann"_qs, u"+1001"_qs), two});
    selectRows({0});

    QStringList entries;
    QStringList numbers;
    // Queued beforehand, because the menu holds the call to onContextMenu until it is closed; the
    // lambda reads the entries and then closes it.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            entries << action->text();
            // The & marks the shortcut letter and is part of the action's text, so it belongs in
            // the comparison.
            if (action->menu() && action->text() == u"&Call"_qs)
                for (QAction* number : action->menu()->actions())
                    numbers << number->text();
        }
        menu->close();
    });
    const QModelIndex second = list()->model()->index(1, 0);
    ASSERT_TRUE(QMetaObject::invokeMethod(view(), "onContextMenu", Q_ARG(QPoint, QPoint(5, 5)),
                                          Q_ARG(QModelIndex, second)));
    // Row 0 was selected before, so the menu has moved the selection to the row it was opened on.
    EXPECT_EQ(list()->selectionModel()->selectedRows(), QModelIndexList{second});
    EXPECT_TRUE(entries.contains(u"&Call"_qs)) << entries.join(u", "_qs).toStdString();
    EXPECT_EQ(numbers, (QStringList{u"+2002"_qs, u"+2001"_qs}));
    // The entry is listed although Bob has no email address.
    EXPECT_TRUE(entries.contains(u"Send &Email"_qs));
}

TEST_F(Actions, CopiedContactsPasteAsANewCopyAndGoByMailAsCards)
{
    startWith({contact(u"Ann"_qs, u"+1001"_qs)});
    selectRows({0});
    invoke("onCopy");
    // Pasting goes through the import, so it ends in the same summary box, which needs an answer.
    answerBox(&boxes);
    invoke("onPaste");
    EXPECT_TRUE(support::waitUntil([&] { return rowCount() == 2; }));
    EXPECT_THAT(boxes, ElementsAre(u"1 contact imported successfully."_qs));

    selectRows({0});
    invoke("onSendInEmail");
    const QList<QJsonObject> mails = support::recordedActions(u"mail"_qs);
    ASSERT_EQ(mails.size(), 1);
    const QJsonArray attachments = mails.first()[u"attachments"_qs].toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_TRUE(attachments.first().toString().endsWith(u".vcf"_qs));
    EXPECT_FALSE(QFile::exists(attachments.first().toString())) << "the cards are removed after";
}

TEST_F(Actions, APictureDroppedOnARowBecomesTheContactsPicture)
{
    startWith({contact(u"Ann"_qs, u"+1001"_qs)});
    QPixmap picture(160, 192);
    picture.fill(Qt::darkBlue);
    const QString file = folder.filePath(u"face.png"_qs);
    ASSERT_TRUE(picture.save(file));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    // The drop is aimed at the middle of the first row's cell, since its position decides which
    // contact gets the picture.
    const QPoint at = list()->visualRect(list()->model()->index(0, 0)).center();
    QWidget* viewport = list()->viewport();
    // Enter, move and drop are sent to the viewport in the order of a real drag, so the view can
    // accept the drag before the drop arrives.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    // The drop stores the picture without serving what waits meanwhile.
    bool served = false;
    // A queued call waits for the event loop. Had the drop handler run one, `served` would be true
    // when sendEvent returns.
    QMetaObject::invokeMethod(
        view(), [&] { served = true; }, Qt::QueuedConnection);
    QCoreApplication::sendEvent(viewport, &drop);
    EXPECT_FALSE(served);
    EXPECT_TRUE(support::waitUntil([&] {
        const QList<CContactItem*> contacts = listedContacts();
        const bool pictured = contacts.size() == 1 && !contacts.first()->GetThumbnail().isNull();
        if (pictured) {
            // Halved from 160 x 192, with the proportions kept. It is checked once a picture is
            // there, since earlier polls would fail on an empty one.
            EXPECT_EQ(contacts.first()->GetThumbnail().size(), QSize(80, 96));
        }
        // listedContacts hands the items over to the caller, so each poll deletes its own.
        qDeleteAll(contacts);
        return pictured;
    }));
}

TEST_F(Actions, ARefreshDuringAReadStartsNoSecondRead)
{
    startWith({contact(u"Ann"_qs, u"+1"_qs), contact(u"Bob"_qs, u"+2"_qs)});
    // The plug-in brings its own copy of the model's class: its signals are found by name.
    auto* model = const_cast<CContactsModel*>(contactsModelOf(*view()));
    // The spies are built from methods found on the object itself; a name that is not found gives
    // an invalid spy, which is why both are checked below.
    QSignalSpy begun(model, signalNamed(*model, "progressBegin"));
    QSignalSpy ended(model, signalNamed(*model, "progressEnd"));
    ASSERT_TRUE(begun.isValid() && ended.isValid());
    // Slows the first read down so that it is still running when Refresh is clicked again.
    phone->fault({u"slow"_qs, u"20"_qs});

    invoke("onRefresh");
    ASSERT_EQ(begun.size(), 1);
    auto* refresh = child<QPushButton>(u"buttonRefresh"_qs);
    EXPECT_FALSE(refresh->isEnabled());
    // Every state follows the phone and the selection, so a selection enables Refresh again.
    selectRows({1});
    // click() does nothing on a disabled button, so without this check the test could pass with no
    // second request made.
    EXPECT_TRUE(refresh->isEnabled());
    refresh->click();
    phone->clearFaults();

    EXPECT_TRUE(waitForIdle());
    // Still the one read from before the click. The statuses are counted by text, because the
    // model may end other work with the same signal.
    EXPECT_EQ(begun.size(), 1);
    QStringList statuses;
    for (const QList<QVariant>& end : ended)
        statuses << end.first().toString();
    EXPECT_EQ(statuses.count(u"All contacts read"_qs), 1);
    EXPECT_THAT(column(0), ElementsAre(u"Ann"_qs, u"Bob"_qs));
}

TEST_F(Actions, ABusyPhoneIsReportedAndRefreshCanBeTriedAgain)
{
    startWith({contact(u"Ann"_qs, u"+1"_qs)});
    phone->fault({u"busy"_qs});
    answerBox(&boxes);
    invoke("onRefresh");
    ASSERT_TRUE(support::waitUntil([&] { return !boxes.isEmpty(); }));
    // Either text may come first, and a box after it is not looked at.
    EXPECT_THAT(boxes.first(), testing::AnyOf(u"Updating contacts failed. Ensure your phone is in "
                                              u"the idle state, then try again."_qs,
                                              u"Refreshing of contacts failed."_qs));
    // The failed read has to be over before the next refresh, which would otherwise start no read
    // of its own.
    EXPECT_TRUE(waitForIdle());

    phone->clearFaults();
    invoke("onRefresh");
    EXPECT_TRUE(support::waitUntil([&] { return rowCount() == 1; }));
}

} // namespace
