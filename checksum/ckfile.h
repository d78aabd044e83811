#pragma once

#include <stdint.h>

#if defined(_WIN32)
#if defined(CKFILE_BUILD)
#define CKFILE_EXPORT __declspec(dllexport)
#else
#define CKFILE_EXPORT __declspec(dllimport)
#endif
#define CKFILE_CALL __stdcall
#else
#define CKFILE_EXPORT __attribute__((visibility("default")))
#define CKFILE_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

// CRC-32 (zlib's) of the whole file; 0 when it cannot be opened or read whole (an empty file gives 0 too), and
// for anything but a regular file, which is refused before it is opened.
// The file is opened read-only, never created, left open to other readers and writers and closed before
// the call returns. Safe to call from several threads at once.
CKFILE_EXPORT uint32_t CKFILE_CALL crccheck(const char *path);

#ifdef __cplusplus
}
#endif
