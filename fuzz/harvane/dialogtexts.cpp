// A message of a phone, a server or a translation as the message box lays it out: its link markup
// separated, its visible words measured and the widest one shortened where it stands. The same
// bytes as the versions and names that the system information reads from the registry and the
// connectivity layer.

#include "harvane/dialogs/about/systeminfotext.h"
#include "harvane/dialogs/messagebox/messagetext.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const harvane::TextMeasure measure{
        [](const QString& word) { return int(word.size()) * 7; },
        [](const QString& word, int width) { return word.left(width / 7 - 1) + u"\u2026"_qs; }};
    harvane::layoutMessage(text, measure, 365, 500);
    harvane::replaceOutsideTags(text, text.left(3), text.right(2));
    const QStringList bullets = text.split(u"\n- "_qs);
    harvane::layoutMessage(bullets.value(1), measure, 0, 100);
    harvane::shortBrowserVersion(text);
    harvane::bluetoothStackName(text);
    harvane::bluetoothStackVersion(text);
    return 0;
}
