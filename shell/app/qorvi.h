#pragma once

#include <QString>

// The application object: its events create, open (start-up) and destroy, and the page-title table.
// The toolbar settings that hold for every toolbar of the application are the runtime's (rt::toolbarText …).
class qorvi
{
public:
    static void create();
    static void open(const QString &commandline);
    static void destroy();

    static void wf_setup_pagename();
};

// The process: application object, main loop, end.
int qorvi_main(int argc, char *argv[]);
