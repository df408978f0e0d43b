/*
 * Checks that a failed check inside an answer given to support::whenModal ends the modal loops.
 * The test binary plays two roles: an ordinary run starts the same binary again with kFailingRun
 * set and a filter for one FailingAnswers case, and that child registers the cases before main and
 * runs the one named. The child prints a line for each dialog loop that returns; the parent looks
 * for those lines, for a reported failure and for an end in time. Both roles read kFailingCases,
 * so a case's name and the filter for it always agree.
 */
#include "support/modal.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

// Each failing case fails on purpose, in a process of its own that the tests below start: they
// check that it ends, with its failure, instead of waiting for ctest's time-out. The cases are
// registered only in that process, so that no ordinary run lists them.

namespace {

constexpr char kFailingRun[] = "SUPPORT_MODAL_FAILING_RUN";
constexpr int kEndsWithinMs = 60'000;

/// Runs one dialog modally and says on standard output that its loop returned.
void runDialog(const char* name)
{
    QDialog dialog;
    dialog.setWindowTitle(QString::fromLatin1(name));
    dialog.exec();
    std::cout << "returned from " << name << std::endl;
}

void assertBeforePressing()
{
    support::whenModal([](QDialog& dialog) {
        // The title is "first", so the assertion fails and returns from the lambda: accept() is
        // not reached, and nothing in the answer closes the dialog.
        ASSERT_EQ(dialog.windowTitle(), QStringLiteral("another"));
        dialog.accept();
    });
    runDialog("first");
}

void expectAndLeaveOpen()
{
    // ADD_FAILURE does not return early; here the answer runs to its end and simply leaves the
    // dialog open.
    support::whenModal([](QDialog&) { ADD_FAILURE() << "checked inside the answer"; });
    runDialog("first");
}

void failureInANestedAnswer()
{
    support::whenModal([](QDialog& outer) {
        // FAIL returns from the inner lambda only. The inner loop runs inside the outer answer, so
        // "inner" must return before outer.accept() can be reached.
        support::whenModal([](QDialog&) { FAIL() << "inner"; });
        runDialog("inner");
        outer.accept();
    });
    runDialog("outer");
}

void laterDialogsWithoutAnswer()
{
    // Two answers meet three dialogs, and the first answer fails. The loops of the later dialogs
    // must return as well, also that of a message box, which has no answer of its own.
    support::whenModal([](QDialog&) { FAIL() << "first"; });
    support::whenModal([](QDialog& dialog) { dialog.accept(); });
    runDialog("first");
    runDialog("second");
    QMessageBox box(QMessageBox::Question, "third", "third", QMessageBox::Yes | QMessageBox::No);
    box.exec();
    std::cout << "returned from third" << std::endl;
}

struct FailingCase
{
    const char* test;
    void (*body)();
    /// The dialogs whose loops must have returned.
    std::vector<const char*> returned;
};

// Must stay above failingCasesRegistered: both are initialized at run time, in the order in which
// they stand here.
const std::vector<FailingCase> kFailingCases{
    {"AssertBeforePressing", &assertBeforePressing, {"first"}},
    {"ExpectAndLeaveOpen", &expectAndLeaveOpen, {"first"}},
    {"FailureInANestedAnswer", &failureInANestedAnswer, {"inner", "outer"}},
    {"LaterDialogsWithoutAnswer", &laterDialogsWithoutAnswer, {"first", "second", "third"}},
};

class FailingAnswer : public testing::Test
{
public:
    explicit FailingAnswer(void (*body)())
        : m_body(body)
    {}
    void TestBody() override { m_body(); }

private:
    void (*m_body)();
};

// Runs during static initialization, because googletest takes new tests only before RUN_ALL_TESTS.
const bool failingCasesRegistered = [] {
    if (!qEnvironmentVariableIsSet(kFailingRun))
        return false;
    // The factory keeps its own copy of the function pointer, and googletest deletes the
    // FailingAnswer that it returns.
    for (const FailingCase& failing : kFailingCases)
        testing::RegisterTest(
            "FailingAnswers", failing.test, nullptr, nullptr, __FILE__, __LINE__,
            [body = failing.body]() -> testing::Test* { return new FailingAnswer(body); });
    return true;
}();

/// The output of one failing case run in a child process, which must end in time and fail.
QString runFailingCase(const QString& name)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFailingRun), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=FailingAnswers.") + name});
    const bool ended = child.waitForFinished(kEndsWithinMs);
    // Killing and then waiting lets the output so far be read and shown, and keeps the child from
    // outliving a failed test. A killed child also fails the check for a normal exit below.
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_TRUE(ended) << "still waiting for its dialog:\n" << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(child.exitCode(), 0) << output.toStdString();
    // A non-zero exit code alone could have another cause; this marker shows that googletest
    // itself reported a failed test.
    EXPECT_TRUE(output.contains(QStringLiteral("[  FAILED  ]"))) << output.toStdString();
    return output;
}

// googletest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const FailingCase& failing, std::ostream* out)
{
    *out << failing.test;
}

class ModalAnswers : public testing::TestWithParam<FailingCase>
{
};

TEST_P(ModalAnswers, AFailedCheckInAnAnswerEndsTheModalsInsteadOfHanging)
{
    const QString output = runFailingCase(QString::fromLatin1(GetParam().test));
    for (const char* dialog : GetParam().returned)
        EXPECT_TRUE(output.contains(QStringLiteral("returned from ") + QLatin1String(dialog)))
            << dialog << "\n"
            << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ModalAnswers, testing::ValuesIn(kFailingCases),
                         [](const testing::TestParamInfo<FailingCase>& info) {
                             return std::string(info.param.test);
                         });

TEST(ModalAnswers, AnAnswerThatPassesStillAnswersTheNextDialog)
{
    int answered = 0;
    support::whenModal([&](QDialog& dialog) {
        ++answered;
        dialog.accept();
    });
    // Both answers are queued before a dialog opens and are taken in that order. The code 5 is
    // neither Accepted (1) nor Rejected (0), so it can only come from this second answer.
    support::whenModal([&](QDialog& dialog) {
        ++answered;
        dialog.done(5);
    });
    QDialog first;
    EXPECT_EQ(first.exec(), QDialog::Accepted);
    QDialog second;
    EXPECT_EQ(second.exec(), 5);
    EXPECT_EQ(answered, 2);
}

} // namespace
