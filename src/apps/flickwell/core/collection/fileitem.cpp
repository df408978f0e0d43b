/*
 * Keeps a video's PC side and phone side as one record and answers questions about it from one of
 * them. Nearly everything rests on location(), which looks at which side has a name; side() turns
 * that into the side to ask. The task is only referred to, and the state, progress and places
 * shown in the Transfers view are derived from it on each call. Two constant tables map a task's
 * kind to places and a place to its texts.
 */
#include "flickwell/core/collection/fileitem.h"

#include "flickwell/core/tasks/taskitem.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPixmapCache>

namespace flickwell {
namespace {

constexpr int kAgeOfEmptyRecord = 20; // years

// Copies everything but the output path, which is put back because it belongs to the record
// assigned to and not to the video.
void assignSide(FileMirror& side, const FileMirror& other)
{
    const QString outputPath = side.outputPath;
    side = other;
    side.outputPath = outputPath;
}

QString progressText(const CTaskItem& task)
{
    const QString text = taskStateText(task.state());
    if (task.state() != TASK_CONVERTING && !isCopying(task.state()))
        return text;
    // The number is filled in before the texts are joined, so a percent sign in the translated
    // state is left alone. A progress of 120 shows as 100.
    return text + u" %1 %"_qs.arg(std::clamp(task.progress(), 0, 100));
}

// The table below is indexed with the enum's value and no range check, so it needs one row for
// each TaskKind, in the enum's order.
struct Places
{
    Place source;
    Place target;
};

/// By TaskKind; deletions go nowhere.
constexpr Places kPlacesOfKind[] = {
    {Place::PC, Place::PC},     {Place::PC, Place::Phone}, {Place::None, Place::None},
    {Place::None, Place::None}, {Place::Phone, Place::PC}, {Place::PC, Place::Phone},
    {Place::None, Place::None},
};

struct PlaceTexts
{
    const char* name;
    const char* asTarget;
    const char* asSource;
};

/// By Place; the two comments tell the translator which column a text is for.
constexpr PlaceTexts kPlaceTexts[] = {
    {nullptr, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("QObject", "PC"),
     "Shown as target in the To-column in Transfers view for items transferred to PC",
     "Shown as source in the From-column in Transfers view for items transferred from PC"},
    {QT_TRANSLATE_NOOP("QObject", "Phone"),
     "Shown as target in the To-column in Transfers view for items transferred to phone",
     "Shown as source in the From-column in Transfers view for items transferred from phone"},
    {QT_TRANSLATE_NOOP("QObject", "Internet"),
     "Shown as target in the To-column in Transfers view for items uploaded to Internet",
     "Shown as source in the From-column in Transfers view for items downloaded from Internet"},
};

} // namespace

QPixmap defaultThumbnail()
{
    const QString key = u"PreviewThumbnail"_qs;
    QPixmap picture;
    // If the picture cannot be loaded, the result is a null pixmap and nothing is cached, so the
    // next call tries again.
    if (!QPixmapCache::find(key, &picture) && picture.load(":/Images/VideoThumbNail.png"))
        QPixmapCache::insert(key, picture);
    return picture;
}

FileItem::FileItem()
    : m_uuid(QUuid::createUuid())
{}

// QObject cannot be copied, so the base starts afresh and the copy has no parent. The assignment
// then fills in the rest, and each side's output path stays as a new record has it.
FileItem::FileItem(const FileItem& other)
    : QObject()
{
    *this = other;
}

FileItem& FileItem::operator=(const FileItem& other)
{
    assignSide(pc, other.pc);
    assignSide(phone, other.phone);
    replacesPcFile = other.replacesPcFile;
    m_task = other.m_task;
    m_uuid = other.m_uuid;
    return *this;
}

Location FileItem::location() const
{
    // A side counts as present when it has a name. Clearing the name is therefore enough to remove
    // a side from the record.
    if (phone.name.isEmpty())
        return pc.name.isEmpty() ? Location::Nowhere : Location::PcOnly;
    return pc.name.isEmpty() ? Location::PhoneOnly : Location::Both;
}

void FileItem::updateStatus()
{
    // With a name on the PC side only, the PC becomes Present and the phone Absent. With no name
    // on either, both are NotComputed.
    const auto statusOf = [this](const FileMirror& mirror) {
        if (isEmpty())
            return StorageStatus::NotComputed;
        return mirror.name.isEmpty() ? StorageStatus::Absent : StorageStatus::Present;
    };
    pc.status = statusOf(pc);
    phone.status = statusOf(phone);
}

const FileMirror& FileItem::side() const
{
    // Static because a reference to it is returned; an empty record thus answers with default
    // values instead of needing a check in each getter.
    static const FileMirror nothing;
    switch (location()) {
    case Location::Nowhere:
        return nothing;
    case Location::PhoneOnly:
        return phone;
    default:
        return pc;
    }
}

bool FileItem::exists() const
{
    // The address tells which side was chosen. The PC side is asked again through existsNow(),
    // while the phone side answers from its stored flag.
    return &side() == &pc ? pc.existsNow() : side().exists;
}

QString FileItem::fileName(const QString& path) const
{
    if (!path.isEmpty())
        return QFileInfo(path).fileName();
    // "clip" and "mp4" give "clip.mp4"; without the check an empty record would be called ".".
    return isEmpty() ? QString() : side().name + '.' + side().suffix;
}

QString FileItem::path() const
{
    return side().path;
}

int FileItem::duration() const
{
    return side().duration;
}

qint64 FileItem::size() const
{
    return side().size;
}

QString FileItem::type() const
{
    return side().suffix;
}

QDateTime FileItem::created() const
{
    return isEmpty() ? QDateTime::currentDateTime().addYears(-kAgeOfEmptyRecord) : side().created;
}

QStringList FileItem::text(ViewKind view)
{
    updateStatus();
    QStringList texts =
        location() == Location::PhoneOnly ? phone.columnText(view) : pc.columnText(view);
    if (view == ViewKind::Transfers) {
        // The order must match the view's columns. Without a task the two places are empty texts
        // and the progress column is left out, so the row is one text shorter.
        texts << fromText() << toText();
        if (task())
            texts << progressText(*task());
    }
    return texts;
}

void FileItem::setTask(CTaskItem* task)
{
    m_task = task;
}

CTaskItem* FileItem::task() const
{
    // Held as a QObject because the header only declares CTaskItem. The cast gives null for a null
    // pointer, so a deleted task needs no extra check.
    return qobject_cast<CTaskItem*>(m_task.data());
}

TaskState FileItem::taskState() const
{
    return task() ? task()->state() : TASK_NONE;
}

TaskKind FileItem::taskKind() const
{
    return task() ? task()->kind() : TaskKind::NoTask;
}

QString FileItem::statusText() const
{
    return task() ? taskStateText(taskState()) : QString();
}

bool FileItem::isTaskRunning() const
{
    return task() && !(taskState() & TASK_FLAG_COMPLETED);
}

Place FileItem::sourcePlace() const
{
    return kPlacesOfKind[int(taskKind())].source;
}

Place FileItem::targetPlace() const
{
    return kPlacesOfKind[int(taskKind())].target;
}

QString FileItem::placeText(Place place, PlaceRole role)
{
    const PlaceTexts& texts = kPlaceTexts[int(place)];
    // Place::None has no name and ends here. For the others the comment is part of the lookup key,
    // so it has to be the same text that the translation file holds.
    if (!texts.name)
        return {};
    const char* comment = role == PlaceRole::To     ? texts.asTarget
                          : role == PlaceRole::From ? texts.asSource
                                                    : nullptr;
    return QCoreApplication::translate("QObject", texts.name, comment);
}

} // namespace flickwell
