#pragma once
// SoakMeter — the figures of a long bot run: resident memory at the start, after the first stage
// and at the end, and the wall time of every stage, summed up by tenths of the run so a time per
// stage that creeps up shows.
#include <chrono>
#include <string>
#include <vector>

namespace app {

class SoakMeter {
public:
    // Resident set size of this process in KiB (0 when /proc cannot tell).
    static long ResidentKiB();

    void Start();
    // A stage was cleared.
    void StageDone();
    // "soak stages=N rss_kb start=A first_stage=B end=C growth=G% [stage_100=D growth_after_100=H%]
    // stage_ms by tenth: t1 … t10; rss_kb by tenth: r1 … r10" (growth from the end of the first
    // stage, when the pen is built; the bracketed part on runs of 100 stages or more).
    std::string Line() const;

private:
    static constexpr std::size_t kSettledStage = 100;
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_last;
    long m_startKiB = 0;
    long m_firstStageKiB = 0;
    std::vector<double> m_stageMs;
    std::vector<long> m_stageKiB; // after each stage
};

} // namespace app
