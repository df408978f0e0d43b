#pragma once

#include "tamlin/parametermap.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class CMMediaBase;

/// A source opened by the media engine for conversion, and what the engine offers for it.
class CEngineInspection
{
public:
    /// One ready-made conversion of the source.
    struct Offer
    {
        QString description;
        /// The full dotted key of the configuration entry.
        QString key;
    };

    explicit CEngineInspection(const QString& path);
    ~CEngineInspection();

    bool IsOpen() const { return m_open; }
    /// An integer parameter of the source; nothing when it cannot be read or is no integer.
    std::optional<int> Integer(const char16_t* key) const;
    /// The destination's conversions, or the process's when the destination offers none.
    QList<Offer> Offers() const;
    /// The engine's choices for the setting `name` of a conversion, in the engine's order; none
    /// when the setting names no list of choices.
    QList<tamlin::ParameterElement> Choices(const QString& offerKey, const char16_t* name) const;

private:
    std::unique_ptr<CMMediaBase> m_media;
    bool m_open = false;
};
