#include "phone/phonepath.h"

#include <QHash>

#include <algorithm>

namespace phone {
namespace {

constexpr QChar kSeparator = u'\\';

bool isSameName(const QString& first, const QString& second)
{
    return first.compare(second, Qt::CaseInsensitive) == 0;
}

bool isForbidden(QChar character)
{
    return character < u' ' || QStringView(u"\\/:*?\"<>|").contains(character);
}

} // namespace

PhonePath::PhonePath(QStringView text)
    : m_parts(text.toString().split(kSeparator, Qt::SkipEmptyParts))
{}

bool PhonePath::isValidName(QStringView name)
{
    return !name.trimmed().isEmpty() && name != u"." && name != u".." && name.isValidUtf16()
           && std::ranges::none_of(name, isForbidden);
}

bool PhonePath::isValid() const
{
    return isRoot() || std::all_of(m_parts.begin() + 1, m_parts.end(), isValidName);
}

QString PhonePath::suffix() const
{
    const QString fileName = name();
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

PhonePath PhonePath::parent() const
{
    PhonePath result = *this;
    if (!isRoot())
        result.m_parts.removeLast();
    return result;
}

PhonePath PhonePath::operator/(QStringView below) const
{
    PhonePath result = *this;
    result.m_parts += PhonePath(below).m_parts;
    return result;
}

bool PhonePath::contains(const PhonePath& other) const
{
    return m_parts.size() <= other.m_parts.size()
           && std::equal(m_parts.begin(), m_parts.end(), other.m_parts.begin(), isSameName);
}

QString PhonePath::toString() const
{
    return QString(2, kSeparator) + m_parts.join(kSeparator);
}

bool PhonePath::operator==(const PhonePath& other) const
{
    return m_parts.size() == other.m_parts.size() && contains(other);
}

size_t qHash(const PhonePath& path, size_t seed)
{
    return qHash(path.toString().toCaseFolded(), seed);
}

} // namespace phone
