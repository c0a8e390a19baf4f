/*
 * Keeps a tag list as rows that point either into the bytes as read or into a pool of replaced
 * entries. Both forms of load() end in the same layout, a 32-bit length before each entry, so the
 * rest works through base_ and starts_ alone. Edits that bring in bytes go through makeRow(),
 * which takes a pool slot only when they differ from the origin's, and release() hands a slot
 * back. Snapshots keep as-read rows by position, so they hold good only until the next load().
 */
#include "EntryTable.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "ByteOrder.h"

namespace {
// Lowest byte first, as readLe32() in loaded() expects: 258 becomes the bytes 2, 1, 0, 0.
std::string le32(std::size_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF),
            static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 24 & 0xFF)};
}
}  // namespace

void EntryTable::load(CommentEntries entries) {
    read_ = std::move(entries);
    built_.clear();
    starts_.clear();
    starts_.reserve(read_.size());
    // The offsets are taken once the bytes are where they stay.
    base_ = read_.empty() ? nullptr : (*read_.begin()).data() - 4;
    for (const std::string_view entry : read_)
        starts_.push_back(static_cast<std::uint32_t>(entry.data() - 4 - base_));
    startOwn();
}

// Lays the entries out as the reader's bytes are: "A=1" and "B=22" take 7 and 8 bytes with their
// lengths, so starts_ holds 0 and 7 and built_ ends at 15 bytes.
void EntryTable::load(const TagList& entries) {
    read_.clear();
    std::size_t total = 0;
    for (const std::string& entry : entries) total += 4 + entry.size();
    // The readers never give a list as read this long; one made by hand must not either.
    if (total > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a list as read is at most 4 GiB");
    built_.clear();
    built_.reserve(total);
    starts_.clear();
    starts_.reserve(entries.size());
    for (const std::string& entry : entries) {
        starts_.push_back(static_cast<std::uint32_t>(built_.size()));
        built_ += le32(entry.size());
        built_ += entry;
    }
    base_ = built_.data();
    startOwn();
}

// Needs starts_ filled first, as it gives one row to each offset.
void EntryTable::startOwn() {
    rows_.resize(starts_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i] = {static_cast<std::int32_t>(i), kAsRead};
    own_.clear();
    freeOwn_.clear();
}

std::string_view EntryTable::loaded(std::size_t origin) const {
    const char* at = base_ + starts_[origin];
    return {at + 4, readLe32(reinterpret_cast<const std::uint8_t*>(at))};
}

// A view of an own entry must not be kept across a change: own_ may grow and move its strings, or
// the slot may be emptied and used again.
std::string_view EntryTable::entryOf(const Row& row) const {
    return row.own == kAsRead ? loaded(static_cast<std::size_t>(row.origin)) : own_[row.own];
}

// Setting an entry back to its bytes as read therefore costs no slot, and the row equals the
// loaded one again. An origin of -1, or one past the list as read, goes straight to an own entry.
EntryTable::Row EntryTable::makeRow(std::string_view entry, int origin) {
    if (origin >= 0 && static_cast<std::size_t>(origin) < starts_.size() &&
        loaded(static_cast<std::size_t>(origin)) == entry)
        return {origin, kAsRead};
    std::uint32_t own;
    if (!freeOwn_.empty()) {
        own = freeOwn_.back();
        freeOwn_.pop_back();
        own_[own].assign(entry);
    } else {
        own = static_cast<std::uint32_t>(own_.size());
        own_.emplace_back(entry);
    }
    return {origin, own};
}

// Each slot belongs to one row, so a row is released once, and the caller must then drop or
// overwrite it. As-read rows own nothing.
void EntryTable::release(const Row& row) {
    if (row.own == kAsRead) return;
    // The memory goes back at once: a released entry may have been huge.
    std::string().swap(own_[row.own]);
    freeOwn_.push_back(row.own);
}

void EntryTable::set(std::size_t i, std::string_view entry, int origin) {
    // Made before the old row is released, as entry may be a view of the old row's bytes.
    const Row row = makeRow(entry, origin);
    release(rows_[i]);
    rows_[i] = row;
}

// Positions count in the finished list: x and y at 1 and 3 in a, b, c give a, x, b, y, c. They
// must rise without repeats and leave no gap past the end, as the other branch takes an old row
// without looking whether one is left.
void EntryTable::insert(std::span<const std::size_t> positions, std::span<const NewRow> rows) {
    std::vector<Row> result;
    result.reserve(rows_.size() + rows.size());
    std::size_t next = 0;
    std::size_t old = 0;
    // One pass, however many rows a paste brings.
    while (next < rows.size() || old < rows_.size()) {
        if (next < rows.size() && positions[next] == result.size()) {
            result.push_back(makeRow(rows[next].entry, rows[next].origin));
            ++next;
        } else {
            result.push_back(rows_[old++]);
        }
    }
    rows_.swap(result);
}

void EntryTable::insert(std::size_t i, std::string_view entry, int origin) {
    const NewRow row{entry, origin};
    insert(std::span(&i, 1), std::span(&row, 1));
}

// Closes the gaps in place: kept never passes old, so no row is overwritten before it is read.
// Positions 1 and 2 out of a, b, c, d leave a, d.
void EntryTable::erase(std::span<const std::size_t> positions) {
    std::size_t next = 0;
    std::size_t kept = 0;
    for (std::size_t old = 0; old < rows_.size(); ++old) {
        if (next < positions.size() && positions[next] == old) {
            release(rows_[old]);
            ++next;
        } else {
            rows_[kept++] = rows_[old];
        }
    }
    rows_.resize(kept);
}

void EntryTable::erase(std::size_t i) { erase(std::span(&i, 1)); }

// Only the rows turn, their entries staying in their slots. Moving 0 to 2 in a, b, c, d gives b,
// c, a, d; moving 2 to 0 gives c, a, b, d.
void EntryTable::move(std::size_t from, std::size_t to) {
    const auto at = [this](std::size_t i) {
        return rows_.begin() + static_cast<std::ptrdiff_t>(i);
    };
    if (from < to)
        std::rotate(at(from), at(from + 1), at(to + 1));
    else
        std::rotate(at(to), at(from), at(from + 1));
}

std::shared_ptr<const ListSnapshot> EntryTable::snapshot() const {
    auto kept = std::make_shared<ListSnapshot>();
    kept->rows.reserve(rows_.size());
    for (const Row& row : rows_) {
        if (row.own == kAsRead) {
            kept->rows.push_back(row);
            continue;
        }
        // The own entries are numbered afresh from 0, so the table's free slots are not carried
        // along.
        kept->rows.push_back({row.origin, static_cast<std::uint32_t>(kept->own.size())});
        kept->own.push_back(own_[row.own]);
    }
    return kept;
}

std::shared_ptr<const ListSnapshot> EntryTable::loadedSnapshot() const {
    auto kept = std::make_shared<ListSnapshot>();
    kept->rows.resize(starts_.size());
    for (std::size_t i = 0; i < starts_.size(); ++i)
        kept->rows[i] = {static_cast<std::int32_t>(i), kAsRead};
    return kept;
}

// The snapshot has its own copies of the replaced entries, so emptying the table's slots first
// does not touch them, and makeRow() then fills those slots again. The snapshot stays as it was
// and can be restored more than once.
void EntryTable::restore(const ListSnapshot& snapshot) {
    for (const Row& row : rows_) release(row);
    rows_.clear();
    rows_.reserve(snapshot.rows.size());
    for (std::size_t i = 0; i < snapshot.rows.size(); ++i) {
        const Row& row = snapshot.rows[i];
        rows_.push_back(row.own == kAsRead ? row : makeRow(snapshot.own[row.own], row.origin));
    }
}

std::string_view EntryTable::entryOf(const ListSnapshot& snapshot, std::size_t i) const {
    const Row& row = snapshot.rows[i];
    return row.own == kAsRead ? loaded(static_cast<std::size_t>(row.origin))
                              : snapshot.own[row.own];
}
