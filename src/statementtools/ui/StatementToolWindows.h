#pragma once

#include "statementtools/CheckStatement.h"

class QWidget;
class TdmfZest;

// Registers the statement tools with the statement windows: "Sprawdź zestawienie" of the statement
// window and "Kopiuj na następny okres…" of the statement register.
void RegisterStatementToolWindows();

// Opens the window in which a finding is put right, with the finding's place and rows current in the
// statement module's lists (positioned once the window has opened its lists). False when the finding
// has no window or its window is not registered.
bool OpenFindingWindow(TdmfZest& dm, const Finding& finding, QWidget* parent);
