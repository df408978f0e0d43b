/*
 * Gives the week view's headers seven texts, beginning with the first weekday in force at the
 * call.
 */
#include "almery/model/layout/weekmodel.h"

#include "almery/model/calendartexts.h"

CWeekModel::~CWeekModel() = default;

void CWeekModel::longDayNames(QStringList* list)
{
    appendDayTexts(list, firstDayOfTheWeek(), almery::longDayName);
}

void CWeekModel::dayLetters(QStringList* list)
{
    appendDayTexts(list, firstDayOfTheWeek(), almery::dayLetter);
}
