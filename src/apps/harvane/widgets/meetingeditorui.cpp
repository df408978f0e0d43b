#include "harvane/widgets/meetingeditorui.h"

#include "harvane/widgets/complexdate.h"
#include "harvane/widgets/customqlineedit.h"
#include "harvane/widgets/customqtextedit.h"
#include "harvane/widgets/formhelpers.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace harvane {
namespace {

constexpr char kContext[] = "MeetingEditorUI";
constexpr int kCaptionWidth = 75;
constexpr QSize kLineSize(420, 24);
constexpr QSize kDescriptionSize(420, 70);

template<typename Box>
Box* tightBox()
{
    auto* box = new Box();
    box->setSpacing(0);
    box->setContentsMargins(0, 0, 0, 0);
    return box;
}

QGridLayout* tightGrid(QWidget* owner)
{
    auto* grid = new QGridLayout(owner);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

QLabel* caption(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLabel* rowCaption(QWidget* parent, const char* name)
{
    QLabel* label = caption(parent, name);
    label->setMinimumWidth(kCaptionWidth);
    label->setMaximumWidth(kCaptionWidth);
    return label;
}

/// A caption above its field, the caption followed by an expanding spacer.
QVBoxLayout* captionBlock(QLabel* label, QWidget* field)
{
    setPolicy(label, QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* row = tightBox<QHBoxLayout>();
    row->addWidget(label);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* block = tightBox<QVBoxLayout>();
    block->addLayout(row);
    block->addWidget(field);
    return block;
}

template<typename Field>
Field* fixedField(Field* field, const char* name, const QSize& size)
{
    field->setObjectName(QString::fromLatin1(name));
    setPolicy(field, QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedBounds(field, size);
    field->setFocusPolicy(Qt::StrongFocus);
    return field;
}

ComplexDate* dateField(QWidget* parent, const char* name)
{
    auto* field = new ComplexDate(parent);
    field->setObjectName(QString::fromLatin1(name));
    setPolicy(field, QSizePolicy::Preferred, QSizePolicy::Preferred);
    field->setMinimumSize(200, 0);
    field->setMaximumSize(300, 24);
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

/// A caption of fixed width, a fixed gap and a field.
QHBoxLayout* fieldRow(QLabel* label, int gap, QWidget* field)
{
    auto* row = tightBox<QHBoxLayout>();
    row->addWidget(label);
    row->addItem(new QSpacerItem(gap, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addWidget(field);
    return row;
}

QFrame* plainFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
    return frame;
}

QSpacerItem* rowGap(QSizePolicy::Policy vertical)
{
    return new QSpacerItem(418, 16, QSizePolicy::Minimum, vertical);
}

} // namespace

void Ui_MeetingEditorUI::setupUi(QWidget* form)
{
    nameForm(form, kContext);
    form->resize(445, 342);
    setPolicy(form, QSizePolicy::Fixed, QSizePolicy::Fixed);
    form->setMinimumSize(445, 322);
    form->setMaximumSize(446, 342);
    form->setFocusPolicy(Qt::NoFocus);

    gridLayout = new QGridLayout(form);
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(10, 10, 10, 10);
    mainColumn = tightBox<QVBoxLayout>();

    textBlocks = tightBox<QVBoxLayout>();
    label = caption(form, "label");
    subjectField = fixedField(new CustomQLineEdit(form), "subjectField", kLineSize);
    subjectField->setProperty("tabChangesFocus", true);
    textBlocks->addLayout(captionBlock(label, subjectField));
    label_2 = caption(form, "label_2");
    locationField = fixedField(new CustomQLineEdit(form), "locationField", kLineSize);
    locationField->setProperty("tabChangesFocus", true);
    textBlocks->addLayout(captionBlock(label_2, locationField));
    label_6 = caption(form, "label_6");
    description = fixedField(new CustomQTextEdit(form), "description", kDescriptionSize);
    description->setTabChangesFocus(true);
    textBlocks->addLayout(captionBlock(label_6, description));
    mainColumn->addLayout(textBlocks);
    mainColumn->addItem(rowGap(QSizePolicy::Fixed));

    timeRows = tightBox<QVBoxLayout>();
    label_3 = rowCaption(form, "label_3");
    startDate = dateField(form, "startDate");
    timeRows->addLayout(fieldRow(label_3, 70, startDate));
    label_4 = rowCaption(form, "label_4");
    endDate = dateField(form, "endDate");
    timeRows->addLayout(fieldRow(label_4, 70, endDate));
    mainColumn->addLayout(timeRows);

    label_7 = rowCaption(form, "label_7");
    alarm_type_frame = plainFrame(form, "alarm_type_frame");
    alarm_type_frame->setMinimumSize(200, 24);
    alarm_type_frame->setMaximumSize(300, 24);
    alarm_type_frame->setFocusPolicy(Qt::NoFocus);
    alarmTypeLayout = tightGrid(alarm_type_frame);
    alarmcombo = new QComboBox(alarm_type_frame);
    alarmcombo->setObjectName(QStringLiteral("alarmcombo"));
    setPolicy(alarmcombo, QSizePolicy::Fixed, QSizePolicy::Fixed);
    alarmcombo->setMinimumWidth(110);
    alarmcombo->setMaximumWidth(110);
    alarmcombo->setFocusPolicy(Qt::StrongFocus);
    alarmTypeLayout->addWidget(alarmcombo, 0, 0);
    alarmTypeLayout->addItem(
        new QSpacerItem(80, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum), 0, 1);
    alarmRow = fieldRow(label_7, 100, alarm_type_frame);
    mainColumn->addLayout(alarmRow);
    mainColumn->addItem(rowGap(QSizePolicy::Fixed));

    frame_2 = plainFrame(form, "frame_2");
    frame_2->setMinimumSize(16, 24);
    frame2Layout = tightGrid(frame_2);
    alarmFrame = plainFrame(frame_2, "alarmFrame");
    alarmFrame->setMinimumSize(16, 26);
    alarmFrameLayout = tightGrid(alarmFrame);
    label_5 = rowCaption(alarmFrame, "label_5");
    alarmDate = dateField(alarmFrame, "alarmDate");
    alarmFrameLayout->addLayout(fieldRow(label_5, 70, alarmDate), 0, 0);
    frame2Layout->addWidget(alarmFrame, 0, 0);
    mainColumn->addWidget(frame_2);
    mainColumn->addItem(rowGap(QSizePolicy::Expanding));
    gridLayout->addLayout(mainColumn, 0, 0);

    QWidget::setTabOrder(subjectField, locationField);
    QWidget::setTabOrder(locationField, description);
    QWidget::setTabOrder(description, startDate);
    QWidget::setTabOrder(startDate, endDate);
    QWidget::setTabOrder(endDate, alarmcombo);
    QWidget::setTabOrder(alarmcombo, alarmDate);

    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void Ui_MeetingEditorUI::retranslateUi(QWidget*)
{
    const QString labelRole = roleText(kContext, "calendarEditor.label");
    const QString editRole = roleText(kContext, "calendarEditor.textEdit");
    label->setText(
        QCoreApplication::translate("MeetingEditorUI", "Subject:", "Subject field label"));
    label_2->setText(QCoreApplication::translate("MeetingEditorUI", "Location:", "Location field"));
    label_6->setText(
        QCoreApplication::translate("MeetingEditorUI", "Description:", "Description field"));
    label_3->setText(
        QCoreApplication::translate("MeetingEditorUI", "Start time:", "Start time field"));
    label_4->setText(QCoreApplication::translate("MeetingEditorUI", "End time:", "End time field"));
    label_7->setText(QCoreApplication::translate("MeetingEditorUI", "Alarm:", "Alarm field"));
    label_5->setText(
        QCoreApplication::translate("MeetingEditorUI", "Alarm time:", "Alarm time field"));
    for (QLabel* caption : {label, label_2, label_6, label_3, label_4, label_7, label_5})
        caption->setProperty("themeRole", labelRole);
    for (QWidget* edit : {static_cast<QWidget*>(subjectField), static_cast<QWidget*>(locationField),
                          static_cast<QWidget*>(description)})
        edit->setProperty("themeRole", editRole);
    alarmcombo->setProperty("themeRole", roleText(kContext, "genericControl"));
    alarmcombo->setProperty("specControl",
                            QCoreApplication::translate("MeetingEditorUI", "calendarEditor.combo"));
}

} // namespace harvane
