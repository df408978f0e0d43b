// The web update's two lists as a server sends them: read as the applications list and as the
// add-on list, each offer made into its items.

#include "harvane/base/componentinfo.h"
#include "harvane/webupdate/updatehandler.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

/// The handler's timers and texts need an application; no screen is needed.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_componentlists";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
}

const QString& listFile()
{
    static QTemporaryDir folder;
    static const QString path = folder.path() + u"/list.xml"_qs;
    return path;
}

void discardItems(harvane::QellUpdateHandler& handler)
{
    qDeleteAll(handler.items);
    handler.items.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ensureApplication();
    {
        QFile file(listFile());
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    static harvane::QellUpdateHandler handler;
    handler.evaluateApplicationList(listFile());
    discardItems(handler);
    handler.evaluateAddOnList(listFile());
    discardItems(handler);
    return 0;
}
