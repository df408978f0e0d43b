#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace tamlin {

enum class ImageType {
    Planar,      ///< YUV 4:2:0 in three planes: Y, U, V
    Interleaved, ///< one plane with blue, green and red for each pixel
};

/// A picture has two cursors for each channel. They start on its first and on its second row.
enum class CursorSet { First, Second };

/// A picture in memory, over its own buffer or over one that is lent to it.
template<typename T>
class CImage
{
public:
    CImage() = default;
    CImage(int width, int height, T* buffer, int padding, ImageType type)
    {
        describe(width, height, padding, type);
        attach(buffer);
    }

    CImage(CImage&&) = default;
    CImage& operator=(CImage&&) = default;

    /// `padding` counts the unused elements at the end of an interleaved row.
    void describe(int width, int height, int padding, ImageType type)
    {
        m_width = width;
        m_height = height;
        m_type = type;
        m_stride = isPlanar() ? width : 3 * width + padding;
    }

    /// Uses `buffer`, which holds size() elements; without one the picture allocates its own.
    void attach(T* buffer)
    {
        m_owned.assign(buffer ? 0 : size(), T());
        m_data = buffer ? buffer : m_owned.data();
        for (int channel = 0; channel < kChannelCount; ++channel) {
            setCursor(channel, 0, 0, CursorSet::First);
            setCursor(channel, 1, 0, CursorSet::Second);
        }
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    ImageType type() const { return m_type; }
    bool isPlanar() const { return m_type == ImageType::Planar; }
    int planeCount() const { return isPlanar() ? 3 : 1; }
    int channelsPerPixel() const { return isPlanar() ? 1 : 3; }

    /// By how much `plane` is smaller than the picture, in each direction.
    static int subsampling(int plane) { return plane == 0 ? 1 : 2; }
    int planeWidth(int plane) const { return m_width / subsampling(plane); }
    int planeHeight(int plane) const { return m_height / subsampling(plane); }
    std::size_t size() const { return planeOffset(planeCount()); }

    T* row(int plane, int index) { return m_data + rowOffset(plane, index); }
    const T* row(int plane, int index) const { return m_data + rowOffset(plane, index); }

    void setCursor(int channel, int row, int column, CursorSet set = CursorSet::First)
    {
        cursor(channel, set) = isPlanar() ? rowOffset(channel, row) + column
                                          : rowOffset(0, row) + kChannelCount * column + channel;
    }

    /// The cursor's element. The cursor moves one pixel to the right.
    T& next(int channel, CursorSet set = CursorSet::First)
    {
        return take(cursor(channel, set), channelsPerPixel());
    }

    /// The element of the first set's cursor, which moves one row down.
    T& nextRow(int channel)
    {
        return take(cursor(channel, CursorSet::First), stride(isPlanar() ? channel : 0));
    }

    void fillBlack()
    {
        constexpr T kBlackLuma = 16;
        constexpr T kNeutralChroma = 128;
        std::fill(m_data, m_data + planeOffset(1), isPlanar() ? kBlackLuma : T());
        std::fill(m_data + planeOffset(1), m_data + size(), kNeutralChroma);
    }

private:
    static constexpr int kChannelCount = 3;

    std::size_t& cursor(int channel, CursorSet set) { return m_cursors[int(set)][channel]; }

    T& take(std::size_t& offset, std::size_t step)
    {
        return m_data[std::exchange(offset, offset + step)];
    }

    std::size_t stride(int plane) const { return plane == 0 ? m_stride : m_width / 2; }

    std::size_t planeOffset(int plane) const
    {
        if (plane == 0)
            return 0;
        return stride(0) * m_height + (plane - 1) * stride(1) * planeHeight(1);
    }

    std::size_t rowOffset(int plane, int index) const
    {
        return planeOffset(plane) + stride(plane) * index;
    }

    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    ImageType m_type = ImageType::Planar;
    T* m_data = nullptr;
    std::vector<T> m_owned;
    std::array<std::array<std::size_t, kChannelCount>, 2> m_cursors{}; ///< offsets into m_data
};

using ByteImage = CImage<unsigned char>;

} // namespace tamlin
