#pragma once

// The application's services to its windows: texts of the language module, the program's fonts,
// the skinned message boxes and help. The application registers itself at start.

#include "ostrel/imaging/bitmaputil.h"

#include <QFont>
#include <QString>

class QWidget;

namespace glimmet {

class CSkins;
class CXMLSettingsHandler;

/// The fonts of the program by kind: 0 the normal text, 1 the titles, 2 the small labels.
enum FontKind : int { kFontNormal = 0, kFontTitle = 1, kFontSmall = 2 };

class IAppServices
{
public:
    virtual QString LoadText(std::uint32_t id) const = 0;
    virtual QFont GetFont(int kind) const = 0;
    /// The skinned box with the program's name as caption; the button pressed.
    virtual int ShowMessage(QWidget* owner, const QString& text, std::uint32_t type) = 0;
    virtual void ShowHelp(int topic) = 0;
    virtual void SetHelpTopic(int topic) = 0;
    virtual int HelpTopic() const = 0;
    virtual CXMLSettingsHandler& Settings() = 0;
    /// The shared skins, loaded once at start.
    virtual CSkins& Skins() = 0;
    virtual ostrel::ModuleHandle Theme() const = 0;
    /// The language module, which also holds the forms and panels.
    virtual ostrel::ModuleHandle Language() const = 0;
    virtual QString Manufacturer() const = 0;
    virtual bool IsRightToLeft() const = 0;

protected:
    ~IAppServices() = default;
};

/// The registered services; null before the application has started.
IAppServices* appServices();
void registerAppServices(IAppServices* services);

/// A text of the language module.
QString text(std::uint32_t id);

} // namespace glimmet
