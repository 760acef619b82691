// Registers the program's resources; resource.h makes it run at static initialisation.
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
