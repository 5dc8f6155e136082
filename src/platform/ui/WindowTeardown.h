#pragma once

class DataSource;
class QObject;

// Called by a window's base class before it closes the window's list in its destructor: cuts what the
// list, its data source and the window's links deliver to the window itself. From the base class's
// destructor on the window is no longer of its own class, and a slot of that class must not run.
void DisconnectWindowFromList(QObject* window, DataSource& source);
