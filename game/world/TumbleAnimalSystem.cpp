/*
 * Fills the pen with pets, keeps them registered by ID, finds each one ground to stand on and
 * carries a cleared stage over into the next level. Placement runs in one direction: a pet count
 * gives a zoom, the zoom a ground rectangle, a point in it the nearest free spot, and the new pet
 * is registered and then moved there. SetMenuAnimal and LoadAnimals set the stage fields first,
 * then start a routine that places one pet per frame. LayStagePair and CheckClear later read and
 * settle those same fields. The spawn rectangle comes from SetRandomSpawnPositions, so that call
 * belongs before a layout.
 */
#include "game/world/TumbleAnimalSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Str.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Ray.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/CommonLogic.h"
#include "game/data/AnimalListObject.h"
#include "game/data/ConstValueObject.h"
#include "game/data/LevelDataObject.h"
#include "game/profile/UserManager.h"
#include "game/sound/AudioClipType.h"
#include "game/sound/SoundEffect.h"
#include "game/world/AnimalComponent.h"
#include "game/world/CameraSizeController.h"
#include "game/world/EffectComponent.h"
#include "game/world/InstantiationHelper.h"
#include "game/world/PenClearPanel.h"
#include "game/world/PenFreeArea.h"
#include "game/world/PenMainScreen.h"
#include "game/world/PenTutorial.h"
#include "game/world/PetTemplates.h"
#include "game/world/StarFlight.h"

namespace game {
namespace {

// Reference portrait screen the spawn rectangle was tuned for.
constexpr float kReferenceAspect = 750.0f / 1336.0f;
// World height of a pen pet (model units times the template's scale).
constexpr float kPetHeight = 1.35f * PetTemplates::kPetScale;

// Hands out a plugged-in pointer, or null once the object it was bound to is gone. A pointer
// plugged in without a lifetime object is returned as it is, so callers still have to test for
// null.
template <typename T> T* Plugged(T* pointer, bool bound, const engine::Ref<engine::Object>& life) {
    return bound && !life ? nullptr : pointer;
}

} // namespace

// Destroys no pet by itself: RemoveAnimalObject calls DestroyObject on the pets before it clears
// the same registry.
void TumbleAnimalSystem::Initialize() {
    animals.Clear();
    State = STATE::VALID;
}

void TumbleAnimalSystem::OnEnable() {
    // The callback captures this component, so the token has to be kept: OnDisable needs it to
    // unsubscribe before the component goes away.
    m_penClearToken = UserManager::PenClearRequested.Subscribe([this] { RemoveAllAnimals(); });
}

void TumbleAnimalSystem::OnDisable() {
    UserManager::PenClearRequested.Unsubscribe(m_penClearToken);
    m_penClearToken = 0;
}

// --- the other screens --------------------------------------------------------------------------

void TumbleAnimalSystem::SetMainScreen(PenMainScreen* screen, engine::Object* lifetime) {
    m_mainScreen = screen;
    m_mainScreenLife = lifetime;
    // An expired lifetime reference and one that was never given both read as empty, so this flag
    // records which case it is. With a null lifetime the pointer is never checked, and the caller
    // must keep the screen alive until it is replaced.
    m_mainScreenBound = lifetime != nullptr;
}

void TumbleAnimalSystem::SetClearPanel(PenClearPanel* panel, engine::Object* lifetime) {
    m_clearPanel = panel;
    m_clearPanelLife = lifetime;
    m_clearPanelBound = lifetime != nullptr;
}

void TumbleAnimalSystem::SetTutorial(PenTutorial* tutorial, engine::Object* lifetime) {
    m_tutorial = tutorial;
    m_tutorialLife = lifetime;
    m_tutorialBound = lifetime != nullptr;
}

PenMainScreen* TumbleAnimalSystem::MainScreen() const {
    return Plugged(m_mainScreen, m_mainScreenBound, m_mainScreenLife);
}

PenClearPanel* TumbleAnimalSystem::ClearPanel() const {
    return Plugged(m_clearPanel, m_clearPanelBound, m_clearPanelLife);
}

PenTutorial* TumbleAnimalSystem::Tutorial() const {
    return Plugged(m_tutorial, m_tutorialBound, m_tutorialLife);
}

bool TumbleAnimalSystem::IsTutorial() const {
    const PenTutorial* tutorial = Tutorial();
    return tutorial != nullptr && tutorial->IsTutorial();
}

bool TumbleAnimalSystem::Is3DTutorial() const {
    const PenTutorial* tutorial = Tutorial();
    return tutorial != nullptr && tutorial->Is3DTutorial();
}

// True only while the tutorial restricts merging to chosen pets and this ID is not among them.
// Without a tutorial, or with one that holds no merge pets, nothing is blocked.
bool TumbleAnimalSystem::IsBlockedByTutorial(int id) const {
    const PenTutorial* tutorial = Tutorial();
    return tutorial != nullptr && tutorial->HasMergePets() && !tutorial->MergePetsHoldId(id);
}

int TumbleAnimalSystem::GetCurrentLevelAnimalCount() const {
    if (const PenMainScreen* screen = MainScreen()) {
        return screen->GetCurrentLevelAnimalCount();
    }
    // Without a main screen the level record decides, limited to the kinds unlocked so far: a
    // record of 12 with a highest pet ID of 9 gives 9.
    return std::min(CurrentLevelData().animalcount, UserManager::Instance()->MaxPetID());
}

LevelData TumbleAnimalSystem::CurrentLevelData() {
    return LevelDataObject::Instance().RecordForLevel(UserManager::Instance()->Level());
}

// --- positions ----------------------------------------------------------------------------------

void TumbleAnimalSystem::SetRandomSpawnPositions(bool isMain) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // The rectangle follows the pen camera's view: deeper on narrower screens; on wider ones the
    // camera keeps the reference height (CameraSizeController), so the depth stays the reference's.
    const float a = std::max(kReferenceAspect / (w / h), 1.0f);
    // The vectors' y holds world z. A 750 by 1336 screen gives a = 1 and a main depth of -18 to
    // 20; 750 by 1624 gives a of about 1.22 and a depth of about -21.9 to 24.3. The width stays at
    // -7 to 7, and ZoomFactor widens both later.
    randomSpawnMinPosition = engine::Vector2(-7.0f, -18.0f * a);
    randomSpawnMaxPosition = engine::Vector2(7.0f, (isMain ? 20.0f : 17.5f) * a);
}

// Tells how much larger the view is for this many pets than at the base camera size. The first
// step comes when the count reaches cameraSizeStart, because of the + 1: with base 10, start 5 and
// 0.5 per pet, 7 pets give 3 steps and 11.5 / 10 = 1.15. The size is capped before the division,
// so the cap is a camera size and not a factor.
float TumbleAnimalSystem::ZoomFactor(int count) const {
    const float base = CameraSizeController::CameraSize;
    if (base <= 0.0f) {
        // No pen camera sized yet: an unzoomed pen rather than a division by zero.
        return 1.0f;
    }
    const ConstValueObject& values = ConstValueObject::Instance();
    const float extra = static_cast<float>(std::max(count - values.cameraSizeStart + 1, 0));
    return std::min(base + values.adjustCameraSizeValue * extra, values.maximumCameraSizeValue) / base;
}

// Ground rectangle where pets may stand: the zoomed spawn rectangle cut down to the ground seen
// through the part of the screen the interface leaves free. Whenever that visible part can't be
// worked out or comes out empty, the zoomed rectangle is returned whole, so callers still get an
// area to place pets in.
PenArea TumbleAnimalSystem::StandArea(int count) const {
    const float f = ZoomFactor(count);
    const PenArea outer{randomSpawnMinPosition.x * f, randomSpawnMaxPosition.x * f,
                        randomSpawnMinPosition.y * f, randomSpawnMaxPosition.y * f};
    const PenMainScreen* screen = MainScreen();
    const engine::Camera* camera = penCamera.Get();
    engine::Rect free;
    if (screen == nullptr || camera == nullptr || !screen->PenFreeArea(free)) {
        return outer;
    }
    if (engine::Rect message; Tutorial() != nullptr && Tutorial()->MessageArea(message)) {
        free = PenFreeArea::Carve(free, {message});
    }
    // A pet stands on its feet: its body rises over the point, so the top edge keeps a pet's
    // height clear of the interface and the sides half its width.
    const engine::Vector3 feet = camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f});
    const engine::Vector3 head = camera->WorldToScreenPoint({0.0f, kPetHeight, 0.0f});
    // The on-screen height of a pet at the world origin stands in for pets everywhere in the pen;
    // perspective makes the real value differ a little with depth.
    const float tall = std::abs(head.y - feet.y);
    const float xMin = free.xMin() + tall * 0.4f;
    const float xMax = free.xMax() - tall * 0.4f;
    const float yMin = free.yMin() + tall * 0.15f;
    const float yMax = free.yMax() - tall;
    if (xMax <= xMin || yMax <= yMin) {
        return outer;
    }
    // Follows a screen point down to the ground plane y = 0. A ray from height 10 with direction.y
    // of -0.5 lands at t = 20. A nearly level ray is refused before the division, and t at or
    // below 0 means the plane lies behind the ray's start.
    const auto ground = [camera](float x, float y, engine::Vector3& at) {
        const engine::Ray ray = camera->ScreenPointToRay({x, y});
        if (std::abs(ray.direction.y) < 1e-5f) {
            return false;
        }
        const float t = -ray.origin.y / ray.direction.y;
        at = ray.origin + ray.direction * t;
        return t > 0.0f;
    };
    engine::Vector3 bl, tl, tr, br;
    if (!ground(xMin, yMin, bl) || !ground(xMin, yMax, tl) || !ground(xMax, yMax, tr) ||
        !ground(xMax, yMin, br)) {
        return outer;
    }
    // A tilted camera turns the screen rectangle into a trapezoid on the ground, so the inner
    // value of each side is taken: left corners at x = -6 and -8 give minX = -6. The min and max
    // around nearZ and farZ keep the z range ordered whichever way the camera looks along z.
    const float nearZ = std::max(bl.z, br.z);
    const float farZ = std::min(tl.z, tr.z);
    const PenArea seen{std::max(bl.x, tl.x), std::min(br.x, tr.x), std::min(nearZ, farZ),
                       std::max(nearZ, farZ)};
    const PenArea both = outer.Intersect(seen);
    return both.IsEmpty() ? outer : both;
}

engine::Vector3 TumbleAnimalSystem::GetRandomPosition(int count) const {
    const PenArea area = StandArea(count);
    const float x = CommonLogic::GetRandomValue(area.minX, area.maxX);
    const float z = CommonLogic::GetRandomValue(area.minZ, area.maxZ);
    return {x, 0.0f, z};
}

engine::Vector3 TumbleAnimalSystem::GetSpreadPosition(int count,
                                                      const std::vector<engine::Vector3>& placed) const {
    // Draws eight random points and keeps the one whose closest placed neighbour is farthest away,
    // which spreads pets without a grid. The first draw counts as one of the eight, so the loop
    // starts at 1. With nothing placed yet, that first draw is returned.
    constexpr int kCandidates = 8;
    engine::Vector3 best = GetRandomPosition(count);
    if (placed.empty()) {
        return best;
    }
    // Squared distances are enough here because they are only compared with each other, and height
    // is left out.
    const auto nearest = [&placed](engine::Vector3 p) {
        float d = std::numeric_limits<float>::max();
        for (const engine::Vector3& q : placed) {
            d = std::min(d, (p.x - q.x) * (p.x - q.x) + (p.z - q.z) * (p.z - q.z));
        }
        return d;
    };
    float bestDistance = nearest(best);
    for (int i = 1; i < kCandidates; ++i) {
        const engine::Vector3 candidate = GetRandomPosition(count);
        const float d = nearest(candidate);
        if (d > bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

float TumbleAnimalSystem::PersonalRadius(const AnimalComponent& pet) {
    const engine::Collider* collider = pet.collider.Get();
    if (collider == nullptr) {
        return kDefaultPetRadius;
    }
    // The shape's reach over the ground from the pet's centre, whichever way the pet faces.
    const auto off = [](engine::Vector3 c) { return std::sqrt(c.x * c.x + c.z * c.z); };
    // The centre's offset is added because it swings around the pet as it turns: radius 0.5 with a
    // centre at x 0.3 and z 0.4 reaches 0.5 + 0.5 = 1.0.
    if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(collider)) {
        return capsule->radius + off(capsule->center);
    }
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(collider)) {
        return sphere->radius + off(sphere->center);
    }
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider)) {
        // Half the footprint's diagonal covers the corners at any yaw: a 3 by 4 box reaches 2.5.
        return 0.5f * std::sqrt(box->size.x * box->size.x + box->size.z * box->size.z) + off(box->center);
    }
    return kDefaultPetRadius;
}

// Pet count that sizes the ground for pets already standing, as LateUpdate needs it: the stage's
// kinds during a stage, the unlocked kinds in the menu.
int TumbleAnimalSystem::LayoutCount() const {
    return m_inStage ? GetCurrentLevelAnimalCount() : UserManager::Instance()->MaxPetID();
}

// Finds the ground nearest to a wanted point where a body of this radius touches no other pet, the
// goldfish included. Positions are only read, so the caller does the moving. A pet that is already
// registered must be passed as `ignore`, or it would find its own spot taken. If the pen is too
// full, the least crowded point comes back instead, so the result can still overlap.
engine::Vector3 TumbleAnimalSystem::FindFreeGround(engine::Vector3 near, float radius, int count,
                                                   const AnimalComponent* ignore) const {
    const PenArea area = StandArea(count);
    struct Other {
        float x, z, reach;
    };
    std::vector<Other> others;
    const auto add = [&](const AnimalComponent* pet) {
        if (pet != nullptr && pet != ignore && !pet->gameObject().IsDestroying()) {
            const engine::Vector3 p = pet->transform().position();
            // Both radii are summed here, so a room of 0 means just touching: radii 1 and 0.5 with
            // centres 2 apart leave 0.5.
            others.push_back({p.x, p.z, radius + PersonalRadius(*pet)});
        }
    };
    for (const AnimalMap::Entry& entry : animals.Entries()) {
        for (const engine::Ref<AnimalComponent>& ref : entry.pets) {
            add(ref.Get());
        }
    }
    add(goldfish.Get());
    // Room at a point: how far it is from touching the nearest other body (negative inside one).
    const auto room = [&others](float x, float z) {
        float best = std::numeric_limits<float>::max();
        for (const Other& o : others) {
            best = std::min(best, std::sqrt((x - o.x) * (x - o.x) + (z - o.z) * (z - o.z)) - o.reach);
        }
        return best;
    };
    // The wanted point is pulled into the area first, and distances below are measured from the
    // pulled point. With no other pets the room is the largest float, so this point is returned at
    // once.
    const float nx = std::clamp(near.x, area.minX, area.maxX);
    const float nz = std::clamp(near.z, area.minZ, area.maxZ);
    if (room(nx, nz) >= 0.0f) {
        return {nx, 0.0f, nz};
    }
    // Every point of a grid over the area, a quarter of a pet apart: the nearest free one, else
    // the one with the most room.
    const float step = std::max(radius * 0.5f, 0.05f);
    // The + 1 puts points on both edges: a width of 14 with a step of 0.5 gives 29 columns. When
    // the cap applies, the same number of points is stretched over the full width, so the spacing
    // grows but the edges are still reached.
    const int columns = std::min(static_cast<int>((area.maxX - area.minX) / step) + 1, 400);
    const int rows = std::min(static_cast<int>((area.maxZ - area.minZ) / step) + 1, 400);
    engine::Vector3 nearestFree{nx, 0.0f, nz};
    float nearestFreeDistance = std::numeric_limits<float>::max();
    engine::Vector3 roomiest{nx, 0.0f, nz};
    float roomiestRoom = room(nx, nz);
    for (int r = 0; r < rows; ++r) {
        const float z =
            rows > 1 ? area.minZ + (area.maxZ - area.minZ) * static_cast<float>(r) / (rows - 1) : nz;
        for (int c = 0; c < columns; ++c) {
            const float x = columns > 1
                                ? area.minX + (area.maxX - area.minX) * static_cast<float>(c) / (columns - 1)
                                : nx;
            const float here = room(x, z);
            if (here >= 0.0f) {
                const float d = (x - nx) * (x - nx) + (z - nz) * (z - nz);
                if (d < nearestFreeDistance) {
                    nearestFreeDistance = d;
                    nearestFree = {x, 0.0f, z};
                }
            } else if (here > roomiestRoom) {
                roomiestRoom = here;
                roomiest = {x, 0.0f, z};
            }
        }
    }
    // An untouched distance means no grid point was free.
    return nearestFreeDistance < std::numeric_limits<float>::max() ? nearestFree : roomiest;
}

engine::Vector3 TumbleAnimalSystem::GetFreeRandomPosition(int count, float radius) const {
    return FindFreeGround(GetRandomPosition(count), radius, count);
}

// Moves a pet only if it stands outside the current area, and returns whether it did. Its height
// is kept, and it is left out of the search so that it does not block itself.
bool TumbleAnimalSystem::BringIntoFreeArea(AnimalComponent& pet, int count) {
    const PenArea area = StandArea(count);
    const engine::Vector3 at = pet.transform().position();
    if (area.Contains(at.x, at.z)) {
        return false;
    }
    const engine::Vector3 to = FindFreeGround(at, PersonalRadius(pet), count, &pet);
    pet.transform().SetPosition({to.x, at.y, to.z});
    return true;
}

// Pushes overlapping pets apart a little each frame. It runs after the Update calls, so it works
// on the positions pets moved to in this frame.
void TumbleAnimalSystem::LateUpdate() {
    if (!personalSpace) {
        return;
    }
    m_bodies.clear();
    m_bodyPets.clear();
    const auto add = [this](AnimalComponent* pet) {
        if (pet == nullptr || pet->gameObject().IsDestroying() || !pet->gameObject().activeInHierarchy()) {
            return;
        }
        const engine::Vector3 p = pet->transform().position();
        if (!pet->isControllable && p.y > 0.05f) {
            return; // carried by a drag or in a jump: above the others, not among them
        }
        // m_bodies and m_bodyPets are filled in step and matched by index below, so both must be
        // added to together. A pet that is not controllable but stands on the ground still takes
        // part, with its flag passed along.
        m_bodies.push_back({p.x, p.z, PersonalRadius(*pet), pet->isControllable});
        m_bodyPets.push_back(pet);
    };
    for (const AnimalMap::Entry& entry : animals.Entries()) {
        for (const engine::Ref<AnimalComponent>& ref : entry.pets) {
            add(ref.Get());
        }
    }
    add(goldfish.Get());
    if (m_bodies.size() < 2) {
        return;
    }
    // Starting positions are kept to tell which pets were pushed and which of them stood inside
    // the area.
    std::vector<engine::Vector2> before;
    before.reserve(m_bodies.size());
    for (const PenSeparation::Body& b : m_bodies) {
        before.push_back({b.x, b.z});
    }
    // Scaling by the frame time makes the push a speed, so pets part at the same pace at any frame
    // rate. A result of 0 leaves every transform untouched.
    if (m_separation.Resolve(m_bodies, kSeparationSpeed * engine::Time::deltaTime()) == 0) {
        return;
    }
    // A push keeps a pet inside the ground it stands on; it never carries one out of it.
    const PenArea area = StandArea(LayoutCount());
    for (std::size_t i = 0; i < m_bodies.size(); ++i) {
        const PenSeparation::Body& b = m_bodies[i];
        // An exact comparison works because an unpushed body still holds the very floats copied
        // into `before`.
        if (b.x == before[i].x && b.z == before[i].y) {
            continue;
        }
        float x = b.x;
        float z = b.z;
        // A pet pushed from x = 6.9 to 7.2 with maxX at 7 stops at 7. One that started outside is
        // not clamped, since that would snap it to the edge in a single frame.
        if (area.Contains(before[i].x, before[i].y)) {
            x = std::clamp(x, area.minX, area.maxX);
            z = std::clamp(z, area.minZ, area.maxZ);
        }
        engine::Transform& t = m_bodyPets[i]->transform();
        t.SetPosition({x, t.position().y, z});
    }
}

engine::Vector3 TumbleAnimalSystem::GetRandomPosition() const {
    return GetRandomPosition(UserManager::Instance()->LastEnabledPetId());
}

engine::Vector3 TumbleAnimalSystem::GetRandomPositionCount() const {
    return GetRandomPosition(GetCurrentLevelAnimalCount());
}

// --- placing pets -------------------------------------------------------------------------------

AnimalComponent* TumbleAnimalSystem::PlaceAnimal(const std::string& model, engine::Vector3 position, int id) {
    const engine::Prefab* prefab = engine::Prefab::Find(model);
    engine::Transform* parent = animalParent ? &animalParent->transform() : nullptr;
    engine::GameObject* go = InstantiationHelper::Instantiate(prefab, parent, true);
    if (go == nullptr) {
        engine::Log::Error(engine::Str("TumbleAnimalSystem >>> no pet template \"", model, "\" for ID ", id));
        return nullptr;
    }
    go->transform().SetPosition(position);
    // The yaw drawn as ever, spread over the turns that show the pet's face to the camera.
    go->transform().SetLocalEulerAngles(
        {0.0f,
         AnimalComponent::RestYaw(CommonLogic::GetRandomValue(0, 359), AnimalComponent::CameraFacingYaw()),
         0.0f});
    AnimalComponent* pet = go->GetComponent<AnimalComponent>();
    if (pet == nullptr) {
        engine::Log::Error(
            engine::Str("TumbleAnimalSystem >>> template \"", model, "\" has no AnimalComponent"));
        // Without its component the object can't be registered, so no later removal would find it;
        // it is destroyed here.
        engine::Destroy(go);
        return nullptr;
    }
    // The registry files a pet under its ID, so the ID has to be given before AddAnimalComponent.
    pet->Initialize(id);
    AddAnimalComponent(pet);
    return pet;
}

// Second step of placing: the pet's collider can only be measured once the pet exists, so it is
// built at a rough spot and then moved to ground that fits its own radius. Null passes through,
// which lets callers wrap PlaceKind directly.
AnimalComponent* TumbleAnimalSystem::PlaceOnFreeGround(AnimalComponent* pet, int count) {
    if (pet != nullptr) {
        const engine::Vector3 at = pet->transform().position();
        pet->transform().SetPosition(FindFreeGround(at, PersonalRadius(*pet), count, pet));
    }
    return pet;
}

// `kind` picks the model, while `id` is the key the pet is registered and merged under. The two
// are equal for menu and summoned pets, but stage pets use the kind minus 1 as their ID.
AnimalComponent* TumbleAnimalSystem::PlaceKind(int kind, engine::Vector3 position, int id) {
    const AnimalObject* entry = AnimalListObject::Instance().Kind(kind);
    if (entry == nullptr) {
        engine::Log::Error(engine::Str("TumbleAnimalSystem >>> no pet kind ", kind, " in the pet list"));
        return nullptr;
    }
    return PlaceAnimal(entry->model, position, id);
}

AnimalComponent* TumbleAnimalSystem::SummonAnimal(int number, bool autoSave) {
    const int count = UserManager::Instance()->LastEnabledPetId();
    // SummonPetEvent is raised inside this call, before the pet is moved to its final ground
    // below.
    AnimalComponent* pet = SummonAnimal(number, GetFreeRandomPosition(count), autoSave);
    if (pet != nullptr) {
        // Free ground for this pet's own size (the spot was found for a typical one).
        const engine::Vector3 at = pet->transform().position();
        pet->transform().SetPosition(FindFreeGround(at, PersonalRadius(*pet), count, pet));
    }
    return pet;
}

AnimalComponent* TumbleAnimalSystem::SummonAnimal(int number, engine::Vector3 position, bool autoSave) {
    AnimalComponent* pet = PlaceKind(number, position, number);
    if (pet == nullptr) {
        // Nothing entered the pen, so nothing is recorded or announced.
        return nullptr;
    }
    UserManager::Instance()->AddPet(number, autoSave);
    // ForgetSummoned relies on this flag: without it, removing the pet would leave its number in
    // the profile and bring it back on the next run.
    pet->isSummoned = true;
    SummonPetEvent.Raise(number);
    return pet;
}

// Maps a pet number to one of the stage's entry IDs, clamped to those the stage holds. With first
// entry 3 and 4 kinds, number 5 gives 4, number 9 gives 6 and number 1 gives 3. Outside a stage,
// or in one without kinds, the result is -1.
int TumbleAnimalSystem::StageEntryFor(int number) const {
    if (!m_inStage || m_stageKinds <= 0) {
        return -1;
    }
    return std::clamp(number - 1, m_stageFirstEntry, m_stageFirstEntry + m_stageKinds - 1);
}

// Adds the goldfish's pair to the stage, once per stage, and returns the first of the two pets.
// Null means nothing was laid; if a placement failed, the pair stays owed and a later call can try
// again.
AnimalComponent* TumbleAnimalSystem::LayStagePair(int number, engine::Vector3 first, engine::Vector3 second) {
    const int entry = StageEntryFor(number);
    if (entry < 0 || !m_stageLayingOwed) {
        return nullptr;
    }
    // At the goldfish's sides, or the nearest free ground to them.
    AnimalComponent* pet = PlaceOnFreeGround(PlaceKind(entry + 1, first, entry), m_stageKinds);
    if (pet == nullptr) {
        return nullptr;
    }
    if (PlaceOnFreeGround(PlaceKind(entry + 1, second, entry), m_stageKinds) == nullptr) {
        // Half a pair could never be merged away: take the first one back.
        RemoveAnimal(pet, false);
        return nullptr;
    }
    // Counted only once both pets stand, and before the screen is told, so the screen finds the
    // new total.
    ++m_stagePairs;
    m_stageLayingOwed = false;
    if (PenMainScreen* screen = MainScreen()) {
        screen->StagePairsChanged();
    }
    return pet;
}

// Returns the goldfish already in the pen or builds one at the origin. It is held in its own
// reference and never added to `animals`, so clearing, merging and the empty-pen check pass it by,
// and the spacing code has to add it separately.
AnimalComponent* TumbleAnimalSystem::SummonGoldfish() {
    if (goldfish) {
        return goldfish.Get();
    }
    const std::string& model = AnimalListObject::Instance().goldfish.model;
    engine::Transform* parent = animalParent ? &animalParent->transform() : nullptr;
    engine::GameObject* go = InstantiationHelper::Instantiate(engine::Prefab::Find(model), parent, true);
    if (go == nullptr) {
        engine::Log::Error("TumbleAnimalSystem SummonGoldfish >>> no goldfish template \"" + model + "\"");
        return nullptr;
    }
    go->transform().SetPosition(engine::Vector3::Zero());
    go->transform().SetLocalEulerAngles(
        {0.0f, static_cast<float>(CommonLogic::GetRandomValue(0, 359)), 0.0f});
    AnimalComponent* fish = go->GetComponent<AnimalComponent>();
    if (fish == nullptr && goldfishFactory) {
        fish = goldfishFactory(*go);
    }
    if (fish == nullptr) {
        engine::Log::Error("TumbleAnimalSystem SummonGoldfish >>> \"" + model +
                           "\" has no goldfish component");
        engine::Destroy(go);
        return nullptr;
    }
    goldfish = fish;
    fish->Initialize(kGoldfishID);
    return fish;
}

void TumbleAnimalSystem::SetMenuAnimal(std::function<void()> task) {
    m_inStage = false;
    m_stagePairs = 0;
    m_stageLayingOwed = false;
    loadAnimalsDone = std::move(task);
    StopRoutine(kMenuLayoutRoutine);
    // This has to come after the routine is stopped and before the queue is refilled; otherwise
    // the newly restored pets would be dropped from the profile as well.
    DropUnplacedSavedPets();
    if (!m_savedPetsRestored) {
        // The summoned pets of the last run come back with the first menu of this one.
        m_savedPetsRestored = true;
        // The queue is a copy, so the layout can remove failed entries from the profile without
        // disturbing the list it works through.
        m_savedPetsToPlace = UserManager::Instance()->PetIDs();
    }
    StartRoutine(kMenuLayoutRoutine, MenuAnimalRoutine());
}

// IDs still in the queue are recorded in the profile but have no pet in the pen. Removing them
// keeps the two in agreement when a layout is cut short; pets already placed have left the queue
// and are not affected.
void TumbleAnimalSystem::DropUnplacedSavedPets() {
    UserManager* profile = UserManager::Instance();
    for (int id : m_savedPetsToPlace) {
        profile->RemovePet(id);
    }
    m_savedPetsToPlace.clear();
}

// Places one pet of each unlocked kind, then the saved summoned ones, one per frame. The limit is
// read again on each turn because the profile can change between frames.
engine::Routine TumbleAnimalSystem::MenuAnimalRoutine() {
    for (int k = 1; k <= UserManager::Instance()->MaxPetID(); ++k) {
        SoundEffect::Play(AudioClipType::spawn);
        PlaceOnFreeGround(PlaceKind(k, GetFreeRandomPosition(UserManager::Instance()->MaxPetID()), k),
                          UserManager::Instance()->MaxPetID());
        co_await engine::NextFrame{};
    }
    while (!m_savedPetsToPlace.empty()) {
        const int id = m_savedPetsToPlace.front();
        // Taken off the queue before placing, so if the routine is stopped at the wait below,
        // DropUnplacedSavedPets does not remove a pet that already stands.
        m_savedPetsToPlace.erase(m_savedPetsToPlace.begin());
        SoundEffect::Play(AudioClipType::spawn);
        const int count = UserManager::Instance()->LastEnabledPetId();
        if (AnimalComponent* pet =
                PlaceOnFreeGround(PlaceKind(id, GetFreeRandomPosition(count), id), count)) {
            pet->isSummoned = true;
        } else {
            // Nothing stands for the entry in the pen.
            UserManager::Instance()->RemovePet(id);
        }
        co_await engine::NextFrame{};
    }
    // A local copy is called because the callback may start another layout, which would replace
    // loadAnimalsDone while it is still running.
    if (auto done = loadAnimalsDone) {
        done();
    }
}

void TumbleAnimalSystem::LoadAnimals(std::function<void()> taskDone) {
    // A stage empties the pen before its layout; a menu layout still running (Play tapped while
    // the menu pets walk in) would put menu pets into the stage, with IDs that collide with the
    // stage's, and call the stage's callback before its pets are there.
    StopRoutine(kMenuLayoutRoutine);
    DropUnplacedSavedPets();
    loadAnimalsDone = std::move(taskDone);
    m_inStage = true;
    // A stage uses the highest unlocked kinds: with a highest pet ID of 9 and 5 animals, the
    // entries run from 4 to 8, which are kinds 5 to 9. With only 3 unlocked, the first entry is
    // held at 0.
    m_stageFirstEntry = std::max(UserManager::Instance()->MaxPetID() - CurrentLevelData().animalcount, 0);
    m_stageKinds = std::max(GetCurrentLevelAnimalCount(), 0);
    // Each kind is laid twice, so the stage begins with as many pairs as kinds.
    m_stagePairs = m_stageKinds;
    // The goldfish lays one pair into every stage it can (Goldfish: at its time, or as the last
    // free pair starts to merge); the gauge counts it from the start.
    m_stageLayingOwed = m_stageKinds > 0 && goldfish;
    StartRoutine(LoadAnimalsRoutine());
}

// Lays every kind once and then every kind again, so 5 kinds take 10 frames. The range is copied
// to locals and stays fixed while the routine waits between frames. With no kinds, the callback is
// called straight away.
engine::Routine TumbleAnimalSystem::LoadAnimalsRoutine() {
    const int min = m_stageFirstEntry;
    const int count = m_stageKinds;
    for (int pass = 0; pass < 2; ++pass) {
        for (int index = 0; index < count; ++index) {
            SoundEffect::Play(AudioClipType::spawn);
            const int entry = min + index;
            PlaceOnFreeGround(PlaceKind(entry + 1, GetFreeRandomPosition(count), entry), count);
            co_await engine::NextFrame{};
        }
    }
    if (auto done = loadAnimalsDone) {
        done();
    }
}

// --- the registry -------------------------------------------------------------------------------

void TumbleAnimalSystem::AddAnimalComponent(AnimalComponent* component) {
    animals.Add(component->ID, component);
}

void TumbleAnimalSystem::RemoveAnimalComponent(AnimalComponent* component) {
    if (!animals.Remove(component->ID, component)) {
        engine::Log::Error(engine::Str("RemoveAnimalComponent >>> ", component->ID));
    }
}

// The registry entry and the profile record both go by the pet's ID, so they are settled before
// the object is destroyed.
void TumbleAnimalSystem::RemoveAnimal(AnimalComponent* component, bool /*autoSave*/) {
    RemoveAnimalComponent(component);
    ForgetSummoned(*component);
    component->DestroyObject();
}

void TumbleAnimalSystem::ForgetSummoned(AnimalComponent& pet) {
    if (pet.isSummoned) {
        // Clearing the flag first makes a second call for the same pet do nothing, so its number
        // is removed from the profile only once.
        pet.isSummoned = false;
        UserManager::Instance()->RemovePet(pet.ID);
    }
}

// Empties the pen in one sweep. RemoveAnimal is not used here because it takes entries out of the
// registry this loop is walking; the registry is cleared once at the end.
void TumbleAnimalSystem::RemoveAnimalObject() {
    for (const AnimalMap::Entry& entry : animals.Entries()) {
        for (const engine::Ref<AnimalComponent>& ref : entry.pets) {
            if (AnimalComponent* pet = ref.Get()) {
                pet->StopAll();
                ForgetSummoned(*pet);
                pet->DestroyObject();
            }
        }
    }
    animals.Clear();
}

void TumbleAnimalSystem::RemoveAllAnimals() {
    RemoveAnimalObject();
}

void TumbleAnimalSystem::StopAllAnimal() {
    for (const AnimalMap::Entry& entry : animals.Entries()) {
        for (const engine::Ref<AnimalComponent>& ref : entry.pets) {
            if (AnimalComponent* pet = ref.Get()) {
                pet->StopAll();
            }
        }
    }
}

void TumbleAnimalSystem::ContinuePlay() {
    for (const AnimalMap::Entry& entry : animals.Entries()) {
        for (const engine::Ref<AnimalComponent>& ref : entry.pets) {
            if (AnimalComponent* pet = ref.Get()) {
                pet->PlayAIRoutine(0.0f);
            }
        }
    }
}

// Called after pets leave the registry; does nothing more while any remain. On an empty pen it
// pauses the system and ends in RatingPopupDone, which raises the level, so it should be called
// once per emptied stage.
void TumbleAnimalSystem::CheckClear() {
    isClear = animals.HasNoPets();
    if (!isClear) {
        return;
    }
    State = STATE::PAUSE;
    PenMainScreen* screen = MainScreen();
    if (m_stageLayingOwed) {
        // The pen emptied before the goldfish could lay (it was held): the gauge fills up.
        m_stageLayingOwed = false;
        if (screen != nullptr) {
            screen->StagePairsChanged();
        }
    }
    // Levels 1 and 2 skip the prompt even when there is a main screen.
    if (UserManager::Instance()->Level() >= 3 && screen != nullptr) {
        // The popup answers later, when this system may already be gone, so the callback holds a
        // reference it can test instead of a bare `this`.
        engine::Ref<TumbleAnimalSystem> self(this);
        screen->ShowRatingPopup([self] {
            if (self) {
                self->RatingPopupDone();
            }
        });
    } else {
        // Without a main screen no rating prompt can be offered: go straight on.
        RatingPopupDone();
    }
}

// Closes the finished level, and the order matters: the record is read, the clear panel filled and
// the event logged while the profile still holds that level, and the level advances last.
void TumbleAnimalSystem::RatingPopupDone() {
    UserManager* profile = UserManager::Instance();
    const LevelData record = CurrentLevelData();
    if (PenClearPanel* panel = ClearPanel()) {
        panel->SetClearUI();
    }
    const int kinds = AnimalListObject::Instance().KindCount();
    // New kinds are limited to those in the pet list: a highest ID of 9 plus 2 with 10 kinds gives
    // 10.
    profile->SetMaxPetID(std::min(profile->MaxPetID() + record.addanimal, kinds));
    profile->LogAnalyticsEvent(engine::Str("LEVEL", profile->Level()));
    profile->AdvanceLevel();
}

const AnimalMap::List* TumbleAnimalSystem::GetPets(int number) const {
    return animals.Find(number);
}

// Measures the pen in pets of the highest enabled kind, each kind below counting half of the one
// above, since two merge into one. One of the highest, one below it and two below that give 100 +
// 50 + 50 = 200, so the result is 1. A single highest pet gives 0 and an empty pen gives -1.
float TumbleAnimalSystem::GetProgressForNextPet() const {
    const UserManager* profile = UserManager::Instance();
    const int highest = profile->LastEnabledPetId();
    const int current = profile->CurrentPetId();
    float sum = 0.0f;
    for (int k = highest; k >= current; --k) {
        sum +=
            std::pow(0.5f, static_cast<float>(highest - k)) * 100.0f * static_cast<float>(animals.Count(k));
    }
    return (sum - 100.0f) * 0.01f;
}

bool TumbleAnimalSystem::HasFreePair() const {
    const int kinds = AnimalListObject::Instance().KindCount();
    for (const AnimalMap::Entry& entry : animals.Entries()) {
        // The last kind has nothing to merge into. Menu pets carry their kind as ID, so with 10
        // kinds ID 10 is skipped; stage pets carry the kind minus 1, so there the last kind is 9
        // and still counts.
        if (entry.id >= kinds || entry.pets.size() < 2) {
            continue;
        }
        int free = 0;
        for (const engine::Ref<AnimalComponent>& ref : entry.pets) {
            // The size checked above can include pets that are gone or busy, so live controllable
            // ones are counted, stopping at the second.
            if (const AnimalComponent* pet = ref.Get();
                pet != nullptr && pet->isControllable && ++free == 2) {
                return true;
            }
        }
    }
    return false;
}

// Starts at most one merge per call, for the first kind in registry order with two controllable
// pets, and returns whether it found such a pair. During a tutorial it does nothing.
bool TumbleAnimalSystem::AutoMerge() {
    if (IsTutorial()) {
        return false;
    }
    const int kinds = AnimalListObject::Instance().KindCount();
    std::vector<AnimalComponent*> controllable;
    for (const AnimalMap::Entry& entry : animals.Entries()) {
        if (entry.id >= kinds || entry.pets.size() < 2) {
            continue;
        }
        controllable.clear();
        for (const engine::Ref<AnimalComponent>& ref : entry.pets) {
            if (AnimalComponent* pet = ref.Get(); pet != nullptr && pet->isControllable) {
                controllable.push_back(pet);
            }
        }
        if (controllable.size() < 2) {
            continue;
        }
        AnimalComponent* first = controllable[0];
        const engine::Vector3 from = first->transform().position();
        // The first pet is fixed and only its partner is chosen by distance: partners at 4, 2 and
        // 3 give the one at 2. The pair is therefore not necessarily the closest of that kind.
        AnimalComponent* partner = controllable[1];
        float nearest = engine::Vector3::Distance(from, partner->transform().position());
        for (std::size_t i = 2; i < controllable.size(); ++i) {
            const float d = engine::Vector3::Distance(from, controllable[i]->transform().position());
            if (d < nearest) {
                nearest = d;
                partner = controllable[i];
            }
        }
        partner->TryMerge(first);
        return true;
    }
    return false;
}

} // namespace game
