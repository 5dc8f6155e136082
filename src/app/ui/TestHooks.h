#pragma once

class TMain;

// For tests that drive the whole program from outside:
// OSTOJA_TEST_PENDING_EDIT="CLASS|FIELD=TEXT|FIELD=TEXT…" makes the signed-in main window open the
// dictionary window CLASS, insert a row and type each TEXT into its FIELD without saving, then print
// "pending edit: CLASS" to the standard output. Nothing happens when the variable is not set.
void InstallTestHooks(TMain& mainWindow);
