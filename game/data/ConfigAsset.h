#pragma once
// ConfigAsset<T> — the shared accessor of the configuration records. `T::Instance()` reads the
// packaged file "Config/<T::kResourceName>" the first time it is asked for, keeps the record for
// the whole run and hands out the same one afterwards. The record starts from the values the game
// ships with (compiled in from the shipped assets, ShippedConfig): a missing or broken file is
// logged as an error naming the file and the shipped record is used; a field the file lacks, or
// whose value is refused, keeps its shipped value. Whether the result can be played at all is
// T::Problems() (the game shows a card instead of the pen when it cannot).
//
// T supplies kClassName, kResourceName, ReadFields(const ConfigFieldReader&) and Problems().
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/ConfigFieldReader.h"
#include "game/data/NumberFormat.h"
#include "game/data/PlistReader.h"
#include "game/data/ShippedConfig.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

template <typename T> class ConfigAsset {
public:
    // The record; loaded on first use. The reference stays valid until Unload().
    static const T& Instance() {
        Cache& cache = TheCache();
        if (!cache.record) {
            ++cache.loads;
            cache.record = LoadFromResources(cache.error);
        }
        return *cache.record;
    }

    // "Config/ConstValues" for ConstValueObject.
    static std::string ResourcePath() { return "Config/" + std::string(T::kResourceName); }

    // A record from property-list text; fields the text lacks keep their value in `base` (the
    // class defaults when null) and are listed in `missing`, if given. When the text cannot be
    // read at all, `error` (if given) gets the reason and the record is `base`.
    static T FromText(std::string_view text, const std::string& source, std::string* error = nullptr,
                      std::vector<std::string>* missing = nullptr, const T* base = nullptr) {
        T record = base != nullptr ? *base : T{};
        const PlistReader::Result parsed = PlistReader::Read(text, NumberFormat::Invariant());
        if (!parsed) {
            if (error != nullptr) {
                *error = parsed.error + (parsed.where.empty() ? "" : " (" + parsed.where + ")");
            }
            return record;
        }
        ConfigFieldReader fields(*parsed.dictionary, source,
                                 base != nullptr ? "the shipped value" : "the class default");
        fields.ReportMissingTo(missing);
        record.ReadFields(fields);
        if (error != nullptr) {
            error->clear();
        }
        return record;
    }

    // The record as the game ships it, from the text compiled in at build time (read once).
    static const T& Shipped() {
        static const T shipped = [] {
            const std::string source = "shipped " + ResourcePath();
            const std::optional<std::string_view> text = ShippedConfig::Text(T::kResourceName);
            std::string error = "not compiled in";
            T record = text ? FromText(*text, source, &error) : T{};
            if (!error.empty()) {
                engine::Log::Error(std::string(T::kClassName) + " >>> the " + source + " is broken (" +
                                   error + "); only the class defaults are left");
            }
            return record;
        }();
        return shipped;
    }

    // How many times Instance() has read the file (1 once the record is in use).
    static int LoadCount() { return TheCache().loads; }
    // Why the last read fell back to the shipped record; empty when it succeeded or before any read.
    static const std::string& LoadError() { return TheCache().error; }
    // Forgets the record so the next Instance() reads the file again (tests, asset tools).
    static void Unload() { TheCache().record.reset(); }

private:
    struct Cache {
        std::optional<T> record;
        int loads = 0;
        std::string error;
    };

    static Cache& TheCache() {
        static Cache cache;
        return cache;
    }

    static T LoadFromResources(std::string& error) {
        const std::string path = ResourcePath();
        const std::optional<std::string> text = engine::Resources::LoadText(path);
        if (!text) {
            error = "missing file \"" + path + "\" under " + engine::Resources::Root();
        } else {
            T record = FromText(*text, path, &error, nullptr, &Shipped());
            if (error.empty()) {
                return record;
            }
            error = "broken file \"" + path + "\": " + error;
        }
        engine::Log::Error(std::string(T::kClassName) + " >>> " + error +
                           "; using the values the game ships with");
        return Shipped();
    }
};

} // namespace game
