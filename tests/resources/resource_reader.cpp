/*
 * Turns the raw bytes of compiled resource files and .ico files into plain structures, mostly
 * those of platform/resources.h. A bounds-checked cursor, Reader, does nearly all the parsing, and
 * the order of its reads is the file layout, so no read can be dropped or moved. read() splits a
 * .res file into entries that own their bytes; find() picks one, and the decode functions take an
 * entry or its data from there. Icon files go from decode_ico to decode_icon_image instead. Every
 * decoder starts its own Reader at offset 0, so alignment counts from the start of that resource.
 */
#include "tests/resources/resource_reader.h"

#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace resource_reader {

namespace {

// Opens a numeric type, name or class in place of text, and is also the second word of an extended
// dialog template.
constexpr WORD kOrdinalMark = 0xFFFF;
constexpr DWORD kSetFont = 0x40;  // DS_SETFONT
constexpr DWORD kFixedInfoSignature = 0xFEEF04BD;

// Little-endian reads with bounds checks over one resource's data.
class Reader {
public:
    // Keeps a reference to the bytes, so the vector must outlive the Reader. Only the end is
    // checked here; a begin past it makes the first read throw.
    Reader(Bytes const& bytes, std::size_t begin, std::size_t end)
        : bytes_(bytes), pos_(begin), end_(end) {
        if (end > bytes.size()) {
            throw std::runtime_error("resource data runs past its end");
        }
    }
    explicit Reader(Bytes const& bytes) : Reader(bytes, 0, bytes.size()) {}

    std::uint8_t u8() {
        need(1);
        return bytes_[pos_++];
    }
    WORD u16() {
        auto const low = u8();
        // The low byte is taken in its own statement because C++ does not fix the order in which
        // the operands of | are evaluated. Bytes 34 12 give 0x1234.
        return WORD(low | (u8() << 8));
    }
    DWORD u32() {
        DWORD const low = u16();
        return low | (DWORD(u16()) << 16);
    }
    // Dialog coordinates are signed: 0xFFFF reads as -1.
    short s16() { return static_cast<short>(u16()); }

    // A zero-terminated UTF-16 string, as UTF-8.
    std::string text() {
        std::u16string units;
        // The terminating zero is consumed too, so the position ends just after the string. An
        // empty string is a single zero word and moves it by two bytes.
        for (WORD unit = u16(); unit != 0; unit = u16()) {
            units.push_back(char16_t(unit));
        }
        return utf8(units);
    }

    // A number (0xFFFF and the ordinal) or a text; returns the number, or -1 with the text.
    int number_or_text(std::string& text_out) {
        WORD const first = u16();
        if (first == kOrdinalMark) {
            return u16();
        }
        // The word was the first character of the text, or its terminator, so step back and let
        // text() read it again. An absent value, a lone zero word, therefore comes back as -1 with
        // empty text.
        pos_ -= 2;
        text_out = text();
        return -1;
    }

    // Neither seek nor align4 checks the end; the next read does. Callers may thus step over
    // padding that the last record lacks.
    void seek(std::size_t pos) { pos_ = pos; }
    // Rounds up to a multiple of four from the start of the whole byte vector, not from begin: 5,
    // 6 and 7 become 8, and 8 stays.
    void align4() { pos_ = (pos_ + 3) & ~std::size_t(3); }
    void skip(std::size_t count) {
        need(count);
        pos_ += count;
    }
    std::size_t pos() const { return pos_; }
    // Uses >= because align4 can leave the position beyond the end.
    bool at_end() const { return pos_ >= end_; }

    static std::string utf8(std::u16string const& units) {
        std::string out;
        for (std::size_t i = 0; i < units.size(); ++i) {
            char32_t code = units[i];
            if (code >= 0xD800 && code < 0xDC00 && i + 1 < units.size()) {
                // Joins a surrogate pair, consuming its second unit: D83D DE00 gives 0x10000 +
                // 0xF400 + 0x200 = 0x1F600. The size test above keeps the look-ahead inside the
                // string.
                code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
            }
            append_utf8(out, code);
        }
        return out;
    }

private:
    // The lead byte carries the sequence length and the top bits, and each following byte carries
    // six more: 0xE9 becomes C3 A9.
    static void append_utf8(std::string& out, char32_t code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    // Called before the position moves, so a read or skip that fails here leaves it unchanged.
    void need(std::size_t count) const {
        if (pos_ + count > end_) {
            throw std::runtime_error("resource data ends early");
        }
    }

    Bytes const& bytes_;
    std::size_t pos_;
    std::size_t end_;
};

// For fields that must be numeric. A text value throws, with the text in the message, instead of
// being skipped.
int ordinal(Reader& in, char const* what) {
    std::string name;
    int const number = in.number_or_text(name);
    if (number < 0) {
        throw std::runtime_error(std::string("a resource ") + what + " given as text: " + name);
    }
    return number;
}

platform::ControlClass control_class(Reader& in) {
    struct Known {
        int ordinal;
        char const* name;
        platform::ControlClass control_class;
    };
    static constexpr Known kKnown[] = {{0x80, "BUTTON", platform::ControlClass::button},
                                       {0x81, "EDIT", platform::ControlClass::edit},
                                       {0x82, "STATIC", platform::ControlClass::static_text}};
    std::string name;
    int const number = in.number_or_text(name);
    for (auto const& known : kKnown) {
        // A class may be written as a number or as a name. The name counts only when no number was
        // read, and its case must match: "Button" is rejected.
        if (number == known.ordinal || (number < 0 && name == known.name)) {
            return known.control_class;
        }
    }
    throw std::runtime_error("a control of an unknown class: " + name);
}

// The control's text: an ordinal names an icon resource.
void control_text(Reader& in, platform::DialogItemTemplate& item) {
    int const number = in.number_or_text(item.text);
    // Zero stands for no icon. With an ordinal, item.text is left as it was, since number_or_text
    // writes it only for text.
    item.icon_resource = number < 0 ? 0 : number;
}

platform::DialogItemTemplate item(Reader& in, bool extended) {
    // Each item starts on a four-byte boundary, but the previous one may end off it after its
    // strings and creation data.
    in.align4();
    platform::DialogItemTemplate item;
    // The two formats differ in three ways: the extended one has a help id, puts the extended
    // style before the style, and stores the control id in 32 bits, not 16.
    if (extended) {
        item.help_id = in.u32();
        item.ex_style = in.u32();
        item.style = in.u32();
    } else {
        item.style = in.u32();
        item.ex_style = in.u32();
    }
    item.x = in.s16();
    item.y = in.s16();
    item.cx = in.s16();
    item.cy = in.s16();
    // Both forms keep the sign, so an id stored as all one bits is -1 in either format.
    item.id = extended ? static_cast<int>(in.u32()) : in.s16();
    item.control_class = control_class(in);
    control_text(in, item);
    in.skip(in.u16());  // creation data
    return item;
}

void no_menu_or_class(Reader& in) {
    // Both fields are present even when unused, as a zero word each, so they must be read to reach
    // the caption. An ordinal above zero or a non-empty name throws.
    for (char const* what : {"menu", "window class"}) {
        std::string name;
        if (in.number_or_text(name) > 0 || !name.empty()) {
            throw std::runtime_error(std::string("the dialog has a ") + what);
        }
    }
}

}  // namespace

Bytes read_bytes(std::filesystem::path const& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open " + path.string());
    }
    // The stream-buffer iterators copy every byte; formatted extraction would drop those that look
    // like white space.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<Entry> read(std::filesystem::path const& path) {
    Bytes const bytes = read_bytes(path);
    std::vector<Entry> entries;
    Reader in(bytes);
    while (!in.at_end()) {
        std::size_t const start = in.pos();
        DWORD const data_size = in.u32();
        DWORD const header_size = in.u32();
        Entry entry;
        entry.type = ordinal(in, "type");
        entry.name = ordinal(in, "name");
        in.align4();
        in.skip(4 + 2);  // data version, memory flags
        entry.language = in.u16();
        // The header size counts from the entry's start, so the data is found without reading the
        // header fields after the language.
        std::size_t const data = start + header_size;
        if (data + data_size > bytes.size()) {
            throw std::runtime_error("a resource runs past the end of the file");
        }
        entry.data.assign(bytes.begin() + std::ptrdiff_t(data),
                          bytes.begin() + std::ptrdiff_t(data + data_size));
        if (entry.type != 0) {  // the file opens with an empty entry
            entries.push_back(std::move(entry));
        }
        // Data is padded to four bytes: 5 bytes at offset 64 end at 69, and the next entry starts
        // at 72.
        in.seek(data + data_size);
        in.align4();
    }
    return entries;
}

// With several languages under one type and number, the first in file order wins. The pointer goes
// into the caller's vector and is valid only while that vector is unchanged.
Entry const* find(std::vector<Entry> const& entries, int type, int name) {
    for (auto const& entry : entries) {
        if (entry.type == type && entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

platform::DialogTemplate decode_dialog(Entry const& entry) {
    Reader in(entry.data);
    platform::DialogTemplate dialog;
    dialog.language = entry.language;
    WORD const first = in.u16();
    WORD const second = in.u16();
    // An extended template opens with the words 1 and 0xFFFF. In a plain one the same four bytes
    // are the style, low word first, which is why both words are read before choosing.
    dialog.extended = first == 1 && second == kOrdinalMark;
    if (dialog.extended) {
        dialog.help_id = in.u32();
        dialog.ex_style = in.u32();
        dialog.style = in.u32();
    } else {
        dialog.style = DWORD(first) | (DWORD(second) << 16);
        dialog.ex_style = in.u32();
    }
    WORD const count = in.u16();
    dialog.x = in.s16();
    dialog.y = in.s16();
    dialog.cx = in.s16();
    dialog.cy = in.s16();
    no_menu_or_class(in);
    dialog.caption = in.text();
    // The font fields exist only when this style bit is set; reading them without it would consume
    // the first item's bytes.
    if ((dialog.style & kSetFont) != 0) {
        dialog.point_size = in.u16();
        if (dialog.extended) {
            dialog.weight = in.u16();
            dialog.italic = in.u8() != 0;
            dialog.charset = in.u8();
        }
        dialog.face = in.text();
    }
    for (WORD i = 0; i < count; ++i) {
        dialog.items.push_back(item(in, dialog.extended));
    }
    return dialog;
}

std::vector<std::string> decode_string_block(Bytes const& data) {
    Reader in(data);
    std::vector<std::string> strings;
    for (int i = 0; i < 16; ++i) {
        std::u16string units;
        // These strings have a length in front and no terminating zero. An unused slot has length
        // 0 and still adds an empty string, so the index in the result remains the slot number.
        for (WORD length = in.u16(); length > 0; --length) {
            units.push_back(char16_t(in.u16()));
        }
        strings.push_back(Reader::utf8(units));
    }
    return strings;
}

namespace {

// One node of the version block: its key, its value's bytes and its children.
struct VersionNode {
    std::string key;
    WORD type = 0;  // 1: the value is text
    Bytes value;
    std::vector<VersionNode> children;
};

// Reads the node at begin and, recursively, its children. The Reader covers the whole block, not a
// slice, so that align4 counts from the block's start at every depth.
VersionNode version_node(Bytes const& data, std::size_t begin) {
    Reader in(data, begin, data.size());
    WORD const length = in.u16();
    WORD const value_length = in.u16();
    VersionNode node;
    node.type = in.u16();
    node.key = in.text();
    in.align4();
    // The value's length is in 16-bit units for text and in bytes for binary data.
    std::size_t const value_bytes = node.type == 1 ? 2u * value_length : value_length;
    std::size_t const value_begin = in.pos();
    in.skip(value_bytes);
    node.value.assign(data.begin() + std::ptrdiff_t(value_begin),
                      data.begin() + std::ptrdiff_t(value_begin + value_bytes));
    // The node's length includes its header, key, value and children, so it marks where the
    // children stop.
    std::size_t const end = begin + length;
    in.align4();
    while (in.pos() < end) {
        node.children.push_back(version_node(data, in.pos()));
        // The recursive call does not report how far it read, so the child's length word is read
        // again to step over it. A child at 40 of length 22 ends at 62, and the next starts at 64.
        Reader child(data, in.pos(), end);
        in.seek(in.pos() + child.u16());
        in.align4();
    }
    return node;
}

// The reference points into the given node, which must outlive it; decode_version keeps the root
// alive for this reason.
VersionNode const& child(VersionNode const& node, std::string const& key) {
    for (auto const& candidate : node.children) {
        if (candidate.key == key) {
            return candidate;
        }
    }
    throw std::runtime_error("the version block has no " + key + " under " + node.key);
}

// A text value up to its terminating zero.
std::string text_value(Bytes const& value) {
    std::u16string units;
    Reader in(value);
    // Stops at the end of the value as well as at a zero, so an empty value gives an empty string.
    while (!in.at_end()) {
        WORD const unit = in.u16();
        if (unit == 0) {
            break;
        }
        units.push_back(char16_t(unit));
    }
    return Reader::utf8(units);
}

std::array<WORD, 4> version_words(Reader& in) {
    DWORD const high = in.u32();
    DWORD const low = in.u32();
    // Puts the most significant word first: 0x00010002 and 0x00030004 give 1, 2, 3, 4.
    return {WORD(high >> 16), WORD(high & 0xFFFF), WORD(low >> 16), WORD(low & 0xFFFF)};
}

void fixed_part(Bytes const& value, platform::VersionInfo& version) {
    Reader in(value);
    if (in.u32() != kFixedInfoSignature) {
        throw std::runtime_error("the version block's fixed part has no signature");
    }
    in.u32();  // structure version
    version.file_version = version_words(in);
    version.product_version = version_words(in);
    version.file_flags_mask = in.u32();
    version.file_flags = in.u32();
    version.file_os = in.u32();
    version.file_type = in.u32();
    version.file_subtype = in.u32();
    // Read in a statement of its own so that the high half surely comes first, and held in 64 bits
    // so that the shift by 32 keeps it.
    std::uint64_t const date_high = in.u32();
    version.file_date = (date_high << 32) | in.u32();
}

}  // namespace

platform::VersionInfo decode_version(Entry const& entry) {
    VersionNode const root = version_node(entry.data, 0);
    if (root.key != "VS_VERSION_INFO") {
        throw std::runtime_error("the version block's root is " + root.key);
    }
    platform::VersionInfo version;
    version.language = entry.language;
    fixed_part(root.value, version);
    auto const& string_info = child(root, "StringFileInfo");
    if (string_info.children.size() != 1) {
        throw std::runtime_error("the version block has not one string table");
    }
    auto const& table = string_info.children.front();
    version.string_table = table.key;
    for (auto const& string : table.children) {
        version.strings.emplace_back(string.key, text_value(string.value));
    }
    Reader translations(child(child(root, "VarFileInfo"), "Translation").value);
    while (!translations.at_end()) {
        // Read before the call below, because the order in which function arguments are evaluated
        // is not fixed. Each translation is a pair of words, language first.
        LANGID const language = translations.u16();
        version.translations.emplace_back(language, translations.u16());
    }
    return version;
}

namespace {

// The directory of an icon group or of a .ico file: the same entries, which end in the image's
// resource number in a group and in the image's offset in a file.
struct IconDirectory {
    std::vector<GroupIconEntry> entries;
    // Parallel to entries for a .ico file, and empty for a group.
    std::vector<DWORD> offsets;
};

IconDirectory icon_directory(Bytes const& data, bool file) {
    Reader in(data);
    in.u16();  // reserved
    if (in.u16() != 1) {
        throw std::runtime_error("the icon directory is not of icons");
    }
    IconDirectory directory;
    directory.entries.resize(in.u16());
    for (auto& entry : directory.entries) {
        entry.width = in.u8();
        entry.height = in.u8();
        entry.colours = in.u8();
        in.u8();  // reserved
        entry.planes = in.u16();
        entry.bits_per_pixel = in.u16();
        entry.size = in.u32();
        // The last field is four bytes in a file and two in a group, so a wrong flag would
        // misplace every entry after the first.
        if (file) {
            directory.offsets.push_back(in.u32());
        } else {
            entry.icon_id = in.u16();
        }
    }
    return directory;
}

}  // namespace

std::vector<GroupIconEntry> decode_group_icon(Bytes const& data) {
    return icon_directory(data, false).entries;
}

std::vector<IcoImage> decode_ico(Bytes const& file) {
    auto const directory = icon_directory(file, true);
    std::vector<IcoImage> images;
    for (std::size_t i = 0; i < directory.entries.size(); ++i) {
        std::size_t const begin = directory.offsets[i];
        std::size_t const end = begin + directory.entries[i].size;
        if (end > file.size()) {
            throw std::runtime_error("an icon image runs past the end of the file");
        }
        images.push_back({directory.entries[i], Bytes(file.begin() + std::ptrdiff_t(begin),
                                                      file.begin() + std::ptrdiff_t(end))});
    }
    return images;
}

IconArgb decode_icon_image(Bytes const& data) {
    Reader in(data);
    DWORD const header_size = in.u32();
    IconArgb image;
    image.width = static_cast<int>(in.u32());
    // The stored height counts both sets of rows: a 32-line image has 64 here.
    image.height = static_cast<int>(in.u32()) / 2;  // the colour rows and the mask rows
    in.u16();                                       // planes
    if (in.u16() != 4 || in.u32() != 0) {
        throw std::runtime_error("the icon image is not an uncompressed 4-bit bitmap");
    }
    // Jumps over the rest of the header by its own stated size; the palette follows directly.
    in.seek(header_size);
    std::array<std::uint32_t, 16> palette{};
    for (auto& colour : palette) {
        std::uint32_t const blue = in.u8();
        std::uint32_t const green = in.u8();
        std::uint32_t const red = in.u8();
        in.u8();
        // Colours are stored blue, green, red and a spare byte. Alpha is set to opaque here, and
        // the mask removes it later.
        colour = 0xFF000000u | (red << 16) | (green << 8) | blue;
    }
    auto const width = std::size_t(image.width);
    auto const height = std::size_t(image.height);
    // Rows are padded to 32 bits, at four bits a pixel for colour and one for the mask. A width of
    // 33 takes 20 and 8 bytes; a width of 3 takes 4 and 4.
    std::size_t const colour_row = (width * 4 + 31) / 32 * 4;
    std::size_t const mask_row = (width + 31) / 32 * 4;
    std::size_t const colours = in.pos();
    std::size_t const mask = colours + colour_row * height;
    // The pixel loop indexes the data directly, without the Reader's checks, so the extent of both
    // row sets is tested first.
    if (mask + mask_row * height > data.size()) {
        throw std::runtime_error("the icon image's rows run past its end");
    }
    image.argb.resize(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        std::size_t const stored = height - 1 - y;  // rows run bottom up
        for (std::size_t x = 0; x < width; ++x) {
            std::uint8_t const pair = data[colours + stored * colour_row + x / 2];
            std::uint8_t const bits = data[mask + stored * mask_row + x / 8];
            // The leftmost pixel is in the highest bit, and likewise in the high half of a colour
            // byte. Pixel 5 uses mask bit 0x04 of byte 0 and the low half of colour byte 2.
            bool const clear = (bits & (0x80 >> (x % 8))) != 0;
            int const index = x % 2 == 0 ? pair >> 4 : pair & 0x0F;
            std::uint32_t const colour = palette[std::size_t(index)];
            image.argb[y * width + x] = clear ? colour & 0x00FFFFFFu : colour;
        }
    }
    return image;
}

}  // namespace resource_reader
