#include "tools/petpen-data/DataCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "tools/petpen-data/DataTool.h"

namespace datatool {
namespace {

namespace fs = std::filesystem;

// A RIFF/WAVE file: format tag 1 (16-bit PCM) or 3 (32-bit float), `frames` frames of silence.
std::string Wav(int formatTag, int channels, int rate, int frames) {
    const int bits = formatTag == 3 ? 32 : 16;
    // Bytes per frame: 16-bit stereo gives 2 * 16 / 8 = 4, so 4000 frames take 16000 bytes. The
    // size is always even, so no RIFF pad byte is needed.
    const int block = channels * bits / 8;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(frames * block);
    std::string out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    // Counts everything behind this field: 4 bytes for WAVE, 24 for the format chunk with its
    // header and 8 for the data header make 36, plus the samples.
    u32(36 + dataSize);
    out += "WAVEfmt ";
    u32(16);
    u16(static_cast<std::uint16_t>(formatTag));
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * block));
    u16(static_cast<std::uint16_t>(block));
    u16(static_cast<std::uint16_t>(bits));
    out += "data";
    u32(dataSize);
    // Zero bytes are silence both as signed 16-bit and as float samples.
    out.append(dataSize, '\0');
    return out;
}

class DataCheckFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the final
        // name is read back from it.
        std::string pattern = (fs::temp_directory_path() / "petpen-datacheck-XXXXXX").string();
        // After a fatal failure in SetUp gtest skips the test body, so no test writes with an
        // empty root, which would put files into the working directory.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        engine::Resources::SetRoot(root.string());
    }
    void TearDown() override {
        // The resource root is static state that outlives the test, so it is replaced before the
        // folder disappears.
        engine::Resources::SetRoot("");
        // With an error_code, remove_all does not throw on a failed cleanup, which would fail a
        // passing test.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // Creates missing parent folders and replaces an existing file. Binary mode keeps the bytes as
    // given, and the temporary stream closes at the end of its statement, so the file is complete
    // before a check reads it.
    void Write(const std::string& file, const std::string& bytes) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file, std::ios::binary) << bytes;
    }
    fs::path root;
};

TEST(DataCheckTest, PetNameKeyIsTheLowerCasedTemplateName) {
    struct Case {
        const char* model;
        const char* key;
    };
    // Only the part behind the last slash counts, at any folder depth or with no folder, and inner
    // capitals get no separator: RedPanda becomes redpanda.
    const std::vector<Case> cases = {
        {"Models/Cat", "pet.cat"},  {"Models/Goldfish", "pet.goldfish"}, {"Models/RedPanda", "pet.redpanda"},
        {"Unicorn", "pet.unicorn"}, {"Models/Pets/Owl", "pet.owl"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataCheck::PetNameKey(c.model), c.key) << c.model;
    }
}

TEST_F(DataCheckFolderTest, EveryClipOfTheTableDecodesAndHasALength) {
    Write("Audio/bgm.wav", Wav(1, 2, 8000, 4000));                    // 16-bit stereo, 0.5 s
    Write("Audio/fever.wav", Wav(3, 1, 4000, 5000));                  // float mono, 1.25 s
    Write("Audio/merge.wav", Wav(1, 1, 8000, 0));                     // decodes, but silent forever
    Write("Audio/newpet.wav", std::string("RIFF\x04\0\0\0WAVE", 12)); // no format chunk
    Write("Audio/open.WAV", Wav(1, 1, 10000, 1234));                  // the extension's case does not matter
    Write("Audio/spawn.mp3", Wav(1, 1, 8000, 800));    // the game reads Ogg Vorbis and WAV only
    Write("Audio/touch.wav", Wav(1, 3, 8000, 800));    // three channels
    Write("Audio/BGM_Start.wav", "not a clip at all"); // markers are not loaded: never checked
    DataCheck::Context context;
    DataCheck::CheckAudioClips(context);
    EXPECT_EQ(context.notes,
              (std::vector<std::string>{"clip bgm: 0.50 s", "clip fever: 1.25 s", "clip open: 0.12 s"}));
    ASSERT_EQ(context.problems.size(), 5u) << ::testing::PrintToString(context.problems);
    EXPECT_EQ(context.problems[0], "Audio/merge: has no sound");
    EXPECT_EQ(context.problems[1].rfind("Audio/newpet: does not decode: ", 0), 0u) << context.problems[1];
    EXPECT_EQ(context.problems[2], "Audio/spawn: spawn.mp3 is neither Ogg Vorbis nor WAV");
    EXPECT_EQ(context.problems[3].rfind("Audio/touch: does not decode", 0), 0u) << context.problems[3];
    EXPECT_EQ(context.problems[4], "Audio/touchpet: missing");
}

TEST_F(DataCheckFolderTest, PetsNeedTextsAndParsingModelsGoldfishIncluded) {
    // Holds both names and goes into all five bags, so the text problem below can only come from
    // the CSV.
    const std::string bag = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                            "<key>pet.cat</key><string>Cat</string>"
                            "<key>pet.goldfish</key><string>Goldfish</string></dict></plist>\n";
    for (const char* name : {"kr", "en", "jp", "cn", "tw"}) {
        Write(std::string("LogicData/StringBag_") + name + ".xml", bag);
    }
    // The goldfish row ends in a comma: its tc cell exists but is empty, which counts as no text.
    Write("Localization/Main.csv", "key,ko,en,ja,sc,tc\npet.cat,a,b,c,d,e\npet.goldfish,a,b,c,d,\n");
    Write("Config/AnimalListObject.xml",
          "<plist version=\"1.0\"><dict><key>animalObjects</key><array>"
          "<dict><key>model</key><string>Models/Cat</string>"
          "<key>modelOnUI</key><string>Models/CatIcon</string></dict>"
          "</array><key>goldfish</key><dict><key>model</key><string>Models/Goldfish</string>"
          "<key>modelOnUI</key><string>Models/Goldfish</string></dict></dict></plist>\n");
    Write("Models/Cat.txt", "model Cat\npart Body sphere\n");
    Write("Models/CatIcon.txt", "model CatIcon\npart Body sphere\npart Hat hat parent Body\n");
    DataCheck::Context context;
    DataCheck::CheckPets(context);
    // Both goldfish fields name the same absent model, yet it is reported once. Pet kinds are
    // numbered from 1.
    EXPECT_EQ(context.problems,
              (std::vector<std::string>{
                  "Models/CatIcon: model of pet kind 1 (Cat) does not parse: line 3: unknown primitive 'hat'",
                  "Localization: key \"pet.goldfish\" of the goldfish has no text for \"tc\"",
                  "Models/Goldfish: model of the goldfish is missing"}));

    // Without a pet list nothing else can be checked.
    fs::remove(root / "Config/AnimalListObject.xml");
    DataCheck::Context empty;
    DataCheck::CheckPets(empty);
    EXPECT_EQ(empty.problems, std::vector<std::string>{"Config/AnimalListObject: missing"});
}

TEST_F(DataCheckFolderTest, EveryCharacterOfAShippedTextIsInItsLanguagesFont) {
    // The shipped subsets; the texts below are fixtures.
    for (const char* font : {"BALOO-REGULAR.ttf", "NotoSansCJKkr-Black.otf", "NotoSansCJKjp-Black.otf",
                             "NotoSansCJKsc-Black.otf"}) {
        fs::create_directories(root / "Font");
        fs::copy_file(fs::path(PETPEN_ASSETS_DIR) / "Font" / font, root / "Font" / font);
    }
    const auto bag = [](const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
               "</dict></plist>\n";
    };
    // é is not in the Latin subset; 鬱 in no subset; the line break is never drawn.
    Write("LogicData/StringBag_en.xml", bag("<key>ui.ok</key><string>Caf\xC3\xA9 ok\\n{0}</string>"
                                            // a language's own name is drawn in its own font
                                            "<key>ui.language.ko</key><string>\xED\x95\x9C</string>"));
    Write("LogicData/StringBag_kr.xml", bag("<key>ui.ok</key><string>\xED\x99\x95\xEC\x9D\xB8</string>"));
    // The lacking character occurs twice in this text but is reported once.
    Write("LogicData/StringBag_jp.xml", bag("<key>ui.ok</key><string>\xE9\xAC\xB1\xE9\xAC\xB1 "
                                            "OK</string><key>ui.no</key><string>no</string>"));
    Write("LogicData/StringBag_cn.xml", bag("<key>ui.ok</key><string>\xE7\xA1\xAE\xE5\xAE\x9A</string>"));
    // No Traditional Chinese subset: one line for the font, none per text.
    Write("LogicData/StringBag_tw.xml",
          bag("<key>ui.ok</key><string>a</string><key>ui.no</key><string>b</string>"));
    // The en cell is quoted because it contains a comma. Column xx holds a character that is
    // reported for sc, yet gives no line, as it is not a known language.
    Write("Localization/Main.csv", "key,ko,en,ja,sc,tc,xx\n"
                                   "ui.ok,\xED\x99\x95\xEC\x9D\xB8,\"Na\xC3\xAFve, \xC3\xA9\xC3\xA9\",OK,"
                                   "\xE9\xAC\xB1,x,\xE9\xAC\xB1\n");
    DataCheck::Context context;
    DataCheck::CheckFonts(context);
    // Bags come before the CSV, and characters of one text follow their order of appearance:
    // U+00EF before U+00E9.
    EXPECT_EQ(
        context.problems,
        (std::vector<std::string>{
            "LogicData/StringBag_en: key \"ui.ok\" (\"en\") has U+00E9 '\xC3\xA9', which Font/BALOO-REGULAR "
            "lacks",
            "LogicData/StringBag_jp: key \"ui.ok\" (\"jp\") has U+9B31 '\xE9\xAC\xB1', which "
            "Font/NotoSansCJKjp-Black lacks",
            "Font/NotoSansCJKtc-Black: font missing (make it with the font-subsets target)",
            "Localization: key \"ui.ok\" (\"en\") has U+00EF '\xC3\xAF', which Font/BALOO-REGULAR lacks",
            "Localization: key \"ui.ok\" (\"en\") has U+00E9 '\xC3\xA9', which Font/BALOO-REGULAR lacks",
            "Localization: key \"ui.ok\" (\"sc\") has U+9B31 '\xE9\xAC\xB1', which "
            "Font/NotoSansCJKsc-Black lacks",
        }));
}

TEST_F(DataCheckFolderTest, AFontFileThatIsNoFontIsReportedOnce) {
    Write("Font/BALOO-REGULAR.ttf", std::string(200, 'x'));
    // Bags without texts need no font, so the four absent fonts stay unreported.
    for (const char* name : {"kr", "jp", "cn", "tw"}) {
        Write(std::string("LogicData/StringBag_") + name + ".xml",
              "<plist version=\"1.0\"><dict></dict></plist>\n");
    }
    Write("Localization/Main.csv", "key,en\n");
    // Keys a and b both need the broken font, which still gives one line. In c, the byte C3 calls
    // for a continuation byte and '(' is none, so the text is invalid whatever the font.
    Write("LogicData/StringBag_en.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
          "<key>a</key><string>x</string><key>b</key><string>y</string>"
          "<key>c</key><string>\xC3(</string></dict></plist>\n");
    DataCheck::Context context;
    DataCheck::CheckFonts(context);
    EXPECT_EQ(context.problems,
              (std::vector<std::string>{"Font/BALOO-REGULAR: BALOO-REGULAR.ttf is not a font",
                                        "LogicData/StringBag_en: key \"c\" (\"en\") is not valid UTF-8"}));
}

// The body goes in unescaped, so callers supply finished XML.
std::string Plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
           "</dict></plist>\n";
}

TEST_F(DataCheckFolderTest, ConfigurationRecordsMustExistBeCompleteAndPlayable) {
    DataCheck::Context none;
    DataCheck::CheckConfigRecords(none);
    EXPECT_EQ(none.problems,
              (std::vector<std::string>{"Config/ConstValues: missing", "Config/LevelDataObject: missing"}));

    Write(
        "Config/ConstValues.xml",
        Plist(
            "<key>cameraSizeStart</key><integer>10</integer><key>adjustCameraSizeValue</key><real>0.5</real>"
            "<key>maximumCameraSizeValue</key><real>20</real><key>petUpgradeValue</key><integer>10</integer>"
            "<key>MaximumAnimalCount</key><integer>0</integer>"
            "<key>MaximumPurchaseAnimalCount</key><string>ten</string>"
            "<key>AnimalCooltime</key><real>10</real><key>adButtonCondition</key><real>2</real>"
            "<key>ratingPopupEnabledPetID</key><integer>5</integer>"));
    Write("Config/LevelDataObject.xml",
          Plist("<key>basicAnimal</key><integer>3</integer><key>baseHint</key><integer>3</integer>"
                "<key>ADHint</key><integer>3</integer><key>continueTime</key><real>30</real><key>Datas</"
                "key><array>"
                "<dict><key>stagetime</key><integer>0</integer><key>animalcount</key><integer>2</integer>"
                "<key>addanimal</key><integer>1</integer></dict>"
                "<dict><key>stagetime</key><integer>60</integer><key>animalcount</key><integer>5</integer>"
                "<key>addanimal</key><integer>1</integer></dict></array>"));
    const std::string pet = "<dict><key>model</key><string>Models/Cat</string><key>modelOnUI</key>"
                            "<string>Models/Cat</string></dict>";
    Write("Config/AnimalListObject.xml",
          Plist("<key>animalObjects</key><array>" + pet + pet + "</array><key>goldfish</key>" + pet));
    DataCheck::Context context;
    DataCheck::CheckConfigRecords(context);
    EXPECT_EQ(
        context.problems,
        (std::vector<std::string>{
            "Config/ConstValues: field \"goldfishSummonCooltime\" is missing",
            "Config/ConstValues: field \"MaximumAnimalCount\" is 0, which leaves the game unplayable (it "
            "must be from 2 to 10000); the shipped value 60 is used",
            "Config/ConstValues: field \"MaximumPurchaseAnimalCount\" must be an <integer>; the shipped "
            "value "
            "is kept",
            // A widest view below the pen camera's base size on a tall phone zooms the pen in.
            "Config/ConstValues: field \"maximumCameraSizeValue\" is 20, which leaves the game unplayable "
            "(it "
            "must be from 26.2369 to 10000); the shipped value 40 is used",
            "Config/LevelDataObject: Datas[0] >>> field \"stagetime\" is 0, which leaves the game unplayable "
            "(it must be from 1 to 86400); the shipped value 60 is used",
            "Config/LevelDataObject: basicAnimal asks for 3 pet kinds, but the pet list has 2",
            "Config/LevelDataObject: Datas[1] uses 5 pet kinds, but the pet list has 2",
        }));
}

// A value the game refuses is a problem of the report; the game's own log line used to be printed
// beside it, so each such problem showed twice.
TEST_F(DataCheckFolderTest, EachProblemIsPrintedOnce) {
    Write("Config/ConstValues.xml", Plist("<key>MaximumAnimalCount</key><integer>0</integer>"));
    std::ostringstream out;
    std::ostringstream err;
    ::testing::internal::CaptureStderr();
    DataTool::Main({"check", root.string()}, out, err);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    const std::string line = "field \"MaximumAnimalCount\" is 0";
    EXPECT_NE(out.str().find(line), std::string::npos);
    EXPECT_EQ(out.str().find(line), out.str().rfind(line));
    EXPECT_EQ(printed.find(line), std::string::npos) << printed;
}

// An empty or undecodable picture, and a settings file the game cannot read, used to pass.
TEST_F(DataCheckFolderTest, SpritesDecodeAndSettingsFilesRead) {
    DataCheck::Context none;
    DataCheck::CheckSprites(none);
    DataCheck::CheckSettingsFiles(none);
    EXPECT_EQ(none.problems, std::vector<std::string>{"Sprites/logo: missing"})
        << "settings files are optional";

    Write("Sprites/logo.png", "");
    Write("Sprites/badge.png", "not a picture");
    Write("Config/Ads.settings", "garbage\noutcome = fill\nload_seconds = soon\n");
    Write("Config/Options.settings", "# nothing set\n");
    DataCheck::Context context;
    DataCheck::CheckSprites(context);
    DataCheck::CheckSettingsFiles(context);
    EXPECT_EQ(context.problems,
              (std::vector<std::string>{
                  "Sprites/badge: badge.png is not a PNG or JPEG image the game can decode",
                  "Sprites/logo: is empty",
                  "Config/Ads: AdSettings line 1 >>> no '=' in \"garbage\"",
                  "Config/Ads: AdSettings line 3 >>> load_seconds is not a number: \"soon\"",
              }));

    std::ifstream in(std::string(PETPEN_ASSETS_DIR) + "/Sprites/logo.png", std::ios::binary);
    Write("Sprites/logo.png",
          std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    fs::remove(root / "Sprites/badge.png");
    DataCheck::Context sound;
    DataCheck::CheckSprites(sound);
    EXPECT_EQ(sound.problems, std::vector<std::string>{});
}

// Cut fonts used to crash the checker; now they are reported like any other broken font.
TEST_F(DataCheckFolderTest, ACutFontIsReportedAsDamaged) {
    std::ifstream in(std::string(PETPEN_ASSETS_DIR) + "/Font/NotoSansCJKkr-Black.otf", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // On a shorter font, resize would append zero bytes instead of cutting. An unopened file gives
    // an empty string and stops here too.
    ASSERT_GT(font.size(), 30000u);
    font.resize(30000);
    Write("Font/NotoSansCJKkr-Black.otf", font);
    Write("LogicData/StringBag_kr.xml", Plist("<key>a</key><string>\xEC\x95\x88</string>"));
    DataCheck::Context context;
    DataCheck::CheckFonts(context);
    const std::string damaged =
        "Font/NotoSansCJKkr-Black: NotoSansCJKkr-Black.otf is damaged: table 'CFF ' (";
    const std::string cutAt = "runs past the end of the file (30000 bytes)";
    // The other bags and the CSV are not written here and may add lines of their own, so matches
    // are counted instead of comparing the list. Exactly 1 also rules out a repeated report.
    EXPECT_EQ(std::count_if(context.problems.begin(), context.problems.end(),
                            [&](const std::string& p) {
                                return p.rfind(damaged, 0) == 0 && p.find(cutAt) != std::string::npos;
                            }),
              1);
}

} // namespace
} // namespace datatool
