#pragma once

class QString;

namespace rt {
class Transaction;
}

// Fills the connection fields of a transaction from the [kvt_conf] section of kvt.ini, a blank for each key
// that is missing, and turns auto-commit on. Start-up and the set-up tool connect the same way.
void qorvi_read_connection(rt::Transaction &trans, const QString &iniPath);
