#pragma once

#include <QString>

// Deciphers a stored password in place through the cipher library. True: `as_password` now holds the plain
// text; false: it is unchanged (no key file, or a value this key did not make).
bool f_cipher_des(QString &as_password);
