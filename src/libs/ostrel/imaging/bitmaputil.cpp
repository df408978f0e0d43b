#include "ostrel/imaging/bitmaputil.h"

#include <QFile>

#include <cstdlib>
#include <cstring>

namespace ostrel {

int CQuibBitmapUtil::CQuibBitmap::GetFirstImageIndex() const
{
    for (int index = 0; index < kFrames; ++index) {
        if (!frames[index].isNull())
            return index;
    }
    return -1;
}

int CQuibBitmapUtil::CQuibBitmap::GetNumberOfBitmaps() const
{
    int count = 0;
    for (const QImage& frame : frames)
        count += frame.isNull() ? 0 : 1;
    return count;
}

CQuibBitmapUtil::CQuibBitmapUtil()
{
    for (auto& slot : m_slots)
        slot = std::make_unique<CQuibBitmap>();
}

CQuibBitmapUtil::~CQuibBitmapUtil()
{
    Clear();
}

void CQuibBitmapUtil::Clear()
{
    for (auto& slot : m_slots)
        slot.reset();
    DeleteAlphaBlendBuffers();
}

CQuibBitmapUtil::CQuibBitmap* CQuibBitmapUtil::GetBitmapObject(int type) const
{
    return validType(type) ? m_slots[type].get() : nullptr;
}

void CQuibBitmapUtil::SetBitmapObject(int type, std::unique_ptr<CQuibBitmap> slot)
{
    if (validType(type))
        m_slots[type] = std::move(slot);
}

QImage CQuibBitmapUtil::GetBitmapHandle(int type, int index) const
{
    const CQuibBitmap* slot = GetBitmapObject(type);
    if (!slot || index < 0 || index >= kFrames)
        return {};
    return slot->frames[index];
}

const QuibBitmapInfo* CQuibBitmapUtil::GetBitmapInfo(int type) const
{
    const CQuibBitmap* slot = GetBitmapObject(type);
    return slot && slot->info ? &*slot->info : nullptr;
}

int CQuibBitmapUtil::GetBitmapWidth(int type)
{
    const QuibBitmapInfo* info = GetBitmapInfo(type);
    if (!info) {
        m_lastError = kZolbNoImage;
        return 0;
    }
    return info->width;
}

const QuibBitmapInfo* CQuibBitmapUtil::describedSlot(int type)
{
    if (!validType(type)) {
        m_lastError = kZolbBadType;
        return nullptr;
    }
    const QuibBitmapInfo* info = GetBitmapInfo(type);
    if (!info)
        m_lastError = kZolbNoImage;
    return info;
}

int CQuibBitmapUtil::GetBitmapHeight(int type)
{
    const QuibBitmapInfo* info = describedSlot(type);
    return info ? info->height : 0;
}

int CQuibBitmapUtil::GetBitmapSize(int type)
{
    const QuibBitmapInfo* info = describedSlot(type);
    return info ? info->dataSize() : 0;
}

int CQuibBitmapUtil::GetNumberOfBitmaps(int type) const
{
    const CQuibBitmap* slot = GetBitmapObject(type);
    return slot ? slot->GetNumberOfBitmaps() : 0;
}

int CQuibBitmapUtil::GetFirstBitmapIndex(int type) const
{
    const CQuibBitmap* slot = GetBitmapObject(type);
    const int index = slot ? slot->GetFirstImageIndex() : -1;
    return index < 0 ? 0 : index;
}

std::uint32_t CQuibBitmapUtil::GetFrameDelay(int type, int index)
{
    CQuibBitmap* slot = GetBitmapObject(type);
    if (!slot || index < 0 || index >= kFrames) {
        m_lastError = kZolbNoImage;
        return 0;
    }
    return slot->delays[index];
}

std::uint32_t CQuibBitmapUtil::SetFrameDelay(int type, int index, std::uint32_t milliseconds)
{
    CQuibBitmap* slot = GetBitmapObject(type);
    if (!slot || index < 0 || index >= kFrames) {
        m_lastError = kZolbNoImage;
        return 0;
    }
    return std::exchange(slot->delays[index], milliseconds);
}

QImage CQuibBitmapUtil::DeleteBitmap(int type, int index)
{
    CQuibBitmap* slot = GetBitmapObject(type);
    if (!slot || index < 0 || index >= kFrames)
        return {};
    QImage deleted = std::exchange(slot->frames[index], QImage());
    slot->delays[index] = 0;
    if (slot->GetFirstImageIndex() < 0)
        slot->info.reset();
    return deleted;
}

COLORREF CQuibBitmapUtil::SetGIFBkColor(COLORREF colour)
{
    return std::exchange(m_gifBackground, colour);
}

std::uint32_t CQuibBitmapUtil::SetLoopCount(std::uint32_t count)
{
    return std::exchange(m_loopCount, count);
}

bool CQuibBitmapUtil::SetGIFErrorDiffusion(bool on)
{
    return std::exchange(m_gifErrorDiffusion, on);
}

int CQuibBitmapUtil::SetJPEGCompressionFactor(int factor)
{
    if (factor < 0 || factor > 100) {
        m_lastError = kZolbArgument1;
        return -1;
    }
    return std::exchange(m_jpegCompression, factor);
}

void CQuibBitmapUtil::replaceSlot(int type)
{
    m_slots[type] = std::make_unique<CQuibBitmap>();
}

CQuibBitmapUtil::CQuibBitmap& CQuibBitmapUtil::slotFor(int type, int width, int height)
{
    const auto& info = m_slots[type]->info;
    if (info && (info->width != width || info->height != height))
        replaceSlot(type);
    return *m_slots[type];
}

QImage CQuibBitmapUtil::storeFrame(int type, int index, QImage frame)
{
    if (!validType(type) || index < 0 || index >= kFrames || frame.isNull())
        return {};
    if (frame.format() != QImage::Format_BGR888)
        frame = frame.convertToFormat(QImage::Format_BGR888);
    CQuibBitmap& slot = slotFor(type, frame.width(), frame.height());
    slot.frames[index] = frame;
    if (!slot.info)
        slot.info = QuibBitmapInfo{frame.width(), frame.height()};
    return frame;
}

QImage CQuibBitmapUtil::imageFromRgbBuffer(int width, int height, const std::uint8_t* pixels)
{
    QImage image(width, height, QImage::Format_BGR888);
    if (image.isNull())
        return {};
    const std::size_t rowBytes = std::size_t(width) * 3;
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels + rowBytes * y, rowBytes);
    return image;
}

int CQuibBitmapUtil::CreateBitmapFromData(int width, int height, const std::uint8_t* pixels,
                                          int type, int index)
{
    if (width <= 0) {
        m_lastError = kZolbArgument1;
        return 0;
    }
    if (height <= 0) {
        m_lastError = kZolbArgument2;
        return 0;
    }
    if (!pixels) {
        m_lastError = kZolbArgument3;
        return 0;
    }
    DeleteBitmap(type, index);
    QImage image = imageFromRgbBuffer(width, height, pixels);
    if (image.isNull()) {
        m_lastError = kZolbDrawing;
        return 0;
    }
    return storeFrame(type, index, image).isNull() ? 0 : 1;
}

QImage CQuibBitmapUtil::readWholeFile(const QString& fileName, QByteArray& data)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = kZolbCannotOpen;
        return {};
    }
    const qint64 size = file.size();
    data = file.readAll();
    if (data.size() != size) {
        m_lastError = kZolbShortRead;
        data.clear();
    }
    return {};
}

QImage CQuibBitmapUtil::QuibLoadBitmap(const QString& fileName, int type, int index)
{
    if (fileName.isEmpty()) {
        m_lastError = kZolbArgument1;
        return {};
    }
    DeleteBitmap(type, index);
    return LoadBitmapFromFile(fileName, type, index);
}

QImage CQuibBitmapUtil::QuibLoadBitmap(ModuleHandle module, std::uint32_t id, int type, int index)
{
    if (!module) {
        m_lastError = kZolbArgument1;
        return {};
    }
    if (id == 0) {
        m_lastError = kZolbArgument2;
        return {};
    }
    DeleteBitmap(type, index);
    QImage frame = LoadBitmapFromRes(module, id, type, index);
    if (!frame.isNull())
        m_lastError = kZolbOk;
    return frame;
}

bool CQuibBitmapUtil::IsFileValid(const QString& fileName) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(10);
    if (head.size() < 10)
        return false;
    const QString extension = fileName.section(QLatin1Char('.'), -1).toLower();
    if (extension == QLatin1String("gif")) {
        if (!head.startsWith("GIF") || !file.seek(file.size() - 1))
            return false;
        return file.read(1) == ";";
    }
    if (extension == QLatin1String("bmp"))
        return head.startsWith("BM");
    if (extension == QLatin1String("png"))
        return head.startsWith("\x89PNG\r\n\x1a\n");
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return head.startsWith("\xff\xd8");
    return true;
}

int CQuibBitmapUtil::FilenameExtensionCompare(const QString& fileName, const QString& extension)
{
    const QStringList parts = fileName.split(QLatin1Char('.'));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].compare(extension, Qt::CaseInsensitive) == 0)
            return 0;
    }
    return -1;
}

int CQuibBitmapUtil::SystemRandom()
{
    return std::rand() & 0x7FFF;
}

int CQuibBitmapUtil::Random(int n)
{
    if (n <= 0)
        return 0;
    const int divisor = 32767 / n;
    return divisor == 0 ? SystemRandom() : SystemRandom() / divisor;
}

int CQuibBitmapUtil::WideToMulti(const char16_t*, char*, int)
{
    return 0;
}

int CQuibBitmapUtil::MultiToWide(const char*, char16_t*, int)
{
    return 0;
}

} // namespace ostrel
