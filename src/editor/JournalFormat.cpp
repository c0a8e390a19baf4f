/*
 * Turns a journal of unsaved changes into bytes and back, and computes the identity of an entry
 * list. The writer appends the fields to one string in a fixed order and closes it with a SHA-256
 * of all that precedes it. The reader checks the mark, the length, the checksum and the format
 * number, in that order, and only then walks the fields with a cursor bounded by the bytes
 * present. A failed check returns a fresh result with a problem and a detail, so no half-read
 * journal gets out.
 */
#include "JournalFormat.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <algorithm>
#include <limits>

#include "ByteCursor.h"
#include "EntryListCodec.h"

namespace {
constexpr std::string_view kMark = "VLJN";
constexpr std::size_t kChecksumSize = std::tuple_size_v<Sha256>;
// An entry list's header: its mark, its format and its number of entries.
constexpr std::string_view kEntryListMark = "VLEL";
// identityOf builds the list's header itself instead of calling encodeEntryList, so a change to
// the header there has to be made here as well.
constexpr std::uint32_t kEntryListFormat = 1;

// Lowest byte first: 0x0102 with size 4 gives 02 01 00 00. The size may be at most 8, the length
// of the buffer.
void appendLe(std::string& out, std::uint64_t value, int size) {
    char bytes[8];
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>(value >> (8 * i) & 0xFF);
    out.append(bytes, static_cast<std::size_t>(size));
}

// A length and the bytes; false when the length does not fit four bytes.
bool appendBytes(std::string& out, std::string_view bytes) {
    // Tested before anything is appended, since a longer size would be cut to its low four bytes
    // and the reader would lose its place.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) return false;
    appendLe(out, bytes.size(), 4);
    out += bytes;
    return true;
}

// Copies 32 bytes whatever the hash is, so the hash has to be a SHA-256; a shorter result would be
// read past its end.
Sha256 resultOf(const QCryptographicHash& hash) {
    const QByteArray result = hash.result();
    Sha256 sum{};
    std::copy_n(result.constData(), sum.size(), reinterpret_cast<char*>(sum.data()));
    return sum;
}

Sha256 sha256Of(std::string_view bytes) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return resultOf(hash);
}

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Low word first: low 1 and high 2 give 2 * 2^32 + 1 = 8589934593. Reading through a copy leaves
// the cursor where it was if the second word is missing, and readBytes and readList do the same.
bool readU64Le(ByteCursor& cursor, std::uint64_t& value) {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    ByteCursor trial = cursor;
    if (!trial.readU32Le(low) || !trial.readU32Le(high)) return false;
    cursor = trial;
    value = std::uint64_t{high} << 32 | low;
    return true;
}

bool readI64Le(ByteCursor& cursor, std::int64_t& value) {
    std::uint64_t bits = 0;
    if (!readU64Le(cursor, bits)) return false;
    // Brings back times before 1970: -1 is written as eight bytes of 0xFF and becomes -1 again
    // here.
    value = static_cast<std::int64_t>(bits);
    return true;
}

bool readBytes(ByteCursor& cursor, std::string& out) {
    std::uint32_t length = 0;
    std::string_view bytes;
    ByteCursor trial = cursor;
    if (!trial.readU32Le(length) || !trial.readView(length, bytes)) return false;
    cursor = trial;
    out = bytes;
    return true;
}

// Bits of one byte, so a conflict with both sides is marked 3.
constexpr std::uint8_t kFileSide = 1;
constexpr std::uint8_t kMineSide = 2;

std::string atByte(std::size_t offset) { return " at byte " + std::to_string(offset); }

JournalDecode refused(JournalDecode::Problem problem, std::string detail) {
    JournalDecode decoded;
    decoded.problem = problem;
    decoded.detail = std::move(detail);
    return decoded;
}

JournalDecode damaged(std::string detail) {
    return refused(JournalDecode::Problem::Damaged, std::move(detail));
}
}  // namespace

ListIdentity identityOf(std::span<const std::string_view> entries) {
    // The SHA-256 of the entry list, fed in blocks as it is built rather than built
    // whole: a list of millions of short entries costs a few hashing calls, not two each.
    constexpr std::size_t kBlock = 64 * 1024;
    ListIdentity identity;
    identity.entries = static_cast<std::uint32_t>(entries.size());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::string block;
    block.reserve(kBlock);
    auto feed = [&hash](std::string_view bytes) {
        hash.addData(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    };
    block += kEntryListMark;
    appendLe(block, kEntryListFormat, 4);
    appendLe(block, identity.entries, 4);
    // The header alone is 4 + 4 + 4 = 12 bytes. Entries of 3 and 1 bytes then add 7 and 5, which
    // makes 24.
    identity.bytes = block.size();
    for (const std::string_view entry : entries) {
        appendLe(block, entry.size(), 4);
        identity.bytes += 4 + entry.size();
        // The entry's length is already in the block. An entry that does not fit is hashed
        // straight from its own bytes after the block, which keeps the order and spares a copy.
        // With 65,000 bytes in the block, an entry of 1,000 would pass 65,536, so the block is fed
        // first.
        if (block.size() + entry.size() <= kBlock) {
            block += entry;
            continue;
        }
        feed(block);
        block.clear();
        feed(entry);
    }
    // Feeds what is left: for an empty list just the header, and after a large last entry nothing
    // at all.
    feed(block);
    identity.sha256 = resultOf(hash);
    return identity;
}

namespace {
bool appendEntryList(std::string& out, std::span<const std::string_view> entries) {
    const std::optional<std::string> list = encodeEntryList(entries);
    if (!list) return false;
    // Eight bytes, because a list can outgrow four even when each of its entries fits them.
    appendLe(out, list->size(), 8);
    out += *list;
    return true;
}

// The first byte tells readSide which sides follow, the file's before the user's. With both
// present the order is 3, the place, the file's version, the user's version.
bool appendConflict(std::string& out, const ListMerge::Conflict& conflict) {
    out += static_cast<char>((conflict.file ? kFileSide : 0) | (conflict.mine ? kMineSide : 0));
    appendLe(out, conflict.at, 8);
    return (!conflict.file || appendBytes(out, *conflict.file)) &&
           (!conflict.mine || appendBytes(out, *conflict.mine));
}

// The list is a view into the journal's bytes, not a copy, so it is valid only as long as they
// are.
bool readList(ByteCursor& cursor, std::string_view& list) {
    std::uint64_t size = 0;
    ByteCursor trial = cursor;
    if (!readU64Le(trial, size) || !trial.readView(size, list)) return false;
    cursor = trial;
    return true;
}

bool readSide(ByteCursor& cursor, bool present, std::optional<std::string>& side) {
    if (!present) return true;
    // Made even when its bytes are empty, so that an empty version stays distinct from an absent
    // one.
    side.emplace();
    return readBytes(cursor, *side);
}

// The conflicts after the lists, each at least its sides' mark and place.
bool readConflicts(ByteCursor& cursor, std::vector<ListMerge::Conflict>& conflicts) {
    constexpr std::size_t kSmallest = 1 + 8;
    std::uint32_t count = 0;
    // A conflict takes at least 9 bytes, so 90 remaining bytes allow a count of 10 and no more.
    // Without this bound a false count could reserve memory for billions of conflicts.
    if (!cursor.readU32Le(count) || count > cursor.remaining() / kSmallest) return false;
    conflicts.reserve(count);
    for (std::uint32_t n = 0; n < count; ++n) {
        std::string_view mark;
        std::uint64_t at = 0;
        ListMerge::Conflict& conflict = conflicts.emplace_back();
        if (!cursor.readView(1, mark)) return false;
        const auto sides = static_cast<std::uint8_t>(mark[0]);
        // Only the two known bits may be set: a mark of 4 is refused, as it would stand for a
        // field this reader cannot place.
        if ((sides & ~(kFileSide | kMineSide)) != 0 || !readU64Le(cursor, at) ||
            !readSide(cursor, sides & kFileSide, conflict.file) ||
            !readSide(cursor, sides & kMineSide, conflict.mine))
            return false;
        conflict.at = static_cast<std::size_t>(at);
    }
    return true;
}

// The fields after the mark and the format, the checksum left out.
JournalDecode decodeFields(ByteCursor& fields, std::uint32_t format) {
    JournalDecode decoded;
    decoded.format = format;
    JournalHeader& header = decoded.header;
    std::string_view loaded;
    std::string_view list;
    // Chained with &&, so the first field that fails keeps the later ones from being read out of
    // step.
    bool read = readI64Le(fields, header.updatedMs) && readBytes(fields, header.soundPath) &&
                readBytes(fields, header.soundId);
    if (format == 1) {
        std::string_view loadedSum;
        read = read && fields.readU32Le(decoded.loadedIdentity.entries) &&
               readU64Le(fields, decoded.loadedIdentity.bytes) &&
               fields.readView(kChecksumSize, loadedSum) && readU64Le(fields, header.file.size) &&
               readI64Le(fields, header.file.modifiedMs) && readList(fields, list);
        // The view of the sum is set only once all reads have succeeded. decoded.loaded stays
        // empty for format 1, which is how callers tell that only the identity is known.
        if (read)
            std::copy_n(loadedSum.data(), kChecksumSize,
                        reinterpret_cast<char*>(decoded.loadedIdentity.sha256.data()));
    } else {
        read = read && readU64Le(fields, header.file.size) &&
               readI64Le(fields, header.file.modifiedMs) &&
               readBytes(fields, header.audioIdentity) && readList(fields, loaded) &&
               readList(fields, list) && readConflicts(fields, decoded.conflicts);
    }
    if (!read) return damaged("a field runs past the end" + atByte(fields.position()));
    // The checksum is not part of these bytes, so anything left over belongs to no field, and the
    // journal is refused rather than read in part.
    if (fields.remaining() > 0)
        return damaged("the list ends" + atByte(fields.position()) + ", before the checksum");
    if (format != 1) {
        EntryListDecode loadedEntries = decodeEntryList(loaded);
        if (!loadedEntries.ok()) return damaged("its list as loaded: " + loadedEntries.error);
        decoded.loaded = std::move(loadedEntries.entries);
    }
    EntryListDecode entries = decodeEntryList(list);
    if (!entries.ok()) return damaged("its list: " + entries.error);
    decoded.entries = std::move(entries.entries);
    return decoded;
}
}  // namespace

// Gives nothing rather than a partial journal when a length or count does not fit its field. The
// field order here has to match the format 2 branch of decodeFields, and a change to it calls for
// a new format number.
std::optional<std::string> encodeJournal(const JournalHeader& header, const JournalLists& lists) {
    std::string bytes;
    bytes += kMark;
    appendLe(bytes, kJournalFormat, 4);
    appendLe(bytes, static_cast<std::uint64_t>(header.updatedMs), 8);
    if (!appendBytes(bytes, header.soundPath) || !appendBytes(bytes, header.soundId))
        return std::nullopt;
    appendLe(bytes, header.file.size, 8);
    appendLe(bytes, static_cast<std::uint64_t>(header.file.modifiedMs), 8);
    if (!appendBytes(bytes, header.audioIdentity) || !appendEntryList(bytes, lists.loaded) ||
        !appendEntryList(bytes, lists.entries) || lists.conflicts.size() > UINT32_MAX)
        return std::nullopt;
    appendLe(bytes, lists.conflicts.size(), 4);
    for (const ListMerge::Conflict& conflict : lists.conflicts) {
        if (!appendConflict(bytes, conflict)) return std::nullopt;
    }
    const Sha256 checksum = sha256Of(bytes);
    bytes.append(reinterpret_cast<const char*>(checksum.data()), kChecksumSize);
    return bytes;
}

JournalDecode decodeJournal(std::string_view bytes) {
    if (!bytes.starts_with(kMark)) return damaged("not a journal");
    ByteCursor cursor(bytesOf(bytes));
    std::uint32_t format = 0;
    if (!cursor.skip(kMark.size()) || !cursor.readU32Le(format))
        return damaged("cut short in the header" + atByte(bytes.size()));
    // 8 bytes of mark and format plus 32 of checksum: fewer than 40 are refused. This also keeps
    // the subtraction below from wrapping round.
    if (bytes.size() < cursor.position() + kChecksumSize)
        return damaged("cut short" + atByte(bytes.size()));
    // The checksum first, so that a damaged format number is not taken for a newer one.
    const std::size_t body = bytes.size() - kChecksumSize;
    Sha256 stored{};
    std::copy_n(bytes.data() + body, kChecksumSize, reinterpret_cast<char*>(stored.data()));
    if (sha256Of(bytes.substr(0, body)) != stored)
        return damaged("its checksum does not match its " + std::to_string(bytes.size()) +
                       " bytes: damaged or cut short");
    if (format > kJournalFormat)
        return refused(JournalDecode::Problem::Newer, "format " + std::to_string(format));
    if (format == 0) return damaged("format 0");

    // The checksum holds: what follows is what a writer wrote, still read with every
    // length checked against what is there.
    ByteCursor fields(bytesOf(bytes.substr(0, body)));
    // The cursor starts at the first byte of the journal and skips 8, rather than starting after
    // them, so the positions in error texts count from the start of the file.
    fields.skip(cursor.position());
    return decodeFields(fields, format);
}
