#pragma once

#include "tamlin/parameterelement.h"

#include <QList>
#include <QString>

/// One output format that the media engine offers for a music track.
struct AudioFormatOption
{
    /// The engine's description, such as AMR.
    QString name;
    /// The full dotted key of the engine's configuration entry.
    QString key;
    /// The audio format code of the description.
    int format = 8;
    /// The engine's bitrate choices in its order; element 0 is the format's default.
    QList<tamlin::ParameterElement> bitrates;
};

/// One output format that the media engine offers for a video clip.
struct VideoFormatOption
{
    QString name;
    QString key;
    /// The video format code of the description.
    int format = 6;
    QList<tamlin::ParameterElement> resolutions;
    /// Element 0 is the format's default.
    QList<tamlin::ParameterElement> videoBitrates;
    QList<tamlin::ParameterElement> sizes;
    QList<tamlin::ParameterElement> framerates;
};
