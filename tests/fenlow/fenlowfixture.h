#pragma once

#include "support/engines/recordingsink.h"
#include "support/engines/taskparent.h"
#include "support/phone/virtualphone.h"

#include "syncapi/taskcontrol.h"

#include "platform/component.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fenlowtest {

/// What a profile holds for the files and folders.
struct FolderProfile
{
    std::uint16_t direction = 0;
    std::uint16_t conflict = 4096;
    bool filter = false;
    std::int32_t filterKilobytes = 0;
    QString phoneLocation = u"E:\\Briefcase"_qs;
};

/// A phone whose memory E: is the folder `card`, a PC folder `pc`, and a profile of the two
/// written through the synchronizer.
class FenlowTest : public ::testing::Test
{
protected:
    FenlowTest();

    void writeProfile(const FolderProfile& profile = {});
    /// The profile with an empty main block, as a new partnership has it.
    void writeProfileWithoutMainBlock();
    QString lastSynchronised();

    /// One task to its close-down: the messages the parent got. The sink starts afresh.
    /// `whileRunning` is called again and again while the task runs.
    std::vector<support::TaskParentWindow::Message>
    runTask(bool withSink = true, const std::function<void()>& whileRunning = {});
    /// The result that both end messages carried; fails the test when they are not the two.
    std::int64_t runResult(bool withSink = true);

    /// The card folder's Briefcase.
    QString phoneFolder() const { return m_card + u"/Briefcase"_qs; }
    QString pcFile(const QString& relative) const { return m_pc + u'/' + relative; }
    QString phoneFile(const QString& relative) const { return phoneFolder() + u'/' + relative; }

    /// The texts of the change entries of the last run (types 2 to 4, VFILE records).
    std::vector<support::LogRecord> changeEntries() const;
    std::vector<support::LogRecord> entries(std::int16_t type) const;

    static void setLoggingLevel(std::uint32_t level);

    QString m_card;
    QString m_pc;
    QString m_profile;
    std::unique_ptr<support::VirtualPhone> m_phone;
    platform::ComponentPtr<support::RecordingSink> m_sink{new support::RecordingSink};
    /// The window that the sink of each run names as the parent of the run's boxes.
    std::int32_t m_sinkParentWindow = 0;
};

/// `diff -r` of two folders: empty when they are equal.
QByteArray treeDifference(const QString& first, const QString& second);
/// A digest of every name and byte below the folder.
QByteArray treeDigest(const QString& folder);
void writeTestFile(const QString& path, const QByteArray& content);

} // namespace fenlowtest
