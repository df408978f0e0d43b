#pragma once

#include <QList>
#include <QString>

#include <array>
#include <memory>

class AMEE_ConversionData;

/// The files on their way into an edited message, with the options that were chosen for them. It
/// outlives the content views: when a text message becomes a multimedia message, the new view works
/// off what the old one queued.
struct CMEE_ConversionQueue
{
    /// Media kinds 0 image, 1 music, 2 video, 3 text, 4 business card.
    static constexpr int kKindCount = 5;

    /// Where a multimedia view puts the next items.
    enum PlacementMode {
        PlaceOnCurrentSlide = 0,
        PlaceDropped = 1,
        PlaceCarriedOver = 2,
    };

    /// A queued file. Its record is shared with a conversion that may outlive the queue's use of
    /// it: a cancelled conversion still writes until its operation ends.
    struct Entry
    {
        QString path;
        std::shared_ptr<AMEE_ConversionData> record;
    };

    CMEE_ConversionQueue();
    ~CMEE_ConversionQueue();
    CMEE_ConversionQueue(const CMEE_ConversionQueue&) = delete;
    CMEE_ConversionQueue& operator=(const CMEE_ConversionQueue&) = delete;

    int GetPendingCount() const;

    /// The options last confirmed for each kind; none for text.
    std::array<std::unique_ptr<AMEE_ConversionData>, kKindCount> templates;
    int placementMode = PlaceOnCurrentSlide;
    std::array<QList<Entry>, kKindCount> pending;
};
