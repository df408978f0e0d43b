// Moving a dialog's controls by an offset: the controls of its template move, the excluded ones
// and the widgets inside a control keep their places.

#include "quenlo2/dialogs/shiftchildcontrols.h"

#include "ostrel/skin/skinmessages.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace quenlo2;

namespace {

template<typename Control>
Control* addControl(QWidget& parent, std::uint32_t id, QPoint place)
{
    auto* control = new Control(&parent);
    ostrel::setControlId(control, id);
    control->move(place);
    return control;
}

} // namespace

TEST(ShiftChildControls, MovesTheTemplatesControlsExceptTheExcludedOnes)
{
    QDialog dialog;
    auto* label = addControl<QLabel>(dialog, 100, {10, 10});
    auto* combo = addControl<QComboBox>(dialog, 101, {10, 40});
    combo->setEditable(true);
    auto* group = addControl<QGroupBox>(dialog, 102, {10, 80});
    auto* inGroup = addControl<QPushButton>(*group, 103, {5, 20});
    auto* untouched = addControl<QPushButton>(dialog, 104, {10, 150});
    auto* frameWidget = new QWidget(&dialog); // no control id: not the template's
    frameWidget->move(0, 0);
    const QPoint editPlace = combo->lineEdit()->pos();

    const std::uint32_t excluded[] = {104};
    ShiftChildControls(&dialog, {.horizontal = 3, .vertical = -7, .excluded = excluded});

    EXPECT_EQ(label->pos(), QPoint(13, 3));
    EXPECT_EQ(combo->pos(), QPoint(13, 33));
    EXPECT_EQ(group->pos(), QPoint(13, 73));
    EXPECT_EQ(inGroup->pos(), QPoint(5, 20)) << "moves with its group, not within it";
    EXPECT_EQ(combo->lineEdit()->pos(), editPlace);
    EXPECT_EQ(untouched->pos(), QPoint(10, 150));
    EXPECT_EQ(frameWidget->pos(), QPoint(0, 0));

    // Without excluded ids every control moves.
    ShiftChildControls(&dialog, {.vertical = 7});
    EXPECT_EQ(label->pos(), QPoint(13, 10));
    EXPECT_EQ(untouched->pos(), QPoint(10, 157));
}
