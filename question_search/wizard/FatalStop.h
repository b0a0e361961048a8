// The search's stop when memory it needs cannot be had: the message over the wizard's window,
// then the run ends with 0 and frees everything. The host process goes on.
#pragma once

class CWnd;

[[noreturn]] void SearchFatalOutOfMemory(CWnd* pWizardWindow);
