// A console link that records what the program sends and answers one fixed reply.
#pragma once

#include "console/console_link.h"

#include <vector>

namespace quen::test {

class RecordingLink final : public ConsoleTransport {
public:
    explicit RecordingLink(std::vector<std::uint8_t>* sent, ConsoleReply answer = {}, bool open = true)
        : sent_(sent), answer_(answer), open_(open)
    {}
    bool IsOpen() const override { return open_; }
    ConsoleReply Exchange(std::uint8_t command) override
    {
        sent_->push_back(command);
        return answer_;
    }
    std::uint8_t Exchange3(std::uint8_t command, std::uint8_t arg1, std::uint8_t arg2) override
    {
        sent_->insert(sent_->end(), {command, arg1, arg2});
        return answer_[1];
    }

private:
    std::vector<std::uint8_t>* sent_;
    ConsoleReply answer_;
    bool open_;
};

} // namespace quen::test
