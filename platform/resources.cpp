/*
 * Keeps a program's resources in one process-wide registry, in maps keyed by id; adding an id
 * again replaces its entry, and lookups hand out pointers into the registry.
 */
#include "platform/resources.h"

namespace platform {

namespace {

// Map entries do not move when other ids are added, so the pointer stays valid.
template <class Map>
auto const* lookup(Map const& map, int id) {
    auto const found = map.find(id);
    return found == map.end() ? nullptr : &found->second;
}

}  // namespace

Resources& Resources::instance() {
    static Resources resources;
    return resources;
}

void Resources::add_dialog(int id, DialogTemplate dialog) {
    dialogs_[id] = std::move(dialog);
}

// The language is ignored: the same id in a second language replaces the first.
void Resources::add_string(int id, std::string text, LANGID /*language*/) {
    strings_[id] = std::move(text);
}

void Resources::add_icon_group(int id, IconGroup group) {
    icon_groups_[id] = std::move(group);
}

void Resources::set_version(VersionInfo version) {
    version_.clear();
    version_.push_back(std::move(version));
}

DialogTemplate const* Resources::dialog(int id) const {
    return lookup(dialogs_, id);
}

std::string const* Resources::string(int id) const {
    return lookup(strings_, id);
}

IconGroup const* Resources::icon_group(int id) const {
    return lookup(icon_groups_, id);
}

VersionInfo const* Resources::version() const {
    return version_.empty() ? nullptr : &version_.front();
}

}  // namespace platform
