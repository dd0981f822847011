// A font that is fetched when needed: until it arrives its texts draw from the fonts there are
// (the languages' names font) without an error; once it is here and the library looks again,
// they draw from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/resources/LateFiles.h"
#include "engine/resources/Resources.h"
#include "engine/text/FontLibrary.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Fetch does nothing and Poll gives the same public state for any name, so the font stays on its
// way until the test changes that field.
class OneLateFile : public LateFiles::Source {
public:
    explicit OneLateFile(std::string file) : m_file(std::move(file)) {}
    std::vector<std::string> Files() const override { return {m_file}; }
    void Fetch(const std::string&) override {}
    LateFiles::State Poll(const std::string&) override { return state; }
    LateFiles::State state = LateFiles::State::Fetching;

private:
    std::string m_file;
};

TEST(FontLibraryLateTest, LateFontIsTakenUpOnceItArrives) {
    // An empty root brings back the default assets folder, whose path has to be read before the
    // root is moved to the temporary one.
    Resources::SetRoot("");
    const fs::path shipped = fs::path(Resources::Root()) / "Font";
    ASSERT_TRUE(fs::exists(shipped / "LanguageNames.otf")) << shipped;
    const fs::path root = fs::path(::testing::TempDir()) / ("petpen-late-font-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Font");
    Resources::SetRoot(root.string());
    auto late = std::make_unique<OneLateFile>("Font/NotoSansCJKjp-Black.otf");
    // Kept to change the state later, since the unique_ptr is moved away on the next line.
    OneLateFile* source = late.get();
    LateFiles::SetSource(std::move(late));

    const fs::path jp = root / "Font" / "NotoSansCJKjp-Black.otf";
    FontConfig config;
    config.latinRegular = config.latinBold = {(shipped / "BALOO-REGULAR.ttf").string()};
    // Only the CJK entries name the late file. The Latin and names fonts use full paths into the
    // shipped folder, because the temporary root holds no fonts.
    config.cjkRegular = config.cjkBold = {jp.string()};
    config.anyFont = {(shipped / "LanguageNames.otf").string()};
    FontLibrary fonts(config);
    LogCapture log;
    // Asked for without a callback; the library's own behaviour is what is tested, not the answer.
    LateFiles::Need("Font/NotoSansCJKjp-Black");

    const FontStack& before = fonts.Stack("Font/NotoSansCJKjp-Black");
    const auto name = before.Find(U'語');
    ASSERT_NE(name.face, nullptr);
    EXPECT_NE(name.index, 0) << "the language's own name shows from the names font";
    EXPECT_NE(name.face->label().find("LanguageNames"), std::string::npos) << name.face->label();
    // Index 0 means that no font in the stack has the character, which shows that the late font is
    // not in use yet.
    EXPECT_EQ(before.Find(U'こ').index, 0) << "the names font holds nothing else";
    EXPECT_FALSE(log.Contains("no font file")) << "a font on its way is no error";

    // The file is put in place before the state turns to Here, so that whoever acts on the arrival
    // finds it on disk.
    fs::copy_file(shipped / "NotoSansCJKjp-Black.otf", jp);
    source->state = LateFiles::State::Here;
    ASSERT_TRUE(LateFiles::Tick());
    // The first stack was built while the file was missing. After Rescan the stack is asked for
    // anew instead of using the old reference.
    fonts.Rescan();
    const auto kana = fonts.Stack("Font/NotoSansCJKjp-Black").Find(U'こ');
    ASSERT_NE(kana.face, nullptr);
    EXPECT_NE(kana.index, 0);
    EXPECT_NE(kana.face->label().find("NotoSansCJKjp-Black.otf"), std::string::npos) << kana.face->label();
    EXPECT_EQ(kana.face->familyName(), "Noto Sans CJK JP");

    // Source and root outlive this test, so they are reset before the folder goes.
    LateFiles::SetSource(nullptr);
    Resources::SetRoot("");
    fs::remove_all(root);
}

} // namespace
} // namespace engine
