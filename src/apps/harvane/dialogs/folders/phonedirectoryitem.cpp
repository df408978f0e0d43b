/*
 * Keeps one folder of the phone's tree, with its children held both in row order and in a hash by
 * name. The name is not stored but cut from the path, so a change of the path has to keep the
 * parent's hash in step. The stored row must equal the position in the parent's list, which adding
 * and removing see to.
 */
#include "harvane/dialogs/folders/phonedirectoryitem.h"

#include "harvane/dialogs/folders/browseevent.h"

#include <QCoreApplication>

namespace harvane {

namespace {

QString lastPart(const QString& path)
{
    // Without a separator lastIndexOf gives -1, so the part starts at 0 and C: is its own name.
    return path.mid(path.lastIndexOf(u'\\') + 1);
}

} // namespace

QellPhoneDirectoryItem::QellPhoneDirectoryItem(const QString& path, QellPhoneDirectoryItem* parent)
    : path(path)
    , parentItem(parent)
{}

QellPhoneDirectoryItem::~QellPhoneDirectoryItem()
{
    // Deleting an item deletes its whole subtree but does not tell its parent, so removeChild must
    // come first when the parent lives on.
    while (!children.isEmpty())
        delete children.takeFirst();
}

QString QellPhoneDirectoryItem::name() const
{
    return lastPart(path);
}

void QellPhoneDirectoryItem::setName(const QString& name)
{
    // The old name is read from the path, so its hash entry has to go before the path changes.
    if (parentItem)
        parentItem->childrenByName.remove(this->name());
    path = path.left(path.lastIndexOf(u'\\')) + u'\\' + name;
    if (parentItem)
        parentItem->childrenByName.insert(name, this);
}

QellPhoneDirectoryItem* QellPhoneDirectoryItem::findChild(const QString& childPath) const
{
    QellPhoneDirectoryItem* child = childrenByName.value(lastPart(childPath));
    return child && child->path == childPath ? child : nullptr;
}

bool QellPhoneDirectoryItem::addChild(QellPhoneDirectoryItem* child)
{
    const QString childName = child->name();
    if (childrenByName.contains(childName)) {
        delete child;
        return false;
    }
    child->row = int(children.size());
    children.append(child);
    childrenByName.insert(childName, child);
    return true;
}

void QellPhoneDirectoryItem::removeChild(QellPhoneDirectoryItem* child)
{
    const qsizetype at = children.indexOf(child);
    if (at < 0)
        return;
    children.removeAt(at);
    childrenByName.remove(child->name());
    // Taking row 1 out of rows 0, 1 and 2 gives the last child row 1; model indexes are made from
    // this number.
    for (qsizetype later = at; later < children.size(); ++later)
        children[later]->row = int(later);
}

QStringList QellPhoneDirectoryItem::unexpandedChildPaths() const
{
    QStringList paths;
    for (const QellPhoneDirectoryItem* child : children) {
        if (!child->expanded)
            paths.append(child->path);
    }
    return paths;
}

void QellPhoneDirectoryItem::requestChildScans(QObject* receiver) const
{
    if (!receiver)
        return;
    for (const QString& childPath : unexpandedChildPaths())
        QCoreApplication::postEvent(receiver,
                                    new CBrowseEvent(childPath, CBrowseEvent::BrowseFolderEvent));
}

} // namespace harvane
