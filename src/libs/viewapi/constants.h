#pragma once

#include <QSize>
#include <QUuid>

/// The numbers and ids that Palisade and its plug-ins agree on.
namespace viewapi {

/// Where the frame places a plug-in. A plug-in of any other kind is unloaded.
enum class PluginKind {
    MainView = 1,
    NoWidget = 2,
    LeftHost = 3,
    NavigationHost = 4,
    PreferencesProvider = 5,
    SearchHost = 7,
};

inline constexpr int kPluginKindShift = 24;
inline constexpr qint32 kPluginKindMask = 0x3F000000;

constexpr PluginKind pluginKind(qint32 category)
{
    return static_cast<PluginKind>((category & kPluginKindMask) >> kPluginKindShift);
}

/// The result of `getPluginCategory` for a kind and the plug-in's own low 24 bits.
constexpr qint32 pluginCategory(PluginKind kind, qint32 ownBits = 0)
{
    return (static_cast<qint32>(kind) << kPluginKindShift) | ownBits;
}

/// Whether a host of this kind takes a control of the kind that `getControl` reported.
constexpr bool hostAccepts(PluginKind host, qint32 controlKind)
{
    const qint32 place = controlKind & 0xFF;
    if (host == PluginKind::LeftHost)
        return place == 0 || place == 4 || place == 5;
    return host == PluginKind::NavigationHost && place == 1;
}

/// The argument of `mainWindowRunning` and `onMainWindowRunning`.
enum RunState : qint32 {
    NoMainWindow = 0,
    MainWindowRunning = 1,
    MainWindowStarting = 2,
    MainWindowClosing = 4,
    MainWindowClosed = 8,
    ChangingAssociations = 16,
};

/// The states of `IViewActivate::activateView`.
inline constexpr qint32 kViewInactive = 0;
inline constexpr qint32 kViewActive = 1;

/// The arguments of `switchMode` and `onSwitchMode`.
inline constexpr qint32 kNormalMode = 0;
inline constexpr qint32 kCompactMode = 1;

/// The room of the left host. The navigation host below it has the same width.
inline constexpr QSize kLeftHostSize(154, 233);

/// The operation with which the frame leaves a view, or selects one by itself.
inline constexpr qint32 kFrameOperation = 256;

/// A consumer that lists this id is offered the services of every provider.
inline constexpr QUuid kAllServices(0x45DC403D, 0x01FC, 0x49E9, 0xA5, 0xB7, 0xD1, 0x51, 0x11, 0x69,
                                    0xEA, 0xC4);

/// The plug-in id of the frame's built-in main-window object.
inline constexpr QUuid kMainFrameId(0x6B88CB25, 0xFF0C, 0x4DF6, 0x8C, 0xE9, 0x91, 0xA1, 0xE5, 0xF6,
                                    0xF2, 0xE2);

/// The feature that edits a vCard. Its parameters are the list {parent `QWidget*`, vCard}, its
/// result the list {accepted, edited vCard}.
inline constexpr QUuid kEditBusinessCardFeature(0x52E1AB65, 0x44A5, 0x49E4, 0x91, 0xF5, 0xBB, 0xDA,
                                                0xF1, 0x00, 0xB4, 0x53);

} // namespace viewapi
