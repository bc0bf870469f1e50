// docs/architecture.md against the tree as it stands: a newcomer finds every folder of src/ on the
// page, and every folder or file the page names by its full path exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot{VEMORA_SOURCE_DIR};

std::string Page() {
    std::ifstream in(kRoot / "docs" / "architecture.md", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Folders of src/ that hold sources, as "src/a/b/".
std::set<std::string> SourceFolders() {
    std::set<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / "src")) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        out.insert(fs::relative(entry.path().parent_path(), kRoot).generic_string() + "/");
    }
    return out;
}

TEST(ArchitecturePage, NamesEveryFolderOfSrc) {
    const std::string page = Page();
    ASSERT_FALSE(page.empty());
    for (const std::string& folder : SourceFolders())
        EXPECT_NE(page.find("`" + folder + "`"), std::string::npos) << folder << " is not on the page";
}

TEST(ArchitecturePage, NamesNoFolderOrFileThatIsGone) {
    const std::string page = Page();
    // Full paths in backticks: `src/a/b/` or `src/a/b.h` (globs and placeholders are not checked).
    const std::regex path(R"(`((?:src|tests|data|tools|bench)/[A-Za-z0-9_./-]*)`)");
    int checked = 0;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), path); it != std::sregex_iterator(); ++it) {
        const std::string named = (*it)[1].str();
        EXPECT_TRUE(fs::exists(kRoot / named)) << named << " is named on the page but does not exist";
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

}  // namespace
