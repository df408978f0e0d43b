#pragma once

#include "platform/export.h"

#include <QString>

#include <cstdint>
#include <memory>

class QWidget;

namespace ostrel {

class CCSDWrapperImpl;

using HRESULT = std::int32_t;

// What the service answers besides the device layer's own status.
inline constexpr HRESULT kCsdOk = 0;
inline constexpr HRESULT kCsdInvalidArgument = HRESULT(0x80070057u);
inline constexpr HRESULT kCsdFailed = HRESULT(0x80004005u);
inline constexpr HRESULT kCsdNotBound = HRESULT(0x80004003u);
/// The user closed the selector without choosing a usable phone.
inline constexpr HRESULT kCsdNoneSelected = -5;
/// Not exactly one supported phone, or the phone asked for is not supported.
inline constexpr HRESULT kCsdNotSupported = -6;

/// What a program hears of its current phone. The texts are valid only during the call.
class KAVREL_EXPORT CCSDWrapperListener
{
public:
    virtual ~CCSDWrapperListener() = default;

    /// A supported phone became the current phone.
    virtual void OnDeviceAttached(const QString& serial, const QString& model, const QString& name,
                                  const QString& connection, const QString& manufacturer) = 0;
    /// Phones are connected, but none of them is supported.
    virtual void OnUnsupportedDeviceAttached() = 0;
    /// The current phone is gone; the serial is empty when there was none.
    virtual void OnDeviceDetached(const QString& serial) = 0;
};

/// The selected-device service: bound to a program's main window, it follows the connected
/// phones, makes the one supported phone current by itself, lets the user choose among several
/// in the phone selector, and tells its listeners. Everything runs on the window's thread.
///
/// Callers construct it, add their listeners, set the selection mode and the supported devices,
/// Initialize with their main window, then SelectDevice when they need a phone; Terminate and
/// RemoveListener at the end. One bound service per process.
class KAVREL_EXPORT CCSDWrapper
{
public:
    CCSDWrapper();
    virtual ~CCSDWrapper();
    CCSDWrapper(const CCSDWrapper&) = delete;
    CCSDWrapper& operator=(const CCSDWrapper&) = delete;

    /// kCsdInvalidArgument for no window; kCsdFailed for a child window, or when this service or
    /// another one is bound to it already; -11 or -13 when the language or theme module is missing.
    HRESULT Initialize(QWidget* window);
    /// Harmless when not bound.
    void Terminate();

    /// Each listener at most once; they are called in the order of their addresses.
    void AddListener(CCSDWrapperListener* listener);
    void RemoveListener(CCSDWrapperListener* listener);

    /// Handed to the selector with every selection; nothing depends on it.
    void SetSelectionMode(std::int32_t mode);
    /// Models separated by ";", "," or "|", "*" for every phone, or a key that the configuration
    /// server expands into such a list.
    void SetSupportedDevices(const QString& text);
    /// Non-zero hides unsupported phones in the selector from then on.
    void SetHideUnsupported(std::int32_t hide);

    /// Non-zero: makes the one supported phone current (kCsdNotSupported when there is not
    /// exactly one). Zero: shows the selector and makes the user's choice current
    /// (kCsdNoneSelected when the user chose none).
    HRESULT SelectDevice(std::int32_t automatic);
    /// Makes the phone of that device identifier current when it is supported; `flag` is unused.
    HRESULT SelectDevice(std::int32_t identifier, std::int32_t flag);

    /// Distinct supported phones now connected; -1 while the device layer is not ready.
    int GetSupportedDeviceCount();
    /// The number of device entries of the last change.
    int GetDeviceCount();

    /// The supported count of the latest change, for the whole process.
    static int LastSupportedCount();

private:
    std::unique_ptr<CCSDWrapperImpl> m_impl;
};

} // namespace ostrel
