#pragma once

#include "support/files.h"
#include "support/media.h"
#include "support/printers.h"
#include "support/process.h"
#include "tamlin/io/mcuio.h"
#include "tamlin/tags/tagbase.h"

#include <gmock/gmock.h>

#include <QFileInfo>

namespace tamlin::test {

/// A fresh tag on a file.
struct OpenTag
{
    OpenTag(FourCC kind, const QString& path)
    {
        reader.openLocation(path.toStdU16String(), mcuIO::Mode::Read, false);
        tag = createTag(kind, reader);
    }

    CTagBase* operator->() const { return tag.get(); }

    QString text(FrameId id) const { return QString::fromStdU16String(tag->getText(id)); }
    QString text(std::string_view id) const { return text(packedCode(id)); }
    Bytes data(FrameId id) const { return {tag->getData(id).begin(), tag->getData(id).end()}; }

    /// What a client does that changes nothing: every value goes back into the file.
    void takeValuesOf(const OpenTag& other, std::initializer_list<FrameId> ids)
    {
        for (const FrameId id : ids)
            tag->addTextFrame(id, other->getText(id));
    }

    mcuIO reader;
    std::unique_ptr<CTagBase> tag;
};

inline QString writeBytes(const QString& name, const Bytes& bytes)
{
    return support::writeFile(name, QByteArrayView(bytes).toByteArray());
}

/// Runs Python with mutagen's view of the file as `f`, and returns what it prints.
inline QByteArray mutagen(const QString& path, const QString& script)
{
    const support::Finished python = support::runPython(
        "import sys, mutagen, mutagen.id3 as id3\nf = mutagen.File(sys.argv[1])\n" + script,
        {path});
    EXPECT_EQ(python.exitCode, 0) << python.errors.toStdString();
    return python.output.trimmed();
}

inline QByteArray soundDigest(const QString& path)
{
    const support::Finished ffmpeg =
        support::run("ffmpeg", {"-v", "fatal", "-i", path, "-map", "0:a", "-f", "md5", "-"});
    EXPECT_THAT(ffmpeg.output.toStdString(), testing::StartsWith("MD5="));
    return ffmpeg.output;
}

} // namespace tamlin::test
