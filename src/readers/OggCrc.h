#pragma once

#include <cstdint>
#include <span>

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, initial value 0, no bit
// reflection, computed over the whole page with its checksum field taken as zero.
std::uint32_t oggPageCrc(std::span<const std::uint8_t> page);

// The same CRC carried on from crc over bytes, four ways that give the same result.
// oggPageCrc picks the fastest the processor runs.
// One byte at a time through one table: the plain definition, the others' reference.
std::uint32_t oggCrcBytewise(std::uint32_t crc, std::span<const std::uint8_t> bytes);
// Sixteen bytes at a time through sixteen tables.
std::uint32_t oggCrcSliced(std::uint32_t crc, std::span<const std::uint8_t> bytes);
// Carry-less multiplication folding 64 bytes at a time; only where
// hasCarrylessMultiply() says the processor has it.
std::uint32_t oggCrcFolded(std::uint32_t crc, std::span<const std::uint8_t> bytes);
bool hasCarrylessMultiply();
// The same folding 256 bytes at a time in 512-bit registers; only where
// hasWideCarrylessMultiply() says the processor has it.
std::uint32_t oggCrcFoldedWide(std::uint32_t crc, std::span<const std::uint8_t> bytes);
bool hasWideCarrylessMultiply();
