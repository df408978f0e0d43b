#pragma once

// The text of a note as a title line and a body: the title is the text before the first CR LF
// (all of it without one), the body what follows; joined again with CR LF only when there is a
// body.

#include "platform/export.h"

#include <QString>

namespace syncmodel {

class KAVREL_EXPORT CvNoteText
{
public:
    CvNoteText() = default;
    explicit CvNoteText(const QString& text);

    const QString& GetTitle() const { return m_title; }
    const QString& GetBody() const { return m_body; }
    void SetTitle(const QString& title) { m_title = title; }
    /// The separator follows: CR LF for a body that is not empty, nothing for an empty one.
    void SetBody(const QString& body);
    QString GetText() const { return m_title + m_separator + m_body; }

private:
    QString m_title;
    QString m_separator;
    QString m_body;
};

} // namespace syncmodel
