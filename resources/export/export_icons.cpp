// sautelon-export-icons OUTDIR: writes the program's icon as sautelon-16.png, sautelon-32.png and
// sautelon-48.png into OUTDIR, for the desktop's icon theme. Used at build time only.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "resources/export/icon_raster.h"
#include "resources/resource.h"

namespace {

// Draws the registered program icon at three sizes and writes each as a PNG file. main checks its
// argument, makes the folder and finds the icon group; export_icon then picks a source image,
// rasterises it, enlarges it if needed and saves it. Problems are reported on stderr, and the exit
// code is 2 for wrong usage, 1 for a failure and 0 when every file was written.
struct Export {
    int size;          // of the PNG file
    int source_width;  // of the icon image it is drawn from
};
constexpr Export kExports[] = {{16, 16}, {32, 32}, {48, 32}};

platform::IconImage const* find_image(platform::IconGroup const& group, int width) {
    for (auto const& image : group.images) {
        if (image.width == width) {
            return &image;
        }
    }
    return nullptr;
}

bool write_png(cairo_surface_t* surface, std::filesystem::path const& path) {
    cairo_status_t const status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "sautelon-export-icons: cannot write %s: %s\n", path.c_str(),
                     cairo_status_to_string(status));
        return false;
    }
    return true;
}

bool export_icon(platform::IconGroup const& group, Export const& wanted,
                 std::filesystem::path const& folder) {
    auto const* image = find_image(group, wanted.source_width);
    if (image == nullptr) {
        std::fprintf(stderr, "sautelon-export-icons: the icon has no %d x %d image\n",
                     wanted.source_width, wanted.source_width);
        return false;
    }
    auto surface = icon_export::rasterise(*image);
    // Only the 48 pixel file needs this, as it is drawn from the 32 pixel image. The old surface
    // lives until enlarge has returned the new one.
    if (wanted.size != image->width) {
        surface = icon_export::enlarge(surface.get(), wanted.size);
    }
    auto const name = "sautelon-" + std::to_string(wanted.size) + ".png";
    return write_png(surface.get(), folder / name);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sautelon-export-icons OUTDIR\n");
        return 2;
    }
    std::filesystem::path const folder = argv[1];
    std::error_code error;
    // A folder that already exists is no error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "sautelon-export-icons: cannot create %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    auto const* group = platform::Resources::instance().icon_group(IDR_MAINFRAME);
    if (group == nullptr) {
        std::fprintf(stderr, "sautelon-export-icons: icon group %d is not registered\n",
                     IDR_MAINFRAME);
        return 1;
    }
    bool written = true;
    for (auto const& wanted : kExports) {
        // The call stands left of && so that it runs even after a failure: one bad size does not
        // keep the others from being written.
        written = export_icon(*group, wanted, folder) && written;
    }
    return written ? 0 : 1;
}
