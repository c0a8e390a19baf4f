#pragma once

#include <cstdint>
#include <span>

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, initial value 0, no bit
// reflection, computed over the whole page with its checksum field taken as zero.
std::uint32_t oggPageCrc(std::span<const std::uint8_t> page);
