#pragma once

#include <QString>

// One user's row of QTYHXX as the sign-in and the user window read it back.
struct str_yhxx
{
    QString yh_id = QStringLiteral("");
    QString yh_mc = QStringLiteral("");
    QString yh_kl = QStringLiteral("");
    QString yh_lx = QStringLiteral("");
    QString isenter = QStringLiteral("");
    qint32 fpsyzs = 0;
    qint32 bssyts = 0;
};

// Reads the row of `as_yh_id` through sqlca; returns sqlca.SQLCode (0 read, 100 no such user, -1 error).
int f_read_yhxx(const QString &as_yh_id, str_yhxx &astr_user);
// Deciphers the stored password in place; an empty one is the empty password. False when the key cannot
// decipher it, and then yh_kl still holds the stored text.
bool f_decipher_yhxx(str_yhxx &astr_user);
// Makes `astr_user` the signed-in user: gs_yh_id, gs_yh_mc, gs_yh_kl, gs_yh_lx, gs_isenter, gl_fpsyzs and
// gl_kpzzsjts.
void f_set_signed_in(const str_yhxx &astr_user);
