/*
 * Builds a window title from up to three parts, file name, application name and phone status, and
 * renews it when the phone state changes. The device callbacks record the new state and call
 * Update, which gets its text from Caption and StatusText; the text setters call it only when
 * asked to. Before SetWindow has supplied a window, Update does nothing, but the state is still
 * kept for later.
 */
#include "ostrel/deviceservice/titlebarhelper.h"

#include "ostrel/core/reshandler.h"

#include "platform/resources/formatmessage.h"

namespace ostrel {

namespace {

constexpr std::uint32_t kNoPhoneString = 34;
constexpr std::uint32_t kUnsupportedString = 35;
constexpr std::uint32_t kAttachedFormatString = 36;
/// Several supported phones, none of them chosen.
constexpr std::uint32_t kChooseAPhoneString = 38;
constexpr int kMaxText = 259;
constexpr int kMaxCaption = 1023;

} // namespace

CTitleBarHelper::CTitleBarHelper()
    : m_attachedFormat(Ostrel_LoadString(kAttachedFormatString))
    , m_noPhoneText(Ostrel_LoadString(kNoPhoneString))
    , m_unsupportedText(Ostrel_LoadString(kUnsupportedString))
{}

void CTitleBarHelper::OnDeviceAttached(const QString& serial, const QString&, const QString& name,
                                       const QString&, const QString&)
{
    m_phoneName = name.left(kMaxText);
    m_phoneSerial = serial.left(kMaxText);
    m_state = kPhoneAttached;
    Update();
}

void CTitleBarHelper::OnUnsupportedDeviceAttached()
{
    m_state = kUnsupportedPhone;
    Update();
}

void CTitleBarHelper::OnDeviceDetached(const QString&)
{
    m_state = kNoPhone;
    m_phoneName.clear();
    Update();
}

int CTitleBarHelper::SetWindow(QWidget* window)
{
    if (!window)
        return 0;
    // Setting a window does not touch its title; the text appears with the next Update.
    m_window = window;
    return 1;
}

void CTitleBarHelper::SetSeparator(const QString& text, int update)
{
    m_separator = text.left(kMaxText);
    if (update)
        Update();
}

void CTitleBarHelper::SetFilename(const QString& text, int update)
{
    m_fileName = text.left(kMaxText);
    if (update)
        Update();
}

void CTitleBarHelper::SetApplicationName(const QString& text, int update)
{
    m_applicationName = text.left(kMaxText);
    if (update)
        Update();
}

QString CTitleBarHelper::StatusText() const
{
    switch (m_state) {
    case kUnsupportedPhone:
        return m_unsupportedText;
    case kPhoneAttached: {
        const platform::MessageArgument name(m_phoneName);
        return platform::formatMessage(m_attachedFormat, std::span(&name, 1));
    }
    case kNoPhone:
    default:
        // A supported count of 0 or 1 gives string 34, loaded once at construction; a count of 3
        // gives string 38, loaded at each call.
        return CCSDWrapper::LastSupportedCount() < 2 ? m_noPhoneText
                                                     : Ostrel_LoadString(kChooseAPhoneString);
    }
}

QString CTitleBarHelper::Caption() const
{
    QString caption;
    auto append = [&](const QString& part) {
        // The separator goes in only when some text precedes it: without the file name, "App" and
        // "Status" give "App - Status".
        if (!caption.isEmpty())
            caption += m_separator;
        caption += part;
    };
    if (m_showFileName)
        caption += m_fileName;
    if (m_showApplicationName)
        append(m_applicationName);
    if (m_showDeviceStatus)
        append(StatusText());
    return caption.left(kMaxCaption);
}

void CTitleBarHelper::Update()
{
    // m_window is a QPointer, so it turns null when the widget is destroyed and later device
    // callbacks skip the title.
    if (m_window)
        m_window->setWindowTitle(Caption());
}

} // namespace ostrel
