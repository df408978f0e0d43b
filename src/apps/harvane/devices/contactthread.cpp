#include "harvane/devices/contactthread.h"

#include "harvane/devices/contactkeys.h"
#include "harvane/devices/phonedelays.h"

#include "phone/api/contacts.h"
#include "phone/api/conversions.h"
#include "phone/apiscope.h"
#include "phone/scoped.h"

#include <span>

namespace harvane {
namespace {

using namespace phone;
using namespace phone::field;

/// The contact's picture, as the call notification shows it.
constexpr int kPictureHeight = 60;

QImage pictureOf(const CA_DATA_CONTACT& contact)
{
    for (const CA_FIELD_RECORD& field : std::span(contact.personalFields, contact.personalCount)) {
        if (field.subType != kThumbnail || !field.value.picture)
            continue;
        const PictureRecord& picture = *field.value.picture;
        const QImage image = QImage::fromData(picture.data, int(picture.dataLength));
        if (image.isNull())
            return {};
        return image.convertToFormat(QImage::Format_RGB32)
            .scaledToHeight(kPictureHeight, Qt::FastTransformation);
    }
    return {};
}

} // namespace

ContactThread::ContactThread(QString serial, QObject* owner, bool)
    : QThread(owner)
    , m_serial(std::move(serial))
{}

ContactThread::~ContactThread() = default;

void ContactThread::requestStop()
{
    QMutexLocker locker(&m_mutex);
    m_stopRequested = true;
}

bool ContactThread::isStopRequested() const
{
    QMutexLocker locker(&m_mutex);
    return m_stopRequested;
}

void ContactThread::run()
{
    const auto stopped = [this] { return isStopRequested(); };
    if (!sleepUnlessStopped(phoneDelays().contactReading, stopped))
        return;
    const ApiScope content(Api::Content);
    std::uint32_t media = kMediaAny;
    CAHandle handle = nullptr;
    const Code opened = DAOpenCA(wide(m_serial), &media, CA_TARGET_CONTACTS, &handle);
    bool finished = !isStopRequested();
    if (succeeded(opened)) {
        finished = finished && readContacts(handle);
        DACloseCA(handle);
    }
    if (finished)
        emit Sig_foundContacts(m_serial, m_contacts);
}

bool ContactThread::readContacts(CAHandle handle)
{
    {
        FolderInfoRecord folder;
        CAGetFolderInfo(handle, &folder);
        CAFreeFolderInfoStructure(&folder);
    }
    // Some phones list their contacts only to the one option, some only to the other.
    for (const std::uint32_t option : {kListCached, kListDefault}) {
        Filled<ItemIdList, CAFreeIdListStructure> ids;
        if (failed(CAGetIDList(handle, kFolderRoot, option, ids.out())))
            return true;
        if (ids->count > 0 || option == kListDefault)
            return readItems(handle, *ids, option);
    }
    return true;
}

bool ContactThread::readItems(CAHandle handle, const ItemIdList& ids, std::uint32_t option)
{
    CAOperationHandle operation = nullptr;
    if (failed(CABeginOperation(handle, 0, &operation)))
        return true;
    bool finished = true;
    for (const CA_ITEM_ID& id : std::span(ids.ids, ids.count)) {
        if (isStopRequested()) {
            finished = false;
            break;
        }
        CA_DATA_CONTACT contact;
        if (failed(CAReadItem(operation, &id, option, kFormatRecord, &contact)))
            continue;
        addContact(contact);
        CAFreeItemData(handle, kFormatRecord, &contact);
    }
    CAEndOperation(operation);
    return finished;
}

void ContactThread::addContact(const CA_DATA_CONTACT& contact)
{
    m_contacts.insert(contactKey(contact), pictureOf(contact));
}

} // namespace harvane
