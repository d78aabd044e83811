/* A module with a SQLite entry point of its own, as a driver built on a bundled copy of the library has. */
int sqlite3_libversion_number(void)
{
    return 3000000;
}

int qorvi_own_sqlite_marker = 1;
