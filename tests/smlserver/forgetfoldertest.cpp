// Lookups in the session's folder records after the server engine edits a record in place.

#include "sync/duzezudaruzi/server/processing/processing.h"
#include "sync/duzezudaruzi/server/session/syncsession.h"

#include "syncmodel/setup/devinfrecords.h"

#include <gtest/gtest.h>

#include <memory>

using namespace duzezudaruzi;

namespace {

std::unique_ptr<syncmodel::CSyncMLFolderInfo> folder(const QString& uid, const QString& name)
{
    auto made = std::make_unique<syncmodel::CSyncMLFolderInfo>();
    made->FolderUID = uid;
    made->FolderName = name;
    made->ParentUID = u"/"_qs;
    made->FolderType = u"FOLDER"_qs;
    // The record starts with a 1 here so that the 0 read after forgetFolder shows a change that
    // the call made.
    made->Working[0] = 1;
    return made;
}

TEST(ForgetFolder, ALookupAfterwardsFindsTheForgottenFolderByItsClearedId)
{
    CSMLSyncSession session;
    session.m_pFolders = std::make_unique<syncmodel::CSyncMLHierarchyFolders>();
    session.m_pFolders->CreateList();
    session.m_pFolders->Folders->Add(folder(u"1001"_qs, u"Work"_qs));
    session.m_pFolders->Folders->Add(folder(u"1002"_qs, u"Home"_qs));
    // The first lookups build the index over the records as they were.
    ASSERT_NE(session.m_pFolders->FindByUID(u"1001"_qs), nullptr);
    // No record has an empty id yet, so the record found under one at the end can only have got it
    // from forgetFolder.
    ASSERT_EQ(session.m_pFolders->FindByUID(QString()), nullptr);

    // The record stays in the list and keeps its name; its id and Working[0] are cleared. An index
    // that still held the old ids would find it under 1001 and miss it under the empty id.
    forgetFolder(session, u"1001"_qs);

    EXPECT_EQ(session.m_pFolders->FindByUID(u"1001"_qs), nullptr);
    syncmodel::CSyncMLFolderInfo* forgotten = session.m_pFolders->FindByUID(QString());
    ASSERT_NE(forgotten, nullptr);
    EXPECT_EQ(forgotten->FolderName, u"Work"_qs);
    EXPECT_EQ(forgotten->Working[0], 0);
    EXPECT_EQ(session.m_pFolders->FindByUID(u"1002"_qs)->FolderName, u"Home"_qs);
}

} // namespace
