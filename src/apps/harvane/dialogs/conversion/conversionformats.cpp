#include "harvane/dialogs/conversion/conversionformats.h"

#include <QCoreApplication>

#include <array>

namespace harvane {

namespace {

struct Text
{
    const char* source;
    const char* comment;
};

constexpr std::array kFormats{
    Text QT_TRANSLATE_NOOP3("QellConversionDialog", "[AAC]",
                            "Name of a file format extension. Might not require translation."),
    Text QT_TRANSLATE_NOOP3("QellConversionDialog", "[M4A]",
                            "Name of a file format extension. Might not require translation."),
};

constexpr std::array<std::array<Text, 3>, 2> kBitRates{{
    {{
        QT_TRANSLATE_NOOP3("QellConversionDialog", "[Ultra high (160 kbps)]",
                           "Bit rate specifier. The number and item type 'kpbs' should be "
                           "preserved, if possible."),
        QT_TRANSLATE_NOOP3("QellConversionDialog", "[High (128 kbps)]",
                           "Bit rate specifier. The number and item type 'kpbs' should be "
                           "preserved, if possible."),
        QT_TRANSLATE_NOOP3("QellConversionDialog", "[Medium (96 kbps)]",
                           "Bit rate specifier. The number and item type 'kpbs' should be "
                           "preserved, if possible."),
    }},
    {{
        QT_TRANSLATE_NOOP3("QellConversionDialog", "[Higher quality (64 kbps)]",
                           "Bit rate specifier. The number and item type 'kpbs' should be "
                           "preserved, if possible."),
        QT_TRANSLATE_NOOP3("QellConversionDialog", "[Mobile optimised (48 kbps)]",
                           "Bit rate specifier. The number and item type 'kpbs' should be "
                           "preserved, if possible."),
        QT_TRANSLATE_NOOP3("QellConversionDialog", "[Size optimised (32 kbps)]",
                           "Bit rate specifier. The number and item type 'kpbs' should be "
                           "preserved, if possible."),
    }},
}};

QString translated(const Text& text)
{
    return QCoreApplication::translate("QellConversionDialog", text.source, text.comment);
}

} // namespace

QStringList audioFormatNames()
{
    QStringList names;
    for (const Text& format : kFormats)
        names.append(translated(format).trimmed());
    return names;
}

QStringList audioBitRateNames(int format)
{
    QStringList names;
    if (format < 0 || format >= int(kBitRates.size()))
        return names;
    for (const Text& rate : kBitRates[std::size_t(format)])
        names.append(translated(rate));
    return names;
}

} // namespace harvane
