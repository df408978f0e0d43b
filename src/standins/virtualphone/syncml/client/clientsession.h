#pragma once

#include "phone/api/codes.h"
#include "platform/result.h"
#include "virtualphone/content/itemstore.h"
#include "virtualphone/syncml/client/notification.h"
#include "virtualphone/syncml/client/sessionreport.h"
#include "virtualphone/syncml/client/settings.h"
#include "virtualphone/syncml/client/syncstate.h"

#include <deque>
#include <map>
#include <set>

namespace virtualphone::syncml {

// What a session answers for messages that it cannot take.
inline constexpr phone::Code kMalformed = phone::ESARV_BAD_ARGUMENT;      ///< Cut or garbage.
inline constexpr phone::Code kTooLarge = phone::ESARV_NOT_ENOUGH_MEMORY;  ///< Over a limit.
inline constexpr phone::Code kRefused = phone::ESARV_UNAUTHORIZED_DEVICE; ///< Login failed.
inline constexpr phone::Code kLinkDropped = phone::ESARV_CONNECTION_LOST;
/// The server refused the session for another reason than the login: it failed, or is busy.
inline constexpr phone::Code kServerRefused = phone::ESARV_CONNECTION_FAILED;
/// The server went on sending messages that neither ended its package nor carried a command, while
/// the phone had nothing left to send but its requests for more.
inline constexpr phone::Code kNoProgress = phone::ESARV_INVALID_DATA_DEVICE;

/// The phone's side of one SyncML session: takes the server's messages one by one and answers
/// each with its own, over the phone's items. Nothing that a session learns is kept unless the
/// server confirms its end; the change log and the anchors move on only then.
class ClientSession
{
public:
    using Reply = platform::Result<std::optional<QByteArray>, phone::Code>;

    ClientSession(PhoneState phone, ClientSettings settings);

    /// A session that the server asked for with its package 0. Answers package 1.
    Reply startAlerted(QByteArrayView notification);
    /// A session that the phone's user started. Answers package 1.
    Reply start(const SyncRequest& request = {});
    /// Answers the server's next message with the phone's; nothing once the session has ended
    /// well. After a failure the session is over.
    Reply receive(QByteArrayView message);

    bool hasEnded() const { return m_phase == Phase::Ended; }
    /// Where the phone's next message goes: the server, or the address that it answered with.
    const QByteArray& target() const { return m_target; }
    /// Why the session ended early; empty when it did not.
    const QString& failure() const { return m_failure; }
    /// Ends the session, which keeps nothing of what it learnt, since the road to the server
    /// failed for `reason`.
    void abandon(const QString& reason);
    /// How many messages the phone has sent.
    int sentMessages() const { return m_sentMessages; }
    /// What became of each store so far; once the session has ended, its outcome.
    std::vector<StoreReport> report() const;

private:
    enum class Phase { Initialising, Sending, Receiving, Mapping, Ended };

    struct Change
    {
        std::uint32_t reason = 0;
        ItemNumber number = 0;
        /// Where the item was at its last change, which names a deleted message.
        std::uint32_t folderId = 0;
    };

    /// Where an item of the server goes, and what its Item says of it besides its data.
    struct Placement
    {
        /// The phone's number of the bookmark folder, or the id of the e-mail folder; 0 at the
        /// top, or for a message whose Item names no folder.
        qint64 parent = 0;
        /// A message's read state, when its Item carries it.
        std::optional<bool> isRead;
    };

    struct Chunk
    {
        QByteArray command;
        QByteArray source;
        QByteArray target;
        QByteArray type;
        QByteArray data;
        qint64 size = 0;
        Placement placement;
    };

    /// The phone's id of an item that the server added under an id of its own, in this session or
    /// in an earlier one whose Map the server never confirmed.
    struct Mapping
    {
        QByteArray server;
        QByteArray local;
        bool isFolder = false;
        bool isSent = false;
        bool isConfirmed = false;
        /// Whether the phone keeps it between sessions now.
        bool isKept = false;
    };

    /// A new item of the phone that a session cut short sent, held back in the session after it
    /// until the server sends its copy back as new, or does not.
    struct HeldBack
    {
        ItemNumber number = 0;
        std::uint32_t folderId = 0;
        /// What the cut session sent of it, as the phone reads it.
        Content sent;
        /// Whether the phone's user has deleted it since.
        bool isDeleted = false;
        /// Whether the server's copy came back, and carries the phone's id now.
        bool isPaired = false;
    };

    struct StoreSession
    {
        const Store* store = nullptr;
        QByteArray serverUri;
        int requested = 0; ///< The Alert code that the phone sent.
        int mode = 0;      ///< The one that the server answered; 0 until then.
        bool isRefused = false;
        QByteArray last;
        QByteArray next;
        qint64 startPosition = 0;
        /// Where the change log stood at the store's last anchor.
        qint64 anchorPosition = 0;
        /// Whether the store has ended a session well, and the changes that the server refused
        /// as too large then.
        bool hasAnchor = false;
        std::vector<HeldChange> heldBefore;
        std::deque<Change> outgoing;
        /// E-mail folders that go before the changes, as folder objects.
        std::deque<std::uint32_t> outgoingFolders;
        qsizetype sentOfFront = 0; ///< Of the data of the first outgoing item, sent in pieces.
        bool hasSentSync = false;
        std::vector<Mapping> mappings;
        /// Whether the mappings kept from earlier sessions are to be forgotten.
        bool mappingsCleared = false;
        /// Items that the server came to hold since the store's last session that ended well, and
        /// those of them that this session learnt and has not kept yet. A change of one goes as a
        /// Replace or a Delete, whatever the log says of its addition.
        std::set<ItemNumber> known;
        std::vector<ItemNumber> newlyKnown;
        std::optional<Chunk> chunk;
        /// The largest item that the server takes into this store, if it said so.
        std::optional<qsizetype> serverMaxObjectSize;
        /// Changes too large for the server, kept for the next session.
        std::vector<HeldChange> held;
        /// Whether a refresh from the server has emptied the phone's store for what it sends.
        bool isCleared = false;
        /// The new items that sessions cut short sent, as they sent them, and those of them that
        /// this two-way session holds back.
        std::map<ItemNumber, QByteArray> offered;
        std::vector<HeldBack> heldBack;
        /// The new items that the phone's next message sends, kept before it goes.
        std::vector<Offered> offering;
        int alertStatus = 0; ///< The server's Status for the phone's Alert.
        int syncStatus = 0;  ///< The server's Status for the phone's Sync, when it refused it.
        StoreReport report;
    };

    /// A command that the phone sent, so that its status can be told apart.
    struct SentCommand
    {
        QByteArray name;
        StoreSession* store = nullptr;
        std::optional<Change> change;   ///< Of an Add, Replace or Delete.
        std::vector<QByteArray> mapped; ///< The server's ids of the MapItems of a Map.
    };

    Reply begin(std::vector<AlertedStore> alerted);
    Reply fail(phone::Code code);

    // Reading the server's message.
    phone::Code readMessage(const Element& message);
    /// Whether the command is the server's first Status of a command of the phone, other than its
    /// header or an Alert: an answer that carries the session on.
    bool isFirstAnswer(const Element& command);
    void readHeader(const Element& header);
    phone::Code readStatus(const Element& status);
    phone::Code readHeaderStatus(int code, const Element& status);
    void dropRestOfRefusedItem(StoreSession& session, const Change& change);
    /// Keeps a change that the server did not take for the next session; false when there is
    /// nothing left to send.
    bool holdIfFailed(StoreSession& session, const Change& change, int code);
    /// The server holds the item now.
    static void learn(StoreSession& session, ItemNumber number);
    /// Counts a change that the server took, or names it when it did not.
    void noteOutcome(StoreSession& session, const Change& change, int code);
    QString describeChange(const Change& change);
    void readAlert(const Element& alert);
    void readGet(const Element& get);
    phone::Code readSync(const Element& sync);
    /// Counts a change of the server, or names it when the phone did not take it.
    void noteTaken(StoreSession& session, const QByteArray& command, const Element& item, int code);
    int applyChange(StoreSession& session, const Element& command, const Element& item,
                    const QByteArray& type);
    /// Tells in the session's report what the phone could not keep of the server's item.
    void nameLeftOut(StoreSession& session, ItemNumber number, const versit::Leftovers& leftovers);
    int applyWhole(StoreSession& session, const QByteArray& command, const QByteArray& source,
                   const QByteArray& target, const QByteArray& data, const Placement& placement);
    Placement placementOf(const StoreSession& session, const Element& item);
    /// The phone's number of the folder that holds an item of the server; 0 at the top.
    qint64 parentOf(const StoreSession& session, const Element& item);

    // E-mail.
    /// The LocURI of an item: its uid, or for a message before 1.2 its store, folder and uid.
    QByteArray locUriOf(const StoreSession& session, ItemNumber number,
                        std::uint32_t folderId) const;
    ItemNumber numberOfLocUri(const StoreSession& session, QByteArrayView uri) const;
    /// The message with only its read state or folder changed, when the server's Replace
    /// carries no message of its own; none for a Replace that does, or an unknown message.
    std::optional<Content> mailStateChange(const StoreSession& session, ItemNumber number,
                                           const QByteArray& data, const Placement& placement);
    /// The status of a server's Move of a message into another folder.
    int moveMail(const StoreSession& session, const Element& item);
    /// The folder objects that fit into `room`; false when some are left for the next message.
    bool addFolders(StoreSession& session, qsizetype& room, Element& sync);
    Element folderCommand(StoreSession& session, std::uint32_t folderId);

    // Writing the phone's.
    Reply nextMessage();
    std::optional<QByteArray> firstPackage();
    Reply firstPackageOrFailure();
    std::optional<QByteArray> buildMessage(bool withChanges);
    Element header();
    Element status(const Element& command, int code, const QByteArray& targetRef = {},
                   const QByteArray& sourceRef = {});
    Element alert(const StoreSession& session);
    Element deviceInfoCommand(const QByteArray& name);
    /// Adds changes while they fit in `room` and their statuses in `answerRoom`, the room of the
    /// server's answer; true once none is left.
    bool addChanges(Element& body, qsizetype& room, qsizetype& answerRoom);
    /// What the server's Status of the command takes in the message that answers it.
    qsizetype answerSize(const Element& command);
    /// Whether the body holds more than statuses.
    static bool hasCommand(const Element& body);
    /// The next piece of an item too large for one message; true once its last piece is in.
    bool addChunk(StoreSession& session, Element change, qsizetype& room, Element& sync);
    /// Moves the first MapItems of `map` that fit in `room` into a Map of their own with the
    /// same Target and Source; none when not even one fits.
    std::optional<Element> takeMapItems(Element& map, qsizetype room) const;
    std::optional<Element> changeCommand(StoreSession& session, const Change& change);
    /// The bytes that carry the item to the server: of a phone of small limits, no more than it
    /// declares.
    QByteArray sentData(const StoreSession& session, const Item& item) const;
    /// The Sync of a store without its changes; in a mode that sends none, the whole of it.
    Element syncFrame(StoreSession& session);
    /// Whether a refresh from the server has yet to remove the phone's own items.
    bool mustClear(const StoreSession& session) const;
    /// The store's items that the server holds and cannot send in a refresh, since they are
    /// larger than the phone takes: those that a session that ended well gave it, or that it
    /// came to hold since, and that it did not refuse.
    std::set<ItemNumber> heldOnServer(StoreSession& session);
    /// Removes the store's items, but those that the server holds and cannot send, inside a
    /// transaction. The caller has forgotten its anchor first,
    /// so that until the session ends well the next one is slow and sends no removal as the
    /// user's.
    void clearForRefresh(StoreSession& session);
    /// At the end of the server's package, for a refresh whose server sent no Sync.
    phone::Code clearUnsyncedRefreshes();
    /// Whether the server's last message asks for no answer: it ends its package, carries
    /// nothing but statuses, and the phone has nothing left to say.
    bool isLastWord() const;
    /// Keeps what the session learnt, now that the server has confirmed its end.
    Reply end();
    /// The largest item that the server takes into the store, if it said so.
    std::optional<qsizetype> serverLimit(const StoreSession& session) const;
    /// Whether `data` is larger than the server takes in pieces: it then goes whole, in a
    /// message of its own if need be, or not at all.
    bool beyondServerLimit(const StoreSession& session, qsizetype data) const;
    /// Whether a command of `size` bytes goes whole in a message of the server's size.
    bool goesWholeInAMessage(qsizetype size) const;
    /// A Map of each store's ids not sent yet; with `foldersOnly`, of its folders alone.
    void queueMaps(bool foldersOnly);
    /// The server took the Map of these ids: the phone no longer keeps them.
    void confirmMappings(StoreSession& session, const std::vector<QByteArray>& servers);
    /// Keeps each store's mappings that the server has not confirmed, and no others, so that a
    /// session cut short before its Map was confirmed tells them in the next: the server would
    /// otherwise take the items it added for new ones of the phone. Keeps as well the items that
    /// the server came to hold, so that a change of one, in a session that follows one cut short,
    /// goes as the change of an item that the server has. False when they could not be kept.
    /// Keeps what every store's session learnt since it last kept it, in one transaction.
    bool keepWhatWasLearnt();
    /// What the session learnt since it last kept it.
    static Learnt learntOf(const StoreSession& session);
    /// Only inside the items' transaction: keeps what the session learnt with the items.
    bool keepLearnt(const StoreSession& session);
    /// After the transaction that kept what the session learnt.
    static void markKept(StoreSession& session);
    QByteArray command(Element& element, const QByteArray& name, StoreSession* store = nullptr);

    // After a session cut short.
    /// Loads what sessions of the store that did not end offered it, for a phone that pairs.
    bool loadOffered(StoreSession& session);
    /// Whether the change of an item that a session cut short offered waits for the server's
    /// copy of it; the item is held back then.
    bool holdsBack(StoreSession& session, ItemNumber number, std::uint32_t reason,
                   std::uint32_t folderId);
    /// Holds back every item that sessions cut short offered, in a session in which the phone
    /// sends nothing and the server sends all that it holds as new, those too.
    void holdBackAllOffered(StoreSession& session);
    /// The status of a server's new item, given as its `data`, that is the copy of one held back,
    /// which it then maps to the phone's; none for another item.
    std::optional<int> pairWithHeldBack(StoreSession& session, const QByteArray& source,
                                        const QByteArray& data);
    /// What the phone still owes the server of the items held back, kept for the next session:
    /// those whose copy did not come back, and the later changes of those whose copy did.
    void settleHeldBack(StoreSession& session);
    /// After a one-way sync from the server, whose change log the next session reads again: an
    /// item whose copy came back goes there as a change of the server's copy.
    void settleAfterOneWay(StoreSession& session);
    /// Notes a new item that the next message sends, or the first piece of which it sends.
    void noteOffering(StoreSession& session, ItemNumber number, const QByteArray& data);
    /// Keeps what the next message offers before it goes; false when it could not be kept.
    bool keepOffering();

    void prepareOutgoing(StoreSession& session);
    bool sendsChanges(const StoreSession& session) const;
    StoreSession* sessionOf(QByteArrayView localUri);
    /// Marks the stores that exchange items, as the session begins to; false when they could not
    /// be marked.
    bool markUnfinished();
    bool commit();

    PhoneState m_phone;
    ClientSettings m_settings;
    ItemStore m_items;
    SyncState m_state;

    Phase m_phase = Phase::Initialising;
    Version m_version;
    Encoding m_encoding;
    QByteArray m_sessionId;
    QByteArray m_target;
    std::optional<qsizetype> m_serverMaxMessageSize;
    std::optional<qsizetype> m_serverMaxObjectSize;
    /// The room that one message gives the phone's commands, beside the server's header.
    qsizetype m_commandRoom = 0;
    int m_messageId = 0;
    int m_commandId = 0;
    int m_sentMessages = 0;
    QByteArray m_serverMessageId;
    bool m_serverFinal = false;
    bool m_serverSentCommands = false;
    bool m_hasEndedWell = false;
    QString m_failure; ///< Why the session ended early.
    /// Whether the phone's last message carried more than its answer to the server's header and a
    /// request for more.
    bool m_sentWork = true;
    int m_idleRounds = 0;

    // Login.
    QByteArray m_authType;
    QByteArray m_nonce;
    int m_loginTries = 0;
    bool m_mustRepeatFirst = false;

    std::vector<StoreSession> m_stores;
    std::deque<Element> m_statuses;
    std::deque<Element> m_commands;
    std::map<QByteArray, SentCommand> m_sent; ///< By "message:command".
    std::set<QByteArray> m_answered; ///< The commands of the phone that the server answered.
    std::vector<Span> m_echoes;
};

} // namespace virtualphone::syncml
