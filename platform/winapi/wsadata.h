#pragma once

#include <array>
#include <cstdint>

// Laid out as the Windows Sockets start-up record.
struct stru_wsadata
{
    std::uint16_t version = 0;
    std::uint16_t highversion = 0;
    std::array<char, 257> description {};
    std::array<char, 129> systemstatus {};
    std::uint16_t maxsockets = 0;
    std::uint16_t maxupddg = 0;
    const char *vendorinfo = nullptr;
};
