#include "tessaly/model/mms/attachmentnames.h"

#include "tessaly/model/messages/phonecharacters.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/utils/utils.h"

namespace {

const char16_t* const kDefaultNames[] = {u"Image", u"Music", u"Video", u"Text", u"BusinessCard"};

QString defaultAttachmentName(int kind)
{
    if (kind >= 0 && kind < int(std::size(kDefaultNames)))
        return QString::fromUtf16(kDefaultNames[kind]);
    return u"Attachment"_qs;
}

QString key(const QString& name)
{
    return name.toCaseFolded();
}

} // namespace

CAttachmentNames::CAttachmentNames(const QList<AAttachmentFile*>& files)
{
    m_names.reserve(files.size());
    for (const AAttachmentFile* file : files)
        Take(*file);
}

QString CAttachmentNames::UniqueName(const QString& name, int kind)
{
    const qsizetype dot = name.indexOf(u'.');
    QString base = dot < 0 ? name : name.left(dot);
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1);
    if (tessaly::needsUnicode(base))
        base = defaultAttachmentName(kind);

    QString unique = base + u'.' + suffix;
    if (!m_names.contains(key(unique)))
        return unique;
    // A number in between keeps "a1" + "b" apart from "a" + "1b".
    int& next = m_nextNumber[key(base) + u'\n' + key(suffix)];
    next = std::max(next, 1);
    const auto numbered = [&] { return base + QString::number(next) + u'.' + suffix; };
    while (m_names.contains(key(numbered())))
        ++next;
    return numbered();
}

QString CAttachmentNames::UniqueContentName(const QString& contentName) const
{
    QString unique = contentName;
    while (!unique.isEmpty() && m_contentNames.contains(key(unique)))
        unique = CUtils::GenerateUniqueName({});
    return unique;
}

void CAttachmentNames::Take(const AAttachmentFile& file)
{
    m_names.insert(key(file.GetFilePath()));
    if (!file.GetContentName().isEmpty())
        m_contentNames.insert(key(file.GetContentName()));
}
