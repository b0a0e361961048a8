/*
 * Holds the one factory pointer; setting it to null makes CreateKuntenDialog return null again.
 */
#include "gui/KuntenDialogSite.h"

namespace {

KUNTEN_DIALOG_FACTORY g_factory = nullptr;

} // namespace

void SetKuntenDialogFactory(KUNTEN_DIALOG_FACTORY factory) {
    g_factory = factory;
}

CKuntenDialogSite* CreateKuntenDialog(BOOL bPaletteShown) {
    return g_factory ? g_factory(bPaletteShown) : nullptr;
}
