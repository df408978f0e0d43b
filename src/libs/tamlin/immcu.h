#pragma once

#include "platform/export.h"
#include "tamlin/parameterelement.h"

#include <cstdint>
#include <cstring>

namespace tamlin {

/// A control unit of the media engine: it plays, converts, inspects or analyses one source at a
/// time. Settings and results are parameters with dotted keys; docs/tamlin.md lists them.
///
/// Every call returns an ErrorCode, may be made from any thread and from a callback, and has its
/// callbacks delivered before it returns (from a callback: after that callback).
class KAVREL_EXPORT IMMCU
{
public:
    enum ErrorCode {
        ERROR_NONE,
        ERROR_CRITICAL,
        ERROR_FATAL,
        ERROR_OUTOFRESOURCE,
        ERROR_NOTFOUND,
        ERROR_NOTSUPPORTED,
        ERROR_NOTPERMITTED,
        ERROR_OPERATION_TIMEOUT,
        ERROR_INVALID_PARAM,
    };

    enum WarningCode {
        WARNING_OUTOFMEMORY = 101,
        WARNING_IO_NOTFOUND = 201,
        WARNING_IO_NOACCESS = 202,
        WARNING_IO_NOTENOUGHDATA = 203,
        WARNING_ENVIRONMENT_RUNTIME = 301,
        WARNING_ENVIRONMENT_CAPABLE = 302,
        WARNING_ENVIRONMENT_NOTFOUND = 303,
        WARNING_MODULE_MISSING = 401,
        WARNING_AUDIO_DEVICE = 801,
        WARNING_AUDIO_FAILEDDECODING = 802,
        WARNING_AUDIO_FAILEDENCODING = 803,
        WARNING_AUDIO_NOTSUPPORTEDCONTENT = 804,
        WARNING_AUDIO_NOTSUPPORTEDFORMAT = 805,
        WARNING_AUDIO_MULTIPLETRACKS = 806,
        WARNING_VIDEO_FAILEDDECODING = 902,
        WARNING_VIDEO_FAILEDENCODING = 903,
        WARNING_VIDEO_NOTSUPPORTEDCONTENT = 904,
        WARNING_VIDEO_NOTSUPPORTEDFORMAT = 905,
        WARNING_VIDEO_MULTIPLETRACKS = 906,
    };

    /// The values of "process.type".
    enum ProcessType {
        PROCESS_TYPE_PLAYBACK,
        PROCESS_TYPE_CONVERT,
        PROCESS_TYPE_SOURCEINFO,
        PROCESS_TYPE_SOURCEANALYZE,
        PROCESS_TYPE_METAONLY,
    };

    /// The values of "process.progress.status".
    enum Status {
        STATUS_STOPPED,
        STATUS_STARTING,
        STATUS_RUNNING,
        STATUS_COMPLETE,
        STATUS_RUNNINGDOWN,
        STATUS_INTERRUPTED,
    };

    enum CallbackType {
        CALLBACK_TYPE_ERROR = 0,
        CALLBACK_TYPE_WARNING = 100,
        CALLBACK_TYPE_PROGRESS = 1000,
    };

    /// The values of "process.error.call".
    enum InterfaceCall {
        INTERFACE_CALL_NA,
        INTERFACE_CALL_OPEN,
        INTERFACE_CALL_CLOSE,
        INTERFACE_CALL_SETPARAMETERS,
        INTERFACE_CALL_GETPARAMETERS,
        INTERFACE_CALL_FREEPARAMETERS,
        INTERFACE_CALL_PLAY,
        INTERFACE_CALL_STOP,
        INTERFACE_CALL_PAUSE,
        INTERFACE_CALL_PROCESS,
    };

    static IMMCU* create();
    virtual ~IMMCU() = default;

    /// Opens the file at `source` for the process that "process.type" names.
    virtual int open(const char16_t* source) = 0;
    /// Stops the process, writes edited metadata back and forgets the source.
    virtual int close() = 0;
    /// Starts the process, or resumes it from a pause.
    virtual int play() = 0;
    /// Stops the process and goes back to the beginning.
    virtual int stop() = 0;
    virtual int pause() = 0;
    /// Starts the process, which runs on the engine's threads.
    virtual int process() = 0;

    /// Reads a parameter. With `*element` null it receives a copy, to be given back with
    /// freeParameters(); an element of the parameter's type is assigned; the head of a list is
    /// filled with a subset's parameters, and emptied again by freeParameters().
    virtual int getParameters(const char16_t* key, ParameterElement** element) = 0;
    /// Sets a parameter, or from a list several parameters of the subset at `key`.
    virtual int setParameters(const char16_t* key, ParameterElement* element) = 0;
    virtual int freeParameters(ParameterElement* element) = 0;
};

/// Receives a unit's errors, warnings and progress, on the engine's callback thread.
///
/// It is registered by setting an `IMMCUCallback*`, as a HANDLE, into "process.callback.error",
/// ".warning" or ".progress", and must live as long as it is registered.
class KAVREL_EXPORT IMMCUCallback
{
public:
    /// `key` names the parameter that holds the details.
    virtual void callback(IMMCU* unit, int type, const char16_t* key) = 0;

    /// Tells a callback object from any other that a client may have registered by mistake, by
    /// the marker that follows the table pointer. The object is read as bytes, since it may be of
    /// any type.
    static bool hasMarker(const void* object)
    {
        std::int32_t marker = 0;
        std::memcpy(&marker, static_cast<const char*>(object) + sizeof(void*), sizeof marker);
        return marker == kMarker;
    }

protected:
    ~IMMCUCallback() = default;

private:
    static constexpr std::int32_t kMarker = 1572;
    [[maybe_unused]] std::int32_t m_marker = kMarker; // read through hasMarker
};

/// What "process.callback.function" holds. `kind` is 0 for progress, 1 for an error, 2 for a
/// warning, and the callback type for the types that modules add.
using IMMCUCallbackFunction = void (*)(IMMCU* unit, int kind);

KAVREL_EXPORT IMMCU* IMMCU_Create();
/// Stops and frees a unit. No callback of it arrives afterwards.
KAVREL_EXPORT void IMMCU_Free(IMMCU* unit);

} // namespace tamlin
