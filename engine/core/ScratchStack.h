#pragma once
// Scratch vectors reused from call to call, one per nesting level (a hook run from inside a walk
// may start another walk), so that hot engine paths such as showing and hiding pooled objects do
// not allocate once warm.
#include <cstddef>
#include <deque>
#include <vector>

namespace kestrel::engine {

template <typename T>
class ScratchStack {
public:
    class Lease {
    public:
        explicit Lease(ScratchStack& stack) : stack_(stack), vector_(stack.push()) {}
        ~Lease() {
            vector_.clear();
            --stack_.depth_;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() { return vector_; }
        std::vector<T>* operator->() { return &vector_; }

    private:
        ScratchStack& stack_;
        std::vector<T>& vector_;
    };

    Lease take() { return Lease(*this); }

private:
    std::vector<T>& push() {
        if (depth_ == levels_.size()) levels_.emplace_back();
        return levels_[depth_++];
    }
    std::deque<std::vector<T>> levels_;  // a deque keeps the leased vectors in place as it grows
    std::size_t depth_ = 0;
};

}  // namespace kestrel::engine
