/*
 * Chains the RGB converter and the scaler to produce planar pictures. The constructor sets up the
 * stages, and convert() then takes one of four paths, depending on the input type and on whether
 * the scaler has to shrink. The intermediate picture is allocated only when both stages run.
 */
#include "tamlin/dsp/image/videoproc.h"

namespace tamlin {
namespace {

// The source must not exceed the destination, or the offsets turn negative.
void copyCentred(const ByteImage& source, ByteImage& destination)
{
    destination.fillBlack();
    for (int plane = 0; plane < source.planeCount(); ++plane) {
        const int divisor = ByteImage::subsampling(plane);
        const int top = (destination.height() - source.height()) / 2 / divisor;
        const int left = (destination.width() - source.width()) / 2 / divisor;
        for (int y = 0; y < source.planeHeight(plane); ++y) {
            std::copy_n(source.row(plane, y), source.planeWidth(plane),
                        destination.row(plane, top + y) + left);
        }
    }
}

} // namespace

CVideoProc::CVideoProc(int sourceWidth, int sourceHeight, int destinationWidth,
                       int destinationHeight, bool rgbInput)
    : m_rgbInput(rgbInput)
{
    if (rgbInput) {
        m_rgbToYuv.setup(sourceWidth, sourceHeight);
        // The converter may have cut the size to multiples of 4, and the scaler has to be planned
        // for what it will really receive.
        sourceWidth = m_rgbToYuv.width();
        sourceHeight = m_rgbToYuv.height();
    }
    // The scaler reads a positive height as bottom-up rows, hence the sign change for top-down
    // pictures.
    m_scaler.setup(sourceWidth, -sourceHeight, destinationWidth, destinationHeight, true);
    if (rgbInput && m_scaler.isScaling())
        m_intermediate = ByteImage(sourceWidth, sourceHeight, nullptr, 0, ImageType::Planar);
}

void CVideoProc::convert(const ByteImage& source, ByteImage& destination)
{
    if (m_rgbInput && m_scaler.isScaling()) {
        m_rgbToYuv.convert(source, m_intermediate);
        m_scaler.scale(m_intermediate, destination);
    } else if (m_rgbInput) {
        // No centring is needed here, because the converter fills by itself after setup().
        m_rgbToYuv.convert(source, destination);
    } else if (m_scaler.isScaling()) {
        m_scaler.scale(source, destination);
    } else {
        copyCentred(source, destination);
    }
}

} // namespace tamlin
