#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace quenlo2 {

/// Start flags that the start-up hands to the main window.
enum StartFlag : std::uint16_t {
    START_SETUP = 0x1,
    START_NEWINSTANCE = 0x2,
    /// Only the tray icon shows.
    START_HIDDEN = 0x4,
    /// Started to serve an automation client.
    START_AUTOMATION = 0x8,
};

/// The program's switches. They are looked for as substrings of the arguments joined by blanks,
/// ignoring letter case, so a switch inside a longer word counts too; the program's own path is
/// not searched.
class CCommandLine
{
public:
    /// `arguments` without the program itself.
    explicit CCommandLine(const QStringList& arguments);
    /// `name` in upper case, such as "/NODIALOG".
    bool Has(const QString& name) const { return m_text.contains(name); }
    bool HasAny(std::initializer_list<const char*> names) const;

    bool IsUnregistration() const;
    bool IsRegistration() const;

private:
    QString m_text;
};

} // namespace quenlo2
