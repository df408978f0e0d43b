#pragma once

#include <QList>
#include <QString>

#include <functional>

/// How the text of a recipient field is read: where the user's typing starts and ends, and which
/// parts of the text become recipients. The text is one line; recipients shown as objects carry a
/// number n > 0 on each of their characters, and typed characters carry none.
namespace recipienttext {

/// The object of the character before a position; 0 for none.
using ObjectBefore = std::function<int(int position)>;

/// Text between separators, cut short where another object begins. `object` is the object of its
/// first character, 0 for typed text. `text` is simplified and never empty.
struct Segment
{
    int start;
    int end;
    int object;
    QString text;
};

QList<Segment> splitSegments(const QString& text, QChar separator,
                             const ObjectBefore& objectBefore);

/// The first and last index of the text typed around `position`; `last` lies before `first` when
/// nothing is typed there.
int typedTextStart(const QString& text, int position, QChar separator,
                   const ObjectBefore& objectBefore);
int typedTextEnd(const QString& text, int position, QChar separator,
                 const ObjectBefore& objectBefore);

/// A number without the blanks, parentheses, hyphens and slashes that people write in one. An
/// e-mail address keeps its hyphens and slashes, which belong to it.
QString cleanAddress(const QString& address);

} // namespace recipienttext
