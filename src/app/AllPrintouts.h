#pragma once

// Registers every family's statement printouts once, for the program and for ostoja-admin.
void RegisterAllStatementPrintouts();
