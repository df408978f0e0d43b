#include "logml/mrslist.h"

#include <QFileInfo>

namespace logml {
namespace {

QString fileName(int index)
{
    return u"F"_qs + QString::number(index);
}

QString titleName(int index)
{
    return u"D"_qs + QString::number(index);
}

} // namespace

CMRSList::CMRSList(const QString& baseKey, int maximum, platform::Registry root)
    : m_hRoot(root)
    , m_nMax(maximum)
    , m_strKey(baseKey + u"\\MRSList"_qs)
{
    Load();
}

void CMRSList::Load()
{
    if (!m_hRoot.hasKey(m_strKey))
        return;
    for (int index = 0; index < m_nMax; ++index) {
        const QString file = m_hRoot.string(m_strKey, fileName(index)).value_or(QString());
        const QString title = m_hRoot.string(m_strKey, titleName(index)).value_or(QString());
        if (!file.isEmpty() && !title.isEmpty() && QFileInfo(file).isFile()) {
            Add(file, title, true);
            continue;
        }
        m_hRoot.removeValue(m_strKey, fileName(index));
        m_hRoot.removeValue(m_strKey, titleName(index));
    }
}

int CMRSList::Add(const QString& file, const QString& title, bool append)
{
    for (qsizetype index = m_arrFiles.size() - 1; index >= 0; --index) {
        if (m_arrFiles[index] == file || m_arrTitles[index] == title) {
            m_arrFiles.removeAt(index);
            m_arrTitles.removeAt(index);
        }
    }
    const qsizetype position = append ? m_arrFiles.size() : 0;
    m_arrFiles.insert(position, file);
    m_arrTitles.insert(position, title);
    if (m_arrFiles.size() <= m_nMax)
        return 0;
    m_arrFiles.removeLast();
    m_arrTitles.removeLast();
    return 1;
}

void CMRSList::Save() const
{
    if (!m_hRoot.createKey(m_strKey))
        return;
    const int count = std::min(int(m_arrFiles.size()), m_nMax);
    for (int index = 0; index < m_nMax; ++index) {
        if (index < count) {
            m_hRoot.setString(m_strKey, fileName(index), m_arrFiles[index]);
            m_hRoot.setString(m_strKey, titleName(index), m_arrTitles[index]);
        } else {
            m_hRoot.removeValue(m_strKey, fileName(index));
            m_hRoot.removeValue(m_strKey, titleName(index));
        }
    }
}

} // namespace logml
