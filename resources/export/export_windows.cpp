// sautelon-export-windows OUTDIR: writes the program's resources for the Windows build into
// OUTDIR: sautelon.rc (the dialog templates, the string table, the version block, and the icon and
// manifest by file name), sautelon.ico and sautelon.manifest. They are drawn from the same
// registered tables as the Linux build's, so the two builds show the same resources.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "resources/export/app_manifest.h"
#include "resources/export/ico_file.h"
#include "resources/export/rc_script.h"
#include "resources/program_resources.h"
#include "resources/resource.h"

namespace {

constexpr char const* kIconFile = "sautelon.ico";
constexpr char const* kManifestFile = "sautelon.manifest";
constexpr int kDialogs[] = {IDD_ABOUTBOX, IDD_TOUR_DIALOG};
constexpr int kStrings[] = {IDS_ABOUTBOX};
constexpr LANGID kManifestLanguage = 0;  // neutral: the loader takes the manifest in any language

void complain(std::string const& message) {
    std::fprintf(stderr, "sautelon-export-windows: %s\n", message.c_str());
}

bool write_file(std::filesystem::path const& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        complain("cannot write " + path.string());
        return false;
    }
    return true;
}

// The script, or an empty text (with the reason said) when a resource is not registered.
std::string resource_script(platform::Resources const& registry,
                            platform::VersionInfo const& version, platform::IconGroup const& icon) {
    std::string script =
        "// Written by sautelon-export-windows from the program's resource tables.\n"
        "#pragma code_page(65001)\n"
        "#include <winresrc.h>\n\n";
    for (int const id : kDialogs) {
        auto const* dialog = registry.dialog(id);
        if (dialog == nullptr) {
            complain("dialog " + std::to_string(id) + " is not registered");
            return {};
        }
        script += windows_export::dialog_statement(id, *dialog) + "\n";
    }
    std::vector<std::pair<int, std::string>> strings;
    for (int const id : kStrings) {
        auto const* text = registry.string(id);
        if (text == nullptr) {
            complain("string " + std::to_string(id) + " is not registered");
            return {};
        }
        strings.emplace_back(id, *text);
    }
    script += windows_export::language_statement(resources::kLanguage) +
              windows_export::string_table_statement(strings) + "\n";
    script += windows_export::version_statement(version) + "\n";
    script += windows_export::language_statement(icon.language) +
              windows_export::file_statement(std::to_string(IDR_MAINFRAME), "ICON", kIconFile) +
              "\n";
    script += windows_export::language_statement(kManifestLanguage) +
              windows_export::file_statement("CREATEPROCESS_MANIFEST_RESOURCE_ID", "RT_MANIFEST",
                                             kManifestFile);
    return script;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sautelon-export-windows OUTDIR\n");
        return 2;
    }
    std::filesystem::path const folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        complain("cannot create " + folder.string() + ": " + error.message());
        return 1;
    }
    auto const& registry = platform::Resources::instance();
    auto const* version = registry.version();
    auto const* icon = registry.icon_group(IDR_MAINFRAME);
    if (version == nullptr || icon == nullptr) {
        complain("the version block or icon group " + std::to_string(IDR_MAINFRAME) +
                 " is not registered");
        return 1;
    }
    std::string const script = resource_script(registry, *version, *icon);
    if (script.empty()) {
        return 1;
    }
    auto const ico = windows_export::ico_file(*icon);
    std::string_view const ico_bytes(reinterpret_cast<char const*>(ico.data()), ico.size());
    bool const written =
        write_file(folder / "sautelon.rc", script) && write_file(folder / kIconFile, ico_bytes) &&
        write_file(folder / kManifestFile, windows_export::application_manifest(*version));
    return written ? 0 : 1;
}
