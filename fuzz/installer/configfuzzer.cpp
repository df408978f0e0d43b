#include "installer/config/installerconfig.h"
#include "installer/config/linereader.h"
#include "installer/resources/installerresources.h"

#include <QTextStream>

using namespace installer;

/// Any bytes as each of the installer's text files: the configuration, which is written back and
/// read again, a skin or language file, and the web update's description.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CInstallerConfig config(nullptr);
    CLineReader reader(bytes);
    config.Parse(reader);
    QString text;
    QTextStream stream(&text);
    config.WriteAll(stream);
    stream.flush();
    const QByteArray written =
        QByteArray("\xFF\xFE", 2)
        + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    CInstallerConfig again(nullptr);
    CLineReader rereader(written);
    again.Parse(rereader);
    if (again.GetPackageCount() > config.GetPackageCount())
        __builtin_trap();

    CInstallerResources::ParseTextFile(bytes);
    UpdateRecord update;
    config.ParseUpdateDescription(bytes, QStringLiteral("ger"), update);
    return 0;
}
