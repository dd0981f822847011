// The language table: a row added by hand must not share what identifies another row, since the
// bag, the sheet, --lang and the stored choice each find a row by one of those.
#include "game/data/LanguageTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace game {
namespace {

TEST(LanguageTable, TheShippedRowsAreUnambiguous) {
    const LanguageTable& table = LanguageTable::Shipped();
    std::set<SupportLanguage> values;
    std::set<std::string> suffixes;
    std::set<std::string> codes;
    std::set<engine::SystemLanguage> devices;
    for (const LanguageRow& row : table.Rows()) {
        SCOPED_TRACE(row.sheetCode);
        EXPECT_NE(row.language, SupportLanguage::kInvalid);
        EXPECT_TRUE(values.insert(row.language).second) << "value used twice";
        EXPECT_TRUE(suffixes.insert(row.bagSuffix).second) << "bag file used twice";
        EXPECT_TRUE(codes.insert(row.sheetCode).second) << "sheet code used twice";
        EXPECT_FALSE(row.pageTag.empty());
        EXPECT_TRUE(row.fontRegion.empty() || row.fontRegion.size() == 2) << row.fontRegion;
        for (engine::SystemLanguage device : row.deviceLanguages) {
            EXPECT_TRUE(devices.insert(device).second) << engine::LanguageName(device) << " claimed twice";
        }
        EXPECT_EQ(table.FromStored(static_cast<std::int32_t>(row.language)), row.language);
        EXPECT_EQ(table.FindSheetCode(row.sheetCode), &row);
    }
    EXPECT_EQ(table.Base().language, SupportLanguage::kEnglish);
}

TEST(LanguageTable, WhatNoRowHasGoesToTheBase) {
    const LanguageTable& table = LanguageTable::Shipped();
    for (const std::int32_t stored : {0, -1, 6, 1000}) {
        EXPECT_FALSE(table.FromStored(stored).has_value()) << stored;
    }
    EXPECT_EQ(table.RowOrBase(SupportLanguage::kInvalid).language, SupportLanguage::kEnglish);
    EXPECT_EQ(table.RowOrBase(static_cast<SupportLanguage>(6)).bagSuffix, "en");
    EXPECT_EQ(table.ForDevice(engine::SystemLanguage::German).language, SupportLanguage::kEnglish);
    EXPECT_EQ(table.IndexOf(SupportLanguage::kInvalid), table.Size());
    EXPECT_EQ(table.FindSheetCode("de"), nullptr);
    // A table whose base has no row still answers, with its first row.
    const LanguageTable other({LanguageTable::Shipped().Rows()[1]}, SupportLanguage::kEnglish);
    EXPECT_EQ(other.Base().language, LanguageTable::Shipped().Rows()[1].language);
}

} // namespace
} // namespace game
