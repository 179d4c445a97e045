// A driver register for the name fields' tests: a fixed list, most recent
// first, matched without case (letters A-Z only, enough for the tests'
// names); it counts the questions it was asked.
#pragma once

#include "foundation/text_codec.h"
#include "screens/name_register.h"

#include <string>
#include <vector>

namespace quen::test {

class FakeNameRegister final : public NameRegister {
public:
    explicit FakeNameRegister(std::vector<std::string> names) : names_(std::move(names)) {}

    std::string Completion(const std::string& typed) const override
    {
        ++asked;
        for (const std::string& name : names_)
            if (!typed.empty() && UpperCase(name).starts_with(UpperCase(typed)))
                return name.substr(typed.size());
        return "";
    }
    std::vector<std::string> Matching(const std::string& typed) const override
    {
        std::vector<std::string> found;
        for (const std::string& name : names_)
            if (UpperCase(name).starts_with(UpperCase(typed)))
                found.push_back(name);
        return found;
    }
    bool SameDriver(const std::string& a, const std::string& b) const override { return UpperCase(a) == UpperCase(b); }

    mutable int asked = 0;

private:
    std::vector<std::string> names_;
};

} // namespace quen::test
