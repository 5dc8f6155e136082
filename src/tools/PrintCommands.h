#pragma once

#include <QCoreApplication>
#include <QStringList>

#include <memory>

// ostoja-admin print DB ID --out DIR [--voivodeship TERYT] [--replace] [--host H] [--port P]
// [--user U]: every printout of the statement that has data, as PDF files in DIR (the same bytes as
// the preview's export, apart from the creation date), one line per file. The database is a file
// or, with --host, one on a server, opened as the other database commands open it. An existing file is
// replaced only with --replace; without it nothing at all is written.
int PrintCommand(const QStringList& args);

// The application object of ostoja-admin: "print" lays out and paints pages, which needs fonts, so
// it gets a GUI application on the offscreen platform; every other command a plain one.
std::unique_ptr<QCoreApplication> MakeAdminApplication(int& argc, char** argv);
