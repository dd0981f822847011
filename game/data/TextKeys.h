#pragma once
// TextKeys — every text key the code looks up, in one place, so that the data checker can
// prove the shipped texts have them. Add a key here when code starts using it.
#include <array>
#include <string_view>

namespace game {

struct TextKeys {
    // String bag (the player's language).
    static constexpr std::string_view kOk = "ui.ok";
    static constexpr std::string_view kCancel = "ui.cancel";
    static constexpr std::string_view kLevel = "ui.level";
    static constexpr std::string_view kRatingMessage = "ui.rating.message";
    static constexpr std::string_view kRatingButton1 = "ui.rating.button1";
    static constexpr std::string_view kRatingButton2 = "ui.rating.button2";
    static constexpr std::string_view kPushDailyTitle = "push.dailytitle";
    static constexpr std::string_view kPushDailyReward = "push.dailyreward";
    // The seconds under the fail panel's continue button, {0} the number ("{0}s", "{0}초").
    static constexpr std::string_view kContinueSeconds = "ui.continue.seconds";

    // Localization sheet (the device language).
    static constexpr std::string_view kMessageCooltime = "message.cooltime";
    static constexpr std::string_view kMessageTooManyPets = "message.toomanypets";
    static constexpr std::string_view kErrorAdNotReady = "error.message.adnotready";
    static constexpr std::string_view kAllKindsUnlocked = "uicommon_finish";
    static constexpr std::string_view kTutorialPurchasePet = "message.tutorial.purchasepetbutton";
    static constexpr std::string_view kTutorialPurchase10xPets = "message.tutorial.purchase10xpetsbutton";
    static constexpr std::string_view kTutorialAuto = "message.tutorial.autobutton";
    static constexpr std::string_view kTutorial2x1 = "message.tutorial.2xbutton1";
    static constexpr std::string_view kTutorial2x2 = "message.tutorial.2xbutton2";
    static constexpr std::string_view kTutorialUpgrade1 = "message.tutorial.upgradebutton1";
    static constexpr std::string_view kTutorialUpgrade2 = "message.tutorial.upgradebutton2";
    static constexpr std::string_view kDataUnplayable = "message.data.unplayable";

    // Name of a pet kind: "pet.{0}" with the kind filled in; in both sources. The checker adds
    // one key per pet kind once the pet list is known.
    static constexpr std::string_view kPetNameFormat = "pet.{0}";

    static constexpr std::array kStringBagKeys{kOk,
                                               kCancel,
                                               kLevel,
                                               kRatingMessage,
                                               kRatingButton1,
                                               kRatingButton2,
                                               kPushDailyTitle,
                                               kPushDailyReward,
                                               kContinueSeconds};
    static constexpr std::array kSheetKeys{kLevel,
                                           kMessageCooltime,
                                           kMessageTooManyPets,
                                           kErrorAdNotReady,
                                           kAllKindsUnlocked,
                                           kTutorialPurchasePet,
                                           kTutorialPurchase10xPets,
                                           kTutorialAuto,
                                           kTutorial2x1,
                                           kTutorial2x2,
                                           kTutorialUpgrade1,
                                           kTutorialUpgrade2,
                                           kDataUnplayable};
};

} // namespace game
