#pragma once

#include <QString>

// Enciphers the password in place through the cipher library. True: `as_password` now holds the stored form;
// false: it is unchanged (no key file, more than 13 bytes, or a character GBK cannot hold).
bool f_cipher_enc(QString &as_password);
