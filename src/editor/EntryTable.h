#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "CommentEntries.h"
#include "TagList.h"

// A whole list kept aside (the list last written, or one side of an undo step): its
// rows, and the bytes of those rows that are not as read.
struct ListSnapshot;

// The document's tag list, stored for its size. The entries as read stay in the bytes the
// reader read them into, found through one offset each; a row is the position its entry
// had in the list as read (its origin, -1 for an entry added since) and, only when its
// bytes are not that entry's, an entry of its own. So a list costs its bytes as read plus
// 12 bytes an entry, however many entries it holds, and a change costs the entry changed.
class EntryTable {
public:
    struct Row {
        std::int32_t origin = -1;
        // The row's own entry, or kAsRead when it holds the bytes of its origin as read.
        std::uint32_t own = kAsRead;

        bool operator==(const Row&) const = default;
    };
    static constexpr std::uint32_t kAsRead = UINT32_MAX;

    // The list as read, every row its own origin.
    void load(CommentEntries entries);
    void load(const TagList& entries);

    std::size_t size() const { return rows_.size(); }
    std::string_view operator[](std::size_t i) const { return entryOf(rows_[i]); }
    int origin(std::size_t i) const { return rows_[i].origin; }
    // The list as read.
    std::size_t loadedSize() const { return starts_.size(); }
    std::string_view loaded(std::size_t origin) const;

    const Row& row(std::size_t i) const { return rows_[i]; }
    std::string_view entryOf(const Row& row) const;
    // Sets row i to entry, from origin.
    void set(std::size_t i, std::string_view entry, int origin);
    // An entry and the origin it comes from, for a row to be made of.
    struct NewRow {
        std::string_view entry;
        int origin = -1;
    };
    // Puts rows at positions, rising, which are where they are in the list afterwards.
    void insert(std::span<const std::size_t> positions, std::span<const NewRow> rows);
    void insert(std::size_t i, std::string_view entry, int origin);
    // Takes out the rows at positions, rising, as they are in the list before.
    void erase(std::span<const std::size_t> positions);
    void erase(std::size_t i);
    // Moves the row at from to position to, the rows between shifting by one.
    void move(std::size_t from, std::size_t to);

    // The list as it stands, kept aside; restore() makes it the list again.
    std::shared_ptr<const ListSnapshot> snapshot() const;
    // The list as read, kept aside.
    std::shared_ptr<const ListSnapshot> loadedSnapshot() const;
    void restore(const ListSnapshot& snapshot);
    std::string_view entryOf(const ListSnapshot& snapshot, std::size_t i) const;

private:
    void startOwn();
    // A row holding entry, coming from origin: its own bytes unless they are those of
    // origin as read. It is the table's to release once it leaves the list.
    Row makeRow(std::string_view entry, int origin);
    void release(const Row& row);

    // The list as read: the reader's bytes, or the same layout built from a list (each
    // entry after its 32-bit little-endian length), and where each entry's length is.
    CommentEntries read_;
    std::string built_;
    const char* base_ = nullptr;
    std::vector<std::uint32_t> starts_;

    std::vector<Row> rows_;
    std::vector<std::string> own_;
    std::vector<std::uint32_t> freeOwn_;
};

struct ListSnapshot {
    std::vector<EntryTable::Row> rows;
    // The rows' own entries, which their own indexes point into.
    std::vector<std::string> own;

    std::size_t size() const { return rows.size(); }
};
