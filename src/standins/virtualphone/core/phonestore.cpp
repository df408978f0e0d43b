/*
 * Keeps each phone as one JSON file in a folder named after its serial number. Loading takes no
 * lock, while adding, updating and removing hold a lock named after the serial through the whole
 * step from reading to writing. Serials are checked before they become part of a path, and a
 * change is announced once the disk holds it.
 */
#include "virtualphone/core/phonestore.h"

#include "platform/atomicfile.h"
#include "platform/folders.h"
#include "platform/namedlock.h"
#include "virtualphone/core/changes.h"

#include <QDir>
#include <QJsonDocument>

#include <algorithm>

namespace virtualphone {
namespace {

constexpr qsizetype kSerialLength = 15;

/// Keeps other threads and processes from changing the phone.
class PhoneLock
{
public:
    explicit PhoneLock(const QString& serial)
        : m_lock(u"virtual-phone-"_qs + serial)
    {
        m_lock.lock();
    }

private:
    platform::NamedLock m_lock;
};

QString stateFile(const QString& serial)
{
    return phoneFolder(serial) + u"/phone.json"_qs;
}

bool saveAndAnnounce(const PhoneState& state)
{
    if (!platform::replaceFile(stateFile(state.serial), QJsonDocument(state.toJson()).toJson()))
        return false;
    // Comes after the file is replaced, so that whoever loads the phone on hearing of the change
    // finds the new state.
    announceChange();
    return true;
}

} // namespace

bool isValidSerial(QStringView serial)
{
    return serial.size() == kSerialLength && std::ranges::all_of(serial, [](QChar digit) {
               return digit >= u'0' && digit <= u'9';
           });
}

QString phonesFolder()
{
    return platform::knownFolder(platform::Folder::CommonAppData) + u"/VirtualPhones"_qs;
}

QString phoneFolder(const QString& serial)
{
    return phonesFolder() + u'/' + serial;
}

QString memoryFolder(const PhoneState& state, const Memory& memory)
{
    // filePath() returns an absolute folder as it is and puts a relative one below the phone's
    // folder.
    return QDir(phoneFolder(state.serial)).filePath(memory.folder);
}

QString iconFile(const QString& serial, const QString& memoryType)
{
    return u"%1/icons/%2.ico"_qs.arg(phoneFolder(serial), memoryType);
}

std::optional<PhoneState> loadPhone(const QString& serial)
{
    if (!isValidSerial(serial))
        return std::nullopt;
    QFile file(stateFile(serial));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<PhoneState> state =
        PhoneState::fromJson(QJsonDocument::fromJson(file.readAll()).object());
    // The folder's name decides, whatever the JSON says, so that a later save goes back to the
    // file that was read.
    if (state)
        state->serial = serial;
    return state;
}

std::vector<PhoneState> loadPhones()
{
    std::vector<PhoneState> phones;
    for (const QString& serial :
         QDir(phonesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // Drops folders whose name is no serial or whose state cannot be read.
        if (std::optional<PhoneState> state = loadPhone(serial))
            phones.push_back(std::move(*state));
    }
    return phones;
}

bool addPhone(const PhoneState& state)
{
    if (!isValidSerial(state.serial) || !QDir().mkpath(phoneFolder(state.serial)))
        return false;
    const PhoneLock lock(state.serial);
    // Looked up under the lock, or two callers adding the same serial could both find it free.
    return !loadPhone(state.serial) && saveAndAnnounce(state);
}

bool updatePhone(const QString& serial, const std::function<void(PhoneState&)>& change)
{
    if (!isValidSerial(serial))
        return false;
    const PhoneLock lock(serial);
    std::optional<PhoneState> state = loadPhone(serial);
    if (!state)
        return false;
    // Works on a state read under the lock, so no earlier update is lost. `change` must leave the
    // serial alone, since saving picks the file by it.
    change(*state);
    return saveAndAnnounce(*state);
}

bool removePhone(const QString& serial)
{
    if (!isValidSerial(serial))
        return false;
    const PhoneLock lock(serial);
    // The state file goes first: from here on the phone no longer loads, even if deleting the rest
    // fails and the result is false.
    if (!QFile::remove(stateFile(serial)))
        return false;
    announceChange();
    return QDir(phoneFolder(serial)).removeRecursively();
}

} // namespace virtualphone
