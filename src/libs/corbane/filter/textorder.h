#pragma once

#include <QCollator>

namespace corbane {

/// The alphabetical order of the default locale. The C locale has none, so there texts are
/// compared without regard to case.
class TextOrder
{
public:
    int compare(QStringView left, QStringView right) const;
    int CompareLetters(QChar left, QChar right) const;

    /// The collator that compares texts; null in the C locale.
    const QCollator* collator() const { return m_hasAlphabet ? &m_collator : nullptr; }

private:
    QCollator m_collator;
    bool m_hasAlphabet = m_collator.locale().language() != QLocale::C;
};

/// Stands for the first letter of a text that begins with none.
inline constexpr QChar kNoLetter = u' ';

/// The upper-cased first character of `text` when it is a letter, else kNoLetter.
QChar getFirstLetter(QStringView text);

} // namespace corbane
