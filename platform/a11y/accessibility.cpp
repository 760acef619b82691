#include "platform/a11y/accessibility.h"

// After the layer's types (see atk_headers.h):
#include <atk-bridge.h>

namespace platform::a11y {

namespace {

AccessibleTree* g_tree = nullptr;
KeyListeners* g_keys = nullptr;

AtkObject* get_root() {
    return g_tree != nullptr ? g_tree->root() : nullptr;
}

gboolean tell_focus_again(gpointer) {
    if (g_tree != nullptr) {
        g_tree->tell_focus_again();
    }
    return G_SOURCE_REMOVE;
}

// The bridge adds its key listener as it starts listening, once it has heard that someone
// listens on the bus: what was told before it listened is told again when the loop next runs.
guint add_key_event_listener(AtkKeySnoopFunc listener, gpointer data) {
    if (g_keys == nullptr) {
        return 0;
    }
    g_idle_add(tell_focus_again, nullptr);
    return g_keys->add(listener, data);
}

void remove_key_event_listener(guint id) {
    if (g_keys != nullptr) {
        g_keys->remove(id);
    }
}

gchar const* get_toolkit_name() {
    return "window-layer";
}

gchar const* get_toolkit_version() {
    return "1.0";
}

// The bridge and GLib report a missing or silent bus as warnings; the program prints nothing for
// that. Criticals and errors still reach the standard error: they are programming errors.
GLogWriterOutput quiet_writer(GLogLevelFlags level, GLogField const* fields, gsize n_fields,
                              gpointer data) {
    if ((level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL)) == 0) {
        return G_LOG_WRITER_HANDLED;
    }
    return g_log_writer_default(level, fields, n_fields, data);
}

void quieten_glib() {
    static bool const done = [] {
        g_log_set_writer_func(quiet_writer, nullptr, nullptr);
        return true;
    }();
    (void)done;
}

}  // namespace

void serve_atk_for(AccessibleTree* tree, KeyListeners* keys) {
    g_tree = tree;
    g_keys = keys;
    auto* util = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = get_root;
    util->add_key_event_listener = add_key_event_listener;
    util->remove_key_event_listener = remove_key_event_listener;
    util->get_toolkit_name = get_toolkit_name;
    util->get_toolkit_version = get_toolkit_version;
    g_type_class_unref(util);
}

Accessibility::Accessibility(Backend& backend, std::string application_name)
    : backend_(backend), tree_(std::move(application_name), backend) {
    backend_.add_poll_source(&source_);
    backend_.add_poll_source(&tree_);
    backend_.set_key_watcher(&note_keys_);
    serve_atk_for(&tree_, &keys_);
}

std::unique_ptr<Accessibility> Accessibility::start(Backend& backend,
                                                    std::string application_name) {
    quieten_glib();
    std::unique_ptr<Accessibility> accessibility(
        new Accessibility(backend, std::move(application_name)));
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
        return nullptr;
    }
    BridgeConnection const& bridge = accessibility->bridge_.emplace();
    accessibility->keys_.offer_while([&bridge] { return bridge.connected(); });
    return accessibility;
}

Accessibility::~Accessibility() {
    atk_bridge_adaptor_cleanup();
    serve_atk_for(nullptr, nullptr);
    backend_.set_key_watcher(nullptr);
    backend_.remove_poll_source(&tree_);
    backend_.remove_poll_source(&source_);
}

}  // namespace platform::a11y

extern "C" {

// The entry points of the module (see accessibility_module.h).
__attribute__((visibility("default"))) void* platform_a11y_start(platform::Backend* backend,
                                                                 char const* application_name) {
    return platform::a11y::Accessibility::start(*backend, application_name).release();
}

__attribute__((visibility("default"))) void platform_a11y_stop(void* accessibility) {
    delete static_cast<platform::a11y::Accessibility*>(accessibility);
}
}
