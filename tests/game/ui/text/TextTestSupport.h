#pragma once
// Shared set-up of the text binding tests: a clean world, in-memory preferences, an English
// device and the shipped assets (string bags and font subsets), unless a test points the
// resources elsewhere.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/GameReset.h"
#include "game/data/LogicDataManager.h"
#include "game/data/StringBagStorage.h"

namespace game::testing {

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameReset::All();
        engine::Device::SetLanguage(engine::SystemLanguage::English);
        engine::Resources::SetRoot(PETPEN_ASSETS_DIR);
    }
    void TearDown() override { GameReset::All(); }

    static StringBagStorage& Bag() { return LogicDataManager::Instance()->StringBag(); }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::World::Get().Step(1.0f / 60.0f);
        }
    }
    // A root canvas to build on.
    static engine::GameObject& Canvas() {
        engine::GameObject* root = engine::GameObject::Create("Canvas");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        return *root;
    }
    // A text on its own object under parent (or at the root).
    static engine::Text* MakeText(engine::GameObject* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create("Text", parent ? &parent->transform() : nullptr);
        return go->AddComponent<engine::Text>();
    }
};

} // namespace game::testing
