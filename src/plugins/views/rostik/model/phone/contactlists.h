#pragma once

#include <QList>

#include <memory>

class CContactItem;
namespace rostik {
class CContactGroup;
}

/// Deletes every contact of the list, then the list; nothing for null.
void DeleteContactList(QList<CContactItem*>* list);
void DeleteGroupList(QList<rostik::CContactGroup*>* list);

/// A list that a read fills and its starter takes over. Whoever holds it last deletes what is
/// left in it, so a read that was given up can still finish safely.
using SharedContactList = std::shared_ptr<QList<CContactItem*>>;
using SharedGroupList = std::shared_ptr<QList<rostik::CContactGroup*>>;

SharedContactList makeSharedContactList();
SharedGroupList makeSharedGroupList();
