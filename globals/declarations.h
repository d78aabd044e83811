#pragma once

#include "shared/records/records.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// The external-function declarations of the application object, called by their declared names.
// Types as declared: int qint16, uint quint16, long qint32, ulong quint32, string a GBK text.
// A `ref` string passes as a writable buffer of its current length (never less than the callee may fill);
// afterwards the variable holds the buffer's text up to its first NUL.
// The device, socket, host-address, directory and cipher entries are this platform's stand-ins (platform/);
// crccheck is looked up in the ckfile library the first time it is called.

// Sockets and host names.
qint16 wsastartup(quint16 uiversionrequested, stru_wsadata &lpwsadata);
qint16 wsacleanup();
qint16 wsagetlasterror();
qint16 gethostname(QString &name, qint16 namelen);
QString gethost(const QString &lpszhost, QByteArray &lpszaddress);

// Windows and the desktop.
qint32 findwindowa(quint32 windhandle, const QString &wintitle);
quint16 getwindowsdirectorya(QString &dirtext, quint16 textlen);
quint16 getsystemdirectorya(QString &dirtext, quint16 textlen);
quint32 shellexecutea(quint32 hwnd, const QString &lpoperation, const QString &lpfile, const QString &lpparameters,
    const QString &lpdirectory, quint32 nshowcmd);

// ckfile: the CRC-32 of a file; 0 also when the library cannot be loaded.
quint32 crccheck(QString &name);

// The tax-control disk device.
qint16 opendisk(qint16 uctype, QString &sdiskserialnumber);
qint16 closedisk(qint16 uctype);
qint16 getcurstatus(qint16 uctype, quint16 &wstatus);
qint16 getclock(qint16 uctype, QString &sclock);
qint16 readmanageinfo(qint16 uctype, qint16 btag, QString &smanageinfo);
qint16 getcmdresult(qint16 uctype, const QString &srespbuffer);
qint16 checkpin(qint16 uctype, const QString &pwd, QString &srespbuffer);
qint16 modifypin(qint16 uctype, const QString &oldpwd, const QString &newpwd, QString &resp);
void getlasterr(qint16 &sensekey, qint32 &asc);
qint16 makeoutinvo(const QString &sinvodetail, const QString &svarinvo, QString &srespbuffer);
qint16 blankoutinvo(const QString &sinvocode, const QString &sinvonumber);
qint16 recordinvoinfo(const QString &sinvoinfo);
qint16 queryinvosectinfo(QString &srespbuffer);
qint16 querylastinvodetail(const QString &srespbuffer);
qint16 readinvodetail(
    qint16 ucmode, const QString &sstart, const QString &send, const QString &scode, QString &srespbuffer);
qint16 readdeclareidio(const QString &sdatestart, const QString &sdateend, const QString &srespbuffer);
qint16 sendmanagedata(const QString &smanagedata, const QString &sdate);
qint16 getinvostatus(const QString &sinvocode, const QString &sinvonumber, qint16 &status);
qint16 queryinvouseinfo(const QString &sstartdate, const QString &senddate, const QString &sinvoinfo);
qint16 updatelogininfo(const QString &slogininfo);
qint16 querysum(const QString &ssum);
qint16 writedeclaredata(quint16 lenr, const QString &lpoutbuffer);
qint16 readbuyinvoinfo(const QString &sskdisknumber, QString &sbuyinvoinfo);
qint16 readmanagedata(const QString &sskdisknumber, QString &smanagedata);
qint16 readlogininfo(const QString &sskdisknumber, QString &slogininfo);
qint16 writecheckinvodetail(const QString &sskdisknumber, const QString &sinvoinfo);
qint16 readcheckinvodetail(const QString &sskdisknumber, QString &sinvoinfo);
qint16 getbitx(qint16 w, qint16 x);
void hex2int(const QString &hex, QString &deci);
void int2hex(const QString &deci, qint16 x, QString &hex);
void hex2asc(QString &hex, QString &asc);
void asc2hex(QString &asc, qint16 x, QString &hex);

// The password cipher.
qint32 desen(const QString &str, QString &out);
qint32 desde(const QString &str, QString &out);

// The process's current directory.
qint32 getcurrentdirectorya(qint32 nbufferlength, QString &lpbuffer);
qint32 setcurrentdirectorya(const QString &dir);

namespace declarations {
// Where crccheck is looked for: a library file path or a name QLibrary resolves. The default is ckfile
// beside the program, then on the library path. Setting it forgets a library already loaded.
void setCkfileLibrary(const QString &fileOrName);
}
