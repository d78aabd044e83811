#pragma once

#include <cstdint>

#if defined(_WIN32)
#define CKFILE_EXPORT __declspec(dllexport)
#else
#define CKFILE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
// CRC-32 (zlib's) of the whole file; 0 when it cannot be opened or read whole.
CKFILE_EXPORT std::uint32_t crccheck(const char *path);
}
