/*
 * Walks an XML document with a cursor, the current element, which the selecting and moving methods
 * set and the text methods start from. A document has to be loaded first, and Close, which both
 * ways of opening call, drops the cursor, the list and the document together. First and Next step
 * through the elements of one name in document order, while GetText and GetChildText look among
 * the children of the current element's parent.
 */
#include "ostrel/filedialog/folderxmlreader.h"

#include <QFile>
#include <QFileInfo>

namespace ostrel {

void CFolderXmlReader::Open(const QString& path)
{
    Close();
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return;
    OpenData(file.readAll());
}

void CFolderXmlReader::OpenData(const QByteArray& bytes)
{
    Close();
    m_fileExists = true;
    m_loaded = bool(m_document.setContent(bytes));
}

void CFolderXmlReader::Close()
{
    m_loaded = false;
    m_fileExists = false;
    m_current = {};
    m_list = {};
    m_document = {};
    m_index = -1;
}

std::int32_t CFolderXmlReader::SelectFirst(const QString& tag)
{
    if (!m_loaded)
        return kNotLoaded;
    m_list = m_document.elementsByTagName(tag);
    if (m_list.isEmpty())
        return kNotFound;
    m_current = m_list.item(0).toElement();
    return kOk;
}

QDomElement CFolderXmlReader::firstChildNamed(const QDomNode& parent, const QString& tag)
{
    return parent.firstChildElement(tag);
}

// The search starts at the parent, so the current element itself can be the one found. It then
// becomes the current one, even when its text is empty and the answer is kEmptyText.
std::int32_t CFolderXmlReader::GetText(const QString& tag, QString& text)
{
    if (m_current.isNull())
        return kNoCurrent;
    const QDomNode parent = m_current.parentNode();
    if (parent.isNull())
        return kNoParent;
    const QDomElement found = firstChildNamed(parent, tag);
    if (found.isNull())
        return kNotFound;
    m_current = found;
    text = found.text().left(kMaxText);
    return text.isEmpty() ? kEmptyText : kOk;
}

std::int32_t CFolderXmlReader::FindWithText(const QString& tag, const QString& text)
{
    if (!m_loaded)
        return kNotLoaded;
    const QDomNodeList list = m_document.elementsByTagName(tag);
    for (int index = 0; index < list.size(); ++index) {
        const QDomElement element = list.item(index).toElement();
        // The whole text is compared, not one cut to kMaxText. Without a match the current element
        // stays as it was.
        if (element.text() == text) {
            m_current = element;
            return kOk;
        }
    }
    return kNoCurrent;
}

std::int32_t CFolderXmlReader::MoveToParent()
{
    // The root element's parent is the document, which is no element, so the move ends there with
    // kNoParent.
    const QDomElement parent = m_current.parentNode().toElement();
    if (m_current.isNull() || parent.isNull())
        return kNoParent;
    m_current = parent;
    return kOk;
}

std::int32_t CFolderXmlReader::First(const QString& tag, QString& text)
{
    if (!m_loaded)
        return kNotLoaded;
    m_list = m_document.elementsByTagName(tag);
    // Next counts up before it reads, so -1 makes it start at item 0.
    m_index = -1;
    return Next(text);
}

std::int32_t CFolderXmlReader::Next(QString& text)
{
    if (m_list.isEmpty())
        return kNoCurrent;
    std::int32_t result = kOk;
    // Past the end the walk starts over: with three elements the fourth call hands out the first
    // one's text again, with kWrapped. A loop has to stop at that result.
    if (++m_index >= m_list.size()) {
        m_index = 0;
        result = kWrapped;
    }
    m_current = m_list.item(m_index).toElement();
    text = m_current.text().left(kMaxText);
    return result;
}

std::int32_t CFolderXmlReader::GetChildText(const QString& sibling, const QString& child,
                                            QString& text)
{
    if (m_current.isNull())
        return kNoCurrent;
    const QDomNode parent = m_current.parentNode();
    if (parent.isNull())
        return kNoParent;
    // A missing sibling gives a null element, whose child is null as well, so one check covers
    // both. The current element does not move.
    const QDomElement found = firstChildNamed(firstChildNamed(parent, sibling), child);
    if (found.isNull())
        return kNotFound;
    text = found.text().left(kMaxText);
    return text.isEmpty() ? kEmptyText : kOk;
}

} // namespace ostrel
