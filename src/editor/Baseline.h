#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "EntryTable.h"

// A list to compare the tag list with (as loaded, or as last written), and how many
// positions differ, kept up to date row by row so that a keystroke costs the same
// whatever the length of the list. The list as loaded is the table's own, never copied;
// a list written is kept as a snapshot, which costs a row's size an entry plus the
// entries that are not as read.
class Baseline {
public:
    // The list as read is the one to compare with.
    void resetToLoaded(const EntryTable& table) {
        snapshot_.reset();
        recount(table);
    }
    // The list as it stands now is the one to compare with.
    void resetToCurrent(const EntryTable& table) {
        snapshot_ = table.snapshot();
        differing_ = 0;
    }
    // Around a change of row i of table: forget(i) before it, count(i) after it.
    void forget(const EntryTable& table, std::size_t i) {
        if (differsAt(table, i)) --differing_;
    }
    void count(const EntryTable& table, std::size_t i) {
        if (differsAt(table, i)) ++differing_;
    }
    void recount(const EntryTable& table) {
        differing_ = 0;
        for (std::size_t i = 0; i < table.size() && i < size(table); ++i) {
            if (differsAt(table, i)) ++differing_;
        }
    }
    bool differs(const EntryTable& table) const {
        return differing_ > 0 || table.size() != size(table);
    }
    std::size_t size(const EntryTable& table) const {
        return snapshot_ ? snapshot_->size() : table.loadedSize();
    }
    std::string_view entry(const EntryTable& table, std::size_t i) const {
        return snapshot_ ? table.entryOf(*snapshot_, i) : table.loaded(i);
    }

private:
    bool differsAt(const EntryTable& table, std::size_t i) const {
        if (i >= table.size() || i >= size(table)) return false;
        const EntryTable::Row& row = table.row(i);
        // Most rows hold the entry as read that the list compared with holds there too.
        if (row.own == EntryTable::kAsRead) {
            const EntryTable::Row kept =
                snapshot_ ? snapshot_->rows[i]
                          : EntryTable::Row{static_cast<std::int32_t>(i), EntryTable::kAsRead};
            if (kept == row) return false;
        }
        return table[i] != entry(table, i);
    }

    std::shared_ptr<const ListSnapshot> snapshot_;
    std::size_t differing_ = 0;
};
