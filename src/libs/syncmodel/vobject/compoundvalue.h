#pragma once

#include "platform/export.h"

#include <QString>

#include <array>
#include <cstdint>

namespace syncmodel {

/// A structured value (N, ADR, ORG, LABEL, DAYLIGHT): up to seven ";"-separated components,
/// each present or absent.
class KAVREL_EXPORT CvCompoundValue
{
public:
    static constexpr int kMaxComponents = 7;

    /// The count is cut to seven; the text is parsed when given.
    CvCompoundValue(int count, bool keepEmpty, const QString* text = nullptr);

    int GetCount() const { return m_count; }
    /// True when at least one component is present.
    bool Parse(const QString& text);
    /// The components joined, ";" and "\" escaped; `placeholder` writes a blank for a present
    /// empty one. True when at least one had text; the output is empty otherwise.
    bool Join(QString& out, bool placeholder) const;
    void SetComponent(int index, const QString& text);
    bool GetComponent(int index, QString& text) const;
    bool IsPresent(int index) const;

private:
    struct Component
    {
        bool present = false;
        QString text;
    };

    int m_count;
    bool m_keepEmpty;
    std::array<Component, kMaxComponents> m_components;
};

} // namespace syncmodel
