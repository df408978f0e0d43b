#pragma once

#include "tamlin/dsp/image/image.h"

namespace tamlin {

/// Shrinks a picture with a separable windowed-sinc filter and centres it in a frame.
class CImageDownScale
{
public:
    /// The heights are negative, which says that the rows run top-down.
    struct Sizes
    {
        int scaledWidth = 0;
        int scaledHeight = 0;
        int frameWidth = 0;
        int frameHeight = 0;

        bool operator==(const Sizes&) const = default;
    };

    /// A positive `sourceHeight` means bottom-up rows. `fill` paints the frame's border black.
    void setup(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight, bool fill);

    Sizes sizes() const { return {m_scaledWidth, -m_scaledHeight, m_frameWidth, -m_frameHeight}; }
    bool isScaling() const { return m_scaling; }
    bool isFilling() const { return m_fill; }

    /// Does nothing unless isScaling(). `destination` has the frame's size and the source's type.
    void scale(const ByteImage& source, ByteImage& destination);

    /// Frees what the first scale() prepared.
    void release();

private:
    /// For each output sample, the weights of a run of input samples. The run may begin before the
    /// line and end behind it by up to `pad` samples, where the line is mirrored.
    struct Filter
    {
        struct Taps
        {
            int first = 0;
            std::vector<float> weights;
        };

        int pad = 0;
        std::vector<Taps> outputs;
    };

    static Filter designFilter(int inputCount, int outputCount);
    void prepare(ImageType type);
    void scaleRows(const ByteImage& source, int plane);
    void scaleColumns(ByteImage& destination, int plane);

    int m_sourceWidth = 0;
    int m_sourceHeight = 0;
    int m_scaledWidth = 0;
    int m_scaledHeight = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    bool m_bottomUp = false;
    bool m_scaling = false;
    bool m_fill = false;
    bool m_prepared = false;
    Filter m_horizontal;
    Filter m_vertical;
    CImage<float> m_intermediate;
    std::vector<float> m_line;
};

} // namespace tamlin
