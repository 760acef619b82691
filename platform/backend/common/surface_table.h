// The surfaces of a backend by id: new ids, the live surface of an id (a broken contract for any
// other) and the surface that a display's own object belongs to. S is the backend's record of a
// surface, with a SurfaceId `id`.
#pragma once

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/backend/contract.h"

namespace platform {

template <typename S>
class SurfaceTable {
public:
    explicit SurfaceTable(std::string_view backend) : backend_(backend) {}

    // The id for the next surface added.
    SurfaceId new_id() { return next_id_++; }
    S& add(std::unique_ptr<S> surface) {
        surfaces_.push_back(std::move(surface));
        return *surfaces_.back();
    }
    // The live surface `id`; a broken contract for `operation` otherwise.
    S& at(SurfaceId id, std::string_view operation) const {
        auto const it = std::find_if(surfaces_.begin(), surfaces_.end(),
                                     [id](auto const& s) { return s->id == id; });
        if (it == surfaces_.end()) {
            contract::unknown_surface(backend_, operation, id);
        }
        return **it;
    }
    // The first surface for which `match` holds; null when none does.
    template <typename Match>
    S* find(Match match) const {
        auto const it = std::find_if(surfaces_.begin(), surfaces_.end(), [&](auto const& s) {
            return match(static_cast<S const&>(*s));
        });
        return it == surfaces_.end() ? nullptr : it->get();
    }
    void erase(SurfaceId id) {
        std::erase_if(surfaces_, [id](auto const& s) { return s->id == id; });
    }

    bool empty() const { return surfaces_.empty(); }
    std::size_t size() const { return surfaces_.size(); }
    S& back() const { return *surfaces_.back(); }
    auto begin() const { return surfaces_.begin(); }
    auto end() const { return surfaces_.end(); }

private:
    std::string_view backend_;
    std::vector<std::unique_ptr<S>> surfaces_;
    SurfaceId next_id_ = 1;
};

}  // namespace platform
