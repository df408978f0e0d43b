#include "tamlin/io/mcuio.h"
#include "support/files.h"
#include "tamlin/base/enginethread.h"
#include "tamlin/base/exception.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <latch>

using namespace tamlin;
using Mode = mcuIO::Mode;

namespace {

QByteArray counting(int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>(i % 251);
    return bytes;
}

std::u16string fileWith(const QString& name, const QByteArray& content)
{
    return support::writeFile(name, content).toStdU16String();
}

TEST(McuIo, DetectsTheContainer)
{
    const auto hex = QByteArray::fromHex;
    const QByteArray bigTag = hex("49443303000000060d20") + QByteArray(100000, 0);
    const std::tuple<const char*, QByteArray, FourCC> cases[] = {
        {"a.bin", "RIFF1234AVI ", TAMLIN_FOURCC_DATATYPE_AVI},
        {"a.bin", "RIFF1234WAVE", TAMLIN_FOURCC_DATATYPE_ANY},
        {"a.bin", hex("000001ba"), TAMLIN_FOURCC_DATATYPE_MPEG},
        {"a.bin", hex("3026b2758e66cf11a6d900aa0062ce6c"), TAMLIN_FOURCC_DATATYPE_ASF},
        {"a.bin", "#!AMR\n", TAMLIN_FOURCC_DATATYPE_AMR},
        {"a.bin", "1234ftypisom", TAMLIN_FOURCC_DATATYPE_3GPP},
        {"a.bin", "1234ftypqt  ", TAMLIN_FOURCC_DATATYPE_QT},
        {"a.bin", hex("fff15080"), TAMLIN_FOURCC_DATATYPE_ADTS},
        {"a.mp3", hex("00fffb9000"), TAMLIN_FOURCC_DATATYPE_MP3},
        {"a.bin", hex("00fffb9000"), TAMLIN_FOURCC_DATATYPE_ANY},
        {"a.mp3", bigTag + hex("fffb9000"), TAMLIN_FOURCC_DATATYPE_MP3},
        {"a.mp3", hex("4944330300007f7f7f7f"), TAMLIN_FOURCC_DATATYPE_ANY},
        {"a.MOV", "", TAMLIN_FOURCC_DATATYPE_QT},
    };
    for (const auto& [name, head, type] : cases) {
        mcuIO reader;
        reader.openLocation(fileWith(name, head + QByteArray(600, 0)), Mode::Read);
        EXPECT_EQ(reader.dataType(), type) << head.left(16).toHex().toStdString();
    }
}

TEST(McuIo, ReadsPastTheWindowOnlyFromAMark)
{
    mcuIO reader;
    reader.openLocation(fileWith("data", counting(5000)), Mode::Read);
    reader.skip(1022);
    EXPECT_THROW(reader.readUInt32(), OutOfResourceException);
    reader.setMark();
    EXPECT_EQ(reader.readUInt32(), 0x12131415u);
    EXPECT_EQ(reader.seek(5001), -1);
    EXPECT_EQ(reader.position(), 1026);
}

TEST(McuIo, SeeksBeyondFourGigabytes)
{
    constexpr std::int64_t far = 5'000'000'000;
    QFile file(support::writeFile("sparse", {}));
    ASSERT_TRUE(file.open(QFile::WriteOnly) && file.seek(far) && file.putChar('z') && file.flush());
    mcuIO reader;
    reader.openLocation(file.fileName().toStdU16String(), Mode::Read);
    EXPECT_EQ(reader.seek(far), 1);
    EXPECT_EQ(reader.getByte(), 'z');
}

TEST(McuIo, CopiesUpdatesAndReportsAFullDisk)
{
    QByteArray expected = counting(5000);
    mcuIO source;
    source.openLocation(fileWith("data", expected), Mode::Read);
    mcuIO copy;
    copy.openLocation({}, Mode::Write);
    EXPECT_EQ(copy.copyFrom(source, 9000), 5000);

    copy.openLocation(copy.location(), Mode::Update);
    copy.seek(3000);
    copy.writeUInt32(0x64636261);
    copy.close();
    EXPECT_EQ(support::readFile(QString::fromStdU16String(copy.location())),
              expected.replace(3000, 4, "abcd"));

    copy.openLocation(u"/dev/full", Mode::Write);
    copy.writeByte(1);
    EXPECT_THROW(copy.close(), OutOfResourceException);
}

/// The message of what `step` throws; empty when it throws nothing.
std::string failureOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Exception& exception) {
        return exception.what();
    }
    return {};
}

TEST(McuIo, KeepsToItsBounds)
{
    const std::u16string shortFile = fileWith("short", counting(511));
    const std::u16string data = fileWith("data", counting(5000));
    mcuIO reader;
    EXPECT_EQ(failureOf([&] { reader.openLocation(shortFile, Mode::Read); }),
              "not enough data in file");
    EXPECT_EQ(failureOf([&] { reader.openLocation(shortFile, Mode::Read, false); }), "");

    reader.openLocation(data, Mode::Read);
    reader.skip(1024 - 1);
    EXPECT_EQ(reader.checkByte(0), 1023 % 251);
    reader.getByte();
    EXPECT_EQ(failureOf([&] { reader.checkByte(0); }), "mcuIO: checkByte out of the segment");

    mcuIO pushed;
    pushed.openLocation({}, Mode::Buffer);
    const QByteArray bytes = counting(int(pushed.capacity()) + 1);
    EXPECT_EQ(failureOf([&] { pushed.pushdata(bytes.constData(), pushed.capacity()); }), "");
    EXPECT_EQ(failureOf([&] { pushed.pushdata(bytes.constData(), bytes.size()); }),
              "mcuIO: pushdata exceeds initialized buffersize");
}

TEST(McuIo, SkipsALeadingTagAndCopiesAcrossAWindow)
{
    const QByteArray tag = QByteArray::fromHex("49443303000000060d20") + QByteArray(100000, 0);
    mcuIO reader;
    reader.openLocation(fileWith("tagged.mp3", tag + counting(5000)), Mode::Read);
    EXPECT_GE(reader.capacity(), 1024 + 100000);
    reader.seek(20);
    reader.rewind();
    EXPECT_EQ(reader.position(), tag.size());
    EXPECT_EQ(reader.getByte(), 0);

    // Three bytes are left in the source's window, and the rest of the ten must be loaded.
    mcuIO source;
    source.openLocation(fileWith("data", counting(5000)), Mode::Read);
    source.skip(source.available() - 3);
    const std::int64_t from = source.position();
    mcuIO copy;
    copy.openLocation({}, Mode::Write);
    EXPECT_EQ(copy.copyFrom(source, 10), 10);
    copy.close();
    EXPECT_EQ(support::readFile(QString::fromStdU16String(copy.location())),
              counting(5000).mid(from, 10));

    // Starting again empties the file that is being written.
    copy.openLocation(copy.location(), Mode::Write);
    copy.writeUInt32(7);
    copy.rewind();
    copy.close();
    EXPECT_EQ(support::readFile(QString::fromStdU16String(copy.location())), "");
}

TEST(McuIo, GivesUpOnACancelledThread)
{
    mcuIO reader;
    reader.openLocation(fileWith("data", counting(5000)), Mode::Read);
    std::latch cancelled(1);
    EngineThread thread(u"reader", nullptr, [&] {
        cancelled.wait();
        EXPECT_THROW(reader.seek(4000), TimeoutException);
    });
    thread.start();
    thread.cancel();
    cancelled.count_down();
}

} // namespace
