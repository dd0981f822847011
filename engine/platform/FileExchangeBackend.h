#pragma once
// FileExchangeBackend — what a backend gives FileExchange: a small text file handed to the player
// (the browser's download) and one the player hands back (a file input). Main thread; an answer
// may come on a later frame.
#include <functional>
#include <optional>
#include <string>

namespace engine {

class FileExchangeBackend {
public:
    virtual ~FileExchangeBackend() = default;
    // Offers text as a file named name; done gets whether it was written and where it went (or
    // why not). A player who cancelled gets false with an empty where.
    virtual void Save(const std::string& name, const std::string& text,
                      std::function<void(bool saved, std::string where)> done) = 0;
    // Lets the player pick a file (name: the one Save offers); done gets its text (at most
    // maxBytes), or nothing when they cancelled or it could not be read.
    virtual void Open(const std::string& name, std::size_t maxBytes,
                      std::function<void(std::optional<std::string>)> done) = 0;
};

} // namespace engine
