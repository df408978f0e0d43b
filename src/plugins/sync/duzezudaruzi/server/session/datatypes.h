#pragma once

#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/xmlobjects/xmlobject.h"

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace duzezudaruzi {

/// A store's content format, one bit per format (`DataType`); two combinations exist.
enum DataType : std::uint16_t {
    _UNKNOWN_DT_ = 0x0,
    _AGENDA_DT_ = 0x1,
    _CONTACT_DT_ = 0x2,
    _RFC822_EMAIL_DT_ = 0x4,
    _PLAIN_JOTTER_DT_ = 0x8,
    _TODO_DT_ = 0x10,
    _BKM_DT_ = 0x20,
    _VNOTE_JOTTER_DT_ = 0x40,
    _VMEMO_DT_ = 0x80,
    _ICAL_AGENDA_DT_ = 0x100,
    _ICAL_TODO_DT_ = 0x200,
    _OMA_EMAIL_DT_ = 0x400,
    _ALT_RFC822_EMAIL_DT_ = 0x800,
};

/// The name of a data type's kind in the texts of the log and the anchor record: calendar,
/// contacts, e-mail, notes or bookmarks; empty for a type of no kind.
QString DataTypeText(std::uint16_t dataType);

inline constexpr std::uint16_t kAgendaAndTodo = _AGENDA_DT_ | _TODO_DT_;
inline constexpr std::uint16_t kICalAgendaAndTodo = _ICAL_AGENDA_DT_ | _ICAL_TODO_DT_;

/// A sync session's mode: the SyncML alert code minus 199.
enum SyncMode : std::int32_t {
    kSyncModeNone = 0,
    kTwoWay = 1,
    kSlowSync = 2,
    kOneWayFromClient = 3,
    kRefreshFromClient = 4,
    kOneWayFromServer = 5,
    kRefreshFromServer = 6,
    kServerAlerted = 7,
};

/// Store indexes of the SyncML settings.
enum StoreIndex : std::int32_t {
    kNoStore = -1,
    kContactsStore = 0,
    kCalendarStore = 1,
    kNotesStore = 2,
    kEmailStore = 3,
    kBookmarksStore = 4,
};
inline constexpr int kStoreCount = 5;

/// The synchronizer's data-class mask by which the phone application finds the sync session of
/// a data-type index (0 to 7); 0 for any other index.
KAVREL_EXPORT std::uint16_t DataTypeMaskOfIndex(int dataTypeIndex);
/// The store index of a data type, `kNoStore` for one without a store.
KAVREL_EXPORT StoreIndex StoreIndexOfDataType(std::uint16_t dataType);

/// The data type of a content type as the phone's device information names it, compared whole
/// and without regard to case; 0 when unknown (also for a content type with parameters).
KAVREL_EXPORT std::uint16_t ContentTypeToDataType(const QString& contentType);

/// Appends the description of one server data store to the server's device information.
/// Nothing happens without an array or with data type 0.
KAVREL_EXPORT void AddDataStoreDescription(syncmodel::CXMLObjectArray* dataStores,
                                           std::int16_t dataType, const QString& serverURI,
                                           std::uint16_t protocolVersion);

/// The server-alerted sync type for the synchronizer's direction setting of a data class, and
/// whether the phone's permitted sync types (bit n−1 for type n, 0 for all) allow it.
KAVREL_EXPORT bool GetServerAlertedSyncType(std::int16_t direction, std::int16_t permittedSyncTypes,
                                            std::uint16_t* alertCode, std::uint8_t* sanSyncType,
                                            syncmodel::CByteStream* logText = nullptr);

/// The current local time as an anchor, "%Y%m%dT%H%M%SZ".
KAVREL_EXPORT QString GetAnchorTimeStamp();

/// Whether two database URIs name the same database: "./" is put in front of each that lacks
/// it, then they are compared without regard to case.
KAVREL_EXPORT bool IsSameURI(const QString& a, const QString& b);

} // namespace duzezudaruzi
