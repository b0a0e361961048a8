// Faces: the Windows face names the system uses, mapped to installed fonts, and the project's
// own gaiji face.
#pragma once
#include "platform/gdi/GdiTypes.h"

#include <QByteArray>
#include <QString>

// Registers the project's fonts (the gaiji face "Orvane Gaiji") with Qt. Programs call it at start;
// the layer also calls it before it first needs a font. True when the face is available.
bool RegisterProjectFonts();

// The family that draws a face name (without its leading "@"): "ＭＳ 明朝" → IPAMincho and so on;
// other names map to themselves.
QString MapFaceName(const QString& face);

// True when Qt knows the family; answers are kept for the life of the process.
bool HasFontFamily(const QString& family);
// Whether the family has a bold face of its own (else bold is drawn synthetically).
bool HasBoldStyle(const QString& family);

// True when the face (a Windows name or a family) can be drawn with a font of that family.
bool IsFaceInstalled(const QString& face);

// The file the gaiji face was built into (empty when it was not found).
QString GaijiFontPath();

// The file in the user's cache folder ($XDG_CACHE_HOME) where the enumeration keeps the installed
// faces and their metrics between runs (empty without a cache folder). It holds what the faces
// depend on, and is made again when the fonts or the font configuration change.
QString FontFaceCacheFile();
// Forgets the faces this process enumerated: the next enumeration reads the cache or measures.
void ForgetFontFaces();

// What the installed fonts' drawing depends on, for a cache of something drawn with them: the
// font configuration's files and every font folder (size and change time), the gaiji face's file
// and the families Qt knows.
QByteArray InstalledFontsKey();
