#pragma once

#include <cstddef>
#include <cstdint>

/// Conversions between pixel layouts of one picture size. Bytes between the end of a row's pixels
/// and the next row are left alone.
namespace tamlin::pixels {

/// A picture's bytes, and the distance between its rows (between luma rows, when it is planar).
template<typename Byte>
struct Rows
{
    Byte* data = nullptr;
    std::size_t pitch = 0;

    Byte* row(std::size_t index) const { return data + index * pitch; }
};

using Input = Rows<const std::uint8_t>;
using Output = Rows<std::uint8_t>;

struct Size
{
    std::size_t width = 0;
    std::size_t height = 0;
};

/// The bytes that a 4:2:0 picture occupies.
std::size_t planarSize(std::size_t pitch, std::size_t height);

void rgb24ToXrgb(Input in, Output out, Size size);
void rgbaToXrgb(Input in, Output out, Size size);
void bgraToXrgb(Input in, Output out, Size size);

enum class ChromaOrder { UFirst, VFirst };
enum class RgbLayout { Xrgb, Rgb24, Rgb565, Bgr565 };

void planarToRgb(Input in, ChromaOrder order, Output out, RgbLayout layout, Size size);
void copyPlanes(Input in, Output out, Size size);
/// Turns I420 into YV12 and back.
void swapChromaPlanes(Input in, Output out, Size size);
void uyvyToI420(Input in, Output out, Size size);
void copyRows(Input in, Output out, std::size_t rowBytes, std::size_t rows);

} // namespace tamlin::pixels
