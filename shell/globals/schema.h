#pragma once

namespace rt {
class Transaction;
}

// Creates the system's tables on a connected transaction where they are missing; existing tables and their
// rows stay as they are. All of it lands together or not at all. 0, or -1 with the database's text in
// SQLErrText.
int qorvi_create_schema(rt::Transaction &trans);
