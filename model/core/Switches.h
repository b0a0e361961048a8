// Program-wide switches that other parts of the sheet editor own and the model reads.
#pragma once

// 1 while the loaded sheet is written vertically; chooses the "@" faces of new text.
extern int SheetIsVertical;
// 0 while in-text answers are hidden: they keep their space and draw nothing.
extern int ShowInlineAnswers;
// 1 while line breaks show their mark on screen.
extern int ShowLineBreakMarks;
// 0 in the figure editor: its text is measured and drawn through the ANSI code page (932).
extern int UseWideTextOut;
