#include "tessaly/model/phone/resourceitem.h"

#include <QFileInfo>

CResourceItem::CResourceItem(QObject* parent)
    : QObject(parent)
{}

void CResourceItem::SetName(const QString& name)
{
    m_name = name;
    m_hasName = !name.isEmpty();
}

bool CResourceItem::FileExists() const
{
    return QFileInfo::exists(m_path);
}
