#pragma once

#include <QString>

namespace phoneengine {

/// The phone text of a meeting that has no place of its own: its summary, and its place in
/// brackets at the end.
class CCalendarText
{
public:
    explicit CCalendarText(int maximum)
        : m_maximum(maximum)
    {}

    /// Splits a phone text; the place stays as it was when the text ends in no bracket pair.
    void Parse(const QString& text);
    void SetText(const QString& text) { m_text = text; }
    void SetDetail(const QString& detail) { m_detail = detail; }
    const QString& GetText() const { return m_text; }
    const QString& GetDetail() const { return m_detail; }
    /// The phone text within the maximum, the summary before the place.
    QString Compose() const;
    /// Whether that text holds the summary and the place whole.
    bool Fits() const;

private:
    QString m_text;
    QString m_detail;
    int m_maximum;
};

} // namespace phoneengine
