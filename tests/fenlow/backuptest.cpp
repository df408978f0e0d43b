// The copy of a PC file that FF.Control makes before the layer deletes the file: where it goes,
// that it reaches the disk with the others before the layer goes on, and that no link put on the
// way to the file or to its copy is followed.

#include "sync/fenlow/run/callbackinterface.h"

#include "support/disk/diskfolder.h"
#include "support/disk/flushes.h"
#include "support/files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace fenlow;
using Kind = support::DiskFlushes::Kind;

namespace {

const QString kBackupFolder = u"Deleted Files Backup"_qs;

/// A file of the synchronised folder, as the layer describes it to a pre-delete listener.
class Described
{
public:
    /// `folders` is the path of the file's folder below the synchronised one.
    Described(const QStringList& folders, const QString& name)
    {
        m_names.push_back(std::u16string());
        for (const QString& folder : folders)
            m_names.push_back(folder.toStdU16String());
        m_names.push_back(name.toStdU16String());
        m_entries.resize(m_names.size());
        for (std::size_t at = 0; at < m_names.size(); ++at) {
            m_entries[at].name = m_names[at].c_str();
            m_entries[at].parent = at == 0 ? nullptr : &m_entries[at - 1];
        }
    }

    const phone::FolderSyncEntry* entry() const { return &m_entries.back(); }

private:
    std::vector<std::u16string> m_names;
    std::vector<phone::FolderSyncEntry> m_entries;
};

class BackupTest : public ::testing::Test
{
protected:
    /// The files that lie below `folder` in the PC folder, no link followed.
    QStringList filesBelow(const QString& folder) const
    {
        QStringList found;
        QDirIterator files(m_pc.path(), QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path.startsWith(folder + u'/'))
                found << path;
        }
        return found;
    }

    QString pcFile(const QString& path) const { return m_pc.filePath(path); }
    QString backupOf(const QString& path) const { return pcFile(kBackupFolder + u'/' + path); }

    const QTemporaryDir m_pc = support::temporaryFolderOnADisk();
    IFFCallbackInterface m_callbacks{{}, nullptr, m_pc.path(), 0, true, kPolicyNeutral};
};

TEST_F(BackupTest, TheBackupsReachTheDiskTogetherBeforeTheLayerGoesOnAfterItsQuestions)
{
    support::writeFile(pcFile(u"a.txt"_qs), "first");
    support::writeFile(pcFile(u"Docs/2024/b.txt"_qs), "second");
    ASSERT_EQ(::chmod(QFile::encodeName(pcFile(u"a.txt"_qs)).constData(), 0640), 0);
    const QDateTime modified = QFileInfo(pcFile(u"a.txt"_qs)).lastModified().addDays(-3);
    {
        QFile file(pcFile(u"a.txt"_qs));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    // An older backup of the same name gives way.
    support::writeFile(backupOf(u"a.txt"_qs), "older");

    const support::DiskFlushes flushes;
    EXPECT_EQ(m_callbacks.BeforeFileDelete(Described({}, u"a.txt"_qs).entry()), 0);
    EXPECT_EQ(
        m_callbacks.BeforeFileDelete(Described({u"Docs"_qs, u"2024"_qs}, u"b.txt"_qs).entry()), 0);
    EXPECT_TRUE(flushes.calls().empty()) << "a backup was flushed on its own";
    EXPECT_EQ(support::readFile(backupOf(u"a.txt"_qs)), "first");
    EXPECT_EQ(support::readFile(backupOf(u"Docs/2024/b.txt"_qs)), "second");
    EXPECT_EQ(QFileInfo(backupOf(u"a.txt"_qs)).lastModified(), modified);
    EXPECT_EQ(QFileInfo(backupOf(u"a.txt"_qs)).permissions(),
              QFileInfo(pcFile(u"a.txt"_qs)).permissions());

    // The layer announces each deletion after all its questions and before the file goes.
    phone::FolderSyncChange deleted;
    deleted.side = phone::kFolderSyncOnSource;
    deleted.kind = phone::kFolderSyncFile;
    deleted.path = u"\\a.txt";
    ASSERT_EQ(m_callbacks.Notify(phone::kFolderSyncDeleted, 10, &deleted), phone::SARV_OK);
    ASSERT_EQ(flushes.calls().size(), 1u);
    EXPECT_EQ(flushes.calls()[0].kind, Kind::FileSystem);
    for (const QString& backup : {backupOf(u"a.txt"_qs), backupOf(u"Docs/2024/b.txt"_qs)})
        EXPECT_TRUE(flushes.putOnTheDisk(backup, 0, 1)) << backup.toStdString();
    ASSERT_EQ(m_callbacks.Notify(phone::kFolderSyncDeleted, 20, &deleted), phone::SARV_OK);
    EXPECT_EQ(flushes.calls().size(), 1u) << "nothing new waited for the disk";
}

TEST_F(BackupTest, NoLinkOnTheWayToTheFileOrToItsBackupIsFollowed)
{
    struct Case
    {
        const char* what;
        /// What is replaced by a link to the folder outside, or to its file.
        QString linked;
        bool toTheFile;
    };
    const Case cases[] = {
        {"the file's folder", u"Docs"_qs, false},
        {"the file", u"Docs/b.txt"_qs, true},
        {"the backup folder", kBackupFolder, false},
        {"the folder of the backup", kBackupFolder + u"/Docs"_qs, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const QTemporaryDir outside;
        support::writeFile(outside.filePath(u"b.txt"_qs), "outside");
        QDir(m_pc.path()).removeRecursively();
        support::writeFile(pcFile(u"Docs/b.txt"_qs), "inside");
        QDir().mkpath(pcFile(kBackupFolder));
        QFileInfo(pcFile(test.linked)).isDir() ? QDir(pcFile(test.linked)).removeRecursively()
                                               : QFile::remove(pcFile(test.linked));
        QDir().mkpath(QFileInfo(pcFile(test.linked)).path());
        ASSERT_TRUE(QFile::link(test.toTheFile ? outside.filePath(u"b.txt"_qs) : outside.path(),
                                pcFile(test.linked)));

        EXPECT_EQ(m_callbacks.BeforeFileDelete(Described({u"Docs"_qs}, u"b.txt"_qs).entry()),
                  phone::kFolderSyncKeep);
        EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{u"b.txt"_qs});
        EXPECT_EQ(support::readFile(outside.filePath(u"b.txt"_qs)), "outside");
        EXPECT_EQ(filesBelow(pcFile(kBackupFolder)), QStringList());
    }
}

} // namespace
