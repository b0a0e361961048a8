// The Word stand-in: an automation server registered as "Word.Application" that answers the
// members the sheet editor's Word export calls, on the document model of WordModel.h, and
// saves WordprocessingML (.docx) whatever the file's extension. Pictures and embedded objects
// arrive through the clipboard of the UI services or, for AddOLEObject, from a file of the
// object's native data; an embedded object's picture is drawn by the presenter registered for
// its class.
#pragma once
#include "platform/automation/Dispatch.h"
#include "platform/wordml/WordClassKey.h"
#include "platform/ole/clipboard/OleDataSource.h" // the clipboard form of embedded objects
#include "platform/win/WinTypes.h"

#include <QImage>

#include <functional>
#include <vector>

// Draws an embedded object from its native data; false when it cannot.
typedef std::function<bool(const std::vector<BYTE>& native, QImage* picture)> CWordObjectPresenter;
// Registers (an empty function removes) the presenter of the class with that ProgID.
void WordSetObjectPresenter(const char* progId, CWordObjectPresenter presenter);

// A new application object, with one reference for the caller.
IDispatch* WordCreateApplication();
// "Word.Application" in the process's ProgID registry.
void WordRegisterFactory();
