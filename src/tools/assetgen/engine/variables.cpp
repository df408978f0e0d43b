#include "assetgen/engine/variables.h"

#include "assetgen/engine/error.h"

namespace assetgen {
namespace {

class Expander
{
public:
    Expander(QStringView text, const Variables& variables)
        : m_rest(text)
        , m_variables(variables)
    {}

    QString expandAll()
    {
        QString result;
        while (!m_rest.isEmpty()) {
            result += takeWhile([](QChar c) { return c != '$'; });
            if (take('$'))
                result += reference();
        }
        return result;
    }

private:
    QString reference()
    {
        if (m_rest.startsWith('('))
            return QString::number(factor());
        const bool braced = take('{');
        const QString value = variable();
        if (braced)
            expect('}');
        return value;
    }

    QString variable()
    {
        const QString name = takeWhile([](QChar c) { return c.isLetterOrNumber(); }).toString();
        if (!m_variables.contains(name))
            throw Error(QString("unknown variable \"%1\"").arg(name));
        return m_variables.value(name);
    }

    double sum()
    {
        for (double value = product();;) {
            if (take('+'))
                value += product();
            else if (take('-'))
                value -= product();
            else
                return value;
        }
    }

    double product()
    {
        for (double value = factor();;) {
            if (take('*'))
                value *= factor();
            else if (take('/'))
                value /= factor();
            else
                return value;
        }
    }

    double factor()
    {
        if (take('-'))
            return -factor();
        if (take('(')) {
            const double value = sum();
            expect(')');
            return value;
        }
        if (!m_rest.isEmpty() && m_rest.front().isLetter())
            return toNumber(variable());
        return toNumber(takeWhile([](QChar c) { return c.isDigit() || c == '.'; }));
    }

    bool take(char character)
    {
        if (!m_rest.startsWith(QLatin1Char(character)))
            return false;
        m_rest = m_rest.mid(1);
        return true;
    }

    void expect(char character)
    {
        if (!take(character))
            throw Error(QString("\"%1\" is missing").arg(character));
    }

    QStringView takeWhile(bool (*belongs)(QChar))
    {
        const auto length =
            std::find_if_not(m_rest.begin(), m_rest.end(), belongs) - m_rest.begin();
        const QStringView taken = m_rest.first(length);
        m_rest = m_rest.mid(length);
        return taken;
    }

    QStringView m_rest;
    const Variables& m_variables;
};

} // namespace

QString expand(QStringView text, const Variables& variables)
{
    return Expander(text, variables).expandAll();
}

double toNumber(QStringView text)
{
    bool valid = false;
    const double number = text.toDouble(&valid);
    if (!valid || !qIsFinite(number))
        throw Error(QString("\"%1\" is not a number").arg(text));
    return number;
}

} // namespace assetgen
