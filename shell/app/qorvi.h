#pragma once

#include <QString>

// The application object: its events create, open (start-up) and destroy, the page-title table, and
// the three toolbar settings that hold for every toolbar of the application.
class qorvi
{
public:
    static void create();
    static void open(const QString &commandline);
    static void destroy();

    static void wf_setup_pagename();

    static bool toolbarText;
    static bool toolbarTips;
    static bool toolbarUserControl;
};

// The process: application object, main loop, end.
int qorvi_main(int argc, char *argv[]);
