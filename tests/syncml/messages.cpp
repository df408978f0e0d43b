/*
 * Builds complete sample messages for the codec tests. The MessageBuilder constructor lays down
 * the header, an empty body and the end markers, and commands are then inserted in front of Final.
 * Commands added between openSync and closeSync land inside that Sync container. message then
 * builds the body, lets the parser write the whole message into the stream and takes the bytes
 * from there. everyCommand and markupNote run that sequence for a given version and encoding, so
 * their results differ only by their arguments.
 */
#include "messages.h"

#include "syncml/commands/alertobject.h"
#include "syncml/commands/ardbaseobject.h"
#include "syncml/commands/headerobject.h"
#include "syncml/commands/itemcommands.h"
#include "syncml/commands/mapobject.h"
#include "syncml/commands/resultobject.h"
#include "syncml/commands/statusobject.h"
#include "syncml/commands/syncobject.h"

#include "syncmodel/devinf/ctcap12object.h"
#include "syncmodel/devinf/datastoreobject.h"
#include "syncmodel/devinf/propertyobject.h"
#include "syncmodel/devinf/rxtxobject.h"

#include <gtest/gtest.h>

namespace syncml::test {

namespace {

/// A WBXML message whose public identifier is a number, read so that the parser answers in kind.
const QByteArray kNumericIdMessage = QByteArray::fromHex("029f536a006d01");

// Any version other than 1.0 and 1.2 is written as 1.1. devInfUri falls back the same way, so the
// two agree.
QString versionText(std::int16_t version)
{
    return version == kSyncML10 ? u"1.0"_qs : version == kSyncML12 ? u"1.2"_qs : u"1.1"_qs;
}

// Makes the plain elements that frame a message. The callers here pass flags 1 for an element that
// stays open for content, and 0 for Final and the end markers.
std::unique_ptr<CXMLObject> structural(const QString& name, std::int32_t type, std::int32_t flags,
                                       const QString& attributes = {})
{
    auto object = std::make_unique<CXMLObject>();
    object->SetName(name);
    object->SetType(type);
    object->SetFlags(flags);
    object->SetAttributes(attributes);
    return object;
}

// Callers pass an empty string for the side that the command does not use, as Get does for the
// source and Put for the target.
std::unique_ptr<CSMLItemObject> item(const QString& target, const QString& source)
{
    auto made = std::make_unique<CSMLItemObject>();
    made->SetTargetLocURI(target);
    made->SetSourceLocURI(source);
    return made;
}

// Fills the device information from the outside in: device, data store, content type, property.
// Each list has to be created before something is added to it, and each object is filled before it
// is moved into its list, because the local pointer is null afterwards.
void fillDeviceInformation(syncmodel::CSMLDeviceObject* device, std::int16_t version)
{
    using syncmodel::CDataStoreObject;
    device->SetAttributes(u"xmlns='syncml:devinf'"_qs);
    device->SetText(syncmodel::CSMLDeviceObject::kVerDTD, versionText(version));
    device->SetText(syncmodel::CSMLDeviceObject::kMan, u"Pellory"_qs);
    device->SetText(syncmodel::CSMLDeviceObject::kMod, u"2.0"_qs);
    device->SetText(syncmodel::CSMLDeviceObject::kDevID, u"PC Suite"_qs);
    device->SetText(syncmodel::CSMLDeviceObject::kDevTyp, u"server"_qs);
    device->SetUTC(true);
    device->SetSupportLargeObjs(true);
    device->CreateList(syncmodel::CSMLDeviceObject::kDataStores);
    auto store = std::make_unique<CDataStoreObject>();
    store->SetSourceRef(u"./contacts"_qs);
    store->SetRxPrefCTType(u"text/x-vcard"_qs);
    store->SetRxPrefVerCT(u"2.1"_qs);
    store->SetTxPrefCTType(u"text/x-vcard"_qs);
    store->SetTxPrefVerCT(u"2.1"_qs);
    store->AddSyncType(u"1"_qs);
    store->AddSyncType(u"2"_qs);
    // Without this call there is no capability list for GetCTCapList to add to further down.
    store->CreateList(CDataStoreObject::kCTCap);
    auto capability = std::make_unique<syncmodel::CCTCap12Object>();
    capability->SetCTType(u"text/x-vcard"_qs);
    capability->SetVerCT(u"2.1"_qs);
    capability->CreateProperties();
    auto property = std::make_unique<syncmodel::CPropertyObject>();
    property->SetPropName(u"TEL"_qs);
    property->SetMaxSize(40);
    // The capability still belongs to this function here. It moves into the store next, and the
    // store into the device after that.
    capability->GetProperties()->Add(std::move(property));
    store->GetCTCapList()->Add(std::move(capability));
    device->GetDataStores()->Add(std::move(store));
}

// The type has to name the encoding of the message around it, because the device information is
// written in the same one.
QString devInfType(bool wbxml)
{
    return wbxml ? u"application/vnd.syncml-devinf+wbxml"_qs
                 : u"application/vnd.syncml-devinf+xml"_qs;
}

QString devInfUri(std::int16_t version)
{
    return version == kSyncML10   ? u"./devinf10"_qs
           : version == kSyncML12 ? u"./devinf12"_qs
                                  : u"./devinf11"_qs;
}

// Creates the item list at once, since the callers go straight to GetItems()->Add.
template<typename Command>
std::unique_ptr<Command> withItems()
{
    auto command = std::make_unique<Command>();
    command->CreateItems();
    return command;
}

} // namespace

// The order matters: the sample message is read first, the output encoding is set after it so that
// the caller's choice stands, and the header comes last because measuring the body needs the
// parser and format already in place.
MessageBuilder::MessageBuilder(std::int16_t version, bool wbxml, bool numericIds)
    : m_mode(version)
{
    if (numericIds) {
        m_stream.AppendInput(std::make_unique<CByteStream>(kNumericIdMessage));
        m_writer.ParseStream(false, false, false);
        // Drops the tags left from reading the sample, so that they do not mix with those of the
        // message about to be written.
        m_writer.GetTokens().DeleteAllTags();
    }
    m_writer.SetWbxml(wbxml);
    SetParser(&m_writer);
    SetOutputFormat(wbxml, &m_mode);
    putHeader();
}

// Fills the element list directly, without StartMessage, so that the header can carry credentials
// and size limits chosen here. The list ends up as SyncML, SyncHdr, SyncBody, Final and two end
// markers, at indexes 0 to 5.
void MessageBuilder::putHeader()
{
    const QString version = versionText(m_mode.GetMode());
    auto header = std::make_unique<CSMLHeaderObject>();
    header->SetVerDTD(version);
    header->SetVerProto(u"SyncML/"_qs + version);
    header->SetSessionID(u"7"_qs);
    header->SetMsgID(2);
    header->SetTargetLocURI(u"IMEI:490154203237518"_qs);
    header->SetSourceLocURI(u"http://127.0.0.1/sync"_qs);
    header->SetSourceLocName(u"PC"_qs);
    // Cred and its Meta are separate objects that must be created before their getters are used.
    // The Meta of the header below is a different one.
    header->CreateCred();
    header->GetCred()->SetData(u"dXNlcjpzZWNyZXQ="_qs);
    header->GetCred()->CreateMeta();
    header->GetCred()->GetMeta()->SetType(u"syncml:auth-basic"_qs);
    header->GetCred()->GetMeta()->SetFormat(u"b64"_qs);
    header->CreateMeta();
    header->GetMeta()->SetMaxMsgSize(20000);
    header->GetMeta()->SetMaxObjSize(400000);

    m_Elements.Add(structural(u"SyncML"_qs, syncmodel::kXmlElement, 1,
                              u"xmlns='SYNCML:SYNCML"_qs + version + u"'"_qs));
    m_Elements.Add(std::move(header));
    m_Elements.Add(structural(u"SyncBody"_qs, syncmodel::kXmlElement, 1));
    // Three elements are in the list so far, so the body starts at index 3.
    m_bodyStart = 3;
    m_Elements.Add(structural(u"Final"_qs, syncmodel::kXmlEmptyElement, 0));
    m_Elements.Add(structural(u"SyncBody"_qs, syncmodel::kXmlEndMarker, 0));
    m_Elements.Add(structural(u"SyncML"_qs, syncmodel::kXmlEndMarker, 0));
    // Index 3 is also the place of Final. Inserting there pushes Final and the end markers back,
    // which keeps them behind the commands.
    m_nInsertIndex = 3;
    m_bMessageStarted = true;
    // Adds the frame to the running size, so that commands added later are counted on top of it.
    m_nMsgSize += GetMessageBodySize();
}

// The name is copied before the move, because AddCommand may take the object and the failure text
// still needs it. A failed assertion leaves just this method, so the caller goes on with its next
// command.
void MessageBuilder::add(std::unique_ptr<CXMLObject> command)
{
    const QString name = command->GetName();
    std::unique_ptr<CXMLObject> object = std::move(command);
    ASSERT_EQ(AddCommand(object), 0) << name.toStdString();
}

// Inserts the opening element and its end marker together and then steps the insert index between
// them. Right after construction the index is 3: Sync goes to 3, its end marker to 4, and the
// index becomes 4, so the next command lands in front of the marker. The object passed must derive
// from CSMLCmdObject, because the cast does not check it.
void MessageBuilder::openSync(std::unique_ptr<CXMLObject> sync)
{
    sync->SetFlags(1);
    static_cast<CSMLCmdObject*>(sync.get())->SetCmdIDNumber(m_nNextCmdID++);
    m_Elements.InsertAt(m_nInsertIndex, std::move(sync));
    m_Elements.InsertAt(m_nInsertIndex + 1, structural(u"Sync"_qs, syncmodel::kXmlEndMarker, 0));
    ++m_nInsertIndex;
    // Marks the container as open, which CloseSync requires; it fails when no Sync is open.
    m_bSyncOpen = true;
    // Set by hand because the list was changed here without going through AddCommand.
    m_bRebuild = true;
}

void MessageBuilder::closeSync()
{
    ASSERT_EQ(CloseSync(), 0);
}

// The body has to be built before WriteMessage, which gets it as an argument. The checks use
// EXPECT because ASSERT cannot be used in a function that returns a value. When the stream has no
// output the result is empty bytes.
QByteArray MessageBuilder::message()
{
    CByteStream body;
    GetMessageBody(&body, IsWbxml());
    EXPECT_EQ(m_writer.WriteMessage(&body, &m_mode), 0);
    std::unique_ptr<CByteStream> output = m_stream.TakeOutput();
    return output ? output->bytes() : QByteArray();
}

QByteArray everyCommand(std::int16_t version, bool wbxml, bool numericIds)
{
    MessageBuilder builder(version, wbxml, numericIds);

    // Answers the header of message 1, which is what CmdRef 0 with SyncHdr means, and carries a
    // challenge next to its 407.
    auto status = std::make_unique<CSMLStatusObject>();
    status->SetMsgRef(1);
    status->SetCmdRef(u"0"_qs);
    status->SetCmd(u"SyncHdr"_qs);
    status->SetTargetRef(u"http://127.0.0.1/sync"_qs);
    status->SetSourceRef(u"IMEI:490154203237518"_qs);
    status->SetStatusCode(407);
    status->CreateChal();
    status->GetChal()->SetType(u"syncml:auth-md5"_qs);
    status->GetChal()->SetFormat(u"b64"_qs);
    status->GetChal()->SetNextNonce(u"ZmVkY2JhOTg="_qs);
    builder.add(std::move(status));

    auto anchors = std::make_unique<CSMLStatusObject>();
    anchors->SetMsgRef(1);
    anchors->SetCmdRef(u"1"_qs);
    anchors->SetCmd(u"Alert"_qs);
    anchors->SetTargetRef(u"./contacts"_qs);
    anchors->SetSourceRef(u"./C/Contacts"_qs);
    anchors->SetStatusCode(200);
    anchors->CreateItems();
    // This item holds an anchor and nothing else. Its Next value is the same as the NextAnchor of
    // the Alert below.
    auto anchorItem = std::make_unique<CSMLItemObject>();
    anchorItem->CreateAnchor();
    anchorItem->GetAnchor()->SetNext(u"20261229T091000Z"_qs);
    anchors->GetItems()->Add(std::move(anchorItem));
    builder.add(std::move(anchors));

    auto alert = withItems<CSMLAlertObject>();
    alert->SetAlertCode(200);
    auto alertItem = item(u"./C/Contacts"_qs, u"./contacts"_qs);
    alertItem->CreateMeta();
    alertItem->GetMeta()->SetLastAnchor(u"20261228T080000Z"_qs);
    alertItem->GetMeta()->SetNextAnchor(u"20261229T091000Z"_qs);
    alert->GetItems()->Add(std::move(alertItem));
    builder.add(std::move(alert));

    auto put = withItems<CSMLPutObject>();
    put->CreateMeta();
    put->GetMeta()->SetType(devInfType(wbxml));
    // Put and Results name the device information as the source of the item, whereas Get below
    // asks for the same URI as its target.
    auto putItem = item({}, devInfUri(version));
    putItem->CreateDevInf();
    fillDeviceInformation(putItem->GetDevInf(), version);
    put->GetItems()->Add(std::move(putItem));
    builder.add(std::move(put));

    auto results = withItems<CSMLResultObject>();
    results->SetMsgRef(1);
    results->SetCmdRef(u"4"_qs);
    results->SetTargetRef(devInfUri(version));
    results->CreateMeta();
    results->GetMeta()->SetType(devInfType(wbxml));
    auto resultItem = item({}, devInfUri(version));
    // A second, separate copy of the device information: the first one now belongs to the Put.
    resultItem->CreateDevInf();
    fillDeviceInformation(resultItem->GetDevInf(), version);
    results->GetItems()->Add(std::move(resultItem));
    builder.add(std::move(results));

    auto get = withItems<CSMLGetObject>();
    get->CreateMeta();
    get->GetMeta()->SetType(devInfType(wbxml));
    get->GetItems()->Add(item(devInfUri(version), {}));
    builder.add(std::move(get));

    auto sync = std::make_unique<CSMLSyncObject>();
    sync->SetTargetLocURI(u"./C/Contacts"_qs);
    sync->SetSourceLocURI(u"./contacts"_qs);
    // Matches the three commands placed in the container below: Add, Replace and Delete.
    sync->SetNumberOfChanges(3);
    sync->CreateMeta();
    sync->GetMeta()->SetMaxObjSize(400000);
    builder.openSync(std::move(sync));

    auto add = withItems<CSMLAddObject>();
    add->CreateMeta();
    add->GetMeta()->SetType(u"text/x-vcard"_qs);
    auto addItem = item({}, u"1001"_qs);
    // MoreData goes with data that really is cut short: the card breaks off inside the name and
    // has no END line, unlike the complete one in the Replace.
    addItem->SetMoreData(true);
    addItem->SetData(CByteStream(QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Doe;Jo")));
    add->GetItems()->Add(std::move(addItem));
    builder.add(std::move(add));

    auto replace = withItems<CSMLReplaceObject>();
    replace->CreateMeta();
    replace->GetMeta()->SetType(u"text/x-vcard"_qs);
    auto replaceItem = item(u"17"_qs, u"1002"_qs);
    replaceItem->SetData(CByteStream(QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Roe;Al\r\n"
                                                "END:VCARD\r\n")));
    replace->GetItems()->Add(std::move(replaceItem));
    builder.add(std::move(replace));

    auto remove = withItems<CSMLDeleteObject>();
    remove->SetArchive(true);
    remove->SetSftDel(true);
    // A deletion needs just the target of the item, so there is neither a source nor data.
    remove->GetItems()->Add(item(u"18"_qs, {}));
    builder.add(std::move(remove));
    // Has to come before the Map, which would otherwise be inserted inside the Sync container.
    builder.closeSync();

    auto map = std::make_unique<CSMLMapObject>();
    map->SetTargetLocURI(u"./C/Contacts"_qs);
    map->SetSourceLocURI(u"./contacts"_qs);
    // Map has its own list of map items, so it is created here and not through withItems.
    map->CreateMapItems();
    auto mapItem = std::make_unique<CSMLMapItemObject>();
    mapItem->SetTargetLocURI(u"./a"_qs);
    mapItem->SetSourceLocURI(u"1003"_qs);
    map->GetMapItems()->Add(std::move(mapItem));
    builder.add(std::move(map));
    return builder.message();
}

// Sends the same LocURI text through two fields, the source LocURI and LocName, and the note
// through Data. A reader can then compare how each place brings the markup characters back.
QByteArray markupNote(std::int16_t version, bool wbxml, const QByteArray& note,
                      const QString& locUri)
{
    MessageBuilder builder(version, wbxml);
    auto sync = std::make_unique<CSMLSyncObject>();
    sync->SetTargetLocURI(u"./Notes"_qs);
    sync->SetSourceLocURI(u"./notes"_qs);
    builder.openSync(std::move(sync));
    auto add = withItems<CSMLAddObject>();
    add->CreateMeta();
    add->GetMeta()->SetType(u"text/x-vnote"_qs);
    auto noteItem = item({}, locUri);
    noteItem->SetSourceLocName(locUri);
    // The note goes in as raw bytes, while the LocURI is text that gets encoded when the message
    // is written.
    noteItem->SetData(CByteStream(note));
    add->GetItems()->Add(std::move(noteItem));
    builder.add(std::move(add));
    builder.closeSync();
    return builder.message();
}

} // namespace syncml::test
