/*
 * Sets the start-up values: horizontal sheet, answers shown, wide-character text output.
 */
#include "model/core/Switches.h"

int SheetIsVertical = 0;
int ShowInlineAnswers = 1;
int ShowLineBreakMarks = 0;
int UseWideTextOut = 1;
