#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>

// A new empty folder under the temporary folder (or the given one), removed with all it holds at
// the end of the scope.
class CTempFolder {
public:
    explicit CTempFolder(
        const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
        std::string sTemplate = parent / "sautelon-XXXXXX";
        if (mkdtemp(sTemplate.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a temporary folder from " << sTemplate;
        }
        m_path = sTemplate;
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    ~CTempFolder() { std::filesystem::remove_all(m_path); }

    const std::filesystem::path& Path() const { return m_path; }

    // Names of everything in the folder and below, relative to it.
    std::set<std::string> Entries() const {
        std::set<std::string> entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path)) {
            entries.insert(entry.path().lexically_relative(m_path).string());
        }
        return entries;
    }

private:
    std::filesystem::path m_path;
};
