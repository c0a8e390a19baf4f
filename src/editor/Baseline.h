#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TagList.h"

// A list to compare the tag list with (as loaded, or as last saved), and how many
// positions differ, kept up to date entry by entry so that a keystroke costs the same
// whatever the length of the list.
//
// After a load the list compared with is the tag list itself, so it is copied only when
// it is first needed: at the first change, before it, so the copy is the list as it was.
// The copy is one block of bytes with the end of each entry, not a string per entry: a
// long list costs two allocations, not one for each entry. Baselines that start from the
// same list share one copy.
class Baseline {
public:
    // The tag list as it stands now is the one to compare with.
    void resetToCurrent() {
        snapshot_ = std::make_shared<Snapshot>();
        differing_ = 0;
    }
    // The same list as other, shared rather than copied.
    void shareWith(const Baseline& other) {
        snapshot_ = other.snapshot_;
        differing_ = other.differing_;
    }
    // Takes the copy now, from tags, which must still be the list it stands for.
    void materialize(const TagList& tags) const {
        Snapshot& snapshot = *snapshot_;
        if (snapshot.taken) return;
        std::size_t total = 0;
        for (const std::string& entry : tags) total += entry.size();
        snapshot.bytes.reserve(total);
        snapshot.ends.reserve(tags.size());
        for (const std::string& entry : tags) {
            snapshot.bytes += entry;
            snapshot.ends.push_back(snapshot.bytes.size());
        }
        snapshot.taken = true;
    }
    // Around a change of entry i of tags: forget(i) before it, count(i) after it.
    void forget(const TagList& tags, std::size_t i) {
        materialize(tags);
        if (differsAt(tags, i)) --differing_;
    }
    void count(const TagList& tags, std::size_t i) {
        if (differsAt(tags, i)) ++differing_;
    }
    void recount(const TagList& tags) {
        differing_ = 0;
        for (std::size_t i = 0; i < tags.size() && i < size(); ++i) {
            if (tags[i] != entry(i)) ++differing_;
        }
    }
    bool differs(const TagList& tags) const {
        return snapshot_->taken && (differing_ > 0 || tags.size() != size());
    }
    // The list compared with; materialize() must have run.
    std::size_t size() const { return snapshot_->ends.size(); }
    std::string_view entry(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : snapshot_->ends[i - 1];
        return std::string_view(snapshot_->bytes).substr(begin, snapshot_->ends[i] - begin);
    }

private:
    struct Snapshot {
        bool taken = false;
        std::string bytes;
        std::vector<std::size_t> ends;
    };

    bool differsAt(const TagList& tags, std::size_t i) const {
        return snapshot_->taken && i < tags.size() && i < size() && tags[i] != entry(i);
    }

    std::shared_ptr<Snapshot> snapshot_ = std::make_shared<Snapshot>(Snapshot{true, {}, {}});
    std::size_t differing_ = 0;
};
