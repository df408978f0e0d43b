/*
 * Finds the offered format that matches the chosen code of a music or video record, and derives a
 * video's output size from it.
 */
#include "tessaly/conversion/conversiondata_music.h"
#include "tessaly/conversion/conversiondata_video.h"

#include "tessaly/conversion/conversionutils.h"

namespace {

/// The last option of the code, as the dialogs choose by code alone.
template<typename Option>
const Option* lastOptionOf(const QList<Option>& options, int format)
{
    // With the codes 3, 5 and 3, a search for 3 returns the third option. The pointer leads into
    // the record's own list and is valid only until that list changes.
    for (auto option = options.crbegin(); option != options.crend(); ++option) {
        if (option->format == format)
            return &*option;
    }
    return nullptr;
}

} // namespace

const AudioFormatOption* CMEE_ConversionData_Music::selectedOption() const
{
    return lastOptionOf(formatOptions, format);
}

const VideoFormatOption* CMEE_ConversionData_Video::selectedOption() const
{
    return lastOptionOf(formatOptions, format);
}

QSize CMEE_ConversionData_Video::effectiveSize() const
{
    if (useOriginal)
        return originalSize;
    const VideoFormatOption* option = selectedOption();
    // With three resolutions, the indexes 0 to 2 pass.
    if (!option || resolutionIndex < 0 || resolutionIndex >= option->resolutions.size())
        return CMEE_ConversionUtils::kInvalidSize;
    const QString name =
        CMEE_ConversionUtils::DescriptionOf(option->resolutions.at(resolutionIndex));
    // This entry names no size of its own, so the source's size stands in.
    if (name.compare(QLatin1String("keep source"), Qt::CaseInsensitive) == 0)
        return originalSize;
    return CMEE_ConversionUtils::VideoResolutionFromName(name);
}
