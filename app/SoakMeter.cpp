/*
 * Measures a long run stage by stage: Start takes the baseline of memory and clock, each StageDone
 * appends one duration and one memory reading, and Line turns the collected figures into a single
 * line of text. Start has to come before the first StageDone, because a stage is timed from the
 * previous mark. The two per-stage lists grow together, so Line can index both with the same stage
 * numbers.
 */
#include "app/SoakMeter.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace app {

long SoakMeter::ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // A line such as "VmRSS:   51200 kB" gives 51200: strtol starts after the six characters
        // of the label, skips the blanks and stops at the unit.
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

void SoakMeter::Start() {
    m_startKiB = ResidentKiB();
    m_last = Clock::now();
}

void SoakMeter::StageDone() {
    const Clock::time_point now = Clock::now();
    m_stageMs.push_back(std::chrono::duration<double, std::milli>(now - m_last).count());
    m_last = now;
    m_stageKiB.push_back(ResidentKiB());
    if (m_stageMs.size() == 1) {
        m_firstStageKiB = m_stageKiB.back();
    }
}

std::string SoakMeter::Line() const {
    const long end = ResidentKiB();
    std::ostringstream out;
    out << "soak stages=" << m_stageMs.size() << " rss_kb start=" << m_startKiB
        << " first_stage=" << m_firstStageKiB << " end=" << end;
    if (m_firstStageKiB > 0) {
        char growth[32];
        std::snprintf(growth, sizeof growth, "%+.1f%%",
                      100.0 * static_cast<double>(end - m_firstStageKiB) /
                          static_cast<double>(m_firstStageKiB));
        out << " growth=" << growth;
    }
    // From stage 100 on, the pen and every cache have reached their size: memory stays flat.
    if (m_stageKiB.size() >= kSettledStage && m_stageKiB[kSettledStage - 1] > 0) {
        const long settled = m_stageKiB[kSettledStage - 1];
        char growth[32];
        std::snprintf(growth, sizeof growth, "%+.1f%%",
                      100.0 * static_cast<double>(end - settled) / static_cast<double>(settled));
        out << " stage_100=" << settled << " growth_after_100=" << growth;
    }
    out << " stage_ms by tenth:";
    const std::size_t n = m_stageMs.size();
    const std::size_t parts = n < 10 ? n : 10;
    for (std::size_t p = 0; p < parts; ++p) {
        // With 25 stages the first slice covers indices 0 and 1, the second 2 to 4. Since parts is
        // never above n, no slice is empty and the mean below never divides by zero.
        const std::size_t from = p * n / parts;
        const std::size_t to = (p + 1) * n / parts;
        double sum = 0.0;
        for (std::size_t i = from; i < to; ++i) {
            sum += m_stageMs[i];
        }
        char mean[32];
        std::snprintf(mean, sizeof mean, " %.1f", sum / static_cast<double>(to - from));
        out << mean;
    }
    out << "; rss_kb by tenth:";
    for (std::size_t p = 0; p < parts; ++p) {
        out << ' ' << m_stageKiB[(p + 1) * n / parts - 1];
    }
    return out.str();
}

} // namespace app
