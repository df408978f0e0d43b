#pragma once

#include "platform/export.h"

#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace platform {

/// The suite's one settings store: typed values under keys, per user and per machine.
///
/// Keys are paths such as "Software\Kavrel\Portmoot". Keys and value names ignore letter case, and
/// the empty name is a key's default value. Every call is atomic and safe across threads and
/// processes; a write is stored when it returns true. No application object is needed.
///
/// The machine's part starts with the values of "registry.defaults" in the suite's folder:
///
///     [HKLM\Software\Kavrel]
///     Name = a text, in which ${SUITE} stands for the suite's folder
///     Count = dword:12
///     @ = the default value
class KAVREL_EXPORT Registry
{
public:
    enum class Part { User, Machine };
    /// A volatile key is kept in the run-time folder, so it is gone after the machine restarts or
    /// the user logs in anew. It holds no values of its own; it is seen by hasKey, subkeys and
    /// removeKey like any other key.
    enum class Lifetime { Lasting, Volatile };

    static Registry user() { return Registry(Part::User); }
    static Registry machine() { return Registry(Part::Machine); }
    Part part() const { return m_part; }

    /// With the type that it was stored with; invalid when there is none.
    QVariant value(const QString& key, const QString& name = {}) const;
    /// Each of these is empty when the value is missing or of another kind.
    std::optional<QString> string(const QString& key, const QString& name = {}) const;
    std::optional<std::uint32_t> number(const QString& key, const QString& name) const;
    std::optional<QByteArray> binary(const QString& key, const QString& name) const;

    /// Writing a value creates its key.
    bool setValue(const QString& key, const QString& name, const QVariant& value) const;
    bool setString(const QString& key, const QString& name, const QString& text) const;
    bool setNumber(const QString& key, const QString& name, std::uint32_t number) const;
    bool setBinary(const QString& key, const QString& name, const QByteArray& bytes) const;

    bool hasKey(const QString& key) const;
    /// Names as they were first written, in alphabetical order.
    QStringList subkeys(const QString& key) const;
    QStringList valueNames(const QString& key) const;

    bool createKey(const QString& key, Lifetime lifetime = Lifetime::Lasting) const;
    /// Removing what is not there succeeds. A key goes with everything below it; the empty
    /// key, which is the whole part, is refused.
    bool removeValue(const QString& key, const QString& name) const;
    bool removeKey(const QString& key) const;

    bool isWritable() const;

    /// Takes away, from both parts, the values that the suite's "registry.defaults" put there, as
    /// the removal of the suite whose list it was does; values written since stay.
    static bool removeInstalledDefaults();

private:
    explicit Registry(Part part)
        : m_part(part)
    {}

    Part m_part;
};

struct KAVREL_EXPORT RegistryPath
{
    /// Reads "HKCU\Software\Kavrel". The first word is HKCU, HKLM or HKCR, or the long form of
    /// one; HKCR is the user's "Software\Classes".
    static std::optional<RegistryPath> parse(const QString& text);

    Registry registry;
    QString key;
};

} // namespace platform
