/*
 * Carries calls made with Qt types over to byte-based functions and brings their answers back.
 * Text going in is encoded into a temporary GBK buffer; text coming out is written by the callee
 * into a RefString, whose destructor decodes it into the caller's variable after the return value
 * has been computed. The checksum call takes another path: its function is looked up in a shared
 * library once, and the outcome is kept in one static record that setCkfileLibrary resets. During
 * static initialisation the cipher module is also handed a function that reads gs_sysdir when
 * called, not a copy of its value at that time.
 */
#include "globals/declarations.h"

#include "globals/globals.h"
#include "platform/fiscaldisk/fiscaldisk.h"
#include "platform/hostaddr/hostaddr.h"
#include "platform/tripledes/tripledes.h"
#include "platform/winapi/winapi.h"
#include "runtime/files/path.h"
#include "runtime/text/gbk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QLoggingCategory>

#include <memory>

Q_LOGGING_CATEGORY(lcDeclarations, "qorvi.declarations")

namespace {

// A by-reference string: a GBK buffer of the variable's length (at least `minimum` bytes) and a NUL; the
// text up to the first NUL goes back into the variable when the call is over.
class RefString
{
public:
    // The variable is encoded at once but changed only by the destructor, so until then it still
    // shows its old text. With "abc" and no minimum the buffer has 4 bytes, with a minimum of 1000
    // it has 1001. An empty variable leaves room for the NUL alone.
    explicit RefString(QString &variable, qsizetype minimum = 0)
        : m_variable(variable)
        , m_bytes(rt::gbk::encode(variable))
    {
        // Taken before the padding, so it counts the bytes of the text itself.
        m_length = m_bytes.size();
        if (m_bytes.size() < minimum)
            m_bytes.append(QByteArray(minimum - m_bytes.size(), '\0'));
        // Added after the padding, so the terminator comes on top of the minimum.
        m_bytes.append('\0');
    }
    ~RefString()
    {
        // Bytes "ab", NUL, "d", NUL give "ab". If the callee overwrote every NUL, the whole buffer
        // is the text.
        const qsizetype end = m_bytes.indexOf('\0');
        const QString text = rt::gbk::decode(m_bytes.left(end < 0 ? m_bytes.size() : end));
        // A variable the callee emptied holds "", never the null text.
        m_variable = text.isNull() ? QStringLiteral("") : text;
    }
    // A copy would write to the same variable a second time, with whichever object is destroyed
    // last deciding its value.
    RefString(const RefString &) = delete;
    RefString &operator=(const RefString &) = delete;

    char *data() { return m_bytes.data(); }
    // Room for text and NUL as the caller's variable gives it.
    qsizetype capacity() const { return m_bytes.size(); }
    qsizetype length() const { return m_length; }

private:
    // The variable must outlive this object, because the destructor assigns to it.
    QString &m_variable;
    QByteArray m_bytes;
    qsizetype m_length = 0;
};

// A string that only goes in: its own GBK copy, with nothing written back. Used as a temporary in
// a call, it lives until the end of the full expression, so the pointer is valid while the callee
// runs but must not be kept afterwards.
class InString
{
public:
    explicit InString(const QString &text)
        : m_bytes(rt::gbk::encode(text))
    {
    }
    const char *data() const { return m_bytes.constData(); }
    char *mutableData() { return m_bytes.data(); }

private:
    QByteArray m_bytes;
};

// The callee never learns more room than the buffer has.
template<class T> T clampLength(qint64 asked, qsizetype capacity)
{
    // With a capacity of 4, an asked length of 260 becomes 4, 3 stays 3 and -1 becomes 0. The
    // capacity counts the NUL.
    return static_cast<T>(qBound<qint64>(0, asked, capacity));
}

using CrcEntry = quint32 (*)(const char *);

// The lookup state of the checksum function. With tried false nothing has been attempted yet; with
// tried true a null entry means that the lookup failed, and any other entry is ready to call.
struct Ckfile
{
    QString configured;
    // Owned here so that setCkfileLibrary can unload it; destroying a QLibrary does not unload the
    // library. The entry points into its code, so both must be dropped together.
    std::unique_ptr<QLibrary> library;
    CrcEntry entry = nullptr;
    bool tried = false;
};

Ckfile &ckfile()
{
    // Built on first use, so it is ready even for a call made during another unit's static
    // initialisation. Its fields are read and changed without a lock, so changing the library must
    // not overlap with a checksum call.
    static Ckfile c;
    return c;
}

// Returns the cached function, or tries the candidates in order and keeps the first library that
// both loads and has the symbol.
CrcEntry crcEntry()
{
    Ckfile &c = ckfile();
    if (c.tried)
        return c.entry;
    // Set before the search, so a failure is remembered too: later calls return null without
    // another attempt or warning until setCkfileLibrary clears the flag.
    c.tried = true;
    QStringList candidates;
    if (!c.configured.isEmpty()) {
        // A configured library is the sole candidate; if it fails, the default places are not
        // tried.
        candidates << c.configured;
    } else {
        // applicationDirPath() needs an application object, so without one only the bare name is
        // tried.
        if (QCoreApplication::instance())
            candidates << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libckfile.so"));
        // QLibrary adds the platform's prefix and suffix to a bare name.
        candidates << QStringLiteral("ckfile");
    }
    for (const QString &name : candidates) {
        auto lib = std::make_unique<QLibrary>(name);
        if (!lib->load())
            continue;
        if (auto f = reinterpret_cast<CrcEntry>(lib->resolve("crccheck"))) {
            c.library = std::move(lib);
            c.entry = f;
            return f;
        }
        // It loaded but lacks the symbol. It has to be unloaded explicitly, since the QLibrary
        // destructor would leave it in the process.
        lib->unload();
    }
    qCWarning(lcDeclarations) << "crccheck: the ckfile library could not be loaded";
    return nullptr;
}

} // namespace

namespace declarations {

// Loads nothing itself; the next checksum call searches again. An empty name restores the default
// candidates.
void setCkfileLibrary(const QString &fileOrName)
{
    Ckfile &c = ckfile();
    // Cleared before the unload, so the record never holds a pointer into code that is gone.
    c.entry = nullptr;
    if (c.library)
        c.library->unload();
    c.library.reset();
    c.tried = false;
    c.configured = fileOrName;
}

} // namespace declarations

qint16 wsastartup(quint16 uiversionrequested, stru_wsadata &lpwsadata)
{
    return winapi::WSAStartup(uiversionrequested, &lpwsadata);
}

qint16 wsacleanup()
{
    return winapi::WSACleanup();
}

qint16 wsagetlasterror()
{
    return winapi::WSAGetLastError();
}

qint16 gethostname(QString &name, qint16 namelen)
{
    RefString buf(name);
    // The callee is told the smaller of namelen and the real room, so a short variable limits the
    // name whatever length is passed.
    return winapi::gethostname(buf.data(), clampLength<qint16>(namelen, buf.capacity()));
}

QString gethost(const QString &lpszhost, QByteArray &lpszaddress)
{
    return hostaddr::GetHost(lpszhost, lpszaddress);
}

qint32 findwindowa(quint32 windhandle, const QString &wintitle)
{
    // The class argument is declared as a number: 0 means "any class".
    const InString title(wintitle);
    return static_cast<qint32>(winapi::FindWindowA(nullptr, title.data()));
}

quint16 getwindowsdirectorya(QString &dirtext, quint16 textlen)
{
    RefString buf(dirtext);
    return static_cast<quint16>(
        winapi::GetWindowsDirectoryA(buf.data(), clampLength<quint32>(textlen, buf.capacity())));
}

quint16 getsystemdirectorya(QString &dirtext, quint16 textlen)
{
    RefString buf(dirtext);
    return static_cast<quint16>(winapi::GetSystemDirectoryA(buf.data(), clampLength<quint32>(textlen, buf.capacity())));
}

quint32 shellexecutea(quint32 hwnd, const QString &lpoperation, const QString &lpfile, const QString &lpparameters,
    const QString &lpdirectory, quint32 nshowcmd)
{
    const InString op(lpoperation), file(lpfile), parms(lpparameters), dir(lpdirectory);
    // Only the directory becomes null when empty; the other three texts are passed as empty
    // strings.
    return static_cast<quint32>(winapi::ShellExecuteA(hwnd, op.data(), file.data(), parms.data(),
        lpdirectory.isEmpty() ? nullptr : dir.data(), static_cast<std::int32_t>(nshowcmd)));
}

quint32 crccheck(QString &name)
{
    const CrcEntry f = crcEntry();
    if (!f)
        return 0;
    // The library opens the file by this platform's own name for it.
    const QByteArray native = QFile::encodeName(rt::path(name));
    // These bytes are in the file system's encoding, not GBK as in the other calls.
    return f(native.constData());
}

// OpenDisk gets no length, so the variable must already be as long as the longest answer. The same
// holds for the other device calls that fill a string without a minimum. Room is counted in GBK
// bytes: three Chinese characters give six, plus the NUL.
qint16 opendisk(qint16 uctype, QString &sdiskserialnumber)
{
    RefString buf(sdiskserialnumber);
    return OpenDisk(uctype, buf.data());
}

qint16 closedisk(qint16 uctype)
{
    return CloseDisk(uctype);
}

qint16 getcurstatus(qint16 uctype, quint16 &wstatus)
{
    return GetCurStatus(uctype, &wstatus);
}

qint16 getclock(qint16 uctype, QString &sclock)
{
    RefString buf(sclock);
    return GetClock(uctype, buf.data());
}

qint16 readmanageinfo(qint16 uctype, qint16 btag, QString &smanageinfo)
{
    RefString buf(smanageinfo);
    return ReadManageInfo(uctype, btag, buf.data());
}

qint16 getcmdresult(qint16 uctype, const QString &srespbuffer)
{
    // The text is input only; the caller's string stays as it was.
    return GetCmdResult(uctype, InString(srespbuffer).data());
}

qint16 checkpin(qint16 uctype, const QString &pwd, QString &srespbuffer)
{
    RefString buf(srespbuffer);
    return CheckPIN(uctype, InString(pwd).data(), buf.data());
}

qint16 modifypin(qint16 uctype, const QString &oldpwd, const QString &newpwd, QString &resp)
{
    RefString buf(resp);
    return ModifyPIN(uctype, InString(oldpwd).data(), InString(newpwd).data(), buf.data());
}

void getlasterr(qint16 &sensekey, qint32 &asc)
{
    // Numbers need no buffer: the callee writes straight into the caller's variables.
    GetLastErr(&sensekey, &asc);
}

qint16 makeoutinvo(const QString &sinvodetail, const QString &svarinvo, QString &srespbuffer)
{
    RefString buf(srespbuffer);
    return MakeoutInvo(InString(sinvodetail).data(), InString(svarinvo).data(), buf.data());
}

qint16 blankoutinvo(const QString &sinvocode, const QString &sinvonumber)
{
    return BlankoutInvo(InString(sinvocode).data(), InString(sinvonumber).data());
}

qint16 recordinvoinfo(const QString &sinvoinfo)
{
    return RecordInvoInfo(InString(sinvoinfo).data());
}

qint16 queryinvosectinfo(QString &srespbuffer)
{
    RefString buf(srespbuffer);
    return QueryInvoSectInfo(buf.data());
}

qint16 querylastinvodetail(const QString &srespbuffer)
{
    return QueryLastInvoDetail(InString(srespbuffer).data());
}

qint16 readinvodetail(
    qint16 ucmode, const QString &sstart, const QString &send, const QString &scode, QString &srespbuffer)
{
    RefString buf(srespbuffer);
    return ReadInvoDetail(ucmode, InString(sstart).data(), InString(send).data(), InString(scode).data(), buf.data());
}

qint16 readdeclareidio(const QString &sdatestart, const QString &sdateend, const QString &srespbuffer)
{
    return ReadDeclareIdio(InString(sdatestart).data(), InString(sdateend).data(), InString(srespbuffer).data());
}

qint16 sendmanagedata(const QString &smanagedata, const QString &sdate)
{
    return SendManageData(InString(smanagedata).data(), InString(sdate).data());
}

qint16 getinvostatus(const QString &sinvocode, const QString &sinvonumber, qint16 &status)
{
    return GetInvoStatus(InString(sinvocode).data(), InString(sinvonumber).data(), &status);
}

qint16 queryinvouseinfo(const QString &sstartdate, const QString &senddate, const QString &sinvoinfo)
{
    return QueryInvoUseInfo(InString(sstartdate).data(), InString(senddate).data(), InString(sinvoinfo).data());
}

qint16 updatelogininfo(const QString &slogininfo)
{
    return UpdateLoginInfo(InString(slogininfo).data());
}

qint16 querysum(const QString &ssum)
{
    return QuerySum(InString(ssum).data());
}

qint16 writedeclaredata(quint16 lenr, const QString &lpoutbuffer)
{
    // lenr is passed on as given and is not compared with the encoded length of the text.
    return WriteDeclareData(lenr, InString(lpoutbuffer).data());
}

qint16 readbuyinvoinfo(const QString &sskdisknumber, QString &sbuyinvoinfo)
{
    RefString buf(sbuyinvoinfo);
    return ReadBuyInvoInfo(InString(sskdisknumber).data(), buf.data());
}

qint16 readmanagedata(const QString &sskdisknumber, QString &smanagedata)
{
    RefString buf(smanagedata);
    return ReadManageData(InString(sskdisknumber).data(), buf.data());
}

qint16 readlogininfo(const QString &sskdisknumber, QString &slogininfo)
{
    RefString buf(slogininfo);
    return ReadLoginInfo(InString(sskdisknumber).data(), buf.data());
}

qint16 writecheckinvodetail(const QString &sskdisknumber, const QString &sinvoinfo)
{
    return WriteCheckInvoDetail(InString(sskdisknumber).data(), InString(sinvoinfo).data());
}

qint16 readcheckinvodetail(const QString &sskdisknumber, QString &sinvoinfo)
{
    RefString buf(sinvoinfo);
    return ReadCheckInvoDetail(InString(sskdisknumber).data(), buf.data());
}

qint16 getbitx(qint16 w, qint16 x)
{
    return GetBitX(w, x);
}

void hex2int(const QString &hex, QString &deci)
{
    RefString buf(deci);
    Hex2Int(InString(hex).data(), buf.data());
}

void int2hex(const QString &deci, qint16 x, QString &hex)
{
    RefString buf(hex);
    Int2Hex(InString(deci).data(), x, buf.data());
}

// Both texts are writable buffers, so both variables are assigned afterwards. Destruction runs in
// reverse order, asc first and then hex; if one variable is passed for both, it ends up with the
// contents of the input buffer.
void hex2asc(QString &hex, QString &asc)
{
    RefString in(hex);
    RefString out(asc);
    Hex2Asc(in.data(), out.data());
}

void asc2hex(QString &asc, qint16 x, QString &hex)
{
    RefString in(asc);
    RefString out(hex);
    Asc2Hex(in.data(), x, out.data());
}

qint32 desen(const QString &str, QString &out)
{
    // The library writes up to 1,000 bytes and a NUL whatever the caller's buffer holds.
    RefString buf(out, 1000);
    // The input is a separate copy, so str and out may be the same variable.
    return static_cast<qint32>(DesEn(InString(str).data(), buf.data()));
}

qint32 desde(const QString &str, QString &out)
{
    RefString buf(out, 1000);
    return static_cast<qint32>(DesDe(InString(str).data(), buf.data()));
}

qint32 getcurrentdirectorya(qint32 nbufferlength, QString &lpbuffer)
{
    RefString buf(lpbuffer);
    // Here the length comes before the buffer, the reverse of the two directory calls above. A
    // negative length is passed as 0.
    return static_cast<qint32>(
        winapi::GetCurrentDirectoryA(clampLength<quint32>(nbufferlength, buf.capacity()), buf.data()));
}

qint32 setcurrentdirectorya(const QString &dir)
{
    return winapi::SetCurrentDirectoryA(InString(dir).data());
}

namespace {
// The cipher finds its key file under the installation directory that start-up sets.
const bool cipherBound = (tripledes::setInstallDirectoryProvider([] { return gs_sysdir; }), true);
} // namespace
