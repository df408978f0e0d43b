#pragma once

// The configuration server: a component that knows which phones the suite supports, and values
// about the suite and about each phone. A question that it cannot answer gives nothing.
//
// A phone is named by its model, which may be followed by kSerialSeparator and its serial number.

#include "platform/component.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace phone {

inline constexpr platform::Guid kConfServerClass =
    platform::Guid::of("{9046A0F4-D1C9-438F-AC10-4C1B550368B3}");

inline constexpr QStringView kSerialSeparator = u";IMEI:";

class IConfServerQuery : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{5B3947E6-2760-4F4C-97BE-939267CD07EA}");

    /// Whether the server is ready. Called once, after the manufacturer was set.
    virtual bool prepare() = 0;
    /// The models that a key stands for. The key may be followed by a serial number, like a model.
    virtual std::optional<QStringList> models(const QString& key) = 0;
    virtual std::optional<QStringList> modelsByName(const QString& phoneName) = 0;
    virtual std::optional<QString> value(const QString& section, const QString& key) = 0;
    virtual std::optional<QString> deviceValue(const QString& phone, const QString& key) = 0;
    /// What the server knows of a phone's capabilities, as a text of "key=value" lines; nothing
    /// for a phone it does not know.
    virtual std::optional<QString> capabilityText(const QString& phone) = 0;

protected:
    ~IConfServerQuery() = default;
};

class IConfServerValues : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{18CAC2B1-36F4-4AE3-B7D5-81897C5EB5E0}");

    /// Whose configuration is meant.
    virtual bool setManufacturer(const QString& name) = 0;
    virtual std::optional<QString> configValue(const QString& key) = 0;
    /// What a phone says about one of its objects, such as the "Version" of "SyncML".
    virtual std::optional<QStringList> objectValues(const QString& phone, const QString& object,
                                                    const QString& attribute,
                                                    const QString& valueName) = 0;

protected:
    ~IConfServerValues() = default;
};

/// Keeps one date for the suite, such as that of the last daily check.
inline constexpr platform::Guid kTimeStampClass =
    platform::Guid::of("{99CE747A-AF04-4677-A393-FCB9670C1D35}");

class IDailyTimeStamp : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{6ACFA6DE-A325-485F-A8A8-C027EE05D8C3}");

    /// Nothing before a date was first stored.
    virtual std::optional<QDateTime> storedDate() = 0;
    virtual bool storeDate(const QDateTime& date) = 0;

protected:
    ~IDailyTimeStamp() = default;
};

} // namespace phone
