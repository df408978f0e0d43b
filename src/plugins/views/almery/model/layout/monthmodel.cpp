/*
 * Fills the column headers of the month grids; each call rereads the first weekday, so headers
 * follow its changes.
 */
#include "almery/model/layout/monthmodel.h"

#include "almery/model/calendartexts.h"

CMonthModel::~CMonthModel() = default;

void CMonthModel::longDayNames(QStringList* list)
{
    appendDayTexts(list, firstDayOfTheWeek(), almery::longDayName);
}

void CMonthModel::dayLetters(QStringList* list)
{
    appendDayTexts(list, firstDayOfTheWeek(), almery::dayLetter);
}
