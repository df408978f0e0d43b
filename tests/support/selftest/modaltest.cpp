#include "support/modal.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QProcess>

#include <gtest/gtest.h>

#include <iostream>

// The disabled tests below fail on purpose; the enabled ones run them in a process of their own
// and check that they end, with their failure, instead of waiting for ctest's time-out.

namespace {

constexpr int kEndsWithinMs = 60'000;

/// Runs one dialog modally and says on standard output that its loop returned.
void runDialog(const char* name)
{
    QDialog dialog;
    dialog.setWindowTitle(QString::fromLatin1(name));
    dialog.exec();
    std::cout << "returned from " << name << std::endl;
}

TEST(FailingAnswers, DISABLED_AssertBeforePressing)
{
    support::whenModal([](QDialog& dialog) {
        ASSERT_EQ(dialog.windowTitle(), QStringLiteral("another"));
        dialog.accept();
    });
    runDialog("first");
}

TEST(FailingAnswers, DISABLED_ExpectAndLeaveOpen)
{
    support::whenModal([](QDialog&) { ADD_FAILURE() << "checked inside the answer"; });
    runDialog("first");
}

TEST(FailingAnswers, DISABLED_FailureInANestedAnswer)
{
    support::whenModal([](QDialog& outer) {
        support::whenModal([](QDialog&) { FAIL() << "inner"; });
        runDialog("inner");
        outer.accept();
    });
    runDialog("outer");
}

TEST(FailingAnswers, DISABLED_LaterDialogsWithoutAnswer)
{
    support::whenModal([](QDialog&) { FAIL() << "first"; });
    support::whenModal([](QDialog& dialog) { dialog.accept(); });
    runDialog("first");
    runDialog("second");
    QMessageBox box(QMessageBox::Question, "third", "third", QMessageBox::Yes | QMessageBox::No);
    box.exec();
    std::cout << "returned from third" << std::endl;
}

/// The output of one disabled test run in a child process, which must end in time and fail.
QString runFailingTest(const QString& name)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=FailingAnswers.DISABLED_") + name});
    const bool ended = child.waitForFinished(kEndsWithinMs);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_TRUE(ended) << "still waiting for its dialog:\n" << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  FAILED  ]"))) << output.toStdString();
    return output;
}

struct FailingCase
{
    const char* test;
    std::vector<const char*> returned;
};

void PrintTo(const FailingCase& failing, std::ostream* out)
{
    *out << failing.test;
}

class ModalAnswers : public testing::TestWithParam<FailingCase>
{
};

TEST_P(ModalAnswers, AFailedCheckInAnAnswerEndsTheModalsInsteadOfHanging)
{
    const QString output = runFailingTest(QString::fromLatin1(GetParam().test));
    for (const char* dialog : GetParam().returned)
        EXPECT_TRUE(output.contains(QStringLiteral("returned from ") + QLatin1String(dialog)))
            << dialog << "\n"
            << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModalAnswers,
    testing::Values(FailingCase{"AssertBeforePressing", {"first"}},
                    FailingCase{"ExpectAndLeaveOpen", {"first"}},
                    FailingCase{"FailureInANestedAnswer", {"inner", "outer"}},
                    FailingCase{"LaterDialogsWithoutAnswer", {"first", "second", "third"}}),
    [](const testing::TestParamInfo<FailingCase>& info) { return std::string(info.param.test); });

TEST(ModalAnswers, AnAnswerThatPassesStillAnswersTheNextDialog)
{
    int answered = 0;
    support::whenModal([&](QDialog& dialog) {
        ++answered;
        dialog.accept();
    });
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
