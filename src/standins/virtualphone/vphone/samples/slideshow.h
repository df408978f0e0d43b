#pragma once

#include "virtualphone/content/items.h"

#include <QDateTime>

namespace virtualphone {

/// What a slide lacks is empty.
struct Slide
{
    QString text;
    QByteArray jpeg = {};
    QByteArray amr = {};
    QByteArray video = {}; ///< 3GP
};

struct SlideShow
{
    std::uint32_t type;
    std::uint32_t status;
    QString address; ///< Of the other party.
    QDateTime date;
    QString subject;
    std::vector<Slide> slides;
};

Message toMultimediaMessage(const SlideShow& show);

} // namespace virtualphone
