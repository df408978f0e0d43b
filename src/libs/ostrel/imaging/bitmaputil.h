#pragma once

// The skin library's image utility: eight slots of up to 512 frames of one size each, the
// readers and writers of GIF, WBMP, OTA bitmap, PNG and BMP, and the operations on frames.

#include "platform/export.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRegion>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
struct png_struct_def;
struct png_info_def;

namespace platform {
class ResourceModule;
}

namespace ostrel {

/// A Windows colour: red in the low byte, then green and blue.
using COLORREF = std::uint32_t;
/// The colour that a COLORREF names.
inline QColor colorFromColorRef(COLORREF colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}
/// The colour of an ARGB word (0xAARRGGBB), as the frames' skins give theirs.
inline QColor colorFromArgb(std::uint32_t colour)
{
    return QColor::fromRgba(colour);
}
/// A module that resources come from: a language or theme module.
using ModuleHandle = const platform::ResourceModule*;

enum BitmapType : int {
    kImage = 0,
    kMask = 1,
    kBackground = 2,
    kResult = 3,
    kImage2 = 4,
    kMask2 = 5,
    kBackground2 = 6,
    kResult2 = 7,
};

enum BitmapFormat : int { kFormatBmp = 2, kFormatPng = 3, kFormatOta = 4, kFormatWbmp = 5 };

/// The outcome of the last operation, as GetLastError() gives it.
enum ZolbError : int {
    kZolbOk = 0,
    kZolbNoResource = 1,
    kZolbCannotOpen = 2,
    kZolbInvalidData = 3,
    kZolbFailed = 4,
    kZolbArgument1 = 5,
    kZolbArgument2 = 6,
    kZolbArgument3 = 7,
    kZolbWidth = 8,
    kZolbHeight = 9,
    kZolbNoFrame = 10,
    kZolbSourceX = 11,
    kZolbSourceY = 12,
    kZolbNoImage = 13,
    kZolbDrawing = 14,
    kZolbNoImageFrame = 15,
    kZolbNoMaskFrame = 16,
    kZolbNoBackgroundFrame = 17,
    kZolbOtaTooLarge = 19,
    kZolbWrite = 20,
    kZolbBadType = 21,
    kZolbEmptyResource = 22,
    kZolbPngDecode = 24,
    kZolbNoTemporaryFolder = 25,
    kZolbShortRead = 26,
    kZolbNoTemporaryFile = 27,
};

/// A slot's description: every frame has its width and height, and its rows are stride bytes of
/// blue, green and red, padded to four bytes.
struct QuibBitmapInfo
{
    int width = 0;
    int height = 0;

    int stride() const { return width * 3 + width % 4; }
    int dataSize() const { return stride() * height; }
};

class KAVREL_EXPORT CQuibBitmapUtil
{
public:
    static constexpr int kFrames = 512;
    static constexpr int kSlots = 8;

    /// One slot: frames of one size in Format_BGR888, with their delays in milliseconds.
    struct CQuibBitmap
    {
        std::array<QImage, kFrames> frames;
        std::array<std::uint32_t, kFrames> delays{};
        std::optional<QuibBitmapInfo> info;

        int GetFirstImageIndex() const;
        int GetNumberOfBitmaps() const;
    };

    CQuibBitmapUtil();
    virtual ~CQuibBitmapUtil();
    CQuibBitmapUtil(const CQuibBitmapUtil&) = delete;
    CQuibBitmapUtil& operator=(const CQuibBitmapUtil&) = delete;

    void Clear();

    // Slots and frames.
    CQuibBitmap* GetBitmapObject(int type) const;
    void SetBitmapObject(int type, std::unique_ptr<CQuibBitmap> slot);
    /// The frame, or a null image.
    QImage GetBitmapHandle(int type, int index) const;
    const QuibBitmapInfo* GetBitmapInfo(int type) const;
    int GetBitmapWidth(int type);
    int GetBitmapHeight(int type);
    int GetBitmapSize(int type);
    int GetNumberOfBitmaps(int type) const;
    int GetFirstBitmapIndex(int type) const;
    std::uint32_t GetFrameDelay(int type, int index);
    std::uint32_t SetFrameDelay(int type, int index, std::uint32_t milliseconds);
    /// The frame that was deleted, or a null image.
    QImage DeleteBitmap(int type, int index);

    // Settings; each returns the previous value.
    COLORREF SetGIFBkColor(COLORREF colour);
    std::uint32_t GetLoopCount() const { return m_loopCount; }
    std::uint32_t SetLoopCount(std::uint32_t count);
    bool SetGIFErrorDiffusion(bool on);
    int SetJPEGCompressionFactor(int factor);
    int GetLastError() const { return m_lastError; }
    /// Text reaches the utility as QString, so these convert nothing and answer 0.
    static int WideToMulti(const char16_t* wide, char* multi, int size);
    static int MultiToWide(const char* multi, char16_t* wide, int size);
    /// Errors are only kept for GetLastError: neither writes anything.
    void OutputLastError() const {}
    static void OutputDebugMsg(const QString&) {}

    // Loading; each gives the frame, or a null image.
    QImage QuibLoadBitmap(const QString& fileName, int type, int index);
    QImage QuibLoadBitmap(ModuleHandle module, std::uint32_t id, int type, int index);
    QImage LoadBitmapFromFile(const QString& fileName, int type, int index);
    QImage LoadBitmapFromRes(ModuleHandle module, std::uint32_t id, int type, int index);
    QImage LoadBitmapUsingStream(const QString& fileName, int type, int index);
    QImage LoadBitmapUsingStream(const QByteArray& data, int type, int index);
    /// The frames of an animated GIF file, as its blocks give them.
    struct CGIFFileStruct;
    QImage LoadGifPicture(const QByteArray& file, int type);
    QImage LoadWBMPFile(const QString& fileName, int type, int index);
    QImage LoadOTABMPFile(const QString& fileName, int type, int index);
    QImage LoadPNGFile(const QString& fileName, int type, int index);
    QImage LoadPNGFromMem(const QByteArray& data, int type, int index);
    /// The same readers on bytes already in memory.
    QImage LoadWBMPFromMem(const QByteArray& data, int type, int index);
    QImage LoadOTABMPFromMem(const QByteArray& data, int type, int index);
    /// Unpadded top-down blue-green-red pixels of width × height. 1 on success.
    int CreateBitmapFromData(int width, int height, const std::uint8_t* pixels, int type,
                             int index);

    // Saving and checking.
    /// Bytes written, 0 on failure.
    std::int64_t SaveBitmap(const QString& fileName, int format, int type, int index);
    std::int64_t EncodeSaveBMP(const QString& fileName, const QImage& frame);
    std::int64_t EncodeSavePNG(const QString& fileName, const QImage& frame);
    /// Error 19 when the frame is wider or higher than 255 pixels.
    std::int64_t EncodeSaveOTABMP(const QString& fileName, const QImage& frame);
    std::int64_t EncodeSaveWBMP(const QString& fileName, const QImage& frame);
    std::int64_t EncodeSaveGIF(const QString& fileName, int type, int index);
    std::int64_t EncodeSaveJPEG(const QString& fileName, int type, int index);
    bool IsFileValid(const QString& fileName) const;
    static int FilenameExtensionCompare(const QString& fileName, const QString& extension);

    // Blending, tiling, resizing and regions.
    int AlphaBlendBitmaps(int mode, int set, int index);
    int AlphaBlendBitmapsBGPos(int mode, int x, int y, int set, int index);
    void AlphaBlendFunction(const std::uint8_t* image, const std::uint8_t* mask,
                            const std::uint8_t* background, std::uint8_t* result,
                            std::size_t length);
    void DeleteAlphaBlendBuffers();
    /// Copies the widget's area at (x, y) into the set's background frame.
    QImage GetBackgroundStatic(QWidget* window, int x, int y, int width, int height, int set,
                               int index);
    /// The same from an image already painted, such as a back buffer.
    QImage GetBackgroundStatic(const QImage& source, int x, int y, int width, int height, int set,
                               int index);
    int CreateColorBackground(COLORREF colour, int set, int index);
    int CreateTiledBitmap(int width, int height, int type, int index);
    int Resize(int type, int index, int width, int height, int halftone);
    int ResizeRelative(int type, int index, int widthPercent, int heightPercent, int halftone);
    int ResizeDither(int type, int index, int sourceX, int sourceY, int sourceWidth,
                     int sourceHeight, int targetWidth, int targetHeight, int contrastDivisor,
                     int noiseLevel);
    QRegion BitmapToRegion(int type, int index, std::uint32_t colour, std::uint32_t tolerance);
    int MirrorSection(int type, int index, int x, int y, int width, int height, int mirrorX,
                      int mirrorY);
    int Clone(int sourceType, int sourceIndex, int targetType, int targetIndex);
    int CreateBitmapFromHandle(const QImage& bitmap, int type, int index);
    static QImage CreateBitmapFromBitmapSection(int x, int y, int width, int height,
                                                const QImage& bitmap);

    // Pixel data: padded top-down rows of the slot's data size, or unpadded ones (NA).
    int GetBitmapData(int type, int index, std::uint8_t* buffer);
    int SetBitmapData(int type, int index, const std::uint8_t* buffer);
    int GetBitmapDataNA(int type, int index, std::uint8_t* buffer);
    int SetBitmapDataNA(int type, int index, const std::uint8_t* buffer);
    std::vector<std::uint8_t> GetBitmapDataAlloc(int type, int index);
    std::vector<std::uint8_t> GetBitmapDataNAAlloc(int type, int index);

    // Showing frames in widgets.
    QImage SetBitmap(QWidget* label, int type, int index);
    /// Copies the frame's area at (sourceX, sourceY) to (x, y) of the widget, which shows it over
    /// what it paints itself until something is drawn there again. Non-zero on success.
    int SetBitmapStatic(QWidget* window, int x, int y, int width, int height, int type, int index,
                        int sourceX, int sourceY);
    /// The same, blended over what lies there with a constant alpha of 0 to 255; error 4 when the
    /// area reaches beyond the frame.
    int SetBitmapStaticAlpha(QWidget* window, int x, int y, int width, int height, int type,
                             int index, int sourceX, int sourceY, std::uint8_t alpha);

    static int TestColorMatch(std::uint32_t pixel, std::uint32_t colour, std::uint32_t tolerance);
    static int GetColorDifRatio(std::uint32_t a, std::uint32_t b);
    static std::uint32_t MixColors(std::uint32_t a, std::uint32_t b, int percent);
    static std::uint32_t FadeColor(std::uint32_t colour, int factor);
    static int Random(int n);
    /// 0..32767, as the system generator gives it.
    static int SystemRandom();
    static std::uint32_t GetPixel(int x, int y, const std::uint8_t* buffer, int width, int height);
    static int PutPixel(int x, int y, std::uint32_t colour, std::uint8_t* buffer, int width,
                        int height);

private:
    /// Every offset it keeps lies within the file; fewer than two frames leave it invalid.
    static CGIFFileStruct GetGIFFileStructure(const QByteArray& file);
    /// Each frame composed on a screen of the size and stored in the slot, with its delay.
    void LoadGIFFileImages(const QByteArray& file, const CGIFFileStruct& gif, QSize screen,
                           int type);
    QImage LoadPNG(png_struct_def* png, png_info_def* info, int type, int index);

    bool validType(int type) const { return type >= 0 && type < kSlots; }
    /// The slot's description; null, with error 21 for no such slot or 13 for no image, without.
    const QuibBitmapInfo* describedSlot(int type);
    /// A buffer of the slot's data size for a frame that exists; empty, with its error, else.
    std::vector<std::uint8_t> frameBuffer(int type, int index);
    CQuibBitmap& slotFor(int type, int width, int height);
    void replaceSlot(int type);
    QImage storeFrame(int type, int index, QImage frame);
    QImage imageFromRgbBuffer(int width, int height, const std::uint8_t* pixels);
    QImage loadMonochrome(const QByteArray& data, bool wbmp, int type, int index);
    QImage readWholeFile(const QString& fileName, QByteArray& data);
    std::int64_t encodeMonochrome(const QString& fileName, const QImage& frame, bool wbmp);
    int drawIntoWidget(QWidget* window, const QRect& destination, int type, int index,
                       QPoint source, std::optional<int> alpha);

    std::array<std::unique_ptr<CQuibBitmap>, kSlots> m_slots;
    std::uint32_t m_loopCount = 0;
    int m_jpegCompression = 50;
    bool m_gifErrorDiffusion = true;
    int m_lastError = kZolbOk;
    COLORREF m_gifBackground = 0xFFFFFFFF;
    int m_lastBlendedIndex = -1;
    /// The padded rows of the last blended frame's image and mask.
    std::vector<std::uint8_t> m_blendImage, m_blendMask;
    std::uint32_t m_blendRows = 0;
    std::uint32_t m_blendSet = 0;
};

} // namespace ostrel
