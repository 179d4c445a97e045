// A list of up to eight lanes held in place: asked for on every pass (the
// lanes whose usage runs), so it must cost no heap allocation.
#pragma once

#include <array>
#include <cassert>
#include <initializer_list>
#include <span>

namespace quen {

class LaneList {
public:
    LaneList() = default;
    LaneList(std::initializer_list<int> lanes)
    {
        for (int lane : lanes)
            push_back(lane);
    }

    void push_back(int lane)
    {
        assert(count_ < static_cast<int>(lanes_.size()));
        lanes_[static_cast<std::size_t>(count_++)] = lane;
    }
    const int* begin() const { return lanes_.data(); }
    const int* end() const { return lanes_.data() + count_; }
    bool empty() const { return count_ == 0; }
    bool contains(int lane) const
    {
        for (int l : *this)
            if (l == lane)
                return true;
        return false;
    }
    operator std::span<const int>() const { return {begin(), static_cast<std::size_t>(count_)}; }
    int size() const { return count_; }

private:
    std::array<int, 8> lanes_{};
    int count_ = 0;
};

} // namespace quen
