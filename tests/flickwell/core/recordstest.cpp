/*
 * Checks the records that describe one video on the PC, on the phone or on both. Each side is
 * filled from a disk file, a phone entry or the other side, and the record derives location,
 * status and column texts from its two sides. The tests also fix what a copy shares with its
 * original and which fields survive copying and clearing.
 */
#include "flickwell/core/collection/fileitem.h"
#include "flickwell/core/phone/phonecontents.h"
#include "support/files.h"
#include "support/printers.h"
#include "support/surroundings.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace flickwell;

TEST(Records, ASideIsFilledFromTheDiskOrFromThePhone)
{
    PC emptyFile;
    // An empty file is refused as a video, yet the side is filled: the file counts as existing and
    // its name is known.
    EXPECT_FALSE(emptyFile.setFromFile(support::writeFile("empty.mp4", "")));
    EXPECT_TRUE(emptyFile.exists);
    EXPECT_EQ(emptyFile.name, "empty");

    PC missing;
    missing.name = "kept";
    missing.exists = true;
    // A missing file resets the flag but leaves the name, so a record whose file has gone can
    // still be shown.
    EXPECT_FALSE(missing.setFromFile(support::scratchPath("missing.mp4")));
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(missing.name, "kept");

    PHONE noDot;
    EXPECT_TRUE(noDot.setFromPhoneEntry({"clip", R"(E:\Videos)", 10}));
    EXPECT_EQ(noDot.name, "clip");
    // With no dot to split at, the whole name serves as the suffix too. A path must therefore not
    // be built from name and suffix.
    EXPECT_EQ(noDot.suffix, "clip");
    // The path is the phone's own file, not "clip.clip".
    EXPECT_EQ(noDot.path, R"(\\E:\Videos\clip)");

    PHONE unchanged;
    // A side without a name has nothing to copy, so the call fails and leaves the target as it
    // was.
    EXPECT_FALSE(unchanged.copyFrom(PC(), ""));
    EXPECT_TRUE(unchanged.name.isEmpty());

    // After a conversion the PC side still has the source's suffix; its path has the new one.
    PC converted;
    converted.name = "film";
    converted.suffix = "avi";
    converted.path = "/videos/film.mpeg";
    converted.size = 5;
    PHONE copy;
    EXPECT_TRUE(copy.copyFrom(converted, R"(\\E:\Videos)"));
    // The file name comes from the end of the path. Joining name and suffix would give film.avi, a
    // file that was never made.
    EXPECT_EQ(copy.path, R"(\\E:\Videos\film.mpeg)");
}

TEST(Records, LocationAndStatusFollowTheNames)
{
    const struct
    {
        const char* pcName;
        const char* phoneName;
        Location location;
        StorageStatus pc;
        StorageStatus phone;
    } cases[] = {
        {"a", "", Location::PcOnly, StorageStatus::Present, StorageStatus::Absent},
        {"", "a", Location::PhoneOnly, StorageStatus::Absent, StorageStatus::Present},
        {"a", "a", Location::Both, StorageStatus::Present, StorageStatus::Present},
        {"", "", Location::Nowhere, StorageStatus::NotComputed, StorageStatus::NotComputed},
    };
    for (const auto& names : cases) {
        FileItem record;
        record.pc.name = names.pcName;
        record.phone.name = names.phoneName;
        // The status is worked out from the two names alone, without a look at disk or phone. If
        // both are empty it stays NotComputed and does not become Absent.
        record.updateStatus();
        EXPECT_EQ(record.location(), names.location) << names.pcName << names.phoneName;
        EXPECT_EQ(record.pc.status, names.pc) << names.pcName << names.phoneName;
        EXPECT_EQ(record.phone.status, names.phone) << names.pcName << names.phoneName;
    }

    const FileItem nowhere;
    EXPECT_TRUE(nowhere.fileName().isEmpty());
    // A record without a side still gives a date, one that compares as more than 19 years old.
    EXPECT_LT(nowhere.created(), QDateTime::currentDateTime().addYears(-19));
    // Only the slash separates folders here; the bar belongs to the name.
    EXPECT_EQ(nowhere.fileName("/a/b|c.mp4"), "b|c.mp4");
}

TEST(Records, EachViewKindHasItsColumns)
{
    FileItem pcRecord;
    pcRecord.pc.setFromFile(support::writeFile("films/film.MP4", "12345"));
    pcRecord.pc.duration = 65;
    FileItem phoneRecord;
    phoneRecord.phone.setFromPhoneEntry({"clip.3gp", R"(E:\Videos)", 2048});

    // Time and folder depend on the machine and the moment, so they are taken from the record
    // itself. The other texts are fixed: 65 seconds give 00:01:05, and MP4 is shown in lower case.
    const QString created = pcRecord.pc.created.time().toString(u"HH:mm");
    const QString folder = QFileInfo(pcRecord.pc.path).path();
    const struct
    {
        ViewKind view;
        QStringList pcTexts;
        int phoneColumns;
    } cases[] = {
        {ViewKind::Collection, {"film", "00:01:05", "5 B", "mp4", created}, 5},
        {ViewKind::Scan, {"film", "00:01:05", "5 B", "mp4", created, folder}, 5},
        {ViewKind::Transfers, {"film", "5 B", "", ""}, 4},
        {ViewKind::NameDurationSize, {"film", "00:01:05", "5 B"}, 5},
        {ViewKind::NameCreated, {"film", created}, 5},
    };
    for (const auto& view : cases) {
        EXPECT_EQ(pcRecord.text(view.view), view.pcTexts) << int(view.view);
        const QStringList phoneTexts = phoneRecord.text(view.view);
        // A phone record gives five columns in every view but Transfers, even where the PC texts
        // number two, three or six. Its second column is empty, except in Transfers, where it
        // holds the size: 2048 bytes are 2 KB.
        EXPECT_EQ(phoneTexts.size(), view.phoneColumns) << int(view.view);
        EXPECT_EQ(phoneTexts.at(1), view.view == ViewKind::Transfers ? "2 KB" : "")
            << int(view.view);
    }
}

TEST(Records, CopiesAreOneVideoWithoutTheTasksOutput)
{
    FileItem original;
    original.pc.name = "film";
    original.pc.outputPath = "/out/film.mp4";
    FileItem copy(original);
    EXPECT_EQ(copy.uuid(), original.uuid());
    EXPECT_EQ(copy.pc.name, "film");
    // The output path belongs to one record's task. A copy starts without it, and an assignment or
    // a clear leaves the target's own path alone.
    EXPECT_TRUE(copy.pc.outputPath.isEmpty());

    copy.pc.outputPath = "/out/other.mp4";
    copy = original;
    EXPECT_EQ(copy.pc.outputPath, "/out/other.mp4");
    // Copies share their identifier and count as the same video until one is given a new one.
    copy.newUuid();
    EXPECT_NE(copy.uuid(), original.uuid());

    copy.pc.clear();
    EXPECT_TRUE(copy.pc.name.isEmpty());
    EXPECT_EQ(copy.pc.outputPath, "/out/other.mp4");
}

TEST(Records, PlacesAreNamedForTheirColumn)
{
    EXPECT_EQ(FileItem::placeText(Place::PC, PlaceRole::To), "PC");
    EXPECT_EQ(FileItem::placeText(Place::Phone, PlaceRole::From), "Phone");
    EXPECT_EQ(FileItem::placeText(Place::Internet, PlaceRole::Plain), "Internet");
    EXPECT_TRUE(FileItem::placeText(Place::None, PlaceRole::To).isEmpty());

    const FileItem withoutTask;
    // Without a task there is no source, and both texts stay empty instead of naming a place.
    EXPECT_EQ(withoutTask.sourcePlace(), Place::None);
    EXPECT_TRUE(withoutTask.toText().isEmpty());
}
