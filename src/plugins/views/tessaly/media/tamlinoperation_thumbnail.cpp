#include "tessaly/media/tamlinoperation_thumbnail.h"

#include "corbane/media/mmediabase.h"
#include "tamlin/immcu.h"
#include "tamlin/parametermap.h"
#include "tessaly/model/utils/errors.h"

namespace {

const QString kPlaceholder =
    u":/{DCFE9F94-57A7-47a3-BF32-055264C02DBE}/Resource/MEEIcon_VideoThumbnail.png"_qs;
constexpr char16_t kPreviewerKey[] = u"process.configurationContext.KavrelPreviewer";
constexpr char16_t kFrameKey[] = u"process.results.previewFrame";
constexpr char16_t kTopDownKey[] = u"top-down";
constexpr int kPollIntervalMs = 1000;
/// The engine reports this one also when all is well.
constexpr int kIgnoredError = 3;

int integerParameter(tamlin::IMMCU* engine, const char16_t* key)
{
    tamlin::ParameterElement* element = nullptr;
    if (engine->getParameters(key, &element) != 0 || !element)
        return 0;
    const int value = element->getIntegerValue();
    engine->freeParameters(element);
    return value;
}

bool isTopDown(tamlin::IMMCU* engine, const tamlin::ParameterElement& frame)
{
    const char16_t* relation = frame.getRelationKey();
    if (!relation)
        return false;
    tamlin::ParameterMap entries;
    tamlin::ReadParameterList(engine, relation, entries);
    const auto entry = entries.find(kTopDownKey);
    return entry != entries.end() && entry->second.getIntegerValue() != 0;
}

/// The preview frame as a picture: rows of blue, green and red without padding.
QImage frameImage(tamlin::IMMCU* engine)
{
    tamlin::ParameterElement* frame = nullptr;
    if (engine->getParameters(kFrameKey, &frame) != 0 || !frame)
        return {};
    QImage image;
    const int width = integerParameter(engine, u"source.video.width");
    const int height = integerParameter(engine, u"source.video.height");
    const auto* pixels = static_cast<const uchar*>(frame->getValuePtr());
    if (pixels && width > 0 && height > 0) {
        const QImage view(pixels, width, height, width * 3, QImage::Format_RGB888);
        image = isTopDown(engine, *frame) ? view.rgbSwapped() : view.mirrored().rgbSwapped();
    }
    engine->freeParameters(frame);
    return image;
}

} // namespace

CTamlinOperation_Thumbnail::CTamlinOperation_Thumbnail(CAsyncManager* manager, int dependency)
    : CAsyncOperation(manager, dependency)
{}

void CTamlinOperation_Thumbnail::StatusChanged(int a_iStatus)
{
    m_status = a_iStatus;
}

void CTamlinOperation_Thumbnail::ErrorEvent(int a_iError, QString a_strDescription)
{
    if (a_iError == kIgnoredError)
        return;
    m_error = a_iError;
    m_errorText = a_strDescription;
    emit Error(a_iError);
}

void CTamlinOperation_Thumbnail::run()
{
    if (m_path.isEmpty())
        return;
    QImage thumbnail(kPlaceholder);
    if (!MakeThumbnail(thumbnail))
        return;
    emit SetVideoThumbnail(thumbnail);
    if (m_error != 0)
        emit Error(ErrorCodeFromMediaEngineError(m_error));
    emit RemoveFile(m_path);
}

bool CTamlinOperation_Thumbnail::MakeThumbnail(QImage& thumbnail)
{
    CMMediaBase media;
    // The engine reports on its own thread; the values are read here once a second.
    connect(&media, &CMMediaBase::statusChanged, this, &CTamlinOperation_Thumbnail::StatusChanged,
            Qt::DirectConnection);
    connect(&media, &CMMediaBase::errorEvent, this, &CTamlinOperation_Thumbnail::ErrorEvent,
            Qt::DirectConnection);
    tamlin::IMMCU* engine = media.GetIMMCU();
    if (!engine) {
        m_error = tamlin::IMMCU::ERROR_CRITICAL;
        return true;
    }
    tamlin::ParameterElement type{std::int32_t(tamlin::IMMCU::PROCESS_TYPE_SOURCEANALYZE)};
    m_error = engine->setParameters(u"process.type", &type);
    tamlin::ParameterMap previewer;
    tamlin::ReadParameterList(engine, kPreviewerKey, previewer);
    tamlin::WriteParameterList(engine, kPreviewerKey, previewer);

    if (m_error == 0 && engine->open(m_path.toStdU16String().c_str()) == 0) {
        m_status = tamlin::IMMCU::STATUS_STARTING;
        if (engine->process() == 0) {
            while (m_status == tamlin::IMMCU::STATUS_STARTING
                   || m_status == tamlin::IMMCU::STATUS_RUNNING) {
                if (isCancelled()) {
                    engine->close();
                    return false;
                }
                msleep(kPollIntervalMs);
            }
        }
        const QImage frame = frameImage(engine);
        if (!frame.isNull())
            thumbnail = frame;
    }
    engine->close();
    return true;
}
