// Program-wide switches that other parts of the sheet editor own and the model reads.
#pragma once

// 1 while the loaded sheet is written vertically; chooses the "@" faces of new text.
extern int SheetIsVertical;
// 0 while in-text answers are hidden: they keep their space and draw nothing.
extern int ShowInlineAnswers;
// 1 while line breaks show their mark on screen.
extern int ShowLineBreakMarks;
// 0 measures and draws character text converted to the ANSI code page (932) with the multibyte
// text functions; nonzero with the wide-character ones. The figure editor sets it to 0.
extern int UseWideTextOut;
