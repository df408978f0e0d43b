#pragma once

#include <QString>

#include <utility>

namespace assetgen {

/// Thrown for any fault of a manifest or of the output; it ends the run.
class Error
{
public:
    explicit Error(QString text)
        : m_text(std::move(text))
    {}

    /// Adds a "file:line" that led to the fault; the innermost comes first.
    void addPlace(const QString& place)
    {
        m_text = m_placed ? m_text + "\n    from " + place : place + ": " + m_text;
        m_placed = true;
    }

    const QString& text() const { return m_text; }

private:
    QString m_text;
    bool m_placed = false;
};

} // namespace assetgen
