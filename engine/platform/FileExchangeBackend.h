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
    // Offers text as a file named name. False with the reason when it cannot; where says where it went.
    virtual bool Save(const std::string& name, const std::string& text, std::string& where) = 0;
    // Lets the player pick a file; done gets its text (at most maxBytes), or nothing when they
    // cancelled or it could not be read.
    virtual void Open(std::size_t maxBytes, std::function<void(std::optional<std::string>)> done) = 0;
};

} // namespace engine
