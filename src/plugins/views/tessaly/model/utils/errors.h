#pragma once

#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QString>

/// The view's error codes and their texts. A code of 0 is no error; -1 from a mapping is no code.
namespace tessaly {

inline constexpr int kNoError = 0;
inline constexpr int kErrorInvalidParameter = 8; ///< Also "not done" of the base messages.
inline constexpr int kErrorFileNotOpened = 6;
inline constexpr int kErrorEmptyFile = 16;
/// Carry the row as %1.
inline constexpr int kErrorCsvTooFewFields = 17;
inline constexpr int kErrorCsvBadKind = 18;
inline constexpr int kErrorFileFormat = 49;
inline constexpr int kErrorInvalidFile = 50;

} // namespace tessaly

int ErrorCodeFromFileError(QFile::FileError error);
int ErrorCodeFromImageReaderError(QImageReader::ImageReaderError error);
int ErrorCodeFromImageWriterError(QImageWriter::ImageWriterError error);
/// From the media engine's error codes.
int ErrorCodeFromMediaEngineError(int error);
/// From the results of the mail interface that codes 33 to 46 describe.
int ErrorCodeFromMapiResult(int result);
/// "An unknown error occurred." for a code without a text of its own.
QString GetErrorMessageText(int code);
