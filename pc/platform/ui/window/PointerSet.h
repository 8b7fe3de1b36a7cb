// A set of pointers (live handles) in one table probed in order from a multiplicative hash:
// drawing asks again and again whether its handles are live, and the standard set divides by a
// prime for each entry of a chain it walks and allocates a node for each entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace ui {

template <class T> class PointerSet {
public:
    std::size_t count(T* p) const
    {
        if (!p || p == tomb() || slots_.empty()) return 0;
        for (std::size_t i = slot(p);; i = (i + 1) & mask_) {
            if (slots_[i] == p) return 1;
            if (!slots_[i]) return 0;
        }
    }
    void insert(T* p)
    {
        if (!p || p == tomb() || count(p)) return;
        if ((used_ + 1) * 2 > slots_.size()) rehash();
        std::size_t i = slot(p);
        while (slots_[i] && slots_[i] != tomb()) i = (i + 1) & mask_;
        if (!slots_[i]) ++used_;
        slots_[i] = p;
        ++size_;
    }
    std::size_t erase(T* p)
    {
        if (!p || p == tomb() || slots_.empty()) return 0;
        for (std::size_t i = slot(p); slots_[i]; i = (i + 1) & mask_)
            if (slots_[i] == p) {
                slots_[i] = tomb();
                --size_;
                return 1;
            }
        return 0;
    }

private:
    static T* tomb() { return reinterpret_cast<T*>(std::uintptr_t{1}); }
    std::size_t slot(T* p) const { return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(p) * 0x9E3779B97F4A7C15ULL) >> shift_); }
    // Room for four times the live entries, tombstones dropped.
    void rehash()
    {
        std::size_t capacity = 64;
        int bits = 6;
        while (capacity < (size_ + 1) * 4) {
            capacity *= 2;
            ++bits;
        }
        std::vector<T*> old = std::exchange(slots_, std::vector<T*>(capacity, nullptr));
        mask_ = capacity - 1;
        shift_ = 64 - bits;
        used_ = size_ = 0;
        for (T* p : old)
            if (p && p != tomb()) insert(p);
    }

    std::vector<T*> slots_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::size_t used_ = 0;  // live entries and tombstones
    std::size_t size_ = 0;
};

}  // namespace ui
