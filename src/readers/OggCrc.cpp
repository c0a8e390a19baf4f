/*
 * Computes the checksum of an Ogg page, most significant bit first, starting from zero and with
 * the page's own checksum field counted as zeros. Three faster routes give the same result as the
 * plain byte loop: sliced tables, 128-bit folding and 512-bit folding. The wide route hands short
 * input to the narrower one, which hands it to the tables, and both folding routes finish their
 * last bytes there. Each takes a running CRC, so a message can be fed in pieces.
 */
#include "OggCrc.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VELMORA_CRC_FOLDING 1
#endif

namespace {
constexpr std::uint64_t kPolynomial = 0x104C11DB7;  // x^32 included
constexpr std::size_t kCrcField = 22;               // four bytes at offset 22 of the header

using Table = std::array<std::uint32_t, 256>;

// kTables[k][b]: the CRC of byte b followed by k zero bytes; kTables[0] is the plain table.
constexpr std::array<Table, 16> makeTables() {
    std::array<Table, 16> tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        // The byte enters at the top because bits are taken highest first. For i = 1, seven shifts
        // bring the bit to the top and the eighth drops it, leaving 0x04C11DB7.
        std::uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
        tables[0][i] = r;
    }
    for (std::size_t k = 1; k < 16; ++k) {
        for (std::size_t i = 0; i < 256; ++i) {
            const std::uint32_t prev = tables[k - 1][i];
            // One step of the byte loop with a zero byte as input, which adds one more trailing
            // zero to the previous table's message.
            tables[k][i] = (prev << 8) ^ tables[0][prev >> 24];
        }
    }
    return tables;
}
// Built at compile time, so no first call has to fill it.
constexpr auto kTables = makeTables();

inline std::uint32_t bytewise(std::uint32_t crc, const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) crc = (crc << 8) ^ kTables[0][(crc >> 24) ^ p[i]];
    return crc;
}

// The first byte becomes the highest, matching the order in which the CRC takes in bits.
inline std::uint32_t loadBe32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

#ifdef VELMORA_CRC_FOLDING
// x^n mod P, the constant that moves a 64-bit half n bits on.
constexpr std::uint64_t xPowerMod(unsigned n) {
    // r stays below 2^32 after each round. For n = 32 the last shift reaches x^32 and the
    // reduction leaves 0x04C11DB7.
    std::uint64_t r = 1;
    for (unsigned i = 0; i < n; ++i) {
        r <<= 1;
        if (r & (std::uint64_t{1} << 32)) r ^= kPolynomial;
    }
    return r;
}
// Each pair serves one distance, the first constant being 64 bits further because the high half of
// a block stands 64 bits above the low half. The distances are 256, 64, 48, 32 and 16 bytes, in
// that order.
constexpr long long kX2112 = xPowerMod(2048 + 64), kX2048 = xPowerMod(2048);
constexpr long long kX576 = xPowerMod(576), kX512 = xPowerMod(512);
constexpr long long kX448 = xPowerMod(448), kX384 = xPowerMod(384);
constexpr long long kX320 = xPowerMod(320), kX256 = xPowerMod(256);
constexpr long long kX192 = xPowerMod(192), kX128 = xPowerMod(128);

// A 128-bit block holds the polynomial with the first byte's top bit as its highest
// term, so each 16 bytes are loaded byte-reversed.
__attribute__((target("pclmul,ssse3"))) inline __m128i loadBlock(const std::uint8_t* p) {
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), reverse);
}

// a * x^d mod P, kept below degree 128: each half times its power of x, reduced.
__attribute__((target("pclmul,ssse3"))) inline __m128i fold(__m128i a, __m128i powers) {
    // 0x11 multiplies the two high halves and 0x00 the two low ones. A 64-bit half times a 32-bit
    // constant has at most 95 bits, so the sum fits the register.
    return _mm_xor_si128(_mm_clmulepi64_si128(a, powers, 0x11),
                         _mm_clmulepi64_si128(a, powers, 0x00));
}

// Runs only on a processor with both named features; hasCarrylessMultiply() must have said so
// before a call.
__attribute__((target("pclmul,ssse3"))) std::uint32_t folded(std::uint32_t crc,
                                                             const std::uint8_t* p, std::size_t n) {
    // The four lanes need 64 bytes to start with.
    if (n < 64) return oggCrcSliced(crc, {p, n});
    const __m128i by512 = _mm_set_epi64x(kX576, kX512);
    const __m128i by128 = _mm_set_epi64x(kX192, kX128);
    // The running CRC goes into the top 32 bits of the message.
    __m128i x0 = _mm_xor_si128(loadBlock(p), _mm_set_epi32(static_cast<int>(crc), 0, 0, 0));
    __m128i x1 = loadBlock(p + 16);
    __m128i x2 = loadBlock(p + 32);
    __m128i x3 = loadBlock(p + 48);
    p += 64;
    n -= 64;
    // Four lanes hide the multiplier's latency.
    for (; n >= 64; p += 64, n -= 64) {
        // Each lane jumps over the 64 bytes that all four cover, so it meets the block that lies
        // 512 bits after its own.
        x0 = _mm_xor_si128(fold(x0, by512), loadBlock(p));
        x1 = _mm_xor_si128(fold(x1, by512), loadBlock(p + 16));
        x2 = _mm_xor_si128(fold(x2, by512), loadBlock(p + 32));
        x3 = _mm_xor_si128(fold(x3, by512), loadBlock(p + 48));
    }
    // Lanes are joined in message order, each standing 16 bytes before the next. Any other order
    // would need other constants.
    x1 = _mm_xor_si128(fold(x0, by128), x1);
    x2 = _mm_xor_si128(fold(x1, by128), x2);
    x3 = _mm_xor_si128(fold(x2, by128), x3);
    // Of 100 bytes, 64 fill the lanes, two blocks go through here and the last 4 are left to the
    // tables.
    for (; n >= 16; p += 16, n -= 16) x3 = _mm_xor_si128(fold(x3, by128), loadBlock(p));
    // The folded remainder, as bytes, has the CRC of everything folded into it.
    alignas(16) std::uint8_t rest[16];
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    // Reversed again, back to message order, which is how the table code reads bytes.
    _mm_store_si128(reinterpret_cast<__m128i*>(rest), _mm_shuffle_epi8(x3, reverse));
    // Starts from 0 because the caller's CRC is already folded into the remainder; passing it
    // again would count it twice.
    return oggCrcSliced(oggCrcSliced(0, rest), {p, n});
}

// The same with four 128-bit blocks to a 512-bit register: four times the folding per
// instruction where the processor multiplies 512 bits at once.
#define VELMORA_WIDE "avx512f,avx512bw,vpclmulqdq,pclmul,ssse3"
__attribute__((target(VELMORA_WIDE))) inline __m512i loadWide(const std::uint8_t* p) {
    // Reverses the bytes within each 128-bit block only. The blocks keep their memory order, so
    // the lowest one holds the first 16 bytes.
    const __m512i reverse = _mm512_set4_epi32(0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F);
    return _mm512_shuffle_epi8(_mm512_loadu_si512(p), reverse);
}

// Folds the four 128-bit blocks separately; nothing crosses from one to another.
__attribute__((target(VELMORA_WIDE))) inline __m512i foldWide(__m512i a, __m512i powers) {
    return _mm512_xor_si512(_mm512_clmulepi64_epi128(a, powers, 0x11),
                            _mm512_clmulepi64_epi128(a, powers, 0x00));
}

__attribute__((target(VELMORA_WIDE))) std::uint32_t foldedWide(std::uint32_t crc,
                                                               const std::uint8_t* p,
                                                               std::size_t n) {
    // Four registers need 256 bytes to start with. The narrower route needs no feature beyond
    // those required here.
    if (n < 256) return folded(crc, p, n);
    const __m512i by2048 = _mm512_set4_epi64(kX2112, kX2048, kX2112, kX2048);
    const __m512i by512 = _mm512_set4_epi64(kX576, kX512, kX576, kX512);
    const __m512i crcIn =
        _mm512_set_epi32(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<int>(crc), 0, 0, 0);
    __m512i x0 = _mm512_xor_si512(loadWide(p), crcIn);
    __m512i x1 = loadWide(p + 64);
    __m512i x2 = loadWide(p + 128);
    __m512i x3 = loadWide(p + 192);
    p += 256;
    n -= 256;
    for (; n >= 256; p += 256, n -= 256) {
        x0 = _mm512_xor_si512(foldWide(x0, by2048), loadWide(p));
        x1 = _mm512_xor_si512(foldWide(x1, by2048), loadWide(p + 64));
        x2 = _mm512_xor_si512(foldWide(x2, by2048), loadWide(p + 128));
        x3 = _mm512_xor_si512(foldWide(x3, by2048), loadWide(p + 192));
    }
    // Neighbouring registers are 64 bytes apart, hence the 512-bit constants.
    x1 = _mm512_xor_si512(foldWide(x0, by512), x1);
    x2 = _mm512_xor_si512(foldWide(x1, by512), x2);
    x3 = _mm512_xor_si512(foldWide(x2, by512), x3);
    for (; n >= 64; p += 64, n -= 64) x3 = _mm512_xor_si512(foldWide(x3, by512), loadWide(p));
    // The four blocks of the register, first block highest, folded into one.
    alignas(64) std::uint8_t blocks[64];
    _mm512_store_si512(blocks, x3);
    const __m128i block0 = _mm_load_si128(reinterpret_cast<const __m128i*>(blocks));
    const __m128i block1 = _mm_load_si128(reinterpret_cast<const __m128i*>(blocks + 16));
    const __m128i block2 = _mm_load_si128(reinterpret_cast<const __m128i*>(blocks + 32));
    const __m128i block3 = _mm_load_si128(reinterpret_cast<const __m128i*>(blocks + 48));
    // block0 lies 48 bytes before block3, block1 32 and block2 16, so each gets the constants for
    // its own distance, and block3 is added unchanged.
    __m128i x = _mm_xor_si128(_mm_xor_si128(fold(block0, _mm_set_epi64x(kX448, kX384)),
                                            fold(block1, _mm_set_epi64x(kX320, kX256))),
                              _mm_xor_si128(fold(block2, _mm_set_epi64x(kX192, kX128)), block3));
    const __m128i by128 = _mm_set_epi64x(kX192, kX128);
    // Fewer than 64 bytes remain, so this runs at most three times.
    for (; n >= 16; p += 16, n -= 16) x = _mm_xor_si128(fold(x, by128), loadBlock(p));
    alignas(16) std::uint8_t rest[16];
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    _mm_store_si128(reinterpret_cast<__m128i*>(rest), _mm_shuffle_epi8(x, reverse));
    return oggCrcSliced(oggCrcSliced(0, rest), {p, n});
}
#endif

using CrcFunction = std::uint32_t (*)(std::uint32_t, std::span<const std::uint8_t>);

CrcFunction fastest() {
    // The widest route is asked about first, since a processor that has it passes the narrower
    // test as well.
    if (hasWideCarrylessMultiply()) return oggCrcFoldedWide;
    return hasCarrylessMultiply() ? oggCrcFolded : oggCrcSliced;
}
}  // namespace

// Uses only the plain table, one byte at a time.
std::uint32_t oggCrcBytewise(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    return bytewise(crc, bytes.data(), bytes.size());
}

std::uint32_t oggCrcSliced(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    std::size_t n = bytes.size();
    for (; n >= 16; p += 16, n -= 16) {
        // The running CRC affects only the first four bytes of a block; the other twelve index
        // their tables directly.
        const std::uint32_t w = crc ^ loadBe32(p);
        // Each byte uses the table for the number of bytes after it in the block: the first has 15
        // behind it, the last none. By linearity, the XOR of the sixteen entries is the CRC of the
        // whole block.
        crc = kTables[15][w >> 24] ^ kTables[14][(w >> 16) & 0xFF] ^ kTables[13][(w >> 8) & 0xFF] ^
              kTables[12][w & 0xFF] ^ kTables[11][p[4]] ^ kTables[10][p[5]] ^ kTables[9][p[6]] ^
              kTables[8][p[7]] ^ kTables[7][p[8]] ^ kTables[6][p[9]] ^ kTables[5][p[10]] ^
              kTables[4][p[11]] ^ kTables[3][p[12]] ^ kTables[2][p[13]] ^ kTables[1][p[14]] ^
              kTables[0][p[15]];
    }
    return bytewise(crc, p, n);
}

// Callers must have checked hasCarrylessMultiply() where folding is built in; elsewhere this is
// the table route.
std::uint32_t oggCrcFolded(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
#ifdef VELMORA_CRC_FOLDING
    return folded(crc, bytes.data(), bytes.size());
#else
    return oggCrcSliced(crc, bytes);
#endif
}

// The same rule holds here with hasWideCarrylessMultiply().
std::uint32_t oggCrcFoldedWide(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
#ifdef VELMORA_CRC_FOLDING
    return foldedWide(crc, bytes.data(), bytes.size());
#else
    return oggCrcSliced(crc, bytes);
#endif
}

bool hasWideCarrylessMultiply() {
#ifdef VELMORA_CRC_FOLDING
    // The 128-bit features are required too, because the wide route ends in 128-bit folds and
    // passes short input to folded().
    return hasCarrylessMultiply() && __builtin_cpu_supports("avx512f") &&
           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("vpclmulqdq");
#else
    return false;
#endif
}

bool hasCarrylessMultiply() {
#ifdef VELMORA_CRC_FOLDING
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
#else
    return false;
#endif
}

std::uint32_t oggPageCrc(std::span<const std::uint8_t> page) {
    // Chosen once, on the first call, as the processor's features do not change while the program
    // runs.
    static const CrcFunction crcOf = fastest();
    static constexpr std::uint8_t kZeros[4] = {};
    // Both lengths are clamped so that a short page stays in bounds: 24 bytes give a field offset
    // of 22 and 2 zeros, with nothing after them.
    const std::size_t field = std::min(kCrcField, page.size());
    const std::size_t zeros = std::min<std::size_t>(4, page.size() - field);
    std::uint32_t crc = crcOf(0, page.first(field));
    // Zeros stand in for the stored checksum, so the page is neither copied nor changed.
    crc = crcOf(crc, std::span(kZeros, zeros));
    return crcOf(crc, page.subspan(field + zeros));
}
