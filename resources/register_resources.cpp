// Registers the program's resources: at static initialisation, and on request.
#include "resources/program_resources.h"
#include "resources/resource.h"

void RegisterProgramResources() {
    auto& registry = platform::Resources::instance();
    registry.add_dialog(IDD_ABOUTBOX, resources::about_dialog());
    registry.add_dialog(IDD_TOUR_DIALOG, resources::tour_dialog());
    registry.add_string(IDS_ABOUTBOX, "&A propos de Sautelon...", resources::kLanguage);
    registry.add_icon_group(IDR_MAINFRAME, resources::main_icon());
    registry.set_version(resources::version_block());
}

namespace {

// Part of an OBJECT library, so it is linked into every program that uses the resources.
struct Registrar {
    Registrar() { RegisterProgramResources(); }
} const registrar;

}  // namespace
