/*
 * Keeps whatever the resource lookup returns, so a failed load also drops earlier bytes.
 */
#include "game/data/ResourcesTextLoader.h"

#include "engine/resources/Resources.h"

namespace game {

bool ResourcesTextLoader::LoadTextAsset(const std::string& fileName) {
    m_textAsset = engine::Resources::LoadBytes(fileName);
    return m_textAsset.has_value();
}

} // namespace game
