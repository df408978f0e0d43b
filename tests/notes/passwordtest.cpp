// An id with a password: the runtime asks the hooks of the password event for it, once a start.

#include "notesfixture.h"

#include "notes/store/datafolder.h"

#include <QFile>

#include <cstring>

using namespace notes;
using namespace notestest;

namespace {

/// What the test's hook answers.
QByteArray g_answer;
// Counts the calls of the hook, including those it declines.
int g_asked = 0;

// Stands in for a password dialog: it gives g_answer to the runtime, or passes the question on
// when the answer is empty or too long.
STATUS answerPassword(EMRECORD* record)
{
    ++g_asked;
    if (record->EId != EM_GETPASSWORD || g_answer.isEmpty())
        return ERR_EM_CONTINUE;
    // Ap[0] carries the greatest length as a number in the pointer itself, while Ap[1] and Ap[2]
    // point to the length and the buffer to fill.
    const auto longest = WORD(reinterpret_cast<std::uintptr_t>(record->Ap[0]));
    auto* length = static_cast<WORD*>(record->Ap[1]);
    auto* buffer = static_cast<char*>(record->Ap[2]);
    if (g_answer.size() > longest)
        return ERR_EM_CONTINUE;
    std::memcpy(buffer, g_answer.constData(), std::size_t(g_answer.size()));
    *length = WORD(g_answer.size());
    // This status, not NOERROR, tells the runtime that the hook has supplied the password.
    return ERR_BSAFE_EXTERNAL_PASSWORD;
}

class PasswordTest : public NotesTest
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        const QString idPath = dataFolder() + u"/user.id"_qs;
        auto id = notesstore::IdFile::read(idPath);
        ASSERT_TRUE(id);
        // The id file gets its password before start(), so the runtime meets it from the first
        // open.
        id->setPassword("open sesame");
        ASSERT_TRUE(id->write(idPath));
        g_asked = 0;
        ASSERT_TRUE(start());
    }

    STATUS openMail()
    {
        DBHANDLE database = NULLHANDLE;
        const STATUS status = api().NSFDbOpen("mail.nsf", &database);
        if (status == NOERROR)
            api().NSFDbClose(database);
        return status;
    }

    void registerHook()
    {
        HEMREGISTRATION registration = 0;
        ASSERT_EQ(api().EMRegister(EM_GETPASSWORD, EM_REG_BEFORE, answerPassword, 0, &registration),
                  NOERROR);
    }
};

} // namespace

TEST_F(PasswordTest, TheHookSuppliesThePasswordOnceAStart)
{
    registerHook();
    g_answer = "open sesame";
    EXPECT_EQ(openMail(), NOERROR);
    EXPECT_EQ(openMail(), NOERROR);
    // The second open does not ask again, as the id stays unlocked until the runtime ends.
    EXPECT_EQ(g_asked, 1);
}

TEST_F(PasswordTest, AWrongOrMissingPasswordFailsTheOpen)
{
    // No hook is registered yet, so nobody can answer.
    EXPECT_EQ(openMail(), ERR_PASSWORD_REQUIRED);
    registerHook();
    // Only the case of the last letter is wrong.
    g_answer = "open sesamE";
    EXPECT_EQ(openMail(), ERR_BAD_PASSWORD);
    // An empty answer makes the hook decline, which must count as no password and not as a wrong
    // one.
    g_answer.clear();
    EXPECT_EQ(openMail(), ERR_PASSWORD_REQUIRED);
    char text[128] = {};
    api().OSLoadString(nullptr, ERR_BAD_PASSWORD, text, sizeof text);
    EXPECT_GT(std::strlen(text), 10u);
}

TEST_F(PasswordTest, TheIdFileHoldsNoPassword)
{
    QFile id(dataFolder() + u"/user.id"_qs);
    ASSERT_TRUE(id.open(QIODevice::ReadOnly));
    const QByteArray bytes = id.readAll();
    EXPECT_FALSE(bytes.contains("open sesame"));
    EXPECT_TRUE(bytes.contains("passwordHash"));
    // Neither the group nor others may read the file.
    EXPECT_EQ(id.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}
