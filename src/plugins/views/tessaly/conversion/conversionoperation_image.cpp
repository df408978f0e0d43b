/*
 * Converts a picture in one pass: probe the source, prepare the writer, decode, scale and encode
 * into the destination. Reader and writer are both checked before the costly decoding, and the
 * cancel flag is looked at between the steps until the encoding starts. The record gets its MIME
 * type before the decoding and its new name after a successful write; m_result turns true last.
 */
#include "tessaly/conversion/conversionoperation_image.h"

#include "tessaly/conversion/conversionutils.h"
#include "tessaly/model/utils/errors.h"

#include <QImageReader>
#include <QImageWriter>

namespace {

struct OutputFormat
{
    QByteArray writerFormat;
    QString mimeType;
    QString extension;
};

OutputFormat outputFormatOf(int code)
{
    switch (code) {
    case CMEE_ConversionUtils::kImageJpeg:
        return {"jpeg", QStringLiteral("image/jpeg"), QStringLiteral("jpg")};
    case CMEE_ConversionUtils::kImagePng:
        return {"png", QStringLiteral("image/png"), QStringLiteral("png")};
    default:
        return {};
    }
}

} // namespace

void CMEE_ConversionOperation_Image::run()
{
    if (!mp_record || !mp_destination)
        return;
    const int format = mp_record->effectiveFormat();
    emit Progress(1);

    QImageReader reader(m_sourcePath);
    reader.setAutoDetectImageFormat(true);
    if (!reader.canRead()) {
        emit Error(ErrorCodeFromImageReaderError(reader.error()));
        return;
    }
    emit Progress(20);

    const OutputFormat output = outputFormatOf(format);
    QImageWriter writer(mp_destination, output.writerFormat);
    writer.setQuality(mp_record->quality);
    // canWrite opens the destination when it is not open yet, which is why it is closed after the
    // write.
    if (!writer.canWrite()) {
        emit Error(ErrorCodeFromImageWriterError(writer.error()));
        return;
    }
    mp_record->mimeType = output.mimeType;
    emit Progress(30);
    if (isCancelled())
        return;

    QImage image = reader.read();
    if (image.isNull()) {
        emit Error(ErrorCodeFromImageReaderError(reader.error()));
        return;
    }
    emit Progress(50);
    if (isCancelled())
        return;

    const QSize target = mp_record->effectiveSize();
    // The target is a box, not the exact result: 3000x1500 scaled into 1600x1200 becomes 1600x800.
    // A smaller picture is enlarged in the same way.
    if (target != CMEE_ConversionUtils::kInvalidSize && target != image.size())
        image = image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    emit Progress(70);
    if (isCancelled())
        return;

    const bool written = writer.write(image);
    mp_destination->close();
    if (!written) {
        emit Error(ErrorCodeFromImageWriterError(writer.error()));
        return;
    }
    emit Progress(90);
    mp_record->targetName =
        OutputName(mp_record->sourceName, format != mp_record->originalFormat, output.extension);
    m_result = true;
}
