// A status text as the status pane breaks it into lines: update notices with links, hints and the
// names of phones and files, which come from phones and servers.

#include "harvane/statuspane/statustext.h"
#include "harvane/statuspane/statuspane.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

// Qt's font caches, and fontconfig's patterns inside them, are not freed when the process ends.
// What one input leaks is still reported, by the check after each input.
extern "C" const char* __asan_default_options()
{
    return "leak_check_at_exit=0";
}

namespace {

/// Fonts are measured, which needs an application; no screen is needed.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_statustext";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ensureApplication();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QFontMetrics metrics(QFont(u"Roboto"_qs, 9));
    for (const int width : {190, 1, 0}) {
        harvane::formatStatusText(text, width, metrics, false);
        harvane::formatStatusText(harvane::QellStatusPane::frameHead() + text
                                      + harvane::QellStatusPane::frameTail(),
                                  width, metrics, true);
    }
    return 0;
}
