/*
 * Checks the path from a program file to an entry of the launcher's grid and on to what the user
 * can do with it. Sample programs get their strings through objcopy, and
 * QellApplicationListModelThread::itemForFile turns them into items or refuses them. Other tests
 * cover the model that groups and sorts items, the reading of ELF sections, the desktop files made
 * for dragging and the clearing of menu entries. The model searches by itself as soon as it is
 * made, so tests that look at its content first wait for that search to end.
 */
#include "harvane/base/util.h"
#include "harvane/grid/applicationlistmodel.h"
#include "harvane/grid/applicationlistmodelthread.h"
#include "harvane/grid/applicationlistview.h"
#include "harvane/mainwindow/menuaction.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/resolver.h"
#include "platform/resources/elfsection.h"
#include "support/files.h"
#include "support/process.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

using namespace harvane;

namespace {

QString testFolder()
{
    return platform::knownFolder(platform::Folder::Temporary) + u"/programs"_qs;
}

QString fixture(const QString& name)
{
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

/// A program of the suite, copied into the test's folder under `name`, carrying the strings of
/// the fixture `strings` in its resource section, with the sample's language module beside it.
QString sampleProgram(const QString& name, const QString& strings)
{
    QDir().mkpath(testFolder() + u"/Lang"_qs);
    const QString path = testFolder() + u'/' + name;
    // QFile::copy never overwrites, so a file left by an earlier call has to go first or the copy
    // fails.
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(platform::findProgram(u"kavrel-reg"_qs), path));
    // Given a single file, objcopy changes it in place, so the copy itself gains the section.
    // OBJCOPY is a macro that holds the tool's path as a string literal.
    const support::Finished embedded = support::run(
        QStringLiteral(OBJCOPY), {u"--add-section=.kavrel.resources="_qs
                                      + fixture(u"harvane_sample_"_qs + strings + u".rcc"_qs),
                                  path});
    EXPECT_EQ(embedded.exitCode, 0) << embedded.errors.constData();
    // Several calls may share the folder, as in the test of the bad markers, so the module is
    // replaced like the program above.
    QFile::remove(testFolder() + u"/Lang/Sample_eng.zrl"_qs);
    QFile::copy(fixture(u"Sample_eng.zrl"_qs), testFolder() + u"/Lang/Sample_eng.zrl"_qs);
    return path;
}

// Makes an item without an owner: the model takes those it accepts, and the caller keeps one it
// refuses. The default of -1 stands for no place in the grid.
QellApplicationListItem* item(const QString& title, int row = -1, int column = -1)
{
    auto* made = new QellApplicationListItem;
    made->title = title;
    made->row = row;
    made->column = column;
    return made;
}

/// Points the launcher's program folders at an empty one, so that a model finds nothing.
void withoutProgramFolders()
{
    const QString empty = platform::knownFolder(platform::Folder::Temporary) + u"/empty"_qs;
    QDir().mkpath(empty);
    platform::Registry::user().setString(u"Software\\Kavrel\\Harvane"_qs, u"ApplicationPath1"_qs,
                                         empty);
}

class Grid : public testing::Test
{
protected:
    Grid()
    {
        withoutProgramFolders();
        QObject::connect(&model, &QellApplicationListModel::contentUpdateFinished,
                         [this] { m_modelSearched = true; });
    }

    /// Whether the model's own search, which it starts as it is made, has ended: until then its
    /// threads still change the content.
    bool modelSearched()
    {
        return support::waitUntil([this] { return m_modelSearched; });
    }

    QellApplicationListModel model;
    // Declared after the model, whose address it takes, so that it is destroyed before the model.
    QellApplicationListModelThread thread{testFolder(), &model, true};

private:
    bool m_modelSearched = false;
};

} // namespace

TEST_F(Grid, AProgramWithAPositiveMarkerAndItsLanguageModuleIsAnItem)
{
    const QString path = sampleProgram(u"Sample"_qs, u"listed"_qs);
    // The caller owns what itemForFile returns, hence the unique_ptr; a file that is no item gives
    // null.
    std::unique_ptr<QellApplicationListItem> found(thread.itemForFile(path));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->title, u"Sample"_qs);
    EXPECT_EQ(found->description, u"A sample program of the launcher's tests."_qs);
    EXPECT_EQ(found->program, path);
    // Without a position in the settings it is an add-on.
    EXPECT_TRUE(found->isAddon);
    EXPECT_EQ(found->column, -1);
}

TEST_F(Grid, APictureIsFoundAmongTheDialogPicturesAndBinaryEntriesToo)
{
    const QString path = sampleProgram(u"Sample"_qs, u"listed"_qs);
    QDir().mkpath(testFolder() + u"/Resource"_qs);
    const QString theme = testFolder() + u"/Resource/Sample_Kavrel.zrg"_qs;
    // Removed first because QFile::copy does not replace a file.
    QFile::remove(theme);
    ASSERT_TRUE(QFile::copy(fixture(u"Fallback_Kavrel.zrg"_qs), theme));

    std::unique_ptr<QellApplicationListItem> found(thread.itemForFile(path));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->icon.size(), QSize(48, 48));
    EXPECT_EQ(found->centeredIcon.size(), QSize(32, 32));
    // The middle pixel proves that the fixture's picture was really decoded; the sizes alone would
    // also fit a blank image.
    EXPECT_EQ(found->icon.pixelColor(24, 24), QColor(0, 255, 0));
}

TEST_F(Grid, AMarkerThatIsNoPositiveNumberKeepsAProgramOut)
{
    // Each marker gets a program of its own name, so no round can meet the file of the one before.
    // The expected result is null, which leaves nothing to free.
    for (const QString& strings : {u"zero"_qs, u"negative"_qs, u"notanumber"_qs}) {
        const QString path = sampleProgram(u"Sample_"_qs + strings, strings);
        EXPECT_EQ(thread.itemForFile(path), nullptr) << qPrintable(strings);
    }
}

TEST_F(Grid, AProgramWithoutItsLanguageModuleOrStringsIsNoItem)
{
    const QString path = sampleProgram(u"Sample"_qs, u"listed"_qs);
    // The strings are those that make an item in the tests above; only the module is taken away,
    // so the null is due to that.
    QFile::remove(testFolder() + u"/Lang/Sample_eng.zrl"_qs);
    EXPECT_EQ(thread.itemForFile(path), nullptr);
    // This is the program that sampleProgram copies, here without the added strings: being a
    // program is not enough.
    EXPECT_EQ(thread.itemForFile(platform::findProgram(u"kavrel-reg"_qs)), nullptr);
}

TEST_F(Grid, AnExplorerArgumentOpensThatInsteadOfTheProgram)
{
    const QString path = sampleProgram(u"Sample"_qs, u"explorer"_qs);
    std::unique_ptr<QellApplicationListItem> found(thread.itemForFile(path));
    ASSERT_TRUE(found);
    // The program comes from the embedded strings and not from the path of the file, and the %1 in
    // the arguments is still unfilled at this stage.
    EXPECT_EQ(found->program, u"Explorer.exe"_qs);
    EXPECT_EQ(found->arguments, u"/e,::{20D04FE0}\\%1"_qs);
}

TEST_F(Grid, TheSuitesGlimmetIsFoundWithItsPicturesAndTexts)
{
    std::unique_ptr<QellApplicationListItem> found(
        thread.itemForFile(platform::findProgram(u"Glimmet"_qs)));
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->title.isEmpty());
    EXPECT_FALSE(found->icon.isNull());
    EXPECT_EQ(found->appIndex, 7);
}

// The grid scales a smaller picture up to its size, which blurs it: the suite's programs bring
// theirs at that size.
TEST_F(Grid, TheSuitesProgramsBringPicturesAsLargeAsTheGridDrawsThem)
{
    constexpr int kGridPicture = 48;
    for (const QString& program : {u"Glimmet"_qs, u"Quenlo2"_qs}) {
        std::unique_ptr<QellApplicationListItem> found(
            thread.itemForFile(platform::findProgram(program)));
        // A fatal check, because the lines below would read through a null pointer.
        ASSERT_TRUE(found) << program.toStdString();
        EXPECT_GE(found->icon.width(), kGridPicture) << program.toStdString();
        EXPECT_GE(found->icon.height(), kGridPicture) << program.toStdString();
        EXPECT_FALSE(found->centeredIcon.isNull()) << program.toStdString();
    }
}

// Beside the programs' square pictures, a built-in item's must not look squashed.
TEST_F(Grid, TheBuiltInItemsBringSquarePicturesAsLargeAsTheGridDrawsThem)
{
    constexpr int kGridPicture = 48;
    thread.start();
    // Two searches feed the model, this thread's and the model's own. Both must have ended before
    // the lists are read, since either could still change them. The deadline turns a search that
    // hangs into a failure after thirty seconds.
    ASSERT_TRUE(thread.wait(QDeadlineTimer(std::chrono::seconds(30))));
    ASSERT_TRUE(modelSearched());
    const QList<QellApplicationListItem*> items = model.applications() + model.addons();
    // Without items the loop would check nothing and the test would pass for no reason.
    ASSERT_FALSE(items.isEmpty());
    for (const QellApplicationListItem* item : items) {
        const std::string name = item->title.toStdString();
        EXPECT_EQ(item->icon.size(), QSize(kGridPicture, kGridPicture)) << name;
        EXPECT_EQ(item->centeredIcon.width(), item->centeredIcon.height()) << name;
    }
}

// A built-in item whose language library is missing shows its program word ("WXH") as its name.
TEST_F(Grid, TheBuiltInItemsAreNamedByTheSuitesLibrariesNotByTheirProgramWords)
{
    thread.start();
    ASSERT_TRUE(thread.wait(QDeadlineTimer(std::chrono::seconds(30))));
    ASSERT_TRUE(modelSearched());
    const QStringList programWords = {u"WXH"_qs, u"WPD"_qs, u"MESSAGES"_qs, u"CONTACTS"_qs,
                                      u"CALENDAR"_qs};
    const QList<QellApplicationListItem*> items = model.applications();
    ASSERT_FALSE(items.isEmpty());
    for (const QellApplicationListItem* item : items) {
        // Both texts are compared, as a missing library could leave the word in either of them.
        EXPECT_FALSE(programWords.contains(item->title)) << item->title.toStdString();
        EXPECT_FALSE(programWords.contains(item->description)) << item->title.toStdString();
    }
}

TEST(GridNames, FilesAreComparedUnderTheLaunchersNamesAndSomeAreSkipped)
{
    const QString folder = testFolder();
    // The content is no ELF file on purpose: windowsName still names it, while itemForFile below
    // gives null for it.
    support::writeFile(folder + u"/libTorvane.so"_qs, "not an ELF file");
    support::writeFile(folder + u"/readme.txt"_qs, "text");
    // The lib prefix goes and .so becomes .dll, so libTorvane.so turns into Torvane.dll. A program
    // without a suffix gains .exe, as Glimmet does below, and a text file gets an empty name,
    // which marks it as skipped.
    EXPECT_EQ(QellApplicationListModelThread::windowsName(folder + u"/libTorvane.so"_qs),
              u"Torvane.dll"_qs);
    EXPECT_EQ(QellApplicationListModelThread::windowsName(platform::findProgram(u"Glimmet"_qs)),
              u"Glimmet.exe"_qs);
    EXPECT_TRUE(QellApplicationListModelThread::windowsName(folder + u"/readme.txt"_qs).isEmpty());

    QellApplicationListModel model;
    QellApplicationListModelThread thread(folder, &model, true);
    EXPECT_EQ(thread.itemForFile(folder + u"/libTorvane.so"_qs), nullptr);
}

TEST(GridModel, EachGroupHoldsOneItemOfATitleAndSortsByPlace)
{
    withoutProgramFolders();
    QellApplicationListModel model;
    // The model's own search adds the built-in items also without programs: the test's items
    // join a complete content.
    bool complete = false;
    QObject::connect(&model, &QellApplicationListModel::contentUpdateFinished,
                     [&complete] { complete = true; });
    ASSERT_TRUE(support::waitUntil([&complete] { return complete; }));
    // The built-in items are the baseline: the checks below count and order only what the test
    // adds to them.
    const QList<QellApplicationListItem*> builtIn = model.applications();
    const int addonsBefore = model.addonCount();

    EXPECT_TRUE(model.addApplication(item(u"Glimmet"_qs, 3, 3)));
    EXPECT_TRUE(model.addApplication(item(u"Quenlo2"_qs, 1, 2)));
    // The title differs from the first item's only in spaces and letter case, and its place is a
    // free one, so it is the title that gets it refused. The model does not take a refused item,
    // which is why the test holds this one itself.
    std::unique_ptr<QellApplicationListItem> twin(item(u" glimmet "_qs, 1, 1));
    EXPECT_FALSE(model.addApplication(twin.get()));
    EXPECT_TRUE(model.addApplication(item(u"Flickwell"_qs, 3, 1)));
    // The same title is accepted here because each group looks for twins only among its own items.
    EXPECT_TRUE(model.addAddon(item(u"Glimmet"_qs)));
    model.sortApplications();

    QStringList order;
    int firstAdded = -1;
    const QList<QellApplicationListItem*> listed = model.applications();
    // Built-in items may stand between the added ones, so they are passed over and only the
    // relative order counts. The row of the first added item is kept for the index made from it
    // below.
    for (int row = 0; row < listed.size(); ++row) {
        if (builtIn.contains(listed.at(row)))
            continue;
        order.append(listed.at(row)->title);
        if (firstAdded < 0)
            firstAdded = row;
    }
    // Places sort by row and then by column: Quenlo2 at 1,2 comes before Flickwell at 3,1, which
    // comes before Glimmet at 3,3, although Glimmet was added first.
    EXPECT_EQ(order, QStringList({u"Quenlo2"_qs, u"Flickwell"_qs, u"Glimmet"_qs}));

    const QModelIndex programs = model.index(0, 0);
    // Three of the four programs were accepted; the refused twin must not show up in the count.
    EXPECT_EQ(model.rowCount(programs), builtIn.size() + 3);
    EXPECT_EQ(model.rowCount(model.index(1, 0)), addonsBefore + 1);
    EXPECT_FALSE(model.index(5, 0).isValid());
    const QModelIndex first = model.index(firstAdded, 0, programs);
    EXPECT_EQ(model.data(first, Qt::ToolTipRole).toString(), u"Quenlo2"_qs);
    EXPECT_EQ(model.parent(first), programs);
    // The groups are rows of the tree too, but no item stands behind them, so callers have to
    // expect null for such an index.
    EXPECT_EQ(model.itemFromIndex(programs), nullptr);
    EXPECT_TRUE(model.flags(first) & Qt::ItemIsDragEnabled);
}

TEST(GridModel, ApplicationIndexesIgnoreLetterCase)
{
    // The suffix may be missing as well: FLICKWELL.EXE gives 8 and Messages gives 4, while
    // Other.exe gives 13.
    EXPECT_EQ(QellApplicationListModel::applicationIndex(u"FLICKWELL.EXE"_qs), 8);
    EXPECT_EQ(QellApplicationListModel::applicationIndex(u"Messages"_qs), 4);
    EXPECT_EQ(QellApplicationListModel::applicationIndex(u"Other.exe"_qs), 13);
}

TEST(ElfSection, DamagedFilesGiveNoSection)
{
    const QByteArray program = support::readFile(platform::findProgram(u"Glimmet"_qs));
    // The undamaged bytes must have the section, or the failures below would say nothing about the
    // damage.
    ASSERT_TRUE(platform::elfSection(program, platform::kResourceSection).has_value());
    EXPECT_FALSE(platform::elfSection(program, ".no.such.section").has_value());

    QByteArray wrongOffsets = program;
    // The section table's offset, in the ELF header, far past the end.
    const quint64 far = 0x7FFFFFFFFFFFFFF0ull;
    // In a 64-bit ELF header the eight bytes at 0x28 hold this offset. The value is 16 below 2 to
    // the power of 63, so a check that adds a size of 16 or more to it as a signed number would
    // overflow instead of finding it too large. Calling data() detaches the array, which leaves
    // program as it was.
    std::memcpy(wrongOffsets.data() + 0x28, &far, sizeof far);
    // The damage varies: half a file, whose header may point past its end; 40 bytes, which stop
    // exactly where the offset at 0x28 would begin; the four magic bytes alone; the wrong offset;
    // and nothing at all. The magic is written as two literals because the E of ELF is a hex digit
    // and would otherwise be read as part of the \x7f escape.
    const QByteArray cases[] = {program.left(program.size() / 2), program.left(40),
                                QByteArray("\x7f"
                                           "ELF"),
                                wrongOffsets, QByteArray()};
    for (const QByteArray& damaged : cases)
        EXPECT_FALSE(platform::elfSection(damaged, platform::kResourceSection).has_value());
}

namespace {

/// desktop-file-validate, the desktop's own checker, accepts the file.
void expectValidEntry(const QString& path)
{
    // A fatal check in a helper leaves only the helper, so the test that called it goes on with
    // its own checks.
    ASSERT_FALSE(path.isEmpty());
    const support::Finished validated = support::run(u"desktop-file-validate"_qs, {path});
    EXPECT_EQ(validated.exitCode, 0) << validated.output.constData();
}

} // namespace

TEST(GridShortcuts, EachKindOfItemDragsADesktopFileThatStartsIt)
{
    QellApplicationListItem program;
    program.title = u"Glimmet"_qs;
    // The path has to be that of a real program: an item whose file does not exist gives no
    // shortcut, as the next test shows.
    program.program = platform::findProgram(u"Glimmet"_qs);
    program.icon = QImage(16, 16, QImage::Format_ARGB32);
    const QString programShortcut = QellApplicationListView::createShortcut(program);
    expectValidEntry(programShortcut);
    EXPECT_TRUE(programShortcut.endsWith(u"/[Shortcut to Glimmet].desktop"_qs));
    EXPECT_TRUE(support::readFile(programShortcut).contains(program.program.toUtf8()));

    QellApplicationListItem view;
    // A line break cannot stay in the name of the desktop file; it becomes a space there, as the
    // check of the name shows.
    view.title = u"Contacts\nof the phone"_qs;
    view.program = u"CONTACTS"_qs;
    view.isPalisadeView = true;
    view.palisadeArgument = u"{DA479C8F-72DA-407a-BF46-1FD318D8D29F} 256"_qs;
    const QString viewShortcut = QellApplicationListView::createShortcut(view);
    expectValidEntry(viewShortcut);
    EXPECT_TRUE(viewShortcut.endsWith(u"[Shortcut to Contacts of the phone].desktop"_qs));
    // The argument is split at its space and each part is quoted by itself, so the program
    // receives two arguments.
    EXPECT_TRUE(support::readFile(viewShortcut)
                    .contains("\"{DA479C8F-72DA-407a-BF46-1FD318D8D29F}\" \"256\""));

    QellApplicationListItem web;
    web.title = u"Explore Music"_qs;
    web.program =
        u"https://www.kavrel.example/files/SetupLyrrin.exe?downloadorigin=Harvane71.exe"_qs;
    web.isWebLink = true;
    const QString webShortcut = QellApplicationListView::createShortcut(web);
    expectValidEntry(webShortcut);
    // A web item becomes a link entry with a URL key; no program of the suite is named in it.
    EXPECT_TRUE(support::readFile(webShortcut).contains("URL=https://www.kavrel.example/"));
}

TEST(GridShortcuts, WhatCannotStartOrOpenOnlyAsAPageDragsNothing)
{
    QellApplicationListItem gone;
    gone.title = u"Gone"_qs;
    // Nothing is ever written under this name, so there is no program to start.
    gone.program = platform::knownFolder(platform::Folder::Temporary) + u"/Gone"_qs;
    EXPECT_TRUE(QellApplicationListView::createShortcut(gone).isEmpty());

    QellApplicationListItem updater;
    updater.title = u"WXH"_qs;
    // Marked as a web link, yet the program is a bare word and no address, so there is no page to
    // open.
    updater.program = u"WXH"_qs;
    updater.isWebLink = true;
    EXPECT_TRUE(QellApplicationListView::createShortcut(updater).isEmpty());

    QellApplicationListItem local;
    local.title = u"../../Local"_qs;
    // A file address would start something local under the guise of a page, so it is refused
    // whatever the item's flag says.
    local.program = u"file:///bin/sh"_qs;
    local.isWebLink = true;
    EXPECT_TRUE(QellApplicationListView::createShortcut(local).isEmpty());
    // The address is an https one like that of the accepted item; what differs is the target's
    // .lnk name.
    EXPECT_FALSE(QellUtil::createInternetShortcut(platform::knownFolder(platform::Folder::Temporary)
                                                      + u"/page.lnk"_qs,
                                                  u"https://www.kavrel.example"_qs));
}

TEST(GridMenus, ARefreshDeletesTheComponentEntriesOfBothMenusAndKeepsTheOthers)
{
    QObject grid;
    QMenu tray;
    QMenu file;
    QAction* exit = tray.addAction(u"Exit"_qs);
    QAction* open = file.addAction(u"Open"_qs);
    // One action may stand in several menus; its owner is the grid object. The QPointer becomes
    // null by itself when the action is destroyed, which lets the test see the moment of deletion.
    QPointer<QellMenuAction> entry = new QellMenuAction(QIcon(), u"Glimmet"_qs, &grid);
    tray.insertAction(exit, entry);
    file.insertAction(open, entry);

    // Takes the entry out of both menus at once but only schedules its deletion, so that code
    // still handling the click can use the action.
    QellMenuAction::removeFrom({&tray, &file});
    EXPECT_EQ(tray.actions(), QList<QAction*>{exit});
    EXPECT_EQ(file.actions(), QList<QAction*>{open});
    ASSERT_FALSE(entry.isNull()) << "deleted while the picked menu may still report it";

    // No event loop runs in this test, so the scheduled deletion has to be delivered by hand;
    // until then the entry would stay alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(entry.isNull());
    // A destroyed child leaves its parent's list, so the grid must not keep a dangling entry.
    EXPECT_TRUE(grid.children().isEmpty());
}
