/*
 * Parses a fixed two-package configuration afresh for both readings of the text, so that options
 * from one pass can't reach the next. Merge options are scanned before the command line is parsed,
 * and the run traps when fewer than one package remains.
 */
#include "installer/config/commandlinetokenizer.h"
#include "installer/config/installerconfig.h"
#include "installer/config/linereader.h"

using namespace installer;

/// Any text as the installer's command line, and each of its lines as an argument.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QByteArray configuration = [] {
        const QString file = QStringLiteral(
            "[GENERAL]\nMAINPACKAGE=PKG1\n[PKG 1]\nPACKAGENAME=A\n[PKG 2]\nPACKAGENAME=B\n");
        // The two bytes are the little-endian UTF-16 byte order mark. size() counts 16-bit units,
        // hence the doubled length.
        return QByteArray("\xFF\xFE", 2)
               + QByteArray(reinterpret_cast<const char*>(file.utf16()), file.size() * 2);
    }();
    for (const QString& line : {text, CCommandLineTokenizer::FromArguments(text.split(u'\n'))}) {
        CInstallerConfig config(nullptr);
        CLineReader reader(configuration);
        config.Parse(reader);
        config.ScanMergeOption(line);
        config.ParseCommandLine(line);
        if (config.GetPackageCount() < 1)
            __builtin_trap(); // the main package stays
    }
    return 0;
}
