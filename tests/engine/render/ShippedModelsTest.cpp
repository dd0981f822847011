#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

struct Box3 {
    Vector3 min = Vector3::One() * std::numeric_limits<float>::max();
    Vector3 max = Vector3::One() * -std::numeric_limits<float>::max();
    Vector3 Size() const { return max - min; }
};

// World bounds of every mesh vertex under `t`.
void Grow(const Transform& t, Box3& box) {
    if (auto* r = t.gameObject().GetComponent<MeshRenderer>(); r != nullptr && r->mesh) {
        const Matrix4x4 m = t.localToWorldMatrix();
        for (const Vector3& p : r->mesh->positions) {
            const Vector3 w = m.MultiplyPoint3x4(p);
            box.min = {std::min(box.min.x, w.x), std::min(box.min.y, w.y), std::min(box.min.z, w.z)};
            box.max = {std::max(box.max.x, w.x), std::max(box.max.y, w.y), std::max(box.max.z, w.z)};
        }
    }
    for (const Transform* child : t.children()) {
        Grow(*child, box);
    }
}

int CountParts(const Transform& t) {
    int n = 0;
    for (const Transform* child : t.children()) {
        n += 1 + CountParts(*child);
    }
    return n;
}

class ShippedModelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        ModelBuilder::ClearCache();
        Resources::SetRoot(PETPEN_ASSETS_DIR);
    }
    void TearDown() override {
        Resources::SetRoot("");
        ModelBuilder::ClearCache();
        World::Reset();
    }
};

TEST_F(ShippedModelsTest, EveryModelParsesWithoutErrors) {
    const std::vector<ResourceEntry> files = Resources::LoadAll("Models");
    ASSERT_FALSE(files.empty());
    for (const ResourceEntry& file : files) {
        SCOPED_TRACE(file.path);
        auto text = Resources::LoadText(file.path);
        ASSERT_TRUE(text.has_value());
        const std::string stem = file.path.substr(file.path.find_last_of('/') + 1);
        ModelParseResult parsed = ModelDescription::Parse(*text, stem);
        for (const std::string& e : parsed.errors) {
            ADD_FAILURE() << e;
        }
        ASSERT_TRUE(parsed.model.has_value());
        const ModelDescription& m = *parsed.model;
        // The config names models by file; the root must carry the same name.
        EXPECT_EQ(m.name, stem);
        EXPECT_TRUE(m.shadowHeight.has_value());
        ASSERT_FALSE(m.parts.empty());
        // One root: "Body" first, every other part hangs under it.
        EXPECT_EQ(m.parts.front().name, "Body");
        for (const ModelPart& part : m.parts) {
            if (&part != &m.parts.front()) {
                EXPECT_FALSE(part.parent.empty()) << part.name << " is not under Body";
            }
        }
        const ModelPart* head = m.Find("Head");
        ASSERT_NE(head, nullptr);
        EXPECT_NE(head->primitive, "Empty");
        EXPECT_GE(m.parts.size(), 10u);
        EXPECT_LE(m.parts.size(), 30u);
    }
}

TEST_F(ShippedModelsTest, PartsFollowTheSharedNamingScheme) {
    // Animations look parts up by name, so every pet names the same pieces the same way.
    const std::vector<ResourceEntry> files = Resources::LoadAll("Models");
    ASSERT_FALSE(files.empty());
    for (const ResourceEntry& file : files) {
        SCOPED_TRACE(file.path);
        const ModelDescription* m = ModelBuilder::Describe(file.path);
        ASSERT_NE(m, nullptr);
        auto has = [&](const char* name) { return m->Find(name) != nullptr; };
        for (const char* name : {"Torso", "EyeL", "EyeR"}) {
            EXPECT_TRUE(has(name)) << "no " << name;
        }
        EXPECT_EQ(m->Find("Torso")->parent, "Body");
        EXPECT_EQ(m->Find("Head")->parent, "Body");
        for (const char* eye : {"EyeL", "EyeR"}) {
            // Eyes sit on the head (or on something on it), never on the trunk.
            std::string up = m->Find(eye)->parent;
            while (!up.empty() && up != "Head") {
                up = m->Find(up)->parent;
            }
            EXPECT_EQ(up, "Head") << eye;
        }
        // Pairs come whole: both ears or none, both wings or none.
        EXPECT_EQ(has("EarL"), has("EarR"));
        EXPECT_EQ(has("WingL"), has("WingR"));
        // Four legs, two hind legs (birds), or none (the fish).
        const bool front = has("LegFL") && has("LegFR");
        const bool back = has("LegBL") && has("LegBR");
        EXPECT_EQ(front || has("LegFL") || has("LegFR"), front) << "one front leg";
        EXPECT_EQ(back || has("LegBL") || has("LegBR"), back) << "one hind leg";
        EXPECT_TRUE(back || !front) << "front legs without hind legs";
        // Left parts are on the pet's left (-x), as it faces +z.
        for (const auto& [left, right] : {std::pair{"EyeL", "EyeR"}, std::pair{"EarL", "EarR"},
                                          std::pair{"LegFL", "LegFR"}, std::pair{"LegBL", "LegBR"}}) {
            if (has(left) && m->Find(left)->parent == m->Find(right)->parent) {
                EXPECT_LT(m->Find(left)->position.x, m->Find(right)->position.x) << left;
            }
        }
        // Eyes look forward: in front of the head's centre.
        if (m->Find("EyeL")->parent == "Head") {
            EXPECT_GT(m->Find("EyeL")->position.z, 0.0f);
        }
    }
}

TEST_F(ShippedModelsTest, EveryModelBuildsAPetSizedTreeStandingOnTheGround) {
    const std::vector<ResourceEntry> files = Resources::LoadAll("Models");
    ASSERT_FALSE(files.empty());
    for (const ResourceEntry& file : files) {
        SCOPED_TRACE(file.path);
        const ModelDescription* description = ModelBuilder::Describe(file.path);
        ASSERT_NE(description, nullptr) << "the file has errors and would be drawn as a grey sphere";
        GameObject* pet = ModelBuilder::Load(file.path);
        ASSERT_NE(pet, nullptr);
        Transform* body = pet->transform().Find("Body");
        ASSERT_NE(body, nullptr);
        ASSERT_NE(body->Find("Head"), nullptr);
        EXPECT_EQ(pet->transform().childCount(), 1) << "parts outside Body";
        EXPECT_EQ(CountParts(pet->transform()), static_cast<int>(description->parts.size()));

        Box3 box;
        Grow(pet->transform(), box);
        const Vector3 size = box.Size();
        const float across = std::max(size.x, size.z);
        EXPECT_GE(across, 0.6f);
        EXPECT_LE(across, 2.5f);
        EXPECT_GE(size.x, 0.5f);
        EXPECT_LE(size.y, 2.5f);
        EXPECT_GE(size.y, 0.4f);
        // Feet on the ground: not sunk below it, not floating above it (swimmers hover a little).
        EXPECT_GE(box.min.y, -0.05f);
        EXPECT_LE(box.min.y, 0.2f);
        // Roughly centred on its own origin, so pets scale and turn in place.
        EXPECT_LE(std::abs(box.min.x + box.max.x) * 0.5f, 0.25f);
        EXPECT_LE(std::abs(box.min.z + box.max.z) * 0.5f, 0.4f);
        // The shadow lies on the ground the feet stand on.
        ASSERT_TRUE(description->shadowHeight.has_value());
        EXPECT_NEAR(*description->shadowHeight, 0.0f, 0.05f);
        DestroyImmediate(pet);
    }
}

TEST_F(ShippedModelsTest, EveryConfiguredPetHasAModel) {
    // The animal list names the models; every kind the game can spawn must have its file.
    const std::vector<std::string> kinds = {
        "Chick", "Rabbit",  "Cat",      "Dog",     "Hamster", "Pig",     "Frog",    "Duck",
        "Sheep", "Penguin", "Bear",     "Fox",     "Panda",   "Koala",   "Cow",     "Monkey",
        "Owl",   "Turtle",  "Hedgehog", "Raccoon", "Seal",    "Mouse",   "Deer",    "Squirrel",
        "Lion",  "Tiger",   "Elephant", "Giraffe", "Horse",   "Unicorn", "Goldfish"};
    auto config = Resources::LoadText("Config/AnimalListObject");
    ASSERT_TRUE(config.has_value());
    // Model paths are the <string> values naming "Models/..."; comments mention them too.
    const std::string open = "<string>Models/";
    std::set<std::string> named;
    for (std::size_t at = config->find(open); at != std::string::npos; at = config->find(open, at + 1)) {
        const std::size_t from = at + open.size() - std::string("Models/").size();
        named.insert(config->substr(from, config->find('<', from) - from));
    }
    EXPECT_EQ(named.size(), kinds.size());
    for (const std::string& kind : kinds) {
        EXPECT_TRUE(named.count("Models/" + kind)) << kind << " is not in the animal list";
    }
    for (const std::string& path : named) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(Resources::Resolve(path).has_value());
        EXPECT_NE(ModelBuilder::Describe(path), nullptr);
    }
}

} // namespace
} // namespace engine
