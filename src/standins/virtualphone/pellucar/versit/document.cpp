#include "virtualphone/pellucar/versit/document.h"

#include <QStringDecoder>

#include <algorithm>

namespace virtualphone::versit {
namespace {

constexpr std::size_t kDeepestNesting = 8;

QByteArray toEightBit(QByteArrayView text)
{
    // Every document begins with the B of BEGIN.
    const auto encoding = QStringConverter::encodingForData(text, u'B');
    if (encoding && *encoding != QStringConverter::Utf8)
        return QString(QStringDecoder(*encoding)(text)).toUtf8();
    return (text.startsWith("\xEF\xBB\xBF") ? text.sliced(3) : text).toByteArray();
}

QByteArrayList physicalLines(QByteArrayView text)
{
    QByteArray bytes = toEightBit(text);
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return bytes.replace("\r\n", "\n").replace('\r', '\n').split('\n');
}

bool isFolded(const QByteArray& line)
{
    return line.startsWith(' ') || line.startsWith('\t');
}

/// Whether the head of the line ends on it: a colon in a quoted parameter, such as
/// SENT-BY="mailto:ann@example.org", belongs to the parameter.
bool endsHead(QByteArrayView line, bool& isQuoted)
{
    for (const char character : line) {
        if (character == '"')
            isQuoted = !isQuoted;
        else if (character == ':' && !isQuoted)
            return true;
    }
    return false;
}

class Parser
{
public:
    explicit Parser(QByteArrayView text)
        : m_lines(physicalLines(text))
    {}

    std::optional<Component> parse()
    {
        while (!atEnd()) {
            if (m_lines[m_next].trimmed().isEmpty()) {
                ++m_next;
                continue;
            }
            std::optional<Property> property = takeProperty();
            if (!property || !accept(std::move(*property)))
                return std::nullopt;
        }
        if (m_open.size() != 1)
            return std::nullopt;
        return std::move(m_open.front());
    }

private:
    bool atEnd() const { return m_next == m_lines.size(); }

    /// The older versions fold at a blank that belongs to the text; the newer ones add one.
    QByteArray takeContinuation() { return m_lines[m_next++].mid(m_isModern ? 1 : 0); }

    std::optional<Property> takeProperty()
    {
        QByteArray line = m_lines[m_next++];
        bool isQuoted = false;
        for (bool hasValue = endsHead(line, isQuoted);
             !hasValue && !atEnd() && isFolded(m_lines[m_next]);) {
            const QByteArray continuation = takeContinuation();
            hasValue = endsHead(continuation, isQuoted);
            line += continuation;
        }
        std::optional<Property> property = Property::parse(line);
        if (property) {
            property->hasModernEscapes = m_isModern;
            takeRestOfValue(*property);
        }
        return property;
    }

    void takeRestOfValue(Property& property)
    {
        const bool isQuotedPrintable = property.isQuotedPrintable();
        const bool isBase64 = property.isBase64();
        while (!atEnd()) {
            const QByteArray& line = m_lines[m_next];
            if (isQuotedPrintable && property.value.endsWith('=')) {
                property.value.chop(1);
                property.value += m_lines[m_next++];
            } else if (isFolded(line)) {
                property.value += takeContinuation();
            } else if (isBase64 && !line.isEmpty() && !line.contains(':')) {
                property.value += m_lines[m_next++]; // some phones do not indent a picture
            } else {
                return;
            }
        }
    }

    bool accept(Property property)
    {
        if (property.name == "BEGIN")
            return begin(property.value.trimmed().toUpper());
        if (property.name == "END")
            return end(property.value.trimmed().toUpper());
        if (property.name == "VERSION")
            m_isModern = !QByteArrayList{"1.0", "1.1", "2.1"}.contains(property.value.trimmed());
        m_open.back().properties.push_back(std::move(property));
        return m_open.size() > 1;
    }

    bool begin(const QByteArray& name)
    {
        m_open.push_back({.name = name});
        while (name == "VBODY" && !atEnd() && m_lines[m_next].trimmed().toUpper() != "END:VBODY")
            m_open.back().bodyLines.append(m_lines[m_next++]);
        return m_open.size() <= kDeepestNesting;
    }

    bool end(const QByteArray& name)
    {
        if (m_open.size() == 1 || m_open.back().name != name)
            return false;
        Component ended = std::move(m_open.back());
        m_open.pop_back();
        m_open.back().children.push_back(std::move(ended));
        return true;
    }

    const QByteArrayList m_lines;
    qsizetype m_next = 0;
    bool m_isModern = false;
    std::vector<Component> m_open{1}; ///< The root, then each component that is not ended yet.
};

template<typename Named>
const Named* firstNamed(const std::vector<Named>& list, QByteArrayView name)
{
    const auto found =
        std::ranges::find_if(list, [name](const Named& one) { return one.name == name; });
    return found == list.end() ? nullptr : &*found;
}

} // namespace

const Property* Component::property(QByteArrayView propertyName) const
{
    return firstNamed(properties, propertyName);
}

QString Component::text(QByteArrayView propertyName) const
{
    const Property* found = property(propertyName);
    return found ? found->text() : QString();
}

const Component* Component::child(QByteArrayView childName) const
{
    return firstNamed(children, childName);
}

std::optional<Component> parseDocument(QByteArrayView text)
{
    return Parser(text).parse();
}

} // namespace virtualphone::versit
