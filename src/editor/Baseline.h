#pragma once

#include <cstddef>

#include "TagList.h"

// A list to compare the tag list with (as loaded, or as last saved), and how many
// positions differ, kept up to date entry by entry so that a keystroke costs the same
// whatever the length of the list.
class Baseline {
public:
    void reset(const TagList& tags) {
        list_ = tags;
        differing_ = 0;
    }
    // Around a change of entry i of tags: forget(i) before it, count(i) after it.
    void forget(const TagList& tags, std::size_t i) {
        if (differsAt(tags, i)) --differing_;
    }
    void count(const TagList& tags, std::size_t i) {
        if (differsAt(tags, i)) ++differing_;
    }
    void recount(const TagList& tags) {
        differing_ = 0;
        for (std::size_t i = 0; i < tags.size() && i < list_.size(); ++i) {
            if (tags[i] != list_[i]) ++differing_;
        }
    }
    bool differs(const TagList& tags) const {
        return differing_ > 0 || tags.size() != list_.size();
    }
    const TagList& list() const { return list_; }

private:
    bool differsAt(const TagList& tags, std::size_t i) const {
        return i < tags.size() && i < list_.size() && tags[i] != list_[i];
    }

    TagList list_;
    std::size_t differing_ = 0;
};
