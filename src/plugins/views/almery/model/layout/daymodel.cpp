/*
 * Lists the long day names from Monday on, but the day letters from the first weekday that is set.
 */
#include "almery/model/layout/daymodel.h"

#include "almery/model/calendartexts.h"

CDayModel::~CDayModel() = default;

void CDayModel::longDayNames(QStringList* list)
{
    appendDayTexts(list, Qt::Monday, almery::longDayName);
}

void CDayModel::dayLetters(QStringList* list)
{
    appendDayTexts(list, firstDayOfTheWeek(), almery::dayLetter);
}
