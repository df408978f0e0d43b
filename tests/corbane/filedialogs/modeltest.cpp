#include "corbane/filedialogs/tree/filefoldermodel.h"
#include "support/files.h"
#include "support/printers.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Item = CFileFolderItem;
using support::scratchPath;
using support::writeFile;

class FileModel : public testing::Test
{
protected:
    QModelIndex start(const QString& path)
    {
        QSignalSpy found(&model, &CFileFolderModel::initialPathIndex);
        model.startExplore(path);
        EXPECT_TRUE(support::waitUntil([&] { return !found.isEmpty(); }));
        return found.value(0).value(0).toModelIndex();
    }

    /// Waits for the deepest index on the path; `rest` gets the names that were not found.
    QModelIndex found(const QString& path, QStringList* rest = nullptr)
    {
        std::optional<std::pair<QPersistentModelIndex, QStringList>> outcome;
        model.findPath(path, [&](const QModelIndex& index, const QStringList& missing) {
            outcome.emplace(index, missing);
        });
        EXPECT_TRUE(support::waitUntil([&] { return outcome.has_value(); })) << qPrintable(path);
        if (rest)
            *rest = outcome ? outcome->second : QStringList();
        return outcome ? QModelIndex(outcome->first) : QModelIndex();
    }

    QModelIndex at(const QString& name) { return found(scratchPath(name)); }

    void waitForRows(const QModelIndex& folder)
    {
        bool listed = false;
        model.whenListed(folder, [&] { listed = true; });
        EXPECT_TRUE(support::waitUntil([&] { return listed; }));
    }

    /// Starts an operation with `start(done)` and waits for what it hands to `done`.
    template<typename Answer, typename Start>
    Answer outcomeOf(Start start)
    {
        std::optional<Answer> outcome;
        start([&](const Answer& answer) { outcome = answer; });
        EXPECT_TRUE(model.isOperating());
        EXPECT_TRUE(support::waitUntil([&] { return outcome.has_value(); }));
        EXPECT_FALSE(model.isOperating());
        return outcome.value_or(Answer());
    }

    bool deleted(const QModelIndex& index)
    {
        return outcomeOf<bool>([&](auto done) { model.deleteItem(index, false, done); });
    }

    /// Waits for the outcome, which `itemRenamed` tells.
    bool renamed(const QModelIndex& index, const QString& name)
    {
        QSignalSpy told(&model, &CFileFolderModel::itemRenamed);
        if (model.setData(index, name)) {
            EXPECT_TRUE(told.wait());
        }
        return !told.isEmpty() && told.takeFirst().first().toBool();
    }

    static QString pathOf(const QModelIndex& index)
    {
        return index.data(Item::PathRole).toString();
    }

    CFileFolderModel model{nullptr, false};
};

TEST_F(FileModel, RoundsSizesUp)
{
    const std::pair<int, QString> cases[] = {
        {0, "1 kB"}, {1028, "1 kB"}, {1029, "2 kB"}, {2048, "2 kB"}};
    start({});
    for (const auto& [bytes, text] : cases) {
        const QString file = writeFile(QString::number(bytes), QByteArray(bytes, 'x'));
        EXPECT_EQ(found(file).siblingAtColumn(Item::SizeColumn).data(), text);
    }
}

TEST_F(FileModel, ListsByName)
{
    for (const char* name : {"d", "B", "e", "a", "C"})
        writeFile(name, "x");
    const QModelIndex folder = start(scratchPath("a")).parent();
    QString names;
    for (int row = 0; row < model.rowCount(folder); ++row)
        names += model.itemName(model.index(row, 0, folder));
    EXPECT_EQ(names, "aBCde");
}

TEST_F(FileModel, PrefersTheExactNameAndReachesHiddenFolders)
{
    const QStringList files = {writeFile(".hidden/a.txt", "1"), writeFile(".hidden/A.txt", "2")};
    writeFile(".other", "3");
    const QModelIndex initial = start(files[1]);
    EXPECT_EQ(pathOf(initial), files[1]);
    EXPECT_EQ(model.rowCount(initial.parent().parent()), 1);
    for (const QString& file : files)
        EXPECT_EQ(pathOf(found(file)), file);

    QStringList rest;
    EXPECT_EQ(found(scratchPath() + "/.HIDDEN/x/y", &rest), initial.parent());
    EXPECT_EQ(rest, QStringList({"x", "y"}));
}

/// The places come in from the background; a path typed before they are there waits for them.
TEST_F(FileModel, FollowsAPathWhileThePlacesAreStillExplored)
{
    const QString file = writeFile("early/a.txt", "1");
    model.startExplore({});
    QStringList rest;
    EXPECT_EQ(pathOf(found(file, &rest)), file);
    EXPECT_TRUE(rest.isEmpty());
}

TEST_F(FileModel, RenamesAFolderWithWhatIsListedInIt)
{
    const QModelIndex file = start(writeFile("old/sub/a.txt", "1"));
    writeFile("taken/b.txt", "2");
    const QModelIndex folder = file.parent().parent();
    QSignalSpy told(&model, &CFileFolderModel::itemRenamed);

    for (const char* name : {"  ", "old"})
        EXPECT_FALSE(model.setData(folder, name));
    EXPECT_TRUE(told.isEmpty());
    for (const char* name : {"../x", "..", "taken"})
        EXPECT_FALSE(renamed(folder, name)) << name;
    EXPECT_TRUE(renamed(folder, " new "));
    EXPECT_EQ(pathOf(file), scratchPath("new/sub/a.txt"));
    EXPECT_TRUE(file.data(Item::ExistsRole).toBool());
}

TEST_F(FileModel, NeverDeletesThroughALink)
{
    const QString kept = writeFile("kept/precious.txt", "1");
    for (const char* link : {"direct", "opened/link", "unopened/link"})
        ASSERT_TRUE(QFile::link(scratchPath("kept"), scratchPath(link)));
    writeFile("unopened/.hidden", "2");
    start({});
    at("direct/precious.txt");
    at("opened/link/precious.txt");

    for (const char* name : {"direct", "opened", "unopened"}) {
        EXPECT_TRUE(deleted(at(name))) << name;
        EXPECT_FALSE(QFileInfo::exists(scratchPath(name))) << name;
        EXPECT_TRUE(QFileInfo::exists(kept)) << name;
    }
}

TEST_F(FileModel, KeepsWhatAnOpenedFolderDidNotShow)
{
    const QString hidden = writeFile("folder/.hidden", "1");
    const QModelIndex folder = start(writeFile("folder/shown", "2")).parent();
    EXPECT_FALSE(deleted(folder));
    EXPECT_TRUE(QFileInfo::exists(hidden));
    waitForRows(folder);
    EXPECT_EQ(model.rowCount(folder), 0);
}

TEST_F(FileModel, NumbersNewFoldersAndRefreshesToTheNearestSurvivor)
{
    writeFile("top/NEW FOLDER/x", "1");
    const QModelIndex top = start(scratchPath("top"));
    const QModelIndex created =
        outcomeOf<QModelIndex>([&](auto done) { model.createFolder(top, done); });
    EXPECT_EQ(pathOf(created), scratchPath("top/New Folder (2)"));

    ASSERT_TRUE(QDir().rmdir(pathOf(created)));
    EXPECT_EQ(outcomeOf<QModelIndex>([&](auto done) { model.refresh(created, false, done); }), top);
    waitForRows(top);
    EXPECT_EQ(model.rowCount(top), 1);
}

} // namespace
