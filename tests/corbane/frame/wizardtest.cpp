/*
 * Checks the wizard's slides, buttons and placing, and the bar that shows its steps. Pages are
 * borrowed: the wizard takes a page from its owner to show it and gives it back when another has
 * replaced it or the wizard is destroyed. Slides and the bar's glide run on timers, so the tests
 * set short times and poll for the end. Signal spies are attached before the first action, so that
 * no signal is missed.
 */
#include "corbane/wizard/commonwizarddialog.h"
#include "corbane/wizard/stepprogressbar.h"
#include "support/wait.h"

#include <QApplication>
#include <QHoverEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Wizard = CCommonWizardDialog;

TEST(Wizard, QueuesSlidesAndGivesThePagesBack)
{
    for (const auto mode : {CSliderWidget::SlideSnapshots, CSliderWidget::SlideLivePages}) {
        QWidget owner;
        QList<QLabel*> pages;
        for (const char* text : {"One", "Two", "Three", "Four"})
            pages.append(new QLabel(text, &owner));

        auto wizard = std::make_unique<Wizard>();
        const QSignalSpy begun(wizard.get(), &Wizard::slideBegin);
        const QSignalSpy completed(wizard.get(), &Wizard::slideComplete);
        wizard->setSlidingMode(mode);
        wizard->setSlidingTime(40);
        wizard->show();
        // False means that no slide starts now. Here the request is dropped altogether, whereas
        // during a running slide the same answer means that it has been queued.
        EXPECT_FALSE(wizard->slideToWidget(pages[0], true)) << "there is no page to slide from";

        wizard->setWidget(pages[0]);
        EXPECT_TRUE(wizard->slideToWidget(pages[1], true));
        EXPECT_FALSE(wizard->slideToWidget(pages[2], true));
        EXPECT_FALSE(wizard->slideToWidget(pages[3], false));
        ASSERT_TRUE(support::waitUntil([&] { return !completed.isEmpty(); }));

        // Three slides begin, one for each accepted request, which also shows that the first,
        // refused one was not kept. Completion is reported once, when the queue is empty.
        EXPECT_EQ(begun.size(), 3);
        EXPECT_EQ(completed.size(), 1);
        EXPECT_TRUE(pages[3]->isVisible());
        EXPECT_EQ(pages[3]->geometry(), wizard->findChild<CSliderWidget*>()->rect());
        // The page on show is away from its owner, and the other three are back.
        EXPECT_EQ(owner.children().size(), 3);

        // The wizard is destroyed while this slide is still running, with two pages involved. Both
        // must return to the owner.
        wizard->slideToWidget(pages[0], true);
        wizard.reset();
        EXPECT_EQ(owner.children().size(), 4) << "also in mid-slide";
    }
}

TEST(Wizard, ReportsItsButtonsAndClosesOnCancel)
{
    Wizard wizard(Wizard::Next | Wizard::Cancel);
    const QSignalSpy next(&wizard, &Wizard::nextButton_clicked);
    const QSignalSpy clicked(&wizard, &Wizard::clicked);
    const QSignalSpy overHelp(&wizard, &Wizard::MouseOverHelp);
    wizard.show();

    // This wizard was made without a Back button, and the call must put up with that.
    wizard.onEnableBack(false);
    EXPECT_EQ(wizard.wizardButton(Wizard::Help), nullptr);
    EXPECT_EQ(wizard.nextTooltip(), "Next");

    QHoverEvent hover(QEvent::HoverEnter, QPointF(), QPointF(), QPointF());
    // The pointer is over Cancel, yet MouseOverHelp is emitted, so the signal does not depend on a
    // Help button being there.
    QApplication::sendEvent(wizard.wizardButton(Wizard::Cancel), &hover);
    EXPECT_EQ(overHelp.size(), 1);

    wizard.wizardButton(Wizard::Next)->click();
    EXPECT_EQ(next.size(), 1);
    // Next is only reported, and turning the page is left to the receiver. Cancel is reported too,
    // with its number 8, and also closes the wizard.
    EXPECT_TRUE(wizard.isVisible());
    wizard.wizardButton(Wizard::Cancel)->click();
    EXPECT_EQ(clicked.last().first(), 8);
    EXPECT_FALSE(wizard.isVisible());
}

TEST(Wizard, ShowsCentredOverItsOwnerUntilGivenAPlace)
{
    QWidget owner(nullptr, Qt::Window | Qt::FramelessWindowHint);
    owner.setGeometry(40, 30, 700, 600);
    owner.show();
    auto* wizard = new Wizard(Wizard::Next | Wizard::Cancel, &owner);
    wizard->show();
    // The toolkit's own centring would put it 10 pixels left of and 40 above the centre.
    EXPECT_EQ(wizard->geometry().center(), owner.geometry().center());

    // The place is worked out again at each showing, so the wizard follows its owner, until a move
    // made while it is hidden fixes it.
    wizard->hide();
    owner.move(60, 80);
    wizard->show();
    EXPECT_EQ(wizard->geometry().center(), owner.geometry().center());

    wizard->hide();
    wizard->move(20, 30);
    wizard->show();
    EXPECT_EQ(wizard->pos(), QPoint(20, 30));
}

TEST(StepProgressBar, GlidesToValidStepsAndKeepsItsProportion)
{
    CStepProgressBar bar;
    bar.setAnimationTime(30);
    bar.setStepRange(0, 8);
    bar.setStep(1, false);
    bar.setStep(0, false);
    bar.setStep(9, false);
    // Neither 0 nor 9 takes the bar away from step 1.
    EXPECT_EQ(bar.step(), 1);

    bar.setStep(4, true);
    ASSERT_TRUE(support::waitUntil([&] { return bar.step() == 4; }));
    // The step is scaled with the count: 4 of 8 is half way, which is step 1 of 2.
    bar.setStepCount(2);
    EXPECT_EQ(bar.stepCount(), 2);
    EXPECT_EQ(bar.step(), 1);
}

} // namespace
