/*
 * Central helpers around the conversion of attachments. CreateConversionData makes the record for
 * a kind, and FillOriginalInfo inspects the source and stores its names, format, MIME type, size
 * and the options that the engine offers. CheckCoreCompatibility judges the record, and the
 * message functions put the outcome into words. The same record is then bound to a dialog or an
 * operation by the two other factories. kind() drives the switches, so a new kind needs a case in
 * each of them. Format codes double as table indexes, which ties the tables to the format
 * constants.
 */
#include "tessaly/conversion/conversionutils.h"

#include "phone/versitconverter.h"
#include "tessaly/conversion/conversiondata_businesscard.h"
#include "tessaly/conversion/conversiondata_image.h"
#include "tessaly/conversion/conversiondata_music.h"
#include "tessaly/conversion/conversiondata_video.h"
#include "tessaly/conversion/conversiondialog_businesscard.h"
#include "tessaly/conversion/conversiondialog_image.h"
#include "tessaly/conversion/conversiondialog_media.h"
#include "tessaly/conversion/conversionoperation_businesscard.h"
#include "tessaly/conversion/conversionoperation_image.h"
#include "tessaly/conversion/conversionoperation_media.h"
#include "tessaly/conversion/engineinspection.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/messages/amessage.h"
#include "tessaly/model/utils/errors.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/model/utils/utils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPixmap>
#include <QSvgRenderer>

// Means "no size": VideoResolutionFromName returns it for an unknown name, and the image operation
// leaves a picture unscaled when the target equals it. A default-constructed QSize has the same
// value.
const QSize CMEE_ConversionUtils::kInvalidSize(-1, -1);
const QSize CMEE_ConversionUtils::kImageSmall(160, 120);
const QSize CMEE_ConversionUtils::kImageMedium(640, 480);
const QSize CMEE_ConversionUtils::kImageLarge(1600, 1200);
// The limits are what CheckCoreCompatibility measures against, separately from the sizes above, so
// a changed preset does not move the limit.
const QSize CMEE_ConversionUtils::kImageLimit(1600, 1200);
const QSize CMEE_ConversionUtils::kVideoLimit(320, 240);

namespace {

// One spelling of a format and its code. Several spellings may share a code.
struct FormatName
{
    const char* name;
    int code;
};

// The MIME type and the extension of one format; its code is its position in the table.
struct FormatType
{
    const char* mimeType;
    const char* extension;
};

// Suffixes and the engine's format names are both looked up here. "mid" and "midi" share code 1,
// so there are nine names for eight types.
constexpr FormatName kAudioNames[] = {{"amr", 0}, {"mid", 1}, {"midi", 1}, {"aac", 2}, {"m4a", 3},
                                      {"mp4", 4}, {"mp3", 5}, {"wma", 6},  {"wav", 7}};
// The order must follow the codes above: code 5, "mp3", is the sixth entry. An entry inserted in
// the middle would shift the types of all later codes.
constexpr FormatType kAudioTypes[] = {
    {"audio/amr", "amr"}, {"audio/midi", "mid"}, {"audio/aac", "aac"}, {"audio/m4a", "m4a"},
    {"audio/mp4", "mp4"}, {"audio/mp3", "mp3"},  {"audio/wma", "wma"}, {"audio/wav", "wav"}};

// "mpg" and "mpeg" share code 4, so a file named "a.mpeg" gets the extension "mpg" when its type
// is looked up.
constexpr FormatName kVideoNames[] = {{"3gp", 0}, {"mp4", 1},  {"avi", 2}, {"mov", 3},
                                      {"mpg", 4}, {"mpeg", 4}, {"wmv", 5}};
// Ordered by the codes above, as for audio: code 3, "mov", gives "video/quicktime".
constexpr FormatType kVideoTypes[] = {{"video/3gpp", "3gp"}, {"video/mp4", "mp4"},
                                      {"video/avi", "avi"},  {"video/quicktime", "mov"},
                                      {"video/mpeg", "mpg"}, {"video/x-ms-wmv", "wmv"}};

// The names are those that QImageReader reports, not file suffixes: a ".jpg" file is found as
// "jpeg". Other readable formats become kImageOther.
constexpr FormatName kImageReaderFormats[] = {{"jpeg", 0}, {"png", 2}, {"bmp", 4}};
// ReadImageInfo indexes this list with the record's format and checks no range, so each image code
// it stores needs an entry. The empty strings hold the places of codes without a MIME type.
constexpr const char* kImageMimeTypes[] = {"image/jpeg",    "",          "image/png",
                                           "image/svg+xml", "image/bmp", ""};

// The resolutions that VideoResolutionFromName recognises; a size that is missing here is reported
// as kInvalidSize.
constexpr QSize kVideoSizes[] = {{128, 96}, {176, 144}, {320, 240}, {352, 288}, {640, 360}};

// Results of the FillOriginalInfo functions, where 0 means success. kNoRecord also covers an
// unknown kind and a card whose owner has no message manager.
constexpr int kNoRecord = -1;
constexpr int kNoContent = 49;
constexpr int kEngineCannotOpen = 50;
constexpr int kSvgUnreadable = 23;
constexpr int kReaderDeviceError = 22;

template<std::size_t count>
int codeOf(const FormatName (&table)[count], const QString& name, int unknown)
{
    // Upper and lower case do not matter: "MP3" in the audio table gives 5. The caller chooses the
    // value for a name that is not listed, because each table has its own "unknown" code.
    for (const FormatName& entry : table) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.code;
    }
    return unknown;
}

template<std::size_t count>
QString typeOf(const FormatType (&table)[count], int code, QString& extension)
{
    // A code outside the table, such as an "unknown" one, clears the extension too, so that the
    // caller does not go on with an old value. Video code 0 gives "video/3gpp" and "3gp".
    if (code < 0 || code >= int(count)) {
        extension.clear();
        return {};
    }
    extension = QString::fromLatin1(table[code].extension);
    return QString::fromLatin1(table[code].mimeType);
}

QString withCapital(QString text)
{
    // An empty text has no first character to change, so it is returned as it is.
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

QString problemText(const char* text, const QString& name, const QString& action)
{
    // `text` is the key under which the translation is found, so a changed wording at a caller
    // loses its translation until the catalogue follows. Both arguments go into one arg() call, so
    // a "%2" inside a file name is not taken for a placeholder. The capital is set last, on the
    // finished sentence.
    return withCapital(QCoreApplication::translate(
                           "Error message", text,
                           "%1 is the name of the item, %2 is the following action sentence")
                           .arg(name, action));
}

bool withinLimit(const QSize& size, const QSize& limit)
{
    // Each side is compared with its own limit, and the limit itself still passes: 1600x1200 fits
    // 1600x1200, but the upright 1200x1600 does not, because its height exceeds 1200. An invalid
    // or zero size passes.
    return size.width() <= limit.width() && size.height() <= limit.height();
}

bool isPictureField(const phone::CA_FIELD_RECORD& field)
{
    // The pointer is part of the test, so a caller may dereference value.picture once this returns
    // true.
    return field.category == phone::kCategoryPersonal && field.subType == phone::field::kThumbnail
           && field.value.picture;
}

bool loadsAsPicture(const phone::PictureRecord& picture)
{
    // A record whose size field does not match the structure is rejected before its data is used.
    if (picture.size != sizeof(phone::PictureRecord) || !picture.data)
        return false;
    // Decoding is the real test: bytes that Qt cannot load do not count as a picture. QPixmap
    // needs the GUI application, so this belongs on the GUI thread.
    QPixmap pixmap;
    return pixmap.loadFromData(picture.data, picture.dataLength);
}

/// Fills a conversion record's options from what the engine offers for a source.
template<typename Option, typename Record>
void addOffers(Record* record, const CEngineInspection& engine,
               int (*formatFromName)(const QString&), int unknown)
{
    // formatFromName and `unknown` must come from the same table, since `unknown` is how a failed
    // lookup is recognised. Offers in a format without a code are left out, and the others keep
    // the engine's order. The lists of choices stay empty here; the callers fill them by the
    // option's key.
    for (const CEngineInspection::Offer& offer : engine.Offers()) {
        const int format = formatFromName(offer.description);
        if (format == unknown)
            continue;
        Option option;
        option.name = offer.description;
        option.key = offer.key;
        option.format = format;
        record->formatOptions.append(option);
    }
}

/// The manager of the message or folder that is to receive an item.
CMessageManager* messageManagerOf(const QObject* owner)
{
    // qobject_cast gives null for a null owner as well, so a missing owner and one of another type
    // both end in the null below.
    if (const auto* message = qobject_cast<const AMessage*>(owner))
        return CMessageUtils::GetMessageManager(message);
    if (const auto* folder = qobject_cast<const CMessageFolder*>(owner))
        return CMessageUtils::GetFolderMessageManager(folder);
    return nullptr;
}

} // namespace

int CMEE_ConversionUtils::AudioFormatFromName(const QString& name)
{
    return codeOf(kAudioNames, name, kAudioUnknown);
}

int CMEE_ConversionUtils::VideoFormatFromName(const QString& name)
{
    return codeOf(kVideoNames, name, kVideoUnknown);
}

QString CMEE_ConversionUtils::AudioMimeType(int format, QString& extension)
{
    return typeOf(kAudioTypes, format, extension);
}

QString CMEE_ConversionUtils::VideoMimeType(int format, QString& extension)
{
    return typeOf(kVideoTypes, format, extension);
}

QSize CMEE_ConversionUtils::VideoResolutionFromName(const QString& name)
{
    for (const QSize& size : kVideoSizes) {
        // The name must match exactly, with a small "x" and no spaces: "320x240" is found, "320 x
        // 240" is not.
        if (name == QStringLiteral("%1x%2").arg(size.width()).arg(size.height()))
            return size;
    }
    return kInvalidSize;
}

QString CMEE_ConversionUtils::DescriptionOf(const tamlin::ParameterElement& element)
{
    const char16_t* description = element.getDescription();
    // An element may come without a description, and the null pointer must not reach fromUtf16 as
    // text.
    return description ? QString::fromUtf16(description) : QString();
}

int CMEE_ConversionUtils::FillOriginalInfo(AMEE_ConversionData* record, const QString& path,
                                           QObject* owner)
{
    if (!record)
        return kNoRecord;

    // Override cursors form a stack, so each one set needs its restore. The cases therefore store
    // their result and break instead of returning.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int result = kNoRecord;
    switch (record->kind()) {
    case AMEE_ConversionData::Image:
        // The casts in this switch are static and rely on kind() telling the record's true class.
        // CreateConversionData keeps that pairing when it makes the records.
        result = FillOriginalInfo_Image(static_cast<CMEE_ConversionData_Image*>(record), path);
        break;
    case AMEE_ConversionData::Music:
        result = FillOriginalInfo_Music(static_cast<CMEE_ConversionData_Music*>(record), path);
        break;
    case AMEE_ConversionData::Video:
        result = FillOriginalInfo_Video(static_cast<CMEE_ConversionData_Video*>(record), path);
        break;
    case AMEE_ConversionData::BusinessCard:
        // Only the card needs the owner, to find out whether the receiving message or folder has a
        // manager.
        result = FillOriginalInfo_BusinessCard(
            static_cast<CMEE_ConversionData_BusinessCard*>(record), path, owner);
        break;
    default:
        break;
    }
    QApplication::restoreOverrideCursor();
    return result;
}

int CMEE_ConversionUtils::FillOriginalInfo_Image(CMEE_ConversionData_Image* record,
                                                 const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ErrorCodeFromFileError(file.error());
    // Only the file's name goes along with the open device: ReadImageInfo works on any device and
    // needs the name for the record and for its suffix.
    const int result = ReadImageInfo(record, &file, QFileInfo(path).fileName());
    file.close();
    return result == kReaderDeviceError ? ErrorCodeFromFileError(file.error()) : result;
}

int CMEE_ConversionUtils::ReadImageInfo(CMEE_ConversionData_Image* record, QIODevice* device,
                                        const QString& fileName)
{
    if (!record || !device)
        return kNoRecord;
    // The names are stored before anything can fail, so a message about an unreadable picture can
    // still name it.
    record->SetNames(fileName);

    // SVG is recognised by the suffix alone, in any case, while other pictures are recognised by
    // their content. An SVG is marked to go in as it is; there is no SVG branch among the output
    // formats of the image operation.
    if (QFileInfo(fileName).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        record->originalFormat = kImageSvg;
        record->useOriginal = true;
        QSvgRenderer renderer;
        if (!renderer.load(device->readAll()))
            return kSvgUnreadable;
        // A vector picture has no pixel size of its own, so the renderer's default size stands in
        // for it in the resolution check.
        record->originalSize = renderer.defaultSize();
    } else {
        QImageReader reader(device);
        // The content decides, so a PNG that is named "a.jpg" is still recorded as PNG.
        reader.setAutoDetectImageFormat(true);
        if (!reader.canRead())
            return ErrorCodeFromImageReaderError(reader.error());
        record->originalFormat =
            codeOf(kImageReaderFormats, QString::fromLatin1(reader.format()), kImageOther);
        // The size is asked from the reader without decoding the picture. A format that cannot
        // tell it gives an invalid size, which passes the resolution check.
        record->originalSize = reader.size();
    }
    record->mimeType = QString::fromLatin1(kImageMimeTypes[record->originalFormat]);
    return 0;
}

int CMEE_ConversionUtils::FillOriginalInfo_Music(CMEE_ConversionData_Music* record,
                                                 const QString& path)
{
    if (!record)
        return kNoRecord;
    // Emptied first, because addOffers appends: filling the same record twice would otherwise list
    // each option twice.
    record->formatOptions.clear();
    record->SetNames(QFileInfo(path).fileName());
    // The suffix decides the format, not the content: "song.MIDI" gives code 1 and "audio/midi".
    record->originalFormat = AudioFormatFromName(QFileInfo(path).suffix());
    QString extension;
    record->mimeType = AudioMimeType(record->originalFormat, extension);
    // MIDI is settled without the engine: the file goes in as it is, and its list of options stays
    // empty.
    if (record->originalFormat == kAudioMidi) {
        record->useOriginal = true;
        return 0;
    }

    const CEngineInspection engine(path);
    if (!engine.IsOpen())
        return kEngineCannotOpen;
    // An engine that does not tell the value passes this test, because an empty optional does not
    // equal 0. Only a clear 0 means that there is no audio.
    if (engine.Integer(u"source.container.audio") == 0)
        return kNoContent;

    addOffers<AudioFormatOption>(record, engine, &AudioFormatFromName, kAudioUnknown);
    // The bitrates are asked per option, since each format has its own. The record's qualityIndex
    // points into this list when the conversion is planned, so its order must be kept.
    for (AudioFormatOption& option : record->formatOptions)
        option.bitrates = engine.Choices(option.key, u"audioBitrate");
    return 0;
}

int CMEE_ConversionUtils::FillOriginalInfo_Video(CMEE_ConversionData_Video* record,
                                                 const QString& path)
{
    if (!record)
        return kNoRecord;
    record->formatOptions.clear();
    record->SetNames(QFileInfo(path).fileName());
    record->originalFormat = VideoFormatFromName(QFileInfo(path).suffix());
    QString extension;
    record->mimeType = VideoMimeType(record->originalFormat, extension);

    const CEngineInspection engine(path);
    if (!engine.IsOpen())
        return kEngineCannotOpen;
    // Stricter than the test for music: anything but 1 is refused, a missing value included.
    if (engine.Integer(u"source.container.video") != 1)
        return kNoContent;
    // A side that the engine does not tell becomes 0, and a size of 0 passes the resolution check.
    record->originalSize = QSize(engine.Integer(u"source.video.width").value_or(0),
                                 engine.Integer(u"source.video.height").value_or(0));

    addOffers<VideoFormatOption>(record, engine, &VideoFormatFromName, kVideoUnknown);
    for (VideoFormatOption& option : record->formatOptions) {
        // The conversion's plan picks from resolutions and videoBitrates by index, so their order
        // matters. An option for which either list is empty yields no plan.
        option.resolutions = engine.Choices(option.key, u"resolution");
        option.videoBitrates = engine.Choices(option.key, u"videoBitrate");
        option.sizes = engine.Choices(option.key, u"size");
        option.framerates = engine.Choices(option.key, u"videoFramerate");
    }
    return 0;
}

int CMEE_ConversionUtils::FillOriginalInfo_BusinessCard(CMEE_ConversionData_BusinessCard* record,
                                                        const QString& path, QObject* owner)
{
    if (!record)
        return kNoRecord;
    record->SetNames(QFileInfo(path).fileName());
    // The owner has to be a message or a folder with a manager. The names are already set at this
    // point, but the picture is not looked for.
    if (!messageManagerOf(owner))
        return kNoRecord;
    // True means that a picture was found, so the result can be stored without being inverted.
    record->hasPicture = CheckCoreCompatibility_BusinessCard(path);
    // With useWithAll the choice already made for all items is kept. Otherwise the picture
    // decides: a card without one goes in as it is, and a card with one is marked for conversion.
    if (!record->useWithAll)
        record->useOriginal = !record->hasPicture;
    return 0;
}

bool CMEE_ConversionUtils::CheckCoreCompatibility_BusinessCard(const QString& path)
{
    QFile file(path);
    // A file that does not open gives the same answer as a card without a picture; the caller
    // cannot tell the two apart.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return CheckCoreCompatibility_BusinessCard(file.readAll());
}

// Returns true when the card holds a picture that can be loaded, which is the card that needs
// converting. An empty text, or one that the converter cannot read, gives false.
bool CMEE_ConversionUtils::CheckCoreCompatibility_BusinessCard(const QByteArray& vCard)
{
    if (vCard.isEmpty())
        return false;
    const phone::VersitConverter converter;
    const auto contact = converter.fromText<phone::CA_DATA_CONTACT>(vCard);
    if (!contact)
        return false;

    // `record` refers into `contact`, which must stay alive while the lists are walked.
    const phone::CA_DATA_CONTACT& record = **contact;
    // All four lists go through the same loop, each with its own count. A list may be a null
    // pointer, which the loop condition skips.
    const std::pair<const phone::CA_FIELD_RECORD*, std::uint8_t> lists[] = {
        {record.personalFields, record.personalCount},
        {record.numberFields, record.numberCount},
        {record.addressFields, record.addressCount},
        {record.generalFields, record.generalCount}};
    for (const auto& [fields, count] : lists) {
        for (int index = 0; fields && index < count; ++index) {
            // The order matters: the first test guarantees the pointer that the second
            // dereferences. A damaged picture does not count here, although the card's conversion
            // drops it like any other.
            if (isPictureField(fields[index]) && loadsAsPicture(*fields[index].value.picture))
                return true;
        }
    }
    return false;
}

CompatibilityResult CMEE_ConversionUtils::CheckCoreCompatibility(const AMEE_ConversionData* record,
                                                                 bool sourceValues)
{
    // A null record and a kind without a case, such as the business card, return this result as
    // constructed.
    CompatibilityResult result;
    if (!record)
        return result;

    switch (record->kind()) {
    case AMEE_ConversionData::Image: {
        const auto* image = static_cast<const CMEE_ConversionData_Image*>(record);
        // sourceValues picks between the file as it was found and the file as it would be after
        // the chosen conversion. An 800x600 PNG with JPEG as its effective format fails the format
        // test for the source and passes it for the outcome.
        const int format = sourceValues ? image->originalFormat : image->effectiveFormat();
        const QSize size = sourceValues ? image->originalSize : image->effectiveSize();
        result.setFormatCompatible(format == kImageJpeg || format == kImageUnnamed);
        result.setResolutionCompatible(withinLimit(size, kImageLimit));
        break;
    }
    case AMEE_ConversionData::Music: {
        const auto* music = static_cast<const CMEE_ConversionData_Music*>(record);
        const int format = sourceValues ? music->originalFormat : music->effectiveFormat();
        // Music has no picture size, so the resolution part of the result is left untouched.
        result.setFormatCompatible(format == kAudioAmr || format == kAudioMidi);
        break;
    }
    case AMEE_ConversionData::Video: {
        const auto* video = static_cast<const CMEE_ConversionData_Video*>(record);
        const int format = sourceValues ? video->originalFormat : video->effectiveFormat();
        const QSize size = sourceValues ? video->originalSize : video->effectiveSize();
        // Format and resolution are judged apart: a 640x360 clip in 3gp passes the first and fails
        // the second, as 640 exceeds 320.
        result.setFormatCompatible(format == kVideo3gp);
        result.setResolutionCompatible(withinLimit(size, kVideoLimit));
        break;
    }
    default:
        break;
    }
    return result;
}

QString CMEE_ConversionUtils::AttachmentTypeName(int kind)
{
    switch (kind) {
    case AMEE_ConversionData::Image:
        return QCoreApplication::translate("Attachment type", "image",
                                           "Attachment type: image item");
    case AMEE_ConversionData::Music:
        return QCoreApplication::translate("Attachment type", "music track",
                                           "Attachment type: music item");
    case AMEE_ConversionData::Video:
        return QCoreApplication::translate("Attachment type", "video clip",
                                           "Attachment type: video item");
    case AMEE_ConversionData::BusinessCard:
        return QCoreApplication::translate("Attachment type", "business card",
                                           "Attachment type: business card item");
    default:
        // An unknown kind gives an empty name, not an error.
        return {};
    }
}

QString CMEE_ConversionUtils::CannotConvertMessage(const CompatibilityResult& result,
                                                   const QString& name, int, const QString& action)
{
    // The combined case must come first, or the format test below would catch it and the
    // resolution would go unmentioned. The last text is used for any other result, so the function
    // is meant for results in which at least one check failed. The int argument is not used.
    if (!result.isFormatCompatible() && !result.isResolutionCompatible())
        return problemText("The attachment \"%1\" cannot be converted, its resolution is very "
                           "large and the format is not widely supported. Some phone models may "
                           "not be able to show the message. %2",
                           name, action);
    if (!result.isFormatCompatible())
        return problemText("The attachment \"%1\" cannot be converted and the format is not "
                           "widely supported. Some phone models may not be able to show the "
                           "message. %2",
                           name, action);
    return problemText("The attachment \"%1\" cannot be converted and its resolution is very "
                       "large. Some phone models may not be able to show the message. %2",
                       name, action);
}

QString CMEE_ConversionUtils::NotWidelySupportedMessage(const CompatibilityResult& result,
                                                        const QString& name, int,
                                                        const QString& action)
{
    constexpr int kNameWidth = 210;
    // The name is cut to 210 pixels in the application's font, measured in pixels because letters
    // differ in width. CannotConvertMessage above uses the whole name.
    const QString shown =
        QFontMetrics(QApplication::font()).elidedText(name, Qt::ElideRight, kNameWidth);
    // The same order of cases as in CannotConvertMessage: both problems, then the format, then the
    // resolution as the remaining case.
    if (!result.isFormatCompatible() && !result.isResolutionCompatible())
        return problemText("The resolution of the attachment \"%1\" is very large and its format "
                           "is not widely supported. Some phone models may not be able to show "
                           "the message. %2",
                           shown, action);
    if (!result.isFormatCompatible())
        return problemText("The format of the attachment \"%1\" is not widely supported. Some "
                           "phone models may not be able to show the message. %2",
                           shown, action);
    return problemText("The resolution of the attachment \"%1\" is very large. Some phone models "
                       "may not be able to show the message. %2",
                       shown, action);
}

QString CMEE_ConversionUtils::CannotAddMessage(int code, const QString& name)
{
    // The error code is turned into its sentence first and follows the name as the second
    // argument.
    return withCapital(QCoreApplication::translate(
                           "Error message", "The attachment \"%1\" cannot be added to message. %2",
                           "%1 is the name of the item, %2 is the error sentence")
                           .arg(name, GetErrorMessageText(code)));
}

AMEE_ConversionData* CMEE_ConversionUtils::CreateConversionData(int kind, int slideDuration)
{
    // The caller receives a new record and has to see to its deletion. The class chosen for each
    // kind is the one that the static casts in this file expect.
    AMEE_ConversionData* record = nullptr;
    switch (kind) {
    case AMEE_ConversionData::Image:
        record = new CMEE_ConversionData_Image;
        break;
    case AMEE_ConversionData::Music:
        record = new CMEE_ConversionData_Music;
        break;
    case AMEE_ConversionData::Video:
        record = new CMEE_ConversionData_Video;
        break;
    case AMEE_ConversionData::BusinessCard:
        record = new CMEE_ConversionData_BusinessCard;
        break;
    default:
        return nullptr;
    }
    // The media operations use this value as the length to which a track or clip is cut when
    // cropping is chosen.
    record->slideDuration = slideDuration;
    return record;
}

AMEE_ConversionDialog* CMEE_ConversionUtils::CreateConversionDialog(AMEE_ConversionData* record,
                                                                    QWidget* parent,
                                                                    int creationMode)
{
    if (!record)
        return nullptr;
    // The type of dialog follows the record's kind, and an unknown kind gives null before anything
    // is created. creationMode is handed through unchanged.
    AMEE_ConversionDialog* dialog = nullptr;
    switch (record->kind()) {
    case AMEE_ConversionData::Image:
        dialog = new CMEE_ConversionDialog_Image(parent, creationMode);
        break;
    case AMEE_ConversionData::Music:
        dialog = new CMEE_ConversionDialog_Music(parent, creationMode);
        break;
    case AMEE_ConversionData::Video:
        dialog = new CMEE_ConversionDialog_Video(parent, creationMode);
        break;
    case AMEE_ConversionData::BusinessCard:
        dialog = new CMEE_ConversionDialog_BusinessCard(parent, creationMode);
        break;
    default:
        return nullptr;
    }
    // The dialog works on the caller's record, not on one made here, so that what the user chooses
    // can reach the operation.
    dialog->SetConversionData(record);
    CUtils::CenterToParent(dialog);
    return dialog;
}

AMEE_ConversionOperation*
CMEE_ConversionUtils::CreateConversionOperation(QWidget* owner, CAsyncManager* manager,
                                                const QString& sourcePath, QIODevice* destination,
                                                AMEE_ConversionData* record)
{
    if (!record)
        return nullptr;
    // The manager is passed to the constructor, but the operation is not queued here; that is left
    // to the caller, for example through the progress dialog.
    AMEE_ConversionOperation* operation = nullptr;
    switch (record->kind()) {
    case AMEE_ConversionData::Image:
        operation = new CMEE_ConversionOperation_Image(manager);
        break;
    case AMEE_ConversionData::Music:
        operation = new CMEE_ConversionOperation_Music(manager);
        break;
    case AMEE_ConversionData::Video:
        operation = new CMEE_ConversionOperation_Video(manager);
        break;
    case AMEE_ConversionData::BusinessCard:
        operation = new CMEE_ConversionOperation_BusinessCard(manager);
        break;
    default:
        return nullptr;
    }
    // Binding happens before the operation is returned, so it is complete before anything can be
    // queued. The operation keeps plain pointers to destination and record and writes the MIME
    // type or the target name into the record while it runs, so both must stay valid until it has
    // been deleted.
    operation->SetData(owner, sourcePath, destination, record);
    return operation;
}
