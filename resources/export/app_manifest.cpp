#include "resources/export/app_manifest.h"

#include <algorithm>
#include <cassert>

namespace windows_export {

namespace {

// The compatibility section's identifiers of Windows Vista, 7, 8, 8.1 and 10 (11 shares 10's).
constexpr char const* kSupportedOs[] = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
};

std::string version_string(platform::VersionInfo const& version, std::string const& key) {
    using Entry = std::pair<std::string, std::string>;
    auto const found = std::ranges::find(version.strings, key, &Entry::first);
    assert(found != version.strings.end() && "the version block lacks a key the manifest needs");
    return found->second;
}

// XML text: the five characters with a meaning of their own as entities.
std::string xml_text(std::string const& text) {
    std::string escaped;
    for (char const c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&apos;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string dotted(std::array<WORD, 4> const& version) {
    return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." +
           std::to_string(version[2]) + "." + std::to_string(version[3]);
}

std::string identity(platform::VersionInfo const& version) {
    return "  <assemblyIdentity type=\"win32\" name=\"" +
           xml_text(version_string(version, "InternalName")) + "\" version=\"" +
           dotted(version.file_version) + "\"/>\n  <description>" +
           xml_text(version_string(version, "FileDescription")) + "</description>\n";
}

std::string common_controls() {
    return "  <dependency>\n"
           "    <dependentAssembly>\n"
           "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\"\n"
           "        version=\"6.0.0.0\" processorArchitecture=\"*\"\n"
           "        publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>\n"
           "    </dependentAssembly>\n"
           "  </dependency>\n";
}

std::string execution_level() {
    return "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"
           "    <security>\n"
           "      <requestedPrivileges>\n"
           "        <requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>\n"
           "      </requestedPrivileges>\n"
           "    </security>\n"
           "  </trustInfo>\n";
}

std::string compatibility() {
    std::string text =
        "  <compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">\n"
        "    <application>\n";
    for (char const* id : kSupportedOs) {
        text += std::string("      <supportedOS Id=\"") + id + "\"/>\n";
    }
    return text + "    </application>\n  </compatibility>\n";
}

// Each setting lives in the namespace of the Windows version that brought it.
std::string windows_settings() {
    return "  <application xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"
           "    <windowsSettings>\n"
           "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"
           "true/pm</dpiAware>\n"
           "      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
           "PerMonitorV2, PerMonitor</dpiAwareness>\n"
           "      <activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">"
           "UTF-8</activeCodePage>\n"
           "    </windowsSettings>\n"
           "  </application>\n";
}

}  // namespace

std::string application_manifest(platform::VersionInfo const& version) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n" +
           identity(version) + common_controls() + execution_level() + compatibility() +
           windows_settings() + "</assembly>\n";
}

}  // namespace windows_export
