#pragma once

#include <QString>

// An amount in yuan in Chinese capital numerals down to the fen: "零元整" for zero, "负数：" before a
// negative amount, "infinite" beyond 9999999999999.99 yuan either way or for a non-finite amount.
QString f_numtocap(double adb_amout);
