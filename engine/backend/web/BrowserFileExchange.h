#pragma once
// BrowserFileExchange — a text file as the browser hands files over: Save starts a download of
// it, Open a file input whose choice is read and answered on a later frame (polled at the end of
// every frame; never inside Open).
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/platform/FileExchangeBackend.h"

namespace engine {

class BrowserFileExchange : public FileExchangeBackend {
public:
    BrowserFileExchange();
    ~BrowserFileExchange() override;
    BrowserFileExchange(const BrowserFileExchange&) = delete;
    BrowserFileExchange& operator=(const BrowserFileExchange&) = delete;

    void Save(const std::string& name, const std::string& text,
              std::function<void(bool saved, std::string where)> done) override;
    void Open(const std::string& name, std::size_t maxBytes,
              std::function<void(std::optional<std::string>)> done) override;

private:
    void Poll();

    std::function<void(std::optional<std::string>)> m_done;
    EventToken m_frameToken = 0;
};

} // namespace engine
