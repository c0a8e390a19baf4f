#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "TagList.h"

// A list to compare the tag list with (as loaded, or as last saved), and how many
// positions differ, kept up to date entry by entry so that a keystroke costs the same
// whatever the length of the list.
//
// After a load the list compared with is the tag list itself, so it is copied only when
// it is first needed: at the first change (before it, so the copy is the list as it was)
// or when the window has time, whichever comes first. Baselines that start from the same
// list share one copy.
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
        if (!snapshot_->list) snapshot_->list = tags;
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
        for (std::size_t i = 0; i < tags.size() && i < list().size(); ++i) {
            if (tags[i] != list()[i]) ++differing_;
        }
    }
    bool differs(const TagList& tags) const {
        return snapshot_->list && (differing_ > 0 || tags.size() != list().size());
    }
    // The list compared with; materialize() must have run.
    const TagList& list() const { return *snapshot_->list; }

private:
    struct Snapshot {
        std::optional<TagList> list;
    };

    bool differsAt(const TagList& tags, std::size_t i) const {
        return snapshot_->list && i < tags.size() && i < list().size() && tags[i] != list()[i];
    }

    std::shared_ptr<Snapshot> snapshot_ = std::make_shared<Snapshot>(Snapshot{TagList{}});
    std::size_t differing_ = 0;
};
