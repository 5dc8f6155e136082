#pragma once

class QApplication;
class TMain;

// Ends the program on SIGTERM, SIGINT or SIGHUP as the user closing the main window does, without
// questions: open windows save what they are editing when they can, otherwise it is abandoned; then
// the event loop ends and the database module disconnects. Should that hang, the process ends 4.5 s
// after the signal all the same. The desktop's session manager, asking before logout, gets the
// answer of the normal close. The signal handlers must have been installed (ShutdownSignals).
void EndOnSignals(QApplication& app, TMain& mainWindow);

// The windows' part of ending on a signal: modal windows are closed (innermost first), then the child
// windows of the main window, refusals overridden; then every event loop is told to end.
void CloseForSignal(TMain& mainWindow);
