// The Windows build's resources: sautelon-export-windows's script compiled by windres and read
// back from the .res file gives the registered tables, resource by resource.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources.h"
#include "resources/export/rc_script.h"
#include "resources/program_resources.h"
#include "resources/resource.h"
#include "tests/resources/resource_reader.h"

namespace {

namespace fs = std::filesystem;
using resource_reader::Entry;

// These three paths come from the build as macros. An empty windres path means the tool was not
// found, and the tests that need it skip instead of failing.
constexpr char const* kWindres = SAUTELON_WINDRES;
constexpr char const* kWindres32 = SAUTELON_WINDRES_I686;
constexpr char const* kExporter = SAUTELON_EXPORT_WINDOWS;

// Each run gets a folder of its own, so parallel runs do not overwrite each other's files. The
// caller has to remove it.
fs::path make_temp_folder() {
    std::string pattern = (fs::temp_directory_path() / "sautelon-windows-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so it needs the string's own
    // mutable buffer; after the call `pattern` is the real path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    return pattern;
}

// The path as one shell word (the build's paths hold no quote). Appended piece by piece: GCC 12's
// -O3 takes a literal put before a string for an overlapping copy (-Wrestrict).
std::string quoted(fs::path const& path) {
    std::string word = "'";
    word += path.string();
    word += '\'';
    return word;
}

// True only when the shell ran and the command ended with status 0; a non-zero status, a death by
// signal and a shell that could not start all count as failure.
bool run(std::string const& command) {
    return std::system(command.c_str()) == 0;
}

// Compiles a script as the Windows build does: UTF-8 code page, to a .res file.
bool compile(fs::path const& script, fs::path const& res, char const* windres = kWindres) {
    return run(std::string(windres) + " -c 65001 -O res " + quoted(script) + " " + quoted(res));
}

// A file that cannot be opened reads as an empty string, so a missing file shows up in the
// caller's comparison and not as an exception.
std::string read_text(fs::path const& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The exporter's three files, once for the whole suite, and their compiled resources.
class WindowsResources : public ::testing::Test {
protected:
    // Runs once, before the first test. It records how far it got in `exported_` and `compiled_`
    // and asserts nothing itself; SetUp turns those flags into a failure of each test.
    static void SetUpTestSuite() {
        if (*kWindres == '\0') {
            return;
        }
        folder_ = make_temp_folder();
        exported_ = run(std::string(kExporter) + " " + quoted(folder_));
        // The && keeps windres from running on a script that was not exported, so a failed export
        // is reported as such and not as a rejected script.
        compiled_ = exported_ && compile(folder_ / "sautelon.rc", folder_ / "sautelon.res");
        if (compiled_) {
            entries_ = resource_reader::read(folder_ / "sautelon.res");
        }
    }
    static void TearDownTestSuite() {
        // The folder's name is still empty when the suite stopped early for want of windres; there
        // is then nothing to remove.
        if (!folder_.empty()) {
            fs::remove_all(folder_);
        }
    }

    // A skip or a fatal failure here keeps the test's body from running, so the bodies can rely on
    // the exported files and on a filled `entries_`.
    void SetUp() override {
        if (*kWindres == '\0') {
            GTEST_SKIP() << "x86_64-w64-mingw32-windres or -gcc is not installed";
        }
        ASSERT_TRUE(exported_) << "sautelon-export-windows failed";
        ASSERT_TRUE(compiled_) << "windres rejects the exported sautelon.rc";
    }

    // The reference points into `entries_`, which stays unchanged once the suite is set up. A
    // fatal ASSERT cannot be used in a function that returns a value, so a missing resource
    // throws, and GoogleTest reports that as the failure of the current test.
    static Entry const& entry(int type, int name) {
        auto const* found = resource_reader::find(entries_, type, name);
        if (found == nullptr) {
            throw std::runtime_error("no resource " + std::to_string(name) + " of type " +
                                     std::to_string(type));
        }
        return *found;
    }

    static platform::Resources const& registry() { return platform::Resources::instance(); }

    // Static because GoogleTest builds a new fixture object for each test, while the export and
    // the compilation are done once and shared.
    static inline fs::path folder_;
    static inline bool exported_ = false;
    static inline bool compiled_ = false;
    static inline std::vector<Entry> entries_;
};

// Non-fatal checks throughout, so one run lists every field that differs; the caller's trace tells
// which control it is.
void expect_same_item(platform::DialogItemTemplate const& read,
                      platform::DialogItemTemplate const& registered) {
    EXPECT_EQ(read.control_class, registered.control_class);
    EXPECT_EQ(read.id, registered.id);
    EXPECT_EQ(read.x, registered.x);
    EXPECT_EQ(read.y, registered.y);
    EXPECT_EQ(read.cx, registered.cx);
    EXPECT_EQ(read.cy, registered.cy);
    EXPECT_EQ(read.style, registered.style);
    EXPECT_EQ(read.ex_style, registered.ex_style);
    EXPECT_EQ(read.help_id, registered.help_id);
    EXPECT_EQ(read.text, registered.text);
    EXPECT_EQ(read.icon_resource, registered.icon_resource);
}

TEST_F(WindowsResources, EachDialogReadBackIsItsRegisteredTemplate) {
    for (int const id : {IDD_ABOUTBOX, IDD_TOUR_DIALOG}) {
        SCOPED_TRACE(id);
        auto const* registered = registry().dialog(id);
        ASSERT_NE(registered, nullptr);
        auto const read = resource_reader::decode_dialog(entry(resource_reader::kTypeDialog, id));
        EXPECT_EQ(read.extended, registered->extended);
        EXPECT_EQ(read.help_id, registered->help_id);
        EXPECT_EQ(read.style, registered->style);
        EXPECT_EQ(read.ex_style, registered->ex_style);
        EXPECT_EQ(read.x, registered->x);
        EXPECT_EQ(read.y, registered->y);
        EXPECT_EQ(read.cx, registered->cx);
        EXPECT_EQ(read.cy, registered->cy);
        EXPECT_EQ(read.caption, registered->caption);
        EXPECT_EQ(read.point_size, registered->point_size);
        EXPECT_EQ(read.weight, registered->weight);
        EXPECT_EQ(read.italic, registered->italic);
        EXPECT_EQ(read.charset, registered->charset);
        EXPECT_EQ(read.face, registered->face);
        EXPECT_EQ(read.language, registered->language);
        // Fatal, because the loop below indexes both lists with the same i.
        ASSERT_EQ(read.items.size(), registered->items.size());
        for (std::size_t i = 0; i < read.items.size(); ++i) {
            SCOPED_TRACE("control " + std::to_string(i));
            expect_same_item(read.items[i], registered->items[i]);
        }
    }
}

TEST_F(WindowsResources, StringReadBackIsTheRegisteredOneAndAloneInItsBlock) {
    int const id = IDS_ABOUTBOX;
    auto const* registered = registry().string(id);
    ASSERT_NE(registered, nullptr);
    // Windows stores strings in blocks of sixteen, numbered from 1: string 100, for example, would
    // be in block 100 / 16 + 1 = 7, at slot 100 % 16 = 4.
    auto const& block = entry(resource_reader::kTypeString, id / 16 + 1);
    EXPECT_EQ(block.language, resources::kLanguage);
    auto const strings = resource_reader::decode_string_block(block.data);
    // The fifteen other slots must be empty, so a stray string exported into the same block fails
    // here too.
    for (int slot = 0; slot < 16; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(strings[std::size_t(slot)], slot == id % 16 ? *registered : "");
    }
}

TEST_F(WindowsResources, VersionBlockReadBackIsTheRegisteredOne) {
    auto const* registered = registry().version();
    ASSERT_NE(registered, nullptr);
    auto const read = resource_reader::decode_version(entry(resource_reader::kTypeVersion, 1));
    EXPECT_EQ(read.file_version, registered->file_version);
    EXPECT_EQ(read.product_version, registered->product_version);
    EXPECT_EQ(read.file_flags_mask, registered->file_flags_mask);
    EXPECT_EQ(read.file_flags, registered->file_flags);
    EXPECT_EQ(read.file_os, registered->file_os);
    EXPECT_EQ(read.file_type, registered->file_type);
    EXPECT_EQ(read.file_subtype, registered->file_subtype);
    EXPECT_EQ(read.file_date, registered->file_date);
    EXPECT_EQ(read.string_table, registered->string_table);
    EXPECT_EQ(read.strings, registered->strings);
    EXPECT_EQ(read.translations, registered->translations);
    EXPECT_EQ(read.language, registered->language);
}

TEST_F(WindowsResources, IconGroupHoldsTheIcoFilesImagesInItsLanguage) {
    auto const* registered = registry().icon_group(IDR_MAINFRAME);
    ASSERT_NE(registered, nullptr);
    auto const& group = entry(resource_reader::kTypeGroupIcon, IDR_MAINFRAME);
    EXPECT_EQ(group.language, registered->language);
    // The group holds only a directory of images; each entry's `icon_id` names the separate icon
    // resource that carries the image's bytes. The .ico file keeps both together, so the two are
    // compared pairwise, in the file's order.
    auto const listed = resource_reader::decode_group_icon(group.data);
    auto const ico =
        resource_reader::decode_ico(resource_reader::read_bytes(folder_ / "sautelon.ico"));
    ASSERT_EQ(listed.size(), ico.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(listed[i].width, ico[i].entry.width);
        EXPECT_EQ(listed[i].height, ico[i].entry.height);
        EXPECT_EQ(listed[i].colours, ico[i].entry.colours);
        EXPECT_EQ(listed[i].bits_per_pixel, ico[i].entry.bits_per_pixel);
        // A directory entry whose icon resource is absent makes `entry` throw, which fails the
        // test.
        EXPECT_EQ(entry(resource_reader::kTypeIcon, listed[i].icon_id).data, ico[i].data);
    }
}

TEST_F(WindowsResources, ManifestResourceIsTheManifestFile) {
    auto const& manifest = entry(resource_reader::kTypeManifest, 1);
    EXPECT_EQ(manifest.data, resource_reader::read_bytes(folder_ / "sautelon.manifest"));
}

// The 32-bit build compiles the same script; its resources are the same bytes.
TEST_F(WindowsResources, TheI686ResourceCompilerMakesTheSameResources) {
    // SetUp checks only for the 64-bit windres, so this test has to check for the 32-bit one
    // itself.
    if (*kWindres32 == '\0') {
        GTEST_SKIP() << "i686-w64-mingw32-windres or -gcc is not installed";
    }
    // Written under another name, since the 64-bit result is needed for the comparison and is
    // shared by the suite.
    ASSERT_TRUE(compile(folder_ / "sautelon.rc", folder_ / "sautelon-i686.res", kWindres32));
    EXPECT_EQ(resource_reader::read_bytes(folder_ / "sautelon-i686.res"),
              resource_reader::read_bytes(folder_ / "sautelon.res"));
}

// What the exporter does with arguments it cannot use: the status, and one line on its error
// output that names the problem.
TEST_F(WindowsResources, ExporterRefusesWhatItCannotUseInOneLine) {
    struct Case {
        std::string arguments;
        int status;
        std::string says;
    };
    // A path below a regular file cannot be created whatever the user's rights, so the case fails
    // the same way for root.
    std::string const under_a_file = quoted(folder_ / "sautelon.rc" / "inside");
    // The arguments go to the shell as written: "" gives the exporter none and "one two" gives it
    // two, while the last case is already quoted and stays one word.
    std::vector<Case> const cases = {
        {"", 2, "usage: sautelon-export-windows OUTDIR"},
        {"one two", 2, "usage: sautelon-export-windows OUTDIR"},
        {under_a_file, 1, "sautelon-export-windows: cannot create "},
    };
    fs::path const errors = folder_ / "errors.txt";
    for (auto const& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Called directly and not through `run`, which would reduce the status to true or false.
        // The redirection truncates errors.txt, so each case reads only its own output.
        int const status = std::system(
            (std::string(kExporter) + " " + c.arguments + " 2>" + quoted(errors)).c_str());
        // The exit status has a meaning only if the process exited normally; a crash stops the
        // test here.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        std::string const said = read_text(errors);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix; the rest of the line, such as the path, is left free.
        EXPECT_EQ(said.rfind(c.says, 0), 0u) << said;
        // One newline means that the message is a single, terminated line.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    EXPECT_FALSE(fs::exists(folder_ / "sautelon.rc" / "inside"));
}

// Texts that the script must quote and escape; each comes back from windres as it went in.
TEST_F(WindowsResources, StringsWithQuotesBackslashesControlsAndAccentsComeBackUnchanged) {
    // The ids 0 to 8 all fall in block 0 / 16 + 1 = 1, and each id is also its slot there.
    std::vector<std::pair<int, std::string>> const cases = {
        {0, "say \"yes\""},
        {1, "\"\""},
        {2, "C:\\Program Files\\"},
        {3, "tab\there"},
        {4, "two\nlines\r"},
        {5, "Échiquier 8 × 8 ✓"},
        {6, "\\\"mixed\\\"\x7f"},
        {7, "&A propos de..."},
        {8, "%d %s {}"},
    };
    fs::path const script = folder_ / "strings.rc";
    {
        // The inner scope closes the stream, and so flushes the script to disk, before windres
        // reads it.
        std::ofstream out(script);
        out << "#pragma code_page(65001)\n" << windows_export::string_table_statement(cases);
    }
    ASSERT_TRUE(compile(script, folder_ / "strings.res"));
    // These entries must outlive `block`, which points into them.
    auto const entries = resource_reader::read(folder_ / "strings.res");
    auto const* block = resource_reader::find(entries, resource_reader::kTypeString, 1);
    ASSERT_NE(block, nullptr);
    auto const strings = resource_reader::decode_string_block(block->data);
    for (auto const& [id, text] : cases) {
        EXPECT_EQ(strings[std::size_t(id)], text) << id;
    }
}

}  // namespace
