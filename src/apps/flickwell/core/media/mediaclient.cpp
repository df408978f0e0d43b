/*
 * Wraps one unit of the media engine for its subclasses. Calls that act on the unit go through
 * helpers that clear the warnings and turn the engine's result into a bool; callback() takes
 * errors, warnings and progress back in and hands errors and statuses to the subclass's virtual
 * functions. The constructor registers the callbacks and releaseUnit() ends them.
 */
#include "flickwell/core/media/mediaclient.h"

using tamlin::IMMCU;

namespace flickwell::Kavrel_API {

MediaClient::MediaClient(bool conversion)
    : m_conversion(conversion)
    , m_mmcu(tamlin::IMMCU_Create())
{
    // The engine receives a plain void pointer, so it must be the address of the IMMCUCallback
    // base, which can differ from this.
    void* const handler = static_cast<IMMCUCallback*>(this);
    for (const char16_t* key :
         {u"process.callback.error", u"process.callback.warning", u"process.callback.progress"}) {
        set(key, handler);
    }
}

void MediaClient::releaseUnit()
{
    // Set before the close, so that callbacks which the close itself brings about are dropped too.
    m_released = true;
    control(&IMMCU::close);
    m_mmcu.reset();
}

bool MediaClient::openSource(const QString& file)
{
    clearWarnings();
    return m_mmcu && m_mmcu->open(file.toStdU16String().c_str()) == IMMCU::ERROR_NONE;
}

bool MediaClient::control(int (IMMCU::*call)())
{
    clearWarnings();
    return m_mmcu && (*m_mmcu.*call)() == IMMCU::ERROR_NONE;
}

bool MediaClient::setElement(const char16_t* key, tamlin::ParameterElement element)
{
    clearWarnings();
    return m_mmcu && m_mmcu->setParameters(key, &element) == IMMCU::ERROR_NONE;
}

std::optional<std::int32_t> MediaClient::integer(const char16_t* key) const
{
    return m_mmcu ? tamlin::integerParameter(*m_mmcu, key) : std::nullopt;
}

std::optional<double> MediaClient::number(const char16_t* key) const
{
    return m_mmcu ? tamlin::doubleParameter(*m_mmcu, key) : std::nullopt;
}

void MediaClient::callback(IMMCU*, int type, const char16_t* key)
{
    if (m_released)
        return;
    switch (type) {
    case IMMCU::CALLBACK_TYPE_ERROR:
        if (const tamlin::ParameterCopy error =
                m_mmcu ? tamlin::readParameter(*m_mmcu, key) : nullptr) {
            const char16_t* description = error->getDescription();
            onEngineError(std::int32_t(error->getIntegerValue()),
                          description ? QString::fromUtf16(description) : QString());
        }
        break;
    case IMMCU::CALLBACK_TYPE_WARNING:
        onEngineWarning(integer(key).value_or(0));
        break;
    case IMMCU::CALLBACK_TYPE_PROGRESS:
        if (const auto status = integer(u"process.progress.status"))
            onEngineStatus(IMMCU::Status(*status));
        break;
    }
}

// Each warning is added to the list, but only unsupported audio or video content is also handled
// as an event at once.
void MediaClient::onEngineWarning(std::int32_t code)
{
    addWarning(code);
    if (code == IMMCU::WARNING_AUDIO_NOTSUPPORTEDCONTENT
        || code == IMMCU::WARNING_VIDEO_NOTSUPPORTEDCONTENT) {
        handleEngineCode(code, m_conversion, EngineEvent::Warning);
    }
}

} // namespace flickwell::Kavrel_API
