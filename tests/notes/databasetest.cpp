// The stand-in's database as the synchronizer's commit needs it: a note that it saved is on the
// disk under its name once the process flushes what it left for later.

#include "notes/store/database.h"

#include "support/disk/flushes.h"
#include "support/surroundings.h"

#include "platform/disksync.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <variant>

namespace {

TEST(NotesDatabase, ANewNoteIsOnTheDiskUnderItsNameOnceTheNextCommitFlushes)
{
    const QString folder = support::scratchPath(u"flushed.nsf"_qs);
    ASSERT_TRUE(notesstore::Database::create(folder, u"Flushed"_qs));
    auto opened = notesstore::Database::open(folder);
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<notesstore::Database>>(opened));
    notesstore::Database& database = *std::get<std::shared_ptr<notesstore::Database>>(opened);
    ASSERT_TRUE(platform::flushUnflushedFiles());

    support::DiskFlushes flushes;
    notesstore::Note note;
    ASSERT_TRUE(database.save(note));
    const QString notes = QDir(folder).filePath(u"notes"_qs);
    const QStringList files = QDir(notes).entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    const auto file = support::DiskFlushes::fileAt(QDir(notes).filePath(files.front()));
    ASSERT_TRUE(file);
    const std::size_t saved = flushes.calls().size();
    ASSERT_TRUE(platform::flushUnflushedFiles());
    const std::vector<support::DiskFlushes::Call> calls = flushes.calls();
    EXPECT_TRUE(std::any_of(calls.begin() + std::ptrdiff_t(saved), calls.end(),
                            [&](const support::DiskFlushes::Call& call) {
                                return call.device == file->device
                                       && call.kind == support::DiskFlushes::Kind::FileSystem;
                            }));
}

} // namespace
