#pragma once

#include <QCollator>

#include <optional>

namespace corbane {

/// The alphabetical order of the default locale. The C locale has none, so there texts are
/// compared without regard to case.
class TextOrder
{
public:
    /// A text prepared for being compared many times.
    class Key
    {
    public:
        Key() = default;
        bool operator<(const Key& other) const;

    private:
        friend class TextOrder;
        QString m_folded;
        std::optional<QCollatorSortKey> m_collated;
    };

    int compare(QStringView left, QStringView right) const;
    int CompareLetters(QChar left, QChar right) const;
    Key key(const QString& text) const;

private:
    QCollator m_collator;
    bool m_hasAlphabet = m_collator.locale().language() != QLocale::C;
};

/// Stands for the first letter of a text that begins with none.
inline constexpr QChar kNoLetter = u' ';

/// The upper-cased first character of `text` when it is a letter, else kNoLetter.
QChar getFirstLetter(QStringView text);

} // namespace corbane
