// The model's input-method helpers (open state, composition window and font) over the window
// layer's input contexts. The program installs it once at start (SetImeContextProvider).
#pragma once
#include "model/draw/Ime.h"

// The one provider over the window layer's input method.
CImeContextProvider* GetImmContextProvider();
