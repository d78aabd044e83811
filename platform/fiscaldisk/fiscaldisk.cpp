/*
 * Answers the fiscal-disk interface where no device is attached. The functions with a result
 * return noDevice at once, and the void ones do nothing. No argument is read, no buffer is written
 * and no state is kept, so calls may come in any order and opening first changes nothing.
 */
#include "platform/fiscaldisk/fiscaldisk.h"

using fiscaldisk::noDevice;

// The serial-number buffer is not written, not even with a NUL, so a caller must check the result
// before reading it as text.
std::int16_t OpenDisk(std::int16_t uctype, char *sdiskserialnumber)
{
    return noDevice;
}

std::int16_t CloseDisk(std::int16_t uctype)
{
    return noDevice;
}

std::int16_t GetCurStatus(std::int16_t uctype, std::uint16_t *wstatus)
{
    return noDevice;
}

std::int16_t GetClock(std::int16_t uctype, char *sclock)
{
    return noDevice;
}

std::int16_t ReadManageInfo(std::int16_t uctype, std::int16_t btag, char *smanageinfo)
{
    return noDevice;
}

std::int16_t GetCmdResult(std::int16_t uctype, const char *srespbuffer)
{
    return noDevice;
}

std::int16_t CheckPIN(std::int16_t uctype, const char *pwd, char *srespbuffer)
{
    return noDevice;
}

std::int16_t ModifyPIN(std::int16_t uctype, const char *oldpwd, const char *newpwd, char *resp)
{
    return noDevice;
}

// With no result to return and neither pointer written, the caller's two variables keep their
// earlier values; they need initialising before the call if they are read afterwards.
void GetLastErr(std::int16_t *sensekey, std::int32_t *asc) { }

std::int16_t MakeoutInvo(const char *sinvodetail, const char *svarinvo, char *srespbuffer)
{
    return noDevice;
}

std::int16_t BlankoutInvo(const char *sinvocode, const char *sinvonumber)
{
    return noDevice;
}

std::int16_t RecordInvoInfo(const char *sinvoinfo)
{
    return noDevice;
}

std::int16_t QueryInvoSectInfo(char *srespbuffer)
{
    return noDevice;
}

std::int16_t QueryLastInvoDetail(const char *srespbuffer)
{
    return noDevice;
}

std::int16_t ReadInvoDetail(
    std::int16_t ucmode, const char *sstart, const char *send, const char *scode, char *srespbuffer)
{
    return noDevice;
}

std::int16_t ReadDeclareIdio(const char *sdatestart, const char *sdateend, const char *srespbuffer)
{
    return noDevice;
}

std::int16_t SendManageData(const char *smanagedata, const char *sdate)
{
    return noDevice;
}

// noDevice comes back as the function result, not through `status`, which keeps whatever the
// caller had in it.
std::int16_t GetInvoStatus(const char *sinvocode, const char *sinvonumber, std::int16_t *status)
{
    return noDevice;
}

std::int16_t QueryInvoUseInfo(const char *sstartdate, const char *senddate, const char *sinvoinfo)
{
    return noDevice;
}

std::int16_t UpdateLoginInfo(const char *slogininfo)
{
    return noDevice;
}

std::int16_t QuerySum(const char *ssum)
{
    return noDevice;
}

std::int16_t WriteDeclareData(std::uint16_t lenr, const char *lpoutbuffer)
{
    return noDevice;
}

std::int16_t ReadBuyInvoInfo(const char *sskdisknumber, char *sbuyinvoinfo)
{
    return noDevice;
}

std::int16_t ReadManageData(const char *sskdisknumber, char *smanagedata)
{
    return noDevice;
}

std::int16_t ReadLoginInfo(const char *sskdisknumber, char *slogininfo)
{
    return noDevice;
}

std::int16_t WriteCheckInvoDetail(const char *sskdisknumber, const char *sinvoinfo)
{
    return noDevice;
}

std::int16_t ReadCheckInvoDetail(const char *sskdisknumber, char *sinvoinfo)
{
    return noDevice;
}

std::int16_t GetBitX(std::int16_t w, std::int16_t x)
{
    return noDevice;
}

// The four converters from here on return nothing and leave the target buffer as it was, so a
// caller that prints the target sees its own earlier content.
void Hex2Int(const char *hex, char *deci) { }

void Int2Hex(const char *deci, std::int16_t x, char *hex) { }

void Hex2Asc(char *hex, char *asc) { }

void Asc2Hex(char *asc, std::int16_t x, char *hex) { }
