// The other process of the storage tests: "platform_storagepeer ROLE PATH [FIRST | TEXT]". It
// prints a line for each step that it has reached.

#include "platform/atomicfile.h"
#include "platform/storage/compoundfile.h"
#include "platform/storage/sampleprofile.h"

#include <QCoreApplication>

#include <cstdio>

using namespace platform;

namespace {

constexpr std::uint32_t kMode = STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

void say(const QByteArray& line)
{
    std::puts(line.constData());
    std::fflush(stdout);
}

IStorage::Opened<IStorage> openOrCreate(const QString& path)
{
    auto root = CompoundFile::open(path, kMode);
    if (!root && root.error() == STG_E_FILENOTFOUND)
        root = CompoundFile::create(path, kMode);
    return root;
}

QByteArray status(StorageStatus status)
{
    return QByteArray::number(std::uint32_t(status), 16);
}

/// Holds the file until it is killed.
int hold(const QString& path)
{
    auto root = openOrCreate(path);
    say(root ? "held" : status(root.error()));
    return root ? QCoreApplication::exec() : 1;
}

/// Commits one generation of the sample profile after another, from `first` on, the file
/// staying open.
int commitForever(const QString& path, int first)
{
    auto root = openOrCreate(path);
    if (!root) {
        say(status(root.error()));
        return 1;
    }
    for (int generation = first;; ++generation) {
        if (!sampleprofile::fill(*root->get(), generation) || (*root)->commit() != 0)
            return 1;
        say(QByteArray::number(generation));
    }
}

/// Commits a small file, then one too large for its disk, and reads what the file then holds.
int fillDisk(const QString& path)
{
    {
        auto root = openOrCreate(path);
        if (!root)
            return 1;
        auto small = (*root)->createStream("small", kMode & ~STGM_TRANSACTED);
        auto large = (*root)->createStream("large", kMode & ~STGM_TRANSACTED);
        if (!small || !large)
            return 1;
        say(status((*small)->write("content", 7)));
        say(status((*root)->commit()));
        const QByteArray bytes(8 << 20, 'x');
        say(status((*large)->write(bytes.constData(), std::uint32_t(bytes.size()))));
        say(status((*root)->commit()));
    }
    auto root = CompoundFile::open(path, kMode);
    if (!root)
        return 1;
    QByteArray names;
    for (const StorageElement& element : *(*root)->elements())
        names += element.name.toUtf8() + ':' + QByteArray::number(element.size) + ' ';
    say(names.trimmed());
    return 0;
}

/// Gives the file a new text and tells whether that worked ("1") or why not (the file error).
int replace(const QString& path, const QString& text)
{
    QFileDevice::FileError error = QFileDevice::NoError;
    say(replaceFile(path, text.toUtf8(), &error) ? "1" : QByteArray::number(int(error)));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3)
        return 2;
    const QString& path = arguments[2];
    if (arguments[1] == "hold")
        return hold(path);
    if (arguments[1] == "commit")
        return commitForever(path, arguments.value(3, "1").toInt());
    if (arguments[1] == "fill")
        return fillDisk(path);
    if (arguments[1] == "replace")
        return replace(path, arguments.value(3));
    return 2;
}
