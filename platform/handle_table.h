// A table of objects reached through opaque, checked handles. A handle encodes a slot and the
// slot's generation; a handle whose slot was freed (stale), that was never issued, or that belongs
// to another table is refused by lookup, never dereferenced.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

template <class Object, class Handle>
class HandleTable {
public:
    // `tag` (1..15) tells the tables apart, so a brush handle is no window handle.
    explicit HandleTable(unsigned tag) : tag_(tag) {}

    Handle add(std::unique_ptr<Object> object) {
        std::uint32_t slot = 0;
        if (free_.empty()) {
            slot = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        } else {
            slot = free_.back();
            free_.pop_back();
        }
        Slot& s = slots_[slot];
        s.object = std::move(object);
        ++live_;
        return encode(slot, s.generation);
    }

    Object* find(Handle handle) const {
        auto const value = reinterpret_cast<std::uintptr_t>(handle);
        if ((value & kTagMask) != tag_) {
            return nullptr;
        }
        std::uint32_t const slot = std::uint32_t((value >> kTagBits) & kSlotMask);
        std::uint32_t const generation = std::uint32_t(value >> (kTagBits + kSlotBits));
        if (slot >= slots_.size() || slots_[slot].generation != generation) {
            return nullptr;
        }
        return slots_[slot].object.get();
    }

    // Frees the handle's slot; false for a handle that is not alive.
    bool remove(Handle handle) {
        if (find(handle) == nullptr) {
            return false;
        }
        auto const value = reinterpret_cast<std::uintptr_t>(handle);
        std::uint32_t const slot = std::uint32_t((value >> kTagBits) & kSlotMask);
        Slot& s = slots_[slot];
        s.object.reset();
        s.generation = (s.generation + 1) & kGenerationMask;
        free_.push_back(slot);
        --live_;
        return true;
    }

    int live() const { return live_; }

    template <class Fn>
    void for_each(Fn&& fn) const {
        for (std::uint32_t slot = 0; slot < slots_.size(); ++slot) {
            if (slots_[slot].object) {
                fn(encode(slot, slots_[slot].generation), *slots_[slot].object);
            }
        }
    }

private:
    static constexpr unsigned kTagBits = 4;
    static constexpr unsigned kSlotBits = 20;
    static constexpr std::uintptr_t kTagMask = (1u << kTagBits) - 1;
    static constexpr std::uintptr_t kSlotMask = (1u << kSlotBits) - 1;
    static constexpr std::uint32_t kGenerationMask = (1u << 24) - 1;

    struct Slot {
        std::unique_ptr<Object> object;
        std::uint32_t generation = 1;  // never 0, so no handle is null
    };

    Handle encode(std::uint32_t slot, std::uint32_t generation) const {
        std::uintptr_t const value = tag_ | (std::uintptr_t(slot) << kTagBits) |
                                     (std::uintptr_t(generation) << (kTagBits + kSlotBits));
        return reinterpret_cast<Handle>(value);
    }

    unsigned tag_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    int live_ = 0;
};

}  // namespace platform
