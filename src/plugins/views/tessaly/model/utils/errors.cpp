#include "tessaly/model/utils/errors.h"

#include <QCoreApplication>

namespace {

struct ErrorText
{
    int code;
    const char* text;
    const char* comment; ///< Null for a text that is not translated.
};

constexpr ErrorText kErrorTexts[] = {
    {2, "An error occurred when reading the file.",
     "Error message: An error occurred when reading from the file."},
    {3, "An error occurred when writing to the file.",
     "Error message: An error occurred when writing to the file."},
    {4, "A fatal error occurred.", "Error message: A fatal error occurred."},
    {5, "A resource error occurred.", "Error message: A resource error occurred."},
    {6, "The file could not be opened.", "Error message: The file could not be opened."},
    {7, "The operation was aborted.", "Error message: The operation was aborted."},
    {8, "A timeout occurred.", "Error message: A timeout occurred."},
    {9, "An unspecified error occurred.", "Error message: An unspecified error occurred."},
    {10, "The file could not be removed.", "Error message: The file could not be removed."},
    {11, "The file could not be renamed.", "Error message: The file could not be renamed."},
    {12, "The position in the file could not be changed.",
     "Error message: The position in the file could not be changed."},
    {13, "The file could not be resized.", "Error message: The file could not be resized."},
    {14, "The file could not be accessed.", "Error message: The file could not be accessed."},
    {15, "The file could not be copied.", "Error message: The file could not be copied."},
    {16, "Cannot read the file content because the file is empty.",
     "Error message: Cannot read the file content because the file is empty."},
    {17, "The CSV file format is not supported. There are not enough attributes on row %1.",
     "Error message: The CSV file format is not supported. There are no enough attributes at row "
     "%1."},
    {18,
     "The CSV file format is not supported. Message type is missing or it is incorrect on row %1.",
     "Error message: The CSV file format is not supported. Message type is missing or it is "
     "incorrect at row %1."},
    {21, "File was not found or it is not supported by Messages.",
     "Error message: File was not found or it is not supported by Messages. Messages refers to the "
     "application name."},
    {22, "Error occurred when reading the image.",
     "Error message: Error occured when reading the image."},
    {23, "Messages does not support this image format.",
     "Error message: Message is not support this kind of image format."},
    {24, "The image file can be damaged because Messages is unable to read it.",
     "Error message: The image file can be damaged because Messages unable to read it."},
    {25, "An error occurred when reading the image.",
     "Error message: The image file reading caused unknown error."},
    {28, "Error occurred when writing the image.",
     "Error message: Error occured when writing the image."},
    {29, "Messages does not support this image format.",
     "Error message: Message is not support this kind of image format."},
    {30, "Error occurred when writing the image.",
     "Error message: Error occured when writing the image."},
    {33,
     "A recipient matched more than one of the recipient descriptor structures and MAPI_DIALOG was "
     "not set. No message was sent.",
     nullptr},
    {34, "The specified attachment was not found. No message was sent.", nullptr},
    {35, "The specified attachment could not be opened. No message was sent.", nullptr},
    {36, "The type of a recipient was not MAPI_TO, MAPI_CC, or MAPI_BCC. No message was sent.",
     nullptr},
    {37, "One or more unspecified errors occurred. No message was sent.", nullptr},
    {38, "There was insufficient memory to proceed. No message was sent.", nullptr},
    {39, "One or more recipients were invalid or did not resolve to any address.", nullptr},
    {40,
     "There was no default logon, and the user failed to log on successfully when the logon dialog "
     "box was displayed. No message was sent.",
     nullptr},
    {41, "The text in the message was too large. No message was sent.", nullptr},
    {42, "There were too many file attachments. No message was sent.", nullptr},
    {43, "There were too many recipients. No message was sent.", nullptr},
    {44, "A recipient did not appear in the address list. No message was sent.", nullptr},
    {45, "The user canceled one of the dialog boxes. No message was sent.", nullptr},
    {46, "The call succeeded and the message was sent.", nullptr},
    {49, "The file format is not supported.", "Error message: File format is unsupported."},
    {50, "The file is invalid.", "Error message: File is invalid."},
    {51, "The file is a video.", "Error message: File is a video."},
    {52, "The file is a music track.", "Error message: File is music."},
    {55, "A critical error occurred.", "Error message: Critical error occured."},
    {56, "Out of resources.", "Error message: Out of resource."},
    {57, "Not found.", "Error message: Not found."},
    {58, "Not supported.", "Error message: Not supported."},
    {59, "No permission.", "Error message: No permission."},
    {60, "A fatal error occurred.", "Error message: A fatal error occured."},
    {61, "The operation timed out.", "Error message: Operation timed out."},
    {62, "An invalid parameter.", "Error message: Invalid parameter."},
};

/// Pairs of a foreign value and the view's code.
struct Mapping
{
    int from;
    int to;
};

constexpr Mapping kImageReaderErrors[] = {{0, 25}, {1, 21}, {2, 22}, {3, 23}, {4, 24}};
constexpr Mapping kImageWriterErrors[] = {{0, 30}, {1, 28}, {2, 29}};
constexpr Mapping kMediaEngineErrors[] = {{1, 55}, {2, 60}, {3, 56}, {4, 57},
                                          {5, 58}, {6, 59}, {7, 61}, {8, 62}};
constexpr Mapping kMapiResults[] = {{0, 46},  {1, 45},  {2, 37},  {3, 40},  {5, 38},
                                    {9, 42},  {10, 43}, {11, 34}, {12, 35}, {14, 44},
                                    {15, 36}, {18, 41}, {21, 33}, {25, 39}};

template<std::size_t N>
int mapped(const Mapping (&table)[N], int value)
{
    for (const Mapping& mapping : table) {
        if (mapping.from == value)
            return mapping.to;
    }
    return -1;
}

constexpr int kLastFileError = QFile::CopyError;

} // namespace

int ErrorCodeFromFileError(QFile::FileError error)
{
    if (error == QFile::NoError)
        return 0;
    if (error > 0 && error <= kLastFileError)
        return int(error) + 1;
    return -1;
}

int ErrorCodeFromImageReaderError(QImageReader::ImageReaderError error)
{
    return mapped(kImageReaderErrors, int(error));
}

int ErrorCodeFromImageWriterError(QImageWriter::ImageWriterError error)
{
    return mapped(kImageWriterErrors, int(error));
}

int ErrorCodeFromMediaEngineError(int error)
{
    return mapped(kMediaEngineErrors, error);
}

int ErrorCodeFromMapiResult(int result)
{
    return mapped(kMapiResults, result);
}

QString GetErrorMessageText(int code)
{
    for (const ErrorText& error : kErrorTexts) {
        if (error.code != code)
            continue;
        if (!error.comment)
            return QString::fromLatin1(error.text);
        return QCoreApplication::translate("Error message", error.text, error.comment);
    }
    return QCoreApplication::translate("Error message", "An unknown error occurred.",
                                       "Error message: Unknown error occurred.");
}
