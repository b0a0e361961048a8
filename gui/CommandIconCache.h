// The command pictures that a start draws (every toolbar button, the menu icons, the large
// buttons), kept between runs in the user's cache folder ($XDG_CACHE_HOME): drawing them takes a
// font of every size they use, which costs more than the rest of a start's own work. The file
// holds what the pictures depend on (this build of the program and its libraries, the fonts and
// their configuration, the default fonts, how the platform renders text); when any of it changes
// the pictures are drawn again and the file is replaced.
#pragma once
#include "platform/win/WinTypes.h"

#include <QImage>
#include <QString>

#include <functional>

// Who draws a kept picture: each its own numbers.
enum CommandPictureKind : unsigned char {
    COMMAND_PICTURE_OWN = 1,      // DrawCommandIcon
    COMMAND_PICTURE_TEMPLATE = 2, // RenderFormulaTemplate
    COMMAND_PICTURE_HOVER = 3,    // DrawHoverButtonBitmap
};

// The picture of (kind, id, size): the kept one when the file still holds it, else `draw()`,
// which is kept for the next run. The file is read at the first call and written when the
// application ends, once something new was drawn.
QImage CachedCommandPicture(CommandPictureKind kind, UINT id, int width, int height,
                            const std::function<QImage()>& draw);

// The file of this program's pictures (empty without a cache folder).
QString CommandPictureCacheFile();
// Writes what this process drew to the file now (nothing when nothing new was drawn).
void SaveCommandPictures();
// Forgets the pictures this process read or drew: the next call reads the file again.
void ForgetCommandPictures();
