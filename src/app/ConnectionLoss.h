#pragma once

class Connection;
class Messages;

// When the connection to the database server is lost while the program runs, the program says so
// once (the message names the server and that unsaved changes were not saved) and ends: every event
// loop, modal windows' included, is left, and the program closes down in its usual order.
void EndProgramWhenConnectionLost(Connection& connection, Messages& messages);
