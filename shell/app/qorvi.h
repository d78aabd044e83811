#pragma once

// The application object's life: create, open (start-up), the main loop, destroy.
int qorvi_main(int argc, char *argv[]);
