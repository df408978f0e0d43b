#include "notes/store/formula.h"

#include "notes/store/itemvalues.h"
#include "notes/store/timedate.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace notesstore {

namespace {

/// A moment, or with `dateOnly` a local date (its time is then midnight UTC of that date).
struct Moment
{
    QDateTime utc;
    bool dateOnly = false;

    QDate localDate() const { return dateOnly ? utc.date() : utc.toLocalTime().date(); }
};

using Scalar = std::variant<QByteArray, double, Moment>;
using Value = std::vector<Scalar>;

Value boolean(bool value)
{
    return {value ? 1.0 : 0.0};
}

bool isTrue(const Value& value)
{
    for (const Scalar& scalar : value) {
        if (const double* number = std::get_if<double>(&scalar); number && *number != 0)
            return true;
    }
    return false;
}

struct Context
{
    const Note& note;
    QDate today;
};

Moment momentOf(const notes::TIMEDATE& time)
{
    if (!hasTime(time))
        return {QDateTime(QDate::fromJulianDay(julianDay(time)), QTime(0, 0), Qt::UTC), true};
    const auto moment = toDateTime(time);
    return {moment.value_or(QDateTime()), false};
}

Value itemValue(const Note& note, const QByteArray& name)
{
    const Item* item = note.find(name);
    if (!item)
        return {QByteArray()};
    switch (item->type) {
    case notes::TYPE_TEXT:
        return {item->value};
    case notes::TYPE_TEXT_LIST: {
        Value value;
        for (const QByteArray& entry : textListEntries(item->value).value_or(QByteArrayList{}))
            value.push_back(entry);
        return value.empty() ? Value{QByteArray()} : value;
    }
    case notes::TYPE_NUMBER:
        return {numberOf(item->value).value_or(0)};
    case notes::TYPE_TIME:
        if (const auto time = timeOf(item->value))
            return {momentOf(*time)};
        break;
    case notes::TYPE_TIME_RANGE: {
        Value value;
        if (const auto list = timeListEntries(item->value)) {
            for (const notes::TIMEDATE& time : list->times)
                value.push_back(momentOf(time));
        }
        if (!value.empty())
            return value;
        break;
    }
    default:
        break;
    }
    return {QByteArray()};
}

/// -1, 0 or 1; none when the two cannot be compared.
std::optional<int> order(const Scalar& first, const Scalar& second)
{
    if (first.index() != second.index())
        return std::nullopt;
    if (const auto* text = std::get_if<QByteArray>(&first)) {
        const int result = text->compare(std::get<QByteArray>(second));
        return (result > 0) - (result < 0);
    }
    if (const auto* number = std::get_if<double>(&first)) {
        const double other = std::get<double>(second);
        return (*number > other) - (*number < other);
    }
    const Moment& a = std::get<Moment>(first);
    const Moment& b = std::get<Moment>(second);
    if (a.dateOnly || b.dateOnly) {
        const QDate x = a.localDate();
        const QDate y = b.localDate();
        return (x > y) - (x < y);
    }
    return (a.utc > b.utc) - (a.utc < b.utc);
}

enum class Comparison { Equal, NotLess, Less };

/// A formula's number as a whole count of list entries or of time units: cut toward zero and
/// kept within what a date can be moved by; what is no number counts 0.
qint64 wholeCount(double number)
{
    constexpr double kLargest = 1e9;
    return std::isnan(number) ? 0 : qint64(std::clamp(number, -kLargest, kLargest));
}

Value compare(Comparison comparison, const Value& left, const Value& right)
{
    for (const Scalar& a : left) {
        for (const Scalar& b : right) {
            const auto result = order(a, b);
            if (!result)
                continue;
            if ((comparison == Comparison::Equal && *result == 0)
                || (comparison == Comparison::NotLess && *result >= 0)
                || (comparison == Comparison::Less && *result < 0))
                return boolean(true);
        }
    }
    return boolean(false);
}

} // namespace

struct Formula::Node
{
    std::function<Value(const Context&)> evaluate;
};

namespace {

using NodePtr = std::unique_ptr<Formula::Node>;

NodePtr node(std::function<Value(const Context&)> evaluate)
{
    auto made = std::make_unique<Formula::Node>();
    made->evaluate = std::move(evaluate);
    return made;
}

/// A recursive-descent parser over the formula's bytes; each rule returns null on an error.
class Parser
{
public:
    explicit Parser(const QByteArray& text)
        : m_text(text)
    {}

    NodePtr formula()
    {
        skipBlanks();
        const qsizetype start = m_position;
        if (takeWord("SELECT") && !atWordEnd())
            m_position = start;
        NodePtr root = orExpression();
        if (!root)
            return nullptr;
        skipBlanks();
        take(';');
        skipBlanks();
        return m_position == m_text.size() ? std::move(root) : nullptr;
    }

private:
    NodePtr orExpression()
    {
        NodePtr left = andExpression();
        while (left && take('|')) {
            NodePtr right = andExpression();
            if (!right)
                return nullptr;
            left = node([l = std::shared_ptr(std::move(left)),
                         r = std::shared_ptr(std::move(right))](const Context& context) {
                return boolean(isTrue(l->evaluate(context)) || isTrue(r->evaluate(context)));
            });
        }
        return left;
    }

    NodePtr andExpression()
    {
        NodePtr left = comparison();
        while (left && take('&')) {
            NodePtr right = comparison();
            if (!right)
                return nullptr;
            left = node([l = std::shared_ptr(std::move(left)),
                         r = std::shared_ptr(std::move(right))](const Context& context) {
                return boolean(isTrue(l->evaluate(context)) && isTrue(r->evaluate(context)));
            });
        }
        return left;
    }

    NodePtr comparison()
    {
        NodePtr left = unary();
        if (!left)
            return nullptr;
        std::optional<Comparison> kind;
        if (take(">=", true))
            kind = Comparison::NotLess;
        else if (take('<'))
            kind = Comparison::Less;
        else if (take('='))
            kind = Comparison::Equal;
        if (!kind)
            return left;
        NodePtr right = unary();
        if (!right)
            return nullptr;
        return node([kind = *kind, l = std::shared_ptr(std::move(left)),
                     r = std::shared_ptr(std::move(right))](const Context& context) {
            return compare(kind, l->evaluate(context), r->evaluate(context));
        });
    }

    NodePtr unary()
    {
        if (m_depth > kMaxDepth)
            return nullptr;
        if (take('!')) {
            ++m_depth;
            NodePtr operand = unary();
            --m_depth;
            if (!operand)
                return nullptr;
            return node([o = std::shared_ptr(std::move(operand))](const Context& context) {
                return boolean(!isTrue(o->evaluate(context)));
            });
        }
        if (take('-')) {
            ++m_depth;
            NodePtr operand = unary();
            --m_depth;
            if (!operand)
                return nullptr;
            return node([o = std::shared_ptr(std::move(operand))](const Context& context) {
                Value value = o->evaluate(context);
                for (Scalar& scalar : value) {
                    if (double* number = std::get_if<double>(&scalar))
                        *number = -*number;
                }
                return value;
            });
        }
        return primary();
    }

    NodePtr primary()
    {
        skipBlanks();
        if (take('(')) {
            if (++m_depth > kMaxDepth)
                return nullptr;
            NodePtr inner = orExpression();
            --m_depth;
            return inner && take(')') ? std::move(inner) : nullptr;
        }
        if (peek() == '"')
            return textLiteral();
        if (peek() >= '0' && peek() <= '9')
            return numberLiteral();
        if (peek() == '@')
            return function();
        const QByteArray name = identifier();
        if (name.isEmpty())
            return nullptr;
        return node([name](const Context& context) { return itemValue(context.note, name); });
    }

    NodePtr textLiteral()
    {
        ++m_position;
        QByteArray text;
        while (m_position < m_text.size() && m_text[m_position] != '"') {
            if (m_text[m_position] == '\\' && m_position + 1 < m_text.size())
                ++m_position;
            text += m_text[m_position++];
        }
        if (m_position >= m_text.size())
            return nullptr;
        ++m_position;
        return node([text](const Context&) { return Value{text}; });
    }

    NodePtr numberLiteral()
    {
        qsizetype end = m_position;
        while (end < m_text.size() && m_text[end] >= '0' && m_text[end] <= '9')
            ++end;
        bool ok = false;
        const double number = m_text.mid(m_position, end - m_position).toDouble(&ok);
        m_position = end;
        if (!ok)
            return nullptr;
        return node([number](const Context&) { return Value{number}; });
    }

    NodePtr function()
    {
        ++m_position;
        const QByteArray name = identifier().toLower();
        if (name == "today")
            return node([](const Context& context) {
                return Value{Moment{QDateTime(context.today, QTime(0, 0), Qt::UTC), true}};
            });
        if (name == "modified")
            return node(
                [](const Context& context) { return Value{momentOf(context.note.modified)}; });
        if (!take('('))
            return nullptr;
        if (name == "isavailable") {
            const QByteArray item = identifier();
            if (item.isEmpty() || !take(')'))
                return nullptr;
            return node([item](const Context& context) {
                return boolean(context.note.find(item) != nullptr);
            });
        }
        if (++m_depth > kMaxDepth)
            return nullptr;
        std::vector<std::shared_ptr<Formula::Node>> arguments;
        do {
            NodePtr argument = orExpression();
            if (!argument)
                return nullptr;
            arguments.push_back(std::move(argument));
        } while (take(';'));
        --m_depth;
        if (!take(')'))
            return nullptr;
        return call(name, std::move(arguments));
    }

    NodePtr call(const QByteArray& name, std::vector<std::shared_ptr<Formula::Node>> arguments)
    {
        if (name == "contains" && arguments.size() == 2)
            return node([arguments](const Context& context) {
                return contains(arguments[0]->evaluate(context), arguments[1]->evaluate(context));
            });
        if (name == "date" && arguments.size() == 1)
            return node([arguments](const Context& context) {
                return dateOf(arguments[0]->evaluate(context));
            });
        if (name == "subset" && arguments.size() == 2)
            return node([arguments](const Context& context) {
                return subset(arguments[0]->evaluate(context), arguments[1]->evaluate(context));
            });
        if (name == "adjust" && arguments.size() == 7)
            return node([arguments](const Context& context) { return adjust(arguments, context); });
        return nullptr;
    }

    static Value contains(const Value& haystack, const Value& needles)
    {
        for (const Scalar& text : haystack) {
            for (const Scalar& needle : needles) {
                const auto* a = std::get_if<QByteArray>(&text);
                const auto* b = std::get_if<QByteArray>(&needle);
                if (a && b && a->contains(*b))
                    return boolean(true);
            }
        }
        return boolean(false);
    }

    static Value dateOf(const Value& value)
    {
        Value dates;
        for (const Scalar& scalar : value) {
            if (const auto* moment = std::get_if<Moment>(&scalar))
                dates.push_back(Moment{QDateTime(moment->localDate(), QTime(0, 0), Qt::UTC), true});
        }
        return dates.empty() ? Value{QByteArray()} : dates;
    }

    static Value subset(const Value& list, const Value& count)
    {
        const double* number = count.empty() ? nullptr : std::get_if<double>(&count.front());
        const qint64 n = number ? wholeCount(*number) : 0;
        if (n == 0)
            return {QByteArray()};
        const std::size_t size = std::min(list.size(), std::size_t(std::abs(n)));
        return n > 0 ? Value(list.begin(), list.begin() + size)
                     : Value(list.end() - size, list.end());
    }

    static Value adjust(const std::vector<std::shared_ptr<Formula::Node>>& arguments,
                        const Context& context)
    {
        const Value base = arguments[0]->evaluate(context);
        qint64 amounts[6] = {};
        for (int index = 0; index < 6; ++index) {
            const Value amount = arguments[index + 1]->evaluate(context);
            const double* number = amount.empty() ? nullptr : std::get_if<double>(&amount.front());
            amounts[index] = number ? wholeCount(*number) : 0;
        }
        Value result;
        for (const Scalar& scalar : base) {
            const auto* moment = std::get_if<Moment>(&scalar);
            if (!moment)
                continue;
            QDateTime moved = moment->utc.addYears(int(amounts[0]))
                                  .addMonths(int(amounts[1]))
                                  .addDays(amounts[2]);
            moved = moved.addSecs(amounts[3] * 3600 + amounts[4] * 60 + amounts[5]);
            result.push_back(Moment{moved, moment->dateOnly});
        }
        return result.empty() ? Value{QByteArray()} : result;
    }

    QByteArray identifier()
    {
        skipBlanks();
        const qsizetype start = m_position;
        while (m_position < m_text.size()) {
            const char c = m_text[m_position];
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '$'
                                || c == '_' || (m_position > start && c >= '0' && c <= '9');
            if (!letter)
                break;
            ++m_position;
        }
        return m_text.mid(start, m_position - start);
    }

    void skipBlanks()
    {
        while (m_position < m_text.size()
               && (m_text[m_position] == ' ' || m_text[m_position] == '\t'
                   || m_text[m_position] == '\r' || m_text[m_position] == '\n'))
            ++m_position;
    }

    char peek()
    {
        skipBlanks();
        return m_position < m_text.size() ? m_text[m_position] : '\0';
    }

    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_position;
        return true;
    }

    /// A token of several characters.
    bool take(const char* token, bool)
    {
        skipBlanks();
        const QByteArray expected(token);
        if (m_text.mid(m_position, expected.size()) != expected)
            return false;
        m_position += expected.size();
        return true;
    }

    bool takeWord(const char* word)
    {
        skipBlanks();
        const QByteArray expected(word);
        if (m_text.mid(m_position, expected.size()).compare(expected, Qt::CaseInsensitive) != 0)
            return false;
        m_position += expected.size();
        return true;
    }

    bool atWordEnd() const
    {
        return m_position >= m_text.size() || m_text[m_position] == ' ' || m_text[m_position] == '('
               || m_text[m_position] == '\t';
    }

    /// Nesting deeper than this does not compile, so that no formula exhausts the stack.
    static constexpr int kMaxDepth = 200;

    const QByteArray& m_text;
    qsizetype m_position = 0;
    int m_depth = 0;
};

} // namespace

Formula::Formula(std::unique_ptr<Node> root)
    : m_root(std::move(root))
{}

Formula::~Formula() = default;

std::unique_ptr<Formula> Formula::compile(const QByteArray& text)
{
    Parser parser(text);
    NodePtr root = parser.formula();
    if (!root)
        return nullptr;
    return std::unique_ptr<Formula>(new Formula(std::move(root)));
}

bool Formula::matches(const Note& note, const QDate& today) const
{
    return isTrue(m_root->evaluate(Context{note, today}));
}

} // namespace notesstore
