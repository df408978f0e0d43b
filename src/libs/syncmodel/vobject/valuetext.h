#pragma once

// Small operations on property values shared by the codec, the record keys and the engines.

#include "platform/export.h"

#include <QString>

namespace platform {
class ResourceModule;
}

namespace syncmodel {

class CvCompoundValue;

/// A value cut at its first CR LF.
class KAVREL_EXPORT CvLineSplit
{
public:
    explicit CvLineSplit(const QString* value = nullptr);

    const QString& GetHead() const { return m_head; }
    const QString& GetSeparator() const { return m_separator; }
    const QString& GetTail() const { return m_tail; }
    void SetHead(const QString& head) { m_head = head; }
    /// The separator becomes CR LF for a tail with text, else empty.
    void SetTail(const QString& tail);
    QString Join() const { return m_head + m_separator + m_tail; }

private:
    QString m_head;
    QString m_separator;
    QString m_tail;
};

/// Display kinds of `ComposeDisplayText`.
enum DisplayKind : int {
    kDisplayName = 1,
    kDisplayOrganisation = 2,
    kDisplayAddress = 4,
    kDisplayJoined = 8,
    kDisplayOrganisationAlt = 16,
};
/// Flag of `ComposeDisplayText`: family name last, or the address from the country up.
inline constexpr int kReverseOrder = 0x200;

/// The present components, trimmed, in the kind's order and with its separator (for an address
/// the text of the string `separatorString` when it loads), double blanks reduced. Answers 1.
KAVREL_EXPORT int ComposeDisplayText(const CvCompoundValue& value, QString& out, int kind,
                                     int flags, int separatorString = -1,
                                     const platform::ResourceModule* strings = nullptr);
/// A backslash before every backslash and every `character`.
KAVREL_EXPORT void EscapeText(QString& text, QChar character);
/// True when the text holds anything but blanks, tabs, CR and LF.
KAVREL_EXPORT bool HasVisibleText(const QString& text);
/// NAME= with every UTF-8 byte of the file name as "=XX", then ";" and the parameters; the extra
/// token added when given.
KAVREL_EXPORT void BuildAttachmentNameParameter(QString& out, const QString& fileName,
                                                const QString& parameters,
                                                const QString* extra = nullptr);

/// The file name of a NAME= parameter as `BuildAttachmentNameParameter` writes it: the text
/// after "NAME=" up to the next ";", its "=XX" bytes decoded, read as UTF-8. Empty without
/// "NAME=" or without a ";" after it.
KAVREL_EXPORT QString GetNameParameter(const QString& parameters);

} // namespace syncmodel
