#pragma once

#include <QStringList>

namespace ferrule {

/// What the command line asks for.
struct ConversionJob
{
    /// The program's path, the pipe's name and the eight fields below.
    static constexpr qsizetype kWordCount = 10;

    static ConversionJob fromWords(const QStringList& words);

    /// In bits per second.
    int audioBitRate() const;
    int videoBitRate() const;

    QString source;
    QString destination;
    /// 0 is AAC, anything else M4A.
    int audioFormat = 0;
    /// 0 is high, 2 low, anything else medium.
    quint8 audioQuality = 0;
    /// Has no effect: the destination's suffix decides.
    int videoFormat = 0;
    quint8 videoQuality = 0;
    /// Has no effect: the phone that is selected in the settings decides.
    QString phoneSerial;
    bool forceSmallSize = false;
};

} // namespace ferrule
