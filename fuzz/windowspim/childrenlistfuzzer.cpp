#include "sync/engines/windowspim/engine/synchapp.h"

using windowspim::CSynchApp;

/// Any bytes read as a children list; a list that unpacks packs and unpacks to itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList list;
    CSynchApp::UnpackStringList(bytes, list);
    if (list.isEmpty())
        return 0;
    QByteArray packed;
    if (CSynchApp::PackStringList(&list, packed) != 0)
        __builtin_trap();
    QStringList again;
    CSynchApp::UnpackStringList(packed, again);
    if (again != list)
        __builtin_trap();
    return 0;
}
