#include "syncmodel/vobject/valuetext.h"

#include "syncmodel/text/textconversion.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/parameters.h"

#include "platform/resources/resourcemodule.h"

#include <vector>

namespace syncmodel {

namespace {

struct Composition
{
    std::vector<int> order;
    QString separator;
};

Composition compositionOf(int kind, int flags)
{
    const bool reverse = flags & kReverseOrder;
    switch (kind) {
    case kDisplayName:
        return reverse ? Composition{{0, 1}, u" "_qs} : Composition{{1, 2, 0}, u" "_qs};
    case kDisplayOrganisation:
    case kDisplayOrganisationAlt:
        return {{0, 1}, u", "_qs};
    case kDisplayAddress:
        return reverse ? Composition{{6, 5, 4, 3, 2, 1, 0}, u" "_qs}
                       : Composition{{0, 1, 2, 3, 4, 5, 6}, u", "_qs};
    case kDisplayJoined:
        return {{0, 1}, {}};
    default:
        return {{}, u" "_qs};
    }
}

} // namespace

CvLineSplit::CvLineSplit(const QString* value)
{
    if (!value || value->isEmpty())
        return;
    m_head = *value;
    const qsizetype lineEnd = m_head.indexOf(u"\r\n"_qs);
    if (lineEnd < 0)
        return;
    SetTail(m_head.mid(lineEnd + 2));
    m_head.truncate(lineEnd);
}

void CvLineSplit::SetTail(const QString& tail)
{
    m_tail = tail;
    m_separator = tail.isEmpty() ? QString() : u"\r\n"_qs;
}

int ComposeDisplayText(const CvCompoundValue& value, QString& out, int kind, int flags,
                       int separatorString, const platform::ResourceModule* strings)
{
    Composition composition = compositionOf(kind, flags);
    if (kind == kDisplayAddress && separatorString != -1 && strings) {
        const QString text = strings->string(std::uint32_t(separatorString)).value_or(QString());
        if (!text.isEmpty())
            composition.separator = text;
    }
    out.clear();
    int used = 0;
    for (int index : composition.order) {
        if (used++ >= value.GetCount())
            break;
        QString component;
        if (!value.GetComponent(index, component))
            continue;
        component = component.trimmed();
        if (component.isEmpty())
            continue;
        if (!out.isEmpty())
            out += composition.separator;
        out += component;
    }
    while (out.contains(u"  "_qs))
        out.replace(u"  "_qs, u" "_qs);
    return 1;
}

void EscapeText(QString& text, QChar character)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        if (c == u'\\' || c == character)
            out += u'\\';
        out += c;
    }
    text = std::move(out);
}

bool HasVisibleText(const QString& text)
{
    for (QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            return true;
    }
    return false;
}

void BuildAttachmentNameParameter(QString& out, const QString& fileName, const QString& parameters,
                                  const QString* extra)
{
    QString encoded;
    for (char byte : fileName.toUtf8())
        encoded += QString::asprintf("=%02X", unsigned(std::uint8_t(byte)));
    out = u"NAME="_qs + encoded + u';' + parameters;
    if (extra)
        AddParameter(out, *extra);
}

QString GetNameParameter(const QString& parameters)
{
    const qsizetype start = parameters.indexOf(u"NAME="_qs);
    const qsizetype end = start < 0 ? -1 : parameters.indexOf(u';', start);
    if (end < 0)
        return {};
    const QByteArray encoded = parameters.mid(start + 5, end - start - 5).toLatin1();
    QByteArray bytes;
    for (qsizetype index = 0; index < encoded.size(); ++index) {
        bool ok = false;
        const bool escaped = encoded[index] == '=' && index + 2 < encoded.size();
        const int byte = escaped ? encoded.mid(index + 1, 2).toInt(&ok, 16) : 0;
        if (ok) {
            bytes.append(char(byte));
            index += 2;
        } else {
            bytes.append(encoded[index]);
        }
    }
    return QString::fromUtf8(bytes);
}

} // namespace syncmodel
