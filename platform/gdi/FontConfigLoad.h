// fontconfig's configuration and font caches, loaded on a thread of its own at the very start of
// the program, while the program does other work that needs no fonts. The first font Qt asks for
// then finds the configuration in place: Qt's font database takes the current configuration
// (FcInit answers at once once one is loaded), so every font is the same as without the thread.
#pragma once

// Starts the load, once, on the GUI thread after the QApplication is made (its constructor sets
// the locale). Nothing else may set the locale or the environment until AwaitFontConfigLoad
// returns: the load reads both.
void StartFontConfigLoad();

// Waits until the load is done; at once when none was started. Call it before the first font
// use and before the locale or the environment changes.
void AwaitFontConfigLoad();
