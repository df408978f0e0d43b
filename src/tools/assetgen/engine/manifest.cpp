#include "assetgen/engine/manifest.h"

#include "assetgen/engine/error.h"

#include <QFile>
#include <QRegularExpression>

namespace assetgen {
namespace {

struct Line
{
    qsizetype indent = 0;
    Statement statement;
};

/// The words of a line up to its comment, with their quotes.
QStringList splitWords(const QString& text)
{
    static const QRegularExpression word(R"((?:[^\s"]|"[^"]*(?:"|$))+)");
    QStringList words;
    for (auto matches = word.globalMatch(text); matches.hasNext();) {
        const QString next = matches.next().captured();
        if (next == "#")
            break;
        if (next.count('"') % 2 != 0)
            throw Error("a quote is not closed");
        words.append(next);
    }
    return words;
}

Word toWord(QString text)
{
    static const QRegularExpression option(R"(^(\w+)=)");
    const QRegularExpressionMatch match = option.match(text);
    return {match.captured(1), text.mid(match.capturedLength()).remove('"')};
}

/// The first statement of a line, with those after a "|" as its body.
Statement toStatement(const QStringList& words, const QString& file, int line)
{
    Statement statement{.file = file, .line = line};
    Statement* current = &statement;
    for (const QString& word : words) {
        if (word == "|")
            current = &statement.body.emplace_back(Statement{.file = file, .line = line});
        else if (current->name.isEmpty())
            current->name = word;
        else
            current->words.push_back(toWord(word));
    }
    return statement;
}

std::vector<Line> readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error("cannot read " + path);

    std::vector<Line> lines;
    const QStringList texts = QString::fromUtf8(file.readAll()).split('\n');
    for (int index = 0; index < texts.size(); ++index) {
        const int number = index + 1;
        QString text = texts[index];
        while (text.endsWith('\\') && index + 1 < texts.size())
            text = text.chopped(1) + ' ' + texts[++index];
        try {
            if (const QStringList words = splitWords(text); !words.isEmpty())
                lines.push_back({text.indexOf(words.first()), toStatement(words, path, number)});
        } catch (Error& error) {
            error.addPlace(QString("%1:%2").arg(path).arg(number));
            throw;
        }
    }
    return lines;
}

/// Moves the lines from `next` on that are indented deeper than `indent` into `body`.
void nest(std::vector<Line>& lines, size_t& next, qsizetype indent, std::vector<Statement>& body)
{
    while (next < lines.size() && lines[next].indent > indent) {
        Line& line = lines[next++];
        nest(lines, next, line.indent, line.statement.body);
        body.push_back(std::move(line.statement));
    }
}

} // namespace

std::vector<Statement> readManifest(const QString& path)
{
    std::vector<Line> lines = readLines(path);
    std::vector<Statement> statements;
    size_t next = 0;
    nest(lines, next, -1, statements);
    return statements;
}

} // namespace assetgen
