#pragma once

namespace rt {
class Transaction;
}

// Creates the system's tables on a connected transaction where they are missing; existing tables and their
// rows stay as they are, except an SQLite log table of an earlier version: it is rebuilt with the constraints of
// this one, its time stamps in the canonical form, and refused whole (nothing changed) when a row has a time that
// is no date-time or a counter that is no whole number. All of it lands together or not at all. 0, or -1 with
// the database's text or the reason in SQLErrText.
int qorvi_create_schema(rt::Transaction &trans);
