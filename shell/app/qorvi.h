#pragma once

#include "runtime/ui/toolbar.h"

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

    // The runtime holds the toolbar settings: one copy, which the frame and the toolbar window both set.
    static bool toolbarText() { return rt::toolbarText(); }
    static bool toolbarTips() { return rt::toolbarTips(); }
    static bool toolbarUserControl() { return rt::toolbarUserControl(); }
};

// The process: application object, main loop, end.
int qorvi_main(int argc, char *argv[]);
