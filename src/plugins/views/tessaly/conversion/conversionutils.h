#pragma once

#include "tessaly/conversion/compatibilityresult.h"

#include <QSize>
#include <QString>

class AMEE_ConversionData;
class AMEE_ConversionDialog;
class AMEE_ConversionOperation;
class CAsyncManager;
class CMEE_ConversionData_BusinessCard;
class CMEE_ConversionData_Image;
class CMEE_ConversionData_Music;
class CMEE_ConversionData_Video;
class QIODevice;
class QObject;
class QWidget;

namespace tamlin {
class ParameterElement;
}

/// The rule book of the media conversion: what a file is, whether common phones show it, the
/// texts that explain a problem, and the dialogs and operations of each kind of item.
class CMEE_ConversionUtils
{
public:
    // Image format codes.
    static constexpr int kImageJpeg = 0;
    /// A code that no file is recognised as; it counts as widely supported.
    static constexpr int kImageUnnamed = 1;
    static constexpr int kImagePng = 2;
    static constexpr int kImageSvg = 3;
    static constexpr int kImageBmp = 4;
    static constexpr int kImageOther = 5;
    // Audio format codes.
    static constexpr int kAudioAmr = 0;
    static constexpr int kAudioMidi = 1;
    static constexpr int kAudioUnknown = 8;
    // Video format codes.
    static constexpr int kVideo3gp = 0;
    static constexpr int kVideoUnknown = 6;

    static const QSize kInvalidSize;
    static const QSize kImageSmall;
    static const QSize kImageMedium;
    static const QSize kImageLarge;
    /// The largest image and video that common phones show.
    static const QSize kImageLimit;
    static const QSize kVideoLimit;

    /// 0 when done; -1 without a record; otherwise a plug-in error code.
    static int FillOriginalInfo(AMEE_ConversionData* record, const QString& path, QObject* owner);
    static CompatibilityResult CheckCoreCompatibility(const AMEE_ConversionData* record,
                                                      bool sourceValues);
    /// Whether the card holds a picture that loads as an image.
    static bool CheckCoreCompatibility_BusinessCard(const QString& path);
    static bool CheckCoreCompatibility_BusinessCard(const QByteArray& vCard);

    static QString AttachmentTypeName(int kind);
    static QString CannotConvertMessage(const CompatibilityResult& result, const QString& name,
                                        int kind, const QString& action);
    static QString NotWidelySupportedMessage(const CompatibilityResult& result, const QString& name,
                                             int kind, const QString& action);
    static QString CannotAddMessage(int code, const QString& name);

    /// Null for text and any kind without a record.
    static AMEE_ConversionData* CreateConversionData(int kind, int slideDuration);
    static AMEE_ConversionDialog* CreateConversionDialog(AMEE_ConversionData* record,
                                                         QWidget* parent, int creationMode);
    /// Not yet queued: the progress dialog queues it.
    static AMEE_ConversionOperation*
    CreateConversionOperation(QWidget* owner, CAsyncManager* manager, const QString& sourcePath,
                              QIODevice* destination, AMEE_ConversionData* record);

    static int AudioFormatFromName(const QString& name);
    static int VideoFormatFromName(const QString& name);
    static QString AudioMimeType(int format, QString& extension);
    static QString VideoMimeType(int format, QString& extension);
    /// The invalid size for any name but the five sizes that the engine names.
    static QSize VideoResolutionFromName(const QString& name);

    /// An element's description; empty without one.
    static QString DescriptionOf(const tamlin::ParameterElement& element);

private:
    static int FillOriginalInfo_Image(CMEE_ConversionData_Image* record, const QString& path);
    static int ReadImageInfo(CMEE_ConversionData_Image* record, class QIODevice* device,
                             const QString& fileName);
    static int FillOriginalInfo_Music(CMEE_ConversionData_Music* record, const QString& path);
    static int FillOriginalInfo_Video(CMEE_ConversionData_Video* record, const QString& path);
    static int FillOriginalInfo_BusinessCard(CMEE_ConversionData_BusinessCard* record,
                                             const QString& path, QObject* owner);
};
