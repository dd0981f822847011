// Every write failure survived: the whole game (app::Run, headless, the bot clearing stages) is
// run once to count the calls that write its files, then again with call N failing once with
// EIO, and in a second pass with ENOSPC. The store's calls go through an SQLite VFS, those of the
// log, analytics, the reminder schedule and the install id through FileCalls. After each run the
// store passes integrity_check, no file is torn, and the stored level is the one the bot printed
// last plus one: a failure that passes is retried, so nothing is lost.
//
// By default a spread of calls is failed, evenly over the session (start, stages, quitting) for
// the store and for the other files. PETPEN_FAULTS=all fails every call (scripts/test faults,
// and CI).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Run.h"
#include "engine/core/Log.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/fixtures/FaultVfs.h"
#include "tests/fixtures/RecordingFileCalls.h"
#include "tests/fixtures/SqliteIntegrity.h"

namespace {

constexpr int kStages = 10;

struct Outcome {
    int rc = -1;
    int printedLevel = 0; // the level of the last "stage level=L" line
    int storedLevel = 0;
    std::string integrity;
    std::vector<std::string> torn; // what is wrong with which file
    testutil::FaultVfs::Counts storeCalls;
    long fileCalls = 0;
    std::map<std::string, long> perFile;
    bool injected = false;
};

int StoredLevel(const std::string& file) {
    sqlite3* db = nullptr;
    int level = 0;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'level'", -1, &st, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            level = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return level;
}

std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// What makes a file torn: half an id, a schedule without its header or with a broken row, an
// analytics record cut short.
void CheckFiles(const std::string& dir, std::vector<std::string>& torn) {
    namespace fs = std::filesystem;
    const std::string id = dir + "/install-id";
    if (fs::exists(id)) {
        const std::vector<std::string> lines = Lines(id);
        if (lines.size() != 1 || lines[0].size() != 32 ||
            lines[0].find_first_not_of("0123456789abcdef") != std::string::npos) {
            torn.push_back("install-id");
        }
    }
    const std::string schedule = dir + "/notifications.tsv";
    if (fs::exists(schedule)) {
        const std::vector<std::string> lines = Lines(schedule);
        bool ok = !lines.empty() && lines[0].rfind("# petpen local notifications", 0) == 0;
        for (std::size_t i = 1; ok && i < lines.size(); ++i) {
            ok = std::count(lines[i].begin(), lines[i].end(), '\t') == 7;
        }
        if (!ok) {
            torn.push_back("notifications.tsv");
        }
    }
    for (const std::string& line : Lines(dir + "/analytics.jsonl")) {
        if (line.empty() || line.front() != '{' || line.back() != '}') {
            torn.push_back("analytics.jsonl: " + line);
        }
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) {
            torn.push_back("left behind: " + entry.path().filename().string());
        }
    }
}

// One run of the game in dir, with at most one call failed: store call storeFail or file call
// fileFail (1-based; 0: none) with error.
Outcome Play(const std::string& dir, long storeFail, long fileFail, int error) {
    Outcome out;
    std::ostringstream printed;
    {
        testutil::FaultVfs vfs;
        testutil::RecordingFileCalls files;
        vfs.FailCall(storeFail, error == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE);
        files.FailCall(fileFail, error);
        app::Options o;
        o.headless = true;
        o.autoplay = true;
        o.stages = kStages;
        o.seed = 7;
        o.now = "2027-01-04T12:00:00";
        o.dataDir = dir;
        std::streambuf* console = std::cout.rdbuf(printed.rdbuf());
        out.rc = app::Run(o);
        std::cout.rdbuf(console);
        out.storeCalls = vfs.Total();
        out.fileCalls = files.Calls();
        out.perFile = files.PerFile();
        out.injected = !vfs.Failed().second.empty() || files.Failed();
    }
    std::istringstream lines(printed.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("stage level=", 0) == 0) {
            out.printedLevel = std::atoi(line.c_str() + 12);
        }
    }
    const std::string store = dir + "/prefs.sqlite3";
    out.integrity = testutil::IntegrityCheck(store);
    out.storedLevel = StoredLevel(store);
    CheckFiles(dir, out.torn);
    return out;
}

std::vector<long> Spread(long calls, int points) {
    std::set<long> picked;
    for (int i = 0; i < points; ++i) {
        picked.insert(1 + (calls - 1) * i / std::max(points - 1, 1));
    }
    return {picked.begin(), picked.end()};
}

TEST(FaultInjectionTest, EveryWriteFailureOfASessionIsSurvived) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const char* mode = std::getenv("PETPEN_FAULTS");
    const bool everyCall = mode != nullptr && std::string(mode) == "all";

    testutil::TempDir root;
    const Outcome clean = Play(root.File("clean"), 0, 0, EIO);
    ASSERT_EQ(clean.rc, 0);
    ASSERT_EQ(clean.printedLevel, kStages);
    ASSERT_EQ(clean.storedLevel, kStages + 1);
    ASSERT_EQ(clean.integrity, "ok");
    ASSERT_TRUE(clean.torn.empty()) << clean.torn.front();
    const long storeCalls = clean.storeCalls.Calls();
    ASSERT_GT(storeCalls, 10);
    ASSERT_GT(clean.fileCalls, 4);
    for (const char* file : {"petpen.log", "analytics.jsonl", "notifications.tsv", "install-id"}) {
        EXPECT_GT(clean.perFile.count(file), 0u) << file << " was never written";
    }

    std::vector<long> storePoints;
    std::vector<long> filePoints;
    if (everyCall) {
        for (long n = 1; n <= storeCalls; ++n) {
            storePoints.push_back(n);
        }
        for (long n = 1; n <= clean.fileCalls; ++n) {
            filePoints.push_back(n);
        }
    } else {
        storePoints = Spread(storeCalls, 8);
        filePoints = Spread(clean.fileCalls, 6);
    }

    struct Figures {
        int runs = 0;
        int injected = 0;
        int lost = 0;
        int torn = 0;
    };
    std::map<int, Figures> figures;
    int run = 0;
    for (const int error : {EIO, ENOSPC}) {
        Figures& f = figures[error];
        for (const bool store : {true, false}) {
            for (const long n : store ? storePoints : filePoints) {
                const std::string what = std::string(error == EIO ? "EIO" : "ENOSPC") + " at " +
                                         (store ? "store" : "file") + " call " + std::to_string(n);
                SCOPED_TRACE(what);
                const Outcome o =
                    Play(root.File("run-" + std::to_string(++run)), store ? n : 0, store ? 0 : n, error);
                ++f.runs;
                f.injected += o.injected ? 1 : 0;
                EXPECT_EQ(o.rc, 0);
                EXPECT_EQ(o.integrity, "ok");
                const bool lost = o.storedLevel != o.printedLevel + 1 || o.printedLevel != kStages;
                f.lost += lost ? 1 : 0;
                f.torn += o.torn.empty() ? 0 : 1;
                EXPECT_FALSE(lost) << "printed " << o.printedLevel << ", stored " << o.storedLevel;
                EXPECT_TRUE(o.torn.empty()) << o.torn.front();
                std::filesystem::remove_all(root.File("run-" + std::to_string(run)));
            }
        }
    }
    std::printf("[ figures  ] a session of %d stages: %ld store calls (%ld writes, %ld syncs), %ld calls on "
                "the other files\n",
                kStages, storeCalls, clean.storeCalls.writes, clean.storeCalls.syncs, clean.fileCalls);
    for (const auto& [error, f] : figures) {
        std::printf("[ figures  ] %s: %d runs, %d failures injected, %d lost, %d torn\n",
                    error == EIO ? "EIO" : "ENOSPC", f.runs, f.injected, f.lost, f.torn);
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
}

} // namespace
