// The other process of the storage tests: "platform_storagepeer ROLE PATH". It prints a line for
// each step that it has reached.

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

/// Holds the file until it is killed.
int hold(const QString& path)
{
    auto root = openOrCreate(path);
    say(root ? "held" : QByteArray::number(root.error(), 16));
    return root ? QCoreApplication::exec() : 1;
}

/// Commits one generation of the sample profile after another, the file staying open.
int commitForever(const QString& path)
{
    auto root = openOrCreate(path);
    if (!root) {
        say(QByteArray::number(root.error(), 16));
        return 1;
    }
    for (int generation = 1;; ++generation) {
        if (!sampleprofile::fill(*root->get(), generation) || (*root)->commit() != 0)
            return 1;
        say(QByteArray::number(generation));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3)
        return 2;
    const QString& path = arguments[2];
    if (arguments[1] == "hold")
        return hold(path);
    if (arguments[1] == "commit")
        return commitForever(path);
    return 2;
}
